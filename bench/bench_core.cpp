#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/nombres.h"
#include "core/simulation.h"

// Every allocation of the process is counted, so a step that allocates shows
// up in the "allocations" counter.
namespace {
std::atomic<long long> Allocations{0};
}

// The replacement pair works on malloc and free, which the compiler cannot see match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t taille) {
    ++Allocations;
    if (void* p = std::malloc(taille == 0 ? 1 : taille)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A closed-loop speed run with a sine setpoint, the settings a class uses.
Simulateur SimulateurRealiste(const char* forme) {
    Simulateur s;
    s.TypeRegulation = "vitesse";
    s.Boucle = "fermée";
    s.Inertie = "moyenne";
    s.Kp = 0.8L;
    s.Kd = 0.05L;
    s.Ki = 0.5L;
    s.FormeConsigne = forme;
    s.Frequence = 0.2L;
    s.Periode = 1 / s.Frequence;
    s.ValeurMoyenne = 3;
    s.Amplitude = 1;
    s.AmplitudeEchelon = 5;
    s.EffacerMemoire();
    s.InitialiserPas();
    return s;
}

void UnPas(benchmark::State& state, const char* forme) {
    Simulateur s = SimulateurRealiste(forme);
    const long long avant = Allocations.load();
    for (auto _ : state) {
        s.CalculerConsigne();
        s.SimulerPas();
        s.Memoriser();
        benchmark::DoNotOptimize(s.Memoire[CanalRetour][static_cast<std::size_t>(s.Indice)]);
    }
    const long long pendant = Allocations.load() - avant;
    state.counters["allocations"] = static_cast<double>(pendant);
    state.counters["allocations_par_pas"] =
        benchmark::Counter(static_cast<double>(pendant), benchmark::Counter::kAvgIterations);
}

void BM_PasSinus(benchmark::State& state) { UnPas(state, "sin"); }
void BM_PasTriangle(benchmark::State& state) { UnPas(state, "triang"); }
void BM_PasCarre(benchmark::State& state) { UnPas(state, "carr"); }
void BM_PasEchelon(benchmark::State& state) { UnPas(state, "echelon"); }

void BM_EffacerMemoire(benchmark::State& state) {
    Simulateur s;
    for (auto _ : state) {
        s.EffacerMemoire();
        benchmark::DoNotOptimize(s.Memoire);
    }
}

}  // namespace

BENCHMARK(BM_PasSinus);
BENCHMARK(BM_PasTriangle);
BENCHMARK(BM_PasCarre);
BENCHMARK(BM_PasEchelon);
BENCHMARK(BM_EffacerMemoire);
