// One repaint of the orbit diagram window at 1,200 x 700 diagram pixels (the
// picture, strip, axes, cascade marks, markers and status line), beside a
// yardstick: the same two images and fills drawn straight on a QPainter,
// the bulk of any repaint. The ratio shows what the painting code costs
// beyond the pixels it has to copy. Run by hand:
//   QT_QPA_PLATFORM=offscreen orbit_paint_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>

#include "orbit_link.h"
#include "orbit_window.h"

namespace tarvel {

namespace {

constexpr int kDiagramWidth = 1200;
constexpr int kDiagramHeight = 700;

class StillLink : public OrbitDiagramLink {
  public:
    double X0() const override { return 0.9; }
    void SetR(double) override {}
    void RunPlanePlot() override {}
};

// The window shown with its diagram drawn, made once for all benchmarks and
// closed by main before the application goes.
std::unique_ptr<OrbitWindow> g_window;

OrbitWindow& Window() {
    static StillLink link;
    if (!g_window) {
        g_window = [] {
            auto made = std::make_unique<OrbitWindow>(link);
            made->resize(kDiagramWidth + OrbitWindow::kLeftMargin + OrbitWindow::kRightMargin,
                         kDiagramHeight + OrbitWindow::kTopMargin + OrbitWindow::kStripGap +
                             OrbitWindow::kStripHeight + OrbitWindow::kTickLabelHeight +
                             OrbitWindow::kStatusHeight);
            made->show();
            made->SetMarkerR(3.57);
            made->SetExplorerMarkerR(3.83);
            made->OnToggleCascadeMarks();
            const QDeadlineTimer deadline(120000);
            while (made->IsComputing() || !made->Drawn()) {
                if (deadline.hasExpired()) {
                    std::abort();
                }
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            }
            return made;
        }();
    }
    return *g_window;
}

QImage Target(const OrbitWindow& window) {
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void WindowRepaint(benchmark::State& state) {
    OrbitWindow& window = Window();
    QImage image = Target(window);
    for (auto _ : state) {
        window.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(WindowRepaint)->Unit(benchmark::kMillisecond);

void YardstickImagesOnly(benchmark::State& state) {
    OrbitWindow& window = Window();
    QImage image = Target(window);
    const OrbitWindow::DrawnDiagram& drawn = *window.Drawn();
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(0xfa, 0xfa, 0xfa));
        painter.drawImage(QRectF(window.DiagramRect()), drawn.density);
        painter.drawImage(QRectF(window.StripRect()), drawn.strip);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(YardstickImagesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tarvel

// A window needs a QApplication before the first benchmark runs.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tarvel::g_window.reset();
    return 0;
}
