#!/usr/bin/env python3
"""End-to-end tests of tarvel: the real program on a private X server, driven
only by the mouse and the keyboard, checked by what a person sees and gets:
captions, window sizes, pixels, copied texts and written files.

Usage: tarvel_e2e.py SCENARIO --program PATH --artifacts DIR
Each scenario starts its own Xvfb and its own program, and keeps screenshots
of the windows it meets in DIR.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import traceback

# The helpers below are imported from the source tree: no __pycache__ there.
sys.dont_write_bytecode = True

import expected_run  # noqa: E402
from desktop import Desktop, Window, wait_until  # noqa: E402
from screen_image import ScreenImage  # noqa: E402
from tarvel_program import DIALOG_CAPTION, MainDialog, TarvelProgram  # noqa: E402
from xvfb_display import SCREEN_WIDTH, XvfbDisplay  # noqa: E402

R, X0, HORZ_STEP = 3.8, 0.9, 5
BLACK, WHITE, GREY, YELLOW = 0x000000, 0xFFFFFF, 0x646464, 0xFFFF00

SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def expect_equal(actual, expected, what):
    if actual != expected:
        raise AssertionError(f"{what}: expected {expected!r}, got {actual!r}")


def is_dark(colour):
    return (colour >> 16) + ((colour >> 8) & 0xFF) + (colour & 0xFF) < 3 * 0x80


def has_dark_pixels(image):
    """True once something has been drawn: text or lines, not just a background."""
    return any(is_dark(image.pixel(x, y))
               for y in range(1, image.height - 1, 2) for x in range(1, image.width - 1, 2))


class Session:
    def __init__(self, program, artifacts, desktop, work_dir):
        self.artifacts = artifacts
        self.desktop = desktop
        self.work_dir = work_dir
        self.program = TarvelProgram(program, desktop.env["DISPLAY"], work_dir)
        self.started = time.monotonic()

    def step(self, text):
        print(f"[{time.monotonic() - self.started:6.1f} s] {text}", flush=True)

    def keep(self, name, window, image=None):
        """Saves a screenshot of the window as an artifact."""
        image = image or self.desktop.screenshot(window)
        image.save_png(os.path.join(self.artifacts, name + ".png"))
        return image

    def keep_drawn(self, name, window, what):
        """Waits for `window` to show dark pixels (`what` names the wait) and
        saves that screenshot as an artifact."""
        return self.keep(name, window,
                         self.desktop.wait_image(window, has_dark_pixels, what))

    def start(self):
        """Starts the program and returns its main dialog once it is drawn."""
        self.step("start the program")
        self.program.start()
        window = self.desktop.wait_window("^MERIDAX")
        expect_equal(window.name, DIALOG_CAPTION, "main dialog caption")
        self.desktop.wait_image(window, has_dark_pixels, "the main dialog to be drawn")
        return MainDialog(self.desktop, window)

    def plot_window(self, title, client_size):
        """Waits for the plot window of a run and checks its caption and size."""
        window = self.desktop.wait_window("^Results for")
        expect_equal(window.name, title, "plot window caption")
        _, _, width, height = self.desktop.client_geometry(window)
        expect_equal((width, height), client_size, "plot window client size")
        return window

    def message_box(self):
        """The message box that opens next, once it has the keyboard and is drawn."""
        box = self.desktop.wait_window("^tarvel$")
        self.desktop.wait_focus(box)
        self.desktop.wait_image(box, has_dark_pixels, "the message box to be drawn")
        return box

    def end_with(self, dialog, key):
        """Leaves the main dialog with `key` and waits for the process to end."""
        self.step(f"press {key} in the main dialog")
        dialog.focus()
        self.desktop.key(key)
        self.program.wait_exit()
        self.step("the program ended cleanly")

    def expect_ended_clean(self):
        """Waits for the program to end and checks it left no window behind."""
        self.program.wait_exit()
        expect_equal(self.desktop.all_visible_window_ids(), set(), "windows left on the screen")


# --- scenarios ---


README_DIALOG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                             "screenshots", "main_dialog.png")


def read_png(path):
    """A PNG file as a ScreenImage, through ImageMagick's convert."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    return ScreenImage.from_ppm(data)


def expect_same_picture(actual, expected_path, what):
    expected = read_png(expected_path)
    expect_equal((actual.width, actual.height), (expected.width, expected.height), what + " size")
    differing = sum(1 for y in range(actual.height) for x in range(actual.width)
                    if actual.pixel(x, y) != expected.pixel(x, y))
    expect_equal(differing, 0, what + ": pixels differing from " + os.path.basename(expected_path))


@scenario
def enter_exits(session):
    """The focus starts on "Exit (OK)": Enter at once ends the program. The
    dialog looks as the README shows it, given the font of its widths that
    scripts/install-deps.sh installs."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    shown = session.keep("main_dialog", dialog.window)
    expect_same_picture(shown, README_DIALOG, "the main dialog")
    session.step("press Enter")
    session.desktop.key("Return")
    session.expect_ended_clean()


@scenario
def initial_values(session):
    """The boxes read 3.8, 0.9 and 5, as copied from them."""
    dialog = session.start()
    for control, expected in (("IDC_R", "3.8"), ("IDC_X0", "0.9"), ("IDC_HORZSTEP", "5")):
        session.step(f"copy the text of {control}")
        expect_equal(dialog.box_text(control), expected, f"text of {control}")
    session.keep("main_dialog_step_selected", dialog.window)
    session.end_with(dialog, "Return")


@scenario
def values_export(session):
    """Run (Values) with Multiple runs; a right click saves the points."""
    dialog = session.start()
    session.step("tick Multiple runs, click Run (Values)")
    dialog.click("IDC_MULTIPLE_RUNS")
    dialog.click("IDC_RUN_VALUES")
    plot = session.plot_window(expected_run.title(R, X0, 1), (300, 600))
    session.keep_drawn("values_listing", plot, "the listing to be drawn")

    session.step("right click in the listing")
    session.desktop.click(plot, 150, 300, button=3)
    try:
        save = session.desktop.wait_window("^Save As$")
    except AssertionError as error:
        raise AssertionError(f"{error}: a right click in the plot window opened no save "
                             "dialog (does the main dialog block input to it?)") from None
    session.desktop.wait_focus(save)
    session.keep_drawn("save_dialog", save, "the save dialog to be drawn")
    path = os.path.join(session.work_dir, "exported-points.txt")
    session.step(f"type {path}, Enter")
    session.desktop.key("ctrl+a")
    session.desktop.type_text(path)
    session.desktop.key("Return")
    session.desktop.wait_window_gone(save)
    wait_until(lambda: os.path.exists(path), f"{path} to be written")
    with open(path, "rb") as written:
        expect_equal(written.read(), expected_run.points_file(R, X0, 30, 1), "points file")
    session.end_with(dialog, "Escape")


@scenario
def wave_readout(session):
    """Run (Wave Plot); a left click reports the values under the mouse, and
    Ctrl+C copies the message box's caption and text."""
    dialog = session.start()

    def read_out(plot, column, multiple_runs, artifact):
        session.step(f"left click at column {column}")
        session.desktop.click(plot, column, 100)
        try:
            box = session.message_box()
        except AssertionError as error:
            raise AssertionError(f"{error}: a left click in the wave plot showed no readout "
                                 "(does the main dialog block input to it?)") from None
        session.keep(artifact, box)
        copied = [line.strip() for line in session.desktop.copy("ctrl+c").splitlines()]
        expected = expected_run.readout(R, X0, column, HORZ_STEP, multiple_runs)
        if "tarvel" not in copied or expected not in copied[copied.index("tarvel"):]:
            raise AssertionError(f"copied from the readout: {copied!r}; expected the caption "
                                 f"'tarvel' and then {expected!r}")
        session.desktop.key("Return")
        session.desktop.wait_window_gone(box)

    session.step("click Run (Wave Plot)")
    dialog.click("IDC_RUN_WAVE")
    plot = session.plot_window(expected_run.title(R, X0, 0), (SCREEN_WIDTH - 20, 200))
    session.keep_drawn("wave_plot", plot, "the wave plot to be drawn")
    read_out(plot, 212, False, "readout")

    session.step("tick Multiple runs, click Run (Wave Plot)")
    dialog.click("IDC_MULTIPLE_RUNS")
    dialog.click("IDC_RUN_WAVE")
    session.desktop.wait_window_gone(plot)
    plot = session.plot_window(expected_run.title(R, X0, 1), (SCREEN_WIDTH - 20, 200))
    session.keep_drawn("wave_plot_multiple_runs", plot, "the wave plot to be drawn")
    read_out(plot, 1003, True, "readout_multiple_runs")
    session.end_with(dialog, "Escape")


def check_plane_picture(image):
    """The frame, the x axis and the dotted equilibrium line of r = 3.8."""
    last = 399
    for name, pixels in (("top", [(x, 0) for x in range(400)]),
                         ("bottom", [(x, last) for x in range(400)]),
                         ("left", [(0, y) for y in range(400)]),
                         ("right", [(last, y) for y in range(400)])):
        wrong = [p for p in pixels if image.pixel(*p) != BLACK]
        if wrong:
            raise AssertionError(f"frame {name} edge not black at {wrong[:5]}")

    # x axis: row 370 from column 10 to 369 (the end pixel is excluded). Drawn
    # later over it: the curve's 2-pixel pen at both ends (columns 9 to 11 and
    # 369 to 370, as the device draws the parabola's first and last lines), the equilibrium
    # line's first dot at column 275, and the white inside of the start circle
    # around column 334 (x(0) = 0.9), split by the black line rising from it.
    start_circle_inside = {331, 332, 333, 335, 336}
    for x in range(10, 370):
        colour = image.pixel(x, 370)
        if x in (10, 11, 369):
            allowed = {BLACK, YELLOW}
        elif x == 275:
            allowed = {GREY}
        elif x in start_circle_inside:
            allowed = {WHITE}
        else:
            allowed = {BLACK}
        if colour not in allowed:
            raise AssertionError(f"x axis: pixel ({x}, 370) is {colour:06x}")
    for x in list(range(1, 9)) + list(range(371, 399)):
        if image.pixel(x, 370) != WHITE:
            raise AssertionError(f"x axis runs beyond its ends at ({x}, 370)")

    # xnew axis: column 10 from row 370 up to row 11; the curve leaves (10,
    # 370) steeply with its 2-pixel pen and covers the lowest rows.
    for y in range(1, 371):
        colour = image.pixel(10, y)
        expected = WHITE if y <= 10 else BLACK if y <= 360 else colour
        if colour != expected:
            raise AssertionError(f"xnew axis: pixel (10, {y}) is {colour:06x}")

    # Equilibrium line, 1 - 1/3.8 = 0.7368: column 275, dots of 3 pixels on
    # and 3 off from row 370 up; the path crosses none of the lowest 96 rows.
    for y in range(370, 274, -1):
        on = (370 - y) % 6 < 3
        expected = GREY if on else WHITE
        if image.pixel(275, y) != expected:
            raise AssertionError(f"equilibrium line: pixel (275, {y}) is "
                                 f"{image.pixel(275, y):06x}, expected {expected:06x}")
        if y < 370 and (image.pixel(274, y), image.pixel(276, y)) != (WHITE, WHITE):
            raise AssertionError(f"equilibrium line wider than one pixel at row {y}")


def summary_drawn(image):
    """"DONE: Plotted ... points" stands at (200, 10), where nothing else is
    drawn for r = 3.8: it appears when the animation has ended."""
    return any(image.pixel(x, y) == BLACK for y in range(10, 24) for x in range(200, 340))


@scenario
def plane_plot(session):
    """Run (Plane Plot): the picture after the animation."""
    dialog = session.start()
    session.step("click Run (Plane Plot)")
    dialog.click("IDC_RUN_PLANE")
    plot = session.plot_window(expected_run.title(R, X0, 0), (400, 400))
    image = session.desktop.wait_image(plot, summary_drawn, "the animation to end with DONE")
    session.step("the animation ended")
    session.keep("plane_plot", plot, image)
    check_plane_picture(image)
    session.end_with(dialog, "Escape")


@scenario
def about_box(session):
    """The dialog's menu (Alt+Space, or a right click on its background) ends
    with "&About tarvel..."; its key "a" opens the About box, and Enter or Esc
    closes it."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    for opening, open_menu, closing in (
            ("Alt+Space", lambda: session.desktop.key("alt+space"), "Return"),
            ("a right click", lambda: dialog.click_background(button=3), "Escape")):
        session.step(f"open the menu with {opening}, press a")
        before = session.desktop.all_visible_window_ids()
        open_menu()
        menu = session.desktop.wait_new_window(before, f"a menu opened by {opening}")
        # Drawn means shown, and a shown menu has taken the keyboard.
        image = session.desktop.wait_image(menu, has_dark_pixels, "the menu to be drawn")
        if opening == "Alt+Space":
            session.keep("dialog_menu", menu, image)
        session.desktop.key("a")
        about = session.desktop.wait_window("^About")
        expect_equal(about.name, "About tarvel", "About box caption")
        session.desktop.wait_focus(about)
        session.keep_drawn("about_box", about, "the About box drawn")
        session.step(f"press {closing}")
        session.desktop.key(closing)
        session.desktop.wait_window_gone(about)
        expect_equal(session.program.running(), True, "the program runs on")
    # Without a window manager nobody hands the keyboard back to the dialog;
    # a click on it does.
    session.end_with(dialog, "Return")


@scenario
def escape_with_plot_open(session):
    """Esc ends the program while a plot window is open and its slow-motion
    animation still runs."""
    dialog = session.start()
    session.step("tick SlowMotion, click Run (Plane Plot)")
    dialog.click("IDC_SLOW_MOTION")
    dialog.click("IDC_RUN_PLANE")
    plot = session.plot_window(expected_run.title(R, X0, 1), (400, 400))
    session.keep_drawn("plane_plot_slow_motion", plot, "the plane to be drawn")
    session.end_with(dialog, "Escape")
    expect_equal(session.desktop.all_visible_window_ids(), set(), "windows left on the screen")


def decoded(image_bytes, what):
    """An image file's pixels, decoded by ImageMagick."""
    result = subprocess.run(["convert", "-", "-depth", "8", "ppm:-"], input=image_bytes,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"{what} does not decode: {result.stderr.decode()[-300:]}")
    return ScreenImage.from_ppm(result.stdout)


def expect_same_pixels(image, shown, what):
    expect_equal((image.width, image.height), (shown.width, shown.height), f"{what} size")
    wrong = [(x, y) for y in range(shown.height) for x in range(shown.width)
             if image.pixel(x, y) != shown.pixel(x, y)]
    if wrong:
        raise AssertionError(f"{what}: {len(wrong)} pixels differ from the window, "
                             f"first at {wrong[:5]}")


def expect_drawing_like(image, shown, what):
    """A vector figure rasterised (antialiased) against the window's pixels:
    the window's frame is there, and its dark pixels have ink beside them."""
    expect_equal((image.width, image.height), (shown.width, shown.height), f"{what} size")
    last_x, last_y = shown.width - 1, shown.height - 1
    frame = [(x, 0) for x in range(shown.width)] + [(x, last_y) for x in range(shown.width)] + \
            [(0, y) for y in range(shown.height)] + [(last_x, y) for y in range(shown.height)]
    # Markers at the edges cover the frame with their white inside, in the
    # window as in the figure.
    missing = [p for p in frame if is_dark(shown.pixel(*p)) and not is_dark(image.pixel(*p))]
    if missing:
        raise AssertionError(f"{what}: the frame is missing at {missing[:5]}")

    def inked(x, y):
        return any(image.pixel(x + dx, y + dy) != WHITE
                   for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                   if 0 <= x + dx <= last_x and 0 <= y + dy <= last_y)
    dark = [(x, y) for y in range(shown.height) for x in range(shown.width)
            if is_dark(shown.pixel(x, y))]
    bare = [p for p in dark if not inked(*p)]
    if len(bare) > len(dark) // 100:
        raise AssertionError(f"{what}: {len(bare)} of the window's {len(dark)} dark pixels "
                             f"have no ink beside them, first at {bare[:5]}")


def save_figure(session, plot, path):
    """Ctrl+S in the plot window, the path typed into the save dialog."""
    session.step(f"Ctrl+S, save as {os.path.basename(path)}")
    session.desktop.key("ctrl+s")
    save = session.desktop.wait_window("^Save As$")
    session.desktop.wait_focus(save)
    session.desktop.wait_image(save, has_dark_pixels, "the save dialog to be drawn")
    session.desktop.key("ctrl+a")
    session.desktop.type_text(path)
    session.desktop.key("Return")
    session.desktop.wait_window_gone(save)
    # The file is put in place whole, once written.
    wait_until(lambda: os.path.exists(path), f"{path} to be written")
    session.desktop.click(plot, 5, 5, button=2)
    session.desktop.wait_focus(plot)
    with open(path, "rb") as figure:
        return figure.read()


def pdf_ends(path):
    """True once the file ends with a PDF's end-of-file mark."""
    with open(path, "rb") as pdf:
        return pdf.read().rstrip().endswith(b"%%EOF")


def printer_scheduler_runs():
    """True where a print system could take the print dialog's default."""
    lpstat = shutil.which("lpstat")
    if not lpstat:
        return False
    result = subprocess.run([lpstat, "-r"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            timeout=30)
    return b"is running" in result.stdout and b"not" not in result.stdout


@scenario
def figures(session):
    """A wave plot's figure: Ctrl+S saves PNG (the window's pixels), SVG and
    PDF (the same drawing as vectors); Ctrl+C copies the image; Ctrl+P prints
    to a PDF file through the print dialog."""
    dialog = session.start()
    session.step("click Run (Wave Plot)")
    dialog.click("IDC_RUN_WAVE")
    caption = expected_run.title(R, X0, 0)
    plot = session.plot_window(caption, (SCREEN_WIDTH - 20, 200))
    shown = session.keep("wave_plot", plot, session.desktop.wait_image(
        plot, has_dark_pixels, "the wave plot to be drawn"))
    # A middle click gives the window the keyboard and does nothing else.
    session.desktop.click(plot, 5, 5, button=2)
    session.desktop.wait_focus(plot)

    png = save_figure(session, plot, os.path.join(session.work_dir, "wave.png"))
    expect_same_pixels(decoded(png, "the PNG"), shown, "the saved PNG")

    svg = save_figure(session, plot, os.path.join(session.work_dir, "wave.svg")).decode()
    for part in ("<svg", f'viewBox="0 0 {shown.width} {shown.height}"',
                 f"<title>{caption}</title>", "<polyline"):
        if part not in svg:
            raise AssertionError(f"the saved SVG holds no {part!r}")

    pdf_path = os.path.join(session.work_dir, "wave.pdf")
    save_figure(session, plot, pdf_path)
    session.step("convert the PDF with pdftoppm at one pixel to the point")
    pdf_image = subprocess.run(["pdftoppm", "-r", "72", "-singlefile", pdf_path],
                               stdout=subprocess.PIPE, check=True, timeout=60).stdout
    pdf_image = ScreenImage.from_ppm(pdf_image)
    pdf_image.save_png(os.path.join(session.artifacts, "wave_pdf.png"))
    expect_drawing_like(pdf_image, shown, "the saved PDF")

    session.step("Ctrl+C, read the clipboard as image/png")
    session.desktop.put_clipboard("-- no image yet --")
    session.desktop.key("ctrl+c")

    def copied_png():
        result = subprocess.run(["xclip", "-selection", "clipboard", "-t", "image/png", "-o"],
                                env=session.desktop.env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=30)
        data = result.stdout
        return data if result.returncode == 0 and data.startswith(b"\x89PNG") else None
    expect_same_pixels(decoded(wait_until(copied_png, "the clipboard to hold a PNG"),
                               "the copied PNG"), shown, "the copied image")

    if printer_scheduler_runs():
        session.step("a print system runs here: the print dialog's default is left alone")
    else:
        session.step("Ctrl+P, print to the PDF file the dialog offers")
        session.desktop.key("ctrl+p")
        printing = session.desktop.wait_window("^Print$")
        session.desktop.wait_focus(printing)
        session.keep("print_dialog", printing, session.desktop.wait_image(
            printing, has_dark_pixels, "the print dialog to be drawn"))
        session.desktop.key("Return")
        session.desktop.wait_window_gone(printing)
        name = caption + ".pdf"
        places = [os.path.join(session.work_dir, name),
                  os.path.join(session.program.env["HOME"], name)]
        printed = wait_until(lambda: next((p for p in places if os.path.exists(p)), None),
                             "the printed PDF to be started")
        # The print system writes the file in place: it is whole once it ends
        # with the PDF's end-of-file mark.
        wait_until(lambda: pdf_ends(printed), "the printed PDF to be written whole")
        with open(printed, "rb") as pdf:
            if not pdf.read().startswith(b"%PDF-"):
                raise AssertionError(f"{printed} is no PDF")
    session.end_with(dialog, "Escape")


# The orbit diagram window: where its diagram lies in the client area
# (OrbitWindow's margins; the default view's x labels are narrow enough for
# the standard left margin) and its default view.
ORBIT_LEFT, ORBIT_TOP = 64, 10
ORBIT_CHROME_WIDTH = ORBIT_LEFT + 20
ORBIT_CHROME_HEIGHT = ORBIT_TOP + 8 + 72 + 24 + 24
ORBIT_R_MIN, ORBIT_R_MAX = 2.5, 4.0
# A spot of the main dialog's background, left of where the orbit window
# opens, in dialog units.
DIALOG_CORNER = (8, 8)


def orbit_column_of(r, columns):
    """The column whose r interval holds r, as the window maps it."""
    step = (ORBIT_R_MAX - ORBIT_R_MIN) / columns
    return min(int((r - ORBIT_R_MIN) / step), columns - 1)


def double_click(desktop, window, x, y):
    """Two clicks at (x, y) of the window's client area, well within the
    double-click interval."""
    subprocess.run(["xdotool", "mousemove", "--window", window.id, str(round(x)), str(round(y)),
                    "click", "--repeat", "2", "--delay", "80", "1"],
                   env=desktop.env, capture_output=True, timeout=60, check=True)


def dark_runs(image, x, rows):
    """Runs of dark pixels down the diagram's column at client x."""
    runs, in_run = 0, False
    for y in range(ORBIT_TOP, ORBIT_TOP + rows):
        dark = is_dark(image.pixel(x, y))
        runs += 1 if dark and not in_run else 0
        in_run = dark
    return runs


@scenario
def orbit_diagram(session):
    """Ctrl+D opens the orbit diagram once: the period-doubling cascade, one
    branch left of r = 3 and two up to 3.449. A click writes its column's r
    into the dialog's r box, a double-click also runs the plane plot for it;
    Esc in the dialog ends the program while a diagram is being computed."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    session.step("press Ctrl+D")
    session.desktop.key("ctrl+d")
    orbit = session.desktop.wait_window("^Orbit Diagram")
    expect_equal(orbit.name, "Orbit Diagram: r from 2.5 to 4", "orbit window caption")
    _, _, width, height = session.desktop.client_geometry(orbit)
    columns, rows = width - ORBIT_CHROME_WIDTH, height - ORBIT_CHROME_HEIGHT
    one_branch = (2.6, 2.8, 2.95)
    two_branches = (3.05, 3.2, 3.4)

    def x_of(r):
        return ORBIT_LEFT + orbit_column_of(r, columns)

    def cascade_drawn(image):
        return all(dark_runs(image, x_of(r), rows) == 1 for r in one_branch)

    image = session.desktop.wait_image(orbit, cascade_drawn, "the orbit diagram to be drawn")
    session.keep("orbit_diagram", orbit, image)
    for r, branches in [(r, 1) for r in one_branch] + [(r, 2) for r in two_branches]:
        expect_equal(dark_runs(image, x_of(r), rows), branches, f"dark branches at r = {r}")

    session.step("press Ctrl+D again in the dialog")
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("ctrl+d")
    session.desktop.wait_focus(orbit)
    expect_equal(len(session.desktop.visible_windows("^Orbit Diagram")), 1, "orbit windows")

    def r_in_box(column):
        text = dialog.box_text("IDC_R")
        r = float(text)
        if not ORBIT_R_MIN <= r <= ORBIT_R_MAX or orbit_column_of(r, columns) != column:
            raise AssertionError(f"the r box reads {text!r}, not an r of column {column} "
                                 f"of {columns}")
        return r

    column = columns * 5 // 8
    session.step(f"click column {column} of the diagram")
    session.desktop.click(orbit, ORBIT_LEFT + column, ORBIT_TOP + 20)
    r = r_in_box(column)
    session.step(f"the r box reads {r}")
    expect_equal(session.desktop.visible_windows("^Results for"), [], "plot windows")

    column = orbit_column_of(3.5, columns)
    session.step(f"double-click column {column} of the diagram")
    double_click(session.desktop, orbit, ORBIT_LEFT + column, ORBIT_TOP + 20)
    plot = session.desktop.wait_window("^Results for")
    session.keep("orbit_plane_plot", plot,
                 session.desktop.wait_image(plot, summary_drawn, "the animation to end"))
    r = r_in_box(column)
    expect_equal(plot.name, expected_run.title(r, X0, 0), "plot window caption")

    session.step("press + five times in the orbit window, then Esc in the dialog")
    _, _, _, status_y = session.desktop.client_geometry(orbit)
    session.desktop.click(orbit, ORBIT_LEFT, status_y - 8)  # the status line
    session.desktop.wait_focus(orbit)
    session.desktop.key(*["plus"] * 5)
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("Escape")
    session.expect_ended_clean()


@scenario
def orbit_sine_cascade(session):
    """In the orbit diagram M chooses the sine map, whose caption names it and
    whose diagram is drawn; Ctrl+T then measures the sine map's cascade, and
    its delta reads 4.669, the constant every smooth one-humped map shares."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    session.step("press Ctrl+D, then M in the orbit diagram")
    session.desktop.key("ctrl+d")
    orbit = session.desktop.wait_window("^Orbit Diagram")
    session.desktop.wait_focus(orbit)
    session.desktop.key("m")
    orbit = session.desktop.wait_window("^Orbit Diagram, sine map")
    expect_equal(orbit.name, "Orbit Diagram, sine map: r from 0 to 1", "orbit window caption")
    _, _, width, height = session.desktop.client_geometry(orbit)
    columns, rows = width - ORBIT_CHROME_WIDTH, height - ORBIT_CHROME_HEIGHT

    def two_branches_at_0_8(image):
        # The sine map's period 2 holds from r = 0.72 to 0.83.
        return dark_runs(image, ORBIT_LEFT + columns * 8 // 10, rows) == 2

    session.keep("orbit_sine", orbit,
                 session.desktop.wait_image(orbit, two_branches_at_0_8,
                                            "the sine map's diagram to be drawn"))

    session.step("press Ctrl+T, then Ctrl+C in the table")
    session.desktop.key("ctrl+t")
    table = session.desktop.wait_window("^Period-doubling cascade: sine map")
    session.desktop.wait_focus(table)
    session.keep("sine_cascade_table", table)
    text = session.desktop.copy("ctrl+c")
    deltas = [line.split("\t")[1] for line in text.splitlines() if line.startswith("\u03b4\t")]
    expect_equal(len(deltas), 1, "rows of the limit delta in the copied table")
    expect_equal(deltas[0][:5], "4.669", "the sine map's delta")

    session.step("press Esc in the dialog")
    move_aside(session.desktop, table)  # it opens over the dialog's corner
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("Escape")
    session.program.wait_exit()


# The explorer window: the cobweb fills the left half of its client area.
EXPLORER_CAPTION = "Explorer: r = 3.8, x(0) = 0.9"


def explorer_caption(desktop, window):
    return desktop.window_name(window.id)


def move_aside(desktop, window):
    """Moves `window` to the screen's bottom right, out of the way of the
    dialog's boxes and the orbit diagram's top rows; its caption still shows."""
    subprocess.run(["xdotool", "windowmove", window.id, str(SCREEN_WIDTH - 100), "900"],
                   env=desktop.env, capture_output=True, timeout=60, check=True)


def cobweb_drawn(image):
    """Something dark in the left half's middle: the curve, path or points."""
    return any(is_dark(image.pixel(x, y))
               for y in range(image.height // 4, image.height * 3 // 4, 2)
               for x in range(20, image.width // 2 - 10, 2))


@scenario
def explorer(session):
    """Ctrl+E, pressed in the r box, opens the explorer at the dialog's r and
    x(0); Right ten times moves r to exactly 3.81 and changes the picture;
    Enter writes r into the dialog's r box; a click in the orbit diagram moves
    the explorer's r; Esc in the dialog ends the program with the explorer
    open."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    session.step("click into the r box, press Ctrl+E there")
    dialog.click("IDC_R")
    session.desktop.key("ctrl+e")
    explorer_window = session.desktop.wait_window("^Explorer:")
    expect_equal(explorer_window.name, EXPLORER_CAPTION, "explorer caption")
    session.desktop.wait_focus(explorer_window)
    before = session.desktop.wait_image(explorer_window, cobweb_drawn, "the cobweb to be drawn")
    session.keep("explorer", explorer_window, before)

    session.step("press Right ten times")
    session.desktop.key(*["Right"] * 10)
    wait_until(lambda: explorer_caption(session.desktop, explorer_window) ==
               "Explorer: r = 3.81, x(0) = 0.9", "the caption to read r = 3.81")

    def changed(image):
        return cobweb_drawn(image) and not image.same_pixels(before)
    after = session.desktop.wait_image(explorer_window, changed, "the picture to change")
    session.keep("explorer_3.81", explorer_window, after)

    session.step("press Enter: r and x(0) into the dialog")
    session.desktop.key("Return")
    move_aside(session.desktop, explorer_window)
    wait_until(lambda: dialog.box_text("IDC_R") == "3.81", "the r box to read 3.81")
    expect_equal(dialog.box_text("IDC_X0"), "0.9", "the x(0) box")
    expect_equal(session.desktop.visible_windows("^Results for"), [], "plot windows")

    session.step("open the orbit diagram and click in it")
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("ctrl+d")
    orbit = session.desktop.wait_window("^Orbit Diagram")
    _, _, width, _ = session.desktop.client_geometry(orbit)
    columns = width - ORBIT_CHROME_WIDTH
    column = orbit_column_of(3.2, columns)
    session.desktop.click(orbit, ORBIT_LEFT + column, ORBIT_TOP + 20)
    wait_until(lambda: dialog.box_text("IDC_R") != "3.81", "the r box to change")
    r_text = dialog.box_text("IDC_R")
    expect_equal(orbit_column_of(float(r_text), columns), column, "the clicked column's r")
    wait_until(lambda: explorer_caption(session.desktop, explorer_window) ==
               f"Explorer: r = {r_text}, x(0) = 0.9", f"the explorer at r = {r_text}")

    session.step("Esc in the dialog with the explorer open")
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("Escape")
    session.expect_ended_clean()



def key_burst(desktop, *keys):
    """Presses keys with no delay between them: they reach the program before
    it has computed anything for the first."""
    subprocess.run(["xdotool", "key", "--delay", "0", *keys], env=desktop.env,
                   capture_output=True, timeout=60, check=True)


def explorer_panels_same(image, other):
    """The three panels alike: the top three fifths of the window, above the
    sliders and the status line, which follow the state at once."""
    return image.same_rows(other, 0, image.height * 3 // 5)


def expect_steady(desktop, window, condition, seconds, what):
    """Screenshots the window for `seconds` and fails on the first one for
    which `condition` no longer holds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition(desktop.screenshot(window)):
            raise AssertionError(what)


@scenario
def explorer_back_before_frame(session):
    """Right and then Left in the explorer, Left before the frame of
    r = 3.801 is in: the panels stay those of r = 3.8, as the caption says, and
    the frame of 3.801 never shows; a wheel notch up and back likewise. The
    frame that must not come is watched for five times as long as a frame took
    here."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    session.step("press Ctrl+E")
    session.desktop.key("ctrl+e")
    explorer_window = session.desktop.wait_window("^Explorer:")
    expect_equal(explorer_window.name, EXPLORER_CAPTION, "explorer caption")
    session.desktop.wait_focus(explorer_window)
    shown = session.desktop.wait_image(explorer_window, cobweb_drawn, "the cobweb to be drawn")

    session.step("press ] three times, each frame in before the next: slower frames")
    for _ in range(3):
        before = shown
        session.desktop.key("bracketright")
        shown = session.desktop.wait_image(
            explorer_window, lambda image: not explorer_panels_same(image, before),
            "the frame of the longer series")
    at_3_8 = session.keep("explorer_3.8", explorer_window, shown)

    session.step("press Right, and Left once its frame is in")
    started = time.monotonic()
    session.desktop.key("Right")
    at_3_801 = session.desktop.wait_image(
        explorer_window, lambda image: not explorer_panels_same(image, at_3_8),
        "the frame of r = 3.801")
    latency = time.monotonic() - started
    expect_equal(explorer_caption(session.desktop, explorer_window),
                 "Explorer: r = 3.801, x(0) = 0.9", "explorer caption")
    session.keep("explorer_3.801", explorer_window, at_3_801)
    session.desktop.key("Left")
    session.desktop.wait_image(explorer_window,
                               lambda image: explorer_panels_same(image, at_3_8),
                               "the frame of r = 3.8 again")
    hold = max(2.0, 5 * latency)

    session.step(f"press Right and Left at once; watch the panels for {hold:.1f} s")
    key_burst(session.desktop, "Right", "Left")
    expect_steady(session.desktop, explorer_window,
                  lambda image: explorer_panels_same(image, at_3_8), hold,
                  "the panels left r = 3.8 for a frame the state had left")
    expect_equal(explorer_caption(session.desktop, explorer_window), EXPLORER_CAPTION,
                 "explorer caption")

    session.step(f"a wheel notch up and back at once; watch the panels for {hold:.1f} s")
    _, _, width, height = session.desktop.client_geometry(explorer_window)
    subprocess.run(["xdotool", "mousemove", "--window", explorer_window.id, str(width * 3 // 4),
                    str(height // 4), "click", "4", "click", "5"],
                   env=session.desktop.env, capture_output=True, timeout=60, check=True)
    expect_steady(session.desktop, explorer_window,
                  lambda image: explorer_panels_same(image, at_3_8), hold,
                  "the panels left r = 3.8 for a frame the state had left")
    session.keep("explorer_after_round_trips", explorer_window)
    expect_equal(explorer_caption(session.desktop, explorer_window), EXPLORER_CAPTION,
                 "explorer caption")
    move_aside(session.desktop, explorer_window)
    session.end_with(dialog, "Escape")


def first_line(text):
    return text.split("\n", 1)[0]


def value_rows(text):
    """The copied values without the figure's line."""
    return text.split("\n", 1)[1]


def expect_same_rows(actual, expected, what):
    """The copied values' rows alike; else the first row that differs."""
    for number, (got, wanted) in enumerate(zip(actual.splitlines(), expected.splitlines())):
        if got != wanted:
            raise AssertionError(f"{what}: row {number} reads {got!r}, not {wanted!r}")
    expect_equal(len(actual.splitlines()), len(expected.splitlines()), what + ": rows")


@scenario
def orbit_labels(session):
    """What the orbit diagram's Ctrl+C copies is of the diagram on screen:
    the line names the x(0) and counts it was computed with, each row the r
    its column was computed at. + and Ctrl+C at once copy the old diagram under
    its old counts; the explorer's Enter with x(0) = 0.25 computes the
    diagram again from 0.25."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    session.step("press Ctrl+D")
    session.desktop.key("ctrl+d")
    orbit = session.desktop.wait_window("^Orbit Diagram")
    _, _, width, height = session.desktop.client_geometry(orbit)
    columns, rows = width - ORBIT_CHROME_WIDTH, height - ORBIT_CHROME_HEIGHT
    session.desktop.wait_image(
        orbit, lambda image: dark_runs(image, ORBIT_LEFT + orbit_column_of(2.8, columns),
                                       rows) == 1,
        "the orbit diagram to be drawn")
    session.desktop.click(orbit, ORBIT_LEFT, height - 8)  # the status line
    session.desktop.wait_focus(orbit)

    session.step("Ctrl+C: each row at the r its column was computed at")
    first = session.desktop.copy("ctrl+c")
    expect_equal(first_line(first),
                 "r from 2.5 to 4   x from 0 to 1   x(0) = 0.9   1000 + 1000 iterations",
                 "the copied line")
    copied_rows = value_rows(first).splitlines()[1:]
    expect_equal(len(copied_rows), columns, "copied rows")
    step = (ORBIT_R_MAX - ORBIT_R_MIN) / columns
    for column, row in enumerate(copied_rows):
        r = float(row.split("\t")[0])
        expect_equal(r, ORBIT_R_MIN + (column + 0.5) * step, f"the r of copied row {column}")

    session.step("press + and Ctrl+C at once")
    marker = f"-- nothing copied yet {time.monotonic_ns()} --"
    session.desktop.put_clipboard(marker)
    key_burst(session.desktop, "plus", "ctrl+c")
    early = wait_until(lambda: (lambda text: text if text not in (None, marker) else None)(
        session.desktop.clipboard()), "+ and Ctrl+C to copy something")

    def copy_of(counts, unlike):
        text = session.desktop.copy("ctrl+c")
        fits = first_line(text).endswith(counts) and value_rows(text) != value_rows(unlike)
        return text if fits else None
    later = wait_until(lambda: copy_of("x(0) = 0.9   2000 + 2000 iterations", first),
                       "a copy of the diagram of 2000 + 2000 iterations")
    session.step(f"copied at once: {first_line(early)!r}")
    if first_line(early) == first_line(first):
        expect_same_rows(value_rows(early), value_rows(first), "rows copied under 1000 + 1000")
    else:
        expect_equal(first_line(early), first_line(later), "the line copied at once")
        expect_same_rows(value_rows(early), value_rows(later), "rows copied under 2000 + 2000")

    session.step("the explorer at x(0) = 0.25, Enter")
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("ctrl+e")
    explorer_window = session.desktop.wait_window("^Explorer:")
    session.desktop.wait_focus(explorer_window)
    session.desktop.key(*["ctrl+Down"] * 65)
    wait_until(lambda: explorer_caption(session.desktop, explorer_window) ==
               "Explorer: r = 3.8, x(0) = 0.25", "the explorer at x(0) = 0.25")
    session.desktop.key("Return")
    # The orbit diagram covers the dialog's x(0) box: its copy tells.
    move_aside(session.desktop, explorer_window)
    session.desktop.click(orbit, ORBIT_LEFT, height - 8)
    session.desktop.wait_focus(orbit)
    from_0_25 = wait_until(lambda: copy_of("x(0) = 0.25   2000 + 2000 iterations", later),
                           "a copy of the diagram computed from x(0) = 0.25")
    session.keep("orbit_from_0.25", orbit)
    session.step(f"copied: {first_line(from_0_25)!r}")
    session.step("Esc in the dialog")
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("Escape")
    session.expect_ended_clean()


def explorer_panels(width, height):
    """The explorer's plot rectangles (left, top, width, height) of its cobweb,
    time series and density, from the client size, as the window lays them out."""
    margin, status, controls, title, label_width, label_height = 6, 24, 34, 18, 32, 16
    panels_height = height - status - controls - margin
    half = (width - 3 * margin) // 2
    right = margin + half + margin
    right_width = width - right - margin
    upper = (panels_height - 2 * margin) // 2
    panels = {"cobweb": (margin, margin, half, panels_height - margin),
              "series": (right, margin, right_width, upper),
              "density": (right, margin + upper + margin, right_width,
                          panels_height - upper - 2 * margin)}
    return {name: (left + label_width, top + title, w - label_width - margin,
                   h - title - label_height - 2)
            for name, (left, top, w, h) in panels.items()}


EXPLORER_BAR = 0xB8C4D8


@scenario
def explorer_escape(session):
    """At r = 4.5 from x(0) = 0.3 the orbit leaves [0, 1] at step 9. The
    explorer shows it as it is: the time series does not lie flat at 0 after
    it, the density panel draws no bars, and its Ctrl+C text stops at step 9
    with that step's value above 1."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    session.step("type r = 4.5 and x(0) = 0.3 into the dialog, press Ctrl+E")
    for control, text in (("IDC_R", "4.5"), ("IDC_X0", "0.3")):
        dialog.click(control)
        session.desktop.key("ctrl+a")
        session.desktop.type_text(text)
    session.desktop.key("ctrl+e")
    explorer_window = session.desktop.wait_window("^Explorer:")
    expect_equal(explorer_window.name, "Explorer: r = 4.5, x(0) = 0.3", "explorer caption")
    session.desktop.wait_focus(explorer_window)
    image = session.desktop.wait_image(explorer_window, cobweb_drawn, "the cobweb to be drawn")

    session.step("the time series stops at step 9; the density has no bars")
    session.keep("explorer_escape", explorer_window, image)
    plots = explorer_panels(image.width, image.height)
    left, top, width, height = plots["series"]
    flat = sum(1 for y in (top + height - 1, top + height)
               for x in range(left + width // 5, left + width - 2) if is_dark(image.pixel(x, y)))
    expect_equal(flat, 0, "dark pixels along the time series' zero line after step 20")
    left, top, width, height = plots["density"]
    bars = sum(1 for y in range(top, top + height) for x in range(left, left + width)
               if image.pixel(x, y) == EXPLORER_BAR)
    expect_equal(bars, 0, "pixels of density bars")

    session.step("Ctrl+C in the explorer, read the clipboard as text")
    text = session.desktop.copy("ctrl+c")
    lines = text.splitlines()
    expect_equal(lines[0], "r = 4.5   x(0) = 0.3   k = 1   escapes [0, 1] at step 9   N = 100",
                 "the copied status line")
    expect_equal(lines[1], "n\tx(n)", "the copied header")
    rows = [line.split("\t") for line in lines[2:]]
    expect_equal([int(n) for n, _ in rows], list(range(10)), "the copied steps")
    values = [float(x) for _, x in rows]
    inside = all(0 <= x <= 1 for x in values[:9])
    expect_equal(inside, True, "x(0) ... x(8) inside [0, 1]")
    before = values[8]
    if not (values[9] > 1 and abs(values[9] - 4.5 * before * (1 - before)) < 1e-12):
        raise AssertionError(f"x(9) is {values[9]!r}, not the unclamped 4.5 x(8) (1 - x(8))")

    session.step("Esc in the dialog with the explorer open")
    move_aside(session.desktop, explorer_window)
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("Escape")
    session.expect_ended_clean()


UNIVERSALITY_MAPS = ["logistic", "sine", "Ricker", "power z=1.5", "power z=2", "power z=3",
                     "power z=4", "power z=6"]


@scenario
def universality(session):
    """Ctrl+U in the dialog's r box opens the Universality window; once every
    map is measured, Ctrl+C copies the table: a row per map in order, each with
    its delta, the quadratic tops' starting 4.669 and the quartic top's 7.28,
    beside the published values. The r box keeps its text."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    r_before = dialog.box_text("IDC_R")
    session.step("press Ctrl+U")
    session.desktop.key("ctrl+u")
    window = session.desktop.wait_window("^Universality$")
    session.desktop.wait_focus(window)

    def measured():
        text = session.desktop.copy("ctrl+c")
        return text if "measuring" not in text else None
    copied = wait_until(measured, "every map to be measured")
    lines = copied.splitlines()
    expect_equal(lines[0].split("\t")[:5], ["map", "top z", "R\u221e", "\u03b4", "\u03b1"],
                 "the copied header")
    rows = [line.split("\t") for line in lines[1:]]
    expect_equal([row[0] for row in rows], UNIVERSALITY_MAPS, "the maps listed")
    for row in rows:
        name, z, delta, published = row[0], row[1], row[3], row[5]
        if z == "2":
            expected, quoted = "4.669", "4.669201609102990671853"
        elif z == "4":
            expected, quoted = "7.28", "7.2846862171"
        else:
            expected, quoted = "", ""
        if not delta.startswith(expected) or delta == "":
            raise AssertionError(f"{name}: delta {delta!r} does not start with {expected!r}")
        expect_equal(published, quoted, f"{name}: the published delta")
    session.keep_drawn("universality", window, "the window to be drawn")
    move_aside(session.desktop, window)
    expect_equal(dialog.box_text("IDC_R"), r_before, "the r box")

    session.step("Esc in the dialog")
    session.desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                          DIALOG_CORNER[1] * dialog.unit_y)
    session.desktop.wait_focus(dialog.window)
    session.desktop.key("Escape")
    session.expect_ended_clean()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    artifacts = os.path.abspath(args.artifacts)
    shutil.rmtree(artifacts, ignore_errors=True)
    work_dir = os.path.join(artifacts, "work")
    os.makedirs(work_dir)
    with XvfbDisplay(os.path.join(artifacts, "xvfb.log")) as display:
        desktop = Desktop(display.name)
        session = Session(os.path.abspath(args.program), artifacts, desktop, work_dir)
        session.step(f"{args.scenario} on display {display.name}")
        try:
            SCENARIOS[args.scenario](session)
        except Exception:
            traceback.print_exc()
            try:
                session.keep("failure_screen", Window("root", "the whole screen"))
            except Exception as error:  # the screenshot is a help, not a must
                print(f"no failure screenshot: {error}")
            print(f"artifacts: {artifacts}\nprogram stderr (tail):\n"
                  f"{session.program.stderr()[-3000:] if session.program.process else ''}")
            return 1
        finally:
            session.program.kill()
    session.step("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
