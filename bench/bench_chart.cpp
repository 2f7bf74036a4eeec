#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/chart.h"

// Painting charts of the size the program shows, with five curves of 1901
// points (95 s at 50 ms). Goals: one chart under 2 ms, ten under 20 ms.

namespace {

QApplication& Application() {
    static int argc = 1;
    static char nom[] = "bench_chart";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
}

std::unique_ptr<TChart> ChartRempli(QSize taille) {
    auto chart = std::make_unique<TChart>();
    chart->resize(taille);
    chart->Title = QStringLiteral("Consigne/Retour");
    chart->BottomAxis().SetMaximum(30);
    chart->BottomAxis().Title = QStringLiteral("temps (seconde)");
    chart->LeftAxis().Title = QStringLiteral("retour (volts)");
    const QColor couleurs[] = {Qt::red, Qt::blue, Qt::black, QColor(255, 0, 128), QColor(255, 0, 128)};
    for (int s = 0; s < 5; ++s) {
        TFastLineSeries* serie = chart->AjouterSerie(QStringLiteral("s%1").arg(s), couleurs[s], s < 2);
        for (int k = 0; k <= 1900; ++k) {
            serie->AddXY(k * 0.05, 5 + 4 * std::sin(k * 0.01 * (s + 1)));
        }
    }
    return chart;
}

void Peindre(TChart& chart, QImage& image) {
    QPainter painter(&image);
    chart.draw(painter, chart.rect());
}

// The geometry is already laid out: a repaint of an unchanged chart.
void BM_UnGraphe(benchmark::State& state) {
    Application();
    auto chart = ChartRempli(QSize(572, 880));
    QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Peindre(*chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_UnGraphe)->Unit(benchmark::kMillisecond);

// After the ranges changed (a zoom step, a menu command): laid out again, then painted.
void BM_UnGrapheApresChangement(benchmark::State& state) {
    Application();
    auto chart = ChartRempli(QSize(572, 880));
    QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
    double fin = 30;
    for (auto _ : state) {
        fin = fin == 30 ? 29 : 30;
        chart->BottomAxis().SetMaximum(fin);
        Peindre(*chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_UnGrapheApresChangement)->Unit(benchmark::kMillisecond);

// The analysis window's ten charts, each newly filled, as at its opening.
void BM_DixGraphes(benchmark::State& state) {
    Application();
    std::vector<std::unique_ptr<TChart>> charts;
    std::vector<QImage> images;
    for (int i = 0; i < 10; ++i) {
        charts.push_back(ChartRempli(QSize(640, 190)));
        charts.back()->LegendVisible = false;
        charts.back()->Title.clear();
        images.emplace_back(charts.back()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    double fin = 20;
    for (auto _ : state) {
        fin = fin == 20 ? 19 : 20;
        for (int i = 0; i < 10; ++i) {
            charts[static_cast<std::size_t>(i)]->BottomAxis().SetMaximum(fin);
            Peindre(*charts[static_cast<std::size_t>(i)], images[static_cast<std::size_t>(i)]);
        }
        benchmark::DoNotOptimize(images.front().constBits());
    }
}
BENCHMARK(BM_DixGraphes)->Unit(benchmark::kMillisecond);

}  // namespace
