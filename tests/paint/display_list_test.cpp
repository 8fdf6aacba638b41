/*
 * Sends one fixed sequence of paint calls through a recorder, then checks the resulting list three
 * ways: against the values passed in, by replaying it into a second recorder, and by writing it to
 * bytes and reading it back. The sequence is recorded afresh for each test through a small metrics
 * stub, so the tests share no mutable state. The byte tests also feed the reader shortened and
 * hand-built input, which it must answer with an empty optional instead of a partly filled call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "paint_serial.h"
#include "recording_painter.h"

namespace tarvel {

namespace {

// Metrics of a fixed-pitch font: 7 pixels a byte, 13 high.
class FixedMetrics final : public TextMetrics {
  public:
    int TextWidth(const std::string& text) const override {
        // Bytes are counted, not characters: a Greek letter that takes two bytes in UTF-8 is 14
        // pixels wide here.
        return 7 * static_cast<int>(text.size());
    }
    int TextHeight() const override { return 13; }
    int TextAscent() const override { return 10; }
    std::string ElidedText(const std::string& text, int width) const override {
        return TextWidth(text) <= width ? text : text.substr(0, width / 7) + "...";
    }
};

// A 3 x 2 image seen through a stride of 4 words (the fourth is padding).
const std::uint32_t kStridedPixels[] = {0xff102030, 0xff405060, 0xff708090, 0xdeadbeef,
                                        0x80a0b0c0, 0xffd0e0f0, 0xff000000, 0xdeadbeef};
// Rows start at words 0 and 4. A reader that used the width as stride would start the second row
// at the padding word 0xdeadbeef.
const PaintImageView kStridedImage{kStridedPixels, 3, 2, 4, false};

// Every call once, with values that a narrowing of any field would change:
// fractions, negatives, a huge coordinate, NaN-free doubles, UTF-8 text.
void PaintEveryCall(Painter& painter) {
    painter.Save();
    painter.SetPen(PaintPen{PaintColour{1, 2, 3, 4}, 0, LineStyle::Dash});
    painter.SetBrush(SolidBrush(PaintRgb(0xc8302c)));
    painter.SetAntialiasing(true);
    painter.ClipRect({-0.5, 2.25, 1e9, 17});
    painter.FillRect({1, 2, 3, 4}, WithAlpha(PaintRgb(0x2060d0), 40));
    painter.DrawLine({0.5, -1.5}, {1200, 700});
    // As a float, 1e-300 would become 0, and 3.125 would lose its fraction as an integer, so
    // either narrowing shows up as a changed list.
    const PaintPoint points[] = {{0, 0}, {3.125, 4}, {-7, 1e-300}};
    painter.DrawPolyline(points);
    painter.DrawPolygon(std::span(points, 2));
    painter.DrawRect({10, 20, 30, 40});
    painter.DrawEllipse({5, 6}, 4, 4.5);
    painter.DrawPie({1, 1, 8, 8}, 90, 180);
    // This piece starts at column 1 and spans both rows, so its source differs from that of the
    // next call while the image is the same.
    painter.DrawImage({0, 0, 6.5, 4}, kStridedImage, {1, 0, 2, 2});
    painter.DrawImage({7, 0, 3, 2}, kStridedImage, kStridedImage.Whole());
    painter.DrawTextIn({0, 0, 80, 13}, {HAlign::Right, VAlign::Middle}, "\u03bb = 0.25");
    painter.DrawTextAt({3, 14}, "r");
    // A polyline without points must still be recorded as a call and survive the round trip.
    painter.DrawPolyline({});
    painter.Restore();
}

DisplayList Record(void (*paint)(Painter&)) {
    const FixedMetrics metrics;
    RecordingPainter recorder(metrics);
    paint(recorder);
    return recorder.TakeList();
}

}  // namespace

TEST(DisplayList, RecordsEveryCallAsItsValuesAndReplaysThemInOrder) {
    const DisplayList list = Record(PaintEveryCall);
    // The indices used below are positions in PaintEveryCall, counted from 0 for Save. Inserting a
    // call there shifts them, and std::get throws when the position holds another kind of call.
    ASSERT_EQ(list.size(), 18u);
    EXPECT_EQ(std::get<paint_op::SetPen>(list[1]).pen,
              (PaintPen{PaintColour{1, 2, 3, 4}, 0, LineStyle::Dash}));
    EXPECT_EQ(std::get<paint_op::Polygon>(list[8]).points,
              (std::vector<PaintPoint>{{0, 0}, {3.125, 4}}));
    // The image is copied without its padding, once for both calls.
    const auto& piece = std::get<paint_op::Image>(list[12]);
    const auto& whole = std::get<paint_op::Image>(list[13]);
    EXPECT_EQ(piece.image, whole.image);
    // All six pixels are kept although the first call draws only part of them: words 0 to 2 and 4
    // to 6 of the source array.
    EXPECT_EQ(piece.image->pixels,
              (std::vector<std::uint32_t>{0xff102030, 0xff405060, 0xff708090, 0x80a0b0c0,
                                          0xffd0e0f0, 0xff000000}));
    EXPECT_FALSE(piece.image->opaque);

    const FixedMetrics metrics;
    RecordingPainter again(metrics);
    Replay(list, again);
    EXPECT_EQ(again.List(), list);
}

TEST(DisplayList, RecorderAnswersWithTheBackendsMetrics) {
    const FixedMetrics metrics;
    const RecordingPainter recorder(metrics, false);
    EXPECT_EQ(recorder.TextWidth("3.57"), 28);
    EXPECT_EQ(recorder.TextHeight(), 13);
    EXPECT_EQ(recorder.TextAscent(), 10);
    // The text is 21 bytes, so 147 pixels, over the 35 allowed; 35 / 7 keeps five bytes before the
    // dots.
    EXPECT_EQ(recorder.ElidedText("computing the diagram", 35), "compu...");
    EXPECT_FALSE(recorder.PixelDevice());
}

TEST(DisplayListBytes, RoundTripGivesTheSameList) {
    const DisplayList list = Record(PaintEveryCall);
    const std::vector<std::uint8_t> bytes = SerialiseDisplayList(list);
    const std::optional<DisplayList> read = ParseDisplayList(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, list);
    // The image read back is shared by both calls as it was recorded.
    EXPECT_EQ(std::get<paint_op::Image>((*read)[12]).image,
              std::get<paint_op::Image>((*read)[13]).image);
    EXPECT_EQ(SerialiseDisplayList(*read), bytes);
    // No bytes at all are a valid empty list, distinct from the empty optional that marks a failed
    // read.
    EXPECT_EQ(ParseDisplayList({}), DisplayList{});
}

// Cut anywhere, the bytes read either as the calls before the cut (a cut
// between calls) or as nothing: never a call with fields made up.
TEST(DisplayListBytes, CutBytesGiveTheWholeCallsBeforeTheCutOrNothing) {
    const DisplayList list = Record(PaintEveryCall);
    const std::vector<std::uint8_t> bytes = SerialiseDisplayList(list);
    std::size_t wholeLists = 0;
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        const auto read = ParseDisplayList(std::span(bytes.data(), size));
        if (read) {
            // Must stop the test, since std::equal below would run past the end of list if more
            // calls were read than recorded.
            ASSERT_LT(read->size(), list.size()) << size;
            EXPECT_TRUE(std::equal(read->begin(), read->end(), list.begin())) << size;
            ++wholeLists;
        }
    }
    // Each call's first byte starts a prefix that reads.
    EXPECT_EQ(wholeLists, list.size());
}

TEST(DisplayListBytes, RejectsWhatNoListSerialises) {
    // Builds one image call by hand with its numbers in little-endian order and no pixel data
    // after the flag.
    const auto imageCall = [](std::uint32_t index, int width, int height) {
        std::vector<std::uint8_t> bytes{
            static_cast<std::uint8_t>(PaintOp(paint_op::Image{}).index())};
        bytes.resize(bytes.size() + 4 * 8 + 4 * 4, 0);  // target and source
        for (const std::uint32_t word :
             {index, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)}) {
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<std::uint8_t>(word >> shift));
            }
        }
        bytes.push_back(1);  // opaque
        return bytes;
    };
    const std::uint8_t setPen = static_cast<std::uint8_t>(PaintOp(paint_op::SetPen{}).index());
    std::vector<std::uint8_t> badStyle{setPen, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f, 3};
    std::vector<std::uint8_t> goodStyle = badStyle;
    goodStyle.back() = 2;
    // Differs from badStyle only in the last byte, so its acceptance shows that the style alone
    // gets badStyle rejected.
    ASSERT_TRUE(ParseDisplayList(goodStyle));
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } rows[] = {
        {"unknown call", {static_cast<std::uint8_t>(std::variant_size_v<PaintOp>)}},
        {"line style beyond Dash", badStyle},
        {"antialiasing flag 2",
         {static_cast<std::uint8_t>(PaintOp(paint_op::SetAntialiasing{}).index()), 2}},
        {"image named before any is given", imageCall(1, 1, 1)},
        {"image of negative width", imageCall(0, -1, 1)},
        {"image larger than its bytes", imageCall(0, 1 << 16, 1 << 16)},
        {"polyline of more points than bytes",
         {static_cast<std::uint8_t>(PaintOp(paint_op::Polyline{}).index()), 0xff, 0xff, 0xff,
          0xff}},
    };
    // Sizes must be checked without overflow: 65536 x 65536 pixels is 2^32, which wraps to 0 in 32
    // bits and would seem to need no bytes. The unknown call uses the variant's size, one past its
    // last valid index.
    for (const auto& row : rows) {
        EXPECT_FALSE(ParseDisplayList(row.bytes)) << row.name;
    }
}

}  // namespace tarvel
