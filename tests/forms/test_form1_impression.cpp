/*
 * Checks the printed page in three stages: the layout arithmetic, the text of the settings line,
 * and the finished PDF. The first two are tables of cases run through parameterised tests. For the
 * third, the fixture redirects the printer to a file, the test clicks the print button, and
 * pdftotext gives back each word with its position. Those positions, converted to printer pixels,
 * are compared with the same layout function the first stage checks. The last tests cover a
 * cancelled dialog and an error raised while printing.
 */
#include "test_form1.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "forms/cadreimpression.h"
#include "platform/printer.h"

namespace {

using F = TForm1;

// One case: the page size W by H in pixels, then the layout expected from it.
struct Page {
    const char* nom;
    int W, H;
    int marge, gauche, haut, hauteurGraphe, ligne;
    QRect graphe;  // left, top, width, height
};
// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const Page& r, std::ostream* os) { *os << r.nom; }

class GeometrieDePage : public ::testing::TestWithParam<Page> {};

TEST_P(GeometrieDePage, ArrondisEtDivisionEntiere) {
    const Page& p = GetParam();
    const GeometriePage g = CalculerGeometriePage(p.W, p.H);
    EXPECT_EQ(g.MargeCote, p.marge);
    EXPECT_EQ(g.GaucheTexte, p.gauche);
    EXPECT_EQ(g.MargeHaut, p.haut);
    EXPECT_EQ(g.HauteurGraphe, p.hauteurGraphe);
    EXPECT_EQ(g.HautLigneParametres, p.ligne);
    EXPECT_EQ(g.RectangleGraphe, p.graphe);
}

// The lambda names each instance after its case. GoogleTest requires such names to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Impression, GeometrieDePage,
    ::testing::Values(
        // Chart from (96, 136) to (384, 408).
        Page{"W480H680", 480, 680, 96, 48, 68, 272, 118, QRect(96, 136, 288, 272)},
        // 48.5 and 71.5 go to the even neighbours 48 and 72; 571 div 2 is 285.
        Page{"W485H715", 485, 715, 97, 48, 72, 285, 122, QRect(97, 144, 291, 285)},
        // 4962 x 7014 (A4 at 600 dpi): 992.4 and 701.4 round down, 496 exact.
        Page{"A4a600", 4962, 7014, 992, 496, 701, 2806, 751, QRect(992, 1402, 2978, 2806)}),
    [](const ::testing::TestParamInfo<Page>& i) { return std::string(i.param.nom); });

// The settings line read through the window's own path: boxes typed, shape
// chosen, "Début"'s two readings.
struct Ligne {
    const char* nom;
    // Pointers to members, because the table is built before any window exists; the test applies
    // them to the fixture's own window.
    QPushButton* TForm1::*forme;  // nullptr: no shape
    std::vector<std::pair<QLineEdit* TForm1::*, const char*>> boites;
    // When false, the typed boxes are not read and the line shows the values already stored.
    bool lire;
    const char* attendue;
};
void PrintTo(const Ligne& r, std::ostream* os) { *os << r.nom; }

class Form1Ligne : public Form1Test, public ::testing::WithParamInterface<Ligne> {};

TEST_P(Form1Ligne, PiecesJointesSansSeparateur) {
    const Ligne& l = GetParam();
    if (l.forme) Cliquer(fenetre->*l.forme);
    for (const auto& [boite, texte] : l.boites) Taper(fenetre->*boite, texte);
    // These two readings copy the boxes into the stored values that the line prints. Without them
    // a typed gain of 1.5 still prints as 0.000.
    if (l.lire) {
        fenetre->LireCorrecteurs();
        fenetre->LireConsigne();
    }
    EXPECT_EQ(fenetre->LigneParametres(), QString::fromUtf8(l.attendue));
}

INSTANTIATE_TEST_SUITE_P(
    Impression, Form1Ligne,
    ::testing::Values(
        Ligne{"Echelon",
              &F::Button1,
              {{&F::Edit5, "5"}, {&F::Edit1, "1"}, {&F::Edit2, "0.05"}, {&F::Edit3, "0.5"}},
              true,
              "Consigne: Echelon(amplitude:5.00)  , Kp:1.000, Kd:0.050, Ki:0.500"},
        Ligne{"Sinusoide",
              &F::Button2,
              {{&F::Edit6, "3"}, {&F::Edit7, "1"}, {&F::Edit4, "0.2"}, {&F::Edit1, "0.8"}},
              true,
              "Consigne: Sinusoïde (moyenne:3.00,amplitude:1.00,f:0.20hz)  , Kp:0.800, Kd:0.000, Ki:0.000"},
        Ligne{"AuDemarrage", nullptr, {}, false,
              "consigne ?(moyenne:0.00,amplitude:0.00,f:0.01hz)  , Kp:0.000, Kd:0.000, Ki:0.000"},
        // The stored values, not the boxes: the step height box shows 5.
        Ligne{"EchelonSansCourse", &F::Button1, {{&F::Edit1, "1.5"}}, false,
              "Consigne: Echelon(amplitude:0.00)  , Kp:0.000, Kd:0.000, Ki:0.000"},
        Ligne{"DemisArrondisVersLeHaut",
              &F::Button3,
              {{&F::Edit4, "0.125"}, {&F::Edit2, "0.0625"}, {&F::Edit6, "6.995"}, {&F::Edit7, "0.004"}},
              true,
              "Consigne: Triangle(moyenne:7.00,amplitude:0.00,f:0.13hz)  , Kp:0.000, Kd:0.063, Ki:0.000"},
        Ligne{"CarreBornes",
              &F::Button4,
              {{&F::Edit4, "9"}, {&F::Edit6, "8"}, {&F::Edit7, "4"}, {&F::Edit1, "3"}, {&F::Edit3, "2.5"}},
              true,
              "Consigne: Carré(moyenne:7.00,amplitude:3.00,f:2.00hz)  , Kp:2.000, Kd:0.000, Ki:2.000"}),
    [](const ::testing::TestParamInfo<Ligne>& i) { return std::string(i.param.nom); });

// A word of `pdftotext -bbox`, in points from the page's top left.
struct Mot {
    QString texte;
    double x0, y0, x1, y1;
};

// Runs the tool with "-" as output file, so its markup arrives on standard output. The list is
// empty if the tool cannot start or takes over 30 seconds. The page size is written only when page
// is not null and a page header was found; otherwise it keeps its value.
std::vector<Mot> MotsDuPdf(const QString& pdf, QSizeF* page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    // match() stops at the first page header, while the word search below goes through the whole
    // output.
    if (auto m = pageRe.match(html); m.hasMatch() && page) *page = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    static const QRegularExpression motRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::vector<Mot> mots;
    for (auto it = motRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString t = m.captured(5);
        // The output is markup, so these characters come back as entities and must be decoded
        // before words are compared.
        t.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        mots.push_back({t, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()});
    }
    return mots;
}

// Compares whole words and returns the first match. A word ends at a space, so punctuation belongs
// to it, as in "Kp:1.000,".
std::optional<Mot> Trouver(const std::vector<Mot>& mots, const QString& texte) {
    for (const Mot& m : mots) {
        if (m.texte == texte) return m;
    }
    return std::nullopt;
}

class Form1Impression : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        ASSERT_TRUE(dossier.isValid());
        pdf = dossier.filePath(QStringLiteral("graphe.pdf"));
        // The page of the main test stays in the build folder for a look.
        const QString construction = qEnvironmentVariable("ASSERV_BINARY_DIR");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!construction.isEmpty() && std::string(test->name()) == "PageEnPortraitSousDeuxLignes") {
            pdf = construction + QStringLiteral("/form1-page.pdf");
            // A file left by an earlier run would satisfy the check that the page was printed.
            QFile::remove(pdf);
        }
        Printer()->ImprimerVersPdf(pdf);
    }
    void TearDown() override {
        // Printer() outlives the single test, and these tests turn it to landscape; the next one
        // must find portrait again. The orientation is left alone while a job is still open.
        if (!Printer()->Printing()) Printer()->SetOrientation(poPortrait);
        Form1Test::TearDown();
    }
    QTemporaryDir dossier;
    QString pdf;
};

TEST_F(Form1Impression, PageEnPortraitSousDeuxLignes) {
    fenetre->vitessesystmenaturellementstable1->trigger();
    Cliquer(fenetre->Button1);
    Taper(fenetre->Edit1, "1");
    // Only the gains are read, not the setpoint. That is why the page is expected to show Kp:1.000
    // next to a step amplitude of 0.00.
    fenetre->LireCorrecteurs();
    // Starting from landscape shows both that printing picks portrait by itself and that it
    // restores the earlier orientation.
    Printer()->SetOrientation(poLandscape);

    Cliquer(fenetre->BitBtn2);

    ASSERT_EQ(JournalBoites::Instance().Boites().size(), 1u);
    EXPECT_EQ(JournalBoites::Instance().Boites()[0].type, TypeBoite::DialogueImpression);
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_EQ(Screen::Cursor(), crDefault);
    EXPECT_EQ(fenetre->Chart1->PrintResolution, -25);
    ASSERT_TRUE(QFile::exists(pdf));

    QSizeF page;
    const std::vector<Mot> mots = MotsDuPdf(pdf, &page);
    ASSERT_FALSE(mots.empty());
    EXPECT_LT(page.width(), page.height());  // portrait

    // Printer pixels as the page was laid out in portrait.
    Printer()->SetOrientation(poPortrait);
    // Read after the switch to portrait, since the page's width and height swap with the
    // orientation.
    const int res = Printer()->Resolution();
    const QRect zone = Printer()->QtPrinter().pageLayout().paintRectPixels(res);
    const GeometriePage g = CalculerGeometriePage(Printer()->PageWidth(), Printer()->PageHeight());
    // PDF positions are in points, 72 to the inch, from the paper's corner, while the layout
    // counts from the printable area's corner. At 600 dpi, 72 points are 600 pixels, less the
    // unprintable left margin.
    auto enPixelsX = [&](double pt) { return pt * res / 72.0 - zone.left(); };
    auto enPixelsY = [&](double pt) { return pt * res / 72.0 - zone.top(); };
    // A twentieth of an inch, or 3.6 points, at whatever resolution the printer has.
    const double tolerance = res / 20.0;  // the glyph box against the text's corner

    const auto entete = Trouver(mots, QStringLiteral("Régulation"));
    ASSERT_TRUE(entete.has_value());
    EXPECT_NEAR(enPixelsX(entete->x0), g.GaucheTexte, tolerance);
    EXPECT_NEAR(enPixelsY(entete->y0), g.MargeHaut, tolerance);
    EXPECT_TRUE(Trouver(mots, QStringLiteral("vitesse")).has_value());

    const auto ligne = Trouver(mots, QStringLiteral("Echelon(amplitude:0.00)"));
    ASSERT_TRUE(ligne.has_value());
    EXPECT_NEAR(enPixelsY(ligne->y0), g.HautLigneParametres, tolerance);
    const auto debutLigne = Trouver(mots, QStringLiteral("Consigne:"));
    ASSERT_TRUE(debutLigne.has_value());
    EXPECT_NEAR(enPixelsX(debutLigne->x0), g.GaucheTexte, tolerance);
    EXPECT_TRUE(Trouver(mots, QStringLiteral("Kp:1.000,")).has_value());
    // Arial 10 points: a line of text about 10/72 inch high.
    EXPECT_NEAR((entete->y1 - entete->y0), 11.5, 3.0);

    // The chart's own texts lie inside its rectangle; the labels over it are not printed.
    const QRect r = g.RectangleGraphe;
    for (const char* texte : {"Consigne/Retour", "temps", "(seconde)", "retour"}) {
        SCOPED_TRACE(texte);
        // The same word may stand elsewhere on the page, so one occurrence inside the rectangle is
        // enough.
        bool dedans = false;
        for (const Mot& m : mots) {
            if (m.texte != QString::fromUtf8(texte)) continue;
            // One pixel of slack on each side. The edge is left + width because QRect::right() is
            // one less.
            if (enPixelsX(m.x0) >= r.left() - 1 && enPixelsX(m.x1) <= r.left() + r.width() + 1 &&
                enPixelsY(m.y0) >= r.top() - 1 && enPixelsY(m.y1) <= r.top() + r.height() + 1) {
                dedans = true;
            }
        }
        EXPECT_TRUE(dedans);
    }
    EXPECT_FALSE(Trouver(mots, QStringLiteral("retour/temps:")).has_value());
    const auto titre = Trouver(mots, QStringLiteral("Consigne/Retour"));
    ASSERT_TRUE(titre.has_value());
    // Right-aligned: nearer the rectangle's right edge than its left.
    EXPECT_GT(enPixelsX(titre->x0) - r.left(), r.left() + r.width() - enPixelsX(titre->x1));
}

TEST_F(Form1Impression, DialogueAnnuleRienNeSeFait) {
    Printer()->SetOrientation(poLandscape);
    // The answer must be set before the click, because the dialog opens and closes within it.
    JournalBoites::Instance().Repondre(ReponseBoite::Annuler);
    Cliquer(fenetre->BitBtn2);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_EQ(Screen::Cursor(), crDefault);
    // Cancelling is not an error, so no error box may appear.
    EXPECT_TRUE(JournalBoites::Instance().Textes(TypeBoite::Erreur).empty());
}

// An error in the body: the job abandoned, nothing printed, orientation and
// cursor put back, the error passed on.
TEST_F(Form1Impression, ErreurDansLeCorpsAbandonneLeTravail) {
    Printer()->SetOrientation(poLandscape);
    TPrintDialog dialogue;
    bool portraitPendant = false;
    // The body is passed in directly, so the test can raise an error at a known point, after text
    // has been drawn.
    EXPECT_THROW(ImprimerDansCadre(dialogue,
                                   [&] {
                                       // Recorded inside the body because the job and the
                                       // hourglass are gone once the exception arrives. It also
                                       // proves that the body ran.
                                       portraitPendant = Printer()->Printing() && Screen::Cursor() == crHourGlass;
                                       Printer()->Canvas().TextOut(10, 10, QStringLiteral("perdu"));
                                       throw EPrinter("panne");
                                   }),
                 EPrinter);
    EXPECT_TRUE(portraitPendant);
    EXPECT_FALSE(Printer()->Printing());
    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_EQ(Screen::Cursor(), crDefault);
    // Abandoning the job may or may not leave a file. If one is there, the text drawn before the
    // error must not be in it; a file that yields no words passes too.
    if (QFile::exists(pdf)) {
        QSizeF page;
        EXPECT_FALSE(Trouver(MotsDuPdf(pdf, &page), QStringLiteral("perdu")).has_value());
    }
}

}  // namespace
