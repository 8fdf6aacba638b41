#!/usr/bin/python3
"""The orbit diagram the way teaching notebooks compute it with numpy: every r
of the 1200 columns as one array, a Python loop over the iterations, the
plotted values binned with np.histogram2d and lambda summed with np.log per
iteration. Same workload as bench/orbit_bench.cpp: 1200 x 700 pixels (or the
size given), r from 2.5 to 4, x(0) = 0.9, 1000 transient and 1000 plotted
iterations.

Prints the median and the best time of the repetitions, in ms.
Usage: bench/orbit_numpy.py [repetitions [width height]]      (default 7, 1200 700)
"""
import statistics
import sys
import time

import numpy as np

R_MIN, R_MAX = 2.5, 4.0
START, TRANSIENT, PLOTTED = 0.9, 1000, 1000


def orbit_diagram(width, height):
    step = (R_MAX - R_MIN) / width
    r = R_MIN + (np.arange(width) + 0.5) * step
    x = np.full(width, START)
    for _ in range(TRANSIENT):
        x = r * x * (1 - x)
    plotted = np.empty((PLOTTED, width))
    lyapunov = np.zeros(width)
    for i in range(PLOTTED):
        plotted[i] = x
        lyapunov += np.log(np.abs(r - 2 * r * x))
        x = r * x * (1 - x)
    counts, _, _ = np.histogram2d(np.tile(r, PLOTTED), plotted.ravel(), bins=[width, height],
                                  range=[[R_MIN, R_MAX], [0, 1]])
    return counts, lyapunov / PLOTTED


def main():
    repetitions = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    size = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (1200, 700)
    orbit_diagram(*size)  # warms the caches and numpy's start-up
    times = []
    for _ in range(repetitions):
        started = time.perf_counter()
        orbit_diagram(*size)
        times.append((time.perf_counter() - started) * 1000)
    print(f"numpy {np.__version__}: median {statistics.median(times):.1f} ms, "
          f"best {min(times):.1f} ms over {repetitions} runs")
    print(f"numpy_median_ms {statistics.median(times):.3f}")


if __name__ == "__main__":
    main()
