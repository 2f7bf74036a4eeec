// The analysis window: its definition, its layout, its three scales and its curves.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "platform/application.h"
#include "forms/test_analyse_support.h"

namespace {

using Graphe = TChart* TForm2::*;
using Serie = TFastLineSeries* TForm2::*;

// Cannot be mistaken for a channel, since channels index the record from 0. The curve test expects
// 0 at each point when it meets this value.
constexpr int ZeroLine = -1;

// One expected series. Pointers to members let a single constant table serve each test's own
// window: they are applied to the fixture's window when a test runs. The definition test and the
// curve test both read these rows.
struct SerieAttendue {
    const char* nom;
    Serie serie;
    Graphe graphe;
    int rang;  // drawing order inside its chart
    QColor couleur;
    const char* titre;
    int canal;  // ZeroLine for a line at 0
};

// Must stay above the table: objects of one file are initialised in the order they are written,
// and the rows copy these colours.
const QColor Rouge(255, 0, 0), Bleu(0, 0, 255), Noir(0, 0, 0);

// The canal column, not the title, decides which values the curve test expects. Chart2 and Chart10
// have three series, the other charts two, and the rank restarts at 0 in each chart.
const SerieAttendue LesSeries[] = {
    {"FastLineSeries1", &TForm2::FastLineSeries1, &TForm2::Chart2, 0, Rouge, "Consigne", CanalConsigne},
    {"FastLineSeries2", &TForm2::FastLineSeries2, &TForm2::Chart2, 1, Bleu, "Retour", CanalRetour},
    {"Series2", &TForm2::Series2, &TForm2::Chart2, 2, Noir, "zero", ZeroLine},
    {"FastLineSeries3", &TForm2::FastLineSeries3, &TForm2::Chart3, 0, Rouge, "erreur", CanalErreur},
    {"Series1", &TForm2::Series1, &TForm2::Chart3, 1, Noir, "zéro", ZeroLine},
    {"FastLineSeries19", &TForm2::FastLineSeries19, &TForm2::Chart4, 0, Rouge, "proportionnel", ZeroLine},
    {"FastLineSeries20", &TForm2::FastLineSeries20, &TForm2::Chart4, 1, Noir, "zéro", CanalOrdreP},
    {"FastLineSeries4", &TForm2::FastLineSeries4, &TForm2::Chart1, 0, Rouge, "dérivé", ZeroLine},
    {"FastLineSeries5", &TForm2::FastLineSeries5, &TForm2::Chart1, 1, Noir, "zéro", CanalOrdreD},
    {"FastLineSeries6", &TForm2::FastLineSeries6, &TForm2::Chart5, 0, Rouge, "intégrale", ZeroLine},
    {"FastLineSeries7", &TForm2::FastLineSeries7, &TForm2::Chart5, 1, Noir, "zéro", CanalOrdreI},
    {"FastLineSeries8", &TForm2::FastLineSeries8, &TForm2::Chart6, 0, Rouge, "proportionnel", ZeroLine},
    {"FastLineSeries9", &TForm2::FastLineSeries9, &TForm2::Chart6, 1, Noir, "zéro", CanalOrdreP},
    {"FastLineSeries10", &TForm2::FastLineSeries10, &TForm2::Chart7, 0, Rouge, "dérivé", ZeroLine},
    {"FastLineSeries11", &TForm2::FastLineSeries11, &TForm2::Chart7, 1, Noir, "zéro", CanalOrdreD},
    {"FastLineSeries12", &TForm2::FastLineSeries12, &TForm2::Chart8, 0, Rouge, "intégrale", ZeroLine},
    {"FastLineSeries13", &TForm2::FastLineSeries13, &TForm2::Chart8, 1, Noir, "zéro", CanalOrdreI},
    {"FastLineSeries14", &TForm2::FastLineSeries14, &TForm2::Chart9, 0, Rouge, "intégrale", ZeroLine},
    {"FastLineSeries15", &TForm2::FastLineSeries15, &TForm2::Chart9, 1, Noir, "zéro", CanalOrdreTotal},
    {"FastLineSeries16", &TForm2::FastLineSeries16, &TForm2::Chart10, 0, Rouge, "Consigne", CanalConsigne},
    {"FastLineSeries17", &TForm2::FastLineSeries17, &TForm2::Chart10, 1, Bleu, "Retour", CanalRetour},
    {"Series3", &TForm2::Series3, &TForm2::Chart10, 2, Noir, "zero", ZeroLine},
};

// One expected chart and its place in a panel. Ranks 0 to 3 sit at rank times the chart height;
// rank 4 is held to the bottom edge, so pixels lost in rounding fall between the fourth and fifth
// charts. With 977 pixels, five charts of 195 leave a gap of 2.
struct GrapheAttendu {
    const char* nom;
    Graphe graphe;
    bool gauche;   // in Panel1
    int rang;      // 0 to 3 stacked from the top, 4 on the bottom edge
    const char* titre;
    double bas, haut;  // left range of the definition
};

// Rows follow the position on screen, left panel first and from top to bottom, not the numbers in
// the chart names.
const GrapheAttendu LesGraphes[] = {
    {"Chart2", &TForm2::Chart2, true, 0, "consigne/retour", 0, 6},
    {"Chart3", &TForm2::Chart3, true, 1, "erreur", -3, 3},
    {"Chart4", &TForm2::Chart4, true, 2, "ordre proportionnel", -10, 10},
    {"Chart1", &TForm2::Chart1, true, 3, "ordre dérivé", -10, 10},
    {"Chart5", &TForm2::Chart5, true, 4, "ordre intégral", -10, 10},
    {"Chart6", &TForm2::Chart6, false, 0, "ordre proportionnel", -10, 10},
    {"Chart7", &TForm2::Chart7, false, 1, "ordre dérivé", -10, 10},
    {"Chart8", &TForm2::Chart8, false, 2, "ordre intégral", -10, 10},
    {"Chart9", &TForm2::Chart9, false, 3, "ordre total", -10, 10},
    {"Chart10", &TForm2::Chart10, false, 4, "consigne/retour", 0, 6},
};

// Runs f while the window is shown modally, then closes it.
void PendantOuverture(TForm2& fenetre, const std::function<void()>& f) {
    // ShowModal blocks until the window closes, so the checks are queued beforehand and run inside
    // its event loop. Capturing by reference works because these locals outlive the modal call. A
    // fatal check failing in f returns from f alone, so the window is still closed and the test
    // does not hang.
    bool fait = false;
    QTimer::singleShot(0, &fenetre, [&] {
        f();
        fait = true;
        fenetre.Close();
    });
    fenetre.ShowModal();
    // Without this, a window that closed before the timer fired would let the test pass with none
    // of its checks run.
    EXPECT_TRUE(fait);
}


// ---- Definition ----------------------------------------------------------

TEST_F(FenetreAnalyseTest, DefinitionDeLaFenetre) {
    EXPECT_EQ(fenetre->Caption(), QString("Anlyse du fonctionnement des différents correcteurs."));
    EXPECT_FALSE(fenetre->isVisible());
    // The maximised state is already set while the window is hidden.
    EXPECT_TRUE(fenetre->windowState() & Qt::WindowMaximized);
    const Qt::WindowFlags f = fenetre->windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // normalGeometry gives the place the window would take when restored, which the maximised
    // state does not alter.
    const QRect normale = fenetre->normalGeometry();
    EXPECT_EQ(normale, QRect(286, 182, 696, 480));

    // Six plain commands on the bar, in order, without drop-down or shortcut.
    const std::vector<QString> legendes = {"Imprimer", "Zoom H +", "Zoom H -", "Deplacement droite",
                                           "Deplacement gauche", "Image initiale"};
    const QList<QAction*> actions = fenetre->MainMenu1->actions();
    // A fatal check, because the loop below indexes six actions.
    ASSERT_EQ(actions.size(), 6);
    const QAction* membres[] = {fenetre->imprimer1, fenetre->ZoomH1, fenetre->ZoomH2, fenetre->DeplHdroite1,
                                fenetre->DeplacementHgauche1, fenetre->Imageinitiale2};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actions[i], membres[i]);
        EXPECT_EQ(actions[i]->text(), legendes[i]);
        EXPECT_EQ(actions[i]->menu(), nullptr);
        EXPECT_TRUE(actions[i]->shortcut().isEmpty());
    }
}

TEST_F(FenetreAnalyseTest, LesDixGraphesDeLaDefinition) {
    for (const GrapheAttendu& g : LesGraphes) {
        SCOPED_TRACE(g.nom);
        TChart* graphe = fenetre.get()->*g.graphe;
        // Applies the row's member pointer to this window. The parent tells which panel the chart
        // belongs to.
        EXPECT_EQ(graphe->parentWidget(), g.gauche ? fenetre->Panel1 : fenetre->Panel2);
        EXPECT_EQ(graphe->LeftAxis().Title, QString(g.titre));
        // Exact comparison is fine for these bounds: they are small whole numbers, which a double
        // holds without rounding.
        EXPECT_EQ(graphe->LeftAxis().Minimum(), g.bas);
        EXPECT_EQ(graphe->LeftAxis().Maximum(), g.haut);
        EXPECT_FALSE(graphe->LeftAxis().LabelsVisible);
        EXPECT_FALSE(graphe->LeftAxis().Automatic);
        EXPECT_EQ(graphe->BottomAxis().Minimum(), 0.0);
        EXPECT_EQ(graphe->BottomAxis().Maximum(), 20.0);
        EXPECT_FALSE(graphe->BottomAxis().LabelsVisible);
        EXPECT_FALSE(graphe->BottomAxis().Automatic);
        EXPECT_FALSE(graphe->BottomAxis().AutomaticMinimum);
        EXPECT_FALSE(graphe->BottomAxis().AutomaticMaximum);
        EXPECT_EQ(graphe->BottomAxis().TickLength, 0);
        EXPECT_EQ(graphe->BottomAxis().MinorTickLength, 0);
        EXPECT_TRUE(graphe->BottomAxis().Title.isEmpty());
        EXPECT_FALSE(graphe->LegendVisible);
        EXPECT_TRUE(graphe->Title.isEmpty());
        EXPECT_EQ(graphe->MarginTop, 0);
        EXPECT_EQ(graphe->MarginBottom, 0);
        EXPECT_EQ(graphe->BackColor, QColor(Qt::white));
        EXPECT_EQ(graphe->cursor().shape(), Qt::CrossCursor);
        EXPECT_EQ(graphe->AllowPanning, pmNone);
        // Chart10 is the one chart where zooming with the mouse is allowed, so the animation
        // setting is checked for it alone.
        const bool dixieme = g.graphe == &TForm2::Chart10;
        EXPECT_EQ(graphe->AllowZoom, dixieme);
        if (dixieme) {
            EXPECT_TRUE(graphe->AnimatedZoom);
        }
    }
}

TEST_F(FenetreAnalyseTest, LesVingtDeuxSeriesDeLaDefinition) {
    int total = 0;
    for (const SerieAttendue& s : LesSeries) {
        SCOPED_TRACE(s.nom);
        TFastLineSeries* serie = fenetre.get()->*s.serie;
        TChart* graphe = fenetre.get()->*s.graphe;
        // Protects the index on the next line when a chart has fewer series than expected.
        ASSERT_LT(static_cast<std::size_t>(s.rang), graphe->Series().size());
        // Compares addresses: the named member and the chart's entry at that rank must be the same
        // object, which fixes the drawing order.
        EXPECT_EQ(graphe->Series()[static_cast<std::size_t>(s.rang)].get(), serie);
        EXPECT_EQ(serie->SeriesColor, s.couleur);
        EXPECT_EQ(serie->Title, QString(s.titre));
        // No points yet: the curves are filled when the window is shown.
        EXPECT_EQ(serie->Count(), 0);
        ++total;
    }
    int dansLesGraphes = 0;
    for (TChart* graphe : fenetre->Graphes()) dansLesGraphes += static_cast<int>(graphe->Series().size());
    // The loop above proves that each expected series is there. Equal totals prove that the charts
    // hold no others.
    EXPECT_EQ(dansLesGraphes, total);
}

// ---- Layout --------------------------------------------------------------

struct CasDisposition {
    // A client size and the widths and heights expected from it: half the width for a panel and a
    // fifth of the height for a chart.
    const char* nom;
    int largeur, hauteur;
    int panneau, graphe;
};

void PrintTo(const CasDisposition& c, std::ostream* os) { *os << c.nom; }

class DispositionAnalyse : public FenetreAnalyseTest, public ::testing::WithParamInterface<CasDisposition> {};

// Passes the sizes directly to Disposer, so the result does not depend on the screen of the
// machine running the test.
TEST_P(DispositionAnalyse, MoitiesEtCinquiemesArrondis) {
    const CasDisposition& c = GetParam();
    fenetre->Disposer(c.largeur, c.hauteur);
    EXPECT_EQ(fenetre->Panel1->width(), c.panneau);
    EXPECT_EQ(fenetre->Panel2->width(), c.panneau);
    for (TChart* graphe : fenetre->Graphes()) EXPECT_EQ(graphe->height(), c.graphe);
}

// Halves go to the even neighbour: 1023 / 2 = 511.5 gives 512 and 1021 / 2 = 510.5 gives 510. A
// fifth of a whole number is never halfway, so it goes to the nearest: 977 / 5 = 195.4 gives 195
// and 978 / 5 = 195.6 gives 196.
INSTANTIATE_TEST_SUITE_P(
    Analyse, DispositionAnalyse,
    ::testing::Values(CasDisposition{"impaire_vers_le_pair_superieur", 1023, 600, 512, 120},
                      CasDisposition{"impaire_vers_le_pair_inferieur", 1021, 601, 510, 120},
                      CasDisposition{"paire", 1280, 978, 640, 196},
                      CasDisposition{"cinquieme_arrondi_en_dessous", 1024, 977, 512, 195},
                      CasDisposition{"cinquieme_a_quatre_dixiemes", 1366, 712, 683, 142}),
    [](const auto& info) { return std::string(info.param.nom); });

// Shown maximised, the window has the client size that the creation read, so
// the halves and fifths fill it; the right panel sits on the right edge.
TEST_F(FenetreAnalyseTest, OuverteMaximiseeCommeALaCreation) {
    // Read before the window is shown, as the prediction that the real client size must match.
    const QSize prevue = fenetre->ClientMaximise();
    PendantOuverture(*fenetre, [&] {
        // Lets the pending resize and layout events take effect before any geometry is read.
        QApplication::processEvents();
        const QWidget* client = fenetre->centralWidget();
        EXPECT_TRUE(fenetre->isMaximized());
        EXPECT_EQ(client->size(), prevue);
        // nearbyint follows the current rounding mode, by default to nearest with halves to even,
        // as the expected layout does.
        const int moitie = static_cast<int>(std::nearbyint(prevue.width() / 2.0L));
        const int cinquieme = static_cast<int>(std::nearbyint(prevue.height() / 5.0L));
        EXPECT_EQ(fenetre->Panel1->geometry(), QRect(0, 0, moitie, client->height()));
        // The right panel is placed from the right edge, not after the left one. With an odd width
        // the two may share a column or leave one free: for 1023, panels of 512 start at 0 and
        // 511.
        EXPECT_EQ(fenetre->Panel2->geometry(), QRect(client->width() - moitie, 0, moitie, client->height()));
        for (const GrapheAttendu& g : LesGraphes) {
            SCOPED_TRACE(g.nom);
            const TChart* graphe = fenetre.get()->*g.graphe;
            // The inner area leaves out the panel's own frame, so chart positions and widths are
            // measured inside it.
            const QRect interieur = (g.gauche ? fenetre->Panel1 : fenetre->Panel2)->contentsRect();
            EXPECT_EQ(graphe->height(), cinquieme);
            EXPECT_EQ(graphe->width(), interieur.width());
            // The last chart is checked by its bottom edge, because its top depends on what
            // rounding left over.
            if (g.rang < 4) EXPECT_EQ(graphe->y(), interieur.top() + g.rang * cinquieme);
            else EXPECT_EQ(graphe->geometry().bottom(), interieur.bottom());
        }
    });
}

// Opened maximised, the window asks for the work area from its first opening
// on, not for the restored place of its definition. Read right after showing,
// before the platform has any say in the place.
struct CasZone {
    // A screen and a work area to impose. When just the screen is given, the work area is left for
    // Screen to determine.
    const char* nom;
    std::optional<QRect> ecran, zone;  // nullopt: the platform's own screen
};

void PrintTo(const CasZone& c, std::ostream* os) { *os << c.nom; }

class PlaceDOuverture : public FenetreAnalyseTest, public ::testing::WithParamInterface<CasZone> {
protected:
    // The imposed screen is process-wide, so it is lifted after each case; otherwise the following
    // tests would lay out on it.
    void TearDown() override {
        FenetreAnalyseTest::TearDown();
        Screen::ImposerPourTests(std::nullopt);
    }
};

TEST_P(PlaceDOuverture, ZoneDeTravailDesLaPremiereOuverture) {
    // The window already exists at this point, so a match shows that the place is worked out at
    // the time of showing.
    Screen::ImposerPourTests(GetParam().ecran, GetParam().zone);
    // Asks Screen for the area instead of using the row's value, which is empty in two of the
    // cases.
    const QRect zone = Screen::ZoneTravail();
    fenetre->Show();
    const QRect demandee = fenetre->frameGeometry();
    EXPECT_EQ(demandee, zone) << demandee.x() << "," << demandee.y() << " " << demandee.width() << "x"
                              << demandee.height();
}

// In the second row a bar of 30 pixels takes the top, so the work area starts at y = 30 and is 768
// - 30 = 738 high. A window that covered the full screen would fail there.
INSTANTIATE_TEST_SUITE_P(
    Analyse, PlaceDOuverture,
    ::testing::Values(CasZone{"ecran_de_la_plateforme", std::nullopt, std::nullopt},
                      CasZone{"barre_des_taches_en_haut", QRect(0, 0, 1024, 768), QRect(0, 30, 1024, 738)},
                      CasZone{"ecran_640_480", QRect(0, 0, 640, 480), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nom); });

// After a run, each showing paints each of the ten charts once; the first one
// comes straight after the creation, before any event has been processed.
TEST_F(FenetreAnalyseTest, ChaqueGrapheDessineUneFoisParOuverture) {
    // Arguments are the channel, the first and last slots, and the value in hundredths, so 500
    // stands for 5.
    Remplir(CanalConsigne, 1, 1900, 500);
    Remplir(CanalRetour, 10, 1900, 420);
    Remplir(CanalErreur, 10, 1900, 80);
    Remplir(CanalOrdreP, 10, 1900, 80);
    Remplir(CanalOrdreTotal, 10, 1900, 80);
    // Takes a copy of the ten paint counters. Comparing two copies counts the paints of one
    // opening, whatever happened before it.
    const auto dessins = [&] {
        std::vector<int> n;
        for (const TChart* graphe : fenetre->Graphes()) n.push_back(graphe->NombreDessins());
        return n;
    };
    for (const char* ouverture : {"premiere ouverture", "deuxieme ouverture"}) {
        SCOPED_TRACE(ouverture);
        const std::vector<int> avant = dessins();
        fenetre->Show();
        // Processes events until the window is really on screen. Without that, no paint could be
        // expected.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        // Long enough for every pending paint and deferred deletion to pass.
        QTest::qWait(100);
        const std::vector<int> apres = dessins();
        // Exactly one: 0 would mean a chart left blank, 2 or more a repaint that the opening did
        // not need.
        for (std::size_t i = 0; i < avant.size(); ++i) EXPECT_EQ(apres[i] - avant[i], 1) << "Chart" << i + 1;
        fenetre->Close();
        // Lets the closing finish, so that the second opening starts from a hidden window with
        // nothing pending.
        QApplication::processEvents();
    }
}

// ---- Scales --------------------------------------------------------------

struct CasEchelle {
    // A record to build and the three scales it must produce. Each scale is listed top first, then
    // bottom.
    const char* nom;
    // Slots that no entry fills stay at 0, so an empty list is a record made of zeros.
    std::vector<std::tuple<TCanal, int, int, std::int32_t>> remplissage;  // channel, first, last, hundredths
    // Expected: command-term, error, setpoint/feedback scales (top, bottom).
    double maxOrdre, minOrdre, maxErreur, minErreur, maxCR, minCR;
};

void PrintTo(const CasEchelle& c, std::ostream* os) { *os << c.nom; }

class EchellesAnalyse : public FenetreAnalyseTest, public ::testing::WithParamInterface<CasEchelle> {};

TEST_P(EchellesAnalyse, HautEtBasSurLesDixAxes) {
    const CasEchelle& c = GetParam();
    // Entries are applied in order before the handler runs, because the scales are computed from
    // the record at that moment.
    for (const auto& [canal, premier, dernier, valeur] : c.remplissage) Remplir(canal, premier, dernier, valeur);
    // Calls the handler directly: scales and curves are computed without putting the window on
    // screen.
    fenetre->FormShow();

    // Spreads three scales over ten axes. The command scale serves seven charts, the
    // setpoint/feedback scale serves Chart2 and Chart10, and the error scale serves Chart3 alone.
    struct Attendu {
        TChart* graphe;
        double haut, bas;
    };
    const TForm2& f = *fenetre;
    const Attendu attendus[] = {
        {f.Chart1, c.maxOrdre, c.minOrdre}, {f.Chart2, c.maxCR, c.minCR},         {f.Chart3, c.maxErreur, c.minErreur},
        {f.Chart4, c.maxOrdre, c.minOrdre}, {f.Chart5, c.maxOrdre, c.minOrdre},   {f.Chart6, c.maxOrdre, c.minOrdre},
        {f.Chart7, c.maxOrdre, c.minOrdre}, {f.Chart8, c.maxOrdre, c.minOrdre},   {f.Chart9, c.maxOrdre, c.minOrdre},
        {f.Chart10, c.maxCR, c.minCR},
    };
    for (const Attendu& a : attendus) {
        SCOPED_TRACE(a.graphe == f.Chart10 ? "Chart10" : "");
        // Strict equality is intended: the axis must hold the same double as the written constant,
        // so an error in the last bit fails.
        EXPECT_EQ(a.graphe->LeftAxis().Maximum(), a.haut);
        EXPECT_EQ(a.graphe->LeftAxis().Minimum(), a.bas);
    }
    // An axis refusing a bound would be reported in a box. None may appear, even when top and
    // bottom are both 0.
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
}

// The top is raised first, and the bottom is then lowered by 5 % of the range already widened,
// hence 5.25 and not 5 in the second product. Unfilled slots hold 0, so each expected range
// includes 0.
INSTANTIATE_TEST_SUITE_P(
    Analyse, EchellesAnalyse,
    ::testing::Values(
        // Zeros everywhere: every scale of zero width, accepted by the axes.
        CasEchelle{"enregistrement_nul", {}, 0, 0, 0, 0, 0, 0},
        // 0..5: top 5 + 5 × 0.05, bottom 0 − 5.25 × 0.05.
        CasEchelle{"consigne_retour_0_a_5",
                   {{CanalConsigne, 1, 1900, 500}, {CanalRetour, 1, 300, 250}},
                   0, 0, 0, 0, 5.25, -0.2625},
        // Feedback alone reaches the top: both channels are scanned.
        CasEchelle{"retour_au_dessus_de_la_consigne",
                   {{CanalConsigne, 1, 1900, 300}, {CanalRetour, 700, 700, 500}},
                   0, 0, 0, 0, 5.25, -0.2625},
        // −2..3: 3 + 5 × 0.05 = 3.25; −2 − 5.25 × 0.05 = −2.2625.
        CasEchelle{"erreur_moins_2_a_3",
                   {{CanalErreur, 1, 10, 300}, {CanalErreur, 11, 20, -200}},
                   0, 0, 3.25, -2.2625, 0, 0},
        // −4..0: top 0 + 4 × 0.05 = 0.2; bottom −4 − 4.2 × 0.05 = −4.21.
        CasEchelle{"erreur_negative", {{CanalErreur, 5, 1900, -400}}, 0, 0, 0.2, -4.21, 0, 0},
        // The four command channels share one scale: −1..3.5 gives
        // 3.5 + 4.5 × 0.05 = 3.725 and −1 − 4.725 × 0.05 = −1.23625.
        CasEchelle{"quatre_canaux_de_commande",
                   {{CanalOrdreP, 3, 3, 200}, {CanalOrdreD, 4, 4, -100}, {CanalOrdreI, 5, 5, 350},
                    {CanalOrdreTotal, 6, 6, -50}},
                   3.725, -1.23625, 0, 0, 0, 0},
        // Slot 1900 counts; what lies beyond never reaches the window.
        CasEchelle{"derniere_plage_1900_seulement",
                   {{CanalConsigne, 1900, 1900, 400}, {CanalConsigne, 1901, 2000, 900},
                    {CanalErreur, 1901, 2000, -900}},
                   0, 0, 0, 0, 4.2, -0.21}),
    [](const auto& info) { return std::string(info.param.nom); });

// The factor is the extended value nearest 0.05, so 5 + 5 × 0.05 is exactly
// 5.25 in extended precision (with the double 0.05 it would exceed 5.25 by 1.4E-17).
TEST_F(FenetreAnalyseTest, FacteurEtendu) {
    Remplir(CanalConsigne, 1, 1900, 500);
    Remplir(CanalErreur, 1, 1900, 300);
    // Written after the fill above, so slot 100 alone becomes -2 and the error runs from -2 to 3.
    Remplir(CanalErreur, 100, 100, -200);
    fenetre->FormShow();
    // 5.25 and 3.25 have exact binary forms, so equality can be asked for.
    EXPECT_EQ(fenetre->LireMaxConsigneRetour(), 5.25L);
    EXPECT_EQ(fenetre->LireMaxErreur(), 3.25L);
    // 0.2625 and 2.2625 have no exact binary form, so a tolerance is needed. The subtraction is
    // done in extended precision before the cast, and 1e-18 is tighter than a double near 0.2625
    // could generally meet.
    EXPECT_NEAR(static_cast<double>(fenetre->LireMinConsigneRetour() + 0.2625L), 0.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(fenetre->LireMinErreur() + 2.2625L), 0.0, 1e-18);
}

// ---- Curves --------------------------------------------------------------

TEST_F(FenetreAnalyseTest, CourbesDesVingtDeuxSeries) {
    // A distinct value in every slot of every channel, signs mixed.
    for (int c = 0; c < NombreCanaux; ++c) {
        // Each channel has its own band: the offset runs from -672 to 288, so channel 0 covers 328
        // to 1288 and channel 1 starts at 1328. A series drawn from the wrong channel therefore
        // cannot match. In channel 0, slot 2 holds 1000 + 2 × 3 = 1006 and slot 3 holds 1000 - 3 ×
        // 7 = 979.
        for (int i = 0; i < NombreEchantillons; ++i) Form1->Memoire[c][i] = (c + 1) * 1000 + (i % 97) * (i % 2 ? -7 : 3);
    }
    fenetre->FormShow();
    for (const SerieAttendue& s : LesSeries) {
        SCOPED_TRACE(s.nom);
        const TFastLineSeries* serie = fenetre.get()->*s.serie;
        // Slots 0 to 1900 inclusive make 1901 points. The check is fatal because the loop reads
        // them all.
        ASSERT_EQ(serie->Count(), 1901);
        for (int i = 0; i <= 1900; ++i) {
            // The abscissa is the double nearest i/20 on every slot.
            ASSERT_EQ(serie->XValue(i), static_cast<double>(i) / 20.0) << "slot " << i;
            // The record holds hundredths: 1006 must be drawn as 10.06.
            const double y = s.canal == ZeroLine ? 0.0 : Form1->Memoire[s.canal][i] / 100.0;
            // Allows a few units in the last place, unlike the abscissa, which must match exactly.
            ASSERT_DOUBLE_EQ(serie->YValue(i), y) << "slot " << i;
        }
        // Slot 400 falls at 20, the right end of the time axis in the definition. The last slot
        // falls at 95, beyond it.
        EXPECT_EQ(serie->XValue(400), 20.0);
        EXPECT_EQ(serie->XValue(1900), 95.0);
    }
}

TEST_F(FenetreAnalyseTest, ChaqueOuvertureRetraceDepuisLEnregistrement) {
    Remplir(CanalConsigne, 1, 1900, 700);
    Remplir(CanalOrdreTotal, 1, 1900, -300);
    fenetre->FormShow();
    EXPECT_EQ(fenetre->FastLineSeries16->YValue(1900), 7.0);
    EXPECT_EQ(fenetre->FastLineSeries15->YValue(1900), -3.0);

    // Clears the record, so anything of the first showing that remains afterwards must come from
    // the window itself.
    Form1->Memoire = TMemoire{};
    Remplir(CanalConsigne, 1, 1900, 200);
    fenetre->FormShow();
    // Still 1901 points and not 3802: the second showing replaces the points instead of adding to
    // them.
    EXPECT_EQ(fenetre->FastLineSeries1->Count(), 1901);
    EXPECT_EQ(fenetre->FastLineSeries1->YValue(1900), 2.0);
    // The total command is 0 in the new record, so its earlier -3 must be gone from the curve.
    EXPECT_EQ(fenetre->FastLineSeries15->YValue(1900), 0.0);
    // The top follows the new record: 2 + 2 × 0.05 = 2.1.
    EXPECT_EQ(fenetre->Chart2->LeftAxis().Maximum(), 2.1);
    EXPECT_EQ(fenetre->Chart9->LeftAxis().Maximum(), 0.0);
}

// ---- Failure while showing -----------------------------------------------

// Chart10's value axis zoomed above the top of a later, lower record: the
// showing stops at Chart10's Maximum, the box tells why, the nine others have
// their new scales and every series keeps the curves of the previous showing.
TEST_F(FenetreAnalyseTest, Chart10ZoomeAuDessusDuNouveauHaut) {
    Remplir(CanalConsigne, 1, 1900, 900);
    Remplir(CanalRetour, 1, 1900, 850);
    Remplir(CanalOrdreP, 1, 1900, 100);
    fenetre->FormShow();
    // Stands for a zoom made by the user. Its bottom, 8, lies above the top that the next record
    // gives, 5 + 5 × 0.05 = 5.25, so that top will be refused.
    fenetre->Chart10->LeftAxis().SetMinMax(8, 9);

    Form1->Memoire = TMemoire{};
    Remplir(CanalConsigne, 1, 1900, 500);
    Remplir(CanalOrdreP, 1, 1900, 200);
    PendantOuverture(*fenetre, [&] {
        // The error is already in the journal when this body runs, because the show handler has
        // finished before the queued checks start.
        EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Erreur),
                  std::vector<QString>{"La valeur maximum de l'axe doit être >= Minimum."});
        // The failure does not prevent the opening: the window stays usable after the message.
        EXPECT_TRUE(fenetre->isVisible());
        EXPECT_EQ(fenetre->Chart2->LeftAxis().Maximum(), 5.25);
        EXPECT_EQ(fenetre->Chart2->LeftAxis().Minimum(), -0.2625);
        // The command scale of the new record, 2 + 2 × 0.05 = 2.1, so the charts before Chart10
        // were updated before the stop.
        EXPECT_EQ(fenetre->Chart9->LeftAxis().Maximum(), 2.1);
        // Neither bound of Chart10 has moved: the refused top leaves the zoomed range whole.
        EXPECT_EQ(fenetre->Chart10->LeftAxis().Minimum(), 8.0);
        EXPECT_EQ(fenetre->Chart10->LeftAxis().Maximum(), 9.0);
        // The old curves: 9 V and 1 V, not the new record's 5 V and 2 V.
        EXPECT_EQ(fenetre->FastLineSeries1->YValue(1900), 9.0);
        EXPECT_EQ(fenetre->FastLineSeries9->YValue(1900), 1.0);
        // The new record has no feedback at all, so a redrawn curve would read 0 here instead of
        // 8.5.
        EXPECT_EQ(fenetre->FastLineSeries17->YValue(1900), 8.5);
    });
}

// The main window's "Analyse" opens the window modally; its time window
// survives closing, a new record and opening again.
TEST_F(FenetreAnalyseTest, AnalyseDepuisLaFenetrePrincipaleGardeLaFenetreDeTemps) {
    // The main window's command goes through this global. It is put back at the end so that it
    // does not keep pointing to the fixture's window.
    TForm2* ancien = Form2;
    Form2 = fenetre.get();
    fenetre->Show();
    // Halves the visible time from 0..20 to 0..10, the range looked for after reopening.
    fenetre->ZoomH1Click();
    fenetre->Close();
    ASSERT_FALSE(fenetre->isVisible());

    Remplir(CanalConsigne, 1, 1900, 300);
    bool vu = false;
    // Queued before the command, because analyse1Click does not return until the modal window is
    // closed.
    QTimer::singleShot(0, fenetre.get(), [&] {
        // Visible and modal are recorded together here and checked after the call, so a body that
        // never ran also fails the test.
        vu = fenetre->isVisible() && fenetre->EnModal();
        for (TChart* graphe : fenetre->Graphes()) {
            EXPECT_EQ(graphe->BottomAxis().Minimum(), 0.0);
            EXPECT_EQ(graphe->BottomAxis().Maximum(), 10.0);
        }
        // The value scale is recomputed while the time range is kept: 3 + 3 × 0.05 = 3.15.
        EXPECT_EQ(fenetre->Chart2->LeftAxis().Maximum(), 3.15);
        EXPECT_EQ(fenetre->FastLineSeries1->YValue(1900), 3.0);
        // Ends the modal loop; without it analyse1Click would block the test.
        fenetre->Close();
    });
    Form1->analyse1Click();
    EXPECT_TRUE(vu);
    EXPECT_FALSE(fenetre->isVisible());
    Form2 = ancien;
}

}  // namespace
