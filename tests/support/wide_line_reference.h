/*
 * Turns a text table of expected pixels into rows for a parameterised GoogleTest and renders the
 * mismatch when a drawing differs from a row. ReferenceRows looks the file up through
 * SharedDataFile, has ReadReferenceTable parse it, and gives each row a usable test name. A bad
 * file becomes a row carrying an error text, so the problem surfaces as a test instead of stopping
 * the listing. On the comparing side, DescribeDifference works on ordered pixel sets, and the set
 * difference and the bounding box both rely on that order.
 */
#pragma once
// The reference pixels of lines drawn with a 2-pixel pen, read from the shared
// data as a test table, and a readable account of where a drawing differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <compare>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shared_data.h"

namespace tarvel::reference {

inline constexpr const char* kWideLineReferenceFile = "gdi/width2_lines.txt";
inline constexpr int kWideLineReferenceCanvas = 400;  // the reference device's size

using Int64 = std::int64_t;

struct Pixel {
    Int64 x = 0;
    Int64 y = 0;
    // Row by row, as the reference file lists them.
    friend auto operator<=>(const Pixel& a, const Pixel& b) {
        return a.y != b.y ? a.y <=> b.y : a.x <=> b.x;
    }
    // Needed beside the ordering: a hand-written <=> does not bring == with it.
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

using PixelSet = std::set<Pixel>;

inline PixelSet Minus(const PixelSet& a, const PixelSet& b) {
    PixelSet out;
    // Both inputs must be sorted by the same order, which PixelSet guarantees; the result arrives
    // sorted too, so inserting at the end stays cheap.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

struct Box {
    Int64 left = 0;
    Int64 top = 0;
    Int64 right = 0;  // inclusive
    Int64 bottom = 0;
};

inline Box BoundingBox(const PixelSet& pixels) {
    if (pixels.empty()) {
        // An empty set gives 0,0,0,0, which, the edges being inclusive, is also the box of the
        // single pixel 0,0.
        return {};
    }
    // The set is sorted by y first, so its first and last pixels already give top and bottom; only
    // left and right need the scan.
    Box box{pixels.begin()->x, pixels.begin()->y, pixels.begin()->x, pixels.rbegin()->y};
    for (const Pixel& pixel : pixels) {
        box.left = std::min(box.left, pixel.x);
        box.right = std::max(box.right, pixel.x);
    }
    return box;
}

// The differing pixels as lists and, when small enough, as a picture:
// '#' both, '-' only the reference, '+' only ours.
inline std::string DescribeDifference(const PixelSet& expected, const PixelSet& drawn) {
    const PixelSet missing = Minus(expected, drawn);
    const PixelSet extra = Minus(drawn, expected);
    std::ostringstream out;
    auto list = [&out](const char* title, const PixelSet& pixels) {
        out << pixels.size() << " " << title << ":";
        std::size_t shown = 0;
        for (const Pixel& pixel : pixels) {
            // Forty pixels are listed; the 41st only adds the dots, while the count before the
            // title stays complete.
            if (++shown > 40) {
                out << " ...";
                break;
            }
            out << " " << pixel.x << "," << pixel.y;
        }
        out << "\n";
    };
    list("pixels of the reference not drawn", missing);
    list("pixels drawn beyond the reference", extra);

    // Framed around the whole line when it fits, else around the differences.
    PixelSet framed = expected;
    framed.insert(drawn.begin(), drawn.end());
    Box box = BoundingBox(framed);
    if (box.right - box.left > 120 || box.bottom - box.top > 80) {
        PixelSet differing = missing;
        differing.insert(extra.begin(), extra.end());
        box = BoundingBox(differing);
    }
    const Int64 left = box.left - 2;
    const Int64 right = box.right + 2;
    const Int64 top = box.top - 2;
    const Int64 bottom = box.bottom + 2;
    if (right - left > 124 || bottom - top > 84) {
        return out.str();
    }
    out << "'#' both, '-' reference only, '+' drawn only; columns from " << left << "\n";
    for (Int64 y = top; y <= bottom; ++y) {
        out << (y < 0 ? "" : " ") << y << "\t";
        for (Int64 x = left; x <= right; ++x) {
            const bool inExpected = expected.contains({x, y});
            const bool inDrawn = drawn.contains({x, y});
            out << (inExpected && inDrawn ? '#' : inExpected ? '-' : inDrawn ? '+' : '.');
        }
        out << "\n";
    }
    return out.str();
}

// --- The reference pixels -------------------------------------------------

struct ReferenceRow {
    std::string name;
    std::vector<Pixel> points;
    PixelSet pixels;
    std::string error;  // the file could not be read as a table
};

inline void PrintTo(const ReferenceRow& row, std::ostream* out) {
    *out << row.name;
}

// Appends the "x,y" words of the text to out. On failure the pixels read before the bad word
// remain there, so the result counts only when this returns true; a text without words is a
// failure as well.
inline bool ParsePixels(const std::string& text, std::vector<Pixel>& out) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        const auto comma = word.find(',');
        if (comma == std::string::npos) {
            return false;
        }
        Pixel pixel;
        const char* end = word.data() + word.size();
        const auto xRead = std::from_chars(word.data(), word.data() + comma, pixel.x);
        const auto yRead = std::from_chars(word.data() + comma + 1, end, pixel.y);
        // Each number must use up its whole part: "3,4x" and "1,2,3" stop before the end of the
        // word, and "12," has no y to read.
        if (xRead.ec != std::errc{} || xRead.ptr != word.data() + comma ||
            yRead.ec != std::errc{} || yRead.ptr != end) {
            return false;
        }
        out.push_back(pixel);
    }
    return !out.empty();
}

// Reads 'case NAME', 'points ...', 'pixels ...' in that order; any other line
// (but comments and blank lines) makes the whole table one failing row.
inline std::vector<ReferenceRow> ReadReferenceTable(const std::string& path) {
    std::vector<ReferenceRow> rows;
    std::ifstream file(path);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        // Drops the rows read so far, so a damaged table never passes for a shorter one. A file
        // that cannot be opened ends up here with line number 0.
        return std::vector<ReferenceRow>{{"unreadable_reference_file",
                                          {},
                                          {},
                                          path + ":" + std::to_string(lineNumber) + ": " + why}};
    };
    enum class Expect { Case, Points, Pixels } expect = Expect::Case;
    while (std::getline(file, line)) {
        ++lineNumber;
        // Only a truly empty line or a '#' in the first column is skipped; an indented comment or
        // a line of spaces counts as unexpected.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::vector<Pixel> values;
        if (key == "case" && expect == Expect::Case && !rest.empty()) {
            rows.push_back({rest, {}, {}, {}});
            expect = Expect::Points;
        } else if (key == "points" && expect == Expect::Points && ParsePixels(rest, values)) {
            rows.back().points = values;
            expect = Expect::Pixels;
        } else if (key == "pixels" && expect == Expect::Pixels && ParsePixels(rest, values)) {
            rows.back().pixels.insert(values.begin(), values.end());
            expect = Expect::Case;
        } else {
            return fail("unexpected line '" + line.substr(0, 40) + "'");
        }
    }
    // Catches a file that ends in the middle of a case, which the loop alone would accept.
    if (rows.empty() || expect != Expect::Case) {
        return fail("no case, or a case without its points and pixels");
    }
    return rows;
}

// Test names allow letters, digits and '_' only, and must be unique.
inline std::string TestName(const std::string& caseName, const std::set<std::string>& taken) {
    std::string name;
    for (const char c : caseName) {
        // The cast matters: isalnum is undefined for negative char values, which non-ASCII bytes
        // can be.
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            // Each run of other characters shrinks to one '_', with none at the start: "dx=-3,
            // dy=7" becomes "dx_3_dy_7".
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    if (name.empty()) {
        name = "case";
    }
    std::string unique = name;
    // Counts up until the name is free, since a suffixed name may itself be taken: "dx=3, dy=7"
    // after the example above becomes "dx_3_dy_7_2". The caller has to add the result to the set.
    for (int n = 2; taken.contains(unique); ++n) {
        unique = name + "_" + std::to_string(n);
    }
    return unique;
}

// Made when the tests are listed; without the shared data, one row that skips.
inline std::vector<ReferenceRow> ReferenceRows() {
    const auto path = SharedDataFile(kWideLineReferenceFile);
    if (!path) {
        return {{"no_shared_data", {}, {}, {}}};
    }
    std::vector<ReferenceRow> rows = ReadReferenceTable(*path);
    std::set<std::string> taken;
    for (ReferenceRow& row : rows) {
        row.name = TestName(row.name, taken);
        taken.insert(row.name);
    }
    return rows;
}

// Relies on ReferenceRows having already made the names valid and unique.
inline std::string ReferenceRowName(const ::testing::TestParamInfo<ReferenceRow>& row) {
    return row.param.name;
}

}  // namespace tarvel::reference
