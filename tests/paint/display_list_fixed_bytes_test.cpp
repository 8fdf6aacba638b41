// The display list's bytes of one small scene, fixed: the writer must give
// exactly the bytes written out field by field in small_scene_bytes.inc, and
// the reader must give the scene back from them. The page's reader is held to
// the same bytes (tests/web/canvas_painter_test.js), so a change of the
// format on one side fails here or there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "paint_serial.h"
#include "recording_painter.h"

namespace tarvel {

namespace {

constexpr const char* kSmallSceneHex =
#include "small_scene_bytes.inc"
    ;

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

class NoMetrics final : public TextMetrics {
  public:
    int TextWidth(const std::string&) const override { return 0; }
    int TextHeight() const override { return 0; }
    int TextAscent() const override { return 0; }
    std::string ElidedText(const std::string& text, int) const override { return text; }
};

// Two pixels, the second half transparent, behind a stride of three.
const std::uint32_t kPixels[] = {0xff102030, 0x80a0b0c0, 0xdeadbeef};

DisplayList SmallScene() {
    const NoMetrics metrics;
    RecordingPainter painter(metrics);
    painter.Save();
    painter.SetPen({PaintRgb(0x2060d0), 1, LineStyle::Dash});
    painter.SetBrush(SolidBrush(PaintRgb(0xc8302c)));
    painter.SetAntialiasing(true);
    painter.ClipRect({0, 0, 40, 30});
    painter.FillRect({1, 2, 3, 4}, WithAlpha(PaintRgb(0x2060d0), 40));
    painter.DrawLine({0.5, -1.5}, {12, 7});
    const PaintPoint polyline[] = {{0, 0}, {3.125, 4}};
    painter.DrawPolyline(polyline);
    const PaintPoint polygon[] = {{1, 1}, {5, 1}, {3, 4}};
    painter.DrawPolygon(polygon);
    painter.DrawRect({2, 3, 10, 5});
    painter.DrawEllipse({5, 6}, 4, 4.5);
    painter.DrawPie({1, 1, 8, 8}, 90, 180);
    const PaintImageView image{kPixels, 2, 1, 3, false};
    painter.DrawImage({0, 0, 4, 2}, image, image.Whole());
    painter.DrawImage({4, 0, 2, 1}, image, {1, 0, 1, 1});
    painter.DrawTextIn({0, 0, 80, 13}, {HAlign::Right, VAlign::Middle}, "\u03bb = 0.25");
    painter.DrawTextAt({3, 14}, "r");
    painter.Restore();
    return painter.TakeList();
}

}  // namespace

TEST(DisplayListFixedBytes, WriterGivesTheBytesWrittenOutFieldByField) {
    EXPECT_EQ(ToHex(SerialiseDisplayList(SmallScene())), kSmallSceneHex);
}

TEST(DisplayListFixedBytes, ReaderGivesTheSceneBackFromThem) {
    const std::vector<std::uint8_t> bytes = FromHex(kSmallSceneHex);
    const std::optional<DisplayList> list = ParseDisplayList(bytes);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, SmallScene());
}

}  // namespace tarvel
