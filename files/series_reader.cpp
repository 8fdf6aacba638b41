#include "series_reader.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "decimal_scan.h"
#include "utf8_path.h"

namespace tarvel {

namespace {

constexpr char kEndOfText = '\x1A';

// Hands out the lines of a series file the way text mode reads them: the
// carriage return of a CR LF pair is gone before the lines are cut, so a pair
// that meets the 255-character limit still counts as a line end.
class TextModeLines {
  public:
    explicit TextModeLines(std::string_view bytes) : m_bytes(bytes) {}

    // The next line, line feed included; false at the end of the text.
    bool Next(std::string& line) {
        line.clear();
        while (line.size() < static_cast<std::size_t>(SERIES_LINE_CHARS) &&
               m_pos < m_bytes.size()) {
            char c = m_bytes[m_pos++];
            if (c == kEndOfText) {
                m_pos = m_bytes.size();
                break;
            }
            if (c == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
                c = '\n';
                ++m_pos;
            }
            line += c;
            if (c == '\n') {
                break;
            }
        }
        return !line.empty();
    }

  private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

// The number of a line scanned like "%d %f". A NUL character, which ends the
// text of a C string scanned with "%d %f", stops this scan too: it is neither white space
// nor part of a number.
std::optional<float> ScanLineValue(std::string_view line) {
    const auto integer = ScanInt(line);
    if (!integer) {
        return std::nullopt;
    }
    const auto value = ScanFloat(line, integer->end);
    if (!value) {
        return std::nullopt;
    }
    return value->value;
}

}  // namespace

std::vector<double> ReadSeriesPoints(std::string_view bytes) {
    TextModeLines lines(bytes);
    std::vector<double> points;
    std::string line;
    // Kept across lines and groups: a line without a number repeats it.
    float value = 0.0f;
    while (points.size() < static_cast<std::size_t>(SERIES_MAX_POINTS)) {
        float sum = 0.0f;
        for (int i = 0; i < SERIES_GROUP_LINES; ++i) {
            if (!lines.Next(line)) {
                return points;  // an unfinished group is dropped
            }
            if (const auto scanned = ScanLineValue(line)) {
                value = *scanned;
            }
            sum = sum + value;
        }
        const float mean = sum / static_cast<float>(SERIES_GROUP_LINES);
        points.push_back(static_cast<double>(mean) / 20.0 + 0.5);
    }
    return points;
}

std::optional<std::vector<double>> ReadSeriesFile(const std::string& path) {
    const std::filesystem::path file = PathFromUtf8(path);
    // A folder opens for reading on POSIX and then fails every read; it is no
    // file to read.
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream.is_open()) {
        return std::nullopt;
    }
    constexpr std::size_t kChunk = 64 * 1024;
    std::string bytes;
    while (bytes.size() < SERIES_MAX_BYTES) {
        const std::size_t wanted = std::min(kChunk, SERIES_MAX_BYTES - bytes.size());
        const std::size_t held = bytes.size();
        bytes.resize(held + wanted);
        stream.read(bytes.data() + held, static_cast<std::streamsize>(wanted));
        const auto got = static_cast<std::size_t>(stream.gcount());
        bytes.resize(held + got);
        if (got < wanted) {
            break;  // end of file, or a read error, which ends the file there
        }
    }
    return ReadSeriesPoints(bytes);
}

}  // namespace tarvel
