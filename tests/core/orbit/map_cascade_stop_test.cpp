// A cascade search stopped from outside ends at once: no Newton evaluation
// runs after the stop is requested, the levels found before it are kept as
// an unstopped search finds them, and the result says it was cancelled, at
// every stage (the search of the superstable parameters, the whole cascade,
// the Universality window's measurement).
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include "map_cascade.h"
#include "map_parser.h"
#include "map_superstable.h"
#include "universality.h"

namespace tarvel {
namespace {

// A control whose hook counts Newton's evaluations and requests the stop at
// the first one of level `stopLevel`.
struct StoppingControl {
    explicit StoppingControl(int stopLevel) {
        control.stop = source.get_token();
        control.beforeNewtonStep = [this, stopLevel](int level) {
            ++evaluations;
            evaluationsAfterStop += stopped ? 1 : 0;
            if (level == stopLevel && !stopped) {
                stopped = true;
                source.request_stop();
            }
        };
    }
    compat::stop_source source;
    CascadeControl control;
    bool stopped = false;
    int evaluations = 0;
    int evaluationsAfterStop = 0;
};

struct StopRow {
    const char* name;
    UnimodalMap map;
    int stopLevel;  // 0..2 are found by a scan, later levels from delta
};

void PrintTo(const StopRow& row, std::ostream* out) {
    *out << row.name;
}

class MapCascadeStopTest : public ::testing::TestWithParam<StopRow> {};

TEST_P(MapCascadeStopTest, AStopFromTheProgressHookEndsTheSearchAtOnce) {
    const StopRow& row = GetParam();
    StoppingControl stopping(row.stopLevel);
    const MapSuperstable<double> found = SuperstableParameters(row.map, 9, stopping.control);
    EXPECT_TRUE(stopping.stopped);
    EXPECT_EQ(stopping.evaluationsAfterStop, 0) << "a Newton evaluation ran after the stop";
    EXPECT_EQ(found.end, CascadeEnd::Cancelled);
    // The levels below the stopped one, as the search finds them unstopped.
    const MapSuperstable<double> whole = SuperstableParameters(row.map, 9);
    ASSERT_EQ(found.r.size(), static_cast<std::size_t>(row.stopLevel));
    for (std::size_t n = 0; n < found.r.size(); ++n) {
        EXPECT_EQ(found.r[n], whole.r[n]) << "R_" << n;
        EXPECT_EQ(found.error[n], whole.error[n]) << "R_" << n;
    }

    // The whole cascade says so too, with nothing assembled from the levels
    // it has.
    StoppingControl again(row.stopLevel);
    const MapCascade<double> cascade = MeasureMapCascade<double>(row.map, 100, again.control);
    EXPECT_EQ(again.evaluationsAfterStop, 0);
    EXPECT_EQ(cascade.end, CascadeEnd::Cancelled);
    EXPECT_TRUE(cascade.cascade.rows.empty());
}

const StopRow kStopRows[] = {
    {"sineDuringTheScan", SineMap(), 1},
    {"sineLater", SineMap(), 6},
    {"quarticTop", PowerMap(4), 5},
    {"ricker", RickerMap(), 4},
    {"typedFormula", *ParseMap("r*sin(pi*x)").map, 3},
};

INSTANTIATE_TEST_SUITE_P(Maps, MapCascadeStopTest, ::testing::ValuesIn(kStopRows),
                         [](const auto& row) { return std::string(row.param.name); });

// Stopped before it starts, no map is searched at all, the logistic map (whose
// own search is not interrupted) included.
TEST(MapCascadeStop, AStopRequestedBeforehandSearchesNothing) {
    compat::stop_source source;
    source.request_stop();
    for (const UnimodalMap& map : {LogisticMap(), SineMap(), PowerMap(6)}) {
        SCOPED_TRACE(map.Name());
        int evaluations = 0;
        CascadeControl control;
        control.stop = source.get_token();
        control.beforeNewtonStep = [&](int) { ++evaluations; };
        const MapSuperstable<double> found = SuperstableParameters(map, 9, control);
        EXPECT_EQ(evaluations, 0);
        EXPECT_TRUE(found.r.empty());
        EXPECT_EQ(found.end, CascadeEnd::Cancelled);
        const UniversalityResult result = MeasureUniversality(map, source.get_token());
        EXPECT_EQ(result.end, CascadeEnd::Cancelled);
        EXPECT_EQ(result.levels, 0);
        EXPECT_FALSE(result.delta.has_value());
    }
}

// Stopped from another thread while deep in a long cascade (a top of order
// 1.5 goes on to cycles of some 2^20 steps), the search on its thread ends
// within the level it is at and says so.
TEST(MapCascadeStop, AStopFromAnotherThreadEndsALongSearch) {
    compat::stop_source source;
    std::mutex mutex;
    std::condition_variable deepEnough;
    int deepest = 0;
    CascadeControl control;
    control.stop = source.get_token();
    control.beforeNewtonStep = [&](int level) {
        const std::lock_guard lock(mutex);
        if (level > deepest) {
            deepest = level;
            deepEnough.notify_all();
        }
    };
    MapCascade<double> measured;
    std::thread search([&] { measured = MeasureMapCascade<double>(PowerMap(1.5), 100, control); });
    {
        std::unique_lock lock(mutex);
        deepEnough.wait(lock, [&] { return deepest >= 8; });
    }
    source.request_stop();
    search.join();
    EXPECT_EQ(measured.end, CascadeEnd::Cancelled);
}

}  // namespace
}  // namespace tarvel
