#!/usr/bin/env python3
"""Draws the application icon: the logistic map's parabola, the diagonal and a
cobweb of one chaotic run on a rounded blue tile.

Writes, next to this script (or into the folder given as the argument):
  tarvel.ico            48, 32 and 16 pixels, each in 4-bit, 8-bit and 24-bit
                        colour with a transparency mask (nine images)
  tarvel-<n>.png        n = 16, 32, 48, 64, 128, 256, RGBA, for the icon theme

Standard library only; the output is the same on every run.
"""

import math
import os
import struct
import sys
import zlib

R = 3.9  # growth parameter of the drawn run: chaotic
X0 = 0.1  # its start

TILE_TOP = (0x2B, 0x5C, 0x93)
TILE_BOTTOM = (0x12, 0x2E, 0x4E)
DIAGONAL = (0x8C, 0xB4, 0xDE)
PARABOLA = (0xFF, 0xB3, 0x1A)
COBWEB = (0xF7, 0xF9, 0xFC)

ICO_SIZES = (48, 32, 16)
ICO_DEPTHS = (4, 8, 24)
PNG_SIZES = (16, 32, 48, 64, 128, 256)

# The 16 colours of the standard 4-bit palette, in their usual order.
VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


# --- geometry -------------------------------------------------------------

def logistic(x):
    return R * x * (1.0 - x)


def cobweb_points(steps):
    """The cobweb of `steps` iterations from X0, as points of the unit plane."""
    x = X0
    points = [(x, x)]
    for _ in range(steps):
        y = logistic(x)
        points.append((x, y))
        points.append((y, y))
        x = y
    return points


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    ex, ey = px - (ax + t * dx), py - (ay + t * dy)
    return math.sqrt(ex * ex + ey * ey)


class Stroke:
    """A polyline of a given width and colour, in pixel coordinates."""

    def __init__(self, points, width, color):
        self.width = width
        self.color = color
        half = width / 2 + 1
        self.segments = []
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            box = (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half)
            self.segments.append((ax, ay, bx, by, box))

    def coverage(self, px, py):
        distance = math.inf
        for ax, ay, bx, by, box in self.segments:
            if box[0] <= px <= box[2] and box[1] <= py <= box[3]:
                distance = min(distance, segment_distance(px, py, ax, ay, bx, by))
        return max(0.0, min(1.0, self.width / 2 - distance + 0.5))


def rounded_square_coverage(px, py, size, margin, radius):
    """Coverage of a pixel centre by the rounded tile (signed distance rule)."""
    half = size / 2 - margin
    qx = abs(px - size / 2) - (half - radius)
    qy = abs(py - size / 2) - (half - radius)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return max(0.0, min(1.0, 0.5 - outside))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def render(size, smooth=True):
    """The icon at `size` pixels: rows of (r, g, b, alpha) floats in 0..255 / 0..1.

    With smooth False every coverage is rounded to 0 or 1 and the tile is
    flat, for palettes too small to hold blends and gradients.
    """
    scale = size / 16.0
    margin = 0.0 if size <= 16 else 0.5 * scale
    radius = max(2.0, 3.0 * scale)
    inset = 0.17 * size
    span = size - 2 * inset

    def to_pixel(x, y):
        return (inset + x * span, size - inset - y * span)

    steps = 2 if size <= 16 else 3 if size <= 32 else 5
    line = max(1.0, size / 32)
    strokes = [
        Stroke([to_pixel(0, 0), to_pixel(1, 1)], line, DIAGONAL),
        Stroke([to_pixel(i / 64, logistic(i / 64)) for i in range(65)], max(1.6, size / 16),
               PARABOLA),
        Stroke([to_pixel(x, y) for x, y in cobweb_points(steps)], line, COBWEB),
    ]

    def sharpen(value):
        return value if smooth else (1.0 if value >= 0.5 else 0.0)

    rows = []
    for j in range(size):
        py = j + 0.5
        tile_color = mix(TILE_TOP, TILE_BOTTOM, j / max(1, size - 1)) if smooth else TILE_BOTTOM
        row = []
        for i in range(size):
            px = i + 0.5
            alpha = sharpen(rounded_square_coverage(px, py, size, margin, radius))
            color = tile_color
            if alpha > 0:
                for stroke in strokes:
                    cover = sharpen(stroke.coverage(px, py))
                    if cover > 0:
                        color = mix(color, stroke.color, cover)
            row.append((color[0], color[1], color[2], alpha))
        rows.append(row)
    return rows


# --- colour reduction -----------------------------------------------------

def to_bytes(color):
    return tuple(max(0, min(255, int(c + 0.5))) for c in color[:3])


def nearest(palette, color):
    best, best_distance = 0, math.inf
    for index, entry in enumerate(palette):
        distance = ((2 * (entry[0] - color[0]) ** 2) + (4 * (entry[1] - color[1]) ** 2) +
                    (3 * (entry[2] - color[2]) ** 2))
        if distance < best_distance:
            best, best_distance = index, distance
    return best


def median_cut(colors, count):
    """A palette of at most `count` colours for `colors` (a list of RGB tuples)."""
    boxes = [sorted(set(colors))]
    while len(boxes) < count:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break

        def extent(box):
            return max(max(c[k] for c in box) - min(c[k] for c in box) for k in range(3))

        box = max(splittable, key=extent)
        boxes.remove(box)
        channel = max(range(3), key=lambda k: max(c[k] for c in box) - min(c[k] for c in box))
        box.sort(key=lambda c: (c[channel], c))
        middle = len(box) // 2
        boxes += [box[:middle], box[middle:]]
    palette = []
    for box in boxes:
        palette.append(tuple(sum(c[k] for c in box) // len(box) for k in range(3)))
    return sorted(set(palette))


# --- file formats ---------------------------------------------------------

def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def ico_image(size, bits):
    """One icon image: BITMAPINFOHEADER, palette, colour rows and mask rows."""
    pixels = render(size, smooth=bits > 4)
    opaque = [[p[3] >= 0.5 for p in row] for row in pixels]
    colors = [[to_bytes(p) for p in row] for row in pixels]

    palette = []
    if bits == 4:
        palette = VGA_PALETTE
    elif bits == 8:
        used = [c for row, mask in zip(colors, opaque) for c, o in zip(row, mask) if o]
        # Index 0 stays black: the transparent pixels' colour.
        palette = [(0, 0, 0)] + [c for c in median_cut(used, 255) if c != (0, 0, 0)]
        palette += [(0, 0, 0)] * (256 - len(palette))

    color_rows = []
    mask_rows = []
    for j in reversed(range(size)):  # bottom-up
        row = bytearray(stride(size, bits))
        mask = bytearray(stride(size, 1))
        for i in range(size):
            if not opaque[j][i]:
                mask[i // 8] |= 0x80 >> (i % 8)
                continue  # colour 0: black, left alone by the mask
            if bits == 24:
                r, g, b = colors[j][i]
                row[3 * i:3 * i + 3] = bytes((b, g, r))
            else:
                index = nearest(palette, colors[j][i])
                if bits == 8:
                    row[i] = index
                else:
                    row[i // 2] |= index << (4 if i % 2 == 0 else 0)
        color_rows.append(bytes(row))
        mask_rows.append(bytes(mask))

    body = b"".join(color_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, len(body), 0, 0, 0, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + table + body, len(palette) if bits == 4 else 0


def ico_file():
    images = []
    for bits in ICO_DEPTHS:
        for size in ICO_SIZES:
            data, color_count = ico_image(size, bits)
            images.append((size, bits, color_count, data))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, color_count, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, color_count, 0, 1, bits,
                           len(data), offset)
        offset += len(data)
    return out + b"".join(image[3] for image in images)


def png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_file(size):
    raw = bytearray()
    for row in render(size):
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes(to_bytes((r, g, b))) + bytes((int(a * 255 + 0.5),))
    return (b"\x89PNG\r\n\x1a\n" +
            png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "tarvel.ico"), "wb") as f:
        f.write(ico_file())
    for size in PNG_SIZES:
        with open(os.path.join(folder, "tarvel-%d.png" % size), "wb") as f:
            f.write(png_file(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
