"""Debian's Chromium, headless, driven through the DevTools protocol over
--remote-debugging-pipe: JSON messages separated by NUL bytes, commands on
the browser's fd 3 and answers on its fd 4. Standard library only."""
import fcntl
import json
import os
import subprocess
import tempfile


class ChromiumError(RuntimeError):
    pass


def _above(fd, lowest=10):
    if fd >= lowest:
        return fd
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, lowest)
    if moved != fd:
        os.close(fd)
    return moved


class Chromium:
    def __init__(self, binary="/usr/bin/chromium", window=(1280, 900)):
        self._profile = tempfile.TemporaryDirectory(prefix="tarvel-chromium-")
        # The browser's ends are moved above 4 first, so that putting them on
        # 3 and 4 in the child cannot overwrite one with the other.
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        to_browser_r, from_browser_w = (_above(to_browser_r), _above(from_browser_w))

        def wire_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [binary, "--headless=new", "--remote-debugging-pipe", "--no-sandbox",
                "--no-first-run", "--no-default-browser-check", "--disable-gpu",
                "--disable-extensions", "--mute-audio", "--hide-scrollbars",
                f"--window-size={window[0]},{window[1]}",
                "--autoplay-policy=no-user-gesture-required",
                f"--user-data-dir={self._profile.name}", "about:blank"]
        self._process = subprocess.Popen(args, pass_fds=(3, 4),
                                         preexec_fn=wire_fds, stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []

    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise ChromiumError("Chromium closed its DevTools pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read_message()
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise ChromiumError(f"{method}: {answer['error']}")
                return answer.get("result", {})
            self.events.append(answer)

    def close(self):
        try:
            self.send("Browser.close")
        except (ChromiumError, OSError):
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self._profile.cleanup()


class Tab:
    """One page of the browser, attached with its own session."""

    def __init__(self, browser):
        self.browser = browser
        target = browser.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = browser.send("Target.attachToTarget",
                                    {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Runtime.enable", "Log.enable", "Page.enable"):
            self.send(domain)

    def send(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout_ms=20000):
        """The value of an expression, awaited when it is a promise."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "awaitPromise": True, "returnByValue": True,
            "timeout": timeout_ms})
        if "exceptionDetails" in result:
            raise ChromiumError(result["exceptionDetails"].get("exception", {})
                                .get("description", str(result["exceptionDetails"])))
        return result["result"].get("value")

    def wait_for(self, condition, timeout_ms=20000):
        """Waits, frame by frame in the page, until `condition` is truthy."""
        return self.evaluate(f"""new Promise((resolve, reject) => {{
            const limit = performance.now() + {timeout_ms};
            const poll = () => {{
                let value;
                try {{ value = ({condition}); }} catch (error) {{ value = undefined; }}
                if (value) resolve(value);
                else if (performance.now() > limit) reject(new Error("timed out: " + {json.dumps(condition)}));
                else requestAnimationFrame(poll);
            }};
            poll();
        }})""", timeout_ms + 5000)

    def console_errors(self):
        """Errors the page reported: exceptions, console.error, error log entries."""
        errors = []
        for event in self.browser.events:
            if event.get("sessionId") != self.session:
                continue
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("text", "exception"))
            elif method == "Runtime.consoleAPICalled" and params.get("type") == "error":
                errors.append(" ".join(str(a.get("value", a.get("description")))
                                       for a in params.get("args", [])))
            elif method == "Log.entryAdded" and params["entry"].get("level") == "error":
                errors.append(params["entry"].get("text", ""))
        return errors
