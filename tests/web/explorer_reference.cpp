// The native build of the page's explorer, for the browser scenarios and the
// benchmark to compare with.
//
//   tarvel_explorer_reference series R X0 N       x(0) ... x(N), "%.17g" a line
//   tarvel_explorer_reference picture R X0 N WIDTH HEIGHT
//       the picture's display list (k = 1) as bytes, in hexadecimal
//   tarvel_explorer_reference updates R WIDTH HEIGHT COUNT
//       COUNT updates of the picture at N = 1,000 from R, each a step of r by
//       0.001 as the Right key makes it, then its frame computed, recorded
//       and turned into bytes; each update's milliseconds, a line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "page_explorer.h"

int main(int argc, char** argv) {
    using namespace tarvel;
    CurrentMap map;
    PageExplorer explorer(map);
    if (argc == 5 && std::strcmp(argv[1], "series") == 0) {
        explorer.SetState(
            {std::strtod(argv[2], nullptr), std::strtod(argv[3], nullptr), 1, std::atoi(argv[4])});
        explorer.Act("size", 800, 480);
        if (!explorer.Draw()) {
            return 1;
        }
        for (const double x : explorer.Frame()->series) {
            std::printf("%.17g\n", x);
        }
        return 0;
    }
    if (argc == 7 && std::strcmp(argv[1], "picture") == 0) {
        explorer.SetState(
            {std::strtod(argv[2], nullptr), std::strtod(argv[3], nullptr), 1, std::atoi(argv[4])});
        explorer.Act("size", std::atoi(argv[5]), std::atoi(argv[6]));
        if (!explorer.Draw()) {
            return 1;
        }
        for (const std::uint8_t byte : explorer.PictureBytes()) {
            std::printf("%02x", byte);
        }
        std::printf("\n");
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "updates") == 0) {
        explorer.SetState({std::strtod(argv[2], nullptr), 0.9, 1, 1000});
        explorer.Act("size", std::atoi(argv[3]), std::atoi(argv[4]));
        const int count = std::atoi(argv[5]);
        for (int i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            explorer.Act("moveR", 1, 3);
            explorer.Draw();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            std::printf("%.4f\n", took.count());
        }
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s series R X0 N | picture R X0 N WIDTH HEIGHT"
                 " | updates R WIDTH HEIGHT COUNT\n",
                 argv[0]);
    return 2;
}
