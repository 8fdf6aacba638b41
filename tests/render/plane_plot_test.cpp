/*
 * Checks DrawPlanePlot, which draws the curve r*u*(1-u) and the path of a series over it, by
 * comparing the calls a RecordingSurface collects. The Draw helpers pass values in directly,
 * DrawRun takes them from a record of MakeRun, and PathTexts cuts off the fixed opening part so
 * that tests can look at the path alone. Expected coordinates follow one mapping: a value v lies
 * at column 10 + 360v or row 370 - 360v, rounded to a pixel. The last part checks
 * StepPauseMilliseconds on its own.
 */
#include "plane_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pixel.h"
#include "recorded_calls.h"
#include "row_name.h"

namespace tarvel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Draws `count` values handed over in a buffer of exactly that length.
std::vector<SurfaceCall> Draw(const double* values, int count, int slowMotion, double r) {
    // The copy has no spare element behind the last value, so a memory checker can catch a read
    // past the count; a larger source array would hide it.
    const auto exact = ExactCopy(values, count);
    RecordingSurface dc;
    DrawPlanePlot(dc, count, slowMotion, r, exact.get());
    return dc.TakeCalls();
}

// The count is the vector's own size, so a test sets the number of points by the length of its
// list.
std::vector<SurfaceCall> Draw(const std::vector<double>& values, int slowMotion, double r) {
    return Draw(values.data(), static_cast<int>(values.size()), slowMotion, r);
}

// A plane run as the window sets it up, drawn as the window's paint draws it.
std::vector<SurfaceCall> DrawRun(double r, double x0, int slowMotion) {
    // The record decides the number of points: 100 normally and 30 in slow motion. Its m_dR keeps
    // the r asked for, which is the one the curve and the equilibrium are drawn with.
    const auto record = MakeRun(FORMAT_PLANE, r, x0, slowMotion);
    return Draw(record->m_dX, record->m_nPoints, record->m_bSlowMotion, record->m_dR);
}

// The calls after the equilibrium label: start, steps, end circle, summary.
std::vector<std::string> PathTexts(const std::vector<SurfaceCall>& calls) {
    const auto texts = CallTexts(calls);
    // The equilibrium label is the last call before the path, and its "xeq=" tells it from the
    // axis labels, so the cut does not depend on how many calls the frame takes.
    const auto label = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
        return t.starts_with("TextOutAt(") && t.find("xeq=") != std::string::npos;
    });
    // Without a label the result is empty, which makes the callers' comparisons fail instead of
    // reading past the end.
    return label == texts.end() ? std::vector<std::string>{}
                                : std::vector<std::string>(label + 1, texts.end());
}

// ---- the square, the curve and the equilibrium ----------------------------

TEST(PlanePlot, DrawsAxesDiagonalCurveAndEquilibriumFirst) {
    // With r = 4 the curve just touches the top of the square: u = 0.5 gives 1, row 370 - 360 =
    // 10. Vertices are 0.05 apart, which is 18 columns; the first, u = 0.05, gives 4 * 0.05 * 0.95
    // = 0.19, or 68 pixels, so row 302.
    const auto texts = CallTexts(DrawRun(4.0, 0.5, 0));
    const std::vector<std::string> frame = {
        "SelectStockObject(BlackPen)",
        "MoveTo(10,370)",
        "LineTo(370,370)",
        "TextOutAt(360,372,\"x\")",
        "MoveTo(10,370)",
        "LineTo(10,10)",
        "TextOutAt(20,10,\"xnew\")",
        "MoveTo(10,370)",
        "LineTo(370,10)",
        "SelectObject(pen solid 2 0x00ffff)",
        "MoveTo(10,370)",
        "LineTo(28,302)",
        "LineTo(46,240)",
        "LineTo(64,186)",
        "LineTo(82,140)",
        "LineTo(100,100)",
        "LineTo(118,68)",
        "LineTo(136,42)",
        "LineTo(154,24)",
        "LineTo(172,14)",
        "LineTo(190,10)",
        "LineTo(208,14)",
        "LineTo(226,24)",
        "LineTo(244,42)",
        "LineTo(262,68)",
        "LineTo(280,100)",
        "LineTo(298,140)",
        "LineTo(316,186)",
        "LineTo(334,240)",
        "LineTo(352,302)",
        "LineTo(370,370)",  // u = 1.0000000000000002: 20 vertices
        "SelectObject(pen dot 1 0x646464)",
        "MoveTo(280,370)",
        "LineTo(280,100)",
        "TextOutAt(265,372,\"xeq=0.7500\")",
    };
    // The size is asserted first because the next line builds a range of frame.size() elements
    // from the start of texts.
    ASSERT_GE(texts.size(), frame.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + frame.size()), frame);
}

// The curve is not clamped to the square: 4.9 * 0.25 = 1.225, times 360 is 441, and 370 - 441 =
// -71. Index 20 is the same vertex that reaches row 10 for r = 4.
TEST(PlanePlot, CurveAboveFourLeavesTheSquare) {
    const auto texts = CallTexts(DrawRun(4.9, 0.5, 0));
    // The tenth vertex, u = 0.5, lies above the window's top.
    EXPECT_EQ(texts[20], "LineTo(190,-71)");
}

struct EquilibriumCase {
    const char* name;
    double r;
    // Compared with the three calls that follow the selection of the dotted pen.
    std::vector<std::string> calls;  // pen, line and label
};

class Equilibrium : public ::testing::TestWithParam<EquilibriumCase> {};

TEST_P(Equilibrium, LineAndLabel) {
    const auto& c = GetParam();
    // Two values give the first line but no further steps, which keeps the path short. r is passed
    // straight to the drawing, so NaN, infinity and negative numbers reach the equilibrium code
    // without a run being computed from them.
    const auto texts = CallTexts(Draw({0.5, 0.5}, 0, c.r));
    const auto pen = std::find(texts.begin(), texts.end(), "SelectObject(pen dot 1 0x646464)");
    ASSERT_NE(pen, texts.end());
    // Four elements are needed, the pen call itself and the three after it, or the range below
    // would run past the end.
    ASSERT_GE(texts.end() - pen, 4);
    EXPECT_EQ(std::vector<std::string>(pen + 1, pen + 4), c.calls);
}

// The equilibrium is 1 - 1/r, and the line rises from the axis to the diagonal, k = 360 * xeq
// pixels right and up. For r = 3.8, xeq = 0.7368 and k = 265, so column 275 and row 105. The label
// normally starts 15 pixels left of the line, but at the line itself when k is small: k = 10 gives
// 20 - 15 = 5, while k = 7 stays at 17. Where 1 - 1/r is negative or has no usable value, xeq is
// 0.
INSTANTIATE_TEST_SUITE_P(
    Rs, Equilibrium,
    ::testing::Values(
        EquilibriumCase{
            "r=2: column 190 up to the diagonal, label 15 pixels left",
            2.0,
            {"MoveTo(190,370)", "LineTo(190,190)", "TextOutAt(175,372,\"xeq=0.5000\")"}},
        EquilibriumCase{
            "r=3.8: column 275 up to row 105",
            3.8,
            {"MoveTo(275,370)", "LineTo(275,105)", "TextOutAt(260,372,\"xeq=0.7368\")"}},
        EquilibriumCase{"r=1.02: k=7, label at the line",
                        1.02,
                        {"MoveTo(17,370)", "LineTo(17,363)", "TextOutAt(17,372,\"xeq=0.0196\")"}},
        EquilibriumCase{"r=1.03: k=10, label 15 pixels left",
                        1.03,
                        {"MoveTo(20,370)", "LineTo(20,360)", "TextOutAt(5,372,\"xeq=0.0291\")"}},
        EquilibriumCase{"r=1: no length, label at 10",
                        1.0,
                        {"MoveTo(10,370)", "LineTo(10,370)", "TextOutAt(10,372,\"xeq=0.0000\")"}},
        EquilibriumCase{"r=0.5: a negative xeq becomes 0",
                        0.5,
                        {"MoveTo(10,370)", "LineTo(10,370)", "TextOutAt(10,372,\"xeq=0.0000\")"}},
        EquilibriumCase{"r=0: xeq 0",
                        0.0,
                        {"MoveTo(10,370)", "LineTo(10,370)", "TextOutAt(10,372,\"xeq=0.0000\")"}},
        EquilibriumCase{"r=-1: xeq 0",
                        -1.0,
                        {"MoveTo(10,370)", "LineTo(10,370)", "TextOutAt(10,372,\"xeq=0.0000\")"}},
        EquilibriumCase{"r=NaN: xeq 0",
                        kNaN,
                        {"MoveTo(10,370)", "LineTo(10,370)", "TextOutAt(10,372,\"xeq=0.0000\")"}},
        EquilibriumCase{
            "r=inf: xeq 1",
            kInf,
            {"MoveTo(370,370)", "LineTo(370,10)", "TextOutAt(355,372,\"xeq=1.0000\")"}}));

// ---- the path, its pauses and its end --------------------------------------

TEST(PlanePlot, TwoAtOneHalfStopsAtTheFirstStepWithoutPause) {
    // 0.5 is a fixed point of r = 2, so the first step from (x0, x1) to (x1, x2) has no length and
    // the path has settled. The stop comes after the step's line and marker but before its pause,
    // and the end circle is centred on the last position.
    EXPECT_EQ(PathTexts(DrawRun(2.0, 0.5, 0)), (std::vector<std::string>{
                                                   "SelectStockObject(BlackPen)",
                                                   "Ellipse(186,366,194,374)",
                                                   "MoveTo(190,370)",
                                                   "LineTo(190,190)",
                                                   "Rectangle(186,186,194,194)",
                                                   "SelectObject(pen solid 1 0x0000ff)",
                                                   "LineTo(190,190)",
                                                   "SelectStockObject(BlackPen)",
                                                   "Rectangle(188,188,192,192)",
                                                   "SelectStockObject(BlackPen)",
                                                   "Ellipse(184,184,196,196)",
                                                   "TextOutAt(200,10,\"DONE: Plotted 2 points\")",
                                               }));
}

// The values run 0.5, 1, 0. Step 1 goes to (1, 0) and pauses; step 2 goes to (0, 0) and ends the
// path there, although r = 4 is too high for the settling test. The summary counts one point more
// than the steps drawn, here 3.
TEST(PlanePlot, FourAtOneHalfStopsOnTheZeroValue) {
    EXPECT_EQ(PathTexts(DrawRun(4.0, 0.5, 0)), (std::vector<std::string>{
                                                   "SelectStockObject(BlackPen)",
                                                   "Ellipse(186,366,194,374)",
                                                   "MoveTo(190,370)",
                                                   "LineTo(190,10)",
                                                   "Rectangle(186,6,194,14)",
                                                   "SelectObject(pen solid 1 0x0000ff)",
                                                   "LineTo(370,370)",
                                                   "SelectStockObject(BlackPen)",
                                                   "Rectangle(368,368,372,372)",
                                                   "Sleep(5)",
                                                   "SelectObject(pen solid 1 0x00b400)",
                                                   "LineTo(10,370)",
                                                   "SelectStockObject(BlackPen)",
                                                   "Rectangle(8,368,12,372)",
                                                   "SelectStockObject(BlackPen)",
                                                   "Ellipse(4,364,16,376)",
                                                   "TextOutAt(200,10,\"DONE: Plotted 3 points\")",
                                               }));
}

struct RunCase {
    const char* name;
    double r;
    double x0;
    int slowMotion;
    const char* summary;
    // A path that stops early at step n has n - 1 pauses and reports n + 1 points, for example 34
    // and 36 for step 35. A path that runs through all its values pauses after each step, so 100
    // points give 98 steps and 98 pauses.
    int pauses;
};

class PlaneRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(PlaneRun, SummaryPausesAndBeeps) {
    const auto& c = GetParam();
    const auto calls = DrawRun(c.r, c.x0, c.slowMotion);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (SurfaceCall{TextOutAtCall{200, 10, c.summary}}));
    const auto sleeps = CallsOf<SleepCall>(calls);
    EXPECT_EQ(static_cast<int>(sleeps.size()), c.pauses);
    // Only the flag value 1 selects the 500 ms pause and the beeps. Otherwise the pause is 5 ms
    // plus whole units of the jump, and no run listed below adds one.
    const int pause = c.slowMotion == 1 ? 500 : 5;
    EXPECT_TRUE(std::all_of(sleeps.begin(), sleeps.end(),
                            [pause](const SleepCall& s) { return s.milliseconds == pause; }));
    EXPECT_EQ(CallsOf<MessageBeepCall>(calls).size(),
              c.slowMotion == 1 ? sleeps.size() : std::size_t{0});
    // A pause (with its beep) follows a step's marker, never the last one.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (std::holds_alternative<SleepCall>(calls[i])) {
            // In slow motion the order is marker, beep, sleep, so the marker lies two calls back;
            // without the beep it lies one call back.
            const std::size_t marker = i - (c.slowMotion == 1 ? 2 : 1);
            EXPECT_TRUE(std::holds_alternative<RectangleCall>(calls[marker])) << i;
            if (c.slowMotion == 1) {
                EXPECT_TRUE(std::holds_alternative<MessageBeepCall>(calls[i - 1])) << i;
            }
        }
    }
}

// The cases cover each way a path can end: settling, reaching zero, and running out of values. The
// 2-cycle at r = 3.2 is below the limit of the settling test but keeps jumping between two values,
// so it never settles.
INSTANTIATE_TEST_SUITE_P(
    Runs, PlaneRun,
    ::testing::Values(
        RunCase{"r=2 x0=0.5: 2 points, no pause", 2.0, 0.5, 0, "DONE: Plotted 2 points", 0},
        RunCase{"r=4 x0=0.5: 3 points, one pause", 4.0, 0.5, 0, "DONE: Plotted 3 points", 1},
        RunCase{"r=4.9 x0=0.5: stops on the zero after the clamped 1", 4.9, 0.5, 0,
                "DONE: Plotted 3 points", 1},
        RunCase{"r=2.8 x0=0.9: settles at step 35", 2.8, 0.9, 0, "DONE: Plotted 36 points", 34},
        RunCase{"r=3.2 x0=0.9: a 2-cycle runs all 98 steps", 3.2, 0.9, 0,
                "DONE: Plotted 100 points", 98},
        RunCase{"r=3.2 x0=0.9 slow motion: 28 steps of 500 ms with beeps", 3.2, 0.9, 1,
                "DONE: Plotted 30 points", 28},
        RunCase{"r=3.8 x0=0.9: chaos runs all 98 steps", 3.8, 0.9, 0, "DONE: Plotted 100 points",
                98},
        RunCase{"slow-motion flag 2 counts as 0", 3.8, 0.9, 2, "DONE: Plotted 100 points", 98}));

TEST(PlanePlot, StepPensCycleRedGreenBlueBlackAndTheFirstLineIsBlack) {
    const auto texts = PathTexts(DrawRun(3.8, 0.9, 0));
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], "SelectStockObject(BlackPen)");
    EXPECT_EQ(texts[3], "LineTo(334,247)");  // x(0) = 0.9, x(1) = 0.342: black
    const std::vector<std::string> cycle = {
        "SelectObject(pen solid 1 0x0000ff)", "SelectObject(pen solid 1 0x00b400)",
        "SelectObject(pen solid 1 0xff0000)", "SelectStockObject(BlackPen)"};
    int step = 0;
    // The loop starts at 5 to pass over the start circle, the first line and its marker, so step 0
    // here is the first red one. Each line must directly follow its pen selection, or texts[i - 1]
    // would not be the pen.
    for (std::size_t i = 5; i < texts.size(); ++i) {
        if (texts[i].starts_with("LineTo(")) {
            EXPECT_EQ(texts[i - 1], cycle[static_cast<std::size_t>(step % 4)])
                << "step " << step + 1;
            ++step;
        }
    }
    EXPECT_EQ(step, 98);
}

TEST(PlanePlot, SlowMotionBeepsExclamationWhenTheNextValueIsLower) {
    const auto record = MakeRun(FORMAT_PLANE, 3.8, 0.9, 1);
    const auto calls = Draw(record->m_dX, record->m_nPoints, 1, record->m_dR);
    // One letter per beep makes the whole sequence a single comparison. The 30 points give 28
    // steps, and step i compares x(i) with x(i+1): 0.342 to 0.855 rises and gives A, 0.855 to
    // 0.471 falls and gives E.
    std::string beeps;
    for (const MessageBeepCall& beep : CallsOf<MessageBeepCall>(calls)) {
        beeps += beep.type == BeepType::Exclamation ? 'E' : 'A';
    }
    // x(1..29) = 0.342 0.855 0.471 0.947 0.192 0.589 0.920 0.279 0.764 0.684
    // 0.821 0.558 0.937 0.224 0.661 0.852 0.479 0.948 0.186 0.575 0.928 0.253
    // 0.718 0.770 0.673 0.836 0.521 0.948 0.186. Each step beeps the
    // exclamation (E) when the next value is lower, else the asterisk (A).
    EXPECT_EQ(beeps, "AEAEAAEAEAEAEAAEAEAAEAAEAEAE");
}

// r = 3.8 keeps the settling test out of play, so the equal values do not end the path. Four
// values leave two steps after the first line, hence two beeps.
TEST(PlanePlot, EqualNextValueBeepsAsterisk) {
    const auto beeps = CallsOf<MessageBeepCall>(Draw({0.5, 0.5, 0.5, 0.5}, 1, 3.8));
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0].type, BeepType::Asterisk);
    EXPECT_EQ(beeps[1].type, BeepType::Asterisk);
}

// A still series would settle at step 1 and report 2 points. At r = 3.5 exactly the test no longer
// applies, so the same five values are drawn to the end; the limit itself is excluded.
TEST(PlanePlot, SettlingTestAppliesBelowThreeAndAHalfOnly) {
    const std::vector<double> still = {0.5, 0.5, 0.5, 0.5, 0.5};
    EXPECT_EQ(std::get<TextOutAtCall>(Draw(still, 0, 3.49).back()).text, "DONE: Plotted 2 points");
    EXPECT_EQ(std::get<TextOutAtCall>(Draw(still, 0, 3.5).back()).text, "DONE: Plotted 5 points");
}

TEST(PlanePlot, ReadsNoValueBeyondTheCount) {
    // Exact-length buffers: AddressSanitizer reports any read past x(n-1),
    // whether the steps run through or stop on the last value.
    for (const auto& values : std::vector<std::vector<double>>{
             {0.2, 0.7},
             {0.2, 0.7, 0.3},
             {0.2, 0.7, 0.3, 0.0},
             {0.2, 0.7, 0.0, 0.6},
         }) {
        // The lists cover no step at all, one step, a zero as the very last value, and a zero with
        // another value behind it. Slow motion is on because its beep also looks at the next
        // value.
        const auto calls = Draw(values, 1, 3.8);
        EXPECT_TRUE(std::holds_alternative<TextOutAtCall>(calls.back()));
    }
    // Sentinels after the count inside a larger array are never drawn.
    std::vector<double> padded(MAX_POINTS, kNaN);
    padded[0] = 0.2;
    padded[1] = 0.7;
    padded[2] = 0.3;
    RecordingSurface dc;
    DrawPlanePlot(dc, 3, 0, 3.8, padded.data());
    EXPECT_TRUE(AllCoordinatesWithin(dc.Calls(), 400));
    EXPECT_EQ(ToString(dc.Calls().back()), "TextOutAt(200,10,\"DONE: Plotted 3 points\")");
}

TEST(PlanePlot, FewerThanTwoValuesDrawNoPath) {
    for (const int count : {0, 1}) {
        SCOPED_TRACE(count);
        // A real variable gives the helper a valid pointer even when the count is 0.
        const double one = 0.5;
        const auto calls = Draw(&one, count, 0, 3.8);
        EXPECT_TRUE(CallsOf<EllipseCall>(calls).empty());
        EXPECT_TRUE(CallsOf<RectangleCall>(calls).empty());
        // The summary still appears and reports the count it was given, with no start circle,
        // marker or end circle before it.
        EXPECT_EQ(std::get<TextOutAtCall>(calls.back()).text,
                  "DONE: Plotted " + std::to_string(count) + " points");
    }
}

// The array really holds 20 values more than the capacity, so using them would change the calls
// rather than read foreign memory. Alternating 0.3 and 0.7 at r = 3.8 neither settles nor reaches
// zero, so the path is as long as the count allows, and both drawings must be identical.
TEST(PlanePlot, CountIsHeldToTheSeriesCapacity) {
    std::vector<double> values(MAX_POINTS + 20);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = i % 2 == 0 ? 0.3 : 0.7;
    }
    const auto calls = Draw(values.data(), MAX_POINTS, 0, 3.8);
    EXPECT_EQ(std::get<TextOutAtCall>(calls.back()).text, "DONE: Plotted 500 points");
    RecordingSurface dc;
    DrawPlanePlot(dc, MAX_POINTS + 20, 0, 3.8, values.data());
    EXPECT_EQ(dc.Calls(), calls);
}

TEST(PlanePlot, HostileValuesStayInsideTheSaturatedRange) {
    const auto calls = Draw({kNaN, kInf, -kInf, 1e300, -1e300, -0.0, 0.5, kNaN}, 1, kNaN);
    // Coordinates are held to kPixelLimit before they become integers; the extra 400 leaves room
    // for the offsets of the square, the markers and the labels.
    EXPECT_TRUE(AllCoordinatesWithin(calls, kPixelLimit + 400));
    // Without slow motion the pause depends on the size of the jump, so infinite and huge values
    // must still give a pause between 5 ms and one second.
    const auto quick = Draw({kNaN, kInf, -kInf, 1e300, 0.5, 0.25}, 0, 3.8);
    for (const SleepCall& pause : CallsOf<SleepCall>(quick)) {
        EXPECT_GE(pause.milliseconds, 5);
        EXPECT_LE(pause.milliseconds, 1000);
    }
}

struct PauseCase {
    const char* name;
    double difference;
    int milliseconds;
};

class StepPause : public ::testing::TestWithParam<PauseCase> {};

// The pause is 5 plus the whole part of the absolute difference, up to 1000. A difference of
// 0.9999 truncates to 0 and gives 5, while 1.0 gives 6. The infinities and 1e300 must be limited
// before the conversion, since converting a double that does not fit into an int is undefined.
TEST_P(StepPause, FiveMillisecondsPlusTheJumpTruncated) {
    EXPECT_EQ(StepPauseMilliseconds(GetParam().difference), GetParam().milliseconds);
}

INSTANTIATE_TEST_SUITE_P(Differences, StepPause,
                         ::testing::Values(PauseCase{"no jump", 0.0, 5},
                                           PauseCase{"a jump below 1", 0.9999, 5},
                                           PauseCase{"a downward jump counts by size", -0.7, 5},
                                           PauseCase{"a jump of 1", 1.0, 6},
                                           PauseCase{"a jump of -1", -1.0, 6},
                                           PauseCase{"NaN counts as no jump", kNaN, 5},
                                           PauseCase{"+inf is held to a second", kInf, 1000},
                                           PauseCase{"-inf is held to a second", -kInf, 1000},
                                           PauseCase{"1e300 is held to a second", 1e300, 1000}));

}  // namespace

}  // namespace tarvel
