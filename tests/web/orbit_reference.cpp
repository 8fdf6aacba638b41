// The native engine's orbit diagram, for the browser tests to compare with:
// writes the counts (uint32), then lambda (double) and the period (int32)
// per column, as raw little-endian arrays, one after the other.
//
//   tarvel_orbit_reference R_MIN R_MAX X_MIN X_MAX WIDTH HEIGHT TRANSIENT PLOTTED OUT.bin [THREADS]
//
// THREADS: as many as the engine is given (0, the default: one per core).
// Prints the computation's time in milliseconds, for benchmarks: the median
// of five in one process after two that are not timed, with freed memory
// kept for the next diagram, as the page's worker keeps its memory. (On a
// virtual machine, faulting in a fresh diagram's memory can cost ten times
// its computation: a time of that would measure the machine, not the engine.)
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <optional>
#include <vector>

#include "orbit_diagram.h"

int main(int argc, char** argv) {
    if (argc != 10 && argc != 11) {
        std::cerr << "usage: " << argv[0]
                  << " R_MIN R_MAX X_MIN X_MAX WIDTH HEIGHT TRANSIENT PLOTTED OUT.bin [THREADS]\n";
        return 2;
    }
    using namespace tarvel;
    const OrbitRequest request{{std::strtod(argv[1], nullptr), std::strtod(argv[2], nullptr),
                                std::strtod(argv[3], nullptr), std::strtod(argv[4], nullptr)},
                               std::atoi(argv[5]),
                               std::atoi(argv[6]),
                               0.9,
                               std::atoi(argv[7]),
                               std::atoi(argv[8])};
    const int threads = argc == 11 ? std::atoi(argv[10]) : 0;
#if defined(__GLIBC__)
    // Large blocks from the heap, kept there when freed: not mapped afresh.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
    constexpr int kUntimed = 2;
    std::optional<OrbitDiagram> diagram;
    std::vector<double> took;
    for (int run = 0; run < kUntimed + 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        diagram = ComputeOrbitDiagram(request, {}, threads);
        if (run >= kUntimed) {
            took.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    std::sort(took.begin(), took.end());
    std::cout << took[took.size() / 2] << "\n";
    if (!diagram) {
        std::cerr << "the engine refused the request\n";
        return 1;
    }
    std::ofstream out(argv[9], std::ios::binary);
    const auto write = [&out](const auto& values) {
        out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * sizeof(values[0])));
    };
    write(diagram->counts);
    write(diagram->lyapunov);
    write(diagram->period);
    return out ? 0 : 1;
}
