#!/usr/bin/env python3
"""Prints each distinct time stamp in a Debian package, one a line, in seconds
since 1970: those of the ar archive's members and of every member of its
control and data archives.

Usage: package_dates.py package.deb
"""

import io
import sys
import tarfile

AR_MAGIC = b"!<arch>\n"
HEADER_SIZE = 60


def ar_members(data):
    """Yields (name, mtime, contents) of each member of an ar archive."""
    assert data.startswith(AR_MAGIC), "not an ar archive"
    offset = len(AR_MAGIC)
    while offset < len(data):
        header = data[offset:offset + HEADER_SIZE]
        name = header[0:16].decode().strip().rstrip("/")
        mtime = int(header[16:28].decode().strip())
        size = int(header[48:58].decode().strip())
        start = offset + HEADER_SIZE
        yield name, mtime, data[start:start + size]
        offset = start + size + size % 2


def main(path):
    with open(path, "rb") as package:
        data = package.read()
    stamps = set()
    for name, mtime, contents in ar_members(data):
        stamps.add(mtime)
        if name.startswith(("control.tar", "data.tar")):
            with tarfile.open(fileobj=io.BytesIO(contents)) as archive:
                stamps.update(int(member.mtime) for member in archive.getmembers())
    for stamp in sorted(stamps):
        print(stamp)


if __name__ == "__main__":
    main(sys.argv[1])
