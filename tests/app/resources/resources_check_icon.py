#!/usr/bin/env python3
"""Checks the committed application icon files in the folder given.

tarvel.ico must hold exactly the nine images 48, 32 and 16 pixels in 4-bit,
8-bit and 24-bit colour, each a well-formed bitmap with its transparency mask;
each tarvel-<n>.png must be an n x n RGBA PNG; and make_icon.py must still draw
the same pictures (the committed output is not stale).
"""

import os
import struct
import subprocess
import sys
import tempfile
import zlib

EXPECTED = {(size, bits) for size in (48, 32, 16) for bits in (4, 8, 24)}
PNG_SIZES = (16, 32, 48, 64, 128, 256)


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def check_ico(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon file"
    assert count == 9, "%d images instead of 9" % count
    found = set()
    end_of_directory = 6 + 16 * count
    spans = []
    for n in range(count):
        (width, height, color_count, zero, planes, bits, size,
         offset) = struct.unpack_from("<BBBBHHII", data, 6 + 16 * n)
        width = width or 256
        height = height or 256
        where = "image %d (%dx%d, %d bits)" % (n, width, height, bits)
        assert width == height, where + ": not square"
        assert zero == 0 and planes == 1, where + ": bad directory entry"
        assert color_count == (16 if bits == 4 else 0), where + ": wrong colour count"
        assert offset >= end_of_directory and offset + size <= len(data), where + ": outside"
        spans.append((offset, offset + size))

        (header_size, bmp_width, bmp_height, bmp_planes, bmp_bits, compression,
         image_size) = struct.unpack_from("<IiiHHII", data, offset)
        assert header_size == 40, where + ": not a BITMAPINFOHEADER"
        assert (bmp_width, bmp_height) == (width, 2 * height), where + ": size mismatch"
        assert (bmp_planes, bmp_bits, compression) == (1, bits, 0), where + ": format mismatch"
        palette = {4: 16, 8: 256, 24: 0}[bits] * 4
        pixels = stride(width, bits) * height
        mask_size = stride(width, 1) * height
        assert size == 40 + palette + pixels + mask_size, where + ": wrong byte count"
        assert image_size in (0, pixels + mask_size), where + ": wrong image size"

        mask = data[offset + 40 + palette + pixels:offset + size]
        rows = [mask[r * stride(width, 1):(r + 1) * stride(width, 1)] for r in range(height)]
        transparent = sum((row[i // 8] >> (7 - i % 8)) & 1 for row in rows for i in range(width))
        assert 0 < transparent < width * height // 4, where + ": implausible mask"
        found.add((width, bits))
    assert found == EXPECTED, "formats %s" % sorted(found)
    spans.sort()
    for (_, end), (start, _) in zip(spans, spans[1:]):
        assert end <= start, "images overlap"


def png_pixels(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, header, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack_from(">I", data, pos + 8 + length)
        assert crc == zlib.crc32(kind + body) & 0xFFFFFFFF, "bad CRC in " + kind.decode()
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    return header, zlib.decompress(idat)


def main(folder):
    with open(os.path.join(folder, "tarvel.ico"), "rb") as f:
        ico = f.read()
    check_ico(ico)
    pngs = {}
    for size in PNG_SIZES:
        with open(os.path.join(folder, "tarvel-%d.png" % size), "rb") as f:
            header, pixels = png_pixels(f.read())
        assert header == (size, size, 8, 6, 0, 0, 0), "tarvel-%d.png: %s" % (size, header)
        pngs[size] = pixels

    with tempfile.TemporaryDirectory() as fresh:
        subprocess.run([sys.executable, os.path.join(folder, "make_icon.py"), fresh], check=True)
        with open(os.path.join(fresh, "tarvel.ico"), "rb") as f:
            assert f.read() == ico, "tarvel.ico is stale: run make_icon.py"
        for size in PNG_SIZES:
            with open(os.path.join(fresh, "tarvel-%d.png" % size), "rb") as f:
                assert png_pixels(f.read())[1] == pngs[size], \
                    "tarvel-%d.png is stale: run make_icon.py" % size
    print("icon files OK")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
