#!/usr/bin/env python3
"""The browser edition in Debian's Chromium, headless, against the desktop.

One browser session; the site served twice, with the cross-origin isolation
headers (the engine's threaded build) and without (the single-threaded one).
- the Values run lists the desktop's 30 lines, character for character;
- the wave and plane plots have the desktop's pixels outside text (the
  desktop's pictures come from tarvel_desktop_reference, a native build that
  paints through the desktop's QImage surface);
- bad values get the dialog's messages, in the page;
- no console errors on either path.

- the orbit diagram computed in the page's worker has the native engine's
  counts and periods bit for bit, and lambda within 1 ulp, for three views;
- the orbit diagram's picture (its display list, recorded in the worker) is
  the native recording's byte for byte, also after a drag's zoom; the zoomed
  view's counts are the native engine's; Backspace returns to the first view;
  the cascade table shows delta's digits 4.669; the map chooser gives the
  parser's message and keeps the map;

- the explorer: Right x 10 gives r = 3.81, shown and drawn; its series is
  the native engine's; Enter writes r into the form;

usage: page_in_chromium.py SITE_DIR DESKTOP_REFERENCE_TOOL ORBIT_REFERENCE_TOOL
       [EXPLORER_REFERENCE_TOOL]
"""
import base64
import json
import os
import struct
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "scripts"))
sys.path.insert(0, os.path.dirname(__file__))
from cdp_pipe import Chromium, Tab  # noqa: E402
from serve_site import make_server  # noqa: E402

FORMAT_WAVE, FORMAT_VALUES, FORMAT_PLANE = 0, 1, 2
BUTTONS = {FORMAT_WAVE: "runWave", FORMAT_VALUES: "runValues", FORMAT_PLANE: "runPlane"}

failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)


def desktop(tool, form, fmt, screen_width, column=None):
    """The desktop's pixels (RGBA bytes) and texts for a run; with a column,
    the last text is what a left click there reads."""
    option = form["slowMotion"] if fmt == FORMAT_PLANE else form["multipleRuns"]
    with tempfile.NamedTemporaryFile(suffix=".rgba") as out:
        texts = subprocess.run(
            [tool, str(fmt), form["r"], form["x0"], "1" if option else "0", form["step"],
             str(screen_width), out.name] + ([] if column is None else [str(column)]),
            check=True, capture_output=True, text=True,
            env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}).stdout
        return out.read(), [line.lstrip("\t") for line in texts.splitlines()]


def fill_and_run(tab, form, fmt):
    """Types the form, presses the run button and waits for the whole run."""
    tab.evaluate(f"""(() => {{
        const form = {json.dumps(form)};
        for (const id of ["r", "x0", "step"]) document.getElementById(id).value = form[id];
        document.getElementById("multipleRuns").checked = form.multipleRuns;
        document.getElementById("slowMotion").checked = form.slowMotion;
        window.tarvelPage.run = null;
        document.getElementById("{BUTTONS[fmt]}").click();
    }})()""")
    return tab.wait_for("window.tarvelPage.run && window.tarvelPage.shownCalls === "
                        "window.tarvelPage.run.calls && window.tarvelPage.run", 30000)


def canvas_pixels(tab):
    data = tab.evaluate("""(() => {
        const canvas = document.getElementById("canvas");
        const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let text = "";
        for (let i = 0; i < pixels.length; i += 0x8000)
            text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
        return btoa(text);
    })()""")
    return base64.b64decode(data)


def text_free_spans(texts, y, width):
    """The columns of row y outside every text box. Text is each front end's
    own font: a generous box around it is left out of the comparison."""
    boxes = sorted((max(tx - 2, 0), min(tx + 10 * len(text) + 4, width))
                   for _, tx, ty, text in texts if ty - 2 <= y < ty + 20)
    spans, x = [], 0
    for left, right in boxes:
        if left > x:
            spans.append((x, left))
        x = max(x, right)
    if x < width:
        spans.append((x, width))
    return spans


def compare_plot(tab, tool, form, fmt, name):
    run = fill_and_run(tab, form, fmt)
    screen_width = tab.evaluate("Math.max(320, Math.min(4096, screen.width || 1024))")
    expected, _ = desktop(tool, form, fmt, screen_width)
    actual = canvas_pixels(tab)
    width, height = run["width"], run["height"]
    check(len(actual) == len(expected) == width * height * 4,
          f"{name}: a {width} x {height} picture, as on the desktop")
    if len(actual) != len(expected):
        return
    differing, compared = [], 0
    for y in range(height):
        for left, right in text_free_spans(run["texts"], y, width):
            begin, end = (y * width + left) * 4, (y * width + right) * 4
            compared += right - left
            if actual[begin:end] != expected[begin:end]:
                differing += [(x, y) for x in range(left, right)
                              if actual[(y * width + x) * 4:(y * width + x) * 4 + 3]
                              != expected[(y * width + x) * 4:(y * width + x) * 4 + 3]]
    check(not differing and compared > width * height // 2,
          f"{name}: pixels equal the desktop's outside text"
          + (f" ({len(differing)} differ, first at {differing[0]})" if differing else ""))


def slow_motion_is_paced(tab, form):
    """Slow motion draws step by step on its pauses (a dozen seconds in all,
    not waited for here); the next run takes over from it at once."""
    tab.evaluate(f"""(() => {{
        document.getElementById("slowMotion").checked = true;
        document.getElementById("r").value = {json.dumps(form["r"])};
        window.tarvelPage.run = null;
        document.getElementById("runPlane").click(); }})()""")
    progress = tab.wait_for("window.tarvelPage.run && window.tarvelPage.framesDrawn >= 3 && "
                            "[window.tarvelPage.shownCalls, window.tarvelPage.run.calls, "
                            "window.tarvelPage.run.stops.filter(s => s[1] === 'beep').length]")
    shown, calls, beeps = progress
    check(0 < shown < calls and beeps > 0,
          f"slow motion: drawn in steps with beeps ({shown} of {calls} calls shown so far)")
    tab.evaluate("""(() => { document.getElementById("slowMotion").checked = false;
        document.getElementById("r").value = "3.8"; })()""")


def wave_readout(tab, tool):
    """A left click in the wave plot reads the step under the mouse, as the
    desktop's window reads it at that column."""
    form = {"r": "3.99", "x0": "0.2", "step": "7", "multipleRuns": True, "slowMotion": False}
    fill_and_run(tab, form, FORMAT_WAVE)
    screen_width = tab.evaluate("Math.max(320, Math.min(4096, screen.width || 1024))")
    for column in (0, 150, 433):
        box = tab.evaluate("""(() => { const canvas = document.getElementById("canvas");
            canvas.scrollIntoView(); const r = canvas.getBoundingClientRect();
            return [r.left, r.top]; })()""")
        tab.evaluate("document.getElementById('readout').textContent = ''")
        for kind in ("mousePressed", "mouseReleased"):
            tab.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0] + column + 0.5,
                                                  "y": box[1] + 50, "button": "left",
                                                  "clickCount": 1})
        shown = tab.wait_for("document.getElementById('readout').textContent")
        expected = desktop(tool, form, FORMAT_WAVE, screen_width, column)[1][-1]
        check(shown == expected, f"wave plot readout at column {column}: {expected!r}"
              + ("" if shown == expected else f" (shown {shown!r})"))


def values_listing(tab, tool):
    for form in ({"r": "3.8", "x0": "0.9", "step": "5", "multipleRuns": False, "slowMotion": False},
                 {"r": "3.99", "x0": "0.2", "step": "5", "multipleRuns": True, "slowMotion": False}):
        fill_and_run(tab, form, FORMAT_VALUES)
        lines = tab.evaluate("[...document.querySelectorAll('#listing li')].map(l => l.textContent)")
        _, expected = desktop(tool, form, FORMAT_VALUES, 1024)
        check(len(expected) == 30 and lines == expected,
              f"values r={form['r']} multiple={form['multipleRuns']}: the desktop's 30 lines")


BAD_INPUT = [
    # (typed r, x0, step), the messages, the focused box, the boxes afterwards
    (("abc", "0.5", "5"), ["Please enter a number."], "r", None),
    (("3.8", "", "5"), ["Please enter a number."], "x0", None),
    (("1e400", "inf", "5"), ["Please enter a number.", "r must be less than 5. Reset to 4.9"],
     "x0", ("4.9", "0.9", "5")),
    (("3,8", "NaN", "5"), ["Please enter a number."], "x0", ("3", "0.9", "5")),
    (("3.8", "0.9", "25"), ["Please enter an integer between 1 and 20."], "step",
     ("3.8", "0.9", "25")),
    (("-2", "1.5", "5"), ["r must be greater than 0. Reset to 0.1",
                          "x must be less than 1. Reset to 0.9"], "", ("0.1", "0.9", "5")),
]


def bad_input(tab):
    for (r, x0, step), messages, focus, boxes in BAD_INPUT:
        # The dialog keeps its members between commands: each row starts
        # after a good run of the defaults.
        fill_and_run(tab, {"r": "3.8", "x0": "0.9", "step": "5", "multipleRuns": False,
                           "slowMotion": False}, FORMAT_VALUES)
        tab.evaluate(f"""(() => {{
            document.getElementById("r").value = {json.dumps(r)};
            document.getElementById("x0").value = {json.dumps(x0)};
            document.getElementById("step").value = {json.dumps(step)};
            document.getElementById("messages").replaceChildren();
            document.getElementById("runWave").click(); }})()""")
        shown = tab.wait_for("document.querySelectorAll('#messages p').length && "
                             "[...document.querySelectorAll('#messages p')].map(p => p.textContent)")
        where = tab.evaluate("document.activeElement.id")
        now = tab.evaluate("['r','x0','step'].map(id => document.getElementById(id).value)")
        ok = shown == messages and (not focus or where == focus) and (boxes is None or
                                                                        tuple(now) == boxes)
        check(ok, f"typed {r!r}, {x0!r}, {step!r}: {messages}"
              + ("" if ok else f" (shown {shown}, focus {where!r}, boxes {now})"))


def engine_restarts(tab, tool):
    """An engine that dies (here: an error nothing catches, thrown inside the
    worker) is reported in the page; its button starts a new one, and the form
    keeps what was typed."""
    tab.send("Target.setAutoAttach", {"autoAttach": True, "waitForDebuggerOnStart": False,
                                      "flatten": True})
    workers = [e["params"]["sessionId"] for e in tab.browser.events
               if e.get("method") == "Target.attachedToTarget"
               and e["params"]["targetInfo"]["type"] == "worker"]
    check(bool(workers), "the engine runs in a worker")
    if not workers:
        return
    tab.evaluate("document.getElementById('r').value = '3.71'")
    # The explorer open, its canvas handed over to the worker that dies.
    tab.evaluate("document.getElementById('explorerButton').click()")
    frames = tab.wait_for("window.tarvelPage.explorer.canvasGiven && window.tarvelPage.explorer.framesDrawn")
    tab.browser.send("Runtime.evaluate", {
        "expression": "setTimeout(() => { throw new Error('engine fault for the test'); })"},
        workers[-1])
    stopped = tab.wait_for("!window.tarvelPage.ready && document.getElementById('engine').textContent")
    check("The engine stopped" in stopped and "Restart engine" in stopped,
          f"a dead engine is reported in the page ({stopped!r})")
    tab.evaluate("document.querySelector('#engine button').click()")
    tab.wait_for("window.tarvelPage.ready")
    form = {"r": tab.evaluate("document.getElementById('r').value"), "x0": "0.9", "step": "5",
            "multipleRuns": False, "slowMotion": False}
    fill_and_run(tab, form, FORMAT_VALUES)
    lines = tab.evaluate("[...document.querySelectorAll('#listing li')].map(l => l.textContent)")
    _, expected = desktop(tool, form, FORMAT_VALUES, 1024)
    check(form["r"] == "3.71" and lines == expected,
          "after the restart the typed r is kept and the engine runs again")
    drawn = tab.wait_for(f"(v => v.framesDrawn > {frames} && v.drawnState)(window.tarvelPage.explorer)")
    png = tab.evaluate("""window.tarvelPage.request("explorerPng")
        .then(({ png }) => createImageBitmap(png)).then((b) => [b.width, b.height])""")
    check(png == [drawn["width"], drawn["height"]],
          f"after the restart the explorer paints again, on a fresh canvas ({png})")


ORBIT_VIEWS = [
    # rMin, rMax, xMin, xMax, width, height
    (2.5, 4.0, 0.0, 1.0, 240, 160),
    (3.54, 3.58, 0.3, 0.9, 200, 120),
    (3.8284, 3.8285, 0.4, 0.6, 160, 100),
]


def ordered(bits):
    """A double's bits as an integer that counts ulps across zero."""
    return bits if bits < 1 << 63 else (1 << 63) - bits


def orbit_counts(tab, tool, path):
    transient = plotted = 1000
    for view in ORBIT_VIEWS:
        r_min, r_max, x_min, x_max, width, height = view
        bounds = json.dumps({"rMin": r_min, "rMax": r_max, "xMin": x_min, "xMax": x_max})
        answer = tab.evaluate(f"window.tarvelPage.orbitFor({bounds}, {width}, {height}, "
                              f"{transient}, {plotted})", 60000)
        with tempfile.NamedTemporaryFile(suffix=".bin") as out:
            # Its time, printed for the benchmark, is no part of this log.
            subprocess.run([tool, *map(str, view), str(transient), str(plotted), out.name],
                           check=True, stdout=subprocess.DEVNULL)
            native = out.read()
        cells = width * height
        counts, rest = native[:cells * 4], native[cells * 4:]
        lyapunov, period = rest[:width * 8], rest[width * 8:]
        page_lyapunov = base64.b64decode(answer["lyapunov"]) if answer else b""
        ulps = max((abs(ordered(a) - ordered(b))
                    for a, b in zip(struct.unpack(f"<{width}Q", lyapunov),
                                    struct.unpack(f"<{width}Q", page_lyapunov or lyapunov))),
                   default=0)
        check(answer is not None and base64.b64decode(answer["counts"]) == counts
              and base64.b64decode(answer["period"]) == period and len(page_lyapunov) == len(lyapunov)
              and ulps <= 1,
              f"{path}: orbit diagram {view}: counts and periods as native, lambda within "
              f"{ulps} ulp")


# ---- the orbit diagram's picture -------------------------------------------

ORBIT_IDLE = "window.tarvelOrbitView.idle()"


def orbit_bytes(tab):
    return base64.b64decode(tab.evaluate("window.tarvelOrbitView.lastBytes()"))


def orbit_native_bytes(tool, width, height, actions):
    with tempfile.NamedTemporaryFile(suffix=".bin") as out:
        subprocess.run([tool, str(width), str(height), out.name, *map(str, actions)], check=True,
                       stdout=subprocess.DEVNULL)
        return out.read()


def orbit_mouse(tab, kind, x, y, button="left"):
    """A mouse event at the picture's pixel x, y (the canvas shown 1:1)."""
    box = tab.evaluate("(() => { const b = document.getElementById('orbitCanvas')"
                       ".getBoundingClientRect(); return [b.left, b.top]; })()")
    tab.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0] + x + 0.5, "y": box[1] + y + 0.5,
                                          "button": button, "clickCount": 1})


def orbit_key(tab, key, code, key_code):
    for kind in ("rawKeyDown", "keyUp"):
        tab.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                            "windowsVirtualKeyCode": key_code})


def orbit_settle(tab, drawn):
    """Waits for a picture after the `drawn`-th with nothing more on its way."""
    tab.wait_for(f"window.tarvelOrbitView.state.picturesDrawn > {drawn} && {ORBIT_IDLE}", 60000)


def orbit_pixels_as_desktop(tab, desktop_tool, picture, width, height):
    """The canvas's pixels of the picture equal the desktop backend's
    (QtPainter on a QImage) painting the same bytes, outside the texts."""
    with tempfile.NamedTemporaryFile(suffix=".bin") as listing, \
            tempfile.NamedTemporaryFile(suffix=".rgba") as out:
        listing.write(picture)
        listing.flush()
        boxes = subprocess.run([desktop_tool, listing.name, str(width), str(height), out.name],
                               check=True, capture_output=True, text=True,
                               env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}).stdout
        desktop_pixels = out.read()
    page = base64.b64decode(tab.evaluate("""(() => {
        const canvas = document.getElementById("orbitCanvas");
        const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let text = "";
        for (let i = 0; i < pixels.length; i += 0x8000)
            text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
        return btoa(text);
    })()"""))
    text = bytearray(width * height)
    for line in boxes.splitlines():
        x, y, w, h = (float(v) for v in line.split())
        # A glyph may overhang its box by a pixel or two.
        for row in range(max(0, int(y) - 2), min(height, int(y + h) + 3)):
            left, right = max(0, int(x) - 2), min(width, int(x + w) + 3)
            text[row * width + left:row * width + right] = b"\1" * (right - left)
    differ = sum(1 for i in range(width * height)
                 if not text[i] and page[4 * i:4 * i + 3] != desktop_pixels[4 * i:4 * i + 3])
    check(len(page) == len(desktop_pixels) and differ == 0,
          f"orbit picture: the canvas's pixels are the desktop painter's outside text "
          f"({differ} differ)")


def orbit_first_picture(tab, picture_tool, path):
    """Opens the diagram after the dialog's run of r = 3.8 from 0.9 (its
    marker dashed); its first picture is the native recording's."""
    tab.evaluate("window.tarvelOrbitView.dialogRan({r: '3.8', x0: '0.9'}); window.scrollTo(0, 0);"
                 "document.getElementById('orbitButton').click()")
    orbit_settle(tab, 0)
    width, height = tab.evaluate("[window.tarvelOrbitView.state.size.width, "
                                 "window.tarvelOrbitView.state.size.height]")
    first = orbit_bytes(tab)
    check(first == orbit_native_bytes(picture_tool, width, height, ["RUN", 3.8, 0.9]),
          f"{path}: orbit picture {width} x {height}: the page's display list is the native one, "
          "byte for byte")
    return first, width, height


def orbit_picture(tab, picture_tool, orbit_tool, desktop_tool):
    """The page's picture (its display list, recorded in the worker) equals
    the native recording of the same state byte for byte: every pixel of the
    diagram and the strip, every line, and every text and where it goes. The
    canvas then paints those bytes; what it makes of them is the canvas
    backend's (canvas_painter_test.js checks its pixel rule)."""
    first, width, height = orbit_first_picture(tab, picture_tool, "threads")
    caption = tab.evaluate("window.tarvelOrbitView.state.info.caption")
    orbit_pixels_as_desktop(tab, desktop_tool, first, width, height)

    # F: the cascade's marks, painted as the desktop paints them. (Their list
    # is not compared with the native one: the page measures the cascade in
    # double, an x86 desktop in long double.)
    drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
    tab.evaluate("document.getElementById('orbitMarks').click()")
    orbit_settle(tab, drawn)
    marked = orbit_bytes(tab)
    check(len(marked) > len(first), "orbit picture: F adds the cascade's marks")
    orbit_pixels_as_desktop(tab, desktop_tool, marked, width, height)
    drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
    tab.evaluate("document.getElementById('orbitMarks').click()")
    orbit_settle(tab, drawn)

    # A drag zooms to its rectangle; the mouse then leaves, so that the status
    # line has no readout.
    area = tab.evaluate("window.tarvelOrbitView.state.info.area")
    start = (area[0] + area[2] // 2, area[1] + area[3] // 4)
    end = (start[0] + area[2] // 5, start[1] + area[3] // 3)
    tab.evaluate("document.getElementById('orbitCanvas').scrollIntoView({block: 'start'})")
    drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
    orbit_mouse(tab, "mouseMoved", *start, button="none")
    orbit_mouse(tab, "mousePressed", *start)
    orbit_mouse(tab, "mouseMoved", (start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
    orbit_mouse(tab, "mouseMoved", *end)
    orbit_mouse(tab, "mouseReleased", *end)
    orbit_mouse(tab, "mouseMoved", -40, -40, button="none")
    orbit_settle(tab, drawn)
    tab.wait_for(f"!window.tarvelOrbitView.state.mouse && {ORBIT_IDLE}")
    drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
    tab.evaluate("window.tarvelOrbitView.act(0)")  # one more picture, of the settled state
    orbit_settle(tab, drawn)
    zoomed = tab.evaluate("window.tarvelOrbitView.state.info")
    check(zoomed["caption"] != caption and orbit_bytes(tab) == orbit_native_bytes(
        picture_tool, width, height, ["RUN", 3.8, 0.9, "ZOOM", *start, *end]),
        f"orbit picture: a drag zooms to {zoomed['caption']!r}, as natively, byte for byte")

    # The zoomed view's counts are the native engine's.
    view = zoomed["view"]
    bounds = json.dumps(view)
    answer = tab.evaluate(f"window.tarvelPage.orbitFor({bounds}, {zoomed['area'][2]}, "
                          f"{zoomed['area'][3]}, 1000, 1000)", 60000)
    with tempfile.NamedTemporaryFile(suffix=".bin") as out:
        subprocess.run([orbit_tool, repr(view["rMin"]), repr(view["rMax"]), repr(view["xMin"]),
                        repr(view["xMax"]), str(zoomed["area"][2]), str(zoomed["area"][3]),
                        "1000", "1000", out.name], check=True, stdout=subprocess.DEVNULL)
        native = out.read()
    cells = zoomed["area"][2] * zoomed["area"][3]
    check(answer is not None and base64.b64decode(answer["counts"]) == native[:cells * 4],
          "orbit picture: the zoomed view's counts are the native engine's")

    # Backspace returns to the first view.
    drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
    tab.evaluate("document.getElementById('orbitCanvas').focus()")
    orbit_key(tab, "Backspace", "Backspace", 8)
    orbit_settle(tab, drawn)
    check(tab.evaluate("window.tarvelOrbitView.state.info.caption") == caption
          and orbit_bytes(tab) == first, "orbit picture: Backspace returns to the first view")

    # A mouse move changes the status line alone: the worker sends that line,
    # painted over the picture it gives the whole picture's pixels.
    area = tab.evaluate("window.tarvelOrbitView.state.info.area")
    drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
    orbit_mouse(tab, "mouseMoved", area[0] + area[2] // 3, area[1] + area[3] // 2, button="none")
    orbit_settle(tab, drawn)
    readout = tab.evaluate("""(() => {
        const view = window.tarvelOrbitView;
        const canvas = document.getElementById("orbitCanvas");
        const whole = new OffscreenCanvas(canvas.width, canvas.height);
        const bytes = Uint8Array.from(atob(view.lastBytes()), (c) => c.charCodeAt(0));
        window.tarvelCanvas.paintDisplayList(whole.getContext("2d"), bytes);
        const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        const replayed = whole.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let differ = 0;
        for (let i = 0; i < shown.length; i++) if (shown[i] !== replayed[i]) differ++;
        const last = view.state.lastAnswer;
        return [last.statusOnly, view.state.info.status.slice(0, 4),
                last.statusSize === last.bytes.byteLength, differ];
    })()""")
    check(readout == [True, "r = ", True, 0],
          f"orbit picture: a mouse move sends the status line alone, and the canvas is the whole "
          f"picture's, pixel for pixel ({readout})")
    orbit_mouse(tab, "mouseMoved", -40, -40, button="none")
    tab.wait_for(f"!window.tarvelOrbitView.state.mouse && {ORBIT_IDLE}")

    # The cascade's table, from its button: delta measured to 4.669...
    tab.evaluate("document.getElementById('orbitTable').click()")
    tab.wait_for("document.querySelectorAll('#cascadeTables tr').length > 5")
    table = tab.evaluate("document.getElementById('cascadeTables').textContent + ' ' + "
                         "document.getElementById('cascadeAbout').textContent")
    check("\u03b4" in table and "4.669" in table and "double" in table,
          "cascade table: \u03b4 with the digits 4.669, and the arithmetic it was computed in")
    tab.evaluate("document.getElementById('cascadeClose').click()")


def orbit_map_chooser(tab):
    """A formula that does not parse gets the parser's message live and keeps
    the map; the chooser stays on Formula, so the corrected text takes; M
    steps on round the list."""
    def typed(text):
        drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
        tab.evaluate(f"""(() => {{ const field = document.getElementById('orbitMapText');
            field.value = {json.dumps(text)}; field.dispatchEvent(new Event('input')); }})()""")
        orbit_settle(tab, drawn)
        return (tab.evaluate("document.getElementById('orbitMapMessage').textContent"),
                tab.evaluate("window.tarvelOrbitView.state.info.caption"))

    tab.evaluate("""(() => { const chooser = document.getElementById('orbitMap');
        chooser.value = '5'; chooser.dispatchEvent(new Event('change')); })()""")
    message, caption = typed("r*x*(1-y)")
    check(message == "unknown name 'y' at 8" and caption.startswith("Orbit Diagram: r from"),
          f"map chooser: a wrong formula gets {message!r} and keeps the logistic map")
    message, caption = typed("r*sin(pi*x)")
    check(message == "" and "r*sin(pi*x) map" in caption,
          f"map chooser: the corrected formula takes ({caption!r})")
    drawn = tab.evaluate("window.tarvelOrbitView.state.picturesDrawn")
    tab.evaluate("document.getElementById('orbitCanvas').focus()")
    orbit_key(tab, "m", "KeyM", 77)
    orbit_settle(tab, drawn)
    check(tab.evaluate("document.getElementById('orbitMap').value") == "0",
          "map chooser: M steps from Formula round to Logistic")
# ---- the explorer -------------------------------------------------------------

KEYS = {"ArrowRight": 39, "Enter": 13, "m": 77, "M": 77}


def press(tab, key, shift=False):
    """A real key press on the focused element, as a keyboard sends it."""
    code = KEYS[key]
    for kind in ("keyDown", "keyUp"):
        tab.send("Input.dispatchKeyEvent", {
            "type": kind, "key": key, "windowsVirtualKeyCode": code, "modifiers": 8 if shift else 0,
            "code": "Enter" if key == "Enter" else ("KeyM" if key in "mM" else key),
            **({"text": "\r"} if key == "Enter" and kind == "keyDown" else {})})


def explorer(tab, tool):
    """Right x 10 from r = 3.8 shows and draws r = 3.81; the series drawn is
    the native engine's, bit for bit; Enter writes r into the form, and is
    refused with the desktop's words while another map is shown; the wheel
    and a click in the cobweb; the help lists the keys."""
    tab.evaluate("""(() => { document.getElementById("r").value = "3.8";
        document.getElementById("x0").value = "0.9";
        document.getElementById("explorerButton").click(); })()""")
    tab.wait_for("window.tarvelPage.explorer.drawnState && "
                 "window.tarvelPage.explorer.drawnState.rText === '3.8'")
    tab.evaluate("document.getElementById('explorerCanvas').focus()")
    for _ in range(10):
        press(tab, "ArrowRight")
    drawn = tab.wait_for("(s => s && s.rText === '3.81' && s)(window.tarvelPage.explorer.drawnState)")
    shown = tab.evaluate("""[document.getElementById("explorerRValue").textContent,
        document.getElementById("explorerTitle").textContent,
        document.getElementById("explorerStatus").textContent]""")
    check(drawn["r"] == 3.81 and shown[0] == "3.81" and shown[1] == "Explorer: r = 3.81, x(0) = 0.9"
          and shown[2].startswith("r = 3.81   x(0) = 0.9   k = 1   ") and "computing" not in shown[2],
          f"explorer: Right x 10 from 3.8 shows and draws r = 3.81 ({shown})")

    series = tab.evaluate("window.tarvelPage.explorer.series()")
    native = [float(line) for line in subprocess.run(
        [tool, "series", "3.81", "0.9", "100"], check=True, capture_output=True,
        text=True).stdout.split()]
    check(series is not None and len(series) == 101 and series == native,
          "explorer: the series at r = 3.81 is the native engine's, bit for bit")

    # The worker paints the picture on the canvas the page handed over; read
    # back as the PNG that "Save PNG" downloads, its pixels are the native
    # recording's display list replayed on a canvas of the page's own.
    picture = subprocess.run(
        [tool, "picture", "%.17g" % drawn["r"], "%.17g" % drawn["x0"], str(drawn["n"]),
         str(drawn["width"]), str(drawn["height"])],
        check=True, capture_output=True, text=True).stdout.strip()
    painted = tab.evaluate("""(async (hex, width, height) => {
        const bytes = new Uint8Array(hex.match(/../g).map((h) => parseInt(h, 16)));
        const { png } = await window.tarvelPage.request("explorerPng");
        const bitmap = await createImageBitmap(png);
        await document.fonts.load('13px "DejaVu Sans Mono"');
        const pixels = (draw) => {
          const canvas = document.createElement("canvas");
          canvas.width = width; canvas.height = height;
          const context = canvas.getContext("2d");
          draw(context);
          return context.getImageData(0, 0, width, height).data;
        };
        const worker = pixels((context) => context.drawImage(bitmap, 0, 0));
        const page = pixels((context) => window.tarvelCanvas.paintDisplayList(context, bytes));
        let differ = 0;
        for (let i = 0; i < worker.length; i += 4) {
          if (worker[i] !== page[i] || worker[i + 1] !== page[i + 1] || worker[i + 2] !== page[i + 2]) differ++;
        }
        return [window.tarvelPage.explorer.canvasGiven === true, bitmap.width, bitmap.height, differ];
    })(%s, %d, %d)""" % (json.dumps(picture), drawn["width"], drawn["height"]))
    check(painted[0] and painted[1:] == [drawn["width"], drawn["height"], 0],
          f"explorer: painted in the worker, pixel for pixel the native picture ({painted})")

    tab.evaluate("document.getElementById('r').value = '3.5'")
    press(tab, "Enter")
    written = tab.wait_for("document.getElementById('r').value !== '3.5' && "
                           "[document.getElementById('r').value, document.getElementById('x0').value]")
    check(written == ["3.81", "0.9"], f"explorer: Enter writes r and x(0) into the form ({written})")

    tab.evaluate("document.getElementById('r').value = '3.5'")
    press(tab, "m")
    tab.wait_for("window.tarvelPage.explorer.state.map === 1")
    press(tab, "Enter")
    status = tab.wait_for("(t => t.startsWith('The dialog runs') && t)"
                          "(document.getElementById('explorerStatus').textContent)")
    box = tab.evaluate("document.getElementById('r').value")
    check(box == "3.5" and "sine map" in status,
          f"explorer: another map's Enter writes nothing and says why ({status!r})")
    press(tab, "M", shift=True)
    tab.wait_for("window.tarvelPage.explorer.state.map === 0")

    # The mouse: a wheel notch up over the panels is r + 0.001; a click in
    # the cobweb sets x(0) to the short decimal of its column.
    box = tab.evaluate("""(() => { const canvas = document.getElementById("explorerCanvas");
        canvas.scrollIntoView(); const r = canvas.getBoundingClientRect();
        return [r.left, r.top, r.width, r.height]; })()""")
    tab.evaluate("document.getElementById('explorerHome').click()")  # the form's 3.5
    r_before = tab.wait_for("(s => s.rText === '3.5' && s.r)(window.tarvelPage.explorer.drawnState)")
    tab.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": box[0] + box[2] * 0.75,
                                          "y": box[1] + box[3] * 0.3, "deltaX": 0, "deltaY": -100})
    wheeled = tab.wait_for(f"(s => s.r !== {r_before} && s.rText)(window.tarvelPage.explorer.drawnState)")
    check(wheeled == "3.501",
          f"explorer: a wheel notch moves r by 0.001 ({r_before} to {wheeled})")
    for kind in ("mousePressed", "mouseReleased"):
        tab.send("Input.dispatchMouseEvent", {"type": kind, "x": box[0] + box[2] * 0.2,
                                              "y": box[1] + box[3] * 0.5, "button": "left",
                                              "clickCount": 1})
    x0 = tab.wait_for("(s => s.x0Text !== '0.9' && s.x0Text)(window.tarvelPage.explorer.drawnState)")
    check(0.25 < float(x0) < 0.5 and len(x0) <= 6,
          f"explorer: a click in the cobweb sets x(0) to its column's short decimal ({x0})")

    # The map chooser as the diagram's: a wrong formula gets the parser's
    # message and keeps the map and the field; a right one is drawn.
    def type_formula(text):
        tab.evaluate("""(text => { const field = document.getElementById("explorerMapText");
            field.value = text; field.dispatchEvent(new Event("input")); })(%s)""" % json.dumps(text))
    tab.evaluate("""(() => { const chooser = document.getElementById("explorerMap");
        chooser.value = "5"; chooser.dispatchEvent(new Event("change")); })()""")
    type_formula("r*x*(1-y)")
    message = tab.wait_for("document.getElementById('explorerMapMessage').textContent")
    kept = tab.evaluate("""[window.tarvelPage.explorer.state.map, document.getElementById("explorerMap").value,
        document.getElementById("explorerMapText").hidden]""")
    type_formula("r*sin(pi*x)")
    caption = tab.wait_for("(s => s.map === 5 && s.caption)(window.tarvelPage.explorer.drawnState)")
    check(message == "unknown name 'y' at 8" and kept == [0, "5", False]
          and caption.startswith("Explorer, r*sin(pi*x) map"),
          f"explorer: the map chooser takes a formula as the diagram's does ({message!r}, {kept}, {caption!r})")
    tab.evaluate("""(() => { const chooser = document.getElementById("explorerMap");
        chooser.value = "0"; chooser.dispatchEvent(new Event("change")); })()""")
    tab.wait_for("window.tarvelPage.explorer.drawnState.map === 0")

    rows = tab.evaluate("[...document.querySelectorAll('#keysHelp td:first-child')]"
                        ".map(td => td.textContent)")
    check(all(key in rows for key in ("Left / Right", "[ / ]", "Ctrl+E", "Ctrl+T"))
          and "Ctrl+T" in tab.evaluate("document.getElementById('keysHelp').textContent"),
          "help: the explorer's and the orbit diagram's keys with their buttons")
    tab.evaluate("document.getElementById('explorerClose').click()")


def open_page(browser, site, isolated):
    server = make_server(site, 0, isolated)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    tab = Tab(browser)
    tab.navigate(f"http://127.0.0.1:{server.server_port}/index.html")
    tab.wait_for("window.tarvelPage && window.tarvelPage.ready")
    return server, tab


def main():
    site, tool, orbit_tool = sys.argv[1], sys.argv[2], sys.argv[3]
    # The native recording of the page's orbit picture, built beside the engine's.
    picture_tool = os.path.join(os.path.dirname(orbit_tool), "tarvel_orbit_picture_reference")
    orbit_desktop_tool = os.path.join(os.path.dirname(tool), "tarvel_orbit_desktop_reference")
    explorer_tool = sys.argv[4] if len(sys.argv) > 4 else None
    browser = Chromium()
    try:
        server, tab = open_page(browser, site, isolated=True)
        check(tab.evaluate("crossOriginIsolated && window.tarvelPage.variant") == "threads",
              "isolated page: the threaded engine")
        values_listing(tab, tool)
        base = {"r": "3.8", "x0": "0.9", "step": "5", "multipleRuns": False, "slowMotion": False}
        compare_plot(tab, tool, base, FORMAT_WAVE, "wave plot")
        compare_plot(tab, tool, {**base, "r": "3.99", "x0": "0.2", "step": "2",
                                 "multipleRuns": True}, FORMAT_WAVE, "wave plot, three runs")
        compare_plot(tab, tool, base, FORMAT_PLANE, "plane plot")
        wave_readout(tab, tool)
        slow_motion_is_paced(tab, {**base, "r": "3.2", "slowMotion": True})
        bad_input(tab)
        orbit_counts(tab, orbit_tool, "threads")
        orbit_picture(tab, picture_tool, orbit_tool, orbit_desktop_tool)
        orbit_map_chooser(tab)
        if explorer_tool:
            explorer(tab, explorer_tool)
        tab.evaluate("1")
        errors = tab.console_errors()
        check(not errors, "isolated page: no console errors" + (f" {errors}" if errors else ""))
        server.shutdown()

        server, tab = open_page(browser, site, isolated=False)
        check(tab.evaluate("!crossOriginIsolated && window.tarvelPage.variant") == "single",
              "plain page: the single-threaded engine")
        values_listing(tab, tool)
        compare_plot(tab, tool, base, FORMAT_WAVE, "plain page: wave plot")
        orbit_counts(tab, orbit_tool, "one thread")
        orbit_first_picture(tab, picture_tool, "one thread")
        tab.evaluate("1")
        errors = tab.console_errors()
        check(not errors, "plain page: no console errors" + (f" {errors}" if errors else ""))
        engine_restarts(tab, tool)  # last: its fault is an error on purpose
        server.shutdown()
    finally:
        browser.close()
    if failures:
        print(f"{len(failures)} browser scenario(s) failed", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
