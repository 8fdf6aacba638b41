// Text in the orbit and explorer windows' figures keeps its size relative to
// the plot on every device: PNG at the screen's ratio and at twice it, SVG,
// PDF and a printed page (a PDF file stands in for the printer). Each figure
// is made through the window's keys, rasterised, and its line under the plot
// measured against the figure's height.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "explorer_window.h"
#include "figure_through_keys.h"
#include "orbit_window.h"
#include "orbit_window_fixture.h"
#include "spin_until.h"

namespace tarvel {
namespace {

using namespace figure_through_keys;

// The ink of the line under the plot in window pixels: the height and width
// of the dark pixels in the bottom `barHeight` window pixels of the figure,
// which is the page's part that is not white.
struct Ink {
    double height = 0;
    double width = 0;
};
std::optional<Ink> LineInk(const QImage& image, QSize window, int barHeight) {
    QRect figure;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff) {
                figure |= QRect(x, y, 1, 1);
            }
        }
    }
    if (figure.isEmpty()) {
        return std::nullopt;
    }
    const double scale = static_cast<double>(figure.height()) / window.height();
    QRect ink;
    const int barTop = figure.bottom() + 1 - static_cast<int>(barHeight * scale);
    for (int y = barTop; y <= figure.bottom(); ++y) {
        for (int x = figure.left(); x <= figure.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return Ink{ink.height() / scale, ink.width() / scale};
}

// Each output's line under the plot against PNG's, at the window's size.
void ExpectTextKeepsItsSize(QWidget& window, FakeServices& services, int barHeight) {
    const QTemporaryDir folder;
    const std::optional<Ink> png =
        LineInk(Figure(window, services, Output::Png, folder, 1), window.size(), barHeight);
    ASSERT_TRUE(png);
    ASSERT_GT(png->height, 8);
    ASSERT_GT(png->width, 100);
    for (const Output output : {Output::PngDouble, Output::Svg, Output::Pdf, Output::Printed}) {
        SCOPED_TRACE(NameOf(output));
        const QImage image = Figure(window, services, output, folder, 4);
        if (image.isNull() && (output == Output::Pdf || output == Output::Printed) &&
            !CanRasterisePdf()) {
            continue;  // no pdftoppm: CMake said so
        }
        const std::optional<Ink> ink = LineInk(image, window.size(), barHeight);
        ASSERT_TRUE(ink);
        // The height to antialiasing at either end of about 11 pixels of
        // ink; the width, hundreds of pixels long, to 3 %.
        EXPECT_NEAR(ink->height, png->height, 1.5);
        EXPECT_NEAR(ink->width / png->width, 1.0, 0.03);
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST(FigureTextSize, OrbitWindowsLineUnderThePlotIsTheSameOnEveryDevice) {
    FakeLink link;
    OrbitWindow window(link);
    window.resize(WindowSizeFor(kWidth, kHeight));
    FakeServices services;
    window.EnableFigureKeys(services);
    window.show();
    ASSERT_TRUE(SpinUntil([&] { return !window.IsComputing() && window.Drawn(); }));
    ExpectTextKeepsItsSize(window, services, OrbitWindow::kStatusHeight);
}

TEST(FigureTextSize, ExplorersStatusLineIsTheSameOnEveryDevice) {
    ExplorerLinkStub link;
    ExplorerWindow window(link);
    window.resize(900, 600);
    FakeServices services;
    window.EnableFigureKeys(services);
    window.show();
    ASSERT_TRUE(SpinUntil([&] { return window.ShownFrame() != nullptr; }));
    ExpectTextKeepsItsSize(window, services, window.Layout().status.height());
}

}  // namespace
}  // namespace tarvel
