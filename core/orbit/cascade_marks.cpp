/*
 * Collects the marks in one pass and places their labels in a second. The first pass keeps each
 * candidate whose r has a column in the view; the second walks them in the same order and gives a
 * row's free space to whichever label comes first, so the order of collecting is also the order of
 * priority. A mark that loses its label stays in the result.
 */
#include "cascade_marks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "cascade.h"

namespace tarvel {

namespace {

constexpr int kRows = 2;

struct Span {
    int left;
    int right;  // one past the last pixel
};

// Spans are half-open, so a distance of exactly `gap` is allowed: after [0, 10) with a gap of 5, a
// label may start at 15 but not at 14.
bool Overlaps(const std::vector<Span>& placed, Span span, int gap) {
    return std::any_of(placed.begin(), placed.end(), [&](const Span& other) {
        return span.left < other.right + gap && other.left < span.right + gap;
    });
}

}  // namespace

std::vector<CascadeMark> CascadeMarks(const CascadeMarksRequest& request) {
    const int width = request.width;
    if (!IsValidOrbitView(request.view) || width < 1 || width > kOrbitMaxPixels) {
        return {};
    }
    std::vector<CascadeMark> wanted;
    auto want = [&](CascadeMarkKind kind, double r, std::string label, int row) {
        const int column = OrbitColumnOf(request.view, width, r);
        if (column >= 0) {
            CascadeMark mark;
            mark.kind = kind;
            mark.r = r;
            mark.column = column;
            mark.label = std::move(label);
            mark.row = row;
            wanted.push_back(std::move(mark));
        }
    };
    // 2^n as text, for as many n as a long long holds.
    long long period = 1;
    // R_0 is skipped. The last n is 62, as doubling 2^62 once more would overflow.
    for (std::size_t n = 1; n < request.superstable.size() && n < 63; ++n) {
        period *= 2;
        want(CascadeMarkKind::Period, request.superstable[n], std::to_string(period), 0);
    }
    want(CascadeMarkKind::PeriodThree, kPeriodThreeOnset, "3", 0);
    want(CascadeMarkKind::ChaosBegins, request.rInfinity, "chaos begins", 1);

    std::vector<Span> placed[kRows];
    for (CascadeMark& mark : wanted) {
        const int labelWidth = std::max(0, request.labelWidth ? request.labelWidth(mark.label) : 0);
        const int centred = mark.column - labelWidth / 2;
        // A label 20 wide at column 95 of 100 moves from 85 to 80. The inner max keeps the upper
        // bound from falling below 0, which std::clamp does not permit.
        const int left = std::clamp(centred, 0, std::max(0, width - labelWidth));
        const Span span{left, left + labelWidth};
        std::vector<Span>& row = placed[mark.row];
        if (labelWidth <= width && !Overlaps(row, span, request.gap)) {
            row.push_back(span);
            mark.labelShown = true;
            mark.labelLeft = left;
            mark.labelWidth = labelWidth;
        }
    }
    return wanted;
}

}  // namespace tarvel
