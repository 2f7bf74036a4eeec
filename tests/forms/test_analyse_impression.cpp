// The analysis print-out: its page geometry and a real page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QMenuBar>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/printer.h"
#include "forms/test_analyse_support.h"

namespace {

// ---- Geometry ------------------------------------------------------------

struct CasPage {
    const char* nom;
    // Page size in printer pixels; the fields after it hold the values expected from
    // CalculerPageAnalyse for that size.
    int largeur, hauteur;
    int margeGauche, largeurBande, margeHaute, hauteurBande;
    // Named from 1, while Bande() counts from 0: bande1 is compared with Bande(0) and bande7 with
    // Bande(6).
    QRect bande1, bande7;
    QPoint entete, pied;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in a failure
// instead of a dump of the bytes.
void PrintTo(const CasPage& c, std::ostream* os) { *os << c.nom; }

// Needs neither window nor printer: the geometry follows from the two page dimensions alone.
class GeometriePageAnalyse : public ::testing::TestWithParam<CasPage> {};

TEST_P(GeometriePageAnalyse, MargesBandesEtLignes) {
    const CasPage& c = GetParam();
    const PageAnalyse p = CalculerPageAnalyse(c.largeur, c.hauteur);
    EXPECT_EQ(p.MargeGauche, c.margeGauche);
    EXPECT_EQ(p.LargeurBande, c.largeurBande);
    EXPECT_EQ(p.MargeHaute, c.margeHaute);
    EXPECT_EQ(p.HauteurBande, c.hauteurBande);
    // QRect::bottom() is the last row inside the rectangle, so a band made by De(24, 27, 456, 116)
    // has bottom() 115 and the next one starts at 116.
    EXPECT_EQ(p.Bande(0), c.bande1);
    EXPECT_EQ(p.Bande(6), c.bande7);
    EXPECT_EQ(p.Entete, c.entete);
    EXPECT_EQ(p.PiedDePage, c.pied);
    // The bands touch one another.
    for (int k = 1; k < 7; ++k) EXPECT_EQ(p.Bande(k).top(), p.Bande(k - 1).bottom() + 1);
}

// Rectangles as (left, top) to (right, bottom) with right and bottom outside.
QRect De(int gauche, int haut, int droite, int bas) { return QRect(gauche, haut, droite - gauche, bas - haut); }

// Both cases follow the same path. The side margin is a twentieth of the width and the top margin
// 4 % of the height, each rounded. The bands share what two rounded margins leave: 680 - 2 × 27 =
// 626, and 715 - 2 × 29 = 657. Taking 92 % of 715 instead would give 657.8, rounded 658, and bands
// of 94 rather than 93. Header and footer lie half a top margin above and below the bands: 27 / 2
// = 13.5 and 27 + 7 × 89 + 13.5 = 663.5, with halves rounded to the even neighbour.
INSTANTIATE_TEST_SUITE_P(
    Analyse, GeometriePageAnalyse,
    ::testing::Values(
        // 27.2 → 27; 626 div 7 = 89; 13.5 → 14 and 663.5 → 664 (even neighbours).
        CasPage{"page_480_680", 480, 680, 24, 432, 27, 89, De(24, 27, 456, 116), De(24, 561, 456, 650), {24, 14},
                {24, 664}},
        // 24.75 → 25; 28.6 → 29; 657 div 7 = 93; 14.5 → 14 and 694.5 → 694.
        CasPage{"page_495_715", 495, 715, 25, 445, 29, 93, De(25, 29, 470, 122), De(25, 587, 470, 680), {25, 14},
                {25, 694}}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- A real page ---------------------------------------------------------

struct Mot {
    QString texte;
    // yMin is the top edge, since y grows downwards.
    double xMin, yMin, xMax, yMax;
};

// The words of the first page with their boxes, in points from the paper's top left.
std::vector<Mot> MotsDuPdf(const QString& pdf, double& largeurPage, double& hauteurPage) {
    QProcess p;
    // The final "-" sends the result to standard output, which is read below.
    p.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    // If the tool cannot be run, the output is empty: both page sizes become 0 and the list has no
    // words. Callers therefore have to check for an empty list first.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The raw strings need the delimiter "re" because the patterns themselves contain )" , which
    // would end a plain raw string.
    const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    const auto mp = page.match(html);
    largeurPage = mp.captured(1).toDouble();
    hauteurPage = mp.captured(2).toDouble();
    std::vector<Mot> mots;
    const QRegularExpression mot(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    // Words stay in the order pdftotext gives them; the tests rely on it when they join a line
    // again.
    for (auto it = mot.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        mots.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble()});
    }
    return mots;
}

// Prepares a window full of recorded data and a printer that writes to a PDF. The tests change
// fields of Form1 and the printer's orientation, which outlive a single test, so SetUp saves them
// and TearDown puts them back.
class ImpressionAnalyse : public FenetreAnalyseTest {
protected:
    void SetUp() override {
        FenetreAnalyseTest::SetUp();
        ASSERT_TRUE(dossier.isValid());
        pdf = dossier.filePath("analyse.pdf");
        Printer()->ImprimerVersPdf(pdf);

        // Everything is saved before the first assignment below, otherwise TearDown would restore
        // the test's own values.
        forme = Form1->FormeConsigne;
        legende = Form1->Panel15->text();
        entete = Form1->Label16->text();
        hauteur = Form1->AmplitudeEchelon;
        kp = Form1->Kp;
        kd = Form1->Kd;
        ki = Form1->Ki;
        moyenne = Form1->ValeurMoyenne;
        amplitude = Form1->Amplitude;
        frequence = Form1->Frequence;
        orientation = Printer()->Orientation();
        // The step shape goes with a footer that gives the amplitude; the periodic test sets "sin"
        // instead.
        Form1->FormeConsigne = "echelon";
        Form1->Panel15->setText("Consigne: Echelon");
        Form1->Label16->setText("Régulation de vitesse de moteur CC");
        Form1->AmplitudeEchelon = 5;
        Form1->Kp = 1;
        Form1->Kd = 0.05L;
        Form1->Ki = 0.5L;

        // A step answered by a feedback that settles lower; an error and commands of both signs.
        Remplir(CanalConsigne, 1, 1900, 500);
        // Rises by 4 per sample and stays at 400 from sample 100 on. The setpoint is 500, so the
        // two curves end 100 apart and neither hides the other on the page.
        for (int i = 1; i <= 1900; ++i) Form1->Memoire[CanalRetour][i] = std::min(400, i * 4);
        for (int i = 1; i <= 1900; ++i) {
            // Computed from the feedback just stored: 496 at the first sample, 100 from sample 100
            // on.
            Form1->Memoire[CanalErreur][i] = 500 - Form1->Memoire[CanalRetour][i];
            Form1->Memoire[CanalOrdreP][i] = Form1->Memoire[CanalErreur][i];
            // Changes sign every 20 samples, so this chart has values on both sides of zero.
            Form1->Memoire[CanalOrdreD][i] = (i % 40 < 20) ? 150 : -150;
            Form1->Memoire[CanalOrdreI][i] = std::min(300, i);
            Form1->Memoire[CanalOrdreTotal][i] = 200 + (i % 50);
        }
        fenetre->Show();
        QApplication::processEvents();
    }

    // ValeurMoyenne, Amplitude and Frequence are restored too, though SetUp leaves them alone,
    // because the periodic test sets them. The base class comes last, the reverse of SetUp.
    void TearDown() override {
        Form1->FormeConsigne = forme;
        Form1->Panel15->setText(legende);
        Form1->Label16->setText(entete);
        Form1->AmplitudeEchelon = hauteur;
        Form1->Kp = kp;
        Form1->Kd = kd;
        Form1->Ki = ki;
        Form1->ValeurMoyenne = moyenne;
        Form1->Amplitude = amplitude;
        Form1->Frequence = frequence;
        Printer()->SetOrientation(orientation);
        FenetreAnalyseTest::TearDown();
    }

    // Each test has its own fixture object and so a new, empty directory, deleted at the end. That
    // is why the mere existence of the PDF shows that something was printed.
    QTemporaryDir dossier;
    QString pdf;

private:
    std::string forme;
    QString legende, entete;
    // hauteur is the saved AmplitudeEchelon here; the local hauteur in the tests is the height of
    // the page.
    Extended hauteur = 0, kp = 0, kd = 0, ki = 0, moyenne = 0, amplitude = 0, frequence = 0;
    TPrinterOrientation orientation = poPortrait;
};

// "Imprimer" is a command on the bar itself: a click shows the print dialog at once.
TEST_F(ImpressionAnalyse, DialogueAnnuleRienNestImprime) {
    // The answer has to be ready before the click, since the dialog is opened and answered while
    // the click is handled.
    JournalBoites::Instance().Repondre(ReponseBoite::Annuler);
    const QRect zone = fenetre->MainMenu1->actionGeometry(fenetre->imprimer1);
    ASSERT_FALSE(zone.isEmpty());
    QTest::mouseClick(fenetre->MainMenu1, Qt::LeftButton, {}, zone.center());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(JournalBoites::Instance().Boites().size(), 1u);
    EXPECT_EQ(JournalBoites::Instance().Boites()[0].type, TypeBoite::DialogueImpression);
    EXPECT_FALSE(QFile::exists(pdf));
    // A printed chart has -100 here, as the next test checks; 0 shows that cancelling came before
    // any chart was prepared.
    EXPECT_EQ(fenetre->Chart2->PrintResolution, 0);
    EXPECT_EQ(Screen::Cursor(), crDefault);
}

// The header a fiftieth of the height down, the footer below the seven bands,
// both a twentieth of the width from the left; seven charts in band order.
TEST_F(ImpressionAnalyse, PageAvecEnteteSeptGraphesEtPied) {
    fenetre->imprimer1Click();
    ASSERT_TRUE(QFile::exists(pdf));
    // Keeps a copy for viewing, as the temporary directory disappears with the test. QFile::copy
    // does not overwrite an existing file.
    if (qEnvironmentVariableIsSet("ANALYSE_GARDER_PDF")) QFile::copy(pdf, qEnvironmentVariable("ANALYSE_GARDER_PDF"));
    const auto boites = JournalBoites::Instance().Boites();
    ASSERT_EQ(boites.size(), 1u);
    EXPECT_EQ(boites[0].type, TypeBoite::DialogueImpression);

    for (TChart* graphe : {fenetre->Chart1, fenetre->Chart2, fenetre->Chart3, fenetre->Chart4, fenetre->Chart5,
                           fenetre->Chart9, fenetre->Chart10}) {
        EXPECT_EQ(graphe->PrintResolution, -100);
    }
    for (TChart* graphe : {fenetre->Chart6, fenetre->Chart7, fenetre->Chart8}) EXPECT_EQ(graphe->PrintResolution, 0);

    // The printable area in points, from the printer the page went to.
    const QRectF zone = Printer()->QtPrinter().pageRect(QPrinter::Point);
    double largeur = 0, hauteur = 0;
    const std::vector<Mot> mots = MotsDuPdf(pdf, largeur, hauteur);
    ASSERT_FALSE(mots.empty());
    EXPECT_GT(hauteur, largeur);  // portrait

    // Returns the first word with this text, or nullptr; the pointer stays valid because mots is
    // not changed afterwards.
    const auto ligne = [&](const QString& premier) -> const Mot* {
        for (const Mot& m : mots) {
            if (m.texte == premier) return &m;
        }
        return nullptr;
    };
    // Words whose tops differ by less than a point count as one line.
    const auto textesDeLaLigne = [&](const Mot& debut) {
        QStringList t;
        for (const Mot& m : mots) {
            if (std::abs(m.yMin - debut.yMin) < 1.0) t << m.texte;
        }
        return t.join(' ');
    };

    const Mot* enTete = ligne("Régulation");
    ASSERT_NE(enTete, nullptr);
    EXPECT_EQ(textesDeLaLigne(*enTete), "Régulation de vitesse de moteur CC");
    EXPECT_NEAR(enTete->xMin, zone.left() + 0.05 * zone.width(), 1.5);
    EXPECT_NEAR(enTete->yMin, zone.top() + 0.02 * zone.height(), 1.5);

    const Mot* pied = ligne("Consigne:");
    ASSERT_NE(pied, nullptr);
    // No blank before the bracket: it follows directly on the text of Panel15, which has none at
    // its end here.
    EXPECT_EQ(textesDeLaLigne(*pied), "Consigne: Echelon(amplitude:5.00) , Kp:1.000, Kd:0.050, Ki:0.500");
    EXPECT_NEAR(pied->xMin, zone.left() + 0.05 * zone.width(), 1.5);
    // 4 % + seven bands + 2 %: 98 % of the height, less what the division by 7 leaves.
    EXPECT_NEAR(pied->yMin, zone.top() + 0.98 * zone.height(), 1.5);

    // Band k spans 4 % + k × 92 %/7 to 4 % + (k + 1) × 92 %/7 of the height, give or take a pixel.
    const auto haut = [&](int k) { return zone.top() + zone.height() * (0.04 + k * 0.92 / 7); };

    // The left-axis titles tell which chart went into which band.
    const std::vector<std::pair<QString, int>> titres = {{"consigne/retour", 0}, {"erreur", 1}, {"proportionnel", 2},
                                                         {"dérivé", 3},          {"intégral", 4}, {"total", 5},
                                                         {"consigne/retour", 6}};
    std::vector<int> bandesVues;
    for (const Mot& m : mots) {
        const double milieu = (m.yMin + m.yMax) / 2;
        for (int k = 0; k < 7; ++k) {
            // The limit on xMin keeps to a strip 30 points wide at the charts' left edge, so the
            // same word further right, in a legend for instance, is not taken for an axis title.
            if (milieu > haut(k) && milieu < haut(k + 1) && m.xMin < zone.left() + 0.05 * zone.width() + 30) {
                for (const auto& [titre, bande] : titres) {
                    // The band must match as well, since "consigne/retour" is expected in two of
                    // them. A title in the wrong band adds nothing: "erreur" found in the third
                    // band would leave six entries instead of seven.
                    if (m.texte == titre && bande == k) bandesVues.push_back(k);
                }
            }
        }
    }
    EXPECT_EQ(bandesVues.size(), 7u);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(std::count(bandesVues.begin(), bandesVues.end(), k), 1) << "bande " << k + 1;

    // The page as a picture: each band holds a chart with a red line; only the
    // two setpoint/feedback bands (first and last) show the blue feedback.
    const QString png = dossier.filePath("page");
    QProcess rendu;
    // With -singlefile, pdftoppm adds just ".png" to the name, without a page number.
    rendu.start("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, png});
    rendu.waitForFinished(60000);
    QImage image(png + ".png");
    ASSERT_FALSE(image.isNull());
    // Pixels per point, about 100 / 72 = 1.39, to carry the band limits over to the picture.
    const double echelle = image.height() / hauteur;
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k + 1);
        int rouges = 0, bleus = 0;
        // One pixel is left out at each end so that a neighbouring band's edge is not counted.
        for (int y = static_cast<int>(haut(k) * echelle) + 1; y < static_cast<int>(haut(k + 1) * echelle) - 1; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The margins accept the paler pixels at the edge of a smoothed line, while white,
                // grey and black fail: they have no channel that stands out.
                if (c.red() > 200 && c.green() < 150 && c.blue() < 150) ++rouges;
                if (c.blue() > 200 && c.red() < 150 && c.green() < 150) ++bleus;
            }
        }
        EXPECT_GT(rouges, 100);
        if (k == 0 || k == 6) EXPECT_GT(bleus, 100);
        else EXPECT_EQ(bleus, 0);
    }
    EXPECT_EQ(Screen::Cursor(), crDefault);
}

// Landscape chosen beforehand: the page comes out portrait and the printer is
// landscape again afterwards; a periodic setpoint gives the periodic footer.
TEST_F(ImpressionAnalyse, PortraitPuisPaysageRetabliEtPiedPeriodique) {
    Form1->FormeConsigne = "sin";
    // The blank at the end shows up in the footer, before the bracket.
    Form1->Panel15->setText("Consigne: Sinusoïde ");
    Form1->ValeurMoyenne = 3;
    Form1->Amplitude = 1;
    Form1->Frequence = 0.2L;
    Form1->Kp = 0.8L;
    Form1->Kd = 0;
    Form1->Ki = 0;
    // Set after SetUp has saved the orientation, so TearDown still returns to the earlier one.
    Printer()->SetOrientation(poLandscape);

    fenetre->imprimer1Click();

    EXPECT_EQ(Printer()->Orientation(), poLandscape);
    EXPECT_EQ(Screen::Cursor(), crDefault);
    ASSERT_TRUE(QFile::exists(pdf));
    double largeur = 0, hauteur = 0;
    const std::vector<Mot> mots = MotsDuPdf(pdf, largeur, hauteur);
    ASSERT_FALSE(mots.empty());
    EXPECT_LT(largeur, hauteur);

    QStringList pied;
    int entetes = 0;
    // -1 means not found; a real position cannot be negative, as the pattern in MotsDuPdf accepts
    // no minus sign.
    double yPied = -1;
    for (const Mot& m : mots) {
        if (m.texte == "Régulation") ++entetes;
        if (m.texte == "Consigne:") yPied = m.yMin;
    }
    ASSERT_GE(yPied, 0);
    // A second pass, because words of the footer line may come before "Consigne:" in the list,
    // when its height is not yet known.
    for (const Mot& m : mots) {
        if (std::abs(m.yMin - yPied) < 1.0) pied << m.texte;
    }
    EXPECT_EQ(entetes, 1);
    // pdftotext gives the two blanks before the comma as one word gap.
    EXPECT_EQ(pied.join(' '),
              "Consigne: Sinusoïde (moyenne:3.00,amplitude:1.00,f:0.20hz) , Kp:0.800, Kd:0.000, Ki:0.000");
    // Together with the header count, this shows that the page text was printed once and not
    // repeated for each chart.
    EXPECT_EQ(std::count_if(mots.begin(), mots.end(), [](const Mot& m) { return m.texte == "Consigne:"; }), 1);
}

}  // namespace
