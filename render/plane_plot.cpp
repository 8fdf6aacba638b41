#include "plane_plot.h"

#include <algorithm>
#include <cmath>

#include "pixel.h"
#include "run_record.h"
#include "text_format.h"

namespace tarvel {

namespace {

// The unit square: (0, 0) at pixel (10, 370), (1, 1) at (370, 10).
constexpr int kOrigin = 10;    // column of x = 0 and row of xnew = 1
constexpr int kAxisRow = 370;  // row of xnew = 0
constexpr int kAxisEnd = 370;  // column of x = 1
constexpr double kSide = 360.0;
// The labels: below the x axis, right of the xnew axis's top.
constexpr int kLabelRow = kAxisRow + 2;
constexpr int kXLabelColumn = kAxisEnd - 10;
constexpr int kXnewLabelColumn = kOrigin + 10;
// The equilibrium's label stands 15 pixels left of its line, unless that
// would cross the xnew axis's labels near column 20.
constexpr int kEquilibriumLabelShift = 15;
constexpr int kEquilibriumLabelMinColumn = 20;
// The summary, top middle.
constexpr int kSummaryColumn = 200;
constexpr int kSummaryRow = kOrigin;
// Half sizes of the start circle and square, the step markers and the end circle.
constexpr int kStartRadius = 4;
constexpr int kMarkerRadius = 2;
constexpr int kEndRadius = 6;

constexpr Pen kStepPens[3] = {
    {PenStyle::Solid, 1, 0x0000FF},  // red
    {PenStyle::Solid, 1, 0x00B400},  // green
    {PenStyle::Solid, 1, 0xFF0000},  // blue
};
constexpr Pen kCurvePen{PenStyle::Solid, 2, 0x00FFFF};      // yellow
constexpr Pen kEquilibriumPen{PenStyle::Dot, 1, 0x646464};  // grey

constexpr int kSlowPause = 500;
constexpr int kMaxPause = 1000;
constexpr double kSettled = 0.0001;  // below r = 3.5 a smaller step ends the run
constexpr double kSettlingR = 3.5;

int Column(double u) {
    return ToPixel(kSide * u) + kOrigin;
}
int Row(double u) {
    return kAxisRow - ToPixel(kSide * u);
}

void DrawSquare(Surface& dc, double r) {
    dc.SelectStockObject(StockObject::BlackPen);
    dc.MoveTo(kOrigin, kAxisRow);
    dc.LineTo(kAxisEnd, kAxisRow);
    dc.TextOutAt(kXLabelColumn, kLabelRow, "x");
    dc.MoveTo(kOrigin, kAxisRow);
    dc.LineTo(kOrigin, kOrigin);
    dc.TextOutAt(kXnewLabelColumn, kOrigin, "xnew");
    dc.MoveTo(kOrigin, kAxisRow);
    dc.LineTo(kAxisEnd, kOrigin);

    // u grows by repeated addition: 20 vertices, the last at u = 1.0000000000000002.
    dc.SelectObject(kCurvePen);
    dc.MoveTo(kOrigin, kAxisRow);
    for (double u = 0.05; u < 1.05; u = u + 0.05) {
        dc.LineTo(Column(u), kAxisRow - ToPixel((1 - u) * (u * r) * kSide));
    }

    double xeq = r > 0 ? 1 - 1 / r : 0;
    if (xeq < 0) {
        xeq = 0;
    }
    const std::string label = FormatText("xeq=%6.4f", xeq);
    const int k = ToPixel(kSide * xeq);
    dc.SelectObject(kEquilibriumPen);
    dc.MoveTo(k + kOrigin, kAxisRow);
    dc.LineTo(k + kOrigin, kAxisRow - k);
    const int line = k + kOrigin;
    dc.TextOutAt(line < kEquilibriumLabelMinColumn ? line : line - kEquilibriumLabelShift,
                 kLabelRow, label);
}

void SelectStepPen(Surface& dc, int step) {
    const int slot = (step - 1) % 4;
    if (slot < 3) {
        dc.SelectObject(kStepPens[slot]);
    } else {
        dc.SelectStockObject(StockObject::BlackPen);
    }
}

void Pause(Surface& dc, int bSlowMotion, double current, double previous, double next) {
    if (bSlowMotion == 1) {
        dc.MessageBeep(current > next ? BeepType::Exclamation : BeepType::Asterisk);
        dc.Sleep(kSlowPause);
    } else {
        dc.Sleep(StepPauseMilliseconds(current - previous));
    }
}

}  // namespace

int StepPauseMilliseconds(double difference) {
    const double t = std::fabs(difference) + 5.0;
    if (std::isnan(t)) {
        return 5;
    }
    return t >= kMaxPause ? kMaxPause : static_cast<int>(t);
}

void DrawPlanePlot(Surface& dc, int nPoints, int bSlowMotion, double r, const double* values) {
    const int n = std::clamp(nPoints, 0, MAX_POINTS);
    DrawSquare(dc, r);
    if (n < 2) {
        dc.SelectStockObject(StockObject::BlackPen);
        dc.TextOutAt(kSummaryColumn, kSummaryRow, FormatText("DONE: Plotted %d points", n));
        return;
    }

    dc.SelectStockObject(StockObject::BlackPen);
    const int x0 = Column(values[0]);
    const int y1 = Row(values[1]);
    dc.Ellipse(x0 - kStartRadius, kAxisRow - kStartRadius, x0 + kStartRadius,
               kAxisRow + kStartRadius);
    dc.MoveTo(x0, kAxisRow);
    dc.LineTo(x0, y1);
    dc.Rectangle(x0 - kStartRadius, y1 - kStartRadius, x0 + kStartRadius, y1 + kStartRadius);

    int x = x0;
    int y = y1;
    int i = 1;
    for (; i < n - 1; ++i) {
        x = Column(values[i]);
        y = Row(values[i + 1]);
        SelectStepPen(dc, i);
        dc.LineTo(x, y);
        dc.SelectStockObject(StockObject::BlackPen);
        dc.Rectangle(x - kMarkerRadius, y - kMarkerRadius, x + kMarkerRadius, y + kMarkerRadius);
        const double difference = values[i] - values[i - 1];
        if ((r < kSettlingR && std::fabs(difference) < kSettled) || values[i] == 0) {
            break;
        }
        Pause(dc, bSlowMotion, values[i], values[i - 1], values[i + 1]);
    }

    dc.SelectStockObject(StockObject::BlackPen);
    dc.Ellipse(x - kEndRadius, y - kEndRadius, x + kEndRadius, y + kEndRadius);
    dc.TextOutAt(kSummaryColumn, kSummaryRow, FormatText("DONE: Plotted %d points", i + 1));
}

}  // namespace tarvel
