"""A private X server (Xvfb) for one end-to-end test.

Xvfb picks a free display number itself (-displayfd) and reports it once it
accepts connections, so tests started side by side never share a display and
nothing has to sleep until the server is up.
"""

import os
import select
import subprocess
import time

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024


class XvfbDisplay:
    """Context manager: starts Xvfb, yields itself, stops it on exit."""

    def __init__(self, log_path, startup_timeout=60.0):
        self.log_path = log_path
        self.startup_timeout = startup_timeout
        self.name = None
        self._process = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        try:
            # The server's messages go to a file: a pipe nobody reads could
            # fill up and stall the server.
            with open(self.log_path, "wb") as log:
                self._process = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                     f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp",
                     "-noreset"],
                    pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                    stdout=log, stderr=log)
            os.close(write_end)
            write_end = -1
            number = self._read_display_number(read_end)
        finally:
            if write_end >= 0:
                os.close(write_end)
            os.close(read_end)
        self.name = f":{number}"
        return self

    def _read_display_number(self, read_end):
        deadline = time.monotonic() + self.startup_timeout
        text = b""
        while not text.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                self._stop()
                raise RuntimeError(
                    f"Xvfb reported no display within {self.startup_timeout:.0f} s")
            ready, _, _ = select.select([read_end], [], [], remaining)
            if not ready:
                continue
            chunk = os.read(read_end, 64)
            if not chunk:
                self._stop()
                raise RuntimeError(
                    f"Xvfb ended before it was ready; see {self.log_path}")
            text += chunk
        return int(text.strip())

    def _stop(self):
        if self._process is None:
            return
        if self._process.poll() is None:
            self._process.terminate()
        try:
            self._process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        self._process = None

    def __exit__(self, *exc_info):
        self._stop()
        return False
