/*
 * Plots measured deltas against the order z and repaints from the stored points alone. SetPoints
 * replaces them and schedules a paint; paintEvent then derives the axis ranges from them, builds
 * two mappings from values to pixels, and draws axes, power maps and rings in that order, so the
 * marks lie over the axes. Nothing is cached between paints, so a resize needs no extra work.
 */
#include "universality_plot.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "utf8_text.h"

namespace tarvel {

namespace {

constexpr int kLeftMargin = 48;
constexpr int kRightMargin = 16;
constexpr int kTopMargin = 28;
constexpr int kBottomMargin = 40;
constexpr int kDotRadius = 4;
constexpr int kRingRadius = 7;

// The axes' ranges: z over the measured orders with half a unit beside them,
// delta from 0 to the next even number above the largest measured.
struct PlotRange {
    // These defaults give an empty plot sensible axes until the first point arrives.
    double zLow = 1;
    double zHigh = 7;
    double deltaHigh = 10;
};

PlotRange RangeOf(const std::vector<DeltaAtOrder>& points) {
    PlotRange range;
    if (points.empty()) {
        return range;
    }
    double zLow = points.front().z;
    double zHigh = zLow;
    double deltaHigh = 0;
    for (const DeltaAtOrder& point : points) {
        zLow = std::min(zLow, point.z);
        zHigh = std::max(zHigh, point.z);
        deltaHigh = std::max(deltaHigh, point.delta);
    }
    // Rounding outwards gives whole numbers at least one apart, so the division in xOf can't be by
    // zero even for a single point. Orders 2 and 4 give 1 to 5; order 2 alone gives 1 to 3.
    range.zLow = std::floor(zLow - 0.5);
    range.zHigh = std::ceil(zHigh + 0.5);
    // Measured deltas are finite and a few units; the cap keeps a wild typed
    // map from squeezing the others flat.
    range.deltaHigh = 2 * std::ceil(std::clamp(deltaHigh, 1.0, 100.0) / 2 + 0.01);
    return range;
}

}  // namespace

UniversalityPlot::UniversalityPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("plot"));
    setMinimumSize(360, 240);
    setAccessibleName(QStringLiteral("\u03b4 against the order of the top"));
}

void UniversalityPlot::SetPoints(std::vector<DeltaAtOrder> points) {
    m_points = std::move(points);
    update();
}

void UniversalityPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area(kLeftMargin, kTopMargin, width() - kLeftMargin - kRightMargin,
                     height() - kTopMargin - kBottomMargin);
    // Too small to hold a plot; only the white background is left.
    if (area.width() < 10 || area.height() < 10) {
        return;
    }
    const PlotRange range = RangeOf(m_points);
    const auto xOf = [&](double z) {
        return area.left() + (z - range.zLow) / (range.zHigh - range.zLow) * area.width();
    };
    // QRect's bottom() is the last row inside, so 1 is added to put delta 0 on the true lower
    // edge. The clamp pins a delta beyond the axis to the upper edge.
    const auto yOf = [&](double delta) {
        return area.bottom() + 1 - std::clamp(delta / range.deltaHigh, 0.0, 1.0) * area.height();
    };
    const QFontMetrics metrics(font());

    // Axes, ticks and their labels.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.bottomLeft(), area.topLeft());
    // The range ends on whole numbers, so steps of 1 meet both ends exactly.
    for (double z = range.zLow; z <= range.zHigh; z += 1) {
        const QPointF at(xOf(z), area.bottom() + 1);
        painter.drawLine(at, at + QPointF(0, 4));
        const QString label = QString::number(z);
        painter.drawText(
            QPointF(at.x() - metrics.horizontalAdvance(label) / 2.0, at.y() + 4 + metrics.ascent()),
            label);
    }
    // The axis ends on an even number, so the last tick falls on its top.
    for (double delta = 0; delta <= range.deltaHigh; delta += 2) {
        const QPointF at(area.left(), yOf(delta));
        painter.drawLine(at, at - QPointF(4, 0));
        const QString label = QString::number(delta);
        painter.drawText(QPointF(at.x() - 6 - metrics.horizontalAdvance(label),
                                 at.y() + metrics.ascent() / 2.0 - 1),
                         label);
    }
    const QString zTitle = QStringLiteral("order of the top z");
    painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(zTitle) / 2.0,
                             height() - metrics.descent() - 2),
                     zTitle);
    painter.drawText(QPointF(4, kTopMargin - 8),
                     QStringLiteral("\u03b4 (Feigenbaum's constant of the cascade)"));

    // The power maps as dots joined by a line in the order of z.
    std::vector<DeltaAtOrder> power;
    for (const DeltaAtOrder& point : m_points) {
        if (point.powerMap) {
            power.push_back(point);
        }
    }
    std::sort(power.begin(), power.end(),
              [](const DeltaAtOrder& a, const DeltaAtOrder& b) { return a.z < b.z; });
    const QColor blue(0, 70, 170);
    painter.setPen(QPen(blue, 1.5));
    for (std::size_t i = 1; i < power.size(); ++i) {
        painter.drawLine(QPointF(xOf(power[i - 1].z), yOf(power[i - 1].delta)),
                         QPointF(xOf(power[i].z), yOf(power[i].delta)));
    }
    painter.setBrush(blue);
    for (const DeltaAtOrder& point : power) {
        const QPointF at(xOf(point.z), yOf(point.delta));
        painter.drawEllipse(at, kDotRadius, kDotRadius);
        painter.setPen(Qt::black);
        painter.drawText(at + QPointF(8, 14), QString::number(point.delta, 'f', 3));
        // The label needed a black pen; without this the next dot would get a black outline.
        painter.setPen(QPen(blue, 1.5));
    }

    // The other quadratic tops: rings around z = 2, named once.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(200, 60, 0), 1.5));
    QStringList quadratic;
    QPointF ringAt;
    for (const DeltaAtOrder& point : m_points) {
        if (!point.powerMap) {
            // Keeps the last ring's position, over which the one shared label is centred.
            ringAt = QPointF(xOf(point.z), yOf(point.delta));
            painter.drawEllipse(ringAt, kRingRadius, kRingRadius);
            quadratic << FromUtf8(point.name);
        }
    }
    if (!quadratic.isEmpty()) {
        const QString label = quadratic.join(QStringLiteral(", ")) + QStringLiteral(": z = 2");
        painter.drawText(ringAt + QPointF(-metrics.horizontalAdvance(label) / 2.0, -12), label);
    }
}

}  // namespace tarvel
