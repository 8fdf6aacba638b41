// One whole update of the explorer at N = 1,000 in a 1,200 x 800 window: the
// frame (iteration, fixed points of f^k, histogram, period and λ) and the
// painting of the three panels and the status line into an image, as a paint
// of the window does it. Each repetition is one update, so the repetitions'
// spread gives the 95th percentile. Run by bench/run_explorer_bench.sh.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "explorer_model.h"
#include "explorer_panels.h"
#include "explorer_text.h"

namespace tarvel {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 800;

double Percentile95(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
}

void WholeUpdate(benchmark::State& state, int k, double r) {
    const ExplorerLayout layout = ExplorerPanelLayout(QSize(kWidth, kHeight));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    ExplorerState explorer{r, 0.9, k, 1000};
    for (auto _ : state) {
        // A new r each time, as a sweep gives.
        explorer = MoveR(explorer, 1, ExplorerStep::Fine);
        const auto frame = ComputeExplorerFrame(ExplorerRequestFor(explorer, layout, 1.0));
        QPainter painter(&image);
        PaintExplorerPanels(painter, layout, &*frame,
                            QString::fromStdString(ExplorerStatusText(explorer, &*frame)));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void ChaoticUpdate(benchmark::State& state) {
    WholeUpdate(state, 1, 3.8);
}
BENCHMARK(ChaoticUpdate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p95", Percentile95);

// The eighth iterate at r = 4: 256 humps and 256 fixed points.
void EighthIterateUpdate(benchmark::State& state) {
    WholeUpdate(state, 8, 3.99);
}
BENCHMARK(EighthIterateUpdate)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("p95", Percentile95);

// The shares of an update: the frame alone and the painting alone.
void FrameOnly(benchmark::State& state) {
    const ExplorerLayout layout = ExplorerPanelLayout(QSize(kWidth, kHeight));
    ExplorerState explorer{3.99, 0.9, static_cast<int>(state.range(0)), 1000};
    for (auto _ : state) {
        explorer = MoveR(explorer, 1, ExplorerStep::Fine);
        benchmark::DoNotOptimize(ComputeExplorerFrame(ExplorerRequestFor(explorer, layout, 1.0)));
    }
}
BENCHMARK(FrameOnly)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void PaintOnly(benchmark::State& state) {
    const ExplorerLayout layout = ExplorerPanelLayout(QSize(kWidth, kHeight));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const ExplorerState explorer{3.99, 0.9, static_cast<int>(state.range(0)), 1000};
    const auto frame = ComputeExplorerFrame(ExplorerRequestFor(explorer, layout, 1.0));
    const QString status = QString::fromStdString(ExplorerStatusText(explorer, &*frame));
    for (auto _ : state) {
        QPainter painter(&image);
        PaintExplorerPanels(painter, layout, &*frame, status);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PaintOnly)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvel
