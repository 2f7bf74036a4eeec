/*
 * Checks how Simulateur records a run in Memoire, one row of 32-bit slots per channel. Memoriser
 * advances Indice and stores seven fields there in hundredths; EffacerMemoire empties the slots
 * and InitialiserPas puts Indice back to 0. Recording uses slots 1 to 1998, and once they are full
 * the last one is overwritten at each step. The tests cover that limit, the leftovers of a longer
 * run, the rounding and 32-bit wrap of values, and a failed conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "core/exceptions.h"
#include "core/simulation.h"

namespace {

// Distinct whole values per channel for step k: each slot then holds 100 × that.
void PoserPas(Simulateur& s, int k) {
    // The offsets 0 to 6 follow the channel order, so channel c gets k + c, which Attendu relies
    // on: channel 2 at step 10 is 100 × 12 = 1200.
    s.Consigne = k;
    s.Retour = k + 1;
    s.Erreur = k + 2;
    s.OrdreD = k + 3;
    s.OrdreP = k + 4;
    s.OrdreI = k + 5;
    s.OrdreTotal = k + 6;
}

std::int32_t Attendu(int canal, int k) { return 100 * (k + canal); }

void Courir(Simulateur& s, int pas) {
    // Clearing leaves Indice at 1999, so InitialiserPas has to come second; the other way round,
    // the first step would land in slot 1998.
    s.EffacerMemoire();
    s.InitialiserPas();
    for (int k = 1; k <= pas; ++k) {
        PoserPas(s, k);
        s.Memoriser();
    }
}

TEST(Memoriser, ChaqueChampVaDansSonCanal) {
    Simulateur s;
    s.Consigne = 1;
    s.Retour = 2;
    s.Erreur = 3;
    s.OrdreD = 4;
    s.OrdreP = 5;
    s.OrdreI = 6;
    s.OrdreTotal = 7;
    // Indice moves before the write, so the first record goes to slot 1 and slot 0 stays unused.
    s.Memoriser();
    EXPECT_EQ(s.Indice, 1);
    EXPECT_EQ(s.Memoire[CanalConsigne][1], 100);
    EXPECT_EQ(s.Memoire[CanalRetour][1], 200);
    EXPECT_EQ(s.Memoire[CanalErreur][1], 300);
    EXPECT_EQ(s.Memoire[CanalOrdreD][1], 400);
    EXPECT_EQ(s.Memoire[CanalOrdreP][1], 500);
    EXPECT_EQ(s.Memoire[CanalOrdreI][1], 600);
    EXPECT_EQ(s.Memoire[CanalOrdreTotal][1], 700);
}

TEST(Memoire, ToutAZeroALaCreation) {
    const Simulateur s;
    for (const auto& canal : s.Memoire) {
        for (std::int32_t v : canal) ASSERT_EQ(v, 0);
    }
    EXPECT_EQ(s.Indice, 0);
}

TEST(EffacerMemoire, Efface1A1999EtLaisseLesBords) {
    Simulateur s;
    // The 7s make untouched slots visible: 0 and 2000 must still hold them after the clear.
    for (auto& canal : s.Memoire) canal.fill(7);
    s.Indice = 12;
    s.EffacerMemoire();
    for (int c = 0; c < NombreCanaux; ++c) {
        EXPECT_EQ(s.Memoire[c][0], 7) << c;
        EXPECT_EQ(s.Memoire[c][2000], 7) << c;
        for (int k = 1; k <= 1999; ++k) ASSERT_EQ(s.Memoire[c][k], 0) << c << " " << k;
    }
    EXPECT_EQ(s.Indice, 1999);
}

// After a run of n steps that follows a longer one: what each slot holds.
class Course : public ::testing::TestWithParam<int> {};

TEST_P(Course, ContenuApresLaCourse) {
    const int n = GetParam();
    Simulateur s;
    Courir(s, 2500);  // leaves every slot it can reach filled
    Courir(s, n);
    // Slots in use: n = 300 gives 300, while n = 2100 gives 1998, with steps 1 to 1997 in place
    // and step 2100 in slot 1998.
    const int gardes = std::min(n, 1998);
    EXPECT_EQ(s.Indice, gardes);
    for (int c = 0; c < NombreCanaux; ++c) {
        EXPECT_EQ(s.Memoire[c][0], 0);
        for (int k = 1; k <= std::min(n, 1997); ++k) ASSERT_EQ(s.Memoire[c][k], Attendu(c, k)) << c << " " << k;
        if (n >= 1998) {
            EXPECT_EQ(s.Memoire[c][1998], Attendu(c, n)) << "le plus récent, canal " << c;
        }
        // The run of 2500 steps had filled the slots up to 1998, so zeros here show that the
        // second run really cleared them.
        for (int k = gardes + 1; k <= 1999; ++k) ASSERT_EQ(s.Memoire[c][k], 0) << c << " " << k;
        EXPECT_EQ(s.Memoire[c][1999], 0);
        EXPECT_EQ(s.Memoire[c][2000], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Longueurs, Course, ::testing::Values(1, 300, 1900, 1997, 1998, 1999, 2100),
                         [](const auto& info) { return std::to_string(info.param) + "Pas"; });

TEST(Memoriser, AuDelaDe1998LeDernierEmplacementSuitLePlusRecent) {
    Simulateur s;
    Courir(s, 1998);
    for (int k = 1999; k <= 2010; ++k) {
        PoserPas(s, k);
        s.Memoriser();
        ASSERT_EQ(s.Indice, 1998);
        EXPECT_EQ(s.Memoire[CanalConsigne][1998], Attendu(CanalConsigne, k));
        EXPECT_EQ(s.Memoire[CanalConsigne][1997], Attendu(CanalConsigne, 1997));
        EXPECT_EQ(s.Memoire[CanalConsigne][1999], 0);
    }
}

TEST(Memoriser, UnIndiceJamaisRemisAZeroNEcritPasHorsDe1A1998) {
    Simulateur s;
    s.EffacerMemoire();  // leaves Indice at 1999
    PoserPas(s, 3);
    // 1999 + 1 is brought down to 1998, and further down −5 + 1 is brought up to 1.
    s.Memoriser();
    EXPECT_EQ(s.Indice, 1998);
    EXPECT_EQ(s.Memoire[CanalConsigne][1998], 300);
    EXPECT_EQ(s.Memoire[CanalConsigne][2000], 0);
    s.Indice = -5;
    s.Memoriser();
    EXPECT_EQ(s.Indice, 1);
    EXPECT_EQ(s.Memoire[CanalConsigne][0], 0);
    EXPECT_EQ(s.Memoire[CanalConsigne][1], 300);
}

TEST(Memoriser, UneValeurHorsDe64BitsLeveEtNeChangeRien) {
    Simulateur s;
    Courir(s, 10);
    PoserPas(s, 11);
    s.OrdreI = 1e17L;  // hundredfold 1e19, beyond the signed 64-bit range
    EXPECT_THROW(s.Memoriser(), EInvalidOp);
    EXPECT_EQ(s.Indice, 10);
    // OrdreI is channel 5, so five convertible values precede it; none of them may remain in slot
    // 11.
    for (int c = 0; c < NombreCanaux; ++c) EXPECT_EQ(s.Memoire[c][11], 0) << c;
}

struct CasCentiemes {
    const char* nom;
    Extended valeur;
    std::int32_t attendu;
};
void PrintTo(const CasCentiemes& c, std::ostream* os) { *os << c.nom; }

class EnCentiemes : public ::testing::TestWithParam<CasCentiemes> {};

// Scale by 100, round ties to even, keep the low 32 bits: 0.125 gives 12.5 then 12, 0.375 gives
// 37.5 then 38, and 21474836.48 gives 2147483648, which wraps to −2147483648.
TEST_P(EnCentiemes, ArrondiAuPlusPresPairEtTronqueA32Bits) {
    EXPECT_EQ(Simulateur::EnCentiemes(GetParam().valeur), GetParam().attendu);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, EnCentiemes,
    ::testing::Values(
        CasCentiemes{"Zero", 0, 0},
        CasCentiemes{"HuitiemeVersLePair", 0.125L, 12},
        CasCentiemes{"TroisHuitiemesVersLePair", 0.375L, 38},
        CasCentiemes{"MoinsTroisHuitiemes", -0.375L, -38},
        CasCentiemes{"MoinsUnHuitieme", -0.125L, -12},
        CasCentiemes{"CinqHuitiemes", 0.625L, 62},
        CasCentiemes{"QuatreVirgule994", 4.994L, 499},
        CasCentiemes{"ZeroVirgule006", 0.006L, 1},
        CasCentiemes{"Cinq", 5, 500},
        CasCentiemes{"Negatif", -4.2L, -420},
        CasCentiemes{"Plus32BitsPositif", 21474836.47L, 2147483647},
        CasCentiemes{"Deborde32BitsRevientEnNegatif", 21474836.48L, -2147483647 - 1},
        CasCentiemes{"Moins32BitsRevientEnPositif", -21474836.49L, 2147483647},
        CasCentiemes{"DeuxPuissance32", 42949672.96L, 0},
        CasCentiemes{"DeuxPuissance32PlusCinq", 42949673.01L, 5},
        // 9.2e18 = 2142041921 × 2^32 + 2643984384, and 2643984384 − 2^32 = −1650982912.
        CasCentiemes{"Pres64Bits", 9.2e16L, -1650982912}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(EnCentiemes, HorsDe64BitsOperationIncorrecte) {
    // 9.3e16 becomes 9.3e18, just past the signed 64-bit limit of about 9.22e18, while 9.2e16 in
    // the table above still fits.
    for (Extended v : {1e17L, -1e17L, 9.3e16L, std::numeric_limits<Extended>::infinity(),
                       std::numeric_limits<Extended>::quiet_NaN()}) {
        try {
            Simulateur::EnCentiemes(v);
            // Unlike FAIL, ADD_FAILURE doesn't leave the test, so the remaining values are still
            // tried.
            ADD_FAILURE() << static_cast<double>(v);
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Message(), "Opération en virgule flottante incorrecte");
        }
    }
}

}  // namespace
