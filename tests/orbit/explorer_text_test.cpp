/*
 * Pins the exact wording of the explorer's caption, description, status line and density note.
 * Some tests fill an ExplorerFrame by hand to see what one field does to the text; others let
 * ComputeExplorerFrame iterate the map and check how its result is worded. The status text is made
 * from the current state and a frame, and the frame's results are shown only if its request holds
 * that same state. A frame without a map of its own is read as the logistic map's.
 */
#include "explorer_text.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "map_parser.h"
#include "text_format.h"

namespace tarvel {
namespace {

TEST(ExplorerText, CaptionHasTheFewestDigitsThatReadBack) {
    struct Case {
        double r;
        double x0;
        std::string caption;
    };
    // The shortest decimal that reads back as the same double is shown. 3.8 + 0.001 * 10 is not
    // the double nearest to 3.81 but its neighbour, so it needs all of 3.8099999999999996, while
    // 3.81 itself needs three digits.
    const std::vector<Case> cases = {
        {3.8, 0.9, "Explorer: r = 3.8, x(0) = 0.9"},
        {3.81, 0.9, "Explorer: r = 3.81, x(0) = 0.9"},
        {3.8001, 0.0001, "Explorer: r = 3.8001, x(0) = 0.0001"},
        {0, 1, "Explorer: r = 0, x(0) = 1"},
        {5, 0, "Explorer: r = 5, x(0) = 0"},
        {3.8 + 0.001 * 10, 0.5, "Explorer: r = 3.8099999999999996, x(0) = 0.5"},
        {1.0 / 3, 0.25, "Explorer: r = 0.3333333333333333, x(0) = 0.25"},
    };
    for (const Case& c : cases) {
        // The state's fields are r, x(0), the iterate k and the number of steps N; the last two do
        // not appear in the caption.
        EXPECT_EQ(ExplorerCaption({c.r, c.x0, 1, 100}), c.caption);
    }
}

TEST(ExplorerText, DescriptionSaysThePictureInWords) {
    struct Case {
        ExplorerState state;
        std::string description;
    };
    // k = 1 reads as plain "f", a higher k as an ordinal: 2nd, 3rd, 8th. Only the case with r = 4
    // has the closed form added.
    const std::vector<Case> cases = {
        {{3.8, 0.9, 1, 100},
         "Explorer, r = 3.8, x(0) = 0.9: cobweb of f, time series of 100 steps, invariant "
         "density"},
        {{3.81, 0.0001, 3, 12800},
         "Explorer, r = 3.81, x(0) = 0.0001: cobweb of the 3rd iterate of f, time series of "
         "12800 steps, invariant density"},
        {{4, 0.3, 2, 10},
         "Explorer, r = 4, x(0) = 0.3: cobweb of the 2nd iterate of f, time series of 10 steps, "
         "invariant density with its closed form"},
        {{0, 1, 8, 100000},
         "Explorer, r = 0, x(0) = 1: cobweb of the 8th iterate of f, time series of 100000 "
         "steps, invariant density"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExplorerDescription(c.state), c.description);
    }
}

TEST(ExplorerText, StatusReadsLikeTheOrbitDiagram) {
    const ExplorerState state{3.2, 0.9, 2, 400};
    ExplorerFrame frame;
    // Makes the frame belong to the state; without this the status would read "computing...".
    frame.request.state = state;
    frame.period = 2;
    frame.lyapunov = -0.91629;
    EXPECT_EQ(ExplorerStatusText(state, &frame),
              "r = 3.2   x(0) = 0.9   k = 2   period 2   \u03bb = -0.9163   N = 400");
    // Period 0 means that no cycle was found, which the status calls chaotic.
    frame.period = 0;
    frame.lyapunov = 0.4316;
    EXPECT_EQ(ExplorerStatusText(state, &frame),
              "r = 3.2   x(0) = 0.9   k = 2   chaotic   \u03bb = 0.4316   N = 400");
    // An escape takes precedence: the frame still holds period 0 and λ = 0.4316, but neither is
    // shown.
    frame.escapeStep = 2;
    EXPECT_EQ(ExplorerStatusText(state, &frame),
              "r = 3.2   x(0) = 0.9   k = 2   escapes [0, 1] at step 2   N = 400");
    // The frame was made for r = 3.2 and the state now has 3.25, so its escape is not reported for
    // the new r. Having no frame at all reads the same.
    const ExplorerState newer{3.25, 0.9, 2, 400};
    EXPECT_EQ(ExplorerStatusText(newer, &frame),
              "r = 3.25   x(0) = 0.9   k = 2   computing...   N = 400");
    EXPECT_EQ(ExplorerStatusText(newer, nullptr),
              "r = 3.25   x(0) = 0.9   k = 2   computing...   N = 400");
}

// An orbit that escapes is said to leave its map's interval, in the status
// line and in the density panel's note: the logistic map's [0, 1], a typed
// formula's own ends, and no ends where the interval is endless (the Ricker
// map at r = 0).
TEST(ExplorerText, AnEscapeNamesTheIntervalOfItsMap) {
    struct Case {
        const char* name;
        UnimodalMap map;
        ExplorerState state;
        std::string escapeFrom;
    };
    // From x = 0.5 the logistic map at r = 4.2 gives 1.05, already above 1. The formula at r = 5
    // gives 1.25, still within [0, 2], and then 5 * 1.25 * (1 - 1.25) = -1.5625, which is outside.
    const std::vector<Case> cases = {
        {"logistic", LogisticMap(), {4.2, 0.5, 1, 100}, "[0, 1]"},
        {"formula on [0, 2]",
         ParseMap("r*x*(1-x)", {0, 5}, {0, 2}).map.value(),
         {5, 0.5, 1, 100},
         "[0, 2]"},
    };
    for (const Case& c : cases) {
        ExplorerRequest request;
        request.state = c.state;
        request.map = c.map;
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame && frame->escapeStep) << c.name;
        // The step comes from the frame itself, so the test fixes the interval and the wording,
        // not the step's number.
        const int step = *frame->escapeStep;
        EXPECT_EQ(ExplorerStatusText(c.state, &*frame),
                  FormatText("r = %s   x(0) = 0.5   k = 1   escapes %s at step %d   N = 100",
                             ExplorerNumber(c.state.r), c.escapeFrom, step))
            << c.name;
        EXPECT_EQ(ExplorerDensityNote(step, ExplorerEscapeFrom(*frame)),
                  FormatText("no density: the orbit leaves %s at step %d", c.escapeFrom, step))
            << c.name;
    }
    // Filled by hand and never iterated: step 3 is merely a number to be worded.
    ExplorerFrame endless;
    endless.request.map = RickerMap();
    endless.request.state = {0, 0.5, 1, 100};
    endless.escapeStep = 3;
    EXPECT_EQ(ExplorerStatusText(endless.request.state, &endless),
              "r = 0   x(0) = 0.5   k = 1   escapes its interval at step 3   N = 100");
}

// "with its closed form" only where the density panel draws one.
TEST(ExplorerText, DescriptionNamesAClosedFormOnlyWhereItIsDrawn) {
    struct Case {
        UnimodalMap map;
        double r;
        bool closedForm;
    };
    // The closed form depends on both the map and r: the Ricker map at r = 4 has none, though the
    // logistic map has one at that same r.
    const std::vector<Case> cases = {
        {LogisticMap(), 4, true},
        {TentMap(), 2, true},
        {RickerMap(), 4, false},
        {SineMap(), 1, false},
    };
    for (const Case& c : cases) {
        const std::string description = ExplorerDescription({c.r, 0.3, 1, 100}, c.map);
        EXPECT_EQ(description.ends_with("invariant density with its closed form"), c.closedForm)
            << c.map.Name() << ": " << description;
    }
}

// λ of a finite orbit carries only the digits its error supports; a settled
// cycle's is exact and keeps four decimals.
TEST(ExplorerText, LambdaShowsOnlyTheDigitsItsErrorSupports) {
    struct Case {
        std::string name;
        ExplorerState state;
        std::string reading;
    };
    // The 2-cycle's value can be checked by hand: the slope over the cycle is 4 + 2r - r * r =
    // 0.16 at r = 3.2, and ln(0.16) / 2 = -0.9163.
    const std::vector<Case> cases = {
        {"r = 4: ln 2 = 0.693147 to two decimals", {4, 0.9, 1, 100}, "chaotic   \u03bb = 0.69"},
        {"r = 3.8 from 1000 steps: one decimal", {3.8, 0.9, 1, 100}, "chaotic   \u03bb = 0.4"},
        {"r = 3.2, a 2-cycle keeps its digits", {3.2, 0.9, 1, 100}, "period 2   \u03bb = -0.9163"},
        {"r = 3.83, a 3-cycle: its own exact λ over whole cycles",
         {3.83, 0.9, 1, 100},
         "period 3   \u03bb = -0.3697"},
    };
    for (const Case& c : cases) {
        ExplorerRequest request;
        request.state = c.state;
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame) << c.name;
        const std::string status = ExplorerStatusText(c.state, &*frame);
        // The spaces and "N = " after the reading matter: without them "0.4" would also be found
        // in "0.43", and a digit too many would go unnoticed.
        EXPECT_NE(status.find("   " + c.reading + "   N = "), std::string::npos)
            << c.name << ": " << status;
    }
}

// λ at r = 4 is ln 2 = 0.693147... for a typical start, so each digit shown can be compared with a
// known one.
TEST(ExplorerText, LambdaAtFourAgreesWithLn2InEveryDigitShown) {
    for (const double x0 : {0.9, 0.3, 0.1, 0.77, 0.123456}) {
        ExplorerRequest request;
        request.state = {4, x0, 1, 100};
        const auto frame = ComputeExplorerFrame(request);
        ASSERT_TRUE(frame);
        const std::string status = ExplorerStatusText(request.state, &*frame);
        const std::string label = "\u03bb = ";
        const auto at = status.find(label);
        ASSERT_NE(at, std::string::npos) << status;
        // The number runs from the end of the label to the next space. Positions count bytes, and
        // λ takes two in UTF-8, so the label's own size is used.
        const auto end = status.find(' ', at + label.size());
        const std::string shown = status.substr(at + label.size(), end - at - label.size());
        // "0.69" has its point at 1 and a size of 4, which gives 4 - 1 - 1 = 2 decimals.
        const auto point = shown.find('.');
        const int decimals =
            point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
        // With no decimals the comparison below would pass for a bare "1" and say almost nothing.
        EXPECT_GE(decimals, 1) << shown;
        // The inner call builds the format, "%.2f" for two decimals; the outer one rounds ln 2
        // with it to "0.69". The shown λ must therefore be correctly rounded, not cut short.
        EXPECT_EQ(shown, FormatText(FormatText("%%.%df", decimals), std::numbers::ln2))
            << "x(0) = " << x0;
    }
}

}  // namespace
}  // namespace tarvel
