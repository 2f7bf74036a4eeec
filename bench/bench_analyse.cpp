// Opening the analysis window after a full run: the three scales, 22 series
// of 1901 points and the first paint of the ten charts. Goal: under 50 ms.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QPixmap>

#include "forms/Uanalyse.h"
#include "forms/Ukorvanel.h"
#include "platform/application.h"
#include "platform/form.h"

namespace {

TApplication& Appli() {
    static int argc = 1;
    static char nom[] = "bench_analyse";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static TApplication app(argc, argv);
    return app;
}

void BM_OuvertureAnalyse(benchmark::State& state) {
    Appli();
    if (Form1 == nullptr) {
        Form1 = new TForm1;
        Form1->FormCreate();
    }
    // A full record of a step response with every channel busy.
    for (int c = 0; c < NombreCanaux; ++c) {
        for (int i = 1; i < NombreEchantillons; ++i) Form1->Memoire[c][i] = (c + 1) * 50 + (i * 37 + c * 11) % 400 - 200;
    }
    // Laid out and painted at the size of a 1280 × 1024 desktop, whatever the
    // offscreen screen is.
    Screen::ImposerPourTests(QRect(0, 0, 1280, 1024));
    TForm2 fenetre;
    fenetre.FormCreate();
    fenetre.Show();
    fenetre.setWindowState(Qt::WindowNoState);
    fenetre.setGeometry(0, 0, 1280, 1024);
    state.counters["largeur"] = fenetre.grab().width();
    for (auto _ : state) {
        fenetre.FormShow();
        QPixmap image = fenetre.grab();
        benchmark::DoNotOptimize(image);
    }
    fenetre.hide();
    Screen::ImposerPourTests(std::nullopt);
}
BENCHMARK(BM_OuvertureAnalyse)->Unit(benchmark::kMillisecond);

}  // namespace
