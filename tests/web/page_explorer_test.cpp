// The page's explorer: its moves land where the desktop window's keys land,
// its picture is the desktop's picture of the desktop's frame, its layout
// fits any canvas, and its links to the form write what the dialog writes or
// say why not.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "page_explorer.h"
#include "paint_serial.h"
#include "recording_painter.h"

namespace tarvel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One call of PageExplorer::Act. For moveR and moveX0, a counts the steps with their sign and b is
// the decimal place they change: {1, 3} adds 0.001, {-1, 4} takes off 0.0001. The set verbs take
// their value from a.
struct Move {
    const char* verb;
    double a;
    double b;
};

// expected is r, x(0), k and N after the moves, from a fresh explorer's 3.8, 0.9, 1 and 100.
struct MoveCase {
    const char* name;
    std::vector<Move> moves;
    ExplorerState expected;
};

TEST(PageExplorer, MovesLandWhereTheWindowsKeysLand) {
    const auto repeat = [](Move move, int times) { return std::vector<Move>(times, move); };
    // The limits act on the result: 200 steps of 0.01 from 3.8 would reach 5.8 and r stops at 5,
    // and k = 99 becomes 8. N climbs a ladder: one rung up from 100 is 200, and nine rungs down
    // end at 10.
    const std::vector<MoveCase> cases = {
        {"Right ten times from 3.8", repeat({"moveR", 1, 3}, 10), {3.81, 0.9, 1, 100}},
        {"Left ten times with Shift", repeat({"moveR", -1, 4}, 10), {3.799, 0.9, 1, 100}},
        {"Ctrl+Up thrice", repeat({"moveX0", 1, 2}, 3), {3.8, 0.93, 1, 100}},
        {"a wheel of three notches", {{"moveR", 3, 3}}, {3.803, 0.9, 1, 100}},
        {"r past its top stays at 5", repeat({"moveR", 1, 2}, 200), {5, 0.9, 1, 100}},
        {"slider r, then k and N up",
         {{"setR", 3.5, 0}, {"setK", 4, 0}, {"raiseN", 0, 0}},
         {3.5, 0.9, 4, 200}},
        {"N down past its ladder's foot", repeat({"lowerN", 0, 0}, 9), {3.8, 0.9, 1, 10}},
        {"k beyond 8, and NaN, keep to the limits",
         {{"setK", 99, 0}, {"setK", kNaN, 0}},
         {3.8, 0.9, 8, 100}},
        {"a NaN or infinite r or x(0) changes nothing",
         {{"setR", kNaN, 0}, {"setX0", INFINITY, 0}, {"moveR", kNaN, 3}},
         {3.8, 0.9, 1, 100}},
    };
    for (const MoveCase& c : cases) {
        CurrentMap map;
        PageExplorer explorer(map);
        for (const Move& move : c.moves) {
            // Act tells whether it knows the verb, not whether the state changed: the NaN moves
            // return true as well.
            EXPECT_TRUE(explorer.Act(move.verb, move.a, move.b)) << c.name << ": " << move.verb;
        }
        EXPECT_EQ(explorer.State(), c.expected) << c.name << ": r " << explorer.State().r;
    }
    CurrentMap map;
    PageExplorer explorer(map);
    // A refused verb must leave r at 3.8, or the ten moves below would miss 3.81.
    EXPECT_FALSE(explorer.Act("jump", 1, 1));
    for (int i = 0; i < 10; ++i) {
        explorer.Act("moveR", 1, 3);
    }
    // The texts must show the sum of ten steps as 3.81, with no trail of rounding digits.
    const std::string json = explorer.StateJson();
    EXPECT_NE(json.find("\"rText\":\"3.81\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"caption\":\"Explorer: r = 3.81, x(0) = 0.9\""), std::string::npos)
        << json;
}

TEST(PageExplorer, DrawsTheDesktopsPictureOfTheDesktopsFrame) {
    // The two sizes give the two layouts: panels side by side at 1200 x 640, the series below the
    // cobweb at 360 x 700.
    for (const auto& [width, height] : {std::pair{1200, 640}, std::pair{360, 700}}) {
        CurrentMap map;
        PageExplorer explorer(map);
        explorer.Act("size", width, height);
        explorer.Act("setR", 4.2, 0);  // an escaping orbit: its label and note too
        ASSERT_TRUE(explorer.Draw());
        const ExplorerPanelRects rects = PageExplorerLayout(width, height);
        ExplorerRequest request = ExplorerRequestFor(explorer.State(), rects, 1);
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame);
        EXPECT_EQ(explorer.Frame()->series, frame->series);
        // At r = 4.2 the logistic map's peak is 4.2 / 4 = 1.05, above 1, so an orbit can leave the
        // interval. Without an escape the label and the note would go untested.
        ASSERT_TRUE(frame->escapeStep);

        PageTextMetrics metrics;
        // The painter needs the page's own text metrics: a different width could move or shorten a
        // text, and the lists compared below would differ.
        RecordingPainter painter(metrics);
        PaintExplorerPanels(painter, rects, &*frame,
                            ExplorerFrameTexts(&*frame, explorer.StatusText()));
        const auto parsed = ParseDisplayList(explorer.PictureBytes());
        ASSERT_TRUE(parsed);
        EXPECT_EQ(*parsed, painter.List()) << width << " x " << height;

        bool statusDrawn = false;
        for (const PaintOp& op : *parsed) {
            if (const auto* text = std::get_if<paint_op::Text>(&op)) {
                statusDrawn |= text->text.rfind("r = 4.2   x(0) = 0.9   k = 1   escapes", 0) == 0;
            }
        }
        EXPECT_TRUE(statusDrawn) << explorer.StatusText();
    }
}

TEST(PageExplorer, LayoutFitsAnyCanvas) {
    // The right and bottom edges are exclusive, so a panel may end exactly at width or height.
    const auto inside = [](const PixelRect& r, int width, int height) {
        return r.width >= 1 && r.height >= 1 && r.x >= 0 && r.y >= 0 && r.x + r.width <= width &&
               r.y + r.height <= height;
    };
    struct Case {
        int width, height;   // asked
        int shownW, shownH;  // after the limits
        bool stacked;
    };
    for (const Case& c : {Case{1200, 640, 1200, 640, false}, Case{360, 700, 360, 700, true},
                          Case{0, -5, kPageExplorerMinSide, kPageExplorerMinSide, true},
                          Case{1 << 30, 500, kPageExplorerMaxSide, 500, false}}) {
        const ExplorerPanelRects rects = PageExplorerLayout(c.width, c.height);
        for (const PixelRect& r : {rects.cobweb, rects.series, rects.density, rects.status}) {
            EXPECT_TRUE(inside(r, c.shownW, c.shownH)) << c.width << " x " << c.height;
        }
        EXPECT_EQ(rects.series.y > rects.cobweb.y, c.stacked) << c.width;
        EXPECT_LE(rects.series.y + rects.series.height, rects.density.y) << c.width;
    }
    CurrentMap map;
    PageExplorer explorer(map);
    // Act takes doubles, and C++ leaves the conversion of NaN or infinity to int undefined, so
    // such a size has to be caught before it becomes pixels.
    explorer.Act("size", kNaN, INFINITY);
    EXPECT_TRUE(explorer.Draw());
}

TEST(PageExplorer, CobwebClickSetsTheShortestX0OfItsColumn) {
    CurrentMap map;
    PageExplorer explorer(map);
    explorer.Act("size", 1200, 640);
    const PixelRect plot = ExplorerPlotArea(PageExplorerLayout(1200, 640).cobweb);
    explorer.Act("cobweb", plot.x - 1, plot.y + 5);  // beside the plot: nothing
    EXPECT_EQ(explorer.State().x0, 0.9);
    for (const int column : {0, plot.width / 3, plot.width - 1}) {
        // A click inside a column counts for the whole column: 0.7 of a pixel into column 0 must
        // still choose column 0, not round up to column 1.
        explorer.Act("cobweb", plot.x + column + 0.7, plot.y + 5);
        // The plot's width spans x from 0 to 1, so column c covers c / width to (c + 1) / width;
        // half a column either side of the centre is the tolerance below.
        const double centre = (column + 0.5) / plot.width;
        EXPECT_LE(std::abs(explorer.State().x0 - centre), 0.5 / plot.width) << column;
        EXPECT_LE(explorer.StateJson().find("\"x0Text\":\"0.") + 15,
                  explorer.StateJson().find("\",\"caption\""))
            << "a short decimal: " << explorer.StateJson();
    }
}

TEST(PageExplorer, EnterAndHomeTalkToTheFormAsToTheDialog) {
    CurrentMap map;
    PageExplorer explorer(map);
    explorer.Act("setR", 3.57, 0);
    explorer.Act("setX0", 0.25, 0);
    const auto boxes = explorer.Enter();
    ASSERT_TRUE(boxes);
    EXPECT_EQ(boxes->r, "3.57");
    EXPECT_EQ(boxes->x0, "0.25");

    // Home takes the boxes that pass the checks, the last good ones otherwise.
    explorer.Home("3.2", "0.4");
    EXPECT_EQ(explorer.State(), (ExplorerState{3.2, 0.4, 1, 100}));
    // Neither box passes here, so both values stay those of the call before.
    explorer.Home("7", "abc");
    EXPECT_EQ(explorer.State(), (ExplorerState{3.2, 0.4, 1, 100}));

    // Another map: its r follows into the map's range, and Enter is refused
    // with the window's words.
    explorer.Act("setR", 3.8, 0);
    explorer.Act("chooseMap", static_cast<double>(MapChoice::Sine), 0);
    explorer.Act("chooseMap", kNaN, 0);  // no choice: the sine map stays
    EXPECT_EQ(map.Choice(), MapChoice::Sine);
    EXPECT_LE(explorer.State().r, map.Map().ParameterRange().high);
    EXPECT_FALSE(explorer.Enter());
    EXPECT_EQ(explorer.StatusText().rfind(CurrentMapBlocksDialogText(map.Map()), 0), 0u)
        << explorer.StatusText();
    explorer.Act("moveR", 1, 3);  // any move clears the notice
    EXPECT_EQ(explorer.StatusText().rfind("r = ", 0), 0u);
    explorer.Act("stepMap", -1, 0);
    EXPECT_TRUE(map.IsLogistic());
    EXPECT_TRUE(explorer.Enter());
}

TEST(PageTextMetrics, FixedAdvanceCountsCharactersNotBytes) {
    const PageTextMetrics metrics(12);
    EXPECT_EQ(metrics.TextWidth(""), 0);
    // Lambda is two bytes in UTF-8, so a count of bytes would give 8 characters here instead of 7.
    EXPECT_EQ(metrics.TextWidth("\u03bb = 0.4"),
              static_cast<int>(std::ceil(7 * metrics.Advance())));
    EXPECT_EQ(metrics.TextWidth("0123456789"), 73);  // 10 x 7.2246
    EXPECT_EQ(metrics.TextAscent(), 11);
    EXPECT_EQ(metrics.TextHeight(), 14);
    const std::string long_text = "time series of 100000 steps";
    for (const int width : {0, 5, 40, 1000}) {
        const std::string elided = metrics.ElidedText(long_text, width);
        // The ellipsis alone is 7.2246 px, measured as 8, so for widths 0 and 5 the result may be
        // up to 8 px wide.
        EXPECT_TRUE(elided == long_text || metrics.TextWidth(elided) <= std::max(width, 8))
            << width << ": " << elided;
    }
    EXPECT_EQ(metrics.ElidedText(long_text, 1000), long_text);
}

}  // namespace

}  // namespace tarvel
