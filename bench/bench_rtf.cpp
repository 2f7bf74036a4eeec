// Reading rich text: time grows linearly with the document's size, hostile
// nesting included. Goal: a help document of 10 kB read in under 5 ms.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/application.h"
#include "platform/rtf.h"

namespace {

void InitialiserApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "bench_rtf";
    static char* argv[] = {nom, nullptr};
    new TApplication(argc, argv);
}

// Paragraphs as the help documents write them: a bullet, bold and coloured
// words, accents in hexadecimal.
QByteArray Document(int paragraphes) {
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue128;\\red128\\green0\\blue0;}\n";
    for (int i = 0; i < paragraphes; ++i) {
        rtf += "\\pard\\fi-284\\li568\\tx568\\sa60\\plain\\fs22 \\bullet\\tab Le {\\b gain} {\\cf2 Kp} "
               "r\\'e9duit l'{\\i erreur} statique\\u8364?.\\par\n";
    }
    return rtf + "}";
}

void BM_LireDocument(benchmark::State& state) {
    InitialiserApplication();
    const QByteArray rtf = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor curseur(&doc);
        benchmark::DoNotOptimize(LecteurRtf::Lire(rtf, curseur));
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LireDocument)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);

// Nesting far beyond the bound: the groups past it are skipped, in one pass.
void BM_ImbricationHostile(benchmark::State& state) {
    InitialiserApplication();
    const int n = static_cast<int>(state.range(0));
    const QByteArray rtf = "{\\rtf1 " + QByteArray(n, '{') + "\\b x" + QByteArray(n, '}') + "}";
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor curseur(&doc);
        benchmark::DoNotOptimize(LecteurRtf::Lire(rtf, curseur));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImbricationHostile)->RangeMultiplier(8)->Range(1024, 1 << 21)->Complexity(benchmark::oN);

}  // namespace
