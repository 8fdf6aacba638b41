"""The program under test: started on a display with a home of its own, its
exit awaited and checked (exit code, sanitizer reports), and its main dialog
as a person sees it, with the controls where the dialog template puts them."""

import os
import subprocess

from desktop import DEFAULT_TIMEOUT

DIALOG_CAPTION = "MERIDAX 1.0  (tarvel)"
# The main dialog's size and its controls, in dialog units (x, y, width, height).
DIALOG_UNITS = (279, 141)
CONTROLS = {
    "IDOK": (220, 118, 50, 16),
    "IDC_R": (53, 43, 40, 14),
    "IDC_RUN_VALUES": (7, 91, 54, 17),
    "IDC_X0": (139, 43, 39, 14),
    "IDC_RUN_WAVE": (68, 91, 65, 17),
    "IDC_MULTIPLE_RUNS": (37, 73, 49, 10),
    "IDC_HELP_BUTTON": (227, 91, 43, 17),
    "IDC_HORZSTEP": (242, 43, 20, 14),
    "IDC_RUN_PLANE": (144, 91, 60, 17),
    "IDC_SLOW_MOTION": (149, 81, 47, 10),
}
# A spot of the dialog's background, clear of every control.
BACKGROUND = (140, 128)

SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                     "ERROR: UndefinedBehaviorSanitizer")


class TarvelProgram:
    def __init__(self, program, display_name, work_dir):
        self.program = program
        self.work_dir = work_dir
        self.stderr_path = os.path.join(work_dir, "program-stderr.txt")
        home = os.path.join(work_dir, "home")
        env = dict(os.environ, DISPLAY=display_name, HOME=home,
                   XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        # The test runner may ask for Qt's offscreen platform; a person has a display.
        env.pop("QT_QPA_PLATFORM", None)
        for folder in ("config", "cache", "data", "runtime"):
            os.makedirs(os.path.join(home, folder), mode=0o700, exist_ok=True)
        self.env = env
        self.process = None

    def start(self):
        with open(self.stderr_path, "wb") as stderr:
            self.process = subprocess.Popen([self.program], env=self.env, cwd=self.work_dir,
                                            stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=stderr)

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as text:
            return text.read()

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the process to end; fails unless it ended cleanly."""
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs {timeout:.0f} s later") from None
        reports = [line for line in self.stderr().splitlines()
                   if any(report in line for report in SANITIZER_REPORTS)]
        if reports:
            raise AssertionError("sanitizer reports:\n" + "\n".join(reports) +
                                 f"\n(see {self.stderr_path})")
        if code != 0:
            raise AssertionError(f"the program exited with {code} (see {self.stderr_path})")

    def running(self):
        return self.process is not None and self.process.poll() is None

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()


class MainDialog:
    """Finds the controls on the screen from the template and the dialog's
    measured size, as the dialog font sets the size of a dialog unit."""

    def __init__(self, desktop, window):
        self.desktop = desktop
        self.window = window
        _, _, width, height = desktop.client_geometry(window)
        self.unit_x = width / DIALOG_UNITS[0]
        self.unit_y = height / DIALOG_UNITS[1]

    def _point(self, x, y):
        return x * self.unit_x, y * self.unit_y

    def centre_of(self, control):
        x, y, width, height = CONTROLS[control]
        return self._point(x + width / 2, y + height / 2)

    def click(self, control, button=1):
        self.desktop.click(self.window, *self.centre_of(control), button=button)

    def click_background(self, button=1):
        self.desktop.click(self.window, *self._point(*BACKGROUND), button=button)

    def box_text(self, control):
        """Clicks into an edit box and copies its whole text."""
        self.click(control)
        return self.desktop.copy("ctrl+a", "ctrl+c")

    def focus(self):
        """Brings the keyboard to the dialog, as a click on its background does."""
        self.click_background()
        self.desktop.wait_focus(self.window)
