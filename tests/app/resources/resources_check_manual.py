#!/usr/bin/env python3
"""Checks that the manual page tells what the program does, in the folder given.

The page is rendered by man as a reader sees it; each section must name the
features of its window that a reader could not find otherwise (how to reach
each window, the explorer's mouse and sliders, the Shift sweep, F1, every
figure format), and the page may refer to nothing the package does not ship.
"""

import os
import re
import subprocess
import sys

# (section, what it must say, why)
TOPICS = [
    ("THE MAIN DIALOG", r"Ctrl\+D", "how to open the orbit diagram"),
    ("THE MAIN DIALOG", r"Orbit Diagram\.\.\.", "the orbit diagram's menu item"),
    ("THE MAIN DIALOG", r"Ctrl\+E", "how to open the explorer"),
    ("THE MAIN DIALOG", r"Explorer\.\.\.", "the explorer's menu item"),
    ("THE MAIN DIALOG", r"Ctrl\+T", "how to reach the table of the cascade"),
    ("PLOT WINDOWS", r"GIF", "the GIF format of a figure"),
    ("PLOT WINDOWS", r"GIF animation", "the plane plot's animation as a GIF"),
    ("THE ORBIT DIAGRAM", r"Shift", "the Shift sweep of the explorer's r"),
    ("THE ORBIT DIAGRAM", r"F1", "the list of keys"),
    ("THE TABLE OF THE CASCADE", r"Ctrl\+C", "copying the table"),
    ("THE EXPLORER", r"click or drag", "the mouse in the cobweb"),
    ("THE EXPLORER", r"wheel", "the wheel"),
    ("THE EXPLORER", r"[Ss]liders?", "the sliders"),
    ("THE EXPLORER", r"1\-2\-5|1-2-5", "the ladder of N"),
    ("THE EXPLORER", r"Shift \+ mouse move", "the sweep from the orbit diagram"),
    ("THE EXPLORER", r"F1", "the list of keys"),
    ("FILES", r"\.gif", "GIF figures"),
]
# Things outside the package a reader cannot follow.
OUTSIDE = [r"README", r"source tree", r"docs/"]


def rendered(page):
    environment = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="2000", MAN_KEEP_FORMATTING="")
    text = subprocess.run(["man", "-l", "-P", "cat", page], env=environment, check=True,
                          capture_output=True, text=True).stdout
    # Overstrikes of bold and underlined text.
    return re.sub(r".\x08", "", text)


def sections(text):
    found = {}
    name = None
    for line in text.splitlines():
        if re.match(r"^[A-Z][A-Z0-9 ]+$", line):
            name = line.strip()
            found[name] = ""
        elif name:
            found[name] += line + "\n"
    return found


def main(folder):
    text = rendered(folder + "/tarvel.1")
    found = sections(text)
    failures = []
    for section, pattern, why in TOPICS:
        if section not in found:
            failures.append("no section %s (%s)" % (section, why))
        elif not re.search(pattern, found[section]):
            failures.append("%s does not name %s (%s)" % (section, pattern, why))
    for pattern in OUTSIDE:
        if re.search(pattern, text):
            failures.append("refers to %s, which the package does not ship" % pattern)
    for failure in failures:
        print("resources_check_manual: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
