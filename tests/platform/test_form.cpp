/*
 * Checks the life of the program's windows: showing, closing, modal running, placement, client
 * area, and the screen size and cursor they rely on. Most tests drive a small TForm subclass whose
 * hooks run inside FormShow and FormCloseQuery. ShowModal blocks, so the modal tests use the
 * opening hook to queue timers that fire in the modal loop, observe the state there and end it.
 * The journal of boxes and the imposed screen are global and are reset by the fixture.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <ostream>

#include "core/exceptions.h"
#include "platform/application.h"
#include "platform/form.h"
#include "support/boites.h"

namespace {

// A window that counts its opening steps and whose close query the test decides.
class FenetreEssai : public TForm {
public:
    int ouvertures = 0;
    int fermetures = 0;
    // Runs inside FormShow, thus before the window is visible. It may throw, which is how the
    // tests provoke an error on opening.
    std::function<void()> aLOuverture;
    // Accepts by default, so a test that does not care about the query can close its window. It
    // may also throw.
    std::function<bool()> accepterFermeture = [] { return true; };

protected:
    void FormShow() override {
        // Counted before the hook runs, so that an opening whose hook throws is still counted.
        ++ouvertures;
        if (aLOuverture) aLOuverture();
    }
    void FormCloseQuery(bool& canClose) override { canClose = accepterFermeture(); }
    void FormClose() override { ++fermetures; }
};

// Clears the recorded boxes around each test and lifts an imposed screen size afterwards, so that
// a test which imposes one cannot shift the placement checked by the next.
class Fenetres : public ::testing::Test {
protected:
    void SetUp() override { JournalBoites::Instance().Vider(); }
    void TearDown() override {
        JournalBoites::Instance().Vider();
        Screen::ImposerPourTests(std::nullopt);
    }
};

TEST_F(Fenetres, CreeeCacheeEtFenetreDeSonPropreChef) {
    FenetreEssai f;
    EXPECT_FALSE(f.Visible());
    EXPECT_TRUE(f.isWindow());
    f.Show();
    EXPECT_TRUE(f.Visible());
}

TEST_F(Fenetres, FormShowSeulementDeCacheeAMontree) {
    FenetreEssai f;
    // Starts as true so that the check below also fails if the hook is never run.
    bool visibleAuMomentDeFormShow = true;
    f.aLOuverture = [&] { visibleAuMomentDeFormShow = f.Visible(); };
    f.Show();
    EXPECT_FALSE(visibleAuMomentDeFormShow) << "FormShow runs before the window appears";
    // Showing a window that is already visible is not an opening: the count stays at 1 until the
    // window has been closed and shown again.
    f.Show();
    EXPECT_EQ(f.ouvertures, 1);
    f.Close();
    EXPECT_FALSE(f.Visible());
    f.show();  // any way of showing counts as opening
    EXPECT_EQ(f.ouvertures, 2);
    EXPECT_EQ(f.fermetures, 1);
}

TEST_F(Fenetres, ErreurDansFormShowSignaleeEtFenetreMontree) {
    FenetreEssai f;
    // The exception is caught on the way, reported in an error box under the application's title,
    // and the window still appears. The reported text gains a final full stop that the exception's
    // own message does not have.
    f.aLOuverture = [] { throw EFOpenError("Impossible d'ouvrir le fichier aide/souris.rtf"); };
    f.Show();
    EXPECT_TRUE(f.Visible());
    const auto textes = JournalBoites::Instance().Textes(TypeBoite::Erreur);
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_EQ(textes[0], QString::fromUtf8("Impossible d'ouvrir le fichier aide/souris.rtf."));
    EXPECT_EQ(JournalBoites::Instance().Boites()[0].titre, Application->Title());
}

TEST_F(Fenetres, ErreurDansFormShowDUneModaleSignaleeEtModaleOuverte) {
    FenetreEssai f;
    bool visiblePendant = false;
    f.aLOuverture = [&] {
        // Queued before the throw, so the timer survives the error and fires in the modal loop. If
        // the error prevented the loop from running, the window would not be seen visible here.
        QTimer::singleShot(0, [&] {
            visiblePendant = f.Visible();
            f.SetModalResult(mrOk);
        });
        throw EOutOfResources("Erreur au chargement du flux");
    };
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_TRUE(visiblePendant);
    EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Erreur),
              (std::vector<QString>{"Erreur au chargement du flux."}));
}

// Closing the main window outside the message loop must not leave later
// modal loops returning at once.
TEST_F(Fenetres, FermerLaPrincipaleHorsBoucleLaisseLesModalesAttendre) {
    FenetreEssai principale;
    // The first window alive takes the main role, and closing the main one is what marks the
    // application as terminated. The rest of the test depends on this.
    ASSERT_EQ(Application->MainForm(), &principale) << "another window is alive and took the main role";
    principale.Show();
    principale.Close();
    EXPECT_TRUE(Application->Terminated());

    FenetreEssai modale;
    bool attendue = false;
    modale.aLOuverture = [&] {
        // At 10 ms the window must still be open, and only at 30 ms is it ended. A modal loop that
        // returned at once, because the application is already marked as terminated, would leave
        // the flag false.
        QTimer::singleShot(10, [&] { attendue = modale.Visible(); });
        QTimer::singleShot(30, [&] { modale.SetModalResult(mrOk); });
    };
    EXPECT_EQ(modale.ShowModal(), mrOk);
    EXPECT_TRUE(attendue);
}

TEST_F(Fenetres, ModaleRefuseeQuandVisibleSansRienChanger) {
    FenetreEssai autre;
    autre.Show();
    FenetreEssai f;
    f.Show();
    // An arbitrary value that stands out: finding it again after the refusal shows that ShowModal
    // threw before resetting the result.
    f.SetModalResult(7);
    try {
        f.ShowModal();
        FAIL() << "no refusal";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(std::string(e.what()), "Impossible de rendre modale une fenêtre visible");
    }
    EXPECT_TRUE(f.Visible());
    EXPECT_FALSE(f.EnModal());
    EXPECT_EQ(f.ModalResult(), 7);
    EXPECT_EQ(f.ouvertures, 1);
    // The refusal must also come before the other windows are disabled, or nothing would enable
    // them again.
    EXPECT_TRUE(autre.isEnabled());
}

TEST_F(Fenetres, ModaleDesactiveLesAutresPuisLesRend) {
    // One window for each situation: visible ones, which get disabled; a hidden one, which is left
    // alone; and one disabled beforehand, which must not be enabled when the modal window closes.
    FenetreEssai principale, visionneuse, cachee, dejaDesactivee, modale;
    principale.Show();
    visionneuse.Show();
    dejaDesactivee.Show();
    dejaDesactivee.setEnabled(false);

    struct Etat {
        bool principale, visionneuse, cachee, modaleActive, enModal;
    } pendant{};
    modale.aLOuverture = [&] {
        // A zero delay fires at the first turn of the modal loop, once the window is shown and the
        // others are disabled. The state is copied before the result is set, since that ends the
        // modal showing.
        QTimer::singleShot(0, [&] {
            pendant = {principale.isEnabled(), visionneuse.isEnabled(), cachee.isEnabled(), modale.isEnabled(),
                       modale.EnModal()};
            modale.SetModalResult(mrOk);
        });
    };

    EXPECT_EQ(modale.ShowModal(), mrOk);

    EXPECT_FALSE(pendant.principale);
    EXPECT_FALSE(pendant.visionneuse);
    EXPECT_TRUE(pendant.cachee);
    EXPECT_TRUE(pendant.modaleActive);
    EXPECT_TRUE(pendant.enModal);
    EXPECT_FALSE(modale.Visible());
    EXPECT_FALSE(modale.EnModal());
    EXPECT_TRUE(principale.isEnabled());
    EXPECT_TRUE(visionneuse.isEnabled());
    EXPECT_FALSE(dejaDesactivee.isEnabled()) << "a window the modal show did not disable stays disabled";
    EXPECT_EQ(modale.ouvertures, 1);
}

TEST_F(Fenetres, ModaleBloqueLesAutresFenetresPourLeGestionnaire) {
    // Qt refuses the window manager's close requests to the windows that an
    // application-modal window blocks: the modal window must be the one Qt knows.
    FenetreEssai principale, modale;
    principale.Show();
    QWindow* modalePendant = nullptr;
    modale.aLOuverture = [&] {
        QTimer::singleShot(0, [&] {
            modalePendant = QGuiApplication::modalWindow();
            modale.SetModalResult(mrOk);
        });
    };

    modale.ShowModal();

    ASSERT_NE(modalePendant, nullptr);
    // Compares with Qt's own record of the modal window, not with the enabled flags of widgets,
    // because Qt uses that record to block the other windows. It must be empty again after the
    // close.
    EXPECT_EQ(modalePendant, modale.windowHandle());
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
    EXPECT_EQ(modale.windowModality(), Qt::NonModal) << "modal only while shown modally";
}

TEST_F(Fenetres, ModaleAuDessusDUneFenetreQuiResteDevant) {
    FenetreEssai principale, visionneuse, modale;
    // Set while the viewer is still hidden: changing the flags of a visible window hides it, and
    // showing it again would count as a second opening.
    visionneuse.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    principale.Show();
    visionneuse.Show();
    bool auDessusPendant = false;
    modale.aLOuverture = [&] {
        QTimer::singleShot(0, [&] {
            auDessusPendant = modale.windowFlags() & Qt::WindowStaysOnTopHint;
            modale.SetModalResult(mrOk);
        });
    };
    modale.ShowModal();
    EXPECT_TRUE(auDessusPendant);
    EXPECT_FALSE(modale.windowFlags() & Qt::WindowStaysOnTopHint) << "its own setting once closed";
    EXPECT_TRUE(visionneuse.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(visionneuse.Visible());
    // Raising the modal window must be done through its own flags. Touching those of the viewer
    // would hide it and add an opening here.
    EXPECT_EQ(visionneuse.ouvertures, 1) << "the viewer was not shown again";

    // With no such window open, the modal window's flags are left alone.
    visionneuse.Close();
    // The same hook runs again and overwrites the value, which was true after the first showing,
    // so false here also proves that the hook ran.
    modale.ShowModal();
    EXPECT_FALSE(auDessusPendant);
}

// How a modal window ends, and the result its show returns.
struct CasFinModale {
    const char* nom;
    std::function<void(FenetreEssai&)> finir;
    int resultat;
    int fermetures;
};

void PrintTo(const CasFinModale& cas, std::ostream* os) { *os << cas.nom; }

// Combines the cleaning of the shared fixture with a parameter, which TestWithParam alone would
// not give.
class FinModale : public Fenetres, public ::testing::WithParamInterface<CasFinModale> {};

TEST_P(FinModale, RendLeResultat) {
    FenetreEssai f;
    int refus = 0;
    // Two attempts are made, at 0 and 20 ms. The first raises the counter to 1, and 1 > 1 is
    // false, so the window stays open and the modal loop goes on; the second gives 2 > 1 and
    // closes it.
    f.accepterFermeture = [&] { return ++refus > 1; };  // the first request is refused
    f.aLOuverture = [&] {
        QTimer::singleShot(0, [&] { GetParam().finir(f); });
        QTimer::singleShot(20, [&] { GetParam().finir(f); });
    };
    EXPECT_EQ(f.ShowModal(), GetParam().resultat);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(refus, 2);
    EXPECT_EQ(f.fermetures, GetParam().fermetures);
}

// Closing by either route gives mrCancel, while a result set by the program is returned as it is.
// FormClose runs once in each case, since the refused attempt does not reach it.
INSTANTIATE_TEST_SUITE_P(
    Fins, FinModale,
    ::testing::Values(CasFinModale{"ResultatModal", [](FenetreEssai& f) { f.SetModalResult(mrOk); }, mrOk, 1},
                      CasFinModale{"CaseDeFermeture", [](FenetreEssai& f) { f.close(); }, mrCancel, 1},
                      CasFinModale{"Close", [](FenetreEssai& f) { f.Close(); }, mrCancel, 1}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Fenetres, ErreurDansFormCloseQuerySignaleeEtFermetureRefusee) {
    FenetreEssai f;
    // An exception in the query counts as a refusal: the error is reported, the window stays
    // visible and FormClose is not run.
    f.accepterFermeture = []() -> bool { throw EPrinter("Impression en cours"); };
    f.Show();
    f.Close();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.fermetures, 0);
    EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Erreur), (std::vector<QString>{"Impression en cours."}));
}

// First showing centred on the screen (half the difference, integer division,
// at least 0); later showings keep the window where it is.
struct CasCentrage {
    const char* nom;
    QSize ecran;
    QSize fenetre;
    QPoint premiere;
};

void PrintTo(const CasCentrage& cas, std::ostream* os) { *os << cas.nom; }

class Centrage : public Fenetres, public ::testing::WithParamInterface<CasCentrage> {};

TEST_P(Centrage, PremiereOuvertureCentreePuisPlaceGardee) {
    const auto& cas = GetParam();
    // Imposes a screen at the origin, so that the expected places do not depend on the machine
    // running the tests.
    Screen::ImposerPourTests(QRect(QPoint(0, 0), cas.ecran));
    FenetreEssai f;
    f.Position = poScreenCenter;
    f.resize(cas.fenetre);
    f.Show();
    EXPECT_EQ(QPoint(f.Left(), f.Top()), cas.premiere);
    f.Close();

    // The window is moved while closed. Although Position still asks for centring, the next two
    // showings must keep this place.
    f.SetLeft(170);
    f.SetTop(58);
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(170, 58));
    f.Show();
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(170, 58));
    f.Close();
    f.Show();
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(170, 58));
}

// For 1024x768 the left is (1024 - 693) / 2 = 165, with the half dropped, and the top (768 - 484)
// / 2 = 142. One line less in height gives 283 / 2 = 141. A window of 700x500 on 640x480 would get
// negative values, which become 0.
INSTANTIATE_TEST_SUITE_P(
    Ecrans, Centrage,
    ::testing::Values(CasCentrage{"Ecran1024x768", {1024, 768}, {693, 484}, {165, 142}},
                      CasCentrage{"Ecran800x600Retreci", {800, 600}, {625, 484}, {87, 58}},
                      CasCentrage{"Ecran767DeHaut", {1024, 767}, {693, 484}, {165, 141}},
                      CasCentrage{"FenetrePlusGrandeQueLEcran", {640, 480}, {700, 500}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Fenetres, CentrageApresFormShowQuiChangeLaLargeur) {
    Screen::ImposerPourTests(QRect(0, 0, 800, 600));
    FenetreEssai f;
    f.Position = poScreenCenter;
    f.resize(693, 484);
    // The hook narrows the window: 693 is more than 800 - 175 = 625, so the width becomes 625.
    // Centring comes after FormShow and uses the new width, (800 - 625) / 2 = 87, which replaces
    // the 170 set here.
    f.aLOuverture = [&] {
        f.SetLeft(170);
        if (f.Width() > Screen::Width() - 175) f.SetWidth(Screen::Width() - 175);
    };
    f.Show();
    EXPECT_EQ(f.Width(), 625);
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(87, 58));
}

TEST_F(Fenetres, SansCentrageLaPlaceDonneeReste) {
    FenetreEssai f;
    f.SetLeft(12);
    f.SetTop(34);
    f.Show();
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(12, 34));
    EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(12, 34)) << "the place is the frame's";
    f.SetLeft(40);
    EXPECT_EQ(f.frameGeometry().left(), 40);
    f.Close();
    f.Show();
    EXPECT_EQ(QPoint(f.Left(), f.Top()), QPoint(40, 34)) << "shown again where it was";
}

TEST_F(Fenetres, ZoneClienteSousLaBarreDeMenus) {
    FenetreEssai f;
    f.menuBar()->addMenu("Fichier");
    f.resize(400, 300);
    // The client area leaves out the menu bar, so the window must end up taller than 213 by the
    // height of the bar. The size is asked for before the first showing and must still hold
    // afterwards.
    f.SetClientWidth(298);
    f.SetClientHeight(213);
    EXPECT_EQ(f.ClientWidth(), 298);
    EXPECT_EQ(f.ClientHeight(), 213);
    f.Show();
    // Waits until the window is exposed, so that the heights read below come from a layout that
    // has been applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_GT(f.menuBar()->height(), 0);
    EXPECT_EQ(f.centralWidget()->width(), 298);
    EXPECT_EQ(f.centralWidget()->height(), 213);
    EXPECT_EQ(f.ClientHeight(), f.Height() - f.menuBar()->height());
}

TEST(Ecran, TailleImposeeEtZoneDeTravail) {
    Screen::ImposerPourTests(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 738));
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 768);
    EXPECT_EQ(Screen::ZoneTravail(), QRect(0, 0, 1024, 738));
    // Without a second rectangle the work area is the whole screen; the one imposed before, 738
    // high, must not linger.
    Screen::ImposerPourTests(QRect(0, 0, 800, 600));
    EXPECT_EQ(Screen::ZoneTravail(), QRect(0, 0, 800, 600));
    // This test does not use the fixture, so it lifts the imposed size itself and checks that the
    // real screen is back.
    Screen::ImposerPourTests(std::nullopt);
    EXPECT_EQ(Screen::Width(), QGuiApplication::primaryScreen()->geometry().width());
}

TEST(Ecran, CurseurSablierPuisDefaut) {
    EXPECT_EQ(Screen::Cursor(), crDefault);
    Screen::SetCursor(crHourGlass);
    EXPECT_EQ(Screen::Cursor(), crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt stacks its override cursors. Asking twice for the hourglass must not push a second one,
    // or the single return to the default would leave a wait cursor behind.
    Screen::SetCursor(crHourGlass);
    Screen::SetCursor(crDefault);
    EXPECT_EQ(Screen::Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
