/*
 * Checks IterateLogisticMap to the last bit, since tiny rounding differences grow into visible
 * ones within some dozens of steps. Fixed runs cover a worked example, the grouping of the
 * product, the clamp to 0..1 and counts below one. Random runs are then compared with
 * ReferenceIterate, a second implementation in this file.
 */
#include "logistic_map.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "run_record.h"
#include "text_format.h"

namespace tarvel {

namespace {

// The count must not be negative: the cast would turn -1 into an enormous size. The test for such
// counts therefore calls IterateLogisticMap directly.
std::vector<double> Iterate(double start, double r, int count) {
    std::vector<double> values(static_cast<std::size_t>(count));
    IterateLogisticMap(start, r, count, values.data());
    return values;
}

// A second, deliberately plain reading of the rule: clamp, store, then
// (x * r) * (1 - x) with every intermediate forced through memory.
std::vector<double> ReferenceIterate(double start, double r, int count) {
    std::vector<double> values;
    // Volatile makes each step round to double, so neither wider registers nor a fused
    // multiply-add can change the last bits.
    volatile double x = start;
    for (int i = 0; i < count; ++i) {
        if (x < 0.0)
            x = 0.0;
        else if (x > 1.0)
            x = 1.0;
        values.push_back(static_cast<double>(x));
        volatile double product = x * r;
        volatile double complement = 1.0 - x;
        x = product * complement;
    }
    return values;
}

TEST(IterateLogisticMap, WorkedExampleBitForBit) {
    const auto values = Iterate(0.9, 3.8, 300);
    const std::vector<double> firstTen = {0.9,
                                          0.3419999999999999,
                                          0.8551367999999999,
                                          0.4707358424858882,
                                          0.9467457145229591,
                                          0.19158941291040882,
                                          0.588555057130004,
                                          0.9202004070554665,
                                          0.2790401480595971,
                                          0.7644716265558058};
    for (std::size_t i = 0; i < firstTen.size(); ++i) {
        EXPECT_EQ(values[i], firstTen[i]) << "entry " << i;
    }
    // In double 1 - 0.9 is slightly less than 0.1, so the entry falls just short of 0.342. A
    // result of exactly 0.342 would mean other arithmetic.
    EXPECT_NE(values[1], 0.342);
    EXPECT_EQ(FormatText("%7.5f", values[29]), "0.18600");
    EXPECT_EQ(values[299], 0.8949472998633974);
}

TEST(IterateLogisticMap, NeighbouringRunsOfTheWorkedExample) {
    EXPECT_EQ(FormatText("%7.5f", Iterate(0.9 + 0.001, 3.8, 30)[29]), "0.94600");
    EXPECT_EQ(FormatText("%7.5f", Iterate(0.9 - 0.001, 3.8, 30)[29]), "0.67851");
}

TEST(IterateLogisticMap, GroupingOfTheProductShowsAtEntry65) {
    // Grouped as r * (x * (1 - x)) the default run drifts visibly by entry 65;
    // this pins down the grouping the program must use.
    const auto values = Iterate(0.9, 3.8, 66);
    double x = 0.9;
    // Entry 0 is the start itself, so 65 steps lead to entry 65.
    for (int i = 0; i < 65; ++i) {
        x = 3.8 * (x * (1 - x));
    }
    EXPECT_NE(FormatText("%7.5f", values[65]), FormatText("%7.5f", x));
}

TEST(IterateLogisticMap, ValueAboveOneIsStoredAsOneThenZeros) {
    // 0.5 * 4.9 * 0.5 = 1.225 is clamped to 1; the next factor 1 - 1 is 0, and the run stays
    // there.
    EXPECT_EQ(Iterate(0.5, 4.9, 6), (std::vector<double>{0.5, 1, 0, 0, 0, 0}));
}

TEST(IterateLogisticMap, CountOfZeroOrLessWritesNothing) {
    for (int count : {0, -1}) {
        // The sevens are markers: a write to the first entry would replace one.
        double values[2] = {7, 7};
        IterateLogisticMap(0.5, 3.0, count, values);
        EXPECT_EQ(values[0], 7) << "count " << count;
    }
}

TEST(IterateLogisticMap, StartIsClampedBeforeItIsStored) {
    EXPECT_EQ(Iterate(-0.3, 3.0, 2), (std::vector<double>{0, 0}));
    EXPECT_EQ(Iterate(1.0005, 3.8, 3), (std::vector<double>{1, 0, 0}));
}

TEST(IterateLogisticMap, AgreesWithReferenceOnRandomRuns) {
    // A fixed seed lets a failure be repeated with the same standard library; the distributions
    // may give other numbers in another one.
    std::mt19937_64 generator(20261216);
    // Both ranges reach past the useful values so that the clamps are exercised: r above 4 can
    // push a value over 1, and starts may lie on either side of 0..1.
    std::uniform_real_distribution<double> rDistribution(0.0, 6.0);
    std::uniform_real_distribution<double> startDistribution(-0.5, 1.5);
    for (int trial = 0; trial < 2000; ++trial) {
        const double r = rDistribution(generator);
        const double start = startDistribution(generator);
        ASSERT_EQ(Iterate(start, r, MAX_POINTS), ReferenceIterate(start, r, MAX_POINTS))
            << "r=" << r << " start=" << start;
    }
}

}  // namespace

}  // namespace tarvel
