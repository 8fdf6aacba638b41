// libFuzzer target for the series file reader and the points file made from
// what it reads. Besides the sanitizers' checks it asserts:
//  - at most 400 points, and at most one per ten bytes (a line has a byte);
//  - a point is infinite or NaN only when the text holds a number beyond the
//    float range (an exponent, or 38 digits in a row: ten 37-digit values
//    still sum below the float maximum); NaN arises where one
//    group's running sum meets both infinities, and is kept: it is what the
//    sums give, and the plot and the points file handle it;
//  - lines ended by CR LF read the same as lines ended by LF;
//  - the points file has the title line and min(count, 50) rows, each ended
//    by CR LF, and no line feed without its carriage return.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "points_file.h"
#include "series_reader.h"

namespace tarvel {

namespace {

bool SamePoints(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameValue(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// Whether the text may hold a number beyond the float range.
bool MayHoldAHugeNumber(std::string_view text) {
    int digitsInARow = 0;
    for (const char c : text) {
        if (c == 'e' || c == 'E') {
            return true;
        }
        digitsInARow = (c >= '0' && c <= '9') ? digitsInARow + 1 : 0;
        if (digitsInARow >= 38) {
            return true;
        }
    }
    return false;
}

void CheckPointsFile(std::string_view title, const std::vector<double>& points, int multipleRuns) {
    const int count = static_cast<int>(points.size());
    const std::string file =
        FormatPointsFile(title, count, multipleRuns, points.data(), points.data(), points.data());
    std::size_t lines = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\n') {
            Check(i > 0 && file[i - 1] == '\r', "every line feed follows a carriage return");
            ++lines;
        }
    }
    Check(file.size() >= 2 && file.compare(file.size() - 2, 2, "\r\n") == 0,
          "the file ends with CR LF");
    std::size_t titleLines = 1;
    const std::string_view shownTitle = title.substr(0, title.find('\0'));
    for (const char c : shownTitle) {
        titleLines += c == '\n' ? 1 : 0;
    }
    const std::size_t rows = points.size() < 50 ? points.size() : 50;
    Check(lines == titleLines + rows, "title line and at most 50 rows");
}

}  // namespace

}  // namespace tarvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<double> points = ReadSeriesPoints(bytes);

    Check(points.size() <= 400, "at most 400 points");
    Check(points.size() * 10 <= size, "ten lines of at least a byte each per point");
    bool anyNonFinite = false;
    for (const double point : points) {
        anyNonFinite = anyNonFinite || !std::isfinite(point);
    }
    Check(!anyNonFinite || MayHoldAHugeNumber(bytes), "infinity or NaN only from a huge number");

    // The same text with every carriage return taken out and every line feed
    // written as CR LF reads the same as with line feeds alone.
    std::string lf;
    std::string crlf;
    for (const char c : bytes) {
        if (c == '\r') {
            continue;
        }
        lf += c;
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    Check(SamePoints(ReadSeriesPoints(lf), ReadSeriesPoints(crlf)), "CR LF reads as LF");

    const std::string_view title = bytes.substr(0, bytes.size() < 40 ? bytes.size() : 40);
    CheckPointsFile(title, points, 0);
    CheckPointsFile(title, points, 1);
    return 0;
}
