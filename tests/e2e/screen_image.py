"""A screenshot as pixels: read from the binary PPM that ImageMagick's import
writes, inspected as 0xRRGGBB values, and saved as PNG with the standard
library alone."""

import struct
import zlib


class ScreenImage:
    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError("pixel data does not match the image size")
        self.width = width
        self.height = height
        self._rgb = rgb

    @classmethod
    def from_ppm(cls, data):
        """Parses a binary PPM (P6) of 8 bits per channel."""
        fields = []
        position = 0
        while len(fields) < 4:
            while data[position:position + 1].isspace():
                position += 1
            if data[position:position + 1] == b"#":
                position = data.index(b"\n", position) + 1
                continue
            end = position
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[position:end])
            position = end
        magic, width, height, maximum = fields
        if magic != b"P6" or int(maximum) != 255:
            raise ValueError(f"not an 8-bit binary PPM: {magic!r} {maximum!r}")
        width, height = int(width), int(height)
        pixels = data[position + 1:position + 1 + width * height * 3]
        return cls(width, height, pixels)

    def same_pixels(self, other):
        return (self.width, self.height, self._rgb) == (other.width, other.height, other._rgb)

    def same_rows(self, other, top, bottom):
        """True when rows top .. bottom - 1 hold the same pixels in both."""
        if self.width != other.width or not 0 <= top <= bottom <= min(self.height, other.height):
            return False
        start, end = top * self.width * 3, bottom * self.width * 3
        return self._rgb[start:end] == other._rgb[start:end]

    def pixel(self, x, y):
        """The colour at (x, y) as 0xRRGGBB."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) lies outside {self.width} x {self.height}")
        i = (y * self.width + x) * 3
        r, g, b = self._rgb[i:i + 3]
        return (r << 16) | (g << 8) | b

    def colours_in(self, left, top, right, bottom):
        """The set of colours in the rectangle, right and bottom excluded."""
        return {self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)}

    def save_png(self, path):
        rows = b"".join(
            b"\x00" + self._rgb[y * self.width * 3:(y + 1) * self.width * 3]
            for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body)))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
