// The Universality table: the built-in maps measured for real against the
// published constants, the copy text of a small made-up comparison, and typed
// maps that have no cascade.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "map_parser.h"
#include "universality.h"
#include "universality_table.h"

namespace tarvel {

namespace {

enum Column { kMap, kZ, kRInfinity, kDelta, kAlpha, kPublishedDelta, kPublishedAlpha, kNote };

// The decimals after the point in a shown number.
int Decimals(const std::string& shown) {
    const std::size_t point = shown.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
}

// Whether `shown` is `truth` rounded to its digits: within half a unit of its
// last digit.
bool AgreesInShownDigits(const std::string& shown, long double truth) {
    if (shown.empty()) {
        return false;
    }
    const long double value = std::stold(shown);
    return std::abs(value - truth) <= 0.5L * std::pow(10.0L, -Decimals(shown));
}

const std::vector<UniversalityEntry>& MeasuredBuiltInMaps() {
    static const std::vector<UniversalityEntry> entries = [] {
        std::vector<UniversalityEntry> measured;
        for (const UnimodalMap& map : UniversalityMaps(std::nullopt)) {
            measured.push_back({map, MeasureUniversality(map)});
        }
        return measured;
    }();
    return entries;
}

constexpr long double kQuadraticDelta = 4.669201609102990671853L;
constexpr long double kQuadraticAlpha = -2.502907875095892822284L;
constexpr long double kNoValue = std::numeric_limits<long double>::quiet_NaN();

struct BuiltInRow {
    const char* map;
    const char* z;
    long double delta;  // published, NaN where none is
    long double alpha;
};

// Every quadratic top, whatever its shape, shows the digits of 4.669...; the
// quartic top those of 7.2847. z = 1.5, 3 and 6 have no published values.
TEST(UniversalityTable, BuiltInMapsAgreeWithThePublishedConstants) {
    const BuiltInRow rows[] = {
        {"logistic", "2", kQuadraticDelta, kQuadraticAlpha},
        {"sine", "2", kQuadraticDelta, kQuadraticAlpha},
        {"Ricker", "2", kQuadraticDelta, kQuadraticAlpha},
        {"power z=1.5", "1.5", kNoValue, kNoValue},
        {"power z=2", "2", kQuadraticDelta, kQuadraticAlpha},
        {"power z=3", "3", kNoValue, kNoValue},
        {"power z=4", "4", 7.2846862171L, -1.6903029714L},
        {"power z=6", "6", kNoValue, kNoValue},
    };
    const UniversalityTable table = MakeUniversalityTable(MeasuredBuiltInMaps());
    ASSERT_EQ(table.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const BuiltInRow& row = rows[i];
        const std::vector<std::string>& cells = table.rows[i];
        SCOPED_TRACE(row.map);
        EXPECT_EQ(cells[kMap], row.map);
        EXPECT_EQ(cells[kZ], row.z);
        EXPECT_FALSE(cells[kRInfinity].empty());
        // Enough digits to tell the orders apart, and a range of levels.
        EXPECT_GE(Decimals(cells[kDelta]), 3) << cells[kDelta];
        EXPECT_GE(Decimals(cells[kAlpha]), 3) << cells[kAlpha];
        EXPECT_EQ(cells[kNote].rfind("R\u2080 \u2026 R\u2081", 0), 0u) << cells[kNote];
        if (std::isnan(row.delta)) {
            EXPECT_EQ(cells[kPublishedDelta], "");
            EXPECT_EQ(cells[kPublishedAlpha], "");
            continue;
        }
        EXPECT_TRUE(AgreesInShownDigits(cells[kDelta], row.delta)) << cells[kDelta];
        EXPECT_TRUE(AgreesInShownDigits(cells[kAlpha], row.alpha)) << cells[kAlpha];
        EXPECT_TRUE(AgreesInShownDigits(cells[kPublishedDelta], row.delta));
        EXPECT_TRUE(AgreesInShownDigits(cells[kPublishedAlpha], row.alpha));
    }
}

// delta grows with the order of the top, and every measured map with a known
// order is a point of the plot: the power maps as such, the others apart.
TEST(UniversalityTable, DeltaGrowsWithTheOrderOfTheTop) {
    const std::vector<DeltaAtOrder> points = DeltaAgainstOrder(MeasuredBuiltInMaps());
    ASSERT_EQ(points.size(), MeasuredBuiltInMaps().size());
    double previousZ = 0;
    double previousDelta = 0;
    for (const DeltaAtOrder& point : points) {
        SCOPED_TRACE(point.name);
        EXPECT_EQ(point.powerMap, point.name.rfind("power", 0) == 0);
        if (!point.powerMap) {
            EXPECT_EQ(point.z, 2);
            continue;
        }
        EXPECT_GT(point.z, previousZ);
        EXPECT_GT(point.delta, previousDelta);
        previousZ = point.z;
        previousDelta = point.delta;
    }
}

UniversalityResult Made(std::optional<Estimate<double>> rInfinity,
                        std::optional<Estimate<double>> delta,
                        std::optional<Estimate<double>> alpha, int levels, CascadeEnd end) {
    return {rInfinity, delta, alpha, levels, end};
}

// Made-up errors, so that each cell's cut is known: a map measured, one still
// on its way, the tent map's corner, and a typed map whose Newton gave up
// after two levels.
TEST(UniversalityTable, CopyTextOfASmallComparison) {
    const std::vector<UniversalityEntry> entries = {
        {LogisticMap(),
         Made(Estimate<double>{3.5699456718709449, 2e-12}, Estimate<double>{4.669201608449, 2e-8},
              std::nullopt, 17, CascadeEnd::PrecisionLimit)},
        {PowerMap(4), std::nullopt},
        {TentMap(), Made(std::nullopt, std::nullopt, std::nullopt, 0, CascadeEnd::NoSmoothTop)},
        {*ParseMap("r*x*(1-x)").map,
         Made(std::nullopt, std::nullopt, std::nullopt, 2, CascadeEnd::NoConvergence)},
    };
    EXPECT_EQ(UniversalityTableText(MakeUniversalityTable(entries)),
              "map\ttop z\tR\u221e\t\u03b4\t\u03b1\tpublished \u03b4\tpublished \u03b1\tnote\n"
              "logistic\t2\t3.56994567187\t4.6692016\t\t4.669201609102990671853\t"
              "-2.502907875095892822284\tR\u2080 \u2026 R\u2081\u2086\n"
              "power z=4\t4\t\t\t\t7.2846862171\t-1.6903029714\tmeasuring\u2026\n"
              "tent\t\t\t\t\t\t\tno period-doubling cascade: the top is a corner\n"
              "r*x*(1-x)\t\t\t\t\t\t\tNewton's method did not converge for R\u2082\n");
}

struct NoteRow {
    CascadeEnd end;
    int levels;
    const char* note;
};

// Why a cascade ended, or how far it reached, for every way it can end.
TEST(UniversalityTable, NoteSaysHowFarOrWhyNot) {
    const NoteRow rows[] = {
        {CascadeEnd::PrecisionLimit, 17, "R\u2080 \u2026 R\u2081\u2086"},
        {CascadeEnd::LevelLimit, 22, "R\u2080 \u2026 R\u2082\u2081"},
        {CascadeEnd::Reached, 1, "R\u2080"},
        {CascadeEnd::PrecisionLimit, 0, "no period-doubling cascade in its r range"},
        {CascadeEnd::NoSmoothTop, 0, "no period-doubling cascade: the top is a corner"},
        {CascadeEnd::NeedsOneHump, 0, "no period-doubling cascade: it needs one hump"},
        {CascadeEnd::NotFound, 0, "no period-doubling cascade in its r range"},
        {CascadeEnd::NotFound, 3, "no cycle of period 2^3 through the top in its r range"},
        {CascadeEnd::NoConvergence, 12, "Newton's method did not converge for R\u2081\u2082"},
    };
    for (const NoteRow& row : rows) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(
            UniversalityNote(Made(std::nullopt, std::nullopt, std::nullopt, row.levels, row.end)),
            row.note);
    }
}

struct TypedRow {
    const char* formula;
    const char* note;
};

// A typed map's top has no known order, so it has no published values; where
// it has no cascade, its note says why.
TEST(UniversalityTable, TypedMapsWithoutACascadeSaySo) {
    const TypedRow rows[] = {
        {"r*sin(3*pi*x)", "no period-doubling cascade: it needs one hump"},
        {"x", "no period-doubling cascade: it needs one hump"},
        {"r*x*(1-x)/4", "no period-doubling cascade in its r range"},
    };
    for (const TypedRow& row : rows) {
        SCOPED_TRACE(row.formula);
        const ParsedMap parsed = ParseMap(row.formula);
        ASSERT_TRUE(parsed.map) << parsed.error;
        const UniversalityTable table =
            MakeUniversalityTable({{*parsed.map, MeasureUniversality(*parsed.map)}});
        ASSERT_EQ(table.rows.size(), 1u);
        const std::vector<std::string>& cells = table.rows[0];
        EXPECT_EQ(cells[kMap], row.formula);
        for (const Column empty :
             {kZ, kRInfinity, kDelta, kAlpha, kPublishedDelta, kPublishedAlpha}) {
            EXPECT_EQ(cells[empty], "") << empty;
        }
        EXPECT_EQ(cells[kNote], row.note);
    }
}

}  // namespace
}  // namespace tarvel
