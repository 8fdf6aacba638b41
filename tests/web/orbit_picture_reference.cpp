// The page's orbit diagram picture recorded natively, for the browser tests
// to compare the page's bytes with: the same state class and font metrics the
// worker uses, given the same size and actions, writes its display list's
// bytes.
//
//   tarvel_orbit_picture_reference WIDTH HEIGHT OUT.bin [ZOOM X0 Y0 X1 Y1]...
//
// Actions, in order: ZOOM (a drag from X0, Y0 to X1, Y1), RUN R X0 (the
// dialog's run), BACK, MARKS (F).
// Prints the time of the picture (computed, recorded and written as bytes) in
// milliseconds, for benchmarks.
//
//   tarvel_orbit_picture_reference size-for DIAGRAM_WIDTH DIAGRAM_HEIGHT
//
// Prints the picture's width and height whose diagram (at the first view) has
// the size given: the margins of the orbit style around it.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "page_orbit_view.h"

namespace {

// A diagram's side from the command line: 1 to kLargestSide pixels, else 0.
constexpr long kLargestSide = 1 << 16;
int DiagramSide(const char* text) {
    char* end = nullptr;
    const long side = std::strtol(text, &end, 10);
    return *end == '\0' && side >= 1 && side <= kLargestSide ? static_cast<int>(side) : 0;
}

int PrintPictureSizeFor(int diagramWidth, int diagramHeight) {
    if (diagramWidth == 0 || diagramHeight == 0) {
        std::cerr << "a diagram's side is 1 to " << kLargestSide << " pixels\n";
        return 2;
    }
    tarvel::PageOrbitView view;
    view.Resize(diagramWidth * 2, diagramHeight * 2);
    const tarvel::PixelRect area = view.Area();
    std::cout << view.Width() - area.width + diagramWidth << " "
              << view.Height() - area.height + diagramHeight << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "size-for") {
        return PrintPictureSizeFor(DiagramSide(argv[2]), DiagramSide(argv[3]));
    }
    if (argc < 4) {
        std::cerr << "usage: " << argv[0]
                  << " WIDTH HEIGHT OUT.bin [ZOOM X0 Y0 X1 Y1 | RUN R X0 | BACK | MARKS]...\n"
                  << "       " << argv[0] << " size-for DIAGRAM_WIDTH DIAGRAM_HEIGHT\n";
        return 2;
    }
    tarvel::PageOrbitView view;
    view.Resize(std::atoi(argv[1]), std::atoi(argv[2]));
    for (int at = 4; at < argc; ++at) {
        const std::string action = argv[at];
        if (action == "ZOOM" && at + 4 < argc) {
            view.ZoomToRectangle({std::atoi(argv[at + 1]), std::atoi(argv[at + 2])},
                                 {std::atoi(argv[at + 3]), std::atoi(argv[at + 4])});
            at += 4;
        } else if (action == "RUN" && at + 2 < argc) {
            view.SetDialogRun(std::strtod(argv[at + 1], nullptr),
                              std::strtod(argv[at + 2], nullptr));
            at += 2;
        } else if (action == "BACK") {
            view.Back();
        } else if (action == "MARKS") {
            view.ToggleCascadeMarks();
        } else {
            std::cerr << "unknown action " << action << "\n";
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::uint8_t> bytes = view.Paint(std::nullopt, std::nullopt);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::cout << took.count() << "\n";
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return bytes.empty() || !out ? 1 : 0;
}
