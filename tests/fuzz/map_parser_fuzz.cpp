// libFuzzer target for the formula parser and the map it makes. Besides the
// sanitizers' checks it asserts:
//  - a text gives a map or an error, never both or neither, and the same one
//    when read again;
//  - an error names a character of the text or the place just past its end,
//    counted from 1, and ends with " at " and that number (but for a blank
//    text and one over the length limit);
//  - a map's value and its dual value agree (both NaN, or equal) and its top
//    lies on its x interval, for x and r from the text's own bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "map_parser.h"
#include "unimodal_map.h"

namespace tarvel {

namespace {

// A double from up to eight bytes of the text, any bit pattern.
double BitsFrom(std::string_view bytes, std::size_t from) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8 && from + i < bytes.size(); ++i) {
        bits = bits << 8 | static_cast<unsigned char>(bytes[from + i]);
    }
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

}  // namespace tarvel

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedMap parsed = ParseMap(text);
    Check(parsed.map.has_value() == parsed.error.empty(), "a map or an error");
    const ParsedMap again = ParseMap(text);
    Check(again.error == parsed.error && again.position == parsed.position, "the same reading");

    if (!parsed.map) {
        if (size > static_cast<std::size_t>(kMaxFormulaLength)) {
            Check(parsed.position == kMaxFormulaLength + 1, "too long: past the limit");
            return 0;
        }
        Check(parsed.position >= 1 && static_cast<std::size_t>(parsed.position) <= size + 1,
              "the error's place in the text");
        if (text.find_first_not_of(" \t") == std::string_view::npos) {
            Check(parsed.error == "empty formula", "blank: empty");
            return 0;
        }
        const std::string suffix = " at " + std::to_string(parsed.position);
        Check(parsed.error.size() > suffix.size() &&
                  parsed.error.compare(parsed.error.size() - suffix.size(), suffix.size(),
                                       suffix) == 0,
              "the error ends with its place");
        return 0;
    }

    const UnimodalMap& map = *parsed.map;
    Check(map.HumpCount() >= 0, "humps counted");
    for (const double r : {0.5, 3.7, BitsFrom(text, 0)}) {
        for (const double x : {0.0, 0.5, 1.0, BitsFrom(text, 8)}) {
            const MapDual<double> dual = map.Evaluate(x, r);
            Check(SameValue(dual.value, map.Value(x, r)), "value and dual value agree");
        }
        const double top = map.CriticalPoint(r);
        const MapInterval interval = map.XInterval(r);
        Check(top >= interval.low && top <= interval.high, "the top on the interval");
    }
    return 0;
}
