#include "explorer_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

TEST(ExplorerText, CaptionHasTheFewestDigitsThatReadBack) {
    struct Case {
        double r;
        double x0;
        std::string caption;
    };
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
        EXPECT_EQ(ExplorerCaption({c.r, c.x0, 1, 100}), c.caption);
    }
}

TEST(ExplorerText, DescriptionSaysThePictureInWords) {
    struct Case {
        ExplorerState state;
        std::string description;
    };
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
    frame.request.state = state;
    frame.period = 2;
    frame.lyapunov = -0.91629;
    EXPECT_EQ(ExplorerStatusText(state, &frame),
              "r = 3.2   x(0) = 0.9   k = 2   period 2   \u03bb = -0.9163   N = 400");
    frame.period = 0;
    frame.lyapunov = 0.4316;
    EXPECT_EQ(ExplorerStatusText(state, &frame),
              "r = 3.2   x(0) = 0.9   k = 2   chaotic   \u03bb = 0.4316   N = 400");
    frame.escapeStep = 2;
    EXPECT_EQ(ExplorerStatusText(state, &frame),
              "r = 3.2   x(0) = 0.9   k = 2   escapes [0, 1] at step 2   N = 400");
    const ExplorerState newer{3.25, 0.9, 2, 400};
    EXPECT_EQ(ExplorerStatusText(newer, &frame),
              "r = 3.25   x(0) = 0.9   k = 2   computing...   N = 400");
    EXPECT_EQ(ExplorerStatusText(newer, nullptr),
              "r = 3.25   x(0) = 0.9   k = 2   computing...   N = 400");
}

}  // namespace
}  // namespace tarvel
