// The page's orbit diagram as the worker keeps and records it: the font's
// measures the layout is made with, the navigation the page's buttons and
// keys drive, the map chooser's messages and the cascade table it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "current_map.h"
#include "orbit_map_domain.h"
#include "page_orbit_view.h"
#include "page_text_metrics.h"
#include "paint_serial.h"

namespace tarvel {

namespace {

TEST(PageTextMetrics, WidthIsTheFixedAdvanceOfEachCharacterRoundedUp) {
    const PageTextMetrics metrics;
    // 13 px DejaVu Sans Mono: 1233 / 2048 * 13 = 7.8267 px a character.
    const struct {
        const char* text;
        int width;
    } cases[] = {{"", 0}, {"r", 8}, {"0.25", 32}, {"\u03bb = 0.25", 63}, {"3.5699456", 71}};
    // Rounding comes after the sum: nine characters are 70.44 px and give 71, where rounding each
    // one up first would give 72.
    for (const auto& c : cases) {
        EXPECT_EQ(metrics.TextWidth(c.text), c.width) << c.text;
    }
    EXPECT_EQ(metrics.TextHeight(), metrics.TextAscent() + 3);
}

TEST(PageTextMetrics, ElidedTextKeepsWholeCharactersAndTheEllipsisWithinTheWidth) {
    const PageTextMetrics metrics;
    const std::string text = "\u03bb = -0.8725   x(0) = 0.9";
    EXPECT_EQ(metrics.ElidedText(text, metrics.TextWidth(text)), text);
    const std::string cut = metrics.ElidedText(text, 40);
    // Four characters and the ellipsis fit 40 px (39.1); the cut does not
    // split the two bytes of lambda.
    EXPECT_EQ(cut, "\u03bb = \u2026");
    // Five characters are 39.13 px, measured as 40, so the cut uses the limit to the full.
    EXPECT_LE(metrics.TextWidth(cut), 40);
    // Not even one character fits with it: the ellipsis alone.
    EXPECT_EQ(metrics.ElidedText(text, 7), "\u2026");
}

// The view follows the process-wide SharedCurrentMap(), so a test that chose another map would
// hand it on to the next one. SetUp and TearDown both put the logistic map back.
class PageOrbitViewTest : public testing::Test {
  protected:
    void SetUp() override {
        SharedCurrentMap().Choose(MapChoice::Logistic);
        view.Resize(300, 320);
    }
    void TearDown() override { SharedCurrentMap().Choose(MapChoice::Logistic); }

    // Offsets count from the diagram's top left corner, read from the view at each call, so the
    // tests need no knowledge of the margins around it.
    PagePoint InArea(int dx, int dy) const { return {view.Area().x + dx, view.Area().y + dy}; }

    PageOrbitView view;
};

TEST_F(PageOrbitViewTest, DragZoomsAndBackReturnsToTheFirstViewAndItsPicture) {
    const OrbitView first = view.View();
    const auto firstPicture = view.Paint(std::nullopt, std::nullopt);
    // Two empty pictures would compare equal at the end and prove nothing.
    ASSERT_FALSE(firstPicture.empty());
    // Under the drag threshold both ways: a click, no zoom.
    EXPECT_FALSE(view.ZoomToRectangle(InArea(10, 10), InArea(12, 12)));
    ASSERT_TRUE(view.ZoomToRectangle(InArea(100, 20), InArea(180, 90)));
    EXPECT_LT(view.View().rMax - view.View().rMin, first.rMax - first.rMin);
    EXPECT_LT(view.View().xMax - view.View().xMin, first.xMax - first.xMin);
    // Zoom and pan each add one step to the history, so two calls of Back() reach the first view
    // and the third finds nothing to undo.
    ASSERT_TRUE(view.Pan(1, 0));
    EXPECT_TRUE(view.Back());
    EXPECT_TRUE(view.Back());
    EXPECT_EQ(view.View(), first);
    EXPECT_FALSE(view.Back());
    EXPECT_EQ(view.Paint(std::nullopt, std::nullopt), firstPicture);
}

TEST_F(PageOrbitViewTest, PictureIsTheDiagramAtTheAreasSizeWithTheMousesReadout) {
    const auto bytes = view.Paint(InArea(150, 40), std::nullopt);
    const auto list = ParseDisplayList(bytes);
    ASSERT_TRUE(list.has_value());
    const paint_op::Image* density = nullptr;
    std::string status;
    for (const PaintOp& op : *list) {
        if (const auto* image = std::get_if<paint_op::Image>(&op); image && !density) {
            density = image;
        }
        if (const auto* text = std::get_if<paint_op::Text>(&op)) {
            status = text->text;  // the status line is the last text
        }
    }
    ASSERT_NE(density, nullptr);
    EXPECT_EQ(density->image->width, view.Area().width);
    EXPECT_EQ(density->image->height, view.Area().height);
    EXPECT_EQ(status.rfind("r = ", 0), 0u) << status;
    EXPECT_NE(view.Info(InArea(150, 40)).find("\"status\":\"r = "), std::string::npos);
}

// The bytes of a whole picture from PaintChange without its status line.
std::vector<std::uint8_t> BodyOf(const PageOrbitPicture& picture) {
    EXPECT_FALSE(picture.statusLineOnly);
    EXPECT_LE(picture.statusLineSize, picture.bytes.size());
    // The status line is painted last, so its bytes are the tail of the picture and cutting
    // statusLineSize bytes off the end leaves the rest.
    return {picture.bytes.begin(),
            picture.bytes.end() - static_cast<std::ptrdiff_t>(picture.statusLineSize)};
}

// A status line's bytes parse on their own and also fit straight after a body, so joining is plain
// appending.
std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> body,
                                 const std::vector<std::uint8_t>& statusLine) {
    body.insert(body.end(), statusLine.begin(), statusLine.end());
    return body;
}

TEST_F(PageOrbitViewTest, MouseMoveAloneRepaintsTheStatusLineOverTheLastPicture) {
    // The first call has no earlier picture to build on, so it has to give all of it. The last
    // argument tells whether the canvas was cleared since.
    const PageOrbitPicture first = view.PaintChange(std::nullopt, std::nullopt, false);
    EXPECT_EQ(first.bytes, view.Paint(std::nullopt, std::nullopt));
    const std::vector<std::uint8_t> body = BodyOf(first);

    const PageOrbitPicture moved = view.PaintChange(InArea(150, 40), std::nullopt, false);
    ASSERT_TRUE(moved.statusLineOnly);
    EXPECT_EQ(moved.statusLineSize, moved.bytes.size());
    // Painted over the last picture, the line gives the whole new picture.
    EXPECT_EQ(Joined(body, moved.bytes), view.Paint(InArea(150, 40), std::nullopt));
    // The line's bytes must be a complete display list by themselves, since they come without the
    // body.
    const auto line = ParseDisplayList(moved.bytes);
    ASSERT_TRUE(line.has_value());
    ASSERT_FALSE(line->empty());
    // It covers its strip first, so nothing of the last line shows through.
    const auto* strip = std::get_if<paint_op::FillRect>(&line->front());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->colour.alpha, 255);

    // A canvas cleared meanwhile gets the whole picture.
    const PageOrbitPicture again = view.PaintChange(InArea(150, 40), std::nullopt, true);
    EXPECT_EQ(again.bytes, view.Paint(InArea(150, 40), std::nullopt));
}

TEST_F(PageOrbitViewTest, EveryOtherChangeRepaintsTheWholePicture) {
    // Each case makes one change and then asks for a picture with the mouse where it was, so only
    // the change can explain a whole picture.
    const struct {
        const char* name;
        void (*change)(PageOrbitView&, PagePoint inArea);
        bool drag;
    } cases[] = {
        {"zoom", [](PageOrbitView& v, PagePoint a) { v.WheelZoom(a, 1); }, false},
        {"pan", [](PageOrbitView& v, PagePoint) { v.Pan(1, 0); }, false},
        {"iterations", [](PageOrbitView& v, PagePoint) { v.FewerIterations(); }, false},
        {"cascade marks", [](PageOrbitView& v, PagePoint) { v.ToggleCascadeMarks(); }, false},
        {"dialog's run", [](PageOrbitView& v, PagePoint) { v.SetDialogRun(3.5, 0.9); }, false},
        {"explorer's r", [](PageOrbitView& v, PagePoint) { v.SetExplorerR(3.2); }, false},
        {"size", [](PageOrbitView& v, PagePoint) { v.Resize(v.Width() + 8, v.Height()); }, false},
        {"map chosen elsewhere",
         [](PageOrbitView&, PagePoint) { SharedCurrentMap().Choose(MapChoice::Sine); }, false},
        {"rubber band", [](PageOrbitView&, PagePoint) {}, true},
    };
    for (const auto& c : cases) {
        // The case of the map chosen elsewhere leaves the sine map in place, so each round starts
        // by taking the logistic map again.
        SharedCurrentMap().Choose(MapChoice::Logistic);
        PageOrbitView fresh;
        fresh.Resize(300, 320);
        const PixelRect area = fresh.Area();
        const PagePoint mouse{area.x + 150, area.y + 40};
        const PagePoint elsewhere{area.x + 100, area.y + 60};
        // Without this first picture the next call would give the whole picture in any case, and
        // the check would prove nothing.
        fresh.PaintChange(mouse, std::nullopt, false);
        c.change(fresh, elsewhere);
        // The rubber band is no change of the view but a drag's start handed to the paint call, so
        // its change function is empty.
        const std::optional<PagePoint> dragFrom =
            c.drag ? std::optional<PagePoint>(elsewhere) : std::nullopt;
        const PageOrbitPicture after = fresh.PaintChange(mouse, dragFrom, false);
        EXPECT_FALSE(after.statusLineOnly) << c.name;
        EXPECT_EQ(after.bytes, fresh.Paint(mouse, dragFrom)) << c.name;
    }
}

TEST_F(PageOrbitViewTest, IterationsDoubleAndHalveWithinTheirLimits) {
    // The limits are eleven doublings apart, 125 x 2048 = 256000, so twelve steps up reach the top
    // from any start between them and twenty down reach the bottom.
    for (int i = 0; i < 12; ++i) {
        view.MoreIterations();
    }
    EXPECT_NE(view.Info(std::nullopt).find("\"plotted\":256000"), std::string::npos);
    for (int i = 0; i < 20; ++i) {
        view.FewerIterations();
    }
    // The text has no closing comma, but no other value on the ladder starts with 125: the ones
    // above are 250, 500, 1000 and so on to 128000 and 256000.
    EXPECT_NE(view.Info(std::nullopt).find("\"plotted\":125"), std::string::npos);
}

TEST_F(PageOrbitViewTest, WrongZOrFormulaGetsItsMessageAndKeepsTheMap) {
    const struct {
        MapChoice choice;
        const char* text;
    } cases[] = {{MapChoice::Formula, "r*x*(1-y)"}, {MapChoice::Power, "abc"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(view.ChooseMap(c.choice, c.text).empty()) << c.text;
        EXPECT_TRUE(view.Map().IsLogistic()) << c.text;
    }
    EXPECT_EQ(view.ChooseMap(MapChoice::Formula, "r*sin(pi*x)"), "");
    EXPECT_EQ(view.Map().Choice(), MapChoice::Formula);
    view.StepMap(1);  // round the list to Logistic
    EXPECT_TRUE(view.Map().IsLogistic());
}

TEST_F(PageOrbitViewTest, MapChangedElsewhereTakesTheViewToItsDomain) {
    // The explorer shares the map: choosing there is choosing here.
    view.Paint(std::nullopt, std::nullopt);
    // Turned on here so that the false found below can come only from the change of map.
    view.ToggleCascadeMarks();
    SharedCurrentMap().Choose(MapChoice::Ricker);
    // No paint or other call comes between: View() itself has to notice that the shared map
    // changed.
    EXPECT_EQ(view.View(), OrbitMapDomain(SharedCurrentMap().Map()));
    EXPECT_GT(view.View().xMax, 1) << "the Ricker map's hump rises above 1";
    EXPECT_NE(view.Info(std::nullopt).find("Ricker"), std::string::npos);
    EXPECT_NE(view.Info(std::nullopt).find("\"cascadeMarks\":false"), std::string::npos);
    SharedCurrentMap().Choose(MapChoice::Logistic);
    EXPECT_EQ(view.View().rMax, 4);
    EXPECT_EQ(view.View().xMax, 1);
}

TEST_F(PageOrbitViewTest, CascadeTableHoldsDeltaAndNamesItsArithmetic) {
    const std::string table = view.CascadeTable();
    // 4.669 is the start of Feigenbaum's constant, the limit that the ratios of the
    // period-doubling intervals approach in maps with a quadratic maximum.
    EXPECT_NE(table.find("4.669"), std::string::npos);
    EXPECT_NE(table.find("\u03b4"), std::string::npos);
    EXPECT_NE(table.find("Computed in "), std::string::npos);
    ASSERT_EQ(view.ChooseMap(MapChoice::Sine, ""), "");
    // For the sine map the arithmetic is checked by name, while above only the phrase before the
    // name is.
    EXPECT_NE(view.CascadeTable().find("Computed in double"), std::string::npos);
}

// The vertical marks of the picture: the x of each line drawn with a pen of
// the given style.
std::vector<double> MarkLines(const std::vector<std::uint8_t>& bytes, LineStyle style) {
    const auto list = ParseDisplayList(bytes);
    std::vector<double> xs;
    // A pen stays in force until the next SetPen, so the style is carried from one operation to
    // the next.
    bool styled = false;
    // value() throws when the bytes do not parse, which fails the test instead of giving an empty
    // list of marks.
    for (const PaintOp& op : list.value()) {
        if (const auto* pen = std::get_if<paint_op::SetPen>(&op)) {
            styled = pen->pen.style == style;
        } else if (const auto* line = std::get_if<paint_op::Line>(&op);
                   line && styled && line->from.x == line->to.x) {
            xs.push_back(line->from.x);
        }
    }
    return xs;
}

TEST_F(PageOrbitViewTest, ClickGivesItsColumnsRAndMovesTheDashedMarkerThere) {
    EXPECT_TRUE(MarkLines(view.Paint(std::nullopt, std::nullopt), LineStyle::Dash).empty());
    const std::optional<double> r = view.Click(InArea(150, 40));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r, view.ColumnR(InArea(150, 40)));
    const auto marks = MarkLines(view.Paint(std::nullopt, std::nullopt), LineStyle::Dash);
    ASSERT_FALSE(marks.empty());
    for (const double x : marks) {
        EXPECT_NEAR(x, view.Area().x + 150, 1) << "the marker at the clicked column";
    }
    // Outside the diagram and its strip a click gives nothing and keeps the marker.
    EXPECT_FALSE(view.Click({1, 1}).has_value());
    EXPECT_EQ(MarkLines(view.Paint(std::nullopt, std::nullopt), LineStyle::Dash), marks);
}

TEST_F(PageOrbitViewTest, AnotherMapsClickGivesNoRAndSaysWhyUntilTheNextMove) {
    view.StepMap(1);
    ASSERT_FALSE(view.Map().IsLogistic());
    EXPECT_FALSE(view.Click(InArea(150, 40)).has_value());
    const auto says = [this] {
        return view.Info(std::nullopt).find("The dialog runs the logistic map") !=
               std::string::npos;
    };
    EXPECT_TRUE(says());
    EXPECT_TRUE(MarkLines(view.Paint(std::nullopt, std::nullopt), LineStyle::Dash).empty());
    // A pan is the next move: the notice goes with it though the map is still not the logistic
    // one.
    view.Pan(1, 0);
    EXPECT_FALSE(says());
}

TEST_F(PageOrbitViewTest, ExplorersRIsASolidMarkWhileItIsOpen) {
    const auto solid = [this] {
        return MarkLines(view.Paint(std::nullopt, std::nullopt), LineStyle::Solid);
    };
    // Other vertical lines may be drawn solid too, so the closed picture is the base for the
    // count: the mark adds two to it.
    const auto closed = solid();
    // The r comes from column 60 and the line must come back to column 60, so the two conversions
    // are checked against each other within a pixel.
    view.SetExplorerR(view.ColumnR(InArea(60, 40)));
    const auto open = solid();
    EXPECT_EQ(open.size(), closed.size() + 2) << "a line in the diagram and one in its strip";
    EXPECT_NE(std::find_if(open.begin(), open.end(),
                           [this](double x) { return std::abs(x - (view.Area().x + 60)) <= 1; }),
              open.end());
    view.SetExplorerR(std::nullopt);
    EXPECT_EQ(solid(), closed);
}

}  // namespace

}  // namespace tarvel
