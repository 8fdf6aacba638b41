// The orbit diagram at the edges of double precision: views zoomed as far as
// they go near x = 0, x = 1, r = 0 and r = 5 keep finite, precise scales, and
// the engine's diagram equals a plain scalar model of its rules there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "orbit_diagram.h"
#include "orbit_view.h"

namespace tarvel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// The diagram's rules, one column and one value at a time: column c at
// r = rMin + (c + 0.5) * ((rMax - rMin) / width); x clamped to [0, 1] before
// it is stored and iterated as (x * r) * (1 - x), the first step whose x lay
// outside [0, 1] the escape; each plotted x in [xMin, xMax] counted in row
// (xMax - x) * (height / (xMax - xMin)), truncated, at most the last row.
struct ModelColumn {
    std::vector<std::uint32_t> counts;
    std::vector<double> plotted;
    int escape = -1;
    double lyapunov = 0;  // the mean of ln|r (1 - 2x)|
};

ModelColumn ModelOf(const OrbitRequest& q, int column) {
    const double r = q.view.rMin + (column + 0.5) * ((q.view.rMax - q.view.rMin) / q.width);
    const double rowsPerUnit = q.height / (q.view.xMax - q.view.xMin);
    ModelColumn model;
    model.counts.assign(q.height, 0);
    double x = q.x0;
    double sum = 0;
    for (int step = 0; step < q.transient + q.plotted; ++step) {
        if ((x < 0 || x > 1) && model.escape < 0) {
            model.escape = step;
        }
        x = x < 0 ? 0 : (x > 1 ? 1 : x);
        if (step >= q.transient) {
            model.plotted.push_back(x);
            sum += std::log(std::abs(r * (1 - 2 * x)));
            if (x >= q.view.xMin && x <= q.view.xMax) {
                const double row = std::floor((q.view.xMax - x) * rowsPerUnit);
                ++model.counts[row < q.height - 1 ? static_cast<int>(row) : q.height - 1];
            }
        }
        x = (x * r) * (1 - x);
    }
    model.lyapunov = sum / q.plotted;
    return model;
}

// The smallest p up to 64 with which the last 128 values repeat, else (for
// lambda < 0) up to 512 with which the last p repeat; 0 when none does.
int ModelPeriod(const std::vector<double>& v, double lyapunov) {
    const int n = static_cast<int>(v.size());
    const auto repeats = [&v](int from, int to, int p) {
        for (int i = from; i < to; ++i) {
            if (!(std::abs(v[i] - v[i - p]) <= 1e-9)) {
                return false;
            }
        }
        return true;
    };
    const int first = std::max(0, n - 128);
    for (int p = 1; p <= 64 && 2 * p <= n - first; ++p) {
        if (repeats(first + p, n, p)) {
            return p;
        }
    }
    for (int p = 65; lyapunov < 0 && p <= 512 && 2 * p <= n; ++p) {
        if (repeats(n - p, n, p)) {
            return p;
        }
    }
    return 0;
}

// The mean of ln|r (1 - 2x)| over the column's last `period` values.
double CycleMean(const ModelColumn& model, const OrbitRequest& q, int column, int period) {
    const double r = q.view.rMin + (column + 0.5) * ((q.view.rMax - q.view.rMin) / q.width);
    double sum = 0;
    for (auto x = model.plotted.end() - period; x != model.plotted.end(); ++x) {
        sum += std::log(std::abs(r * (1 - 2 * *x)));
    }
    return sum / period;
}

struct LimitCase {
    std::string name;
    OrbitView wanted;  // clamped for the size below
    int width;
    int height;
    double x0;
    int transient;
    int plotted;
};

// Each view is as narrow as ClampOrbitView lets it be, about the point given.
const LimitCase kLimitCases[] = {
    {"x = 0, the first report: 64 x 8, x(0) = 0.5, 8 + 4000",
     {0.5, 0.6, 0, 0},
     64,
     8,
     0.5,
     8,
     4000},
    {"x = 0 over the whole r range, x(0) = 0.9", {0, 1.2, 0, 0}, 300, 20, 0.9, 100, 300},
    {"x = 0, subnormal centre", {0.3, 0.9, 1e-310, 1e-310}, 40, 30, 0.9, 10, 200},
    {"x = 0, both axes at their limits", {0, 0, 0, 0}, 64, 8, 0.9, 3, 200},
    {"x = 1 at r = 4, where r / 4 is on the orbit", {4, 4, 1, 1}, 8, 8, 0.5, 0, 300},
    {"x = 1 over the whole r range", {0, 5, 1, 1}, 200, 16, 0.5, 0, 300},
    {"r = 0", {0, 0, 0, 1}, 64, 8, 0.9, 10, 300},
    {"r = 0 at 1200 x 700", {0, 0, 0, 1}, 1200, 700, 0.9, 20, 100},
    {"r = 5: every column escapes", {5, 5, 0, 1}, 64, 8, 0.9, 10, 300},
    {"r = 5 and x = 0, where the escaped orbits stick", {5, 5, 0, 0}, 64, 8, 0.3, 0, 300},
    {"r = 4 and x = 0.5", {4, 4, 0.5, 0.5}, 100, 50, 0.3, 50, 500},
};

TEST(OrbitPrecisionLimit, ViewsKeepFiniteScalesAndAreAccepted) {
    for (const LimitCase& c : kLimitCases) {
        const OrbitView view = ClampOrbitView(c.wanted, c.width, c.height);
        EXPECT_EQ(IsOrbitRAtPrecisionLimit(view, c.width), c.wanted.rMin == c.wanted.rMax)
            << c.name;
        EXPECT_EQ(IsOrbitXAtPrecisionLimit(view, c.height), c.wanted.xMin == c.wanted.xMax)
            << c.name;
        EXPECT_TRUE(IsOrbitViewPrecise(view, c.width, c.height)) << c.name;
        // A pixel spans at least 1e-300 and rows per unit stay below 1e300.
        const double rowsPerUnit = OrbitRowMap(view, c.height).scale;
        EXPECT_LE(rowsPerUnit, 1e300) << c.name;
        EXPECT_GE((view.rMax - view.rMin) / c.width, 1e-300) << c.name;
        // Every row's and column's centre maps back to it.
        for (int row : {0, c.height / 2, c.height - 1}) {
            EXPECT_EQ(OrbitRowOf(view, c.height, OrbitRowX(view, c.height, row)), row) << c.name;
        }
        for (int column : {0, c.width / 2, c.width - 1}) {
            EXPECT_EQ(OrbitColumnOf(view, c.width, OrbitColumnR(view, c.width, column)), column)
                << c.name;
        }
        const OrbitRequest request{view, c.width, c.height, c.x0, c.transient, c.plotted};
        EXPECT_TRUE(IsValidOrbitRequest(request)) << c.name;
    }
}

TEST(OrbitPrecisionLimit, DiagramEqualsTheScalarModel) {
    for (const LimitCase& c : kLimitCases) {
        const OrbitRequest request{ClampOrbitView(c.wanted, c.width, c.height),
                                   c.width,
                                   c.height,
                                   c.x0,
                                   c.transient,
                                   c.plotted};
        const auto diagram = ComputeOrbitDiagram(request, {}, 2);
        ASSERT_TRUE(diagram.has_value()) << c.name;
        for (int column = 0; column < c.width; ++column) {
            const ModelColumn model = ModelOf(request, column);
            const std::vector<std::uint32_t> counts(
                diagram->counts.begin() + static_cast<std::ptrdiff_t>(column) * c.height,
                diagram->counts.begin() + static_cast<std::ptrdiff_t>(column + 1) * c.height);
            ASSERT_EQ(counts, model.counts) << c.name << ", column " << column;
            ASSERT_EQ(diagram->escape[column], model.escape) << c.name << ", column " << column;
            const double lyapunov = diagram->lyapunov[column];
            if (model.escape >= 0) {
                EXPECT_TRUE(std::isnan(lyapunov)) << c.name << ", column " << column;
                EXPECT_EQ(diagram->period[column], 0) << c.name << ", column " << column;
                continue;
            }
            const int period = ModelPeriod(model.plotted, model.lyapunov);
            EXPECT_EQ(diagram->period[column], period) << c.name << ", column " << column;
            // A settled cycle's lambda is the mean over its last period.
            const double expected =
                period > 0 ? CycleMean(model, request, column, period) : model.lyapunov;
            if (std::isinf(expected)) {
                EXPECT_EQ(lyapunov, expected) << c.name << ", column " << column;
            } else {
                EXPECT_NEAR(lyapunov, expected, 1e-9 * std::max(1.0, -expected))
                    << c.name << ", column " << column;
            }
        }
    }
}

TEST(OrbitPrecisionLimit, TheReportedViewSpansEightRowsOf1e300) {
    // Clamped by ulps alone, this view was x in [0, 1.6e-322], a span whose
    // rows per unit overflow.
    const OrbitView view = ClampOrbitView({0.5, 0.6, 0, 0}, 64, 8);
    EXPECT_EQ(view.xMin, 0);
    EXPECT_DOUBLE_EQ(view.xMax, 8e-300);
}

TEST(OrbitPrecisionLimit, RequestsNarrowerThanTheLimitAreRefused) {
    const struct {
        std::string name;
        OrbitView view;
        int width;
        int height;
    } cases[] = {
        {"x in [0, 1.6e-322], 8 rows", {0.5, 0.6, 0, 1.6e-322}, 64, 8},
        {"x in [0, 1e-299], 700 rows of 1.4e-302", {2.5, 4, 0, 1e-299}, 1200, 700},
        {"r in [0, 1.6e-322], 64 columns", {0, 1.6e-322, 0, 1}, 64, 8},
        {"r: a few ulps below 5 over 64 columns", {5 - 4e-15, 5, 0, 1}, 64, 8},
        {"x: a few ulps below 1 over 8 rows", {3, 4, 1 - 4e-16, 1}, 64, 8},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(IsValidOrbitView(c.view)) << c.name;
        const OrbitRequest request{c.view, c.width, c.height, 0.5, 8, 100};
        EXPECT_FALSE(IsValidOrbitRequest(request)) << c.name;
        EXPECT_FALSE(ComputeOrbitDiagram(request).has_value()) << c.name;
    }
}

TEST(OrbitPrecisionLimit, MappingsOfTooNarrowViewsStayInRange) {
    // Rows per unit overflow to infinity: x = xMax gives 0 * infinity = NaN,
    // any x below it infinity. Neither may reach the conversion to int.
    const OrbitView narrowX{0.5, 0.6, 0, 1.6e-322};
    const OrbitRowMap rows(narrowX, 8);
    ASSERT_EQ(rows.scale, kInf);
    EXPECT_EQ(rows.Row(1.6e-322), 0);
    EXPECT_EQ(rows.Row(5e-324), 7);
    EXPECT_EQ(rows.Row(0), 7);
    EXPECT_EQ(OrbitRowOf(narrowX, 8, 1.6e-322), 0);
    // The column step rounds to 0: r = rMin gives 0 / 0, r above it infinity.
    const OrbitView narrowR{0, 1.6e-322, 0, 1};
    EXPECT_EQ(OrbitColumnOf(narrowR, 64, 0), 0);
    EXPECT_EQ(OrbitColumnOf(narrowR, 64, 1.6e-322), 63);
}

TEST(OrbitRequestSize, CountsStayWithin256MB) {
    const struct {
        int width;
        int height;
        bool valid;
    } cases[] = {
        {16384, 4096, true},   // 2^26 counts, 256 MB
        {16384, 4097, false},  // one row more
        {8192, 8192, true},   {8193, 8192, false}, {16384, 16384, false}, {2400, 1400, true},
    };
    for (const auto& c : cases) {
        const OrbitRequest request{kDefaultOrbitView, c.width, c.height, 0.9, 10, 10};
        EXPECT_EQ(IsValidOrbitRequest(request), c.valid) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace tarvel
