/*
 * Checks a rich-text edit widget from two sides: the document it holds after loading, and what
 * reaches the paper when it prints. Loading cases write exact bytes to a temporary file, then
 * compare the raw text or the exception message. Printing cases first point the shared Printer()
 * at a PDF in a temporary directory, call Print, then measure the finished file with the external
 * programs pdftotext, pdftoppm and pdfinfo, which must be runnable. Positions are compared in PDF
 * points, so printer pixels are converted through the printer's own resolution.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "platform/printer.h"
#include "platform/richedit.h"
#include "support/sousprocessus.h"

namespace {

struct CasChargement {
    const char* nom;
    // A QByteArray built from a plain literal stops at the first nul, so the cases that contain
    // one pass their length explicitly.
    QByteArray octets;
    // Goes into PlainText before the load; when true, RTF source is expected back as literal
    // characters.
    bool texteSeul;
    const char* texteAttendu;  // UTF-8; nullptr when the load must fail
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; without it a failure would dump the struct's bytes.
void PrintTo(const CasChargement& cas, std::ostream* os) { *os << cas.nom; }

class ChargementFichier : public ::testing::TestWithParam<CasChargement> {
protected:
    // GoogleTest builds a new fixture per case, so doc.rtf is never shared between cases and goes
    // away with its directory.
    QTemporaryDir dossier;
};

TEST_P(ChargementFichier, RemplaceLeTexte) {
    const CasChargement& cas = GetParam();
    const QString chemin = dossier.filePath("doc.rtf");
    {
        // The inner scope closes the file, which flushes its buffer, before the widget opens it.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cas.octets);
    }
    TRichEdit edition;
    // Old text makes a load that appends, or that leaves the document alone, show up in the
    // comparison.
    edition.setPlainText("ancien texte");
    edition.PlainText = cas.texteSeul;
    if (cas.texteAttendu == nullptr) {
        // Caught by hand rather than with EXPECT_THROW because the message is checked too. FAIL()
        // returns from the test, so the lines after the catch run only once the expected exception
        // has been caught.
        try {
            edition.LoadFromFile(chemin);
            FAIL() << "chargement accepté";
        } catch (const EOutOfResources& e) {
            EXPECT_STREQ(e.what(), "Erreur au chargement du flux");
        }
        // A refused load leaves the document empty: the old text does not come back.
        EXPECT_TRUE(edition.document()->isEmpty());
        return;
    }
    edition.LoadFromFile(chemin);
    EXPECT_EQ(edition.document()->toRawText(), QString::fromUtf8(cas.texteAttendu));
}

INSTANTIATE_TEST_SUITE_P(
    RichEdit, ChargementFichier,
    ::testing::Values(
        CasChargement{"rtf_lu_comme_rtf", "{\\rtf1\\ansi {\\b Titre}\\par caf\\'e9}", false, "Titre\u2029café"},
        CasChargement{"rtf_en_mode_texte", "{\\rtf1 a}", true, "{\\rtf1 a}"},
        CasChargement{"texte_utf8", "ligne é\nsuite\ttab", false, "ligne é\u2029suite\ttab"},
        CasChargement{"texte_utf8_avec_bom", "\xEF\xBB\xBF" "bonjour", false, "bonjour"},
        CasChargement{"texte_cp1252", "caf\xe9 \x80 \x9c", false, "café € œ"},
        CasChargement{"texte_crlf", "un\r\ndeux\r\n", false, "un\u2029deux\u2029"},
        CasChargement{"fichier_vide", "", false, ""},
        CasChargement{"octet_nul", QByteArray("abc\0def", 7), false, nullptr},
        CasChargement{"octet_de_controle", "abc\x01", false, nullptr},
        CasChargement{"image_jpeg", QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11), false, nullptr},
        CasChargement{"rtf_casse_en_mode_texte_binaire", QByteArray("{\\rtf1 \0", 8), true, nullptr}),
    [](const auto& info) { return std::string(info.param.nom); });

// A file that cannot be opened raises a different exception from one with refused content, and the
// message repeats the path as given, still relative.
TEST(RichEdit, FichierAbsentSignaleAvecSonChemin) {
    TRichEdit edition;
    edition.setPlainText("reste");
    try {
        edition.LoadFromFile("aide/absent-introuvable.rtf");
        FAIL() << "ouverture acceptée";
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), "Impossible d'ouvrir le fichier aide/absent-introuvable.rtf");
    }
}

TEST(RichEdit, EditableSansBarreHorizontaleEtAuRetourALaLigne) {
    TRichEdit edition;
    EXPECT_FALSE(edition.isReadOnly());
    EXPECT_EQ(edition.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(edition.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(edition.lineWrapMode(), QTextEdit::WidgetWidth);
    edition.setPlainText("x");
    edition.Clear();
    EXPECT_TRUE(edition.document()->isEmpty());
}

// ---- printing

struct Mot {
    // Counted from 1; the coordinates below are in points, with y growing downwards from the top
    // of the sheet.
    int page;
    double xMin, yMin, xMax, yMax;
    QString texte;
};

std::vector<Mot> MotsDuPdf(const QString& pdf) {
    const ResultatSousProcessus r = Executer("pdftotext", {"-bbox", pdf, "-"});
    // EXPECT, since ASSERT needs a function returning void; after a failure the parsing still runs
    // on whatever was printed.
    EXPECT_EQ(r.code, 0) << r.sortie.toStdString();
    std::vector<Mot> mots;
    int page = 0;
    // One pattern matches both page openings and words, so walking the matches in order is enough
    // to know the page of a word. The word text is taken as it stands, without decoding XML
    // entities.
    static const QRegularExpression motif(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = motif.globalMatch(r.sortie); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        mots.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble(), m.captured(5)});
    }
    return mots;
}

class ImpressionRichEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(dossier.isValid());
        pdf = dossier.filePath("aide.pdf");
        Printer()->ImprimerVersPdf(pdf);
    }
    QTemporaryDir dossier;
    QString pdf;
};

struct CasImpression {
    const char* nom;
    bool paragraphes;  // one paragraph per numbered word, or one long paragraph
    int mots;
};

void PrintTo(const CasImpression& cas, std::ostream* os) { *os << cas.nom; }

// WithParamInterface adds just the parameter; TestWithParam would bring a second ::testing::Test
// base.
class ImpressionPaginee : public ImpressionRichEdit, public ::testing::WithParamInterface<CasImpression> {};

// Every numbered word is printed once, in order, inside the rectangle, over
// several pages, whether the page breaks fall between paragraphs or inside one.
TEST_P(ImpressionPaginee, ToutLeTexteUneFoisDansLeRectangle) {
    const CasImpression& cas = GetParam();
    TRichEdit edition;
    QTextCursor curseur(edition.document());
    for (int i = 1; i <= cas.mots; ++i) {
        // The document starts with one empty block, so the separator comes before each word but
        // the first and no empty paragraph is left over.
        if (i > 1) {
            if (cas.paragraphes) {
                curseur.insertBlock();
            } else {
                curseur.insertText(" ");
            }
        }
        curseur.insertText(QStringLiteral("mot%1").arg(i));
        if (cas.paragraphes) curseur.insertText(" du document");
    }
    const int pw = Printer()->PageWidth();
    const int ph = Printer()->PageHeight();
    const QRect page(pw / 10, ph / 8, pw / 2, ph / 2);
    // A different title beforehand proves that Print sets it.
    Printer()->Title = "autre";
    edition.Print("Aide", page);
    EXPECT_EQ(Printer()->Title, "Aide");
    EXPECT_FALSE(Printer()->Printing());

    // Printer pixels to PDF points, from the page's top-left corner.
    QPrinter& qt = Printer()->QtPrinter();
    // A pixel is 72 / resolution points: at 1200 dots per inch, 1200 pixels give 72 points, one
    // inch.
    const double echelle = 72.0 / qt.resolution();
    const QRectF imprimable = qt.pageRect(QPrinter::Point);
    const QRectF attendu(imprimable.left() + page.left() * echelle, imprimable.top() + page.top() * echelle,
                         page.width() * echelle, page.height() * echelle);

    // A line next to a page break may also be drawn, clipped away, on the
    // neighbouring page: only words inside the rectangle are seen.
    const auto dedans = [&](const Mot& m) {
        return m.xMin >= attendu.left() - 0.5 && m.xMax <= attendu.right() + 0.5 && m.yMin >= attendu.top() - 0.5 &&
               m.yMax <= attendu.bottom() + 0.5;
    };
    std::map<int, int> vus;  // word number -> times seen
    std::vector<int> ordre;
    int pages = 0;
    for (const Mot& mot : MotsDuPdf(pdf)) {
        // Taken before the filter, so a word of any kind counts its page.
        pages = std::max(pages, mot.page);
        if (!dedans(mot) || !mot.texte.startsWith("mot")) continue;
        const int n = mot.texte.mid(3).toInt();
        ++vus[n];
        ordre.push_back(n);
    }
    EXPECT_GE(pages, 2);
    // As many distinct numbers as words, then one sighting of each: together these exclude both
    // losses and repeats at page breaks.
    ASSERT_EQ(static_cast<int>(vus.size()), cas.mots);
    for (const auto& [n, fois] : vus) EXPECT_EQ(fois, 1) << "mot" << n;
    EXPECT_TRUE(std::is_sorted(ordre.begin(), ordre.end()));

    // Nothing is painted outside the rectangle: the first two pages in grey at 36 dpi.
    const QString prefixe = dossier.filePath("page");
    // The output names end in -1 and -2 without padding as long as the document has fewer than ten
    // pages.
    ASSERT_EQ(Executer("pdftoppm", {"-r", "36", "-gray", "-f", "1", "-l", "2", pdf, prefixe}).code, 0);
    for (const char* suffixe : {"-1.pgm", "-2.pgm"}) {
        const QImage image(prefixe + suffixe);
        ASSERT_FALSE(image.isNull()) << suffixe;
        const double px = 36.0 / 72.0;
        // Rounded outwards, then widened by one pixel, so that smoothed edges do not count as
        // overflow.
        const QRect permis = QRectF(attendu.left() * px, attendu.top() * px, attendu.width() * px,
                                    attendu.height() * px).toAlignedRect().adjusted(-1, -1, 1, 1);
        int encre = 0, dehors = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Lighter than 200 is taken as paper or faint smoothing.
                if (qGray(image.pixel(x, y)) > 200) continue;
                ++encre;
                if (!permis.contains(x, y)) ++dehors;
            }
        }
        // Without some ink, the next check would pass on a blank page.
        EXPECT_GT(encre, 100) << suffixe;
        EXPECT_EQ(dehors, 0) << suffixe;
    }

    const ResultatSousProcessus info = Executer("pdfinfo", {pdf});
    EXPECT_TRUE(info.sortie.contains(QRegularExpression("Title:\\s+Aide\\n"))) << info.sortie.toStdString();
}

INSTANTIATE_TEST_SUITE_P(RichEdit, ImpressionPaginee,
                         ::testing::Values(CasImpression{"un_paragraphe_par_ligne", true, 150},
                                           CasImpression{"un_seul_long_paragraphe", false, 1500}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Indents are in screen pixels (96 to the inch): on paper an inch stays an inch.
TEST_F(ImpressionRichEdit, RetraitsALEchelleDuPapier) {
    TRichEdit edition;
    TRichEdit::ChargerOctets("{\\rtf1 gauche\\par\\li1440\\ri1440 retrait\\par\\pard\\fi720 alinea\\par"
                             "\\pard\\tx2880 a\\tab taquet\\par\\pard\\qr droite\\par\\pard\\sa1440 avant\\par"
                             "\\pard apres\\par}",
                             false, *edition.document());
    const int pw = Printer()->PageWidth();
    const int ph = Printer()->PageHeight();
    const QRect page(pw / 10, ph / 10, pw / 2, ph / 2);
    edition.Print("Aide", page);
    std::map<QString, Mot> mots;
    for (const Mot& m : MotsDuPdf(pdf)) mots[m.texte] = m;
    // The words are all different because they serve as keys: gauche, retrait, alinea, a, taquet,
    // droite, avant, apres.
    ASSERT_EQ(mots.size(), 8u);
    QPrinter& qt = Printer()->QtPrinter();
    const double pt = 72.0 / qt.resolution();
    const double bord = qt.pageRect(QPrinter::Point).left() + page.left() * pt;
    const double droit = qt.pageRect(QPrinter::Point).left() + (page.left() + page.width()) * pt;
    EXPECT_NEAR(mots["gauche"].xMin, bord, 1.0);
    EXPECT_NEAR(mots["retrait"].xMin, bord + 72.0, 1.0);   // 1440 twips
    EXPECT_NEAR(mots["alinea"].xMin, bord + 36.0, 1.0);    // 720 twips
    EXPECT_NEAR(mots["taquet"].xMin, bord + 144.0, 1.0);   // a stop at 2880 twips
    EXPECT_NEAR(mots["droite"].xMax, droit, 1.0);
    // 1440 twips after "avant": an inch more than between two plain lines.
    const double interligne = mots["alinea"].yMin - mots["retrait"].yMin;
    // The reference gap is between two one-line paragraphs without spacing; 1440 twips add 72
    // points to it.
    EXPECT_NEAR(mots["apres"].yMin - mots["avant"].yMin, interligne + 72.0, 1.0);
}

TEST_F(ImpressionRichEdit, UnTexteVideFaitUnePage) {
    TRichEdit edition;
    edition.Print("Aide", QRect(100, 100, 2000, 2000));
    const ResultatSousProcessus info = Executer("pdfinfo", {pdf});
    // The newline in the pattern keeps 10 or 12 pages from passing as 1.
    EXPECT_TRUE(info.sortie.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.sortie.toStdString();
}

}  // namespace
