/*
 * Feeds explorer states through the functions that move, set and limit r, x0, k and n, and
 * compares what comes back. The comparisons are exact: a move must land on the very double that
 * the decimal literal gives, however many presses led there. Key presses are replayed by passing
 * each result into the next call, so drift or a remembered press would show at the end.
 */
#include "explorer_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace tarvel {
namespace {

ExplorerState At(double r, double x0) {
    ExplorerState state;
    state.r = r;
    state.x0 = x0;
    return state;
}

// Each move starts from the result of the one before, as held keys do, so an error made by one
// step would be carried into the next.
ExplorerState Repeat(ExplorerState state, int times,
                     const std::function<ExplorerState(ExplorerState)>& move) {
    for (int i = 0; i < times; ++i) {
        state = move(state);
    }
    return state;
}

TEST(ExplorerState, MovesLandOnTheDecimalAndKeepTheLimits) {
    using S = ExplorerStep;
    struct Case {
        std::string name;
        ExplorerState result;
        double r;
        double x0;
    };
    // Makes a one-step move to the right for Repeat. step is captured by value because the
    // returned function outlives this call.
    const auto right = [](S step) { return [step](ExplorerState s) { return MoveR(s, 1, step); }; };
    // The rows fix the steps at 0.001 normal, 0.0001 fine and 0.01 coarse. A move goes to the next
    // multiple of the step and does not add the step to the value: 3.14159 becomes 3.142 to the
    // right, not 3.14259, and 3.141 to the left. A move past 0 or 5 for r, or past 0 or 1 for x0,
    // ends on the limit.
    const std::vector<Case> cases = {
        {"Right x 10 from 3.8", Repeat(At(3.8, 0.9), 10, right(S::Normal)), 3.81, 0.9},
        {"Shift+Right", MoveR(At(3.8, 0.9), 1, S::Fine), 3.8001, 0.9},
        {"Ctrl+Right", MoveR(At(3.8, 0.9), 1, S::Coarse), 3.81, 0.9},
        {"Right x 1000 from 3.8 by 0.0001", Repeat(At(3.8, 0.9), 1000, right(S::Fine)), 3.9, 0.9},
        {"Left at 0 stays 0", MoveR(At(0, 0.5), -1, S::Normal), 0, 0.5},
        {"Right at 5 stays 5", MoveR(At(5, 0.5), 1, S::Coarse), 5, 0.5},
        {"Right near 5 stops at 5", MoveR(At(4.995, 0.5), 1, S::Coarse), 5, 0.5},
        {"Up at 1 stays 1", MoveX0(At(3, 1), 1, S::Normal), 3, 1},
        {"Down at 0 stays 0", MoveX0(At(3, 0), -1, S::Fine), 3, 0},
        {"Down x 3 from 0.9", MoveX0(At(3, 0.9), -3, S::Normal), 3, 0.897},
        {"Right between grid points goes to the next one", MoveR(At(3.14159, 0.5), 1, S::Normal),
         3.142, 0.5},
        {"Left between grid points goes to the one below", MoveR(At(3.14159, 0.5), -1, S::Normal),
         3.141, 0.5},
        {"Left from just above a grid point", MoveR(At(0.1000001, 0.5), -1, S::Normal), 0.1, 0.5},
        {"wheel: 3 notches down", MoveR(At(2.5, 0.5), -3, S::Normal), 2.497, 0.5},
        {"set r beyond 5", WithR(At(3, 0.5), 7.5), 5, 0.5},
        {"set r below 0", WithR(At(3, 0.5), -1), 0, 0.5},
        {"set r NaN changes nothing", WithR(At(3, 0.5), std::numeric_limits<double>::quiet_NaN()),
         3, 0.5},
        {"set x0 infinite changes nothing",
         WithX0(At(3, 0.5), std::numeric_limits<double>::infinity()), 3, 0.5},
        {"set x0 above 1", WithX0(At(3, 0.5), 1.25), 3, 1},
    };
    for (const Case& c : cases) {
        // Adding 0.001, which has no exact binary form, a thousand times over could miss the
        // literal by a few last bits; exact equality rules that out.
        EXPECT_EQ(c.result.r, c.r) << c.name;
        EXPECT_EQ(c.result.x0, c.x0) << c.name;
    }
}

// A state set as a whole (a window's, a request's): a value that is not
// finite keeps the one shown so far, or takes the default's with none shown.
TEST(ExplorerState, WithinLimitsKeepsTheShownValueForOneNotFinite) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const ExplorerState shown{3.5, 0.25, 3, 400};
    struct Row {
        const char* name;
        ExplorerState result;
        ExplorerState expected;
    };
    // Each value is judged by itself: a NaN r takes the shown r while x0, k and n keep what was
    // asked. Finite values are clamped and do not fall back, so -2 becomes 0 and not the shown
    // 3.5. If the shown value is not finite either, the default 3.8 or 0.9 stands in.
    const Row rows[] = {
        {"r NaN keeps the shown r", WithinLimits({kNaN, 0.5, 2, 50}, shown), {3.5, 0.5, 2, 50}},
        {"x0 infinite keeps the shown x0",
         WithinLimits({3, kInfinity, 2, 50}, shown),
         {3, 0.25, 2, 50}},
        {"nothing shown: the default's", WithinLimits({kNaN, kNaN, 2, 50}), {3.8, 0.9, 2, 50}},
        {"a shown NaN too: the default's",
         WithinLimits({kNaN, 0.5, 2, 50}, {kNaN, 0.5, 1, 10}),
         {3.8, 0.5, 2, 50}},
        {"beyond the limits: clamped", WithinLimits({-2, 3, 0, 5}, shown), {0, 1, 1, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, row.expected);
    }
}

TEST(ExplorerState, KStaysInItsRangeAndNStartsAt100) {
    ExplorerState state;
    EXPECT_EQ(state.k, 1);
    EXPECT_EQ(state.n, 100);
    EXPECT_EQ(WithK(state, 8).k, 8);
    EXPECT_EQ(WithK(state, 9).k, 8);
    EXPECT_EQ(WithK(state, 0).k, 1);
}

// [ and ] press by press: N on the ladder 10, 20, 50, 100, ..., 100000.
TEST(ExplorerState, NStepsOnARoundLadderAndComesBack) {
    struct Case {
        std::string name;
        int start;
        std::string keys;
        int n;
    };
    // In the third row nine presses climb from 100 to 100000 and two more do nothing. Ten presses
    // down then end at 50, not at 200, because presses against the top are not saved up. From off
    // the ladder a press goes to the nearest rung in its direction, so 97 gives 100 or 50.
    const std::vector<Case> cases = {
        {"up from 100", 100, "]]]]]]]]]", 100000},
        {"down from 100", 100, "[[[", 10},
        {"eleven ] then ten [ from 100", 100, "]]]]]]]]]]][[[[[[[[[[", 50},
        {"eleven ], ten [, then ] from 100", 100, "]]]]]]]]]]][[[[[[[[[[]", 100},
        {"] then [ returns from 10", 10, "][", 10},
        {"] then [ returns from 500", 500, "][", 500},
        {"[ then ] returns from 100000", 100000, "[]", 100000},
        {"[ at the bottom stays", 10, "[", 10},
        {"] at the top stays", 100000, "]", 100000},
        {"off the ladder, ] goes to the next rung up", 97, "]", 100},
        {"off the ladder, [ goes to the next rung down", 97, "[", 50},
        {"off the ladder above the top rung pair", 77000, "[", 50000},
    };
    for (const Case& c : cases) {
        ExplorerState state;
        state.n = c.start;
        std::vector<int> visited;
        for (const char key : c.keys) {
            state = key == '[' ? LowerN(state) : RaiseN(state);
            // Recorded after the press, so a start off the ladder, such as 97, is not itself held
            // to the rule below.
            visited.push_back(state.n);
        }
        EXPECT_EQ(state.n, c.n) << c.name;
        for (const int n : visited) {
            int mantissa = n;
            // Strips the trailing zeros, so 20000 leaves 2 and a value like 300 would leave 3 and
            // fail. n must not be 0, for which the loop would not end; the lowest N is 10.
            while (mantissa % 10 == 0) {
                mantissa /= 10;
            }
            EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << c.name << ": " << n;
        }
    }
}

}  // namespace
}  // namespace tarvel
