// The page draws a picture from the display list's bytes, recorded with the
// desktop's metrics: the orbit diagram and the explorer, in the states whose
// painting differs (the diagram current or an older one stretched, markers,
// rubber band; the explorer's frames), replayed from bytes on the QPainter
// backend equal what the backend paints directly, pixel for pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "explorer_panels_picture.h"
#include "orbit_diagram_picture.h"
#include "paint_serial.h"
#include "painter_qt.h"
#include "recording_painter.h"

namespace tarvel {

namespace {

// The layouts in this file are fitted to this size: the diagram's status strip starts at y 156 and
// ends at the bottom edge, and the explorer's right panels end at x 234.
constexpr int kWidth = 240;
constexpr int kHeight = 180;

// A new QImage holds uninitialised pixels, so without the fill the places a picture leaves
// unpainted would compare as garbage.
QImage Blank() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Paints `picture` directly, and through a recording turned into bytes and
// back, replayed; both images.
std::pair<QImage, QImage> DirectAndReplayed(const std::function<void(Painter&)>& picture) {
    QImage direct = Blank();
    QImage replayed = Blank();
    QPainter painter(&direct);
    QtPainter backend(painter);
    picture(backend);
    // The recorder is built on the backend, so this second run has to come before `painter` is
    // ended.
    RecordingPainter recorder(backend);
    picture(recorder);
    // The return copies `direct` while `painter` is still in scope, so the painting is finished
    // explicitly first.
    painter.end();
    const auto list = ParseDisplayList(SerialiseDisplayList(recorder.List()));
    EXPECT_TRUE(list);
    // When parsing fails the expectation above has already reported it; the empty result is not
    // dereferenced and `replayed` stays white. The inner painter ends with this block, before the
    // image is returned.
    if (list) {
        QPainter later(&replayed);
        QtPainter laterBackend(later);
        Replay(*list, laterBackend);
    }
    return {direct, replayed};
}

// A diagram's grey picture and a strip of bars, 120 x 80 pixels.
struct Pictures {
    std::vector<std::uint32_t> density;
    std::vector<std::uint32_t> strip;
};

Pictures MakePictures() {
    Pictures pictures;
    for (int row = 0; row < 80; ++row) {
        for (int column = 0; column < 120; ++column) {
            // A slope that changes along both axes, so a shift by a row or a column alters the
            // pixels. It wraps at 256: row 79, column 119 gives 237 + 238 = 475, hence grey 219.
            const auto grey = static_cast<std::uint32_t>((row * 3 + column * 2) % 256);
            pictures.density.push_back(0xff000000u | grey << 16 | grey << 8 | grey);
        }
    }
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 120; ++column) {
            // Six ramps of 20 columns, growing from the top: the first column of a ramp is all
            // white, the last is blue in rows 0 to 18.
            pictures.strip.push_back(row < column % 20 ? 0xff2f5fb0u : 0xffffffffu);
        }
    }
    return pictures;
}

// The frame is given raw pointers into `pictures`, so the caller must keep those vectors alive and
// unchanged while it uses the frame.
OrbitDiagramFrame BaseFrame(const Pictures& pictures) {
    OrbitDiagramFrame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.area = {50, 10, 120, 80};
    frame.strip = {50, 96, 120, 20};
    frame.status = {0, kHeight - 24, kWidth, 24};
    frame.view = kDefaultOrbitView;
    frame.deviceWidth = 120;
    frame.deviceHeight = 80;
    // What was drawn agrees with the wanted view and device size, which makes the base frame
    // current. A row that changes only `view` therefore turns the same pixels into an older
    // diagram.
    frame.drawn.view = kDefaultOrbitView;
    frame.drawn.width = 120;
    frame.drawn.height = 80;
    frame.density = {pictures.density.data(), 120, 80, 120, true};
    frame.lyapunov = {pictures.strip.data(), 120, 20, 120, true};
    frame.line = "r = 3.5   x = 0.5   a status line long enough to be cut short at the end";
    return frame;
}

}  // namespace

TEST(PicturesReplayed, OrbitDiagramFromBytesEqualsItsDirectPaint) {
    const Pictures pictures = MakePictures();
    const OrbitView zoomed{3.2, 3.9, 0.25, 0.75};
    const struct {
        const char* name;
        std::function<void(OrbitDiagramFrame&)> change;
    } rows[] = {
        {"current diagram", [](OrbitDiagramFrame&) {}},
        {"older diagram stretched into a zoomed view",
         [&](OrbitDiagramFrame& f) { f.view = zoomed; }},
        {"markers and a rubber band",
         [](OrbitDiagramFrame& f) {
             f.markerR = 3.3;
             f.explorerR = 3.8;
             f.band = PixelRect{60, 20, 40, 30};
         }},
        {"no diagram yet",
         [](OrbitDiagramFrame& f) {
             f.density = {};
             f.lyapunov = {};
         }},
    };
    for (const auto& row : rows) {
        // Each row changes a fresh frame, so one row's markers or cleared pictures do not reach
        // the next.
        OrbitDiagramFrame frame = BaseFrame(pictures);
        row.change(frame);
        const auto [direct, replayed] =
            DirectAndReplayed([&](Painter& painter) { PaintOrbitDiagram(painter, frame); });
        EXPECT_EQ(direct, replayed) << row.name;
    }
}

TEST(PicturesReplayed, ExplorerPanelsFromBytesEqualTheirDirectPaint) {
    ExplorerFrame frame;
    frame.request.state = ExplorerState{4.0, 0.3, 2, 40};
    for (int i = 0; i <= 40; ++i) {
        // The remainder runs from 0 to 10, so the values stay between 0.05 and 0.95: i = 0 gives
        // 0.05, and i = 3 gives 21 % 11 = 10 and so 0.95.
        frame.series.push_back(0.5 + 0.45 * ((i * 7) % 11 - 5) / 5.0);
    }
    for (int i = 0; i <= 64; ++i) {
        const double x = i / 64.0;
        const double f = 4 * x * (1 - x);
        // The map with r = 4 applied twice, to match k = 2 in the state and f^2 in the title. At x
        // = 0.25, f is 0.75 and the curve is again 0.75.
        frame.curve.push_back(4 * f * (1 - f));
    }
    frame.density = {0.5, 1.5, 0.2, 3.0, 0.9, 1.1, 0.4, 2.2, 0.7, 1.0};
    const ExplorerPanelRects rects{
        {6, 6, 110, 140}, {122, 6, 112, 67}, {122, 79, 112, 67}, {0, 156, kWidth, 24}};
    ExplorerPanelTexts texts;
    texts.cobwebTitle = "Cobweb of f^2";
    texts.seriesTitle = "Time series";
    texts.seriesEnd = "40";
    texts.densityTitle = "Density";
    texts.densityTop = "3";
    texts.status = "r = 4   x(0) = 0.3   k = 2";
    const auto [direct, replayed] = DirectAndReplayed(
        [&](Painter& painter) { PaintExplorerPanels(painter, rects, &frame, texts); });
    EXPECT_EQ(direct, replayed);
    // Two images left blank would also be equal, so this makes sure that something was painted.
    EXPECT_NE(direct, Blank());
}

}  // namespace tarvel
