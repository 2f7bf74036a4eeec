/*
 * Exercises the chart widget: axis bounds, ordered insertion in a series, pixel-to-value
 * conversion, drawing, legend, mouse zoom and pan with undo, pointer shape and printing. Most
 * tests use ChartAffiche, which shows a chart of fixed size and keeps its plot rectangle in
 * `zone`; drags go through Glisser and expected values through ValeurX and ValeurY. Stores and
 * insertions repaint later, so tests on painting call Traiter before they count. Drawing is judged
 * from the pixels of an image, and the printed page from the word boxes that pdftotext finds in a
 * PDF.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cfenv>
#include <cmath>
#include <memory>

#include "core/exceptions.h"
#include "platform/chart.h"

// The chart widget on the offscreen platform, driven with real mouse events.

namespace {

// Records the ranges shown at each paint, to see the animated zoom's steps.
class ChartEnregistreur : public TChart {
public:
    std::vector<std::pair<PlageAxe, PlageAxe>> vues;  // bottom, left

protected:
    void paintEvent(QPaintEvent* event) override {
        // Noted before the base class draws, so an entry holds the ranges that this paint is about
        // to show. Drawing into an image with draw() does not pass here and adds no entry.
        vues.emplace_back(BottomAxis().Plage(), LeftAxis().Plage());
        TChart::paintEvent(event);
    }
};

// One round of events can post others, such as a repaint after a layout, so three rounds are run
// before a test looks at the result.
void Traiter() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// A 400 x 300 chart showing 0..30 s and 0..10 V, as the main chart starts.
class ChartAffiche : public ::testing::Test {
protected:
    void SetUp() override {
        chart = std::make_unique<ChartEnregistreur>();
        chart->setFixedSize(400, 300);
        // A position away from the screen's corner makes local and screen coordinates differ, so a
        // mix-up between them shows in the pointer test.
        chart->move(30, 40);
        // The bottom axis needs its maximum set; the left one is used as created, at 0..10.
        chart->BottomAxis().SetMaximum(30);
        chart->BottomAxis().Title = QStringLiteral("temps (seconde)");
        chart->LeftAxis().Title = QStringLiteral("retour (volts)");
        chart->Title = QStringLiteral("Consigne/Retour");
        chart->AjouterSerie(QStringLiteral("Consigne"), Qt::red);
        chart->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chart.get()));
        Traiter();
        // Read after the window is exposed. It is the layout at this moment: a test that changes
        // the legend or the ranges reads ChartRect again.
        zone = chart->ChartRect();
        // From the middle, a plot over 200 by 150 leaves about 100 pixels to the right and 75
        // below, room for the longest drag of the zoom cases, 90 by 60.
        ASSERT_GT(zone.width(), 200);
        ASSERT_GT(zone.height(), 150);
    }

    // The pixel at a fraction of the plot, from its top-left corner.
    QPoint Dans(double fx, double fy) const {
        return {zone.left() + static_cast<int>(std::lround(fx * zone.width())),
                zone.top() + static_cast<int>(std::lround(fy * zone.height()))};
    }
    // The operation-4 mapping through the plot rectangle and ranges given.
    static double ValeurX(const QRect& z, PlageAxe p, int px) {
        // The order of the operations matters: the animated zoom test compares these results with
        // the chart's ranges through EXPECT_EQ, and another order could round differently. With a
        // plot 300 pixels wide, 150 pixels from the left in 0..30 gives 0 + 150 * 30 / 300 = 15.
        return p.Minimum + (px - z.left()) * (p.Maximum - p.Minimum) / z.width();
    }
    // Subtracts from the maximum because pixels grow downwards and values upwards: the top row
    // gives the maximum, and the row at top + height the minimum.
    static double ValeurY(const QRect& z, PlageAxe p, int py) {
        return p.Maximum - (py - z.top()) * (p.Maximum - p.Minimum) / z.height();
    }

    // Goes through the halfway point, so that the chart gets two moves with the button down, as in
    // a real drag. Events are sent directly and no pending repaint is handled here.
    void Glisser(Qt::MouseButton bouton, QPoint depart, QPoint arrivee) {
        QTest::mousePress(chart.get(), bouton, Qt::NoModifier, depart);
        QTest::mouseMove(chart.get(), (depart + arrivee) / 2);
        QTest::mouseMove(chart.get(), arrivee);
        QTest::mouseRelease(chart.get(), bouton, Qt::NoModifier, arrivee);
    }

    PlageAxe Bas() const { return chart->BottomAxis().Plage(); }
    PlageAxe Gauche() const { return chart->LeftAxis().Plage(); }

    std::unique_ptr<ChartEnregistreur> chart;
    QRect zone;
};

// ---- Axis stores ----

enum class Axe { Bas, Gauche };
enum class Borne { Minimum, Maximum };

// `apres` is the range expected whatever the outcome: the old one after a refusal, the new one
// after an acceptance.
struct CasStockage {
    const char* nom;
    Axe axe;
    Borne borne;
    double valeur;
    const char* refus;  // nullptr when accepted
    PlageAxe apres;
};

void PrintTo(const CasStockage& c, std::ostream* os) { *os << c.nom; }

class StockageDesBornes : public ChartAffiche, public ::testing::WithParamInterface<CasStockage> {};

TEST_P(StockageDesBornes, RefusOuAcceptation) {
    const CasStockage& c = GetParam();
    TChartAxis& axe = c.axe == Axe::Bas ? chart->BottomAxis() : chart->LeftAxis();
    axe.Automatic = true;  // a store never touches the automatic settings
    // One call for both bounds, so that the refusal and acceptance branches make exactly the same
    // store.
    const auto stocker = [&] { c.borne == Borne::Minimum ? axe.SetMinimum(c.valeur) : axe.SetMaximum(c.valeur); };
    if (c.refus != nullptr) {
        try {
            stocker();
            ADD_FAILURE() << "store accepted";
        } catch (const AxisException& e) {
            EXPECT_EQ(e.Message(), c.refus);
        }
    } else {
        EXPECT_NO_THROW(stocker());
    }
    // Checked in both branches, so a refused store that had already changed the range would be
    // caught.
    EXPECT_EQ(axe.Plage(), c.apres);
    EXPECT_TRUE(axe.Automatic);
    EXPECT_FALSE(axe.AutomaticMinimum);
}

INSTANTIATE_TEST_SUITE_P(
    Chart, StockageDesBornes,
    ::testing::Values(
        CasStockage{"MinimumAuDessusDuMaximum", Axe::Bas, Borne::Minimum, 30.5, Messages::AxeMinimum, {0, 30}},
        CasStockage{"MaximumSousLeMinimum", Axe::Bas, Borne::Maximum, -0.5, Messages::AxeMaximum, {0, 30}},
        CasStockage{"MaximumSousLeMinimumAGauche", Axe::Gauche, Borne::Maximum, -1E-300, Messages::AxeMaximum, {0, 10}},
        CasStockage{"MinimumEgalAuMaximum", Axe::Bas, Borne::Minimum, 30, nullptr, {30, 30}},
        CasStockage{"MaximumEgalAuMinimum", Axe::Gauche, Borne::Maximum, 0, nullptr, {0, 0}},
        CasStockage{"MaximumAccepte", Axe::Gauche, Borne::Maximum, 20, nullptr, {0, 20}},
        CasStockage{"MinimumNegatifAccepte", Axe::Gauche, Borne::Minimum, -3, nullptr, {-3, 10}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ChartAffiche, UnStockageRedessineApresLaCommandeSeulement) {
    const int avant = chart->NombreDessins();
    // The order keeps each store valid against the other bound at that moment: 0..200000,
    // -200000..200000, -200000..20, then 0..20. Four stores, and one paint is expected for them
    // all.
    chart->BottomAxis().SetMaximum(200000);
    chart->BottomAxis().SetMinimum(-200000);
    chart->BottomAxis().SetMaximum(20);
    chart->BottomAxis().SetMinimum(0);
    EXPECT_EQ(chart->NombreDessins(), avant);
    Traiter();
    EXPECT_EQ(chart->NombreDessins(), avant + 1);
    ASSERT_FALSE(chart->vues.empty());
    EXPECT_EQ(chart->vues.back().first, (PlageAxe{0, 20}));
}

// ---- Series ----

struct CasInsertion {
    const char* nom;
    std::vector<QPointF> ajouts;
    std::vector<QPointF> attendus;
};

void PrintTo(const CasInsertion& c, std::ostream* os) { *os << c.nom; }

class InsertionOrdonnee : public ::testing::TestWithParam<CasInsertion> {};

// A new point goes after the last point whose x is not greater than its own. Adding x = 2 to 1, 2,
// 3 puts it after the existing 2; a point smaller than all the others goes to the front.
TEST_P(InsertionOrdonnee, ApresLeDernierPointQuiNeDepassePas) {
    TChart chart;
    TFastLineSeries* s = chart.AjouterSerie(QStringLiteral("s"), Qt::red);
    for (const QPointF& p : GetParam().ajouts) {
        s->AddXY(p.x(), p.y());
    }
    // The whole points are compared, since y alone tells apart two points with the same x.
    EXPECT_EQ(s->Points(), GetParam().attendus);
}

INSTANTIATE_TEST_SUITE_P(
    Chart, InsertionOrdonnee,
    ::testing::Values(CasInsertion{"Croissants", {{0, 1}, {0.05, 2}, {0.1, 3}}, {{0, 1}, {0.05, 2}, {0.1, 3}}},
                      CasInsertion{"EgalALaFin", {{1, 1}, {2, 2}, {2, 3}}, {{1, 1}, {2, 2}, {2, 3}}},
                      CasInsertion{"AuMilieu", {{1, 1}, {3, 2}, {2, 3}}, {{1, 1}, {2, 3}, {3, 2}}},
                      CasInsertion{"ApresLesEgaux", {{1, 1}, {2, 2}, {3, 3}, {2, 4}}, {{1, 1}, {2, 2}, {2, 4}, {3, 3}}},
                      CasInsertion{"ApresLePremierEgal", {{1, 1}, {3, 2}, {1, 3}}, {{1, 1}, {1, 3}, {3, 2}}},
                      CasInsertion{"EnTete", {{5, 1}, {0, 2}}, {{0, 2}, {5, 1}}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ChartAffiche, AjoutsEtVidageMarquentSansDessiner) {
    TFastLineSeries* s = chart->Series()[0].get();
    const int avant = chart->NombreDessins();
    // 1901 points, from 0 to 95 s, have to cost a single paint once events are handled.
    for (int k = 0; k <= 1900; ++k) {
        s->AddXY(k * 0.05, 5);
    }
    EXPECT_EQ(chart->NombreDessins(), avant);
    Traiter();
    EXPECT_EQ(chart->NombreDessins(), avant + 1);
    s->Clear();
    EXPECT_EQ(s->Count(), 0);
    EXPECT_EQ(chart->NombreDessins(), avant + 1);
    Traiter();
    EXPECT_EQ(chart->NombreDessins(), avant + 2);
}

// ---- Mapping ----

TEST_F(ChartAffiche, RectangleDuTraceEtConversion) {
    // The rectangle is half open: its first column and row belong to it, but left + width and top
    // + height do not.
    EXPECT_TRUE(zone.contains(zone.left(), zone.top()));
    EXPECT_FALSE(zone.contains(zone.left() + zone.width(), zone.top()));
    EXPECT_FALSE(zone.contains(zone.left(), zone.top() + zone.height()));
    EXPECT_TRUE(QRect(QPoint(0, 0), chart->size()).contains(zone));
    EXPECT_EQ(chart->ChartXOffset(), 0);
    EXPECT_EQ(chart->ChartYOffset(), 0);

    const QPointF coin = chart->PixelEnValeurs(zone.topLeft());
    EXPECT_DOUBLE_EQ(coin.x(), 0);
    EXPECT_DOUBLE_EQ(coin.y(), 10);
    // This corner lies just outside the rectangle, yet it is the point where the ranges end: 30 s
    // and 0 V.
    const QPointF oppose = chart->PixelEnValeurs(QPointF(zone.left() + zone.width(), zone.top() + zone.height()));
    EXPECT_DOUBLE_EQ(oppose.x(), 30);
    EXPECT_DOUBLE_EQ(oppose.y(), 0);
    // Outside the plot: beyond the ranges, nothing clamped.
    const QPointF dehors = chart->PixelEnValeurs(QPointF(zone.left() - 40, zone.top() - 20));
    // 40 pixels left of the plot means 40 times the value of one pixel, 30 / width, below zero.
    EXPECT_DOUBLE_EQ(dehors.x(), -40.0 * 30 / zone.width());
    EXPECT_DOUBLE_EQ(dehors.y(), 10 + 20.0 * 10 / zone.height());
    EXPECT_LT(dehors.x(), 0);
    EXPECT_GT(dehors.y(), 10);
}

TEST_F(ChartAffiche, LePointeurEstLuAuMomentDeLAppel) {
    const QPoint p = Dans(0.25, 0.5);
    // setPos takes screen coordinates, hence the conversion from the widget's own.
    QCursor::setPos(chart->mapToGlobal(p));
    QPointF v = chart->PointeurEnValeurs();
    EXPECT_DOUBLE_EQ(v.x(), ValeurX(zone, {0, 30}, p.x()));
    EXPECT_DOUBLE_EQ(v.y(), ValeurY(zone, {0, 10}, p.y()));
    // No event in between: the position is read again, not remembered.
    const QPoint q(zone.left() - 10, 5);
    QCursor::setPos(chart->mapToGlobal(q));
    v = chart->PointeurEnValeurs();
    EXPECT_DOUBLE_EQ(v.x(), ValeurX(zone, {0, 30}, q.x()));
    EXPECT_DOUBLE_EQ(v.y(), ValeurY(zone, {0, 10}, q.y()));
}

// ---- Drawing ----

QImage Rendu(TChart& chart) {
    QImage image(chart.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    chart.draw(painter, chart.rect());
    return image;
}

// The pixels of one colour, as (x, y) pairs.
std::vector<QPoint> PixelsDe(const QImage& image, QColor couleur) {
    std::vector<QPoint> v;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == couleur) {
                v.emplace_back(x, y);
            }
        }
    }
    return v;
}

// The tests take pixels of this colour for a piece of the curve, so they count on the chart using
// it for nothing else.
const QColor Vert(0, 200, 0);

TEST_F(ChartAffiche, PlageNulleSurLaLigneDuMilieu) {
    chart->LegendVisible = false;
    TFastLineSeries* s = chart->AjouterSerie(QStringLiteral("v"), Vert, false);
    // Equal to the minimum, so the range has no height and gives no scale to divide by. The values
    // from -3 to 3 added below must all fall on the middle line.
    chart->LeftAxis().SetMaximum(0);  // 0..0
    for (int k = 0; k <= 600; ++k) {
        s->AddXY(k * 0.05, (k % 7) - 3);
    }
    // Read again because the plot may have moved when the legend was removed.
    const QRect z = chart->ChartRect();
    const std::vector<QPoint> pixels = PixelsDe(Rendu(*chart), Vert);
    // Without enough pixels the loop below would check little or nothing and still pass.
    ASSERT_GT(pixels.size(), static_cast<std::size_t>(z.width() / 2));
    const int milieu = static_cast<int>(std::lround(z.top() + z.height() / 2.0));
    for (const QPoint& p : pixels) {
        // One pixel of leeway for rounding.
        ASSERT_LE(std::abs(p.y() - milieu), 1) << p.x() << "," << p.y();
    }
}

TEST_F(ChartAffiche, PlageNulleEnTempsSurLaVerticaleDuMilieu) {
    chart->LegendVisible = false;
    TFastLineSeries* s = chart->AjouterSerie(QStringLiteral("v"), Vert, false);
    // The maximum is already 30, so time has no width. The points at 0 s and 95 s must share one
    // vertical, drawn from 2 V to 8 V.
    chart->BottomAxis().SetMinimum(30);  // 30..30
    s->AddXY(0, 2);
    s->AddXY(95, 8);
    const QRect z = chart->ChartRect();
    const std::vector<QPoint> pixels = PixelsDe(Rendu(*chart), Vert);
    ASSERT_FALSE(pixels.empty());
    const int milieu = static_cast<int>(std::lround(z.left() + z.width() / 2.0));
    for (const QPoint& p : pixels) {
        ASSERT_LE(std::abs(p.x() - milieu), 1) << p.x() << "," << p.y();
    }
}

TEST_F(ChartAffiche, CourbesCoupeesAuRectangleDuTrace) {
    chart->LegendVisible = false;
    TFastLineSeries* s = chart->AjouterSerie(QStringLiteral("v"), Vert, false);
    for (int k = 0; k <= 1900; ++k) {
        // x runs from -20 to 75 for an axis of 0..30, and y swings between -30 and 30 for an axis
        // of 0..10, so the curve leaves the plot on every side.
        s->AddXY(k * 0.05 - 20, 30 * std::sin(k * 0.01));  // far beyond both ranges
    }
    const QRect z = chart->ChartRect();
    // One pixel more each way, because the values 30 s and 0 V map to left + width and top +
    // height, just past the rectangle.
    const QRect cadre(z.left(), z.top(), z.width() + 1, z.height() + 1);  // frame lines included
    const std::vector<QPoint> pixels = PixelsDe(Rendu(*chart), Vert);
    ASSERT_FALSE(pixels.empty());
    for (const QPoint& p : pixels) {
        ASSERT_TRUE(cadre.contains(p)) << p.x() << "," << p.y();
    }
}

TEST_F(ChartAffiche, LigneAZeroVoltVisibleSurLAxe) {
    chart->LegendVisible = false;
    TFastLineSeries* s = chart->AjouterSerie(QStringLiteral("v"), Vert, false);
    for (int k = 0; k <= 1900; ++k) {
        s->AddXY(k * 0.05, 0);
    }
    const QRect z = chart->ChartRect();
    const std::vector<QPoint> pixels = PixelsDe(Rendu(*chart), Vert);
    EXPECT_GE(pixels.size(), static_cast<std::size_t>(z.width()));
    for (const QPoint& p : pixels) {
        // 0 V maps to the row just below the rectangle, which is the axis line itself. Clipping to
        // the rectangle alone would make this curve vanish.
        ASSERT_EQ(p.y(), z.top() + z.height());
    }
}

TEST_F(ChartAffiche, DessinerLaisseLesDrapeauxFlottantsCommeIlsEtaient) {
    TFastLineSeries* s = chart->AjouterSerie(QStringLiteral("v"), Vert, false);
    s->AddXY(0, 1E300);  // mapped through a 1E-10 wide range: beyond the doubles
    s->AddXY(1, -1E300);
    // 1E300 divided by a range of 1E-10 is about 1E310, more than a double can hold, so the
    // mapping overflows unless it is guarded.
    chart->LeftAxis().SetMinMax(0, 1E-10);
    // Two starting states: with no flag set, drawing must not leave one behind; with division by
    // zero already raised, drawing must not clear it.
    for (int drapeau : {0, FE_DIVBYZERO}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        if (drapeau != 0) {
            std::feraiseexcept(drapeau);
        }
        // Marks the chart as changed in both rounds, so that the second one does not rest on the
        // work of the first.
        chart->Invalider();
        (void)chart->ChartRect();
        Rendu(*chart);
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW), drapeau);
    }
    // The flags belong to the thread, so the one raised in the second round would otherwise still
    // be set in the next test.
    std::feclearexcept(FE_ALL_EXCEPT);
}

// The longest run of one colour on a row, and where it is.
struct Trait {
    // y stays at -1 when the colour appears nowhere.
    int y = -1, x = 0, longueur = 0;
};

Trait PlusLongTrait(const QImage& image, QColor couleur) {
    Trait meilleur;
    for (int y = 0; y < image.height(); ++y) {
        int debut = 0, longueur = 0;
        // Goes one step past the last column, so that a run touching the right edge is closed like
        // the others. In a row of 6 with colour at 0, 1, 3, 4 and 5, the run of 3 starting at x =
        // 3 is recorded at step 6.
        for (int x = 0; x <= image.width(); ++x) {
            if (x < image.width() && image.pixelColor(x, y) == couleur) {
                if (longueur++ == 0) {
                    debut = x;
                }
            } else {
                // Strictly longer, so among equal runs the topmost, then leftmost, is kept.
                if (longueur > meilleur.longueur) {
                    meilleur = {y, debut, longueur};
                }
                longueur = 0;
            }
        }
    }
    return meilleur;
}

TEST(ChartLegendeDessinee, SeulesLesSeriesMontreesEtDesEchantillonsEgaux) {
    TChart chart;
    chart.resize(500, 300);
    // The series get no points, so red and blue pixels can come only from their legend samples.
    chart.AjouterSerie(QStringLiteral("Consigne"), Qt::red);
    chart.AjouterSerie(QStringLiteral("Retour"), Qt::blue);
    // Created with false, this series must have no sample, although its name is given.
    chart.AjouterSerie(QStringLiteral("zéro x"), Vert, false);
    const QImage image = Rendu(chart);
    const QRect zone = chart.ChartRect();
    const Trait rouge = PlusLongTrait(image, Qt::red), bleu = PlusLongTrait(image, Qt::blue);
    // Below the plot, side by side, as wide as each other.
    EXPECT_GT(rouge.y, zone.top() + zone.height());
    EXPECT_EQ(rouge.y, bleu.y);
    EXPECT_LT(rouge.x, bleu.x);
    EXPECT_EQ(rouge.longueur, bleu.longueur);
    // 55 % of the widest text ("Consigne") plus 4 pixels, less the sample's frame.
    QFont police(QStringLiteral("Arial"));
    police.setPixelSize(11);
    const double texte = QFontMetricsF(police).horizontalAdvance(QStringLiteral("Consigne"));
    // With a text 44 pixels wide, for instance: 24.2 + 4 - 1 = 27.2 pixels of colour, give or take
    // 1.5.
    EXPECT_NEAR(rouge.longueur, 0.55 * texte + 4 - 1, 1.5);
    EXPECT_TRUE(PixelsDe(image, Vert).empty());

    chart.LegendVisible = false;
    EXPECT_TRUE(PixelsDe(Rendu(chart), Qt::red).empty());
}

TEST(ChartPolices, LaPoliceDeLaFenetreNeChangePasLeGraphe) {
    QWidget fenetre;
    QFont grasse(QStringLiteral("DejaVu Serif"));
    grasse.setPixelSize(20);
    grasse.setBold(true);
    grasse.setItalic(true);
    fenetre.setFont(grasse);
    TChart seul;
    // Both charts get the same contents below, so the font inherited from the window is the one
    // difference that could change the picture.
    TChart dedans(&fenetre);
    for (TChart* c : {&seul, &dedans}) {
        c->resize(400, 300);
        c->Title = QStringLiteral("Consigne/Retour");
        QFont titre;  // only its size set, as a window sets it
        titre.setPixelSize(16);
        c->TitleFont = titre;
        c->LeftAxis().Title = QStringLiteral("retour (volts)");
        c->AjouterSerie(QStringLiteral("Consigne"), Qt::red);
    }
    // A paint on the widget starts from the widget's font.
    const auto image = [](TChart& c) { return c.grab().toImage(); };
    EXPECT_TRUE(image(seul) == image(dedans));
}

// ---- Mouse zoom ----

struct CasGlisse {
    const char* nom;
    int dx, dy;
    enum { Zoom, Annule, Rien } effet;
};

void PrintTo(const CasGlisse& c, std::ostream* os) { *os << c.nom; }

class ZoomALaSouris : public ChartAffiche, public ::testing::WithParamInterface<CasGlisse> {};

// A drag counts when it covers more than 16 pixels in both directions: 17 by 17 is enough, 16 by
// 60 is not. It zooms when it goes right and down; up or left it undoes the zoom instead.
TEST_P(ZoomALaSouris, SensEtTaille) {
    const CasGlisse& c = GetParam();
    // A first zoom, so that an undo shows.
    Glisser(Qt::LeftButton, Dans(0.1, 0.1), Dans(0.8, 0.9));
    Traiter();
    // The first zoom changes the labels and may change the plot with them, so the expected values
    // use the rectangle as it is now.
    const QRect z = chart->ChartRect();
    const PlageAxe basZoome = Bas(), gaucheZoome = Gauche();
    // If the first zoom had failed, an undo and no effect at all would look the same.
    ASSERT_NE(basZoome, (PlageAxe{0, 30}));

    const QPoint depart = Dans(0.5, 0.5);
    const QPoint arrivee = depart + QPoint(c.dx, c.dy);
    Glisser(Qt::LeftButton, depart, arrivee);
    switch (c.effet) {
    case CasGlisse::Zoom:
        EXPECT_DOUBLE_EQ(Bas().Minimum, ValeurX(z, basZoome, depart.x()));
        EXPECT_DOUBLE_EQ(Bas().Maximum, ValeurX(z, basZoome, arrivee.x()));
        // Top and bottom swap: the drag ends lower on the screen, so its end gives the minimum and
        // its start the maximum.
        EXPECT_DOUBLE_EQ(Gauche().Minimum, ValeurY(z, gaucheZoome, arrivee.y()));
        EXPECT_DOUBLE_EQ(Gauche().Maximum, ValeurY(z, gaucheZoome, depart.y()));
        break;
    case CasGlisse::Annule:
        EXPECT_EQ(Bas(), (PlageAxe{0, 30}));
        EXPECT_EQ(Gauche(), (PlageAxe{0, 10}));
        EXPECT_FALSE(chart->ZoomEnregistre());
        break;
    case CasGlisse::Rien:
        EXPECT_EQ(Bas(), basZoome);
        EXPECT_EQ(Gauche(), gaucheZoome);
        // A drag that is too short must also leave the saved ranges in place, ready for a later
        // undo.
        EXPECT_TRUE(chart->ZoomEnregistre());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Chart, ZoomALaSouris,
                         ::testing::Values(CasGlisse{"DixSeptVersLeBasADroite", 17, 17, CasGlisse::Zoom},
                                           CasGlisse{"GrandVersLeBasADroite", 90, 60, CasGlisse::Zoom},
                                           CasGlisse{"SeizeEnLargeur", 16, 60, CasGlisse::Rien},
                                           CasGlisse{"SeizeEnHauteur", 60, 16, CasGlisse::Rien},
                                           CasGlisse{"SeizeVersLeHautAGauche", -16, -16, CasGlisse::Rien},
                                           CasGlisse{"VersLeHautAGauche", -17, -17, CasGlisse::Annule},
                                           CasGlisse{"VersLeHautADroite", 40, -17, CasGlisse::Annule},
                                           CasGlisse{"VersLeBasAGauche", -40, 30, CasGlisse::Annule}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ChartAffiche, ZoomAnimeEnSeptEtapesPuisLaCibleExacte) {
    chart->AnimatedZoom = true;
    const QPoint depart = Dans(0.2, 0.25), arrivee = Dans(0.6, 0.75);
    // Worked out before the drag from the starting ranges, because the release replaces them.
    const PlageAxe cibleX{ValeurX(zone, {0, 30}, depart.x()), ValeurX(zone, {0, 30}, arrivee.x())};
    const PlageAxe cibleY{ValeurY(zone, {0, 10}, arrivee.y()), ValeurY(zone, {0, 10}, depart.y())};

    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::NoModifier, depart);
    QTest::mouseMove(chart.get(), arrivee);
    // Lets the repaints caused by the press and the move happen first, so that clearing the list
    // leaves room for those of the release alone.
    Traiter();
    chart->vues.clear();
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::NoModifier, arrivee);

    // Drawn at once, inside the release: 7 intermediate ranges.
    ASSERT_EQ(chart->vues.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        // After i + 1 steps two thirds of the distance are left each time.
        const double reste = std::pow(2.0 / 3.0, static_cast<double>(i + 1));
        const auto& [x, y] = chart->vues[i];
        EXPECT_NEAR(x.Minimum, cibleX.Minimum + (0 - cibleX.Minimum) * reste, 1E-12) << i;
        EXPECT_NEAR(x.Maximum, cibleX.Maximum + (30 - cibleX.Maximum) * reste, 1E-12) << i;
        EXPECT_NEAR(y.Minimum, cibleY.Minimum + (0 - cibleY.Minimum) * reste, 1E-12) << i;
        EXPECT_NEAR(y.Maximum, cibleY.Maximum + (10 - cibleY.Maximum) * reste, 1E-12) << i;
    }
    EXPECT_EQ(Bas(), cibleX);
    EXPECT_EQ(Gauche(), cibleY);
    Traiter();
    // The eighth paint is the ordinary delayed one and shows the exact target.
    ASSERT_EQ(chart->vues.size(), 8u);
    EXPECT_EQ(chart->vues.back().first, cibleX);
    EXPECT_EQ(chart->vues.back().second, cibleY);
}

TEST_F(ChartAffiche, ZoomSansAnimationNeDessinePasDansLeRelachement) {
    const QPoint depart = Dans(0.2, 0.25), arrivee = Dans(0.6, 0.75);
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::NoModifier, depart);
    QTest::mouseMove(chart.get(), arrivee);
    Traiter();
    chart->vues.clear();
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::NoModifier, arrivee);
    // The ranges are already the new ones here, but the repaint still waits for the event loop.
    EXPECT_TRUE(chart->vues.empty());
    EXPECT_DOUBLE_EQ(Bas().Maximum, ValeurX(zone, {0, 30}, arrivee.x()));
}

TEST_F(ChartAffiche, ZoomMetLesReglagesAutomatiquesHorsServiceEtGardeUnMinimumDeLargeur) {
    chart->BottomAxis().Automatic = true;
    chart->LeftAxis().AutomaticMaximum = true;
    chart->LeftAxis().SetMaximum(1E-12);  // 0..1E-12: the zoom keeps 1E-10 at least
    Traiter();
    // Dans works from `zone`, so it has to follow the layout of the new left range.
    zone = chart->ChartRect();
    Glisser(Qt::LeftButton, Dans(0.1, 0.1), Dans(0.5, 0.5));
    EXPECT_FALSE(chart->BottomAxis().Automatic);
    EXPECT_FALSE(chart->LeftAxis().AutomaticMaximum);
    // The drag covers 0.4 of the height, a range of about 4E-13, which is widened to the smallest
    // one allowed.
    EXPECT_DOUBLE_EQ(Gauche().Maximum - Gauche().Minimum, 1E-10);
}

// ---- Saving and undo ----

TEST_F(ChartAffiche, AnnulerRendLesPlagesDAvantLePremierZoom) {
    EXPECT_FALSE(chart->ZoomEnregistre());
    Glisser(Qt::LeftButton, Dans(0.1, 0.1), Dans(0.8, 0.9));
    EXPECT_TRUE(chart->ZoomEnregistre());
    // Neither this second zoom nor the pan after it may replace the saved ranges: the undo has to
    // go back to the very start, not one step.
    Glisser(Qt::LeftButton, Dans(0.1, 0.1), Dans(0.5, 0.5));
    Glisser(Qt::RightButton, Dans(0.5, 0.5), Dans(0.6, 0.4));
    chart->UndoZoom();
    EXPECT_EQ(Bas(), (PlageAxe{0, 30}));
    EXPECT_EQ(Gauche(), (PlageAxe{0, 10}));
    EXPECT_FALSE(chart->ZoomEnregistre());

    // After an undo the next zoom saves anew.
    chart->BottomAxis().SetMaximum(20);
    Glisser(Qt::LeftButton, Dans(0.1, 0.1), Dans(0.5, 0.5));
    chart->UndoZoom();
    EXPECT_EQ(Bas(), (PlageAxe{0, 20}));
    EXPECT_EQ(Gauche(), (PlageAxe{0, 10}));
}

TEST_F(ChartAffiche, AnnulerSansRienDEnregistreRedessineQuandMeme) {
    // With nothing saved, the undo must leave this range alone and not return to the initial
    // 0..30.
    chart->BottomAxis().SetMaximum(20);
    Traiter();
    const int avant = chart->NombreDessins();
    chart->UndoZoom();
    EXPECT_EQ(Bas(), (PlageAxe{0, 20}));
    EXPECT_EQ(Gauche(), (PlageAxe{0, 10}));
    Traiter();
    EXPECT_EQ(chart->NombreDessins(), avant + 1);
}

TEST_F(ChartAffiche, AnnulerRendLesReglagesAutomatiques) {
    chart->LeftAxis().Automatic = true;
    chart->BottomAxis().AutomaticMinimum = true;
    Glisser(Qt::LeftButton, Dans(0.1, 0.1), Dans(0.5, 0.5));
    const PlageAxe gaucheZoome = Gauche();
    ASSERT_FALSE(chart->LeftAxis().Automatic);
    chart->UndoZoom();
    EXPECT_TRUE(chart->LeftAxis().Automatic);
    EXPECT_TRUE(chart->BottomAxis().AutomaticMinimum);
    // An automatic axis gets its settings back, not its bounds.
    EXPECT_EQ(Gauche(), gaucheZoome);
    // AutomaticMinimum alone does not make the axis automatic in this sense: it gets back both its
    // setting and its bounds.
    EXPECT_EQ(Bas(), (PlageAxe{0, 30}));
}

// ---- Pan ----

struct CasDeplacement {
    const char* nom;
    TPanningMode mode;
    bool horizontal, vertical;
};

void PrintTo(const CasDeplacement& c, std::ostream* os) { *os << c.nom; }

class DeplacementALaSouris : public ChartAffiche, public ::testing::WithParamInterface<CasDeplacement> {};

TEST_P(DeplacementALaSouris, LesCourbesSuiventLePointeur) {
    const CasDeplacement& c = GetParam();
    chart->AllowPanning = c.mode;
    const QPoint depart = Dans(0.5, 0.5);
    QTest::mousePress(chart.get(), Qt::RightButton, Qt::NoModifier, depart);
    QTest::mouseMove(chart.get(), depart + QPoint(40, 30));
    // The pointer comes back up from 30 to 20 pixels, so the result must depend on the final
    // distance and not on the sum of the moves.
    QTest::mouseMove(chart.get(), depart + QPoint(60, 20));
    QTest::mouseRelease(chart.get(), Qt::RightButton, Qt::NoModifier, depart + QPoint(60, 20));
    // 60 px to the right and 20 px down: the values under the pointer stay put.
    const double dx = c.horizontal ? 60.0 * 30 / zone.width() : 0;
    const double dy = c.vertical ? 20.0 * 10 / zone.height() : 0;
    EXPECT_NEAR(Bas().Minimum, -dx, 1E-9);
    EXPECT_NEAR(Bas().Maximum, 30 - dx, 1E-9);
    EXPECT_NEAR(Gauche().Minimum, dy, 1E-9);
    EXPECT_NEAR(Gauche().Maximum, 10 + dy, 1E-9);
    // With pmNone the drag must not even save the ranges; the other modes save them as a zoom
    // does.
    EXPECT_EQ(chart->ZoomEnregistre(), c.mode != pmNone);
    chart->UndoZoom();
    EXPECT_EQ(Bas(), (PlageAxe{0, 30}));
    EXPECT_EQ(Gauche(), (PlageAxe{0, 10}));
}

INSTANTIATE_TEST_SUITE_P(Chart, DeplacementALaSouris,
                         ::testing::Values(CasDeplacement{"DeuxSens", pmBoth, true, true},
                                           CasDeplacement{"Horizontal", pmHorizontal, true, false},
                                           CasDeplacement{"Vertical", pmVertical, false, true},
                                           CasDeplacement{"Aucun", pmNone, false, false}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ChartAffiche, SortirDuTraceFinitLeDeplacement) {
    const QPoint depart = Dans(0.5, 0.5);
    QTest::mousePress(chart.get(), Qt::RightButton, Qt::NoModifier, depart);
    QTest::mouseMove(chart.get(), depart + QPoint(10, 0));
    const PlageAxe apresUn = Bas();
    EXPECT_NEAR(apresUn.Minimum, -10.0 * 30 / zone.width(), 1E-9);
    QTest::mouseMove(chart.get(), QPoint(zone.left() - 5, depart.y()));  // out of the plot
    QTest::mouseMove(chart.get(), depart + QPoint(50, 0));               // back in, button still down
    // Still the range of the first move: leaving the plot ended the pan, and coming back does not
    // start it again without a new press.
    EXPECT_EQ(Bas(), apresUn);
    QTest::mouseRelease(chart.get(), Qt::RightButton, Qt::NoModifier, depart + QPoint(50, 0));
    EXPECT_EQ(Bas(), apresUn);
}

TEST_F(ChartAffiche, PressionHorsDuTraceNiZoomNiDeplacement) {
    // Just outside, while the drag ends inside: what counts is where the button went down.
    const QPoint dehors(zone.left() - 3, zone.top() + 10);
    Glisser(Qt::LeftButton, dehors, dehors + QPoint(100, 100));
    Glisser(Qt::RightButton, dehors, dehors + QPoint(100, 100));
    EXPECT_EQ(Bas(), (PlageAxe{0, 30}));
    EXPECT_EQ(Gauche(), (PlageAxe{0, 10}));
    EXPECT_FALSE(chart->ZoomEnregistre());
    // The shape is still the cross because a press outside the plot starts no drag.
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
}

TEST_F(ChartAffiche, SansZoomPermisLeGlisserNeFaitRien) {
    chart->AllowZoom = false;
    Glisser(Qt::LeftButton, Dans(0.1, 0.1), Dans(0.8, 0.9));
    EXPECT_EQ(Bas(), (PlageAxe{0, 30}));
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
}

// ---- Pointer shape and events ----

TEST_F(ChartAffiche, FlechePendantLeGlisserCroixAuMouvementSuivant) {
    EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor);
    // A move without a button goes through the pointer's position: each round ends elsewhere.
    for (Qt::MouseButton bouton : {Qt::LeftButton, Qt::RightButton}) {
        const QPoint depart = Dans(bouton == Qt::LeftButton ? 0.2 : 0.5, 0.3);
        QTest::mousePress(chart.get(), bouton, Qt::NoModifier, depart);
        EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor) << bouton;
        QTest::mouseMove(chart.get(), depart + QPoint(30, 30));
        EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor) << bouton;
        QTest::mouseRelease(chart.get(), bouton, Qt::NoModifier, depart + QPoint(30, 30));
        // The release does not bring the cross back; the next move does, hence the single extra
        // pixel below.
        EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor) << bouton;
        QTest::mouseMove(chart.get(), depart + QPoint(31, 30));
        EXPECT_EQ(chart->cursor().shape(), Qt::CrossCursor) << bouton;
    }
}

TEST_F(ChartAffiche, DoubleClicSansZoomEtMouvementsTransmis) {
    int doubles = 0;
    std::vector<QPoint> mouvements;
    chart->OnDblClick = [&] { ++doubles; };
    chart->OnMouseMove = [&](int x, int y) { mouvements.emplace_back(x, y); };
    const QPoint p = Dans(0.4, 0.6);
    QTest::mouseDClick(chart.get(), Qt::LeftButton, Qt::NoModifier, p);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(Bas(), (PlageAxe{0, 30}));
    EXPECT_FALSE(chart->ZoomEnregistre());

    // Moves are passed on, also while a rubber band is dragged.
    mouvements.clear();
    QTest::mouseMove(chart.get(), p + QPoint(5, 0));
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::NoModifier, p + QPoint(5, 0));
    QTest::mouseMove(chart.get(), p + QPoint(12, 9));
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::NoModifier, p + QPoint(12, 9));
    QTest::mouseMove(chart.get(), QPoint(3, 4));  // outside the plot too
    // Three moves for three entries: presses and releases add none. The drag is 7 by 9 pixels, too
    // short to zoom.
    EXPECT_EQ(mouvements, (std::vector<QPoint>{p + QPoint(5, 0), p + QPoint(12, 9), QPoint(3, 4)}));
}

// ---- Printing ----

struct CasImpression {
    const char* nom;
    int resolution;
    QSize surface;
};

void PrintTo(const CasImpression& c, std::ostream* os) { *os << c.nom; }

class ResolutionDImpression : public ChartAffiche, public ::testing::WithParamInterface<CasImpression> {};

// Drawn into a rectangle of the surface's own size, the scale is 1: the page
// then shows exactly the chart laid out on that surface.
TEST_P(ResolutionDImpression, DisposeSurLaSurfaceAgrandie) {
    const CasImpression& c = GetParam();
    chart->PrintResolution = c.resolution;
    // A negative resolution enlarges the surface by that percentage: -25 gives 400 * 1.25 = 500 by
    // 300 * 1.25 = 375, and -100 doubles both sides. 0 keeps the screen size.
    EXPECT_EQ(chart->SurfaceImpression(), c.surface);
    TFastLineSeries* s = chart->Series()[0].get();
    for (int k = 0; k <= 1900; ++k) {
        s->AddXY(k * 0.05, 5 + 4 * std::sin(k * 0.02));
    }
    QImage imprime(c.surface, QImage::Format_RGB32);
    imprime.fill(Qt::gray);
    {
        // The inner block ends the painter, so the image is complete before it is compared.
        QPainter p(&imprime);
        chart->DessinerDans(p, QRect(QPoint(0, 0), c.surface));
    }
    QImage direct(c.surface, QImage::Format_RGB32);
    {
        QPainter p(&direct);
        chart->draw(p, QRect(QPoint(0, 0), c.surface));
    }
    EXPECT_TRUE(imprime == direct);
    // The screen layout is not the printed one.
    EXPECT_EQ(chart->ChartRect(), zone);
}

INSTANTIATE_TEST_SUITE_P(Chart, ResolutionDImpression,
                         ::testing::Values(CasImpression{"MoinsVingtCinq", -25, {500, 375}},
                                           CasImpression{"MoinsCent", -100, {800, 600}},
                                           CasImpression{"Ecran", 0, {400, 300}}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST_F(ChartAffiche, DessinerDansRemplitLeRectangleSansEnDeborder) {
    chart->PrintResolution = -25;
    QImage page(700, 500, QImage::Format_RGB32);
    page.fill(Qt::gray);
    // The surface of 500 x 375 is stretched by 300 / 500 = 0.6 across and 400 / 375 = 1.07 down,
    // so the two scales must be applied separately.
    const QRect rectangle(100, 50, 300, 400);  // other proportions than the chart's
    {
        QPainter p(&page);
        chart->DessinerDans(p, rectangle);
    }
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const bool dedans = rectangle.contains(x, y);
            if (!dedans) {
                ASSERT_EQ(page.pixelColor(x, y), QColor(Qt::gray)) << x << "," << y;
            } else if (x == rectangle.left() || y == rectangle.top() || x == rectangle.right() || y == rectangle.bottom()) {
                // right() and bottom() are the last pixels inside, 399 and 449 here. Grey on this
                // edge would mean that scaling stopped one pixel short.
                ASSERT_NE(page.pixelColor(x, y), QColor(Qt::gray)) << x << "," << y;
            }
        }
    }
}

struct Mot {
    QString texte;
    QRectF boite;  // PDF points, from the page's top-left corner
};

// Runs pdftotext, which writes one <word> element with its box for each word, and reads them with
// a regular expression. The list is empty when the program cannot be started, takes over 30 s or
// fails, so the caller has to check for that.
std::vector<Mot> MotsDuPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return {};
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Static, so the expression is built once. The text is taken as written, without decoding XML
    // entities; the words looked for here contain none.
    static const QRegularExpression mot(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Mot> mots;
    for (auto it = mot.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        mots.push_back({m.captured(5), QRectF(a, b)});
    }
    return mots;
}

// The words of a text, and the box around them all.
QRectF BoiteDe(const std::vector<Mot>& mots, const QStringList& texte) {
    QRectF boite;
    for (const QString& t : texte) {
        for (const Mot& m : mots) {
            if (m.texte == t) {
                boite = boite.isNull() ? m.boite : boite.united(m.boite);
            }
        }
    }
    return boite;
}

// The word with this text that is furthest in one direction.
QRectF Extreme(const std::vector<Mot>& mots, const QString& texte, bool plusAGauche) {
    QRectF meilleur;
    for (const Mot& m : mots) {
        if (m.texte != texte) {
            continue;
        }
        // With plusAGauche the smallest left edge wins, otherwise the largest top edge, that is
        // the lowest word on the page. This separates the "0" of the left axis from that of the
        // bottom axis.
        if (meilleur.isNull() || (plusAGauche ? m.boite.left() < meilleur.left() : m.boite.top() > meilleur.top())) {
            meilleur = m.boite;
        }
    }
    return meilleur;
}

TEST_F(ChartAffiche, ImprimeEnPdfAvecSesTitresALeurPlace) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString chemin = dossier.filePath(QStringLiteral("chart.pdf"));
    chart->BottomAxis().TitleFont.setPixelSize(13);
    chart->LeftAxis().TitleFont.setPixelSize(13);
    chart->TitleAlignment = Qt::AlignRight;
    chart->PrintResolution = -25;
    TFastLineSeries* s = chart->Series()[0].get();
    for (int k = 0; k <= 1900; ++k) {
        s->AddXY(k * 0.05, 5);
    }
    // 72 dots per inch: one device pixel is one PDF point.
    const QRect rectangle(100, 150, 400, 300);
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(chemin);
        printer.setResolution(72);
        // Without margins, the painter's origin is the corner of the page, from which pdftotext
        // also measures. These settings come before the painter, which starts the print job.
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The end of this block closes the painter and then the printer, so the file is complete
        // before pdftotext opens it.
        QPainter painter(&printer);
        chart->DessinerDans(painter, rectangle);
    }
    const std::vector<Mot> mots = MotsDuPdf(chemin);
    ASSERT_FALSE(mots.empty()) << "pdftotext gave no words";

    const QRectF titreBas = BoiteDe(mots, {QStringLiteral("temps"), QStringLiteral("(seconde)")});
    const QRectF titreGauche = BoiteDe(mots, {QStringLiteral("retour"), QStringLiteral("(volts)")});
    const QRectF titre = BoiteDe(mots, {QStringLiteral("Consigne/Retour")});
    const QRectF bas0 = Extreme(mots, QStringLiteral("0"), false);
    const QRectF bas30 = Extreme(mots, QStringLiteral("30"), false);
    const QRectF gauche0 = Extreme(mots, QStringLiteral("0"), true);
    const QRectF gauche10 = Extreme(mots, QStringLiteral("10"), true);
    for (const QRectF& b : {titreBas, titreGauche, titre, bas0, bas30, gauche0, gauche10}) {
        // A null box means that a word is missing, and the comparisons below would then measure
        // nothing.
        ASSERT_FALSE(b.isNull());
        EXPECT_TRUE(QRectF(rectangle).contains(b)) << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
    }
    // Bottom title: below the labels, centred under the axis from 0 to 30.
    EXPECT_GT(titreBas.top(), bas0.bottom());
    EXPECT_NEAR(titreBas.center().x(), (bas0.center().x() + bas30.center().x()) / 2, 2);
    // Left title: turned (taller than wide), left of the labels, centred along the axis.
    EXPECT_GT(titreGauche.height(), 3 * titreGauche.width());
    EXPECT_LT(titreGauche.right(), gauche10.left());
    EXPECT_NEAR(titreGauche.center().y(), (gauche0.center().y() + gauche10.center().y()) / 2, 2);
    // 13-pixel characters on a surface printed at four fifths: 10.4 points.
    EXPECT_NEAR(titreBas.height(), 10.4 * 1.15, 1.5);
    EXPECT_NEAR(titreGauche.width(), 10.4 * 1.15, 1.5);
    // The chart's title stands above the plot, right-aligned with it.
    EXPECT_LT(titre.bottom(), gauche10.top());
    // The label "30" is centred under the right end of the axis, so its middle stands for the
    // right edge of the plot.
    EXPECT_NEAR(titre.right(), bas30.center().x(), 2);
}

}  // namespace
