/*
 * Checks one control step of Simulateur and what a run of steps adds up to. Demarrer applies the
 * settings and resets the state; Pas then sets the setpoint, calls SimulerPas and records the
 * result. Within a step the feedback comes from the speed left by the previous step, or from the
 * position, the corrector turns the error into a command, and the motor applies a gain, a
 * first-order lag and a moving average of lag outputs. The expected numbers follow from that chain
 * with a period of 0.05. Other tests cover the open loop, the position stop, unknown settings, the
 * reset and steps that fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/simulation.h"

namespace {

// Filled as an aggregate in the order type, boucle, inertie, kp, ki, kd; the brace lists below
// depend on it.
struct Reglages {
    const char* type = "vitesse";
    const char* boucle = "fermée";
    const char* inertie = "moyenne";
    Extended kp = 0, ki = 0, kd = 0;
};

Simulateur Demarrer(const Reglages& r) {
    Simulateur s;
    s.TypeRegulation = r.type;
    s.Boucle = r.boucle;
    s.Inertie = r.inertie;
    s.Kp = r.kp;
    s.Ki = r.ki;
    s.Kd = r.kd;
    s.InitialiserPas();
    return s;
}

// One step of a run with the given setpoint, recorded like the run does.
void Pas(Simulateur& s, Extended consigne) {
    s.Consigne = consigne;
    s.SimulerPas();
    s.Memoriser();
}

const Reglages VitesseKp1{"vitesse", "fermée", "moyenne", 1, 0, 0};
const Reglages VitesseKd1{"vitesse", "fermée", "moyenne", 0, 0, 1};
const Reglages VitesseKi2{"vitesse", "fermée", "moyenne", 0, 2, 0};
// "Ouv" opens the loop: the command is then the setpoint itself, so the zero gains have no effect
// on the motor.
const Reglages OuverteFaible{"vitesse", "Ouv", "faible", 0, 0, 0};
const Reglages OuverteMoyenne{"vitesse", "Ouv", "moyenne", 0, 0, 0};
const Reglages OuverteForte{"vitesse", "Ouv", "forte", 0, 0, 0};

// Values are in rounded hundredths: at step 3 the feedback is 0.17028, so 17, and the error 5 −
// 0.17028 = 4.82972, so 483.
TEST(Enregistrement, TroisPremiersPasDeLaVitesse) {
    // setpoint, feedback, error, D, P, I, command: the channels in index order
    const std::array<std::array<std::int32_t, NombreCanaux>, 3> attendu{{
        {500, 0, 500, 0, 500, 0, 500},
        {500, 6, 494, 0, 494, 0, 494},
        {500, 17, 483, 0, 483, 0, 483},
    }};
    Simulateur s = Demarrer(VitesseKp1);
    s.EffacerMemoire();
    // Repeated after the clear, which leaves Indice at the end of the memory; without it, step 1
    // would not be stored in slot 1.
    s.InitialiserPas();
    for (std::size_t pas = 1; pas <= 3; ++pas) {
        Pas(s, 5);
        ASSERT_EQ(s.Indice, static_cast<std::int32_t>(pas));
        for (int canal = 0; canal < NombreCanaux; ++canal) {
            EXPECT_EQ(s.Memoire[canal][pas], attendu[pas - 1][canal]) << "pas " << pas << " canal " << canal;
        }
    }
}

// A value after a given step, setpoint 5 in every step. The history holds
// doubles, so values that went through it are only as close as a double.
struct CasPas {
    const char* nom;
    Reglages reglages;
    int pas;
    Extended Simulateur::*champ;
    Extended attendu;
    Extended tolerance;
};
void PrintTo(const CasPas& c, std::ostream* os) { *os << c.nom; }

constexpr Extended Etendu = 1e-18L;  // a few units in the last place of these values
// The first stored value enters the average at step 2, so the speed computed there is the earliest
// result that needs this looser bound.
constexpr Extended ViaDouble = 1e-16L;

class ValeursDuPas : public ::testing::TestWithParam<CasPas> {};

TEST_P(ValeursDuPas, ApresLePas) {
    const CasPas& cas = GetParam();
    Simulateur s = Demarrer(cas.reglages);
    for (int i = 0; i < cas.pas; ++i) Pas(s, 5);
    const Extended valeur = s.*cas.champ;
    // A ratio to 0 is undefined, so an expected zero is compared exactly.
    if (cas.attendu == 0) {
        EXPECT_EQ(valeur, 0.0L);
    } else {
        // The division and subtraction are done in 80 bits and only the tiny difference is
        // narrowed; casting valeur first would round away the 1e-18 being measured.
        EXPECT_NEAR(static_cast<double>(valeur / cas.attendu - 1), 0.0, static_cast<double>(cas.tolerance))
            << static_cast<double>(valeur);
    }
}

// Speed case by hand, inertia "moyenne": command 5 times gain 1.2 gives EntreeMoteur 6; the lag
// takes 0.15 of it, 0.9; averaged over 15 values, 14 of them still zero, that is 0.06. Step 2:
// error 4.94, input 5.928, lag 0.85 × 0.9 + 0.15 × 5.928 = 1.6542, average (1.6542 + 0.9) / 15 =
// 0.17028. Derivative: (3.8 − 5) / 0.05 = −24. Integral: 2 × (5 + 4.994) × 0.05 = 0.9994. The
// settled cases run 3000 steps, more than the memory can hold, without disturbing the motor.
INSTANTIATE_TEST_SUITE_P(
    Cas, ValeursDuPas,
    ::testing::Values(
        CasPas{"Vitesse1_Retour", VitesseKp1, 1, &Simulateur::Retour, 0, 0},
        CasPas{"Vitesse1_Erreur", VitesseKp1, 1, &Simulateur::Erreur, 5, Etendu},
        CasPas{"Vitesse1_OrdreP", VitesseKp1, 1, &Simulateur::OrdreP, 5, Etendu},
        CasPas{"Vitesse1_OrdreD", VitesseKp1, 1, &Simulateur::OrdreD, 0, 0},
        CasPas{"Vitesse1_OrdreI", VitesseKp1, 1, &Simulateur::OrdreI, 0, 0},
        CasPas{"Vitesse1_OrdreTotal", VitesseKp1, 1, &Simulateur::OrdreTotal, 5, Etendu},
        CasPas{"Vitesse1_EntreeMoteur", VitesseKp1, 1, &Simulateur::EntreeMoteur, 6, Etendu},
        CasPas{"Vitesse1_VitesseBrute", VitesseKp1, 1, &Simulateur::VitesseBrute, 0.9L, Etendu},
        CasPas{"Vitesse1_VitesseMoteur", VitesseKp1, 1, &Simulateur::VitesseMoteur, 0.06L, Etendu},
        CasPas{"Vitesse2_Retour", VitesseKp1, 2, &Simulateur::Retour, 0.06L, Etendu},
        CasPas{"Vitesse2_Erreur", VitesseKp1, 2, &Simulateur::Erreur, 4.94L, Etendu},
        CasPas{"Vitesse2_OrdreTotal", VitesseKp1, 2, &Simulateur::OrdreTotal, 4.94L, Etendu},
        CasPas{"Vitesse2_EntreeMoteur", VitesseKp1, 2, &Simulateur::EntreeMoteur, 5.928L, Etendu},
        CasPas{"Vitesse2_VitesseBrute", VitesseKp1, 2, &Simulateur::VitesseBrute, 1.6542L, Etendu},
        CasPas{"Vitesse2_VitesseMoteur", VitesseKp1, 2, &Simulateur::VitesseMoteur, 0.17028L, ViaDouble},
        CasPas{"Derivee1_OrdreD", VitesseKd1, 1, &Simulateur::OrdreD, 100, Etendu},
        CasPas{"Derivee1_OrdreTotal", VitesseKd1, 1, &Simulateur::OrdreTotal, 100, Etendu},
        CasPas{"Derivee2_Retour", VitesseKd1, 2, &Simulateur::Retour, 1.2L, Etendu},
        CasPas{"Derivee2_Erreur", VitesseKd1, 2, &Simulateur::Erreur, 3.8L, Etendu},
        CasPas{"Derivee2_OrdreD", VitesseKd1, 2, &Simulateur::OrdreD, -24, Etendu},
        CasPas{"Integrale1_OrdreI", VitesseKi2, 1, &Simulateur::OrdreI, 0.5L, Etendu},
        CasPas{"Integrale1_SommeErreurs", VitesseKi2, 1, &Simulateur::SommeErreurs, 5, Etendu},
        CasPas{"Integrale2_Retour", VitesseKi2, 2, &Simulateur::Retour, 0.006L, Etendu},
        CasPas{"Integrale2_OrdreI", VitesseKi2, 2, &Simulateur::OrdreI, 0.9994L, Etendu},
        CasPas{"OuverteFaible1_VitesseBrute", OuverteFaible, 1, &Simulateur::VitesseBrute, 1.75L, Etendu},
        CasPas{"OuverteFaible1_VitesseMoteur", OuverteFaible, 1, &Simulateur::VitesseMoteur, 0.175L, Etendu},
        CasPas{"OuverteMoyenne1_VitesseMoteur", OuverteMoyenne, 1, &Simulateur::VitesseMoteur, 0.06L, Etendu},
        CasPas{"OuverteForte1_VitesseMoteur", OuverteForte, 1, &Simulateur::VitesseMoteur, 0.01125L, Etendu},
        CasPas{"OuverteFaible2_VitesseMoteur", OuverteFaible, 2, &Simulateur::VitesseMoteur, 0.48125L, ViaDouble},
        // A constant command u settles the speed at G × u.
        CasPas{"OuverteFaible_Regime", OuverteFaible, 3000, &Simulateur::VitesseMoteur, 7, 1e-15L},
        CasPas{"OuverteMoyenne_Regime", OuverteMoyenne, 3000, &Simulateur::VitesseMoteur, 6, 1e-15L},
        CasPas{"OuverteForte_Regime", OuverteForte, 3000, &Simulateur::VitesseMoteur, 4.5L, 1e-15L}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(BoucleOuverte, LesTermesSontCalculesMaisNAtteignentPasLeMoteur) {
    // Error 5 then 5 − 0.175 = 4.825 (the "faible" speed after step 1).
    Simulateur s = Demarrer({"vitesse", "Ouv", "faible", 1.5L, 1, 0.3L});
    Pas(s, 5);
    EXPECT_NEAR(static_cast<double>(s.OrdreP), 7.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.OrdreD), 30, 1e-14);
    EXPECT_NEAR(static_cast<double>(s.OrdreI), 0.25, 1e-15);
    EXPECT_EQ(s.OrdreTotal, 5.0L);
    EXPECT_NEAR(static_cast<double>(s.VitesseMoteur), 0.175, 1e-15);
    Pas(s, 5);
    EXPECT_NEAR(static_cast<double>(s.Erreur), 4.825, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.OrdreP), 7.2375, 1e-15);
    // The error fell, so the derivative turns negative: 0.3 × (4.825 − 5) / 0.05.
    EXPECT_NEAR(static_cast<double>(s.OrdreD), -1.05, 1e-14);
    EXPECT_NEAR(static_cast<double>(s.OrdreI), 0.49125, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.SommeErreurs), 9.825, 1e-15);
    EXPECT_EQ(s.OrdreTotal, 5.0L);
    EXPECT_NEAR(static_cast<double>(s.VitesseMoteur), 0.48125, 1e-15);
}

TEST(Position, ButeeAtteinteAuPas29PuisExactement20) {
    Simulateur s = Demarrer({"position", "Ouv", "faible", 0, 0, 0});
    Pas(s, 7);
    // The position advances with the speed from before the step, which was still 0.
    EXPECT_EQ(s.PositionMoteur, 0.0L);
    int premier = 0;
    for (int pas = 2; pas <= 400; ++pas) {
        Pas(s, 7);
        // The stop holds the position at exactly 20, hence the equality; from then on the error is
        // 7 − 20 = −13 while the open-loop command keeps pushing.
        if (premier == 0 && s.PositionMoteur == 20) premier = pas;
        if (premier == 0) {
            ASSERT_LT(s.PositionMoteur, 20.0L) << "pas " << pas;
        } else {
            ASSERT_EQ(s.PositionMoteur, 20.0L) << "pas " << pas;
            ASSERT_EQ(s.Retour, 20.0L);
            ASSERT_EQ(s.Erreur, -13.0L);
        }
    }
    EXPECT_EQ(premier, 29);
}

TEST(Position, ConsigneNegativeDescendSansBorne) {
    Simulateur s = Demarrer({"position", "Ouv", "faible", 0, 0, 0});
    for (int pas = 1; pas <= 500; ++pas) Pas(s, -3);
    // The gain 1.4 of "faible" times −3; 500 steps let the lag and the average settle.
    EXPECT_NEAR(static_cast<double>(s.VitesseMoteur), -4.2, 1e-13);
    // 50 ms of −4.2: the position falls by 50 × 4.2 / 500 per step.
    for (int pas = 0; pas < 5; ++pas) {
        const Extended avant = s.PositionMoteur;
        Pas(s, -3);
        EXPECT_NEAR(static_cast<double>(s.PositionMoteur - avant), -0.42, 1e-12);
        EXPECT_EQ(s.Retour, s.PositionMoteur);
    }
    // Far below −20, so the stop at 20 has no mirror on the negative side.
    EXPECT_LT(s.PositionMoteur, -190.0L);
}

TEST(Position, LaVitesseNeBougePasLaPositionEnRegulationDeVitesse) {
    Simulateur s = Demarrer(VitesseKp1);
    for (int pas = 0; pas < 50; ++pas) Pas(s, 5);
    EXPECT_EQ(s.PositionMoteur, 0.0L);
    EXPECT_GT(s.VitesseMoteur, 1.0L);
}

TEST(Inertie, MotInconnuLaisseLeMoteurTelQuel) {
    // The match is exact, case included: "Moyenne" isn't "moyenne". No default inertia steps in;
    // the motor stays still, so the feedback stays 0 and the error 5.
    for (const char* mot : {"Moyenne", "", "lourde"}) {
        Simulateur s = Demarrer({"vitesse", "fermée", mot, 1, 0, 0});
        for (int pas = 0; pas < 10; ++pas) Pas(s, 5);
        EXPECT_EQ(s.Retour, 0.0L) << mot;
        EXPECT_EQ(s.EntreeMoteur, 0.0L) << mot;
        EXPECT_EQ(s.VitesseBrute, 0.0L) << mot;
        EXPECT_EQ(s.VitesseMoteur, 0.0L) << mot;
        for (double h : s.Historique) EXPECT_EQ(h, 0.0) << mot;
        // The corrector still runs: error 5, proportional 5.
        EXPECT_EQ(s.OrdreTotal, 5.0L) << mot;
    }
}

TEST(Inertie, SeulesLesEntreesDeLaMoyenneSontLuesEtDecalees) {
    struct Cas {
        const char* inertie;
        std::size_t derniere;  // N − 2
    };
    for (const Cas& cas : {Cas{"faible", 8}, Cas{"moyenne", 13}, Cas{"forte", 18}}) {
        Simulateur s = Demarrer({"vitesse", "Ouv", cas.inertie, 0, 0, 0});
        // Entries past the window get large distinct values: one read by mistake would swamp the
        // average, and one shifted would be found out of place.
        for (std::size_t i = 0; i < s.Historique.size(); ++i) s.Historique[i] = i <= cas.derniere ? 0.0 : 1000.0 + i;
        Pas(s, 5);
        // derniere + 2 is the window length N, here 10, 15 or 20: the new lag output plus N − 1
        // stored values, all zero at this point.
        const Extended sansHistorique = s.VitesseBrute / (cas.derniere + 2);
        EXPECT_EQ(s.VitesseMoteur, sansHistorique) << cas.inertie;
        EXPECT_EQ(s.Historique[0], static_cast<double>(s.VitesseBrute)) << cas.inertie;
        for (std::size_t i = 1; i <= cas.derniere; ++i) EXPECT_EQ(s.Historique[i], 0.0) << cas.inertie << " " << i;
        for (std::size_t i = cas.derniere + 1; i < s.Historique.size(); ++i) {
            EXPECT_EQ(s.Historique[i], 1000.0 + i) << cas.inertie << " " << i;
        }
        // One more step: the history moves up by one.
        const double precedent = s.Historique[0];
        Pas(s, 5);
        EXPECT_EQ(s.Historique[1], precedent) << cas.inertie;
    }
}

TEST(TypeRegulation, SansTypeLeRetourGardeSaValeur) {
    Simulateur s = Demarrer({"", "fermée", "moyenne", 1, 0, 0});
    s.Retour = 2.5L;
    Pas(s, 5);
    EXPECT_EQ(s.Retour, 2.5L);
    EXPECT_EQ(s.Erreur, 2.5L);
}

TEST(InitialiserPas, RemetLEtatDeDepart) {
    Simulateur s = Demarrer({"position", "fermée", "faible", 1, 1, 1});
    for (int pas = 0; pas < 40; ++pas) Pas(s, 5);
    s.Compteur = 17;
    s.InitialiserPas();
    EXPECT_EQ(s.Erreur, 0.0L);
    EXPECT_EQ(s.ErreurPrecedente, 0.0L);
    EXPECT_EQ(s.SommeErreurs, 0.0L);
    EXPECT_EQ(s.PositionMoteur, 0.0L);
    EXPECT_EQ(s.EntreeMoteur, 0.0L);
    EXPECT_EQ(s.VitesseBrute, 0.0L);
    EXPECT_EQ(s.VitesseMoteur, 0.0L);
    for (double h : s.Historique) EXPECT_EQ(h, 0.0);
    EXPECT_EQ(s.Indice, 0);
    EXPECT_EQ(s.Compteur, 0.0L);
    // A new run repeats the first one exactly.
    Simulateur neuf = Demarrer({"position", "fermée", "faible", 1, 1, 1});
    // The loop would carry forward leftover state that the checks above don't list, so exact
    // equality after 40 steps guards against that too.
    for (int pas = 0; pas < 40; ++pas) {
        Pas(s, 5);
        Pas(neuf, 5);
    }
    EXPECT_EQ(s.PositionMoteur, neuf.PositionMoteur);
    EXPECT_EQ(s.OrdreTotal, neuf.OrdreTotal);
}

// A step that fails throws the platform's error and leaves the state of the
// previous step whole.
struct CasErreurPas {
    const char* nom;
    void (*preparer)(Simulateur&);
    enum { Invalide, Division, Debordement } attendu;
};
void PrintTo(const CasErreurPas& c, std::ostream* os) { *os << c.nom; }

class ErreursDuPas : public ::testing::TestWithParam<CasErreurPas> {};

TEST_P(ErreursDuPas, LeveEtNeChangeRien) {
    const CasErreurPas& cas = GetParam();
    Simulateur s = Demarrer({"vitesse", "fermée", "faible", 1, 0.5L, 0.1L});
    // Five good steps move the state off its starting zeros, so a half-finished update would show.
    for (int pas = 0; pas < 5; ++pas) Pas(s, 5);
    cas.preparer(s);
    // Copied after preparer, as the altered fields belong to the state that must survive the
    // failure.
    const Simulateur avant = s;
    switch (cas.attendu) {
        case CasErreurPas::Invalide: EXPECT_THROW(s.SimulerPas(), EInvalidOp); break;
        case CasErreurPas::Division: EXPECT_THROW(s.SimulerPas(), EZeroDivide); break;
        case CasErreurPas::Debordement: EXPECT_THROW(s.SimulerPas(), EOverflow); break;
    }
    EXPECT_EQ(s.Retour, avant.Retour);
    EXPECT_EQ(s.Erreur, avant.Erreur);
    EXPECT_EQ(s.ErreurPrecedente, avant.ErreurPrecedente);
    EXPECT_EQ(s.SommeErreurs, avant.SommeErreurs);
    EXPECT_EQ(s.OrdreP, avant.OrdreP);
    EXPECT_EQ(s.OrdreD, avant.OrdreD);
    EXPECT_EQ(s.OrdreI, avant.OrdreI);
    EXPECT_EQ(s.OrdreTotal, avant.OrdreTotal);
    EXPECT_EQ(s.PositionMoteur, avant.PositionMoteur);
    EXPECT_EQ(s.EntreeMoteur, avant.EntreeMoteur);
    EXPECT_EQ(s.VitesseBrute, avant.VitesseBrute);
    EXPECT_EQ(s.VitesseMoteur, avant.VitesseMoteur);
    EXPECT_EQ(s.Historique, avant.Historique);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, ErreursDuPas,
    ::testing::Values(
        // A lag state beyond the double range overflows when it enters the history.
        CasErreurPas{"EtatHorsDouble",
                     [](Simulateur& s) {
                         // The next lag output is still near 7.5e399, which 80 bits can hold; only
                         // its copy into the double history is out of range.
                         s.VitesseBrute = 1e400L;
                         s.Consigne = 5;
                     },
                     CasErreurPas::Debordement},
        CasErreurPas{"DeriveeHorsFormat",
                     [](Simulateur& s) {
                         // With an error change near 5000, the term is about 5000 × 1e4931 / 0.05
                         // = 1e4936, above the 80-bit maximum of about 1.19e4932.
                         s.Kd = 1e4931L;
                         s.Consigne = 5000;
                     },
                     CasErreurPas::Debordement},
        CasErreurPas{"PeriodeNulleDivise",
                     [](Simulateur& s) {
                         // open loop, so the infinite derivative stops there
                         s.Te = 0;
                         s.Boucle = "Ouv";
                         // The error changes from the last step, so the derivative divides a
                         // nonzero value by 0; 0 / 0 would raise the invalid flag instead.
                         s.Consigne = 6;
                     },
                     CasErreurPas::Division},
        CasErreurPas{"ConsigneInfinieMoinsInfini",
                     [](Simulateur& s) {
                         s.Consigne = std::numeric_limits<Extended>::infinity();
                         s.Retour = 0;
                         // An infinite error raises no flag by itself; adding it to this −infinity
                         // is the invalid operation.
                         s.SommeErreurs = -s.Consigne;
                     },
                     CasErreurPas::Invalide}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
