/*
 * Checks the application object: the title derived from the executable's name, the full stop added
 * to error texts, errors reported in boxes, message processing, and the end of the program when
 * its main window closes or the session ends. Boxes are read back from a journal shared within the
 * process, so the fixtures that use it empty it before and after each test. Tests that terminate
 * the application, or throw through Qt's frames, rerun themselves in a child process: the parent
 * branch starts the child and checks its success, and the child does the rest.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "core/exceptions.h"
#include "platform/application.h"
#include "platform/form.h"
#include "support/boites.h"
#include "support/sousprocessus.h"

namespace {

struct CasTitre {
    const char* nom;
    const char* chemin;
    const char* titre;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name instead
// of dumping its bytes; it must stay in the same namespace as the struct.
void PrintTo(const CasTitre& cas, std::ostream* os) { *os << cas.nom; }

class TitreApplication : public ::testing::TestWithParam<CasTitre> {};

// The folder goes first, then everything from the first dot of the file name on, and the letters
// after the first are lowered while the first is kept. So "/opt/Mon.Programme.exe" gives
// "Mon.Programme.exe", then "Mon", and "/x/aSSERV" gives "asserv". A name that starts with a dot
// leaves an empty title.
TEST_P(TitreApplication, NomDuFichierCoupeAuPremierPointEtEnMinuscules) {
    EXPECT_EQ(TApplication::TitreDepuisExecutable(QString::fromUtf8(GetParam().chemin)),
              QString::fromUtf8(GetParam().titre));
}

INSTANTIATE_TEST_SUITE_P(
    Noms, TitreApplication,
    ::testing::Values(CasTitre{"DossierEnleve", "/x/Asservissement", "Asservissement"},
                      CasTitre{"PremiereLettreTelleQuelle", "/x/asservissement", "asservissement"},
                      CasTitre{"PremiereMinusculeLaSuiteBaissee", "/x/aSSERV", "asserv"},
                      CasTitre{"MajusculesEtExtension", "ASSERV.bin", "Asserv"},
                      CasTitre{"PremierPointSeulement", "/opt/Mon.Programme.exe", "Mon"},
                      CasTitre{"LaSuiteEnMinuscules", "/usr/bin/moteurCC", "moteurcc"},
                      CasTitre{"PointDansLeDossierSansEffet", "/a.b/Simul", "Simul"},
                      CasTitre{"LettresAccentuees", "/x/ÉCOLE.exe", "École"},
                      CasTitre{"NomCommencantParUnPoint", "/x/.cache", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

struct CasTexteErreur {
    const char* nom;
    const char* message;
    // True when the expected text is the message plus ".", false when it must come back unchanged.
    bool pointAjoute;
};

void PrintTo(const CasTexteErreur& cas, std::ostream* os) { *os << cas.nom; }

class TexteErreur : public ::testing::TestWithParam<CasTexteErreur> {};

// The last character is compared with "." by its character code, not by whether it ends a
// sentence. "?" (0x3F) comes after "." (0x2E), so "Fermer le programme?" becomes "Fermer le
// programme?."; "!" (0x21) comes before it, so nothing is added. Digits, "/" and accented letters
// come after it; a blank, ")", "," and "-" come before. An empty message stays empty.
TEST_P(TexteErreur, PointAjouteQuandLeDernierCaractereSuitLePoint) {
    const QString message = QString::fromUtf8(GetParam().message);
    const QString attendu = GetParam().pointAjoute ? message + "." : message;
    EXPECT_EQ(TApplication::TexteErreur(message), attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, TexteErreur,
    ::testing::Values(
        CasTexteErreur{"ModaleVisible", "Impossible de rendre modale une fenêtre visible", true},
        CasTexteErreur{"Conversion", "'1,5' n'est pas une valeur en virgule flottante correcte", true},
        CasTexteErreur{"AxeMaximum", "La valeur maximum de l'axe doit être >= Minimum", true},
        CasTexteErreur{"AucuneImprimante", "Aucune imprimante par défaut sélectionnée", true},
        CasTexteErreur{"FichierIntrouvable", "Impossible d'ouvrir le fichier aide/souris.rtf", true},
        CasTexteErreur{"ErreurJpegChiffre", "Erreur JPEG #42", true},
        CasTexteErreur{"Debordement", "Débordement en virgule flottante", true},
        CasTexteErreur{"PointInterrogation", "Fermer le programme?", true},
        CasTexteErreur{"BarreOblique", "dossier/", true},
        CasTexteErreur{"DerniereLettreAccentuee", "Régulation arrêtée: été", true},
        CasTexteErreur{"DejaUnPoint", "Entrer un type de régulation, vitesse ou position.", false},
        CasTexteErreur{"PointExclamation", "Choisir le type de régulation!", false},
        CasTexteErreur{"ParentheseFermante", "(moyenne:3.00)", false},
        CasTexteErreur{"BlancFinal", "Consigne: Sinusoïde ", false},
        CasTexteErreur{"Virgule", "Kp:1.000,", false},
        CasTexteErreur{"Tiret", "a-", false},
        CasTexteErreur{"Vide", "", false}),
    [](const auto& info) { return std::string(info.param.nom); });

class Application_ : public ::testing::Test {
protected:
    void SetUp() override { JournalBoites::Instance().Vider(); }
    void TearDown() override { JournalBoites::Instance().Vider(); }
};

TEST_F(Application_, ShowExceptionPasseParLaBoiteErreurSousLeTitre) {
    // The message is given without its full stop and the box must show it with one, so the rule
    // checked by TexteErreur also applies on this path.
    Application->ShowException(EFOpenError("Impossible d'ouvrir le fichier aide/ressources.rtf"));
    const auto& boites = JournalBoites::Instance().Boites();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].type, TypeBoite::Erreur);
    EXPECT_EQ(boites[0].titre, Application->Title());
    EXPECT_EQ(boites[0].texte, QString::fromUtf8("Impossible d'ouvrir le fichier aide/ressources.rtf."));
    EXPECT_FALSE(Application->Title().isEmpty());
}

// The last net: a click handler connected without the guard throws through
// Qt's frames, the error is still reported in a box and the event loop goes
// on, so a later click still runs its handler. Qt is not exception-safe and
// that unwinding leaks its event objects, so the test runs in a process of
// its own without leak detection; the program's handlers all use the guard.
struct CasLanceur {
    const char* nom;
    // A plain function pointer, so the lambdas in the table can capture nothing.
    void (*lancer)();
    const char* texteAttendu;
};

void PrintTo(const CasLanceur& cas, std::ostream* os) { *os << cas.nom; }

class ErreurDansUnGestionnaire : public ::testing::TestWithParam<CasLanceur> {
protected:
    void SetUp() override { JournalBoites::Instance().Vider(); }
    void TearDown() override { JournalBoites::Instance().Vider(); }
};

TEST_P(ErreurDansUnGestionnaire, SignaleeEtLaBoucleContinue) {
    if (!EnSousProcessus()) {
        QProcessEnvironment env;
        const QString options = qEnvironmentVariable("ASAN_OPTIONS");
        // Appends to the options already set instead of replacing them: "a=1" becomes
        // "a=1:detect_leaks=0", and with none set the colon is left out.
        env.insert("ASAN_OPTIONS", options + (options.isEmpty() ? "" : ":") + "detect_leaks=0");
        EXPECT_TRUE(ReussiEnSousProcessus(env));
        return;
    }
    QPushButton fautif("fautif");
    QPushButton sain("sain");
    int clicsSains = 0;
    QObject::connect(&fautif, &QPushButton::clicked, [] { GetParam().lancer(); });
    QObject::connect(&sain, &QPushButton::clicked, [&] { ++clicsSains; });
    fautif.show();
    sain.show();

    QTest::mouseClick(&fautif, Qt::LeftButton);
    QTest::mouseClick(&sain, Qt::LeftButton);
    // Queued, not run here: it only fires inside ProcessMessages below, which shows that messages
    // are still handled after the first error.
    QTimer::singleShot(0, [&] { ++clicsSains; });
    Application->ProcessMessages();
    // The button that failed still answers.
    QTest::mouseClick(&fautif, Qt::LeftButton);

    const auto& boites = JournalBoites::Instance().Boites();
    // One box for each of the two clicks on the failing button; the healthy button and the timer
    // add none.
    ASSERT_EQ(boites.size(), 2u);
    for (const auto& b : boites) {
        EXPECT_EQ(b.type, TypeBoite::Erreur);
        EXPECT_EQ(b.texte, QString::fromUtf8(GetParam().texteAttendu));
    }
    // One from the click on `sain` and one from the zero-delay timer.
    EXPECT_EQ(clicsSains, 2);
    // The exception leaves in the middle of the button's release handling; the button must not
    // stay pressed because of it.
    EXPECT_FALSE(fautif.isDown());
}

INSTANTIATE_TEST_SUITE_P(
    Lanceurs, ErreurDansUnGestionnaire,
    ::testing::Values(
        CasLanceur{"ExceptionDuProgramme",
                   [] { throw EInvalidOperation(Messages::ModaleVisible); },
                   "Impossible de rendre modale une fenêtre visible."},
        CasLanceur{"ExceptionStandard", [] { throw std::runtime_error("Panne!"); }, "Panne!"},
        CasLanceur{"AutreChose", [] { throw 42; }, "Erreur inconnue."}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Application_, ProcessMessagesTraiteTimersAppelsDifferesEtDestructions) {
    std::vector<int> ordre;
    QObject cible;
    // QPointer resets itself to null when its object is destroyed, so the deletion can be checked
    // without touching a dangling pointer.
    QPointer<QObject> aDetruire = new QObject;
    QTimer::singleShot(0, [&] { ordre.push_back(1); });
    QMetaObject::invokeMethod(&cible, [&] { ordre.push_back(2); }, Qt::QueuedConnection);
    aDetruire->deleteLater();

    // No event loop is running here, and Qt's plain processEvents leaves deferred deletions
    // pending in that case. The null check below therefore requires ProcessMessages to deliver
    // them itself, besides the timer and the queued call.
    Application->ProcessMessages();

    EXPECT_EQ(ordre, (std::vector<int>{1, 2}));
    EXPECT_TRUE(aDetruire.isNull());
}

TEST(BipEtPause, SleepAttendAuMoinsLeDelai) {
    QElapsedTimer chrono;
    chrono.start();
    Sleep(45);
    // Only the lower bound is checked, since a busy machine can wake the thread later than asked.
    EXPECT_GE(chrono.elapsed(), 45);
}

// The message loop ends when the main window closes, only once the handler
// that closed it has returned; a secondary window closing ends nothing.
class FenetreJournal : public TForm {
public:
    explicit FenetreJournal(std::vector<QString>& journal, QString nom) : journal_(journal), nom_(std::move(nom)) {}

protected:
    void FormClose() override { journal_.push_back(nom_ + " fermée"); }

private:
    // Held by reference: the journal has to be declared before the windows that write to it, so
    // that it outlives them.
    std::vector<QString>& journal_;
    QString nom_;
};

// Run and Terminate change the application for good: checked in a process of its own.
TEST_F(Application_, RunSeTermineQuandLaFenetrePrincipaleSeFerme) {
    if (!EnSousProcessus()) {
        EXPECT_TRUE(ReussiEnSousProcessus());
        return;
    }
    EXPECT_FALSE(Application->Terminated());
    std::vector<QString> journal;
    // Built before `secondaire`, because being created while no other window holds the main role
    // is what makes it the main window; it is never shown explicitly here.
    FenetreJournal principale(journal, "principale");
    ASSERT_EQ(Application->MainForm(), &principale) << "another window is alive and took the main role";
    FenetreJournal secondaire(journal, "secondaire");
    secondaire.Show();

    QTimer::singleShot(0, [&] { secondaire.Close(); });
    // The delay puts this after the secondary window has closed. That it runs at all shows the
    // first close did not end the loop.
    QTimer::singleShot(30, [&] {
        journal.push_back("avant");
        principale.Close();
        // Pumping messages right after the close must not cut the handler short: "après" is still
        // expected in the journal.
        Application->ProcessMessages();
        journal.push_back("après");
    });
    // Would keep the loop alive if the close did not end it.
    QTimer garde;
    // If the loop outlives the close, "garde" enters the journal and the comparison below fails,
    // instead of the test hanging.
    QObject::connect(&garde, &QTimer::timeout, [&] { journal.push_back("garde"); Application->exit(1); });
    garde.start(5000);

    Application->Run();

    EXPECT_EQ(journal, (std::vector<QString>{"secondaire fermée", "avant", "principale fermée", "après"}));
    EXPECT_FALSE(principale.Visible());
    EXPECT_TRUE(Application->Terminated());
}

// A log-off or shut-down asks the main window to close: refused, the session
// goes on and so does the program; accepted, the program ends.
class FenetreQuiDemande : public TForm {
public:
    bool accord = false;
    // Counts the times the window was asked, to tell a request that was never made from one that
    // was accepted.
    int demandes = 0;

protected:
    void FormCloseQuery(bool& canClose) override {
        ++demandes;
        // The reference carries the answer back to the caller: false keeps the window open.
        canClose = accord;
    }
};

TEST_F(Application_, FinDeSessionDemandeeALaFenetrePrincipale) {
    if (!EnSousProcessus()) {
        EXPECT_TRUE(ReussiEnSousProcessus());
        return;
    }
    FenetreQuiDemande principale;
    ASSERT_EQ(Application->MainForm(), &principale);
    // The window exists but has not been shown, so the request is granted without consulting it
    // and the counter stays at 0.
    EXPECT_TRUE(Application->DemandeFinDeSession()) << "nothing open, nothing to ask";
    EXPECT_EQ(principale.demandes, 0);

    principale.Show();
    EXPECT_FALSE(Application->DemandeFinDeSession());
    EXPECT_TRUE(principale.Visible());
    EXPECT_FALSE(Application->Terminated());

    principale.accord = true;
    EXPECT_TRUE(Application->DemandeFinDeSession());
    EXPECT_FALSE(principale.Visible());
    EXPECT_TRUE(Application->Terminated());
    // One refused request and one accepted; closing the window after the agreement must not ask a
    // second time.
    EXPECT_EQ(principale.demandes, 2);
}

}  // namespace
