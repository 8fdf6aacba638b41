// The QImage surface's text: black on an opaque white box, drawn by QPainter
// at the image's full resolution. Lines and shapes are in surface_qt.cpp.
#include "surface_qt.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <cstdint>

namespace tarvel {

namespace {

constexpr int kTextPixelSize = 13;

}  // namespace

void QImageSurface::TextOutAt(int x, int y, const std::string& text) {
    if (text.empty() || m_image.isNull()) {
        return;
    }
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!m_font) {
        m_font = TextFont();
    }
    const QFont& font = *m_font;
    const QFontMetrics metrics(font);
    // The box spans the advance and the line height, widened to any ink that
    // overhangs them, so no glyph pixel lands on what lies beneath.
    const QRect ink = metrics.boundingRect(line).translated(0, metrics.ascent());
    const QRect cell = QRect(0, 0, metrics.horizontalAdvance(line), metrics.height()) | ink;
    // Qt's rasterizer works in fixed point: keep far-away text out of it.
    if (std::int64_t{x} + cell.left() >= LogicalWidth() ||
        std::int64_t{y} + cell.top() >= LogicalHeight() || std::int64_t{x} + cell.right() < 0 ||
        std::int64_t{y} + cell.bottom() < 0) {
        return;
    }
    QPainter painter(&m_image);
    const double imageRatio = m_image.devicePixelRatio() > 0 ? m_image.devicePixelRatio() : 1.0;
    const double scale = m_ratio / imageRatio;
    painter.setWorldTransform(QTransform::fromScale(scale, scale));
    painter.fillRect(cell.translated(x, y), Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QPoint(x, y + metrics.ascent()), line);
}

QFont QImageSurface::TextFont() {
    const QString preferred = QStringLiteral("DejaVu Sans Mono");
    QFont font = QFontDatabase::hasFamily(preferred)
                     ? QFont(preferred)
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Grey edges only, so text looks the same on every screen and in tests.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setPixelSize(kTextPixelSize);
    return font;
}

}  // namespace tarvel
