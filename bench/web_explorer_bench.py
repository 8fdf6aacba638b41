#!/usr/bin/env python3
"""One update of the explorer in the page under headless Chromium, in real
time, beside the same update run natively: r stepped by 0.001 (as the Right
key steps it) at N = 1,000, its frame computed, its picture recorded and
replayed on the canvas. Each page update starts once the browser has shown
the previous picture (a key repeats at most once a display frame) and is
timed in the page from the move sent to the picture replayed, with its parts:
the wait for the worker (the move sent to the request received), in the
worker (computed and recorded) and on the canvas (replayed). The native
update is timed from the move to the bytes (nothing to replay). Prints the
95th percentile and the median of each, where the slowest twentieth spent its
time, the page's 95th percentile against half a 60 Hz frame (8.3 ms), and the
ratios against native of the whole update and of the worker's part (the same
work as native).

usage: web_explorer_bench.py SITE_DIR NATIVE_EXPLORER_REFERENCE [UPDATES]
(NATIVE_EXPLORER_REFERENCE: tarvel_explorer_reference of an optimised native
build, e.g. cmake -S . -B build/web-bench-native -G Ninja
-DTARVEL_WITH_QT=OFF -DCMAKE_BUILD_TYPE=Release && cmake --build
build/web-bench-native --target tarvel_explorer_reference)
"""
import os
import statistics
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from cdp_pipe import Chromium, Tab  # noqa: E402
from serve_site import make_server  # noqa: E402

HALF_FRAME_MS = 1000 / 60 / 2
N = 1000
WIDTH = 1200  # the page's canvas at a 1280-pixel window; its height follows


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main():
    site, tool = sys.argv[1], sys.argv[2]
    updates = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    browser = Chromium()
    server = make_server(site, 0, False)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        tab = Tab(browser)
        tab.send("Emulation.setDeviceMetricsOverride", {
            "width": 1280, "height": 1000, "deviceScaleFactor": 1, "mobile": False})
        tab.navigate(f"http://127.0.0.1:{server.server_port}/index.html")
        tab.wait_for("window.tarvelPage && window.tarvelPage.ready")
        tab.evaluate("document.getElementById('explorerButton').click()")
        tab.wait_for("window.tarvelPage.explorer.framesDrawn > 0")
        size = tab.evaluate("window.tarvelPage.explorer.drawnState.width + ' ' + "
                            "window.tarvelPage.explorer.drawnState.height").split()
        page = tab.evaluate(f"window.tarvelPage.explorer.timeUpdates({updates}, {N})", 600000)
    finally:
        browser.close()
        server.shutdown()
    # The native updates in the same minutes, at the page's canvas size.
    native = [float(line) for line in subprocess.run(
        [tool, "updates", "3.8", size[0], size[1], str(updates)], check=True,
        capture_output=True, text=True).stdout.split()]
    whole, worker, replay, wait = ([times[i] for times in page] for i in range(4))
    page_p95, native_p95 = percentile(whole, 0.95), percentile(native, 0.95)
    page_median, native_median = statistics.median(whole), statistics.median(native)
    print(f"explorer update, N = {N}, canvas {size[0]} x {size[1]}, {updates} updates:")
    print(f"  page:   95th percentile {page_p95:.2f} ms, median {page_median:.2f} ms "
          f"({page_p95 / HALF_FRAME_MS:.2f} of half a 60 Hz frame, {HALF_FRAME_MS:.1f} ms)")
    print(f"          worker (compute + record) median {statistics.median(worker):.2f} ms, "
          f"95th {percentile(worker, 0.95):.2f}; canvas replay median "
          f"{statistics.median(replay):.2f} ms, 95th {percentile(replay, 0.95):.2f}; "
          f"wait for the worker median {statistics.median(wait):.2f} ms, "
          f"95th {percentile(wait, 0.95):.2f}")
    # Where the slowest twentieth of the updates spent their time.
    slowest = sorted(page, key=lambda times: times[0])[-max(1, len(page) // 20):]
    parts = [statistics.mean(times[i] for times in slowest) for i in range(4)]
    print(f"          the slowest 5 %, on average: {parts[0]:.2f} ms, of which waiting for "
          f"the worker {parts[3]:.2f}, computing and recording {parts[1]:.2f}, replaying "
          f"{parts[2]:.2f}")
    print(f"  native: 95th percentile {native_p95:.2f} ms, median {native_median:.2f} ms")
    print(f"  ratio page / native: whole update median {page_median / native_median:.2f}, "
          f"95th percentile {page_p95 / native_p95:.2f}; worker's part median "
          f"{statistics.median(worker) / native_median:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
