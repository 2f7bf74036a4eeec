/*
 * Checks a gauge whose progress runs from 0 to 1000: clamping, the whole percentage derived from
 * the value, the number of repaints and the pixels drawn. The repaint test needs a shown window
 * and a running event loop. The drawing tests instead hand the gauge a painter on an off-screen
 * image and sample chosen pixels. Tables of cases feed the value and pie tests.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <ostream>

#include "platform/gauge.h"

namespace {

// progression is donnee after clamping, and pourcentage is progression * 100 / 1000 with the
// fraction dropped. nom also ends the generated test name, so it must be unique within its table.
struct CasProgression {
    const char* nom;
    int donnee;
    int progression;
    int pourcentage;
};

void PrintTo(const CasProgression& cas, std::ostream* os) { *os << cas.nom; }

class Progression : public ::testing::TestWithParam<CasProgression> {};

TEST_P(Progression, BorneeEtPourcentageEntier) {
    TGauge jauge(gkPie);
    jauge.SetProgress(GetParam().donnee);
    EXPECT_EQ(jauge.Progress(), GetParam().progression);
    EXPECT_EQ(jauge.PercentDone(), GetParam().pourcentage);
}

// 1200 is cut to 1000 and -5 raised to 0 before the percentage is taken. 999 gives 99.9 and must
// read 99, 9 gives 0.9 and must read 0: rounding to the nearest would fail both.
INSTANTIATE_TEST_SUITE_P(Valeurs, Progression,
                         ::testing::Values(CasProgression{"Negative", -5, 0, 0},
                                           CasProgression{"AuDessusDuMaximum", 1200, 1000, 100},
                                           CasProgression{"Moitie", 500, 500, 50},
                                           CasProgression{"ArrondieVersLeBas", 999, 999, 99},
                                           CasProgression{"SousUnPourcent", 9, 9, 0},
                                           CasProgression{"Maximum", 1000, 1000, 100}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Jauge, ValeursALaCreation) {
    TGauge jauge(gkVerticalBar);
    EXPECT_EQ(jauge.MinValue(), 0);
    EXPECT_EQ(jauge.MaxValue(), 1000);
    EXPECT_EQ(jauge.Progress(), 0);
    EXPECT_FALSE(jauge.ShowText);
}

// A gauge repaints only when its whole percentage changes.
TEST(Jauge, RedessineeSeulementQuandLePourcentageChange) {
    TGauge jauge(gkPie);
    jauge.resize(121, 121);
    jauge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&jauge));
    // The first paint must be over before counting starts, or it would be added to the first
    // measured step.
    QCoreApplication::processEvents();
    // Returns the repaints caused by one change. Events are processed before the second reading
    // because an update request waits in the event loop.
    auto apres = [&](int progression) {
        const int avant = jauge.NombreDessins();
        jauge.SetProgress(progression);
        QCoreApplication::processEvents();
        return jauge.NombreDessins() - avant;
    };
    EXPECT_EQ(apres(500), 1);
    EXPECT_EQ(apres(505), 0);
    EXPECT_EQ(apres(509), 0);
    EXPECT_EQ(apres(510), 1);
    EXPECT_EQ(apres(1200), 1);
    EXPECT_EQ(apres(1300), 0);
    EXPECT_EQ(apres(-5), 1);
    EXPECT_EQ(apres(-50), 0);
}

QImage Rendu(TGaugeKind genre, int progression, QSize taille) {
    TGauge jauge(genre);
    jauge.ForeColor = Qt::red;
    jauge.BackColor = Qt::white;
    jauge.Color = Qt::darkCyan;
    jauge.SetProgress(progression);
    QImage image(taille, QImage::Format_RGB32);
    // Green is a colour no check expects, so a sampled pixel the gauge leaves unpainted makes its
    // check fail.
    image.fill(Qt::green);
    QPainter peintre(&image);
    jauge.draw(peintre, QRect(QPoint(0, 0), taille));
    return image;
}

struct CasCamembert {
    const char* nom;
    int progression;
    bool hautDroit, basDroit, basGauche, hautGauche;
};

void PrintTo(const CasCamembert& cas, std::ostream* os) { *os << cas.nom; }

class Camembert : public ::testing::TestWithParam<CasCamembert> {};

// Filled clockwise from twelve o'clock: a quarter covers the upper-right quarter.
TEST_P(Camembert, RempliDansLeSensDesAiguilles) {
    const auto& cas = GetParam();
    // On 121 pixels the centre is (60, 60). The four probes lie 25 pixels from it on both axes,
    // inside the circle and clear of the quarter borders. At 250, (85, 35) must be red and the
    // other three white.
    const QImage image = Rendu(gkPie, cas.progression, {121, 121});
    auto rouge = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::red); };
    auto blanc = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::white); };
    auto attendu = [&](int x, int y, bool plein) { return plein ? rouge(x, y) : blanc(x, y); };
    EXPECT_TRUE(attendu(85, 35, cas.hautDroit));
    EXPECT_TRUE(attendu(85, 85, cas.basDroit));
    EXPECT_TRUE(attendu(35, 85, cas.basGauche));
    EXPECT_TRUE(attendu(35, 35, cas.hautGauche));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::darkCyan)) << "outside the circle";
    // The outline is smoothed: dark, not necessarily pure black.
    EXPECT_LT(qGray(image.pixel(60, 0)), 64) << "outline at twelve o'clock";
}

INSTANTIATE_TEST_SUITE_P(Quarts, Camembert,
                         ::testing::Values(CasCamembert{"Vide", 0, false, false, false, false},
                                           CasCamembert{"UnQuart", 250, true, false, false, false},
                                           CasCamembert{"Moitie", 500, true, true, false, false},
                                           CasCamembert{"TroisQuarts", 750, true, true, true, false},
                                           CasCamembert{"Plein", 1000, true, true, true, true}),
                         [](const auto& info) { return std::string(info.param.nom); });

TEST(Jauge, BarreVerticaleRemplieDepuisLeBas) {
    // 30 % of 100 pixels: the lowest 30 rows.
    const QImage image = Rendu(gkVerticalBar, 300, {25, 100});
    // The filled rows are 70 to 99, so 70 and 69 pin the border exactly; 98 and 2 stay off the
    // frame.
    EXPECT_EQ(image.pixelColor(12, 98), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(12, 70), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(12, 69), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(12, 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 50), QColor(Qt::black)) << "frame";
}

}  // namespace
