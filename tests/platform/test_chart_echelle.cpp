/*
 * Checks the arithmetic behind a chart by comparing results with numbers worked out by hand:
 * pixels to axis values and back, axis ranges, graduation steps and labels, curve clipping, legend
 * sample width and print size. Much of it is table-driven: a case struct holds inputs and expected
 * results, a fixture carries it as the test parameter, one test body runs per row, and the row's
 * name becomes the end of the test's name. The shared plot area and ranges are constants, so no
 * test depends on another having run first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/chart_echelle.h"

// The chart's value types, without a screen.

namespace {

// Plot 400 x 300 pixels from (50, 20); bottom axis 0..30 s, left axis 0..10 V.
const QRect Zone(50, 20, 400, 300);
// The expected pixels and values in the projection tests are worked out from these two ranges and
// the plot area, so changing one means recomputing those numbers.
const PlageAxe Temps{0, 30};
const PlageAxe Volts{0, 10};

// One pixel and the axis values it must give. GoogleTest builds the test name from nom, so it must
// be unique within its table and hold only letters, digits and underscores.
struct CasPixel {
    const char* nom;
    QPointF pixel;
    double x, y;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Without it, a failing case would be shown as raw bytes instead of its name.
void PrintTo(const CasPixel& c, std::ostream* os) { *os << c.nom; }

class ProjectionVersValeurs : public ::testing::TestWithParam<CasPixel> {};

// Pixels outside the plot must extrapolate, not stop at the edge: pixel (0, 0) gives x = -50 * 30
// / 400 = -3.75 and y = 10 + 20 * 10 / 300, about 10.67.
TEST_P(ProjectionVersValeurs, SuitLesFormulesSansBorner) {
    const CasPixel& c = GetParam();
    const Projection p(Zone, Temps, Volts);
    const QPointF v = p.VersValeurs(c.pixel);
    EXPECT_DOUBLE_EQ(v.x(), c.x);
    EXPECT_DOUBLE_EQ(v.y(), c.y);
}

// x = 0 + (px - 50) * 30 / 400; y = 10 - (py - 20) * 10 / 300.
INSTANTIATE_TEST_SUITE_P(Chart, ProjectionVersValeurs,
                         ::testing::Values(CasPixel{"CoinHautGauche", {50, 20}, 0, 10},
                                           CasPixel{"BordsDroitEtBas", {450, 320}, 30, 0},
                                           CasPixel{"Milieu", {250, 170}, 15, 5},
                                           CasPixel{"DemiPixel", {50.5, 20}, 0.0375, 10},
                                           CasPixel{"AuDessusAGauche", {0, 0}, -3.75, 10 + 2.0 / 3},
                                           CasPixel{"AuDelaDuCoinBasDroit", {650, 470}, 45, -5}),
                         [](const auto& info) { return std::string(info.param.nom); });

// With no width or height the pixel-to-value division has no meaning, so that axis returns 0 while
// the other still works. The ranges start at 5 and 2 so that a result of 0 can't be mistaken for
// the axis minimum.
TEST(ChartProjection, ZoneDeMoinsDUnPixelDonneZeroSurCetAxe) {
    const Projection etroite(QRect(50, 20, 0, 300), PlageAxe{5, 30}, Volts);
    EXPECT_EQ(etroite.ValeurX(80), 0);
    EXPECT_DOUBLE_EQ(etroite.ValeurY(170), 5);
    const Projection basse(QRect(50, 20, 400, 0), Temps, PlageAxe{2, 10});
    EXPECT_DOUBLE_EQ(basse.ValeurX(250), 15);
    EXPECT_EQ(basse.ValeurY(25), 0);
}

TEST(ChartProjection, ValeursVersPixelsEtRetour) {
    const Projection p(Zone, Temps, Volts);
    EXPECT_DOUBLE_EQ(p.PixelX(0), 50);
    EXPECT_DOUBLE_EQ(p.PixelX(30), 450);
    EXPECT_DOUBLE_EQ(p.PixelX(7.5), 150);
    EXPECT_DOUBLE_EQ(p.PixelY(10), 20);
    EXPECT_DOUBLE_EQ(p.PixelY(0), 320);
    // Out-of-range values are not clamped either: 20 + (10 + 5) * 300 / 10 = 470, well below the
    // bottom edge at 320.
    EXPECT_DOUBLE_EQ(p.PixelY(-5), 470);
    // -12 and 95 lie outside 0..30, so the round trip is checked beyond the plot too. The
    // tolerance absorbs rounding from the two conversions.
    for (double x : {-12.0, 0.05, 29.95, 95.0}) {
        EXPECT_NEAR(p.ValeurX(p.PixelX(x)), x, 1E-12);
    }
}

// A range of zero width would mean dividing by zero, so any value lands in the middle of the plot,
// even one that differs from the range's single value.
TEST(ChartProjection, PlageDeLargeurNulleSurLaLigneDuMilieu) {
    const Projection p(Zone, PlageAxe{4, 4}, PlageAxe{0, 0});
    for (double v : {-3.0, 0.0, 4.0, 100.0}) {
        EXPECT_DOUBLE_EQ(p.PixelX(v), 250);  // 50 + 400 / 2
        EXPECT_DOUBLE_EQ(p.PixelY(v), 170);  // 20 + 300 / 2
    }
    // An odd height shows that the middle keeps its half pixel: 301 / 2 = 150.5, not 150.
    const Projection impaire(QRect(0, 0, 401, 301), Temps, PlageAxe{1, 1});
    EXPECT_DOUBLE_EQ(impaire.PixelY(7), 150.5);
}

struct CasNormalise {
    const char* nom;
    double minimum, maximum;
    PlageAxe attendue;
};

void PrintTo(const CasNormalise& c, std::ostream* os) { *os << c.nom; }

class PlageNormalisee : public ::testing::TestWithParam<CasNormalise> {};

TEST_P(PlageNormalisee, EchangeEtLargeurMinimale) {
    const CasNormalise& c = GetParam();
    EXPECT_EQ(PlageAxe::Normalisee(c.minimum, c.maximum), c.attendue);
}

// Bounds are put in order, then a range narrower than 1E-10 is widened by moving the maximum only.
// So (2E-11, 0) becomes 0..2E-11 and then 0..1E-10, while a width of exactly 1E-10 is left alone.
INSTANTIATE_TEST_SUITE_P(Chart, PlageNormalisee,
                         ::testing::Values(CasNormalise{"Ordonnee", 3, 7, {3, 7}},
                                           CasNormalise{"Echangee", 7, 3, {3, 7}},
                                           CasNormalise{"Nulle", 1, 1, {1, 1 + 1E-10}},
                                           CasNormalise{"TropEtroite", 0, 5E-11, {0, 1E-10}},
                                           CasNormalise{"EchangeeEtTropEtroite", 2E-11, 0, {0, 1E-10}},
                                           CasNormalise{"JusteAssezLarge", 0, 1E-10, {0, 1E-10}}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Each call moves both bounds a third of the way that remains: the minimum goes from 0 to 0 + 3 /
// 3 = 1, the maximum from 30 to 30 - 18 / 3 = 24.
TEST(ChartPlage, ChaqueEtapeFaitUnTiersDuChemin) {
    const PlageAxe cible{3, 12};
    PlageAxe p{0, 30};
    p = p.VersCible(cible);
    EXPECT_DOUBLE_EQ(p.Minimum, 1);
    EXPECT_DOUBLE_EQ(p.Maximum, 24);
    // Starts at 2 because the first step is already done. After i steps (2/3)^i of the original
    // gap is left, so at i = 2 the maximum is 12 + 18 * 4 / 9 = 20.
    for (int i = 2; i <= 7; ++i) {
        p = p.VersCible(cible);
        const double reste = std::pow(2.0 / 3.0, i);
        EXPECT_NEAR(p.Minimum, 3 - 3 * reste, 1E-12) << i;
        EXPECT_NEAR(p.Maximum, 12 + 18 * reste, 1E-12) << i;
    }
    // The extra parentheses keep the preprocessor from splitting the macro arguments at the commas
    // inside the braces.
    EXPECT_EQ((PlageAxe{-1, 4}.Decalee(2.5)), (PlageAxe{1.5, 6.5}));
}

TEST(ChartGraduations, PasRondsEtSuivants) {
    // The result is the smallest 1, 2 or 5 times a power of ten that is not below the request:
    // 0.64 gives 1 and 150 gives 200. A value already in that series stays as it is.
    const std::pair<double, double> ronds[] = {{0.3, 0.5}, {1, 1}, {1.2, 2}, {2, 2}, {2.5, 5},
                                               {7, 10}, {0.001, 0.001}, {150, 200}, {0.64, 1}};
    for (const auto& [auMoins, pas] : ronds) {
        EXPECT_DOUBLE_EQ(PasRond(auMoins), pas) << auMoins;
    }
    const std::pair<double, double> suivants[] = {{1, 2}, {2, 5}, {5, 10}, {0.5, 1}, {0.2, 0.5}, {100, 200}};
    for (const auto& [pas, suivant] : suivants) {
        EXPECT_DOUBLE_EQ(PasSuivant(pas), suivant) << pas;
    }
}

// A tiny negative value, such as a rounding residue near zero, would otherwise print as "-0.00".
// The sign must go only when the rounded text is zero, so -3 keeps it.
TEST(ChartGraduations, TextesAuPointSansMoinsDevantZero) {
    EXPECT_EQ(TexteGraduation(-0.0001, 2), "0.00");
    EXPECT_EQ(TexteGraduation(-1E-17, 1), "0.0");
    EXPECT_EQ(TexteGraduation(2.5, 1), "2.5");
    EXPECT_EQ(TexteGraduation(-3, 0), "-3");
    EXPECT_EQ(TexteGraduation(1500, 0), "1500");
    EXPECT_EQ(DecimalesDuPas(0.5), 1);
    EXPECT_EQ(DecimalesDuPas(0.01), 2);
    EXPECT_EQ(DecimalesDuPas(5), 0);
}

struct CasGraduations {
    const char* nom;
    PlageAxe plage;
    double longueur, espacement, tailleTexte;
    double pas;
    std::vector<QString> textes;
};

void PrintTo(const CasGraduations& c, std::ostream* os) { *os << c.nom; }

class ChoixDesGraduations : public ::testing::TestWithParam<CasGraduations> {};

// Temps has 480 / 30 = 16 px per second, so 48 px need 3 s, rounded up to 5. In
// EcartDeVingtPourCentPile 1 V is 60 px, exactly 1.2 * 50, and is accepted; a label of 50.1 needs
// 60.12 px, which forces 2 V.
TEST_P(ChoixDesGraduations, PlusPetitPasQuiLaisseLesEcarts) {
    const CasGraduations& c = GetParam();
    const double taille = c.tailleTexte;
    // The label size comes from a callback, so a fixed number can stand in for font measurement.
    const Graduations g = ChoisirGraduations(c.plage, c.longueur, c.espacement, [taille](const QString&) { return taille; });
    EXPECT_DOUBLE_EQ(g.Pas, c.pas);
    EXPECT_EQ(g.Textes, c.textes);
    ASSERT_EQ(g.Valeurs.size(), g.Textes.size());
}

// Main chart: 0..30 s over 480 px with labels at least 48 px apart gives 5 s;
// 0..10 V over 750 px gives 1 V. Wide labels force larger steps: spacing must
// be at least 1.2 times a label's size.
INSTANTIATE_TEST_SUITE_P(
    Chart, ChoixDesGraduations,
    ::testing::Values(
        CasGraduations{"Temps", {0, 30}, 480, 48, 12, 5, {"0", "5", "10", "15", "20", "25", "30"}},
        CasGraduations{"Volts", {0, 10}, 750, 48, 12, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        CasGraduations{"LabelsLarges", {0, 10}, 500, 10, 100, 5, {"0", "5", "10"}},
        CasGraduations{"EcartDeVingtPourCentPile", {0, 10}, 600, 10, 50, 1, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        CasGraduations{"EcartJusteTropPetit", {0, 10}, 600, 10, 50.1, 2, {"0", "2", "4", "6", "8", "10"}},
        CasGraduations{"Negatifs", {-3, 3}, 300, 48, 12, 1, {"-3", "-2", "-1", "0", "1", "2", "3"}},
        CasGraduations{"Decimales", {0, 1}, 300, 48, 12, 0.2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        CasGraduations{"DecaleeSansBornesRondes", {11.25, 31.25}, 240, 48, 12, 5, {"15", "20", "25", "30"}},
        CasGraduations{"LargeurNulle", {5, 5}, 300, 48, 12, 0, {"5"}}),
    [](const auto& info) { return std::string(info.param.nom); });

// A zero length or a non-finite bound gives no graduations at all, unlike the zero-width range
// above, which still gets one label and a step of 0.
TEST(ChartGraduations, PlagesDegenereesSansBoucleSansLabel) {
    const auto taille = [](const QString&) { return 10.0; };
    EXPECT_TRUE(ChoisirGraduations(PlageAxe{0, 10}, 0, 48, taille).Valeurs.empty());
    EXPECT_TRUE(ChoisirGraduations(PlageAxe{0, INFINITY}, 300, 48, taille).Valeurs.empty());
    EXPECT_TRUE(ChoisirGraduations(PlageAxe{NAN, 1}, 300, 48, taille).Valeurs.empty());
    // A very narrow range far from zero: labels stay few.
    const Graduations g = ChoisirGraduations(PlageAxe{1E10, 1E10 + 1E-5}, 300, 48, taille);
    // Near 1E10 neighbouring doubles are about 1.9E-6 apart, so this range spans only a few of
    // them. Exact positions would depend on rounding, hence bounds on the count instead of a list.
    EXPECT_GE(g.Valeurs.size(), 2u);
    EXPECT_LE(g.Valeurs.size(), 8u);
}

// Four marks split a step of 5 into fifths, and label positions such as 5 are left out. Marks also
// fill the space before the first label and after the last, range ends included: 11 follows 10,
// and -0.5 precedes 0. A zero step, as a zero-width range produces, gives none.
TEST(ChartGraduations, SousGraduationsEntreEtAuBoutDesLabels) {
    EXPECT_EQ(SousGraduations(PlageAxe{0, 10}, 5, 4), (std::vector<double>{1, 2, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(SousGraduations(PlageAxe{0, 11}, 5, 4), (std::vector<double>{1, 2, 3, 4, 6, 7, 8, 9, 11}));
    EXPECT_EQ(SousGraduations(PlageAxe{-0.5, 1}, 1, 1), (std::vector<double>{-0.5, 0.5}));
    EXPECT_TRUE(SousGraduations(PlageAxe{0, 10}, 5, 0).empty());
    EXPECT_TRUE(SousGraduations(PlageAxe{0, 10}, 0, 4).empty());
}

struct CasDecoupe {
    const char* nom;
    std::vector<QPointF> points;
    std::vector<std::vector<QPointF>> morceaux;
};

void PrintTo(const CasDecoupe& c, std::ostream* os) { *os << c.nom; }

class DecoupeDesCourbes : public ::testing::TestWithParam<CasDecoupe> {};

TEST_P(DecoupeDesCourbes, GardeCeQuiEstDansLaZoneBordsCompris) {
    const CasDecoupe& c = GetParam();
    const auto morceaux = DecouperPolyligne(c.points, QRectF(0, 0, 10, 10));
    // An ASSERT, because a differing count must end the test before the loops index past the
    // shorter list.
    ASSERT_EQ(morceaux.size(), c.morceaux.size());
    for (std::size_t i = 0; i < morceaux.size(); ++i) {
        ASSERT_EQ(static_cast<std::size_t>(morceaux[i].size()), c.morceaux[i].size()) << i;
        for (std::size_t j = 0; j < c.morceaux[i].size(); ++j) {
            EXPECT_NEAR(morceaux[i][static_cast<int>(j)].x(), c.morceaux[i][j].x(), 1E-9) << i << "," << j;
            EXPECT_NEAR(morceaux[i][static_cast<int>(j)].y(), c.morceaux[i][j].y(), 1E-9) << i << "," << j;
        }
    }
}

// Leaving and coming back yields two pieces, each cut at y = 10. A segment can cross with both
// ends outside and still give a piece, while a lone point gives none even inside, since it forms
// no segment.
INSTANTIATE_TEST_SUITE_P(
    Chart, DecoupeDesCourbes,
    ::testing::Values(
        CasDecoupe{"ToutDedans", {{1, 1}, {5, 5}, {9, 2}}, {{{1, 1}, {5, 5}, {9, 2}}}},
        CasDecoupe{"SortEtRevient", {{2, 5}, {2, 15}, {8, 15}, {8, 5}}, {{{2, 5}, {2, 10}}, {{8, 10}, {8, 5}}}},
        CasDecoupe{"TraverseDeBordEnBord", {{-5, 5}, {15, 5}}, {{{0, 5}, {10, 5}}}},
        CasDecoupe{"SurLeBordDuBas", {{0, 10}, {10, 10}}, {{{0, 10}, {10, 10}}}},
        CasDecoupe{"ToutDehors", {{-5, -5}, {-1, 20}, {20, 20}}, {}},
        CasDecoupe{"CoordonneesEnormes", {{5, 5}, {5, 1E12}}, {{{5, 5}, {5, 10}}}},
        CasDecoupe{"UnSeulPoint", {{5, 5}}, {}}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(ChartLegende, EchantillonCinquanteCinqPourCentPlusQuatre) {
    // The sample is 55 % of the text width, rounded to a whole number, plus 4. For 47 that is
    // 25.85, rounded to 26, giving 30.
    const std::pair<int, int> cas[] = {{100, 59}, {0, 4}, {40, 26}, {30, 20}, {10, 10}, {47, 30}};
    // 30 -> 16.5 -> 16 and 10 -> 5.5 -> 6: halves go to the even neighbour.
    for (const auto& [texte, echantillon] : cas) {
        EXPECT_EQ(LargeurEchantillon(texte), echantillon) << texte;
    }
}

struct CasSurface {
    const char* nom;
    QSize ecran;
    int resolution;
    QSize attendue;
};

void PrintTo(const CasSurface& c, std::ostream* os) { *os << c.nom; }

class SurfaceDImpression : public ::testing::TestWithParam<CasSurface> {};

TEST_P(SurfaceDImpression, PourcentageEnPixelsEntiers) {
    const CasSurface& c = GetParam();
    EXPECT_EQ(SurfaceImpression(c.ecran, c.resolution), c.attendue);
}

// A negative resolution enlarges the screen size by that percentage, and 0 keeps it: 400 * 1.25 =
// 500 for -25. Halves go to the even neighbour, so 502.5 becomes 502 but 377.5 becomes 378.
INSTANTIATE_TEST_SUITE_P(Chart, SurfaceDImpression,
                         ::testing::Values(CasSurface{"MoinsVingtCinq", {400, 300}, -25, {500, 375}},
                                           CasSurface{"MoinsCent", {400, 300}, -100, {800, 600}},
                                           CasSurface{"Ecran", {400, 300}, 0, {400, 300}},
                                           CasSurface{"Arrondi", {401, 301}, -25, {501, 376}},
                                           CasSurface{"DemisVersLePair", {402, 302}, -25, {502, 378}}),
                         [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
