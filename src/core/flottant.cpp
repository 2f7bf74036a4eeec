#include "core/flottant.h"

#include <cfenv>

#include "core/exceptions.h"

namespace {

constexpr int DrapeauxErreurs = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#if defined(__x86_64__) || defined(__i386__)
// The flags live in two places: the x87 status word (extended arithmetic and
// every long double to double rounding) and MXCSR (double arithmetic). The C
// library's clear saves and reloads the whole x87 environment, which costs
// more than a simulation step; these few instructions do the same work.
// The bits of both registers sit where FE_INVALID, FE_DIVBYZERO and
// FE_OVERFLOW say.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08);

inline unsigned DrapeauxSse() noexcept {
    unsigned mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}

inline void Effacer() noexcept {
    // fnclex clears every x87 exception flag; inexact and underflow are never
    // looked at, so clearing them too changes nothing.
    asm volatile("fnclex" ::: "memory");
    unsigned mxcsr = DrapeauxSse();
    if (mxcsr & DrapeauxErreurs) {
        mxcsr &= ~static_cast<unsigned>(DrapeauxErreurs);
        asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
    }
}

inline int Leves() noexcept {
    unsigned short etat;
    asm volatile("fnstsw %0" : "=m"(etat) : : "memory");
    return static_cast<int>((etat | DrapeauxSse()) & DrapeauxErreurs);
}
#else
inline void Effacer() noexcept { std::feclearexcept(DrapeauxErreurs); }
inline int Leves() noexcept { return std::fetestexcept(DrapeauxErreurs); }
#endif

}  // namespace

void EffacerDrapeauxFlottants() noexcept { Effacer(); }

void VerifierDrapeauxFlottants() {
    const int leves = Leves();
    if (leves == 0) return;
    Effacer();
    if (leves & FE_INVALID) throw EInvalidOp(Messages::OperationIncorrecte);
    if (leves & FE_DIVBYZERO) throw EZeroDivide(Messages::DivisionParZero);
    throw EOverflow(Messages::Debordement);
}
