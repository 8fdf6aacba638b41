#!/usr/bin/env python3
"""The orbit diagram at 1,200 x 700 (1,000 + 1,000 iterations) in the page's
engine under headless Chromium, beside the native engine run in the same
minutes: the plain page's single-threaded build against the native engine on
one thread, and the isolated page's threads against the native engine's.
Both times are taken around the computation alone: in the page's worker,
and by the native reference program. Prints
medians and ratios.

The whole painted diagram too: in the page, from the action to the picture
on the canvas (the worker computes and records it, the page replays its
bytes), with the replay alone beside it; natively, the same picture computed
and recorded by tarvel_orbit_picture_reference, built beside
NATIVE_ORBIT_REFERENCE. And a mouse move over that picture, from the move to
its readout on the canvas. The machine may be loaded: the ratios, taken in the
same minutes, are what to read.

usage: web_orbit_bench.py SITE_DIR NATIVE_ORBIT_REFERENCE [REPETITIONS]
(NATIVE_ORBIT_REFERENCE: tarvel_orbit_reference of an optimised native build,
e.g. cmake -S . -B build/web-bench-native -G Ninja -DTARVEL_WITH_QT=OFF
-DCMAKE_BUILD_TYPE=Release && cmake --build build/web-bench-native --target
tarvel_orbit_reference)
"""
import os
import statistics
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from cdp_pipe import Chromium, Tab  # noqa: E402
from serve_site import make_server  # noqa: E402

VIEW = {"rMin": 2.5, "rMax": 4.0, "xMin": 0.0, "xMax": 1.0}
WIDTH, HEIGHT, ITERATIONS = 1200, 700, 1000


def native_ms(tool, threads):
    with tempfile.NamedTemporaryFile(suffix=".bin") as out:
        printed = subprocess.run([tool, "2.5", "4", "0", "1", str(WIDTH), str(HEIGHT),
                                  str(ITERATIONS), str(ITERATIONS), out.name, str(threads)],
                                 check=True, capture_output=True, text=True).stdout
        return float(printed)


def picture_size(tool):
    """The picture whose diagram is WIDTH x HEIGHT: the orbit style's margins
    around it, as the native picture code answers them."""
    printed = subprocess.run([tool, "size-for", str(WIDTH), str(HEIGHT)],
                             check=True, capture_output=True, text=True).stdout
    width, height = (int(value) for value in printed.split())
    return width, height


def native_picture_ms(tool, size):
    with tempfile.NamedTemporaryFile(suffix=".bin") as out:
        printed = subprocess.run([tool, str(size[0]), str(size[1]), out.name],
                                 check=True, capture_output=True, text=True).stdout
        return float(printed)


# Fewer iterations, then the 1,000 + 1,000 again: the second is timed from the
# action to its picture on the canvas.
PAINTED = """(async () => {
    const view = window.tarvelOrbitView;
    const settled = (drawn) => new Promise((resolve) => {
        const poll = () => (view.state.picturesDrawn > drawn && view.idle()
                            ? resolve() : setTimeout(poll, 0));
        poll();
    });
    let drawn = view.state.picturesDrawn;
    view.act(view.ACT.FEWER);
    await settled(drawn);
    drawn = view.state.picturesDrawn;
    const start = performance.now();
    view.act(view.ACT.MORE);
    await settled(drawn);
    return [performance.now() - start, view.state.lastPaintMs];
})()"""


# A mouse move over the diagram, from the move to its readout painted on the
# canvas: the status line alone since the picture's other parts are unchanged.
READOUT = """(async () => {
    const view = window.tarvelOrbitView;
    const canvas = document.getElementById("orbitCanvas");
    const box = canvas.getBoundingClientRect();
    const times = [];
    for (let i = 0; i < %d; i++) {
        const drawn = view.state.picturesDrawn;
        const x = view.state.info.area[0] + 40 + 37 * i, y = view.state.info.area[1] + 200;
        const start = performance.now();
        canvas.dispatchEvent(new PointerEvent("pointermove", {
            clientX: box.left + x * box.width / canvas.width,
            clientY: box.top + y * box.height / canvas.height }));
        await new Promise((resolve) => {
            const poll = () => (view.state.picturesDrawn > drawn && view.idle()
                                ? resolve() : setTimeout(poll, 0));
            poll();
        });
        times.push(performance.now() - start);
    }
    return times;
})()"""


def painted(tab, picture_tool, size, repetitions):
    tab.evaluate("document.getElementById('orbitButton').click()")
    tab.wait_for("window.tarvelOrbitView.state.picturesDrawn > 0 && window.tarvelOrbitView.idle()",
                 120000)
    tab.evaluate(f"window.tarvelOrbitView.resize({size[0]}, {size[1]})")
    tab.wait_for("window.tarvelOrbitView.idle()", 120000)
    page, replay, native = [], [], []
    for _ in range(repetitions):
        total, paint = tab.evaluate(PAINTED, 120000)
        page.append(total)
        replay.append(paint)
        native.append(native_picture_ms(picture_tool, size))
    readout = statistics.median(tab.evaluate(READOUT % repetitions, 120000))
    return (size, statistics.median(page), statistics.median(replay), statistics.median(native),
            readout)


def main():
    site, tool = sys.argv[1], sys.argv[2]
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    browser = Chromium()
    results = {}
    pictures = None
    picture_tool = os.path.join(os.path.dirname(tool), "tarvel_orbit_picture_reference")
    try:
        for isolated, label, threads in ((False, "one thread", 1), (True, "threads", 0)):
            server = make_server(site, 0, isolated)
            threading.Thread(target=server.serve_forever, daemon=True).start()
            tab = Tab(browser)
            tab.navigate(f"http://127.0.0.1:{server.server_port}/index.html")
            tab.wait_for("window.tarvelPage && window.tarvelPage.ready")
            page, native = [], []
            for _ in range(repetitions):
                page.append(tab.evaluate(
                    f"window.tarvelPage.orbitFor({VIEW!r}, {WIDTH}, {HEIGHT}, {ITERATIONS}, "
                    f"{ITERATIONS}).then(a => a.ms)".replace("'", '"'), 120000))
                native.append(native_ms(tool, threads))
            results[label] = (statistics.median(page), statistics.median(native))
            if isolated and os.path.exists(picture_tool):
                pictures = painted(tab, picture_tool, picture_size(picture_tool), repetitions)
            server.shutdown()
    finally:
        browser.close()
    for label, (page_ms, native_ms_) in results.items():
        print(f"orbit diagram {WIDTH} x {HEIGHT}, {label} (median of {repetitions}): "
              f"page {page_ms:.2f} ms, native {native_ms_:.2f} ms, ratio {page_ms / native_ms_:.2f}")
    if pictures:
        (picture_width, picture_height), page_ms, replay_ms, native_ms_, readout_ms = pictures
        print(f"painted orbit diagram {WIDTH} x {HEIGHT} in a {picture_width} x {picture_height} "
              f"picture, threads (median of {repetitions}): page {page_ms:.0f} ms from the action "
              f"to the canvas (its replay {replay_ms:.1f} ms), native computed and recorded "
              f"{native_ms_:.0f} ms, ratio {page_ms / native_ms_:.2f}")
        print(f"  a mouse move over it, to its readout on the canvas (median of {repetitions}): "
              f"{readout_ms:.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
