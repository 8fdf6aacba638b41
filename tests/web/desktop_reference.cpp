// The desktop's picture of a run, for the browser tests to compare with:
// the run set up and painted as the plot window does, played onto a QImage
// through the desktop's surface. Writes the image as raw RGBA bytes and
// prints, one per line, the texts the paint drew (the values listing's lines);
// given a COLUMN, then the text a left click there reads, after a tab.
//
//   tarvel_desktop_reference FORMAT R X0 OPTION STEP SCREEN_WIDTH OUT.rgba [COLUMN]
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "paint_record.h"
#include "point_readout.h"
#include "recording_surface.h"
#include "run_setup.h"
#include "surface_qt.h"

int main(int argc, char** argv) {
    if (argc != 8 && argc != 9) {
        std::cerr << "usage: " << argv[0]
                  << " FORMAT R X0 OPTION STEP SCREEN_WIDTH OUT.rgba [COLUMN]\n";
        return 2;
    }
    QGuiApplication app(argc, argv);
    using namespace tarvel;
    RunRecord record;
    const PlotArea area = PrepareRun(
        record, std::atoi(argv[1]), std::atoi(argv[5]), std::strtod(argv[2], nullptr),
        std::strtod(argv[3], nullptr), std::atoi(argv[4]), std::atoi(argv[6]),
        [](const std::string& text) { std::cerr << text << "\n"; },
        [](int code) { std::exit(code); });
    RecordingSurface recording;
    PaintRunRecord(recording, record, area.width, area.height);
    QImage image(area.width, area.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QImageSurface dc(image);
    for (const SurfaceCall& call : recording.Calls()) {
        Replay(call, dc);
        if (const auto* text = std::get_if<TextOutAtCall>(&call)) {
            std::cout << text->text << "\n";
        }
    }
    if (argc == 9) {
        std::cout << "\t" << PointReadoutText(record, std::atoi(argv[8])) << "\n";
    }
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    std::ofstream out(argv[7], std::ios::binary);
    for (int y = 0; y < rgba.height(); ++y) {
        out.write(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
    }
    return out ? 0 : 1;
}
