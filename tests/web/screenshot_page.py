#!/usr/bin/env python3
"""Screenshots of the page in headless Chromium: a wave plot wide and light,
a plane plot phone-sized (360 px) and dark, the listing, the orbit diagram;
for looking at the page and for the README.

usage: screenshot_page.py SITE_DIR OUT_DIR [NAME_PART]
(NAME_PART: only the shots whose names hold it)
"""
import base64
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
sys.path.insert(0, os.path.dirname(__file__))
from cdp_pipe import Chromium, Tab  # noqa: E402
from serve_site import make_server  # noqa: E402

RUN_DONE = "window.tarvelPage.run && window.tarvelPage.shownCalls === window.tarvelPage.run.calls"
ORBIT_DONE = "window.tarvelOrbitView && window.tarvelOrbitView.state.picturesDrawn > 0"
SHOTS = [("page-wide-light", 1280, 860, "light", "runWave", RUN_DONE),
         ("page-phone-dark", 360, 1400, "dark", "runPlane", RUN_DONE),
         ("page-listing-dark", 1024, 900, "dark", "runValues", RUN_DONE),
         ("page-orbit-light", 1280, 1200, "light", "orbitButton", ORBIT_DONE),
         ("page-orbit-phone-dark", 360, 1200, "dark", "orbitButton", ORBIT_DONE)]
# The explorer, wide and phone-sized, light and dark.
EXPLORER_DRAWN = "window.tarvelPage.explorer.framesDrawn > 0"
SHOTS += [("page-explorer-wide-light", 1280, 1300, "light", "explorerButton", EXPLORER_DRAWN),
          ("page-explorer-wide-dark", 1280, 1300, "dark", "explorerButton", EXPLORER_DRAWN),
          ("page-explorer-phone-light", 360, 2200, "light", "explorerButton", EXPLORER_DRAWN),
          ("page-explorer-phone-dark", 360, 2200, "dark", "explorerButton", EXPLORER_DRAWN)]


def main():
    site, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    server = make_server(site, 0, True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = Chromium()
    try:
        only = sys.argv[3] if len(sys.argv) > 3 else ""
        for name, width, height, scheme, button, done in (s for s in SHOTS if only in s[0]):
            tab = Tab(browser)
            tab.send("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 500})
            tab.send("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            tab.navigate(f"http://127.0.0.1:{server.server_port}/index.html")
            tab.wait_for("window.tarvelPage && window.tarvelPage.ready")
            tab.evaluate(f"document.getElementById('multipleRuns').checked = true;"
                         f"document.getElementById('{button}').click()")
            tab.wait_for(done, 30000)
            shot = tab.send("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
            path = os.path.join(out, name + ".png")
            with open(path, "wb") as file:
                file.write(base64.b64decode(shot["data"]))
            print(path)
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
