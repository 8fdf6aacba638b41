// The cost of one paint into the window's backing image: the display list is
// recorded and then played onto a QImage, pauses skipped (the QImage surface's
// Sleep does nothing). Run by hand: QT_QPA_PLATFORM=offscreen paint_bench
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>

#include "paint_record.h"
#include "recording_surface.h"
#include "run_record.h"
#include "run_setup.h"
#include "surface_qt.h"

namespace tarvel {

namespace {

std::unique_ptr<RunRecord> MakeRun(int format, double r, double x0, int optionFlag) {
    auto record = std::make_unique<RunRecord>();
    PrepareRun(
        *record, format, 5, r, x0, optionFlag, 1024, [](const std::string&) {},
        [](int) { std::abort(); });
    return record;
}

void PaintIntoImage(benchmark::State& state, const RunRecord& record, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::size_t calls = 0;
    for (auto _ : state) {
        RecordingSurface recording;
        PaintRunRecord(recording, record, width, height);
        QImageSurface dc(image);
        for (const SurfaceCall& call : recording.Calls()) {
            Replay(call, dc);
        }
        calls = recording.Calls().size();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["calls"] = static_cast<double>(calls);
}

// Three runs of 300 points on a 1004 x 200 client (a 1024-pixel screen).
void WavePaint(benchmark::State& state) {
    const auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 1);
    PaintIntoImage(state, *record, 1004, 200);
}
BENCHMARK(WavePaint)->Unit(benchmark::kMicrosecond);

// 98 steps of r = 3.8 with their curve, labels and summary, without pauses.
void PlanePaint(benchmark::State& state) {
    const auto record = MakeRun(FORMAT_PLANE, 3.8, 0.9, 0);
    PaintIntoImage(state, *record, 400, 400);
}
BENCHMARK(PlanePaint)->Unit(benchmark::kMicrosecond);

// 30 rows of three values: text only.
void ValuesPaint(benchmark::State& state) {
    const auto record = MakeRun(FORMAT_VALUES, 3.8, 0.9, 1);
    PaintIntoImage(state, *record, 300, 600);
}
BENCHMARK(ValuesPaint)->Unit(benchmark::kMicrosecond);

// The recording alone, for the share of the paint that is not pixels.
void WaveRecordOnly(benchmark::State& state) {
    const auto record = MakeRun(FORMAT_WAVE, 3.8, 0.9, 1);
    for (auto _ : state) {
        RecordingSurface recording;
        PaintRunRecord(recording, *record, 1004, 200);
        benchmark::DoNotOptimize(recording.Calls().data());
    }
}
BENCHMARK(WaveRecordOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace tarvel
