#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

#include "forms/Ukorvanel.h"
#include "platform/application.h"

namespace {

void InitialiserApplication() {
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "bench_run";
    static char* argv[] = {nom, nullptr};
    new TApplication(argc, argv);
}

// A shown main window with a sine run set up, as "Début" leaves it before its loop.
std::unique_ptr<TForm1> FenetrePrete() {
    InitialiserApplication();
    auto f = std::make_unique<TForm1>();
    Form1 = f.get();
    f->FormCreate();
    f->show();
    Application->ProcessMessages();
    f->vitessesystmenaturellementstable1Click();
    f->Button2Click();
    f->Edit1->setText(QStringLiteral("1"));
    f->Edit2->setText(QStringLiteral("0.05"));
    f->Edit3->setText(QStringLiteral("0.5"));
    f->Edit4->setText(QStringLiteral("0.2"));
    f->LireCorrecteurs();
    f->LireConsigne();
    f->EffacerMemoire();
    f->InitialiserPas();
    Application->ProcessMessages();
    return f;
}

// One step of a run without its 45 ms pause: setpoint, step, record, the four
// gauges and the message handling. Goal: well under 1 ms.
void BM_PasDeCourse(benchmark::State& state) {
    auto f = FenetrePrete();
    for (auto _ : state) {
        f->CalculerConsigne();
        f->SimulerPas();
        f->Memoriser();
        f->Gauge1->SetProgress(f->Memoire[CanalConsigne][f->Indice]);
        f->Gauge3->SetProgress(f->Memoire[CanalConsigne][f->Indice]);
        f->Gauge2->SetProgress(f->Memoire[CanalRetour][f->Indice]);
        f->Gauge4->SetProgress(f->Memoire[CanalRetour][f->Indice]);
        Application->ProcessMessages();
    }
    Form1 = nullptr;
}
BENCHMARK(BM_PasDeCourse)->Unit(benchmark::kMicrosecond);

// The plot at the end of a run and the chart's next drawing. Goal: under 10 ms.
void BM_TracerGrapheEtRedessiner(benchmark::State& state) {
    auto f = FenetrePrete();
    for (int k = 0; k < 1999; ++k) {
        f->CalculerConsigne();
        f->SimulerPas();
        f->Memoriser();
    }
    for (auto _ : state) {
        f->TracerGraphe();
        f->Chart1->repaint();
    }
    Form1 = nullptr;
}
BENCHMARK(BM_TracerGrapheEtRedessiner)->Unit(benchmark::kMillisecond);

}  // namespace
