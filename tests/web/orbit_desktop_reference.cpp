// A display list's bytes painted by the desktop's backend (QtPainter on a
// QImage), for the browser tests to compare the page's canvas with: writes
// the picture as raw RGBA bytes and prints, one per line, the rectangle
// "x y width height" of each text, which the comparison leaves out (the
// browser's glyphs are its own).
//
//   tarvel_orbit_desktop_reference LIST.bin WIDTH HEIGHT OUT.rgba
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "page_text_metrics.h"
#include "paint_serial.h"
#include "painter_qt.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " LIST.bin WIDTH HEIGHT OUT.rgba\n";
        return 2;
    }
    QGuiApplication app(argc, argv);
    using namespace tarvel;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const std::optional<DisplayList> list = ParseDisplayList(bytes);
    if (!list) {
        std::cerr << "not a display list\n";
        return 1;
    }
    QImage image(std::atoi(argv[2]), std::atoi(argv[3]), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(static_cast<int>(kPageTextPixels));
        painter.setFont(font);
        QtPainter backend(painter);
        Replay(*list, backend);
    }
    const PageTextMetrics metrics;
    for (const PaintOp& op : *list) {
        if (const auto* text = std::get_if<paint_op::Text>(&op)) {
            std::cout << text->box.x << " " << text->box.y << " " << text->box.width << " "
                      << text->box.height << "\n";
        } else if (const auto* at = std::get_if<paint_op::TextAt>(&op)) {
            std::cout << at->baseline.x << " " << at->baseline.y - metrics.TextAscent() << " "
                      << metrics.TextWidth(at->text) << " " << metrics.TextHeight() << "\n";
        }
    }
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::ofstream out(argv[4], std::ios::binary);
    for (int row = 0; row < rgba.height(); ++row) {
        out.write(reinterpret_cast<const char*>(rgba.constScanLine(row)), rgba.width() * 4);
    }
    return out ? 0 : 1;
}
