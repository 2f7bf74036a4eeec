// The time-axis commands of the analysis window, given through its menu bar,
// and the mouse zoom of Chart10.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "forms/test_analyse_support.h"

namespace {

const QString RefusMaximum = QStringLiteral("La valeur maximum de l'axe doit être >= Minimum.");

struct Fenetre {
    double debut, fin;
};

class CommandesAnalyse : public FenetreAnalyseTest {
protected:
    void SetUp() override {
        FenetreAnalyseTest::SetUp();
        fenetre->Show();
        QApplication::processEvents();
        JournalBoites::Instance().Vider();
    }

    QAction* Commande(char c) const {
        switch (c) {
            case '+': return fenetre->ZoomH1;
            case '-': return fenetre->ZoomH2;
            case 'D': return fenetre->DeplHdroite1;
            case 'G': return fenetre->DeplacementHgauche1;
            case 'I': return fenetre->Imageinitiale2;
        }
        ADD_FAILURE() << "commande inconnue " << c;
        return nullptr;
    }

    // A click on the command on the menu bar, as the student gives it: an error
    // goes to the application's default box.
    void Cliquer(QAction* action) {
        const QRect zone = fenetre->MainMenu1->actionGeometry(action);
        ASSERT_FALSE(zone.isEmpty());
        QTest::mouseClick(fenetre->MainMenu1, Qt::LeftButton, {}, zone.center());
        QApplication::processEvents();
    }

    void Executer(const std::string& suite) {
        for (char c : suite) Cliquer(Commande(c));
    }

    static Fenetre Temps(const TChart* graphe) {
        return {graphe->BottomAxis().Minimum(), graphe->BottomAxis().Maximum()};
    }

    void VerifierFenetre(const TChart* graphe, Fenetre attendue, const char* nom) {
        EXPECT_EQ(Temps(graphe).debut, attendue.debut) << nom;
        EXPECT_EQ(Temps(graphe).fin, attendue.fin) << nom;
    }

    // Chart1, Chart3 to Chart9 share one window; Chart2 and Chart10 may differ.
    void VerifierTout(Fenetre neuf, Fenetre chart2, Fenetre chart10) {
        const char* noms[] = {"Chart1", "Chart3", "Chart4", "Chart5", "Chart6", "Chart7", "Chart8", "Chart9"};
        const TChart* graphes[] = {fenetre->Chart1, fenetre->Chart3, fenetre->Chart4, fenetre->Chart5,
                                   fenetre->Chart6, fenetre->Chart7, fenetre->Chart8, fenetre->Chart9};
        for (int i = 0; i < 8; ++i) VerifierFenetre(graphes[i], neuf, noms[i]);
        VerifierFenetre(fenetre->Chart2, chart2, "Chart2");
        VerifierFenetre(fenetre->Chart10, chart10, "Chart10");
    }

    static std::vector<QString> Erreurs() { return JournalBoites::Instance().Textes(TypeBoite::Erreur); }
};

struct CasCommandes {
    const char* nom;
    std::optional<Fenetre> chart10Avant;  // Chart10 zoomed apart before the commands
    std::string suite;  // + Zoom H +, - Zoom H -, D droite, G gauche, I Image initiale
    Fenetre neuf, chart2, chart10;
    int refus;  // boxes "La valeur maximum de l'axe doit être >= Minimum."
};

void PrintTo(const CasCommandes& c, std::ostream* os) { *os << c.nom; }

class SuitesDeCommandes : public CommandesAnalyse, public ::testing::WithParamInterface<CasCommandes> {};

TEST_P(SuitesDeCommandes, FenetresDeTempsEtRefus) {
    const CasCommandes& c = GetParam();
    if (c.chart10Avant) fenetre->Chart10->BottomAxis().SetMinMax(c.chart10Avant->debut, c.chart10Avant->fin);
    Executer(c.suite);
    VerifierTout(c.neuf, c.chart2, c.chart10);
    EXPECT_EQ(Erreurs(), std::vector<QString>(static_cast<std::size_t>(c.refus), RefusMaximum));
}

constexpr Fenetre F(double debut, double fin) { return {debut, fin}; }

CasCommandes Ensemble(const char* nom, std::string suite, Fenetre f, int refus = 0) {
    return {nom, std::nullopt, std::move(suite), f, f, f, refus};
}

INSTANTIATE_TEST_SUITE_P(
    Analyse, SuitesDeCommandes,
    ::testing::Values(
        Ensemble("zoom_plus", "+", F(0, 10)),
        Ensemble("zoom_plus_deux_fois", "++", F(0, 5)),
        Ensemble("zoom_plus_puis_moins", "++-", F(0, 10)),
        Ensemble("zoom_moins", "-", F(0, 40)),
        Ensemble("droite", "D", F(-5, 15)),
        Ensemble("droite_deux_fois", "DD", F(-8.75, 11.25)),
        Ensemble("gauche", "G", F(5, 25)),
        Ensemble("gauche_puis_zoom_plus_demi_fin", "G+", F(5, 12.5)),
        Ensemble("gauche_puis_zoom_moins", "G-", F(5, 50)),
        Ensemble("gauche_puis_droite", "GD", F(-1.25, 18.75)),
        Ensemble("deux_gauche_pas_croissant", "GG", F(11.25, 31.25)),
        Ensemble("deux_gauche_puis_droite", "GGD", F(3.4375, 23.4375)),
        Ensemble("deux_gauche_zoom_plus", "GG+", F(11.25, 15.625)),
        Ensemble("second_zoom_plus_refuse", "GG++", F(11.25, 15.625), 1),
        Ensemble("trois_gauche", "GGG", F(19.0625, 39.0625)),
        Ensemble("trois_gauche_zoom_plus", "GGG+", F(19.0625, 19.53125)),
        Ensemble("droite_refusee", "GGG+D", F(19.0625, 19.53125), 1),
        Ensemble("zoom_moins_deux_gauche", "-GG", F(22.5, 62.5)),
        Ensemble("image_initiale", "-GGI", F(0, 20)),
        Ensemble("image_initiale_apres_refus", "GGG+DI", F(0, 20), 1),
        // Chart10 zoomed apart: the two zooms store only the end, after Chart10,
        // which refuses an end below its start; Chart2 comes last and keeps the old end.
        CasCommandes{"chart10_apres_10s_zoom_plus", F(12, 18), "+", F(0, 10), F(0, 20), F(12, 18), 1},
        CasCommandes{"chart10_apres_10s_zoom_plus_repete", F(12, 18), "++", F(0, 10), F(0, 20), F(12, 18), 2},
        CasCommandes{"chart10_apres_10s_image_initiale", F(12, 18), "++I", F(0, 20), F(0, 20), F(0, 20), 2},
        CasCommandes{"chart10_a_3s_zoom_plus", F(3, 17), "+", F(0, 10), F(0, 10), F(3, 10), 0},
        CasCommandes{"chart10_zoom_moins", F(12, 18), "-", F(0, 40), F(0, 40), F(12, 40), 0},
        CasCommandes{"chart10_deplacement_accepte", F(12, 18), "G", F(5, 25), F(5, 25), F(5, 25), 0},
        // A move refused on Chart10 alone: only Chart10 keeps its old window.
        CasCommandes{"chart10_deplacement_refuse", F(16, 18), "D", F(-5, 15), F(-5, 15), F(16, 18), 1},
        CasCommandes{"chart10_deplacement_refuse_puis_image_initiale", F(16, 18), "DI", F(0, 20), F(0, 20), F(0, 20),
                     1}),
    [](const auto& info) { return std::string(info.param.nom); });

// Called directly, a refusal leaves the handler as the chart's AxisException.
TEST_F(CommandesAnalyse, RefusSousFormeDAxisException) {
    Executer("GG+");
    try {
        fenetre->ZoomH1Click();
        FAIL() << "aucune exception";
    } catch (const AxisException& e) {
        EXPECT_EQ(e.Message(), "La valeur maximum de l'axe doit être >= Minimum");
    }
    VerifierTout(F(11.25, 15.625), F(11.25, 15.625), F(11.25, 15.625));
}

// The menu commands are connected through the guard: triggered without the
// application's event handling around them, a refusal still stops in its box.
TEST_F(CommandesAnalyse, CommandeRefuseeSArreteDansSaBoite) {
    Executer("GG+");
    EXPECT_NO_THROW(fenetre->ZoomH1->trigger());
    EXPECT_EQ(Erreurs(), std::vector<QString>{RefusMaximum});

    JournalBoites::Instance().Vider();
    Executer("I");
    for (int i = 0; i < 1019; ++i) fenetre->ZoomH2Click();
    EXPECT_NO_THROW(fenetre->ZoomH2->trigger());
    EXPECT_EQ(Erreurs(), std::vector<QString>{"Débordement en virgule flottante."});
}

// "Image initiale" passes through ±200000: a window starting after that is refused at the first store.
TEST_F(CommandesAnalyse, ImageInitialeRefuseeAuDelaDe200000s) {
    for (TChart* graphe : fenetre->Graphes()) graphe->BottomAxis().SetMinMax(200001, 300000);
    Executer("I");
    VerifierTout(F(200001, 300000), F(200001, 300000), F(200001, 300000));
    EXPECT_EQ(Erreurs(), std::vector<QString>{RefusMaximum});

    for (TChart* graphe : fenetre->Graphes()) graphe->BottomAxis().SetMinMax(200000, 300000);
    Executer("I");
    VerifierTout(F(0, 20), F(0, 20), F(0, 20));
    EXPECT_EQ(Erreurs().size(), 1u);
}

// Doubling 20 s 1019 times still fits a double (20 × 2^1019 = 0.625 × 2^1024);
// the next doubling, or a move by a quarter past 2^1024, overflows before any store.
TEST_F(CommandesAnalyse, DebordementAvantToutStockage) {
    for (int i = 0; i < 1019; ++i) fenetre->ZoomH2Click();
    const double fin = std::ldexp(20.0, 1019);
    VerifierTout(F(0, fin), F(0, fin), F(0, fin));

    Cliquer(fenetre->ZoomH2);
    EXPECT_EQ(Erreurs(), std::vector<QString>{"Débordement en virgule flottante."});
    VerifierTout(F(0, fin), F(0, fin), F(0, fin));

    EXPECT_THROW(fenetre->ZoomH2Click(), EOverflow);
    // 0.625 → 0.78125 → 0.9765625 × 2^1024 still fit; the third quarter step does not.
    fenetre->DeplacementHgauche1Click();
    fenetre->DeplacementHgauche1Click();
    const Fenetre avant = Temps(fenetre->Chart2);
    EXPECT_EQ(avant.fin, std::ldexp(0.9765625, 1024));
    try {
        fenetre->DeplacementHgauche1Click();
        FAIL() << "aucune exception";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message(), "Débordement en virgule flottante");
    }
    VerifierTout(avant, avant, avant);
}

// ---- Mouse ---------------------------------------------------------------

class SourisAnalyse : public CommandesAnalyse {
protected:
    // The pixel of Chart10 (or another chart) at a time and a fraction of the plot height.
    static QPoint Pixel(const TChart* graphe, double temps, double fractionHauteur) {
        const QRect r = graphe->ChartRect();
        const double debut = graphe->BottomAxis().Minimum(), fin = graphe->BottomAxis().Maximum();
        return QPoint(r.left() + static_cast<int>(std::lround((temps - debut) / (fin - debut) * r.width())),
                      r.top() + static_cast<int>(std::lround(fractionHauteur * r.height())));
    }

    static void Glisser(TChart* graphe, QPoint depuis, QPoint jusque, Qt::MouseButton bouton = Qt::LeftButton) {
        QTest::mousePress(graphe, bouton, {}, depuis);
        QTest::mouseMove(graphe, (depuis + jusque) / 2);
        QTest::mouseMove(graphe, jusque);
        QTest::mouseRelease(graphe, bouton, {}, jusque);
        QApplication::processEvents();
    }
};

// Zoomed with the mouse to a window from about 3 s, Chart10 keeps its own start
// through "Zoom H +"; a drag towards the upper left gives it back 0..20 alone.
TEST_F(SourisAnalyse, ZoomDeChart10EtZoomHPlus) {
    fenetre->hide();
    Remplir(CanalConsigne, 1, 1900, 500);
    fenetre->Show();
    QApplication::processEvents();
    const double valeurBas = fenetre->Chart10->LeftAxis().Minimum();
    const double valeurHaut = fenetre->Chart10->LeftAxis().Maximum();
    Glisser(fenetre->Chart10, Pixel(fenetre->Chart10, 3, 0.1), Pixel(fenetre->Chart10, 15, 0.9));
    const Fenetre zoom = Temps(fenetre->Chart10);
    const double unPixel = 20.0 / fenetre->Chart10->ChartRect().width();
    EXPECT_NEAR(zoom.debut, 3.0, 2 * unPixel);
    EXPECT_NEAR(zoom.fin, 15.0, 2 * unPixel);
    EXPECT_GT(fenetre->Chart10->LeftAxis().Minimum(), valeurBas);
    EXPECT_LT(fenetre->Chart10->LeftAxis().Maximum(), valeurHaut);
    VerifierFenetre(fenetre->Chart2, F(0, 20), "Chart2");
    VerifierFenetre(fenetre->Chart9, F(0, 20), "Chart9");

    Executer("+");
    EXPECT_TRUE(Erreurs().empty());
    VerifierTout(F(0, 10), F(0, 10), F(zoom.debut, 10));

    Glisser(fenetre->Chart10, Pixel(fenetre->Chart10, 8, 0.8), Pixel(fenetre->Chart10, 5, 0.2));
    VerifierTout(F(0, 10), F(0, 10), F(0, 20));
    EXPECT_EQ(fenetre->Chart10->LeftAxis().Minimum(), valeurBas);
    EXPECT_EQ(fenetre->Chart10->LeftAxis().Maximum(), valeurHaut);
}

// Zoomed with the mouse to a window that starts after 10 s: "Zoom H +" is refused
// on Chart10 and leaves Chart2 behind; "Image initiale" brings the ten windows
// back to 0..20 and leaves Chart10's value axis as zoomed.
TEST_F(SourisAnalyse, ZoomDeChart10AuDelaDe10sPuisImageInitiale) {
    fenetre->hide();
    Remplir(CanalConsigne, 1, 1900, 500);
    fenetre->Show();
    QApplication::processEvents();
    Glisser(fenetre->Chart10, Pixel(fenetre->Chart10, 12, 0.1), Pixel(fenetre->Chart10, 18, 0.9));
    const Fenetre zoom = Temps(fenetre->Chart10);
    ASSERT_GT(zoom.debut, 10.0);
    const double valeurBas = fenetre->Chart10->LeftAxis().Minimum();
    const double valeurHaut = fenetre->Chart10->LeftAxis().Maximum();
    EXPECT_GT(valeurBas, -0.2625);
    EXPECT_LT(valeurHaut, 5.25);

    Executer("+");
    VerifierTout(F(0, 10), F(0, 20), zoom);
    Executer("+");
    VerifierTout(F(0, 10), F(0, 20), zoom);
    EXPECT_EQ(Erreurs(), (std::vector<QString>{RefusMaximum, RefusMaximum}));

    Executer("I");
    VerifierTout(F(0, 20), F(0, 20), F(0, 20));
    EXPECT_EQ(Erreurs().size(), 2u);
    EXPECT_EQ(fenetre->Chart10->LeftAxis().Minimum(), valeurBas);
    EXPECT_EQ(fenetre->Chart10->LeftAxis().Maximum(), valeurHaut);
}

// Only Chart10 zooms, and no chart pans.
TEST_F(SourisAnalyse, LesAutresGraphesNeZoomentPas) {
    for (TChart* graphe : {fenetre->Chart2, fenetre->Chart3, fenetre->Chart9}) {
        const double bas = graphe->LeftAxis().Minimum(), haut = graphe->LeftAxis().Maximum();
        Glisser(graphe, Pixel(graphe, 3, 0.1), Pixel(graphe, 15, 0.9));
        Glisser(graphe, Pixel(graphe, 3, 0.1), Pixel(graphe, 15, 0.9), Qt::RightButton);
        EXPECT_EQ(graphe->LeftAxis().Minimum(), bas);
        EXPECT_EQ(graphe->LeftAxis().Maximum(), haut);
    }
    Glisser(fenetre->Chart10, Pixel(fenetre->Chart10, 3, 0.1), Pixel(fenetre->Chart10, 15, 0.9), Qt::RightButton);
    VerifierTout(F(0, 20), F(0, 20), F(0, 20));
}

}  // namespace
