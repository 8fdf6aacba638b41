#!/usr/bin/env python3
"""End-to-end test of what a screen reader gets from tarvel (the dialog's
boxes, a plot window, the readout alert, the orbit diagram, the explorer, the
Universality window): the real program on a private X server with a D-Bus
session of its own, where Debian's AT-SPI bus and registry start on demand;
the accessibility tree is read with pyatspi, as a screen reader reads it,
while the mouse and keyboard drive the program.

Usage: accessibility_e2e.py --program PATH --artifacts DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True

import expected_run  # noqa: E402
from desktop import Desktop, Window, wait_until  # noqa: E402
from tarvel_e2e import DIALOG_CORNER, HORZ_STEP, R, X0, expect_equal, move_aside  # noqa: E402
from tarvel_program import DIALOG_CAPTION, MainDialog, TarvelProgram  # noqa: E402
from xvfb_display import XvfbDisplay  # noqa: E402


class DBusSession:
    """Context manager: a session bus of its own for the test's processes."""

    def __init__(self, env):
        self.env = env
        self.address = None
        self._process = None

    def __enter__(self):
        self._process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        # The daemon prints its address once it listens.
        self.address = self._process.stdout.readline().decode().strip()
        if not self.address:
            self._process.kill()
            raise RuntimeError("dbus-daemon reported no address")
        return self

    def __exit__(self, *exc):
        # The a11y bus launcher it started goes with it.
        self._process.terminate()
        self._process.wait()
        return False


def tree_nodes(node, depth=0):
    """Every node under `node`, depth first; a node gone meanwhile is skipped."""
    if depth > 12:
        return
    yield node
    try:
        children = list(node)
    except Exception:  # the window closed while being read
        return
    for child in children:
        if child is not None:
            yield from tree_nodes(child, depth + 1)


class ScreenReader:
    """Reads the program's accessibility tree over AT-SPI."""

    def __init__(self):
        import pyatspi  # needs the display and the session bus in the environment
        self.pyatspi = pyatspi

    def application(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "tarvel":
                app.clearCache()
                return app
        return None

    def find(self, what, condition, timeout=60.0):
        """Waits for a node of the program for which `condition` holds."""
        def found():
            app = self.application()
            if app is None:
                return None
            return next((node for node in tree_nodes(app) if condition(node)), None)
        return wait_until(found, what, timeout)

    def window(self, name):
        return self.find(f"a window named {name!r} in the accessibility tree",
                         lambda node: node.name == name and node.parent is not None
                         and node.parent.getRoleName() == "application")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def check(program, desktop, reader, step):
    step("start the program")
    program.start()
    dialog = MainDialog(desktop, desktop.wait_window("^MERIDAX"))
    frame = reader.window(DIALOG_CAPTION)

    step("the dialog's edit boxes are named by their static texts")
    for name, value in (("Value of r 0<r<5", "3.8"), ("x(0) 0<x<1", "0.9"), ("HorzStep", "5")):
        box = reader.find(f"an edit box named {name!r}",
                          lambda node, name=name: node.name == name
                          and node.getRoleName() == "text")
        expect_equal(text_of(box), value, f"text of {name!r}")
    expect_equal(frame.getRoleName() in ("frame", "dialog"), True, "role of the main dialog")

    step("tick Multiple runs, click Run (Wave Plot)")
    dialog.click("IDC_MULTIPLE_RUNS")
    dialog.click("IDC_RUN_WAVE")
    caption = expected_run.title(R, X0, 1)
    plot = desktop.wait_window("^Results for")
    plot_node = reader.window(caption)
    expect_equal(plot_node.description,
                 "Wave plot of 300 steps for r = 3.8, x(0) = 0.9, three runs",
                 "the wave plot's description")

    step("a left click's readout is an alert with the value")
    column = 1003
    desktop.click(plot, column, 100)
    readout = expected_run.readout(R, X0, column, HORZ_STEP, True)
    alert = reader.find("an alert in the accessibility tree",
                        lambda node: node.getRoleName() == "alert")
    texts = [node.name for node in tree_nodes(alert)]
    if readout not in texts:
        raise AssertionError(f"the alert reads {texts!r}, not {readout!r}")
    box = desktop.wait_window("^tarvel$")
    desktop.wait_focus(box)
    desktop.key("Return")
    desktop.wait_window_gone(box)

    step("Ctrl+D: the orbit diagram in words, its status line as text")
    dialog.focus()
    desktop.key("ctrl+d")
    orbit = reader.window("Orbit Diagram: r from 2.5 to 4")
    expect_equal(orbit.description,
                 "Orbit diagram, r from 2.5 to 4, x from 0 to 1, 1000 + 1000 iterations",
                 "the orbit diagram's description")
    status = reader.find("the orbit diagram's status line",
                         lambda node: node.getRoleName() == "status bar")
    if "1000 + 1000 iterations" not in status.name:
        raise AssertionError(f"the status line reads {status.name!r}")

    step("Ctrl+E: the explorer named by its caption, its picture in words")
    # The dialog's top-left corner: its background, clear of the orbit window.
    desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                  DIALOG_CORNER[1] * dialog.unit_y)
    desktop.wait_focus(dialog.window)
    desktop.key("ctrl+e")
    explorer_window = desktop.wait_window("^Explorer:")
    explorer = reader.window("Explorer: r = 3.8, x(0) = 0.9")
    expect_equal(explorer.description,
                 "Explorer, r = 3.8, x(0) = 0.9: cobweb of f, time series of 100 steps, "
                 "invariant density", "the explorer's description")

    step("Right and 3 in the explorer: its name, description and status line follow")
    desktop.wait_focus(explorer_window)
    desktop.key("Right", "3")
    explorer = reader.window("Explorer: r = 3.801, x(0) = 0.9")
    expect_equal(explorer.description,
                 "Explorer, r = 3.801, x(0) = 0.9: cobweb of the 3rd iterate of f, "
                 "time series of 100 steps, invariant density", "the explorer's new description")
    reader.find("the explorer's status line at r = 3.801, k = 3, read",
                lambda node: node.getRoleName() == "status bar"
                and node.name.startswith("r = 3.801   x(0) = 0.9   k = 3   ")
                and "computing" not in node.name)
    move_aside(desktop, explorer_window)

    step("Ctrl+U: the Universality window names each map's delta once it is measured")
    desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                  DIALOG_CORNER[1] * dialog.unit_y)
    desktop.wait_focus(dialog.window)
    desktop.key("ctrl+u")
    universality_window = desktop.wait_window("^Universality$")
    universality = reader.find(
        "the Universality window described with every map measured",
        lambda node: node.name == "Universality" and node.parent is not None
        and node.parent.getRoleName() == "application"
        and "Still measuring" not in node.description and "power z=6: delta" in node.description)
    for map_name in ("logistic", "sine", "Ricker"):
        if f"{map_name}: delta 4.669" not in universality.description:
            raise AssertionError(f"{map_name} not read with delta 4.669: "
                                 f"{universality.description!r}")
    move_aside(desktop, universality_window)

    step("press Escape in the dialog")
    desktop.click(dialog.window, DIALOG_CORNER[0] * dialog.unit_x,
                  DIALOG_CORNER[1] * dialog.unit_y)
    desktop.wait_focus(dialog.window)
    desktop.key("Escape")
    program.wait_exit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--artifacts", required=True)
    args = parser.parse_args()

    artifacts = os.path.abspath(args.artifacts)
    shutil.rmtree(artifacts, ignore_errors=True)
    work_dir = os.path.join(artifacts, "work")
    os.makedirs(work_dir)
    started = time.monotonic()

    def step(text):
        print(f"[{time.monotonic() - started:6.1f} s] {text}", flush=True)

    with XvfbDisplay(os.path.join(artifacts, "xvfb.log")) as display:
        os.environ["DISPLAY"] = display.name
        # Qt's AT-SPI bridge otherwise waits for a screen reader to ask for it.
        os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        os.environ.pop("QT_QPA_PLATFORM", None)
        with DBusSession(dict(os.environ)) as bus:
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.address
            desktop = Desktop(display.name)
            program = TarvelProgram(os.path.abspath(args.program), display.name, work_dir)
            step(f"display {display.name}, session bus {bus.address}")
            try:
                check(program, desktop, ScreenReader(), step)
            except Exception:
                traceback.print_exc()
                try:
                    desktop.screenshot(Window("root", "the whole screen")).save_png(
                        os.path.join(artifacts, "failure_screen.png"))
                except Exception as error:  # the screenshot is a help, not a must
                    print(f"no failure screenshot: {error}")
                print(f"artifacts: {artifacts}\nprogram stderr (tail):\n"
                      f"{program.stderr()[-3000:] if program.process else ''}")
                return 1
            finally:
                program.kill()
    step("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
