// One figure in every format: the orbit diagram's and the explorer's SVG and
// PDF, made through the window's keys and read back at the PNG's size, show
// what the PNG shows. Their texts stand where the PNG's stand, none running
// into the next (a font put in place of the window's is wider or narrower),
// no style sheet overrides a text's own font, no plot's line reaches past its
// plot into them, and their lines carry as much ink of each colour (a
// hairline that a PDF draws as thin as a viewer allows is faint).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "explorer_panels.h"
#include "explorer_window.h"
#include "figure_through_keys.h"
#include "orbit_window.h"
#include "orbit_window_fixture.h"
#include "spin_until.h"

namespace tarvel {
namespace {

using namespace figure_through_keys;

// Columns without ink this wide part two texts, or the parts of a line set
// apart by several blanks; a single blank is narrower.
constexpr int kTextGap = 10;
// Where a renderer's text engine may place a box's edge against the PNG's.
constexpr int kTextEdgeTolerance = 2;
// The ink of lines against the PNG's: antialiased edges spread the same ink
// over more pixels, which blending with white keeps roughly the same.
constexpr double kInkTolerance = 0.2;

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Dark(QRgb pixel) {
    return qGray(pixel) < 140;
}

struct Box {
    int left = 0;
    int right = 0;  // inclusive
};

std::string Describe(const std::vector<Box>& boxes) {
    std::string text;
    for (const Box& box : boxes) {
        text += "[" + std::to_string(box.left) + ", " + std::to_string(box.right) + "] ";
    }
    return text;
}

bool InkInColumn(const QImage& image, const QRect& band, int x) {
    for (int y = band.top(); y <= band.bottom(); ++y) {
        if (Dark(image.pixel(x, y))) {
            return true;
        }
    }
    return false;
}

// The text boxes of a line in `band`: runs of columns holding dark ink,
// parted by gaps of kTextGap columns at least.
std::vector<Box> TextBoxesIn(const QImage& image, const QRect& band) {
    std::vector<Box> boxes;
    int gap = kTextGap;
    for (int x = band.left(); x <= band.right(); ++x) {
        if (!InkInColumn(image, band, x)) {
            ++gap;
            continue;
        }
        if (gap >= kTextGap) {
            boxes.push_back({x, x});
        }
        boxes.back().right = x;
        gap = 0;
    }
    return boxes;
}

// The columns of `band` from `from` to `to` that hold dark ink, first to last;
// {to + 1, from - 1} for none.
Box InkExtent(const QImage& image, const QRect& band, int from, int to) {
    Box extent{to + 1, from - 1};
    for (int x = std::max(from, band.left()); x <= std::min(to, band.right()); ++x) {
        if (InkInColumn(image, band, x)) {
            extent.left = std::min(extent.left, x);
            extent.right = x;
        }
    }
    return extent;
}

// The ink of each colour channel in `area`: how far its pixels are from
// white, summed.
struct ChannelInk {
    double red = 0;
    double green = 0;
    double blue = 0;
};

ChannelInk InkIn(const QImage& image, const QRect& area) {
    ChannelInk ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            ink.red += 255 - qRed(pixel);
            ink.green += 255 - qGreen(pixel);
            ink.blue += 255 - qBlue(pixel);
        }
    }
    return ink;
}

// The pixels of `area` in a colour rather than a grey: a line of the plots
// where only text and frames belong.
int ColouredPixels(const QImage& image, const QRect& area) {
    int coloured = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            coloured += high - low > 64 ? 1 : 0;
        }
    }
    return coloured;
}

void ExpectInkNear(double ink, double png, const char* channel) {
    EXPECT_NEAR(ink / std::max(png, 1.0), 1.0, kInkTolerance)
        << channel << ": " << ink << " against the PNG's " << png;
}

struct Area {
    std::string name;
    QRect rect;  // in window pixels
};

// The window's figure in SVG and PDF against its PNG: the text boxes of each
// line in `lines`, the ink in each of `drawings`.
void ExpectEveryFormatIsThePng(QWidget& window, FakeServices& services,
                               const std::vector<Area>& lines, const std::vector<Area>& drawings) {
    const QTemporaryDir folder;
    const QImage png =
        Figure(window, services, Output::Png, folder, 1).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), window.size());
    for (const Output output : {Output::Svg, Output::Pdf}) {
        SCOPED_TRACE(NameOf(output));
        if (output == Output::Pdf && !CanRasterisePdf()) {
            continue;  // no pdftoppm: CMake said so
        }
        const QImage image =
            Figure(window, services, output, folder, 1).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), png.size());
        if (output == Output::Svg) {
            // A browser applies a style sheet's font over each text's own,
            // where QSvgRenderer keeps the text's: so none may name one.
            const QByteArray svg = ReadBytes(FigureFile(folder, Output::Svg));
            const QRegularExpressionMatch style =
                QRegularExpression(QStringLiteral("<style[^>]*>[^<]*font-family[^<]*"))
                    .match(QString::fromUtf8(svg));
            EXPECT_FALSE(style.hasMatch()) << style.captured().toStdString();
        }
        for (const Area& line : lines) {
            SCOPED_TRACE(line.name);
            // Each of the PNG's boxes, found again with its gaps around it
            // clear: a wider text runs into the next one.
            const std::vector<Box> boxes = TextBoxesIn(png, line.rect);
            ASSERT_FALSE(boxes.empty());
            std::vector<Box> found;
            for (const Box& box : boxes) {
                found.push_back(
                    InkExtent(image, line.rect, box.left - kTextGap / 2, box.right + kTextGap / 2));
            }
            // A plot's line that a clip keeps out of the PNG stays out.
            EXPECT_EQ(ColouredPixels(image, line.rect), ColouredPixels(png, line.rect));
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                EXPECT_NEAR(found[i].left, boxes[i].left, kTextEdgeTolerance)
                    << "box " << i << " of PNG " << Describe(boxes) << "\nnow " << Describe(found);
                EXPECT_NEAR(found[i].right, boxes[i].right, kTextEdgeTolerance)
                    << "box " << i << " of PNG " << Describe(boxes) << "\nnow " << Describe(found);
            }
        }
        for (const Area& drawing : drawings) {
            SCOPED_TRACE(drawing.name);
            const ChannelInk expected = InkIn(png, drawing.rect);
            const ChannelInk ink = InkIn(image, drawing.rect);
            ExpectInkNear(ink.red, expected.red, "red");
            ExpectInkNear(ink.green, expected.green, "green");
            ExpectInkNear(ink.blue, expected.blue, "blue");
        }
    }
    EXPECT_TRUE(services.messages.empty());
}

TEST(FigureFormats, ExplorersSvgAndPdfAreItsPng) {
    ExplorerLinkStub link;
    ExplorerWindow window(link);
    window.resize(900, 600);
    FakeServices services;
    window.EnableFigureKeys(services);
    window.show();
    window.SetR(4);  // chaotic, with the density's closed form over its bars
    ASSERT_TRUE(SpinUntil([&] {
        return window.ShownFrame() != nullptr && window.ShownFrame()->request.state.r == 4;
    }));
    const ExplorerLayout layout = window.Layout();
    std::vector<Area> lines{{"status line", layout.status}};
    std::vector<Area> drawings;
    const std::pair<const char*, QRect> panels[] = {
        {"cobweb", layout.cobweb}, {"series", layout.series}, {"density", layout.density}};
    for (const auto& [name, panel] : panels) {
        const QRect plot = ExplorerPlotRect(panel);
        // The title's line, clear of the plot's top row, which a line along
        // it blurs into.
        lines.push_back(
            {std::string(name) + " title",
             QRect(panel.left(), panel.top(), panel.width(), plot.top() - panel.top() - 2)});
        drawings.push_back({name, plot});
    }
    ExpectEveryFormatIsThePng(window, services, lines, drawings);
}

TEST(FigureFormats, OrbitDiagramsSvgAndPdfAreItsPng) {
    FakeLink link;
    OrbitWindow window(link);
    window.resize(WindowSizeFor(kWidth, kHeight));
    FakeServices services;
    window.EnableFigureKeys(services);
    window.show();
    ASSERT_TRUE(SpinUntil([&] { return !window.IsComputing() && window.Drawn(); }));
    const QRect area = window.DiagramRect();
    const QRect strip = window.StripRect();
    const int statusTop = window.height() - OrbitWindow::kStatusHeight;
    const std::vector<Area> lines{
        {"status line", QRect(0, statusTop, window.width(), OrbitWindow::kStatusHeight)},
        {"r labels",
         QRect(area.left(), strip.bottom() + 8, area.width(), statusTop - strip.bottom() - 8)}};
    const std::vector<Area> drawings{{"diagram", area.adjusted(-1, -1, 1, 1)},
                                     {"strip", strip.adjusted(-1, -1, 1, 1)}};
    ExpectEveryFormatIsThePng(window, services, lines, drawings);
}

}  // namespace
}  // namespace tarvel
