/*
 * Checks the setpoint of Simulateur sample by sample: cycle length, levels and slopes of the
 * square, triangle, sine and step shapes, then unknown shape words and overflow. The fields are
 * filled first, InitialiserPas is called next, and each CalculerConsigne then gives one sample.
 * Produire gathers the samples and cuts them into cycles where Compteur returns to 0. The expected
 * numbers follow from a half period H of 10 / Frequence samples: 1000 at 0.01 Hz, 33.33 at 0.3 Hz,
 * 5 at 2 Hz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/simulation.h"

namespace {

// The L suffix keeps the digits that a double would lose before the expected sine step is derived
// from it.
constexpr Extended DeuxPi = 6.283185307179586477L;

Simulateur Generateur(const char* forme, Extended frequence, Extended moyenne, Extended amplitude) {
    Simulateur s;
    s.FormeConsigne = forme;
    s.Frequence = frequence;
    s.Periode = 1 / frequence;  // as the settings reading derives it
    s.ValeurMoyenne = moyenne;
    s.Amplitude = amplitude;
    s.InitialiserPas();
    return s;
}

struct Echantillons {
    std::vector<Extended> valeurs;        // sample n at index n − 1
    std::vector<int> longueursDeCycle;    // samples between two returns of the counter to 0
};

// Takes the simulator by reference and leaves it advanced by n samples. An unfinished last cycle
// gets no length: returns to 0 at samples 10 and 20 out of 25 give 10 and 10.
Echantillons Produire(Simulateur& s, int n) {
    Echantillons e;
    int debutCycle = 0;
    for (int i = 1; i <= n; ++i) {
        s.CalculerConsigne();
        e.valeurs.push_back(s.Consigne);
        if (s.Compteur == 0) {
            e.longueursDeCycle.push_back(i - debutCycle);
            debutCycle = i;
        }
    }
    return e;
}

// Cycle length of the periodic shapes: every complete cycle in the first
// `echantillons` samples has the same length.
struct CasCycle {
    const char* nom;
    const char* forme;
    Extended frequence;
    int longueur;
    int echantillons;
};
// GoogleTest prints a failing parameter through this function; without it the structure would
// appear as raw bytes.
void PrintTo(const CasCycle& c, std::ostream* os) { *os << c.nom; }

class Cycles : public ::testing::TestWithParam<CasCycle> {};

TEST_P(Cycles, LongueurDeChaqueCycle) {
    const CasCycle& cas = GetParam();
    Simulateur s = Generateur(cas.forme, cas.frequence, 3, 1);
    const Echantillons e = Produire(s, cas.echantillons);
    // Each case asks for a whole number of cycles, such as 670 / 67 = 10. Stopping on a wrong
    // count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(static_cast<int>(e.longueursDeCycle.size()), cas.echantillons / cas.longueur);
    for (int l : e.longueursDeCycle) EXPECT_EQ(l, cas.longueur);
}

INSTANTIATE_TEST_SUITE_P(
    Formes, Cycles,
    ::testing::Values(CasCycle{"Carre001Hz", "carr", 0.01L, 2000, 6000},
                      CasCycle{"Carre03Hz", "carr", 0.3L, 67, 670},
                      CasCycle{"Carre2Hz", "carr", 2, 10, 100},
                      CasCycle{"Triangle001Hz", "triang", 0.01L, 2000, 6000},
                      CasCycle{"Triangle03Hz", "triang", 0.3L, 67, 670},
                      CasCycle{"Triangle2Hz", "triang", 2, 10, 100},
                      // The 80-bit sum of δ passes 2π − δ one sample early at 0.01 Hz.
                      CasCycle{"Sinus001Hz", "sin", 0.01L, 1999, 5997},
                      CasCycle{"Sinus01Hz", "sin", 0.1L, 200, 2000},
                      CasCycle{"Sinus2Hz", "sin", 2, 10, 100}),
    [](const auto& info) { return std::string(info.param.nom); });

// Square wave: the first ⌊H⌋ samples of a cycle high, the rest low.
struct CasCarre {
    const char* nom;
    Extended frequence, moyenne, amplitude;
    int hauts, bas;
};
void PrintTo(const CasCarre& c, std::ostream* os) { *os << c.nom; }

class Carre : public ::testing::TestWithParam<CasCarre> {};

// At 0.3 Hz, H is 33.33 and the cycle has 67 samples, so 33 are high and 34 low. The last two
// cases expect levels of -3 and 10, which shows that the setpoint is not clamped.
TEST_P(Carre, NiveauxDuCycle) {
    const CasCarre& cas = GetParam();
    Simulateur s = Generateur("carr", cas.frequence, cas.moyenne, cas.amplitude);
    const int cycle = cas.hauts + cas.bas;
    const Echantillons e = Produire(s, 3 * cycle);
    for (int i = 0; i < 3 * cycle; ++i) {
        // i counts from 0, so i % cycle is the rank within the cycle. The three cycles in a row
        // also show that the levels do not drift.
        const Extended attendu = i % cycle < cas.hauts ? cas.moyenne + cas.amplitude : cas.moyenne - cas.amplitude;
        ASSERT_EQ(e.valeurs[static_cast<std::size_t>(i)], attendu) << "échantillon " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cas, Carre,
                         ::testing::Values(CasCarre{"Defaut001Hz", 0.01L, 3, 1, 1000, 1000},
                                           CasCarre{"Tiers03Hz", 0.3L, 3, 1, 33, 34},
                                           CasCarre{"Maximum2Hz", 2, 3, 1, 5, 5},
                                           CasCarre{"SansLimiteEnBas", 2, 0, 3, 5, 5},
                                           CasCarre{"SansLimiteEnHaut", 2, 7, 3, 5, 5}),
                         [](const auto& info) { return std::string(info.param.nom); });

// The half period must not depend on the shape, the step included. It is read after one
// CalculerConsigne.
TEST(DemiPeriode, EnEchantillons) {
    struct Cas {
        Extended frequence;
        Extended attendu;
    };
    for (const Cas& cas : {Cas{0.01L, 1000}, Cas{2, 5}, Cas{0.005L, 2000}}) {
        for (const char* forme : {"carr", "echelon", "sin", "triang"}) {
            Simulateur s = Generateur(forme, cas.frequence, 3, 1);
            s.CalculerConsigne();
            EXPECT_EQ(s.DemiPeriode, cas.attendu) << forme << " " << static_cast<double>(cas.frequence);
        }
    }
    Simulateur tiers = Generateur("carr", 0.3L, 3, 1);
    tiers.CalculerConsigne();
    // 100 / 3 has no exact binary value and is compared as a double, hence a tolerance where the
    // cases above ask for equality.
    EXPECT_NEAR(static_cast<double>(tiers.DemiPeriode), 100.0 / 3, 1e-13);
}

// Index 499 is sample 500: 2 + 500 × 0.002 = 3. The top and the bottom are compared exactly, the
// points on the slopes within rounding, and sample 2001 must repeat the first.
TEST(Triangle, MonteeEtDescenteA001Hz) {
    Simulateur s = Generateur("triang", 0.01L, 3, 1);
    const Echantillons e = Produire(s, 2001);
    // M − A + 2A/H, then up by 2A/H a sample to M + A at H, down to M − A at 2H.
    EXPECT_NEAR(static_cast<double>(e.valeurs[0]), 2.002, 1e-15);
    EXPECT_NEAR(static_cast<double>(e.valeurs[499]), 3.0, 1e-15);
    EXPECT_EQ(e.valeurs[999], 4.0L);
    EXPECT_NEAR(static_cast<double>(e.valeurs[1000]), 3.998, 1e-15);
    EXPECT_NEAR(static_cast<double>(e.valeurs[1499]), 3.0, 1e-15);
    EXPECT_EQ(e.valeurs[1999], 2.0L);
    EXPECT_NEAR(static_cast<double>(e.valeurs[2000]), 2.002, 1e-15);
}

// H is not whole here, so the 67th sample lies past the end of the descent: 4.5 - 3 × 1.01 = 1.47,
// below M - A = 1.5. Each cycle must then start again at 1.5 + 3 × 0.03 = 1.59.
TEST(Triangle, DernierEchantillonA03HzSousLeBas) {
    const Extended m = 3, a = 1.5L;
    Simulateur s = Generateur("triang", 0.3L, m, a);
    const Echantillons e = Produire(s, 3 * 67);
    for (int cycle = 0; cycle < 3; ++cycle) {
        const std::size_t debut = static_cast<std::size_t>(67 * cycle);
        EXPECT_NEAR(static_cast<double>(e.valeurs[debut]), static_cast<double>(m - a + 2 * a * 0.03L), 1e-14);
        // k = 67 with H = 33.33…: M + A − 2A × 1.01
        EXPECT_NEAR(static_cast<double>(e.valeurs[debut + 66]), static_cast<double>(m - 1.02L * a), 1e-14);
    }
}

// Sample n is the sine of n steps, so the first is already one step away from the mean. The
// tolerance over the cycle leaves room for rounding in the summed angle.
TEST(Sinus, PremierEchantillonEtForme) {
    const Extended m = 3, a = 2;
    Simulateur s = Generateur("sin", 0.1L, m, a);
    const Echantillons e = Produire(s, 400);
    const Extended delta = DeuxPi / 200;
    for (int n = 1; n <= 200; ++n) {
        ASSERT_NEAR(static_cast<double>(e.valeurs[static_cast<std::size_t>(n - 1)]),
                    static_cast<double>(m + a * std::sin(n * delta)), 1e-13)
            << "échantillon " << n;
    }
    // The second cycle starts at M + A sin δ again, not at M.
    EXPECT_EQ(e.valeurs[200], e.valeurs[0]);
    EXPECT_NEAR(static_cast<double>(e.valeurs[0]), static_cast<double>(m + a * std::sin(delta)), 1e-15);
}

TEST(Echelon, MonteAuCinquantiemeEchantillon) {
    Simulateur s;
    s.FormeConsigne = "echelon";
    s.AmplitudeEchelon = 5.5L;
    s.Periode = 100;
    s.InitialiserPas();
    for (int n = 1; n <= 400; ++n) {
        s.CalculerConsigne();
        ASSERT_EQ(s.Consigne, n < 50 ? 0.0L : 5.5L) << "échantillon " << n;
        // Counts to 109, then cycles 105..109: 110, 115, 120... put it back to 105.
        const Extended attendu = n < 110 ? n : 105 + (n - 110) % 5;
        ASSERT_EQ(s.Compteur, attendu) << "échantillon " << n;
    }
}

// AmplitudeEchelon is left at its default, which must be a height of 0. The 120 samples go past
// both the rise at 50 and the counter's first return at 110.
TEST(Echelon, HauteurNulle) {
    Simulateur s;
    s.FormeConsigne = "echelon";
    s.Periode = 100;
    s.InitialiserPas();
    for (int n = 1; n <= 120; ++n) {
        s.CalculerConsigne();
        ASSERT_EQ(s.Consigne, 0.0L);
    }
}

// 4.25 is exact in binary, so equality can be asked of the sine as well. The 200 samples cover two
// cycles of 67 and nearly all of a third.
TEST(Formes, AmplitudeNulleDonneLaMoyenne) {
    for (const char* forme : {"carr", "triang", "sin"}) {
        Simulateur s = Generateur(forme, 0.3L, 4.25L, 0);
        for (Extended v : Produire(s, 200).valeurs) ASSERT_EQ(v, 4.25L) << forme;
    }
}

// The shape word must match entirely, with its case: "Sin" and "triangle" are as unknown as the
// empty word. The whole series is compared, not just the first value.
TEST(Formes, MotInconnuDonneLeCarre) {
    Simulateur carre = Generateur("carr", 0.3L, 3, 1);
    const Echantillons attendu = Produire(carre, 200);
    for (const char* forme : {"", "Sin", "triangle", "Echelon", "carré"}) {
        Simulateur s = Generateur(forme, 0.3L, 3, 1);
        EXPECT_EQ(Produire(s, 200).valeurs, attendu.valeurs) << forme;
    }
}

// The failing call must leave the simulator as it was, so the overflow has to occur before any of
// the three fields is written. They are noted after 60 normal samples and compared after the
// exception.
TEST(Formes, PeriodeImmenseDebordeSansRienChanger) {
    for (const char* forme : {"carr", "echelon", "sin", "triang"}) {
        Simulateur s = Generateur(forme, 2, 3, 1);
        s.AmplitudeEchelon = 5;
        for (int n = 0; n < 60; ++n) s.CalculerConsigne();
        const Extended consigne = s.Consigne, compteur = s.Compteur, demi = s.DemiPeriode;
        s.Periode = 1e4930L;  // 1000 times it is beyond the 80-bit range
        try {
            s.CalculerConsigne();
            // ADD_FAILURE does not leave the test, so the other shapes are still tried when one
            // fails to throw.
            ADD_FAILURE() << forme;
        } catch (const EOverflow& e) {
            EXPECT_EQ(e.Message(), "Débordement en virgule flottante");
        }
        EXPECT_EQ(s.Consigne, consigne) << forme;
        EXPECT_EQ(s.Compteur, compteur) << forme;
        EXPECT_EQ(s.DemiPeriode, demi) << forme;
    }
}

}  // namespace
