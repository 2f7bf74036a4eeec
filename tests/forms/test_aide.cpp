/*
 * Drives the help viewer through its public members and checks what a user would see: caption,
 * text, placement, message boxes and the printed PDF. A test names a topic through Ouvrir, which
 * sets Form1->SujetAide and shows the window, then reads the control's document back. The forms,
 * the printer, the imposed screen and the box journal are process-wide, so a test sets what it
 * needs before it acts. Documents are deleted or rewritten in the temporary working directory, not
 * in the source tree. The printing tests have external tools read the PDF, so pdftotext and
 * pdfinfo must be installed.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <ostream>
#include <string>

#include "support/sousprocessus.h"
#include "test_aide_support.h"

namespace {

// Looks at the window after FormCreate and before any opening. The caption is still "Dialogue"
// because a topic's caption arrives when the window is shown.
TEST_F(VisionneuseTest, Definition) {
    EXPECT_EQ(visionneuse->Caption(), "Dialogue");
    EXPECT_EQ(visionneuse->Width(), 693);
    EXPECT_EQ(visionneuse->Height(), 484);
    EXPECT_FALSE(visionneuse->Visible());
    EXPECT_EQ(visionneuse->Position, poScreenCenter);
    const Qt::WindowFlags drapeaux = visionneuse->windowFlags();
    EXPECT_TRUE(drapeaux & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(drapeaux & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(drapeaux & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(drapeaux & Qt::WindowMaximizeButtonHint);
    // Sizeable: no fixed size.
    EXPECT_NE(visionneuse->minimumSize(), visionneuse->maximumSize());

    EXPECT_EQ(visionneuse->centralWidget(), visionneuse->RichEditaide);
    // The text must stay editable: other tests type into it with key events, which a read-only
    // control would ignore.
    EXPECT_FALSE(visionneuse->RichEditaide->isReadOnly());
    EXPECT_EQ(visionneuse->RichEditaide->palette().color(QPalette::Base), QColor(Qt::white));

    const QList<QAction*> menus = visionneuse->MainMenu1->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0], visionneuse->Impression1);
    EXPECT_EQ(visionneuse->Impression1->text(), "Impression");
    // A fatal check, because the next line dereferences the menu.
    ASSERT_NE(visionneuse->Impression1->menu(), nullptr);
    const QList<QAction*> commandes = visionneuse->Impression1->menu()->actions();
    ASSERT_EQ(commandes.size(), 1);
    EXPECT_EQ(commandes[0], visionneuse->Imprimer1);
    EXPECT_EQ(visionneuse->Imprimer1->text(), "Imprimer");
}

// ---- placement

struct CasPlacement {
    // One screen size with the placements expected on it. The frame height is not a column because
    // it is 484 in each row.
    const char* nom;
    int ecranL, ecranH;
    int largeur;                  // after the first opening
    int gauche1, haut1;           // first opening, centred by the platform
    // The two placements differ in both directions: the left edge becomes 170 whatever the screen,
    // and half the spare height is rounded to even instead of cut off.
    int gaucheEnsuite, hautEnsuite;  // every later opening
};

// GoogleTest finds this overload through the parameter's type and uses it in failure messages. It
// has to stay in the same namespace as the struct, or the raw bytes are printed instead.
void PrintTo(const CasPlacement& cas, std::ostream* os) { *os << cas.nom; }

class PlacementVisionneuse : public VisionneuseTest, public ::testing::WithParamInterface<CasPlacement> {};

TEST_P(PlacementVisionneuse, CentreeUneFoisPuisA170) {
    const CasPlacement& cas = GetParam();
    // SetUp has already run FormCreate, so a width that follows this screen shows that the viewer
    // sizes itself at opening, not at creation. It must come before Ouvrir.
    Screen::ImposerPourTests(QRect(0, 0, cas.ecranL, cas.ecranH));
    Ouvrir("souris");
    // The sizes and places are the window's with its frame.
    EXPECT_EQ(visionneuse->LargeurCadre(), cas.largeur);
    EXPECT_EQ(visionneuse->frameGeometry().width(), cas.largeur);
    EXPECT_EQ(visionneuse->HauteurCadre(), 484);
    EXPECT_EQ(visionneuse->frameGeometry().height(), 484);
    EXPECT_EQ(visionneuse->Left(), cas.gauche1);
    EXPECT_EQ(visionneuse->Top(), cas.haut1);
    // Two later openings, so that a place which moved or alternated from one opening to the next
    // would show.
    for (int fois = 0; fois < 2; ++fois) {
        Fermer();
        // Neither 12 nor 34 is an expected value in any row, so the checks below pass only if the
        // opening places the window again.
        visionneuse->SetLeft(12);  // wherever the student left it
        visionneuse->SetTop(34);
        Ouvrir("souris");
        EXPECT_EQ(visionneuse->frameGeometry().width(), cas.largeur);
        EXPECT_EQ(visionneuse->frameGeometry().height(), 484);
        EXPECT_EQ(visionneuse->Left(), cas.gaucheEnsuite);
        EXPECT_EQ(visionneuse->Top(), cas.hautEnsuite);
    }
}

// The screen widths surround the point where the viewer narrows, 693 + 175 = 868: 868 and 869 keep
// 693, 800 gives 625. On the 800 screen the later left edge of 170 still fits, since 170 + 625 =
// 795.
INSTANTIATE_TEST_SUITE_P(
    Visionneuse, PlacementVisionneuse,
    ::testing::Values(
        // (1024 - 693) / 2 = 165 by integer division; (768 - 484) / 2 = 142.
        CasPlacement{"ecran_1024x768", 1024, 768, 693, 165, 142, 170, 142},
        // 800 - 175 = 625 < 693; (800 - 625) / 2 = 87; (600 - 484) / 2 = 58.
        CasPlacement{"ecran_800x600", 800, 600, 625, 87, 58, 170, 58},
        // 283 / 2: 141 by integer division, 141.5 rounded to even 142.
        CasPlacement{"ecran_767_de_haut", 1024, 767, 693, 165, 141, 170, 142},
        // 869 - 175 = 694 > 693: not narrowed.
        CasPlacement{"juste_assez_large", 869, 768, 693, 88, 142, 170, 142},
        // 868 - 175 = 693: not greater, not narrowed.
        CasPlacement{"largeur_egale", 868, 768, 693, 87, 142, 170, 142}),
    [](const auto& info) { return std::string(info.param.nom); });

// The height survives closing and reopening, while the top is computed again from it. SetHeight
// does not count the frame, so the frame's share is taken off first: with a frame adding 30, it
// receives 270 to make 300 in all.
TEST_F(VisionneuseTest, LaHauteurDonneeParLEleveReste) {
    Ouvrir("souris");
    // 300 high with its frame.
    visionneuse->SetHeight(300 - (visionneuse->HauteurCadre() - visionneuse->Height()));
    Fermer();
    Ouvrir("souris");
    EXPECT_EQ(visionneuse->frameGeometry().height(), 300);
    EXPECT_EQ(visionneuse->Top(), 234);  // (768 - 300) / 2
}

// ---- topics

struct CasSujet {
    // The topic is the exact key given to the main window; the other two are the caption and the
    // first paragraph it must lead to.
    const char* sujet;
    const char* titre;
    const char* premiereLigne;
};

void PrintTo(const CasSujet& cas, std::ostream* os) { *os << cas.sujet; }

class SujetVisionneuse : public VisionneuseTest, public ::testing::WithParamInterface<CasSujet> {};

TEST_P(SujetVisionneuse, TitreEtDocument) {
    const CasSujet& cas = GetParam();
    Ouvrir(cas.sujet);
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_EQ(visionneuse->Caption(), QString::fromUtf8(cas.titre));
    const QTextBlock titre = visionneuse->RichEditaide->document()->firstBlock();
    EXPECT_EQ(titre.text(), QString::fromUtf8(cas.premiereLigne));
    // The alignment value also carries vertical bits, so the mask keeps the horizontal part before
    // comparing.
    EXPECT_EQ(titre.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor curseur(titre);
    // A cursor's charFormat describes the character before its position, so the cursor first steps
    // past the first letter of the heading.
    curseur.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(curseur.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(visionneuse->RichEditaide->PlainText);
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
    // Real help: several pages of text, no RTF code shown.
    EXPECT_GT(Texte().size(), 2000);
    EXPECT_FALSE(Texte().contains('\\'));
    EXPECT_FALSE(Texte().contains('{'));
    // U+FFFD is what a decoder puts in place of bytes it cannot convert. With the check for "é"
    // below, this shows that the accented letters were really decoded.
    EXPECT_FALSE(Texte().contains(QChar(0xFFFD)));
    EXPECT_TRUE(Texte().contains(QString::fromUtf8("é")));
}

// French typography: no line may begin with a closing guillemet or with
// : ; ! ?, nor end with an opening guillemet, so the blanks that stand
// there are non-breaking.
TEST_P(SujetVisionneuse, BlancsInsecablesDansLesGuillemets) {
    Ouvrir(GetParam().sujet);
    // Raw text is needed here: toPlainText turns each non-breaking space into an ordinary one, and
    // the loop below would then report blanks that are correct in the document.
    const QString brut = visionneuse->RichEditaide->document()->toRawText();
    const QChar insecable(0x00A0);
    // Requires at least one closing guillemet after a non-breaking space. Without it, a document
    // with no guillemets would pass the loop below with nothing tested.
    ASSERT_TRUE(brut.contains(QString(insecable) + QChar(0x00BB)));
    // The blank in each of these patterns is an ordinary space, the one at which a line may be
    // broken.
    for (const QString& motif : {QString::fromUtf8("« "), QString::fromUtf8(" »"), QStringLiteral(" :"),
                                 QStringLiteral(" ;"), QStringLiteral(" !"), QStringLiteral(" ?")}) {
        EXPECT_FALSE(brut.contains(motif)) << '"' << motif.toStdString() << '"';
    }
}

INSTANTIATE_TEST_SUITE_P(
    Visionneuse, SujetVisionneuse,
    ::testing::Values(CasSujet{"ressources", "Aide sur les différents types de régulation",
                               "Les différents types de régulation"},
                      CasSujet{"miseoeuvre", "Aide sur la mise en oeuvre du logiciel", "Mise en oeuvre du logiciel"},
                      CasSujet{"souris", "Aide sur l'utilisation de la souris dans le graphe",
                               "La souris dans le graphe"}),
    [](const auto& info) { return std::string(info.param.sujet); });

// A topic that matches no row, the empty one included, changes neither the
// caption nor the text, edits included.
TEST_F(VisionneuseTest, SujetInconnuNeChangeRien) {
    Ouvrir("souris");
    const QString titre = visionneuse->Caption();
    // The cursor starts at position 0, so the note goes in front of the heading. A reload from the
    // file would remove it, which makes an unwanted load visible even when the same document is
    // read again.
    QTextCursor(visionneuse->RichEditaide->document()).insertText("note ");
    const QString texte = Texte();
    // "Souris" and "souris " show that the match is exact: neither letter case nor a trailing
    // blank is forgiven.
    for (const char* sujet : {"inconnu", "", "Souris", "souris "}) {
        // Closing first is essential. Showing a viewer that is already visible loads nothing, so
        // without this the test would pass for the wrong reason.
        Fermer();
        Ouvrir(sujet);
        EXPECT_EQ(visionneuse->Caption(), titre) << sujet;
        EXPECT_EQ(Texte(), texte) << sujet;
    }
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
}

// Edits last only until the next opening on a known topic, even when it is the same topic, because
// the file is read again.
TEST_F(VisionneuseTest, ChaqueOuvertureRelitLeDocument) {
    Ouvrir("souris");
    const QString original = Texte();
    QTest::keyClicks(visionneuse->RichEditaide, "ajout");
    EXPECT_TRUE(Texte().contains("ajout"));
    Fermer();
    Ouvrir("souris");
    EXPECT_EQ(Texte(), original);
}

TEST_F(VisionneuseTest, ReouvertureSansModaleNeRechargePas) {
    Ouvrir("miseoeuvre");
    QTest::keyClicks(visionneuse->RichEditaide, "ajout");
    const QString texte = Texte();
    // No Fermer before this call: the topic changes while the window is still visible, and Show
    // must then keep both the caption and the edited text of the first topic.
    Ouvrir("souris");
    EXPECT_EQ(visionneuse->Caption(), "Aide sur la mise en oeuvre du logiciel");
    EXPECT_EQ(Texte(), texte);
}

struct CasDocumentIllisible {
    const char* nom;
    // When false, the file is just removed and the bytes of the row are not used.
    bool present;
    QByteArray octets;
    const char* message;
};

void PrintTo(const CasDocumentIllisible& cas, std::ostream* os) { *os << cas.nom; }

class DocumentIllisible : public VisionneuseTest, public ::testing::WithParamInterface<CasDocumentIllisible> {};

// The error is shown before the viewer opens, with the topic's caption and an empty text.
TEST_P(DocumentIllisible, SignaleEtVide) {
    const CasDocumentIllisible& cas = GetParam();
    // Loads another topic first, so that the empty text checked later proves the failed load
    // cleared the old content and not merely that nothing was ever loaded.
    Ouvrir("miseoeuvre");
    ASSERT_FALSE(Texte().isEmpty());
    Fermer();
    dossier.Retirer("aide/souris.rtf");
    if (cas.present) dossier.Ecrire("aide/souris.rtf", cas.octets);
    Ouvrir("souris");
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_EQ(visionneuse->Caption(), "Aide sur l'utilisation de la souris dans le graphe");
    EXPECT_TRUE(visionneuse->RichEditaide->document()->isEmpty());
    const auto& boites = JournalBoites::Instance().Boites();
    // Stops here unless there is exactly one box, because the next lines index the first one.
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].type, TypeBoite::Erreur);
    EXPECT_EQ(boites[0].texte, QString::fromUtf8(cas.message));
    EXPECT_EQ(boites[0].titre, Application->Title());
}

// The second row gives its length, 16, because the bytes contain NULs and a constructor taking a C
// string would stop at the first. They do not begin like RTF, and their control bytes rule out
// plain text, so both readings refuse them.
INSTANTIATE_TEST_SUITE_P(
    Visionneuse, DocumentIllisible,
    ::testing::Values(
        CasDocumentIllisible{"absent", false, {}, "Impossible d'ouvrir le fichier aide/souris.rtf."},
        CasDocumentIllisible{"ni_rtf_ni_texte", true, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                             "Erreur au chargement du flux."}),
    [](const auto& info) { return std::string(info.param.nom); });

// The extension does not decide the format. With PlainText off, the load tries rich text, finds no
// RTF header and falls back to plain text without showing a box.
TEST_F(VisionneuseTest, DocumentEnTexteSimple) {
    dossier.Ecrire("aide/souris.rtf", "Aide en texte simple\nsur deux lignes");
    Ouvrir("souris");
    EXPECT_EQ(Texte(), "Aide en texte simple\nsur deux lignes");
    EXPECT_TRUE(JournalBoites::Instance().Boites().empty());
}

// ---- printing

struct CasRectangle {
    // Page size in printer pixels, then the expected edges. The right and bottom edges are the
    // first pixel outside the rectangle.
    int pw, ph;
    int gauche, haut, droite, bas;
};

void PrintTo(const CasRectangle& cas, std::ostream* os) { *os << cas.pw << "x" << cas.ph; }

class RectangleImpression : public ::testing::TestWithParam<CasRectangle> {};

TEST_P(RectangleImpression, MargesArrondiesAuPair) {
    const CasRectangle& c = GetParam();
    const QRect r = TOKBottomDlg1::RectangleImpression(c.pw, c.ph);
    EXPECT_EQ(r.left(), c.gauche);
    EXPECT_EQ(r.top(), c.haut);
    // Uses left plus width because QRect::right() is one less for historical reasons of Qt. For a
    // page 970 wide: 48 + 874 = 922.
    EXPECT_EQ(r.left() + r.width(), c.droite);
    EXPECT_EQ(r.top() + r.height(), c.bas);
}

// Margins are 5 % of the width and 4 % of the height, with halves going to the even number. The
// far edge is the page size minus the rounded margin, as in 970 - 48 = 922 and 7016 - 281 = 6735.
INSTANTIATE_TEST_SUITE_P(Visionneuse, RectangleImpression,
                         ::testing::Values(
                             // 48.5 -> 48, 39.6 -> 40
                             CasRectangle{970, 990, 48, 40, 922, 950},
                             // 49.5 -> 50
                             CasRectangle{990, 990, 50, 40, 940, 950},
                             // 50.5 -> 50, 51.5 -> 52
                             CasRectangle{1010, 1000, 50, 40, 960, 960},
                             CasRectangle{1030, 1000, 52, 40, 978, 960},
                             // 4958 x 7016 (A4 at 600 dpi): 247.9 -> 248, 280.64 -> 281
                             CasRectangle{4958, 7016, 248, 281, 4710, 6735}),
                         [](const auto& info) {
                             return "page_" + std::to_string(info.param.pw) + "x" + std::to_string(info.param.ph);
                         });

// A word of the printed PDF: its page, counted from 1, and the top left corner of its box, in
// points from the top left of the page.
struct Mot {
    int page;
    double xMin, yMin;
    QString texte;
};

// Walks the tool's output once, in order. A page tag raises the counter and a word tag is stored
// with the current counter, so a word found after the second page tag gets page 2. The text is
// kept as the tool writes it, with entities left undecoded.
std::vector<Mot> MotsDuPdf(const QString& pdf) {
    const ResultatSousProcessus r = Executer("pdftotext", {"-bbox", pdf, "-"});
    // A non-fatal check, because the fatal ones return without a value and cannot be used in a
    // function that returns a result.
    EXPECT_EQ(r.code, 0) << r.sortie.toStdString();
    std::vector<Mot> mots;
    int page = 0;
    static const QRegularExpression motif(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (auto it = motif.globalMatch(r.sortie); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
        } else {
            mots.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
        }
    }
    return mots;
}

// Sends the shared printer to a file in the temporary directory, so that a test can tell from the
// file's existence whether anything was printed.
class ImpressionAide : public VisionneuseTest {
protected:
    void SetUp() override {
        VisionneuseTest::SetUp();
        pdf = dossier.Chemin("aide.pdf");
        Printer()->ImprimerVersPdf(pdf);
    }
    QString pdf;
};

TEST_F(ImpressionAide, ImprimeLeDocumentEtLesAjoutsSurPlusieursPages) {
    Ouvrir("ressources");
    QTextCursor(visionneuse->RichEditaide->document()).insertText("NOTEPERSO ");
    // A value that differs from the expected one, so that finding "Aide" afterwards proves the
    // command set the title.
    Printer()->Title = "autre";
    // Runs the whole command before returning. With no answer queued in the journal, the print
    // dialog counts as accepted.
    visionneuse->Imprimer1->trigger();

    const auto& boites = JournalBoites::Instance().Boites();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].type, TypeBoite::DialogueImpression);
    EXPECT_EQ(Printer()->Title, "Aide");
    ASSERT_TRUE(QFile::exists(pdf));

    const std::vector<Mot> mots = MotsDuPdf(pdf);
    // Gives the first page holding the exact word, or 0 when it is absent, which cannot be
    // confused with a page because pages start at 1.
    const auto trouve = [&](const QString& texte) {
        for (const Mot& m : mots) {
            if (m.texte == texte) return m.page;
        }
        return 0;
    };
    EXPECT_EQ(trouve("NOTEPERSO"), 1);
    EXPECT_EQ(trouve("différents"), 1);
    EXPECT_GE(trouve("«"), 1);
    int pages = 0;
    for (const Mot& m : mots) pages = std::max(pages, m.page);
    EXPECT_GE(pages, 2);
    EXPECT_GE(trouve("Image"), 2);  // "« Image initiale »", near the end

    // Margins of 5 % and 4 % of the printable page: the left-aligned lines
    // start on the rectangle's left edge, the first line on its top edge.
    QPrinter& qt = Printer()->QtPrinter();
    // Points per printer pixel. At 600 dpi it is 0.12, so a margin of 248 pixels is 29.76 points.
    const double pt = 72.0 / qt.resolution();
    // The computed rectangle is relative to the printable area, whereas the PDF measures from the
    // paper's edge, so this origin is added to the margins below.
    const QRectF imprimable = qt.pageRect(QPrinter::Point);
    const QRect r = TOKBottomDlg1::RectangleImpression(Printer()->PageWidth(), Printer()->PageHeight());
    double gauche = 1e9, haut = 1e9;
    for (const Mot& m : mots) {
        gauche = std::min(gauche, m.xMin);
        // The left edge is taken over all pages, the top over the first page only, where the
        // heading is known to start the text.
        if (m.page == 1) haut = std::min(haut, m.yMin);
    }
    EXPECT_NEAR(gauche, imprimable.left() + r.left() * pt, 1.0);
    EXPECT_GE(haut, imprimable.top() + r.top() * pt - 0.5);
    // A word's box does not begin exactly at the top of the layout, so up to 16 points are allowed
    // below the margin, against half a point above it.
    EXPECT_LE(haut, imprimable.top() + r.top() * pt + 16.0);

    const ResultatSousProcessus info = Executer("pdfinfo", {pdf});
    EXPECT_TRUE(info.sortie.contains(QRegularExpression("Title:\\s+Aide\\n"))) << info.sortie.toStdString();
}

TEST_F(ImpressionAide, DialogueAnnuleRienNEstImprime) {
    Ouvrir("souris");
    // Queued before the command is triggered, because the dialog takes its answer while trigger()
    // is running.
    JournalBoites::Instance().Repondre(ReponseBoite::Annuler);
    Printer()->Title = "autre";
    visionneuse->Imprimer1->trigger();
    EXPECT_FALSE(QFile::exists(pdf));
    // The title is untouched, so a cancelled dialog leaves before the job is prepared.
    EXPECT_EQ(Printer()->Title, "autre");
}

TEST_F(ImpressionAide, ErreurDImpressionSignaleeEtResteOuverte) {
    Ouvrir("souris");
    // The folder "absent" does not exist, so the output file cannot be created and the job fails
    // to start.
    Printer()->ImprimerVersPdf(dossier.Chemin("absent/aide.pdf"));
    visionneuse->Imprimer1->trigger();
    Printer()->ImprimerVersPdf(pdf);
    EXPECT_TRUE(visionneuse->Visible());
    // The failed job must not leave the printer marked as printing.
    EXPECT_FALSE(Printer()->Printing());
    // Asks for the error boxes alone, since the journal also records other kinds, such as the
    // print dialog.
    EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Erreur),
              std::vector<QString>{"Imprimante sélectionnée incorrecte."});
    EXPECT_FALSE(Texte().isEmpty());
}

TEST_F(ImpressionAide, SansImprimanteRefuseEtResteOuverte) {
    Ouvrir("souris");
    Printer()->ChoisirImprimante(QString());
    visionneuse->Imprimer1->trigger();
    // Gives the shared printer a destination again before the checks, so that later tests do not
    // inherit a printer with nothing selected.
    Printer()->ImprimerVersPdf(pdf);
    EXPECT_TRUE(visionneuse->Visible());
    EXPECT_EQ(JournalBoites::Instance().Textes(TypeBoite::Erreur),
              std::vector<QString>{"Aucune imprimante par défaut sélectionnée."});
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
