#pragma once
// Where the period-doubling cascade is marked on the orbit diagram: a tick
// and a label "2", "4", "8", ... at each superstable parameter R_n (n >= 1) in
// the view, "3" where the period-3 window opens (1 + sqrt(8)), both on the
// period row just above the r axis, and "chaos begins" at R_inf on a row of
// its own above that. Labels never overlap: in each row they are placed in
// order (the periods from 2 up, then "3"), and one that would come closer to
// a placed label than the gap is dropped with its tick kept, so where the R_n
// crowd together towards R_inf the later ones lose their labels.

#include <functional>
#include <string>
#include <vector>

#include "orbit_view.h"

namespace tarvel {

enum class CascadeMarkKind { Period, PeriodThree, ChaosBegins };

struct CascadeMark {
    CascadeMarkKind kind = CascadeMarkKind::Period;
    double r = 0;
    int column = 0;  // OrbitColumnOf(view, width, r)
    std::string label;
    bool labelShown = false;
    // The label's pixels across the plot: centred on the column where the
    // plot's edges allow; valid when shown.
    int labelLeft = 0;
    int labelWidth = 0;
    // 0: the period row, 1: the row above it.
    int row = 0;
    friend bool operator==(const CascadeMark&, const CascadeMark&) = default;
};

struct CascadeMarksRequest {
    OrbitView view;
    int width = 0;                    // the plot's width in device pixels
    std::vector<double> superstable;  // R_0, R_1, ...
    double rInfinity = 0;
    std::function<int(const std::string&)> labelWidth;
    int gap = 0;  // the least free space between two labels of a row
};

// The marks whose r lies in the view, in placing order; empty for an invalid
// view or width.
std::vector<CascadeMark> CascadeMarks(const CascadeMarksRequest& request);

}  // namespace tarvel
