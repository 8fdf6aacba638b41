// The explorer's panels draw x over the range the map's orbits live in: the
// Ricker map's climbs above 1 for r > 1, and its curve, path, series, fixed
// points and density bars all fall inside their plots, the orbit's highest
// value included; the maps on [0, 1] keep [0, 1].
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "explorer_panels_picture.h"
#include "painter_qt.h"
#include "recording_painter.h"

namespace tarvel {
namespace {

const ExplorerPanelRects kRects{
    {10, 10, 300, 300}, {320, 10, 300, 145}, {320, 165, 300, 145}, {0, 320, 630, 24}};

// Within a plot, with half a pixel for the rounding of lines on its edge.
bool Inside(const PaintPoint& point, const PixelRect& plot) {
    constexpr double kSlack = 0.5;
    return point.x >= plot.x - kSlack && point.x <= plot.x + plot.width + kSlack &&
           point.y >= plot.y - kSlack && point.y <= plot.y + plot.height + kSlack;
}

// The points drawn while a clip to `plot` (or to it with a pixel around it)
// holds: the curves, paths, series and points of that panel.
struct PanelDrawing {
    std::vector<PaintPoint> points;
    std::vector<PaintRect> bars;
};

PanelDrawing DrawnIn(const DisplayList& list, const PixelRect& plot) {
    const auto isPlot = [&](const PaintRect& clip) {
        return std::abs(clip.x - plot.x) <= 1 && std::abs(clip.y - plot.y) <= 1 &&
               std::abs(clip.width - plot.width) <= 2 && std::abs(clip.height - plot.height) <= 2;
    };
    PanelDrawing drawing;
    std::vector<std::optional<PaintRect>> saved;
    std::optional<PaintRect> clip;
    for (const PaintOp& op : list) {
        if (std::holds_alternative<paint_op::Save>(op)) {
            saved.push_back(clip);
        } else if (std::holds_alternative<paint_op::Restore>(op)) {
            clip = saved.empty() ? std::nullopt : saved.back();
            if (!saved.empty()) {
                saved.pop_back();
            }
        } else if (const auto* set = std::get_if<paint_op::ClipRect>(&op)) {
            clip = set->rect;
        } else if (!clip || !isPlot(*clip)) {
            continue;
        } else if (const auto* line = std::get_if<paint_op::Polyline>(&op)) {
            drawing.points.insert(drawing.points.end(), line->points.begin(), line->points.end());
        } else if (const auto* segment = std::get_if<paint_op::Line>(&op)) {
            drawing.points.push_back(segment->from);
            drawing.points.push_back(segment->to);
        } else if (const auto* rect = std::get_if<paint_op::Rect>(&op)) {
            drawing.bars.push_back(rect->rect);
        }
    }
    return drawing;
}

DisplayList Record(const ExplorerFrame& frame) {
    QImage image(640, 360, QImage::Format_RGB32);
    QPainter painter(&image);
    QtPainter metrics(painter);
    RecordingPainter recorder(metrics);
    PaintExplorerPanels(recorder, kRects, &frame, ExplorerPanelTexts{});
    return recorder.TakeList();
}

struct RangeRow {
    const char* name;
    UnimodalMap map;
    double r;
    int k;
};

void PrintTo(const RangeRow& row, std::ostream* out) {
    *out << row.name;
}

class ExplorerPanelsRangeTest : public ::testing::TestWithParam<RangeRow> {};

TEST_P(ExplorerPanelsRangeTest, TheOrbitAndTheCurveFallInsideTheirPlots) {
    const RangeRow& row = GetParam();
    ExplorerRequest request;
    request.map = row.map;
    request.state = ExplorerState{row.r, 0.3, row.k, 200};
    request.curveSamples = 1025;
    const auto frame = ComputeExplorerFrame(request);
    ASSERT_TRUE(frame.has_value());
    ASSERT_FALSE(frame->escapeStep.has_value());
    const DisplayList list = Record(*frame);
    const double highest = *std::max_element(frame->series.begin(), frame->series.end());

    // The cobweb: the curve of f^k, the diagonal and the path.
    const PixelRect cobweb = ExplorerPlotArea(kRects.cobweb);
    const PanelDrawing web = DrawnIn(list, cobweb);
    ASSERT_FALSE(web.points.empty());
    for (const PaintPoint& point : web.points) {
        ASSERT_TRUE(Inside(point, cobweb)) << point.x << ", " << point.y;
    }

    // The series reaches its highest value inside the plot, and that value
    // stands in the plot's upper half: the range is not needlessly wide.
    const PixelRect series = ExplorerPlotArea(kRects.series);
    const PanelDrawing line = DrawnIn(list, series);
    ASSERT_FALSE(line.points.empty());
    double top = series.y + series.height;
    for (const PaintPoint& point : line.points) {
        ASSERT_TRUE(Inside(point, series)) << point.x << ", " << point.y;
        top = std::min(top, point.y);
    }
    EXPECT_LT(top, series.y + series.height / 2.0) << "highest x(n) = " << highest;

    // The density's bars lie in the plot, and some stand at the orbit's
    // highest value: no value past 1 is left uncounted.
    const PixelRect density = ExplorerPlotArea(kRects.density);
    const PanelDrawing bars = DrawnIn(list, density);
    ASSERT_FALSE(bars.bars.empty());
    double reach = density.x;
    for (const PaintRect& bar : bars.bars) {
        ASSERT_GE(bar.x, density.x - 0.5);
        ASSERT_LE(bar.Right(), density.x + density.width + 0.5);
        if (bar.height > 0.5) {
            reach = std::max(reach, bar.Right());
        }
    }
    const double barWidth = static_cast<double>(density.width) / frame->request.bins;
    // x across the density is x up the series: the same range.
    const double highestColumn =
        density.x + (series.y + series.height - top) / series.height * density.width;
    EXPECT_GE(reach, highestColumn - 2 * barWidth) << "highest x(n) = " << highest;
}

// Ricker at r = 3 wanders up to its hump's height, about 2.46; at 2.2 it
// settles on a 2-cycle above 1. The sine and logistic maps stay in [0, 1].
const RangeRow kRangeRows[] = {
    {"rickerChaotic", RickerMap(), 3.0, 1},  {"rickerChaoticSecondIterate", RickerMap(), 3.0, 2},
    {"rickerTwoCycle", RickerMap(), 2.2, 1}, {"sine", SineMap(), 0.95, 1},
    {"logistic", LogisticMap(), 3.8, 1},
};

INSTANTIATE_TEST_SUITE_P(Maps, ExplorerPanelsRangeTest, ::testing::ValuesIn(kRangeRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvel
