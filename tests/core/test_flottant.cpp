/*
 * Checks how floating-point status flags turn into exceptions. Each parameterised case clears the
 * flags, runs one operation whose operands are read at run time, then expects
 * VerifierDrapeauxFlottants to throw the matching error or nothing. Further tests fix the priority
 * between several raised flags and the clear, run, check cycle that Calculer wraps around a
 * callable. The flags outlive the operation that raised them, so a check means something only if a
 * clear came before.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

#include "core/exceptions.h"
#include "core/flottant.h"

namespace {

// Operands read through volatile, so the operations happen at run time.
volatile long double Zero = 0.0L;
volatile long double Un = 1.0L;
volatile long double Plus = LDBL_MAX;
volatile long double MoinsUn = -1.0L;
volatile long double Minuscule = LDBL_MIN;
volatile double ZeroDouble = 0.0;
volatile double UnDouble = 1.0;
// 1e400 fits the 80-bit format but exceeds the double maximum, about 1.8e308, so narrowing it
// overflows.
volatile long double HorsDouble = 1e400L;

enum class Attendu { Rien, Invalide, Division, Debordement };

struct CasDrapeau {
    const char* nom;
    std::function<void()> operation;
    Attendu attendu;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages.
void PrintTo(const CasDrapeau& c, std::ostream* os) { *os << c.nom; }

// The volatile store makes the result observable, so the compiler can't drop the operation and the
// flag it raises.
void Garder(long double x) { volatile long double puits = x; (void)puits; }
void GarderDouble(double x) { volatile double puits = x; (void)puits; }

class Drapeaux : public ::testing::TestWithParam<CasDrapeau> {};

TEST_P(Drapeaux, LeveLErreurDuDrapeau) {
    const CasDrapeau& cas = GetParam();
    // Flags are sticky: without this clear, one raised earlier would be taken for this case's.
    EffacerDrapeauxFlottants();
    cas.operation();
    switch (cas.attendu) {
        case Attendu::Rien:
            EXPECT_NO_THROW(VerifierDrapeauxFlottants());
            break;
        case Attendu::Invalide:
            try {
                VerifierDrapeauxFlottants();
                FAIL() << "aucune erreur";
            } catch (const EInvalidOp& e) {
                EXPECT_EQ(e.Message(), "Opération en virgule flottante incorrecte");
            }
            break;
        case Attendu::Division:
            try {
                VerifierDrapeauxFlottants();
                FAIL() << "aucune erreur";
            } catch (const EZeroDivide& e) {
                EXPECT_EQ(e.Message(), "Division par zéro en virgule flottante");
            }
            break;
        case Attendu::Debordement:
            try {
                VerifierDrapeauxFlottants();
                FAIL() << "aucune erreur";
            } catch (const EOverflow& e) {
                EXPECT_EQ(e.Message(), "Débordement en virgule flottante");
            }
            break;
    }
    // The check clears what it reported.
    EXPECT_NO_THROW(VerifierDrapeauxFlottants());
}

// InfiniMoinsInfini raises two flags, since Plus * 2 overflows before the subtraction of
// infinities is invalid; the invalid error wins. Minuscule / 1e10 falls below the smallest normal
// value and Un / 3 is rounded: underflow and inexact are expected to throw nothing.
INSTANTIATE_TEST_SUITE_P(
    Operations, Drapeaux,
    ::testing::Values(
        CasDrapeau{"ZeroSurZero", [] { Garder(Zero / Zero); }, Attendu::Invalide},
        CasDrapeau{"RacineNegative", [] { Garder(std::sqrt(MoinsUn)); }, Attendu::Invalide},
        CasDrapeau{"InfiniMoinsInfini", [] { Garder((Plus * 2) - (Plus * 2)); }, Attendu::Invalide},
        CasDrapeau{"UnSurZero", [] { Garder(Un / Zero); }, Attendu::Division},
        CasDrapeau{"UnSurZeroEnDouble", [] { GarderDouble(UnDouble / ZeroDouble); }, Attendu::Division},
        CasDrapeau{"MaximumFoisDeux", [] { Garder(Plus * 2); }, Attendu::Debordement},
        CasDrapeau{"ArrondiVersDouble", [] { GarderDouble(static_cast<double>(HorsDouble)); }, Attendu::Debordement},
        CasDrapeau{"SousDepassement", [] { Garder(Minuscule / 1e10L); }, Attendu::Rien},
        CasDrapeau{"Inexact", [] { Garder(Un / 3); }, Attendu::Rien},
        CasDrapeau{"AucuneOperation", [] {}, Attendu::Rien}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST(Drapeaux, InvalideAvantDivisionAvantDebordement) {
    EffacerDrapeauxFlottants();
    Garder(Plus * 2);
    Garder(Un / Zero);
    EXPECT_THROW(VerifierDrapeauxFlottants(), EZeroDivide);
    EffacerDrapeauxFlottants();
    Garder(Plus * 2);
    Garder(Un / Zero);
    Garder(Zero / Zero);
    EXPECT_THROW(VerifierDrapeauxFlottants(), EInvalidOp);
    // One throw clears all three flags, not just the invalid one it reported.
    EXPECT_NO_THROW(VerifierDrapeauxFlottants());
}

TEST(Drapeaux, EffacerOublieUnDrapeauAncien) {
    Garder(Un / Zero);
    EffacerDrapeauxFlottants();
    EXPECT_NO_THROW(VerifierDrapeauxFlottants());
}

TEST(Calculer, EffaceAvantEtVerifieApres) {
    Garder(Un / Zero);  // stale, from before: not this calculation's error
    EXPECT_EQ(Calculer([] { return Un + Un; }), 2.0L);
    // The callable itself only returns an infinity; the check that follows it turns the flag into
    // the exception.
    EXPECT_THROW(Calculer([] { return Plus * 4; }), EOverflow);
    EXPECT_THROW(Calculer([] { Garder(Zero / Zero); }), EInvalidOp);
}

}  // namespace
