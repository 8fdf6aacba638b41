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
import sys
import time
import traceback

# The helpers below are imported from the source tree: no __pycache__ there.
sys.dont_write_bytecode = True

import expected_run  # noqa: E402
from desktop import Desktop, Window, wait_until  # noqa: E402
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


# --- scenarios ---


@scenario
def enter_exits(session):
    """The focus starts on "Exit (OK)": Enter at once ends the program."""
    dialog = session.start()
    session.desktop.wait_focus(dialog.window)
    session.keep("main_dialog", dialog.window)
    session.step("press Enter")
    session.desktop.key("Return")
    session.program.wait_exit()
    expect_equal(session.desktop.all_visible_window_ids(), set(), "windows left on the screen")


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
    session.keep("values_listing", plot,
                 session.desktop.wait_image(plot, has_dark_pixels, "the listing to be drawn"))

    session.step("right click in the listing")
    session.desktop.click(plot, 150, 300, button=3)
    try:
        save = session.desktop.wait_window("^Save As$")
    except AssertionError as error:
        raise AssertionError(f"{error}: a right click in the plot window opened no save "
                             "dialog (does the main dialog block input to it?)") from None
    session.desktop.wait_focus(save)
    session.keep("save_dialog", save,
                 session.desktop.wait_image(save, has_dark_pixels, "the save dialog to be drawn"))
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
    session.keep("wave_plot", plot,
                 session.desktop.wait_image(plot, has_dark_pixels, "the wave plot to be drawn"))
    read_out(plot, 212, False, "readout")

    session.step("tick Multiple runs, click Run (Wave Plot)")
    dialog.click("IDC_MULTIPLE_RUNS")
    dialog.click("IDC_RUN_WAVE")
    session.desktop.wait_window_gone(plot)
    plot = session.plot_window(expected_run.title(R, X0, 1), (SCREEN_WIDTH - 20, 200))
    session.keep("wave_plot_multiple_runs", plot,
                 session.desktop.wait_image(plot, has_dark_pixels, "the wave plot to be drawn"))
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
    # later over it: the curve's 2-pixel pen at both ends, the equilibrium
    # line's first dot at column 275, and the white inside of the start circle
    # around column 334 (x(0) = 0.9), split by the black line rising from it.
    start_circle_inside = {331, 332, 333, 335, 336}
    for x in range(10, 370):
        colour = image.pixel(x, 370)
        if x in (10, 369):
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
        session.keep("about_box", about,
                     session.desktop.wait_image(about, has_dark_pixels, "the About box drawn"))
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
    session.keep("plane_plot_slow_motion", plot,
                 session.desktop.wait_image(plot, has_dark_pixels, "the plane to be drawn"))
    session.end_with(dialog, "Escape")
    expect_equal(session.desktop.all_visible_window_ids(), set(), "windows left on the screen")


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
