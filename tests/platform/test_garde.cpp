/*
 * Checks that errors thrown by GUI handlers end as error boxes instead of leaving the handler. The
 * cases run a handler directly with Garder, through a Qt signal connected to what Garde returns,
 * or through the mouse events of a TChart. The boxes land in the shared JournalBoites, where each
 * test reads them back as text and compares the full list in order.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QPushButton>

#include <ostream>
#include <stdexcept>

#include "core/exceptions.h"
#include "platform/application.h"
#include "platform/chart.h"
#include "platform/garde.h"
#include "support/boites.h"

// Handlers are called here without going through the application's notify,
// so an error that the guard let through would reach the test itself.

namespace {

// The journal is one object for the whole process, so it is emptied on both sides of a test; a
// leftover box would break the exact list comparisons.
class Garde_ : public ::testing::Test {
protected:
    void SetUp() override { JournalBoites::Instance().Vider(); }
    void TearDown() override { JournalBoites::Instance().Vider(); }
    static std::vector<QString> Erreurs() { return JournalBoites::Instance().Textes(TypeBoite::Erreur); }
};

struct CasGarde {
    // A plain function pointer, so the lambdas of the cases cannot capture anything.
    const char* nom;
    void (*gestionnaire)();
    std::vector<const char*> boites;  // error boxes expected, in order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasGarde; a failure then shows the case name rather than raw bytes.
void PrintTo(const CasGarde& cas, std::ostream* os) { *os << cas.nom; }

class GardeDesGestionnaires : public Garde_, public ::testing::WithParamInterface<CasGarde> {};

TEST_P(GardeDesGestionnaires, ErreurMontreeDansLaBoiteParDefautSansSortir) {
    EXPECT_NO_THROW(Garder(GetParam().gestionnaire));
    std::vector<QString> attendues;
    for (const char* t : GetParam().boites) attendues.push_back(QString::fromUtf8(t));
    // Comparing whole vectors also catches a surplus box: SansErreur expects an empty list.
    EXPECT_EQ(Erreurs(), attendues);
    for (const auto& b : JournalBoites::Instance().Boites()) EXPECT_EQ(b.titre, Application->Title());
}

INSTANTIATE_TEST_SUITE_P(
    Cas, GardeDesGestionnaires,
    ::testing::Values(
        CasGarde{"SansErreur", [] {}, {}},
        CasGarde{"ErreurDuProgramme", [] { throw AxisException("La valeur maximum de l'axe doit être >= Minimum"); },
                 {"La valeur maximum de l'axe doit être >= Minimum."}},
        CasGarde{"ErreurDeLaBibliotheque", [] { throw std::out_of_range("indice"); }, {"indice."}},
        CasGarde{"ErreurSansType", [] { throw 42; }, {"Erreur inconnue."}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Garde_, UneCommandeRelieeParLaGardeNeLaissePasPasserSonErreur) {
    QAction commande(QStringLiteral("Zoom H -"));
    int appels = 0;
    QObject::connect(&commande, &QAction::triggered, Garde([&] {
                         // Counted before the throw, so the count proves that the handler ran both
                         // times.
                         ++appels;
                         throw EOverflow("Débordement en virgule flottante");
                     }));
    EXPECT_NO_THROW(commande.trigger());
    EXPECT_NO_THROW(commande.trigger());
    EXPECT_EQ(appels, 2);
    // Parentheses matter: this builds two copies of the text, one box per trigger, with the final
    // period added to the message.
    EXPECT_EQ(Erreurs(), (std::vector<QString>(2, QStringLiteral("Débordement en virgule flottante."))));
}

TEST_F(Garde_, UnBoutonRelieParLaGardeNeLaissePasPasserSonErreur) {
    QPushButton bouton(QStringLiteral("Début"));
    QObject::connect(&bouton, &QPushButton::clicked,
                     Garde([] { throw EConvertError("'x' n'est pas une valeur en virgule flottante correcte"); }));
    EXPECT_NO_THROW(bouton.click());
    EXPECT_EQ(Erreurs(), (std::vector<QString>{"'x' n'est pas une valeur en virgule flottante correcte."}));
}

// The chart calls the window's mouse handlers from its own event handlers.
TEST_F(Garde_, LesGestionnairesDeSourisDuGrapheSontGardes) {
    TChart graphe;
    graphe.resize(400, 300);
    graphe.show();
    // The handlers are assigned bare, without Garde, so the guarding has to come from the chart
    // itself.
    graphe.OnMouseMove = [](int, int) { throw EInvalidOp("Opération en virgule flottante incorrecte"); };
    graphe.OnDblClick = [] { throw EZeroDivide("Division par zéro en virgule flottante"); };
    const QPointF centre(200, 150);

    QMouseEvent deplacement(QEvent::MouseMove, centre, graphe.mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
    // QWidget declares event() protected while QObject has it public; the cast gives access and
    // virtual dispatch still reaches the chart.
    EXPECT_NO_THROW(static_cast<QObject&>(graphe).event(&deplacement));
    QMouseEvent double_(QEvent::MouseButtonDblClick, centre, graphe.mapToGlobal(centre), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    EXPECT_NO_THROW(static_cast<QObject&>(graphe).event(&double_));

    EXPECT_EQ(Erreurs(), (std::vector<QString>{"Opération en virgule flottante incorrecte.",
                                               "Division par zéro en virgule flottante."}));
}

}  // namespace
