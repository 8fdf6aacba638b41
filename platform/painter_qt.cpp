/*
 * Carries out the portable drawing calls on a QPainter, converting colours, rectangles, points,
 * text and images to Qt's types on the way. Clips, fills, lines, rectangles and text test their
 * coordinates with Whole and pick the integer or the floating-point overload; polygons, ellipses,
 * pies and images use floating point. Pen, brush, clip and render hints live in the QPainter
 * alone, so what a call draws depends on the calls before it, and each Save needs its Restore.
 * Text is measured with metrics fixed at construction.
 */
#include "painter_qt.h"

#include <QPaintEngine>
#include <QPolygonF>
#include <cmath>

namespace tarvel {

namespace {

// Whole and well inside an int: QPainter's integer overloads take it as is.
constexpr double kIntLimit = 1 << 30;

// NaN and infinity fail the first comparison and count as not whole, which keeps them away from
// the casts to int. 12.0 and -3.0 pass, 12.5 does not.
bool Whole(double value) {
    return std::abs(value) < kIntLimit && value == std::floor(value);
}

// One fractional field sends the entire rectangle to floating point, so it is never partly
// truncated. As each field is at most 2^30 - 1, x plus width is at most 2^31 - 2 and still fits an
// int.
bool Whole(const PaintRect& r) {
    return Whole(r.x) && Whole(r.y) && Whole(r.width) && Whole(r.height);
}

QRect IntRect(const PaintRect& r) {
    return QRect(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                 static_cast<int>(r.height));
}

QRectF FloatRect(const PaintRect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

QPolygonF Polygon(std::span<const PaintPoint> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PaintPoint& p : points) {
        polygon << QPointF(p.x, p.y);
    }
    return polygon;
}

Qt::Alignment Alignment(TextAlign align) {
    Qt::Alignment flags;
    switch (align.horizontal) {
        case HAlign::Left:
            flags |= Qt::AlignLeft;
            break;
        case HAlign::Centre:
            flags |= Qt::AlignHCenter;
            break;
        case HAlign::Right:
            flags |= Qt::AlignRight;
            break;
    }
    switch (align.vertical) {
        case VAlign::Top:
            flags |= Qt::AlignTop;
            break;
        case VAlign::Middle:
            flags |= Qt::AlignVCenter;
            break;
        case VAlign::Bottom:
            flags |= Qt::AlignBottom;
            break;
    }
    return flags;
}

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Degrees in QPainter's sixteenths, saturated: NaN and huge spans never reach
// the int unchecked.
int Sixteenths(double degrees) {
    // 90 degrees become 1440; 0.1 degrees are 1.6 sixteenths and round to 2.
    const double sixteenths = degrees * 16;
    // Written as a negation so that NaN, for which the comparison is false, is caught as well.
    // NaN, and angles of 2^26 degrees or more either way, become 0.
    if (!(std::abs(sixteenths) < kIntLimit)) {
        return 0;
    }
    return static_cast<int>(std::lround(sixteenths));
}

}  // namespace

QColor ToQColor(PaintColour c) {
    return QColor(c.red, c.green, c.blue, c.alpha);
}

PaintColour ToPaintColour(const QColor& colour) {
    const QRgb rgba = colour.rgba();
    return {static_cast<std::uint8_t>(qRed(rgba)), static_cast<std::uint8_t>(qGreen(rgba)),
            static_cast<std::uint8_t>(qBlue(rgba)), static_cast<std::uint8_t>(qAlpha(rgba))};
}

PaintRect ToPaintRect(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

PaintRect ToPaintRect(const QRectF& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

PaintImageView ViewOf(const QImage& image) {
    const bool opaque = image.format() == QImage::Format_RGB32;
    if (image.isNull() || (!opaque && image.format() != QImage::Format_ARGB32)) {
        return {};
    }
    // The stride is counted in pixels of 4 bytes, so a line of 40 bytes gives 10. constBits() does
    // not detach, so the pointer is to the image's own pixels.
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(),
            image.height(), static_cast<int>(image.bytesPerLine() / 4), opaque};
}

// The metrics are copied, so a font set on the QPainter later changes the drawn text but not the
// measurements. The painter is kept by reference and must outlive this object.
QtPainter::QtPainter(QPainter& painter) : QtPainter(painter, painter.fontMetrics()) {}

QtPainter::QtPainter(QPainter& painter, const QFontMetrics& metrics)
    : m_painter(painter), m_metrics(metrics) {}

int QtPainter::TextWidth(const std::string& text) const {
    return m_metrics.horizontalAdvance(Text(text));
}

int QtPainter::TextHeight() const {
    return m_metrics.height();
}

int QtPainter::TextAscent() const {
    return m_metrics.ascent();
}

std::string QtPainter::ElidedText(const std::string& text, int width) const {
    return m_metrics.elidedText(Text(text), Qt::ElideRight, width).toStdString();
}

// paintEngine() is null while the painter is not active; that counts as no pixel device, as does a
// vector target such as a PDF.
bool QtPainter::PixelDevice() const {
    const QPaintEngine* engine = m_painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster;
}

void QtPainter::Save() {
    m_painter.save();
}

void QtPainter::Restore() {
    m_painter.restore();
}

void QtPainter::SetPen(const PaintPen& pen) {
    if (pen.style == LineStyle::NoLine) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    m_painter.setPen(QPen(ToQColor(pen.colour), pen.width,
                          pen.style == LineStyle::Dash ? Qt::DashLine : Qt::SolidLine));
}

void QtPainter::SetBrush(const PaintBrush& brush) {
    m_painter.setBrush(brush.fills ? QBrush(ToQColor(brush.colour)) : QBrush(Qt::NoBrush));
}

void QtPainter::SetAntialiasing(bool on) {
    m_painter.setRenderHint(QPainter::Antialiasing, on);
}

// A new clip can only narrow the one in force: 0 to 100 followed by 50 to 150 leaves 50 to 100.
// Getting the wider area back takes a Save before and a Restore after.
void QtPainter::ClipRect(const PaintRect& rect) {
    const Qt::ClipOperation operation =
        m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip;
    if (Whole(rect)) {
        m_painter.setClipRect(IntRect(rect), operation);
    } else {
        m_painter.setClipRect(FloatRect(rect), operation);
    }
}

void QtPainter::FillRect(const PaintRect& rect, PaintColour colour) {
    if (Whole(rect)) {
        m_painter.fillRect(IntRect(rect), ToQColor(colour));
    } else {
        m_painter.fillRect(FloatRect(rect), ToQColor(colour));
    }
}

void QtPainter::DrawLine(PaintPoint from, PaintPoint to) {
    if (Whole(from.x) && Whole(from.y) && Whole(to.x) && Whole(to.y)) {
        m_painter.drawLine(static_cast<int>(from.x), static_cast<int>(from.y),
                           static_cast<int>(to.x), static_cast<int>(to.y));
    } else {
        m_painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    }
}

void QtPainter::DrawPolyline(std::span<const PaintPoint> points) {
    m_painter.drawPolyline(Polygon(points));
}

void QtPainter::DrawPolygon(std::span<const PaintPoint> points) {
    m_painter.drawPolygon(Polygon(points));
}

void QtPainter::DrawRect(const PaintRect& rect) {
    if (Whole(rect)) {
        m_painter.drawRect(IntRect(rect));
    } else {
        m_painter.drawRect(FloatRect(rect));
    }
}

void QtPainter::DrawEllipse(PaintPoint centre, double radiusX, double radiusY) {
    m_painter.drawEllipse(QPointF(centre.x, centre.y), radiusX, radiusY);
}

// Positive angles run anticlockwise from three o'clock: start 0 with span 90 is the upper right
// quarter.
void QtPainter::DrawPie(const PaintRect& box, double startDegrees, double spanDegrees) {
    m_painter.drawPie(FloatRect(box), Sixteenths(startDegrees), Sixteenths(spanDegrees));
}

void QtPainter::DrawImage(const PaintRect& target, const PaintImageView& image, PixelRect source) {
    if (image.Empty()) {
        return;
    }
    // Wraps the view's memory without copying, so the pixels must stay valid during the call.
    // Times 4 turns the stride back into bytes, undoing ViewOf's division; it is widened first so
    // that the product cannot overflow an int.
    const QImage pixels(reinterpret_cast<const uchar*>(image.pixels), image.width, image.height,
                        static_cast<qsizetype>(image.stride) * 4,
                        image.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    if (source == image.Whole()) {
        m_painter.drawImage(FloatRect(target), pixels);
    } else {
        // A copy of the pixels, not a source rectangle: a vector figure's
        // painter may ignore one and show the whole image squeezed instead.
        m_painter.drawImage(FloatRect(target),
                            pixels.copy(QRect(source.x, source.y, source.width, source.height)));
    }
}

void QtPainter::DrawTextIn(const PaintRect& box, TextAlign align, const std::string& text) {
    if (Whole(box)) {
        m_painter.drawText(IntRect(box), static_cast<int>(Alignment(align)), Text(text));
    } else {
        m_painter.drawText(FloatRect(box), static_cast<int>(Alignment(align)), Text(text));
    }
}

// The point's y is the baseline, with the glyphs rising about TextAscent() above it; a caller that
// has a top edge adds the ascent first.
void QtPainter::DrawTextAt(PaintPoint baseline, const std::string& text) {
    if (Whole(baseline.x) && Whole(baseline.y)) {
        m_painter.drawText(static_cast<int>(baseline.x), static_cast<int>(baseline.y), Text(text));
    } else {
        m_painter.drawText(QPointF(baseline.x, baseline.y), Text(text));
    }
}

}  // namespace tarvel
