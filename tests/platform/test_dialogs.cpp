/*
 * Checks the program's message, error and confirmation boxes in two ways. With the journal, no
 * real box is needed: answers are prepared, then the recorded type, title and text are compared.
 * With the responder removed, AfficherBoite opens a real QMessageBox and blocks, so a timer
 * started beforehand looks for the active modal box from inside its event loop, copies what it
 * shows and closes it. The responder is global state, so the tests that replace it put the former
 * one back.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QWidget>

#include <functional>
#include <ostream>

#include "platform/application.h"
#include "platform/dialogs.h"
#include "support/boites.h"

namespace {

// The journal is one shared instance, so it is emptied on both sides of each test: boxes or
// prepared answers left by one would distort the counts of the next.
class Boites : public ::testing::Test {
protected:
    void SetUp() override { JournalBoites::Instance().Vider(); }
    void TearDown() override { JournalBoites::Instance().Vider(); }
};

TEST_F(Boites, ShowMessageSousLeTitreDeLApplication) {
    ShowMessage(QString::fromUtf8("Entrer une consigne"));
    const auto& boites = JournalBoites::Instance().Boites();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].type, TypeBoite::Message);
    EXPECT_EQ(boites[0].titre, Application->Title());
    EXPECT_EQ(boites[0].texte, QString::fromUtf8("Entrer une consigne"));
}

TEST_F(Boites, ConfirmerRendLaReponse) {
    // Prepared answers are used in the order they were given: Annuler makes the first Confirmer
    // return false, OK makes the second return true.
    JournalBoites::Instance().Repondre(ReponseBoite::Annuler);
    JournalBoites::Instance().Repondre(ReponseBoite::OK);
    EXPECT_FALSE(Confirmer("Fermer le programme?"));
    EXPECT_TRUE(Confirmer("Fermer le programme?"));
    const auto& boites = JournalBoites::Instance().Boites();
    ASSERT_EQ(boites.size(), 2u);
    EXPECT_EQ(boites[0].type, TypeBoite::Confirmation);
    EXPECT_EQ(boites[0].titre, "Confirmation");
    EXPECT_EQ(boites[0].texte, "Fermer le programme?");
}

TEST_F(Boites, UnRepondeurPeutSeRemplacerEnRepondant) {
    // The outer responder installs its successor while it is itself running, so the call in
    // progress must survive the replacement. It still gives its own answer, Annuler, and the new
    // responder answers OK from the next box on.
    RepondeurBoite ancien = DefinirRepondeur([](const DemandeBoite&) {
        DefinirRepondeur([](const DemandeBoite&) { return ReponseBoite::OK; });
        return ReponseBoite::Annuler;
    });
    EXPECT_FALSE(Confirmer("?"));
    EXPECT_TRUE(Confirmer("?"));
    DefinirRepondeur(ancien);
}

// The real boxes, with no responder: what they show and which answer each key gives.
struct VueBoite {
    QString titre;
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons;
    QString boutonParDefaut;
    QRect place;
};

// The ways the probe dismisses a box: the Return key, the Escape key, or closing the window as its
// close button would.
enum class Geste { Entree, Echap, Fermeture };

struct CasBoiteReelle {
    const char* nom;
    TypeBoite type;
    Geste geste;
    QMessageBox::Icon icone;
    QStringList boutons;
    ReponseBoite reponse;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in
// failure messages instead of raw bytes.
void PrintTo(const CasBoiteReelle& cas, std::ostream* os) { *os << cas.nom; }

// An empty responder lets the real boxes open. The former one is kept and put back after each
// case, so that later tests do not block on a box nobody closes.
class BoiteReelle : public ::testing::TestWithParam<CasBoiteReelle> {
protected:
    void SetUp() override { ancien_ = DefinirRepondeur({}); }
    void TearDown() override { DefinirRepondeur(ancien_); }
    RepondeurBoite ancien_;
};

TEST_P(BoiteReelle, TextesFrancaisIconeEtReponse) {
    const auto& cas = GetParam();
    VueBoite vue;
    bool vue_prise = false;
    QTimer sonde;
    // AfficherBoite does not return until the box is closed, so this runs from the box's own event
    // loop. Ticks that find no message box do nothing and the timer tries again 10 ms later; once
    // the view is taken, further ticks are ignored.
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite || vue_prise) return;
        vue_prise = true;
        // Everything is copied before the gesture below, because the gesture closes the box and
        // the pointer must not be used after that.
        vue.titre = boite->windowTitle();
        vue.texte = boite->text();
        vue.icone = boite->icon();
        for (QAbstractButton* b : boite->buttons()) vue.boutons << b->text();
        if (boite->defaultButton()) vue.boutonParDefaut = boite->defaultButton()->text();
        vue.place = boite->geometry();
        switch (cas.geste) {
        case Geste::Entree: QTest::keyClick(boite, Qt::Key_Return); break;
        case Geste::Echap: QTest::keyClick(boite, Qt::Key_Escape); break;
        case Geste::Fermeture: boite->close(); break;
        }
    });
    sonde.start(10);

    const ReponseBoite reponse = AfficherBoite({cas.type, "Titre", "Le texte"});

    // If the probe never saw a box, the view holds only default values and the comparisons below
    // would mean nothing.
    ASSERT_TRUE(vue_prise);
    EXPECT_EQ(reponse, cas.reponse);
    EXPECT_EQ(vue.titre, "Titre");
    EXPECT_EQ(vue.texte, "Le texte");
    EXPECT_EQ(vue.icone, cas.icone);
    QStringList boutons = vue.boutons;
    // Both lists are sorted because the order of buttons in a message box depends on the
    // platform's style.
    boutons.sort();
    QStringList attendus = cas.boutons;
    attendus.sort();
    EXPECT_EQ(boutons, attendus);
    EXPECT_EQ(vue.boutonParDefaut, "OK");
    // Only the confirmation is expected at the centre of the screen. Two pixels of tolerance
    // absorb the rounding of integer centres.
    if (cas.type == TypeBoite::Confirmation) {
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        EXPECT_NEAR(vue.place.center().x(), ecran.center().x(), 2);
        EXPECT_NEAR(vue.place.center().y(), ecran.center().y(), 2);
    }
}

// Escape on a box with the single button OK still answers OK, while on a confirmation both Escape
// and closing the window answer Annuler, so that leaving the box never counts as consent. The case
// names become part of the test names, which is why they hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Boites, BoiteReelle,
    ::testing::Values(
        CasBoiteReelle{"MessageEntree", TypeBoite::Message, Geste::Entree, QMessageBox::NoIcon, {"OK"}, ReponseBoite::OK},
        CasBoiteReelle{"ErreurEchap", TypeBoite::Erreur, Geste::Echap, QMessageBox::Critical, {"OK"}, ReponseBoite::OK},
        CasBoiteReelle{"ConfirmationEntree", TypeBoite::Confirmation, Geste::Entree, QMessageBox::Question,
                       {"OK", "Annuler"}, ReponseBoite::OK},
        CasBoiteReelle{"ConfirmationEchap", TypeBoite::Confirmation, Geste::Echap, QMessageBox::Question,
                       {"OK", "Annuler"}, ReponseBoite::Annuler},
        CasBoiteReelle{"ConfirmationFermee", TypeBoite::Confirmation, Geste::Fermeture, QMessageBox::Question,
                       {"OK", "Annuler"}, ReponseBoite::Annuler}),
    [](const auto& info) { return std::string(info.param.nom); });

// A box opened while a window that stays in front is shown (the help viewer)
// must come in front of it, or it would hold the program out of sight.
struct CasPremierPlan {
    const char* nom;
    TypeBoite type;
    bool fenetreAuPremierPlan;
};

void PrintTo(const CasPremierPlan& cas, std::ostream* os) { *os << cas.nom; }

class BoitePremierPlan : public ::testing::TestWithParam<CasPremierPlan> {
protected:
    void SetUp() override { ancien_ = DefinirRepondeur({}); }
    void TearDown() override { DefinirRepondeur(ancien_); }
    RepondeurBoite ancien_;
};

TEST_P(BoitePremierPlan, DevantUneFenetreQuiResteDevant) {
    const auto& cas = GetParam();
    QWidget visionneuse;
    // The flag is set before the window is shown, since changing the flags of a visible Qt window
    // hides it.
    visionneuse.setWindowFlag(Qt::WindowStaysOnTopHint, cas.fenetreAuPremierPlan);
    visionneuse.show();
    bool vue_prise = false;
    bool devant = false;
    QRect place;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite || vue_prise) return;
        vue_prise = true;
        // The flag and the place are read while the box is open, then Escape closes it; its answer
        // does not matter here.
        devant = boite->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        place = boite->geometry();
        QTest::keyClick(boite, Qt::Key_Escape);
    });
    sonde.start(10);
    AfficherBoite({cas.type, "Titre", "Le texte"});
    ASSERT_TRUE(vue_prise);
    EXPECT_EQ(devant, cas.fenetreAuPremierPlan);
    // The window in front keeps its own setting.
    EXPECT_EQ(visionneuse.windowFlags().testFlag(Qt::WindowStaysOnTopHint), cas.fenetreAuPremierPlan);
    if (cas.type == TypeBoite::Confirmation) {
        // Still centred on the screen.
        const QRect ecran = QGuiApplication::primaryScreen()->geometry();
        EXPECT_NEAR(place.center().x(), ecran.center().x(), 2);
        EXPECT_NEAR(place.center().y(), ecran.center().y(), 2);
    }
}

// The last case is the control: with no window kept in front, the box must not take the
// stay-on-top flag either.
INSTANTIATE_TEST_SUITE_P(
    Boites, BoitePremierPlan,
    ::testing::Values(CasPremierPlan{"ErreurDevantLaVisionneuse", TypeBoite::Erreur, true},
                      CasPremierPlan{"MessageDevantLaVisionneuse", TypeBoite::Message, true},
                      CasPremierPlan{"ConfirmationDevantLaVisionneuse", TypeBoite::Confirmation, true},
                      CasPremierPlan{"ErreurSansFenetreDevant", TypeBoite::Erreur, false}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace

// The window manager must never stack the window a box answers above the box:
// the box is transient for it, and that window keeps its enabled state.
TEST(BoiteTransitoire, LieeALaFenetreActive) {
    RepondeurBoite ancien = DefinirRepondeur({});
    QWidget fenetre;
    fenetre.show();
    fenetre.activateWindow();
    // The box is expected to attach itself to the active window, so the window must really be
    // active before the box opens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    QWindow* proprietaire = nullptr;
    bool vue_prise = false;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!boite || vue_prise) return;
        vue_prise = true;
        // A widget has a window handle only once its native window exists, hence the test for
        // null. The transient parent is read now because the box is gone when AfficherBoite
        // returns.
        proprietaire = boite->windowHandle() ? boite->windowHandle()->transientParent() : nullptr;
        QTest::keyClick(boite, Qt::Key_Escape);
    });
    sonde.start(10);
    AfficherBoite({TypeBoite::Erreur, "Titre", "Le texte"});
    DefinirRepondeur(ancien);
    ASSERT_TRUE(vue_prise);
    EXPECT_EQ(proprietaire, fenetre.windowHandle());
    EXPECT_TRUE(fenetre.isEnabled());
}
