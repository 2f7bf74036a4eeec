#pragma once
#include <type_traits>

// 80-bit extended arithmetic with the errors raised from the IEEE status flags.
using Extended = long double;

// Clears the sticky invalid, divide-by-zero and overflow flags.
void EffacerDrapeauxFlottants() noexcept;

// Throws EInvalidOp, EZeroDivide or EOverflow when the matching flag was raised
// since the last clear (invalid first, then division, then overflow); clears them.
void VerifierDrapeauxFlottants();

// Passes a computed value through memory: the operation that produced it is
// then done before the next flag check, and the compiler can neither fold it
// away nor move it past the check.
template <typename T>
inline T Sceller(T valeur) noexcept {
    volatile T copie = valeur;
    return copie;
}

// Runs f with the flags cleared before and checked after; returns its result.
template <typename F>
auto Calculer(F&& f) -> decltype(f()) {
    EffacerDrapeauxFlottants();
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        VerifierDrapeauxFlottants();
    } else {
        auto r = f();
        if constexpr (std::is_arithmetic_v<decltype(r)>) r = Sceller(r);
        VerifierDrapeauxFlottants();
        return r;
    }
}
