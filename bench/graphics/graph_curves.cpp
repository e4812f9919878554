// The graph's curves at the profile limit, as the panes draw them: 750,000 heights at equal steps
// over a window-sized plot, and a 375,000-line spectrum over a logarithmic axis (offscreen).
#include "graphics/ClickableProfileGraph.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

QGuiApplication& App() {
    static int argc = 1;
    static char name[] = "bench_graph_curves";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(argc, argv);
    return app;
}

// The heights follow the profile benchmark's shape without the tilt, with a seed of 42; they stay
// within about ±3.85, inside the graph's y range of -4 to 4.
std::vector<double> Heights(int n) {
    std::vector<double> z(static_cast<std::size_t>(n));
    unsigned long long state = 42;
    for (int i = 0; i < n; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        const double x = i * 0.0001;
        z[static_cast<std::size_t>(i)] = 3.0 * std::sin(2.0 * M_PI * x / 2.5) + 0.8 * std::sin(2.0 * M_PI * x / 0.07) + 0.1 * noise;
    }
    return z;
}

void Prepare(rg::CClickableProfileGraph& g, QImage& image, bool logarithmic, double xMin, double xMax) {
    g.plotRect = {70, 20, image.width() - 20, image.height() - 40};
    g.xLabelBand = {70, image.height() - 38, image.width() - 20, image.height() - 2};
    g.yLabelBand = {3, 20, 69, image.height() - 40};
    g.logarithmicX = logarithmic;
    g.xMinimum = xMin;
    g.xMaximum = xMax;
    g.SetYAxis(true, -4.0, 4.0);
    QPainter painter(&image);
    // The frame and axes are drawn once, outside the timed loop; every iteration then plots its
    // curve over this same image.
    g.Draw(painter);
}

void BM_PlotHeights750k(benchmark::State& state) {
    App();
    const std::vector<double> z = Heights(750000);
    QImage image(1500, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    rg::CClickableProfileGraph g;
    Prepare(g, image, false, 0.0, 75.0);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0, 0, 192), 1));
        // Starting at 0 with a step of 0.0001 covers 0 to 75, which matches the x range set in
        // Prepare.
        g.PlotHeights(painter, z.data(), static_cast<int>(z.size()), 0.0, 0.0001, false);
    }
}
BENCHMARK(BM_PlotHeights750k)->Unit(benchmark::kMillisecond);

void BM_PlotLogXSpectrum375k(benchmark::State& state) {
    App();
    const int n = 375000;
    std::vector<double> wavelength(static_cast<std::size_t>(n)), amplitude = Heights(n);
    // Wavelengths run from 75 (i = 0) down to 0.0002 (i = 374999), which matches the axis range
    // 0.0002 to 75.
    for (int i = 0; i < n; ++i) wavelength[static_cast<std::size_t>(i)] = 75.0 / (i + 1);
    QImage image(700, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    rg::CClickableProfileGraph g;
    Prepare(g, image, true, 0.0002, 75.0);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0, 0, 128), 1));
        // Starting at the second element leaves out the 75 wavelength, so 374,999 lines are
        // plotted, from 37.5 down to 0.0002.
        g.PlotLogX(painter, wavelength.data() + 1, amplitude.data() + 1, n - 1);
    }
}
BENCHMARK(BM_PlotLogXSpectrum375k)->Unit(benchmark::kMillisecond);

} // namespace
