"""What a person does and sees on one X display: windows by their captions,
mouse clicks, keys, typing, the clipboard and screenshots, through xdotool,
xwininfo, xclip and ImageMagick's import.

Every wait polls a condition until a deadline and fails with a message that
says what did not happen; nothing sleeps for a fixed time where a condition
can be awaited.
"""

import os
import re
import subprocess
import time

from screen_image import ScreenImage

# Generous: a loaded two-core machine running a sanitizer build.
DEFAULT_TIMEOUT = 60.0
POLL_INTERVAL = 0.1


class WaitTimeout(AssertionError):
    pass


def wait_until(condition, what, timeout=DEFAULT_TIMEOUT):
    """Polls `condition` until it returns a true value, which it returns."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise WaitTimeout(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(POLL_INTERVAL)


class Window:
    def __init__(self, window_id, name):
        self.id = window_id
        self.name = name

    def __repr__(self):
        return f"window {self.id} {self.name!r}"


class Desktop:
    def __init__(self, display_name):
        self.env = dict(os.environ, DISPLAY=display_name)

    def _run(self, *command, timeout=DEFAULT_TIMEOUT, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result

    def _text(self, *command, **options):
        return self._run(*command, **options).stdout.decode(errors="replace")

    # --- windows ---

    def visible_windows(self, name_pattern):
        """Mapped windows whose caption matches the regular expression."""
        result = self._run("xdotool", "search", "--onlyvisible", "--name", name_pattern,
                           check=False)
        windows = []
        for window_id in result.stdout.decode().split():
            name = self.window_name(window_id)
            if name is not None and re.search(name_pattern, name):
                windows.append(Window(window_id, name))
        return windows

    def all_visible_window_ids(self):
        """Every mapped window with a class, pop-up menus included (xdotool
        does not match theirs by name)."""
        result = self._run("xdotool", "search", "--onlyvisible", "--class", ".", check=False)
        return set(result.stdout.decode().split())

    def wait_new_window(self, known_ids, what, timeout=DEFAULT_TIMEOUT):
        """A mapped window that is not among `known_ids`, once there is one."""
        def new_window():
            new_ids = sorted(self.all_visible_window_ids() - known_ids)
            return Window(new_ids[0], self.window_name(new_ids[0])) if new_ids else None
        return wait_until(new_window, what, timeout)

    def window_name(self, window_id):
        result = self._run("xdotool", "getwindowname", window_id, check=False)
        if result.returncode != 0:
            return None  # gone meanwhile
        return result.stdout.decode(errors="replace").rstrip("\n")

    def wait_window(self, name_pattern, timeout=DEFAULT_TIMEOUT):
        """The one mapped window whose caption matches, once it is there."""
        windows = wait_until(lambda: self.visible_windows(name_pattern),
                             f"a window captioned /{name_pattern}/", timeout)
        if len(windows) != 1:
            raise AssertionError(f"expected one window captioned /{name_pattern}/, "
                                 f"found {windows}")
        return windows[0]

    def wait_window_gone(self, window, timeout=DEFAULT_TIMEOUT):
        def gone():
            return window.id not in self.all_visible_window_ids()
        wait_until(gone, f"{window} to close", timeout)

    def client_geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        info = self._text("xwininfo", "-id", window.id)
        fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)",
                                 info, re.MULTILINE))
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def focused_window_id(self):
        result = self._run("xdotool", "getwindowfocus", check=False)
        return result.stdout.decode().strip() if result.returncode == 0 else None

    def wait_focus(self, window, timeout=DEFAULT_TIMEOUT):
        """Keys go to the focused window: wait until that is `window`."""
        wait_until(lambda: self.focused_window_id() == window.id,
                   f"the keyboard focus on {window}", timeout)

    # --- hands ---

    def click(self, window, x, y, button=1):
        """Moves the mouse to (x, y) in the window's client area and clicks."""
        self._run("xdotool", "mousemove", "--window", window.id, str(round(x)), str(round(y)))
        self._run("xdotool", "click", str(button))

    def key(self, *keys):
        """Presses key combinations in turn, e.g. key("ctrl+a", "ctrl+c")."""
        self._run("xdotool", "key", "--delay", "50", *keys)

    def type_text(self, text):
        self._run("xdotool", "type", "--delay", "30", text)

    # --- clipboard ---

    def clipboard(self):
        result = self._run("xclip", "-o", "-selection", "clipboard", check=False, timeout=15)
        return result.stdout.decode(errors="replace") if result.returncode == 0 else None

    def put_clipboard(self, text):
        """Owns the clipboard with `text`. xclip stays in the background until
        another program takes the clipboard, so its output is not waited for."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text.encode(),
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=DEFAULT_TIMEOUT, check=True)
        wait_until(lambda: self.clipboard() == text, "the clipboard to hold a marker")

    def copy(self, *keys):
        """Presses `keys` (ending with the copy key) and returns what they put
        on the clipboard."""
        marker = f"-- nothing copied yet {time.monotonic_ns()} --"
        self.put_clipboard(marker)
        self.key(*keys)

        def copied():
            text = self.clipboard()
            return text if text not in (None, marker) else None
        return wait_until(copied, f"{' '.join(keys)} to copy something")

    # --- eyes ---

    def screenshot(self, window):
        data = self._run("import", "-window", window.id, "-depth", "8", "ppm:-").stdout
        return ScreenImage.from_ppm(data)

    def wait_image(self, window, condition, what, timeout=DEFAULT_TIMEOUT):
        """Screenshots the window until `condition(image)` holds; returns that image."""
        def shot():
            image = self.screenshot(window)
            return image if condition(image) else None
        return wait_until(shot, what, timeout)
