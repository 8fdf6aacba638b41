#!/usr/bin/env python3
"""The browser page's load, measured in headless Chromium beside a yardstick.

The page is timed from navigation to its engine answering (the form ready to
run); the yardstick is a bare page that starts a worker and waits for its
first answer, served by the same server in the same browser. Prints medians
and their ratio, and the site's sizes, gzip-compressed.

usage: web_page_bench.py SITE_DIR [REPETITIONS]
"""
import gzip
import os
import statistics
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scripts"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
from cdp_pipe import Chromium, Tab  # noqa: E402
from serve_site import make_server  # noqa: E402

YARDSTICK_PAGE = """<!DOCTYPE html><meta charset="utf-8"><title>yardstick</title><script>
window.ready = false;
const worker = new Worker("worker.js");
worker.onmessage = () => { window.readyAt = performance.now(); window.ready = true; };
worker.postMessage("hello");
</script>"""
YARDSTICK_WORKER = "self.onmessage = () => self.postMessage('ready');"


def serve(folder):
    server = make_server(folder, 0, True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def time_to_ready(browser, url, condition, stamp):
    tab = Tab(browser)
    tab.navigate(url)
    tab.wait_for(condition)
    value = tab.evaluate(stamp)
    tab.send("Page.close")
    return value


def main():
    site = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    with tempfile.TemporaryDirectory() as yard:
        with open(os.path.join(yard, "index.html"), "w") as page:
            page.write(YARDSTICK_PAGE)
        with open(os.path.join(yard, "worker.js"), "w") as worker:
            worker.write(YARDSTICK_WORKER)
        site_server, yard_server = serve(site), serve(yard)
        browser = Chromium()
        pages, yards = [], []
        try:
            for _ in range(repetitions):
                pages.append(time_to_ready(
                    browser, f"http://127.0.0.1:{site_server.server_port}/index.html",
                    "window.tarvelPage && window.tarvelPage.ready", "window.tarvelPage.readyAt"))
                yards.append(time_to_ready(
                    browser, f"http://127.0.0.1:{yard_server.server_port}/index.html",
                    "window.ready", "window.readyAt"))
        finally:
            browser.close()
            site_server.shutdown()
            yard_server.shutdown()
    page_ms, yard_ms = statistics.median(pages), statistics.median(yards)
    print(f"page ready after load (median of {repetitions}): {page_ms:.0f} ms; "
          f"yardstick page with an empty worker: {yard_ms:.0f} ms; ratio {page_ms / yard_ms:.2f}")
    for variant in ("single", "threads"):
        names = [f"engine_{variant}.wasm", f"engine_{variant}.js", "engine_worker.js", "page.js",
                 "page.css", "index.html"]
        if variant == "threads":
            names.append("engine_threads.worker.js")
        total = sum(len(gzip.compress(open(os.path.join(site, n), "rb").read(), 9)) for n in names)
        print(f"{variant}: wasm and scripts, gzip -9: {total / 1024:.1f} KiB (font aside)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
