#!/usr/bin/env python3
"""Checks where the desktop's menus file tarvel, in the folder given.

The README says tarvel appears among the education programs: the desktop
entry's one main category of the freedesktop menu specification is Education
(a second one would list the program twice), its additional categories put it
under mathematics and physics, and the AppStream metainfo, which software
centres read, names the same categories.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

# The registered main categories of the menu specification.
MAIN_CATEGORIES = {"AudioVideo", "Audio", "Video", "Development", "Education", "Game",
                   "Graphics", "Network", "Office", "Science", "Settings", "System", "Utility"}
MAIN = "Education"
ADDITIONAL = {"Math", "Physics"}


def desktop_categories(path):
    with open(path, encoding="utf-8") as entry:
        match = re.search(r"^Categories=(.*)$", entry.read(), re.MULTILINE)
    assert match, "%s has no Categories" % path
    return [category for category in match.group(1).split(";") if category]


def metainfo_categories(path):
    root = ElementTree.parse(path).getroot()
    return [category.text for category in root.iter("category")]


def main(folder):
    desktop = desktop_categories(folder + "/tarvel.desktop")
    main_categories = [category for category in desktop if category in MAIN_CATEGORIES]
    assert main_categories == [MAIN], "main categories %s, expected only %s" % (
        main_categories, MAIN)
    missing = ADDITIONAL - set(desktop)
    assert not missing, "the desktop entry lacks %s" % ", ".join(sorted(missing))
    metainfo = metainfo_categories(folder + "/io.github.tarvel.metainfo.xml")
    assert sorted(metainfo) == sorted(desktop), \
        "the metainfo's categories %s differ from the desktop entry's %s" % (metainfo, desktop)
    print("categories: " + ";".join(desktop))


if __name__ == "__main__":
    try:
        main(sys.argv[1])
    except AssertionError as failure:
        print("resources_check_categories: %s" % failure, file=sys.stderr)
        sys.exit(1)
