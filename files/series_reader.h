#pragma once
// Reading of the series file: a measured record, ten lines to a point.
//
// The bytes are read the way the runtime's text mode delivers them on every
// platform: a carriage return directly before a line feed is dropped, a byte
// 0x1A ends the file, and each byte is the character of the same value. A line
// runs up to and including a line feed; a longer line is taken in pieces of 255
// characters. Each line is scanned like "%d %f" (locale-free); a line that
// yields no number repeats the number read last, or 0 before the first one.
// Every ten lines give one point, mean / 20 + 0.5, with the sums and means in
// 32-bit floats; an unfinished group is dropped and at most 400 are read.
//
// A number beyond the float range reads as an infinity, so a point may be
// infinite, and NaN where one group's running sum meets both infinities.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

constexpr int SERIES_LINE_CHARS = 255;  // characters taken by one read
constexpr int SERIES_GROUP_LINES = 10;  // lines averaged into one point
constexpr int SERIES_MAX_POINTS = 400;  // so no line after the 4000th is read

// The most bytes the 4000 lines can take: 255 characters and one dropped
// carriage return each (deciding on a final carriage return looks at the next
// line's first byte, which this still covers).
constexpr std::size_t SERIES_MAX_BYTES =
    static_cast<std::size_t>(SERIES_MAX_POINTS) * SERIES_GROUP_LINES * (SERIES_LINE_CHARS + 1);

// The points of a series file's bytes, in file order (most recent record
// first); the plot shows them reversed.
std::vector<double> ReadSeriesPoints(std::string_view bytes);

// Reads the file at `path` (UTF-8): nullopt when it cannot be opened for
// reading. Reads at most SERIES_MAX_BYTES, so a huge file costs no more than
// a small one; a read error ends the file where it happened.
std::optional<std::vector<double>> ReadSeriesFile(const std::string& path);

}  // namespace tarvel
