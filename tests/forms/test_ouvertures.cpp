/*
 * Checks how the help viewer, the about box and the analysis window open from the main window's
 * menu entries and buttons: modal or modeless, with which topic, caption and text, and what stays
 * enabled meanwhile. The fixture puts fresh windows behind the globals and gives the former ones
 * back at the end. A modal command blocks until its window closes, so its checks go through
 * DansLaModale, which runs them from a timer inside that loop. The modeless tests run the command,
 * let pending events through, then read the viewer, SujetAide and the journal of message boxes.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "forms/Uaideexperimental.h"
#include "forms/Uanalyse.h"
#include "forms/apropos.h"
#include "test_aide_support.h"
#include "test_form1.h"

namespace {

// The main window shown as at start-up, with a fresh help viewer and about
// box behind OKBottomDlg1 and AboutBox, working in a folder holding "aide".
class OuverturesTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        // The former windows are kept because the globals are shared with the rest of the program;
        // TearDown puts them back before the base class takes its own window down.
        ancienneVisionneuse_ = OKBottomDlg1;
        ancienneBoite_ = AboutBox;
        visionneuse = new TOKBottomDlg1;
        OKBottomDlg1 = visionneuse;
        visionneuse->FormCreate();
        boite = new TAboutBox;
        AboutBox = boite;
        boite->FormCreate();
        Screen::ImposerPourTests(QRect(0, 0, 1024, 768));
    }

    void TearDown() override {
        visionneuse->hide();
        boite->hide();
        // Events still pending after the two hides are handled while both windows exist, before
        // they are deleted.
        QApplication::processEvents();
        delete visionneuse;
        delete boite;
        OKBottomDlg1 = ancienneVisionneuse_;
        AboutBox = ancienneBoite_;
        Form1Test::TearDown();
    }

    // Runs `pendant` inside the modal loop that `commande` opens on `modale`,
    // then closes that window; fails when no modal loop was entered.
    void DansLaModale(TForm* modale, const std::function<void()>& commande, const std::function<void()>& pendant) {
        // Shared rather than a local variable: if `commande` never enters a modal loop, the timer
        // is still pending when this function returns, and its callback would write to a dead
        // stack frame.
        auto vu = std::make_shared<bool>(false);
        // A zero timer cannot fire before an event loop turns, so the callback runs inside the
        // loop that `commande` opens. With `modale` as context, the timer is dropped if that
        // window is destroyed first.
        QTimer::singleShot(0, modale, [modale, pendant, vu] {
            *vu = true;
            EXPECT_TRUE(modale->Visible());
            EXPECT_TRUE(modale->EnModal());
            pendant();
            modale->Close();
        });
        // Returns once the callback has closed the window, so the three checks below see the state
        // after the modal loop. Without a loop, *vu is still false here.
        commande();
        EXPECT_TRUE(*vu) << "aucune fenêtre modale";
        EXPECT_FALSE(modale->Visible());
        EXPECT_TRUE(fenetre->isEnabled());
    }

    // Plain text leaves the formatting out, so two documents compare equal when their words do.
    QString TexteAide() const { return visionneuse->RichEditaide->document()->toPlainText(); }

    // A member, so it exists before SetUp creates the windows and lasts until after TearDown.
    DossierDeTravail dossier;
    TOKBottomDlg1* visionneuse = nullptr;
    TAboutBox* boite = nullptr;

private:
    TOKBottomDlg1* ancienneVisionneuse_ = nullptr;
    TAboutBox* ancienneBoite_ = nullptr;
};

// The topic has to start empty, otherwise the tests that expect a topic after a command could pass
// on a leftover value.
TEST_F(OuverturesTest, SujetVideAuDepart) {
    EXPECT_TRUE(fenetre->SujetAide.isEmpty());
}

// One command that opens the viewer without blocking. `sujet` is the topic expected in SujetAide
// and `titre` the viewer's caption; both are read as UTF-8.
struct CasAideSansModale {
    const char* nom;
    std::function<void(TForm1*)> commande;
    const char* sujet;
    const char* titre;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CasAideSansModale& cas, std::ostream* os) { *os << cas.nom; }

class AideSansModale : public OuverturesTest, public ::testing::WithParamInterface<CasAideSansModale> {};

// The topic is written, the viewer opens on it and the main window stays usable.
TEST_P(AideSansModale, OuvreLaVisionneuse) {
    const CasAideSansModale& cas = GetParam();
    cas.commande(fenetre);
    QApplication::processEvents();
    EXPECT_EQ(fenetre->SujetAide, QString::fromUtf8(cas.sujet));
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_FALSE(visionneuse->EnModal());
    EXPECT_TRUE(fenetre->isEnabled());
    EXPECT_EQ(visionneuse->Caption(), QString::fromUtf8(cas.titre));
    EXPECT_FALSE(TexteAide().isEmpty());
    // An empty journal shows that the document was loaded without an error box.
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ouvertures, AideSansModale,
    ::testing::Values(
        CasAideSansModale{"mise_en_oeuvre", [](TForm1* f) { f->Miseenoeuvredulogiciel1->trigger(); }, "miseoeuvre",
                          "Aide sur la mise en oeuvre du logiciel"},
        CasAideSansModale{"bouton_souris", [](TForm1* f) { QTest::mouseClick(f->Button7, Qt::LeftButton); },
                          "souris", "Aide sur l'utilisation de la souris dans le graphe"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Same viewer as the modeless cases, but this command blocks. The topic, caption and disabled main
// window are read inside the loop, because the viewer is closed again once it ends.
TEST_F(OuverturesTest, RessourcesImprimablesEnModale) {
    DansLaModale(
        visionneuse, [this] { fenetre->Choixdutypedergulation1->trigger(); },
        [this] {
            EXPECT_EQ(fenetre->SujetAide, "ressources");
            EXPECT_EQ(visionneuse->Caption(), "Aide sur les différents types de régulation");
            EXPECT_FALSE(fenetre->isEnabled());
        });
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
}

TEST_F(OuverturesTest, AProposEnModale) {
    // Taken before the command, to show that the about box leaves the help topic as it was.
    const QString sujet = fenetre->SujetAide;
    DansLaModale(
        boite, [this] { fenetre->Apropos1->trigger(); },
        [this] {
            EXPECT_FALSE(fenetre->isEnabled());
            QTest::mouseClick(boite->OKButton, Qt::LeftButton);
        });
    EXPECT_EQ(fenetre->SujetAide, sujet);
}

// A modal window also holds an open modeless viewer.
TEST_F(OuverturesTest, AProposDesactiveLaVisionneuseOuverte) {
    fenetre->Miseenoeuvredulogiciel1->trigger();
    DansLaModale(boite, [this] { fenetre->Apropos1->trigger(); },
                 [this] { EXPECT_FALSE(visionneuse->isEnabled()); });
    // The end of the modal loop gives the viewer its input back without closing it.
    EXPECT_TRUE(visionneuse->isEnabled());
    EXPECT_TRUE(visionneuse->Visible());
}

// The analysis window opens above an open viewer, which takes no input until
// it closes and then stays open with its document.
TEST_F(OuverturesTest, AnalyseAuDessusDeLaVisionneuseOuverte) {
    TForm2* ancienne = Form2;
    auto analyse = std::make_unique<TForm2>();
    // The new window goes behind the global before its FormCreate, in the same order as the two
    // windows of SetUp.
    Form2 = analyse.get();
    analyse->FormCreate();
    QTest::mouseClick(fenetre->Button7, Qt::LeftButton);
    QApplication::processEvents();
    const QString texte = TexteAide();
    DansLaModale(analyse.get(), [this] { fenetre->analyse1->trigger(); },
                 [this] {
                     EXPECT_FALSE(visionneuse->isEnabled());
                     EXPECT_FALSE(fenetre->isEnabled());
                 });
    EXPECT_TRUE(visionneuse->isEnabled());
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_EQ(TexteAide(), texte);
    // The window is destroyed first and the global then goes back to the former one, with nothing
    // run in between.
    analyse.reset();
    Form2 = ancienne;
}

TEST_F(OuverturesTest, RessourcesRefuseesQuandLaVisionneuseEstOuverte) {
    fenetre->Miseenoeuvredulogiciel1->trigger();
    QApplication::processEvents();
    // A cursor made from a document starts at its beginning, so "note " is put before the help
    // text. Loading the file again would lose this mark and make the text comparison below fail.
    QTextCursor(visionneuse->RichEditaide->document()).insertText("note ");
    const QString texte = TexteAide();
    const QPoint place = visionneuse->pos();

    fenetre->Choixdutypedergulation1->trigger();
    QApplication::processEvents();

    // The topic is written even though the opening is refused, so SujetAide says "ressources"
    // while the viewer still shows the first document.
    EXPECT_EQ(fenetre->SujetAide, "ressources");
    EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Erreur),
              std::vector<QString>{"Impossible de rendre modale une fenêtre visible."});
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_FALSE(visionneuse->EnModal());
    EXPECT_EQ(visionneuse->Caption(), "Aide sur la mise en oeuvre du logiciel");
    EXPECT_EQ(TexteAide(), texte);
    EXPECT_EQ(visionneuse->pos(), place);
    EXPECT_TRUE(fenetre->isEnabled());
}

// An open viewer only comes to the front; the next opening after a close
// shows the document of the command that opens it then.
TEST_F(OuverturesTest, SourisSurLaVisionneuseOuverte) {
    fenetre->Miseenoeuvredulogiciel1->trigger();
    QApplication::processEvents();
    const QString texte = TexteAide();
    QTest::mouseClick(fenetre->Button7, Qt::LeftButton);
    QApplication::processEvents();
    // The topic follows the latest command, while the caption and text stay those of the document
    // already open.
    EXPECT_EQ(fenetre->SujetAide, "souris");
    EXPECT_EQ(visionneuse->Caption(), "Aide sur la mise en oeuvre du logiciel");
    EXPECT_EQ(TexteAide(), texte);

    visionneuse->Close();
    QApplication::processEvents();
    QTest::mouseClick(fenetre->Button7, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(visionneuse->Caption(), "Aide sur l'utilisation de la souris dans le graphe");
    EXPECT_NE(TexteAide(), texte);
}

TEST_F(OuverturesTest, DocumentAbsentOuvreQuandMemeLaVisionneuse) {
    // Removed before the click, since the file is looked for when the viewer opens. The failure
    // costs one error box and leaves an empty text, but the caption is still set and the window
    // still shows.
    dossier.Retirer("aide/souris.rtf");
    QTest::mouseClick(fenetre->Button7, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Erreur),
              std::vector<QString>{"Impossible d'ouvrir le fichier aide/souris.rtf."});
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_EQ(visionneuse->Caption(), "Aide sur l'utilisation de la souris dans le graphe");
    EXPECT_TRUE(TexteAide().isEmpty());
}

// During a run only "?souris" reacts: the viewer opens between two steps and
// the run goes on afterwards.
TEST_F(OuverturesTest, SourisPendantUnRun) {
    PreparerVitesseKp1();
    Cliquer(fenetre->Button1);
    // Filled in by the callback at step 3 or later and used after the run. If the viewer opens at
    // step 3, the second appointment is at step 6 and Indice must end at 6 or more.
    int pasALOuverture = 0;
    QuandPas(
        3,
        [this, &pasALOuverture] {
            EXPECT_FALSE(fenetre->Aide1->isEnabled());
            QTest::mouseClick(fenetre->Button7, Qt::LeftButton);
            pasALOuverture = fenetre->Indice;
            EXPECT_TRUE(visionneuse->Visible());
            EXPECT_FALSE(visionneuse->EnModal());
            EXPECT_EQ(visionneuse->Caption(), "Aide sur l'utilisation de la souris dans le graphe");
            EXPECT_FALSE(TexteAide().isEmpty());
            // Let the run make a few more steps, then stop it.
            QuandPas(pasALOuverture + 3, [] {});
        },
        false);
    // The checks below read the end of the run, so they rely on this click returning after the run
    // is over.
    Cliquer(fenetre->Button5);
    EXPECT_GE(pasALOuverture, 3);
    EXPECT_GE(fenetre->Indice, pasALOuverture + 3);
    EXPECT_EQ(fenetre->SujetAide, "souris");
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_TRUE(fenetre->Aide1->isEnabled());
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
}

}  // namespace
