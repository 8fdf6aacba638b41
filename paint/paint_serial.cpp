/*
 * Turns a display list into one run of bytes and back, call by call. Writer and Reader mirror each
 * other: what one appends, the other must take in the same order and width, since nothing in the
 * bytes marks where a field starts. Writing stores the call's variant index and then its fields;
 * parsing makes an empty call from that index and fills it in. Both sides build a table of images
 * in order of first use, so an image's number means the same to both. A failed read sets a flag
 * that stays set, and the parser then gives up the whole list.
 */
#include "paint_serial.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace tarvel {

namespace {

// Appends values to a growing buffer. The order of the calls is the format, so a change here needs
// the same change in Reader.
class Writer {
  public:
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t value) { bytes.push_back(value); }
    void U32(std::uint32_t value) {
        // Shifting the value, rather than copying its memory, gives the low byte first on any
        // machine: 258 (0x0102) becomes 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    // A negative number goes out as its two's complement, so -1 is ff ff ff ff; Reader::I32 turns
    // it back.
    void I32(int value) { U32(static_cast<std::uint32_t>(value)); }
    void F64(double value) {
        std::uint64_t bits = 0;
        // The bit pattern is copied, not converted, so fractions and the sign of zero come back
        // exactly. 1.0 is 0x3ff0000000000000 and is written as six zero bytes, then f0 3f.
        std::memcpy(&bits, &value, sizeof bits);
        for (int shift = 0; shift < 64; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    void Colour(PaintColour c) {
        U8(c.red);
        U8(c.green);
        U8(c.blue);
        U8(c.alpha);
    }
    void Point(PaintPoint p) {
        F64(p.x);
        F64(p.y);
    }
    void Rect(const PaintRect& r) {
        F64(r.x);
        F64(r.y);
        F64(r.width);
        F64(r.height);
    }
    void Pixels(const PixelRect& r) {
        I32(r.x);
        I32(r.y);
        I32(r.width);
        I32(r.height);
    }
    // The count comes first so the reader can check and reserve before it reads a point; each
    // point then takes 16 bytes. An empty list is just four zero bytes.
    void Points(const std::vector<PaintPoint>& points) {
        U32(static_cast<std::uint32_t>(points.size()));
        for (const PaintPoint& p : points) {
            Point(p);
        }
    }
    // The count is in bytes, not characters, and no terminator follows: a two-byte UTF-8 letter is
    // written as 02 00 00 00 and its two bytes.
    void Text(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
};

// Takes values from the front of the bytes. After the first failure each number reads as 0 and the
// position stays put, so callers can read several fields in a row and test `ok` once, before they
// rely on a value.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    // Goes from true to false once and never back: each update also requires the old value.
    bool ok = true;
    bool AtEnd() const { return m_at == m_bytes.size(); }
    std::size_t Left() const { return m_bytes.size() - m_at; }

    std::uint8_t U8() {
        if (!Has(1)) {
            return 0;
        }
        return m_bytes[m_at++];
    }
    std::uint32_t U32() {
        if (!Has(4)) {
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<std::uint32_t>(m_bytes[m_at++]) << (8 * i);
        }
        return value;
    }
    // Reads 0 after a failure, as U32 does, so a zero alone does not tell a failed read from a
    // stored zero.
    int I32() {
        const std::uint32_t bits = U32();
        std::int32_t value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    double F64() {
        if (!Has(8)) {
            return 0;
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits |= static_cast<std::uint64_t>(m_bytes[m_at++]) << (8 * i);
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // Only 0 and 1 are accepted; a 2 clears `ok`, although the byte has been consumed.
    bool Bool() {
        const std::uint8_t value = U8();
        ok = ok && value <= 1;
        return value == 1;
    }
    // `last` must be the highest enumerator and the values must run from 0 without gaps, since the
    // upper bound is the only test. With LineStyle::Dash (2), bytes 0 to 2 pass and 3 clears `ok`.
    // The cast value is meaningful only while `ok` holds.
    template <typename Enum>
    Enum EnumOf(Enum last) {
        const std::uint8_t value = U8();
        ok = ok && value <= static_cast<std::uint8_t>(last);
        return static_cast<Enum>(value);
    }
    PaintColour Colour() {
        PaintColour c;
        c.red = U8();
        c.green = U8();
        c.blue = U8();
        c.alpha = U8();
        return c;
    }
    PaintPoint Point() {
        // x is read into a local first, to match the order in which Writer::Point wrote the two.
        const double x = F64();
        return {x, F64()};
    }
    PaintRect Rect() {
        PaintRect r;
        r.x = F64();
        r.y = F64();
        r.width = F64();
        r.height = F64();
        return r;
    }
    PixelRect Pixels() {
        PixelRect r;
        r.x = I32();
        r.y = I32();
        r.width = I32();
        r.height = I32();
        return r;
    }
    std::vector<PaintPoint> Points() {
        const std::uint32_t count = U32();
        std::vector<PaintPoint> points;
        // A point is two float64, 16 bytes. Checking the count against the bytes left before
        // reserving keeps a false count from asking for a huge allocation: a count of 1000 with
        // 160 bytes left fails here.
        if (!Has(static_cast<std::size_t>(count) * 16)) {
            return points;
        }
        points.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            points.push_back(Point());
        }
        return points;
    }
    std::string Text() {
        const std::uint32_t size = U32();
        if (!Has(size)) {
            return {};
        }
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), size);
        m_at += size;
        return text;
    }

  private:
    // Must come before each read that moves m_at. It fails for too few bytes and also after an
    // earlier failure, even when enough bytes remain.
    bool Has(std::size_t count) {
        ok = ok && count <= Left();
        return ok;
    }

    std::span<const std::uint8_t> m_bytes;
    // Never passes the end of m_bytes; otherwise the unsigned subtraction in Left would wrap to a
    // huge number.
    std::size_t m_at = 0;
};

// Most pixels an image in a list may claim: the reader checks the bytes are
// there before it allocates.
constexpr std::uint64_t kMaxImagePixels = std::numeric_limits<std::int32_t>::max() / 4;

// Images are told apart by address, so two equal copies are written twice, while one shared copy
// is written once. For draws of A, B, A the indices are 0, 1, 0, and pixels follow only the first
// two. The list being written holds the images, so the addresses in `images` stay valid.
void WriteImage(Writer& out, const paint_op::Image& op, std::vector<const PaintImage*>& images) {
    out.Rect(op.target);
    out.Pixels(op.source);
    std::uint32_t index = 0;
    while (index < images.size() && images[index] != op.image.get()) {
        ++index;
    }
    out.U32(index);
    // An index equal to the table's size announces a new image, whose size, flag and pixels follow
    // at once.
    if (index == images.size()) {
        images.push_back(op.image.get());
        const PaintImage empty;
        // A null image is written as a 0 by 0 one and takes a table entry like any other, so it
        // reads back as an empty image instead of null.
        const PaintImage& image = op.image ? *op.image : empty;
        out.I32(image.width);
        out.I32(image.height);
        out.U8(image.opaque ? 1 : 0);
        // No pixel count is written: the reader works it out as width times height, so `pixels`
        // must hold exactly that many words.
        for (const std::uint32_t pixel : image.pixels) {
            out.U32(pixel);
        }
    }
}

std::optional<paint_op::Image> ReadImage(Reader& in,
                                         std::vector<std::shared_ptr<const PaintImage>>& images) {
    paint_op::Image op;
    op.target = in.Rect();
    op.source = in.Pixels();
    const std::uint32_t index = in.U32();
    // With two images known, 0 and 1 name them, 2 introduces the next, and 3 or more is refused.
    if (!in.ok || index > images.size()) {
        return std::nullopt;
    }
    if (index < images.size()) {
        op.image = images[index];
        return op;
    }
    auto image = std::make_shared<PaintImage>();
    image->width = in.I32();
    image->height = in.I32();
    image->opaque = in.Bool();
    // Negative sizes must go before the casts below, which would turn them into huge unsigned
    // numbers.
    if (!in.ok || image->width < 0 || image->height < 0) {
        return std::nullopt;
    }
    const std::uint64_t count =
        static_cast<std::uint64_t>(image->width) * static_cast<std::uint64_t>(image->height);
    // The product of two non-negative int32 values fits in 64 bits. The pixel cap is tested first,
    // so that count * 4 cannot wrap when it is compared with the bytes left.
    if (count > kMaxImagePixels || count * 4 > in.Left()) {
        return std::nullopt;
    }
    image->pixels.resize(static_cast<std::size_t>(count));
    for (std::uint32_t& pixel : image->pixels) {
        pixel = in.U32();
    }
    // The table takes its share before `image` is moved from; the other way round it would store a
    // null pointer.
    images.push_back(image);
    op.image = std::move(image);
    return op;
}

// Finds the alternative for a run-time index by trying I = 0, 1, 2 and so on, since a variant can
// only be built from an index known at compile time. Index 7 gives an empty Line; with 16
// alternatives, 16 and above give nothing.
template <std::size_t I = 0>
std::optional<PaintOp> EmptyOpOfIndex(std::size_t index) {
    if constexpr (I < std::variant_size_v<PaintOp>) {
        if (index == I) {
            return PaintOp(std::in_place_index<I>);
        }
        return EmptyOpOfIndex<I + 1>(index);
    } else {
        return std::nullopt;
    }
}

}  // namespace

std::vector<std::uint8_t> SerialiseDisplayList(const DisplayList& list) {
    Writer out;
    std::vector<const PaintImage*> images;
    for (const PaintOp& op : list) {
        out.U8(static_cast<std::uint8_t>(op.index()));
        std::visit(
            [&](const auto& call) {
                using Call = std::decay_t<decltype(call)>;
                // Save and Restore match no branch, so their opcode is all that is written. A new
                // call that has fields needs a branch here and in ParseDisplayList: without one it
                // still compiles, but its fields are dropped.
                if constexpr (std::is_same_v<Call, paint_op::SetPen>) {
                    out.Colour(call.pen.colour);
                    out.F64(call.pen.width);
                    out.U8(static_cast<std::uint8_t>(call.pen.style));
                } else if constexpr (std::is_same_v<Call, paint_op::SetBrush>) {
                    out.U8(call.brush.fills ? 1 : 0);
                    out.Colour(call.brush.colour);
                } else if constexpr (std::is_same_v<Call, paint_op::SetAntialiasing>) {
                    out.U8(call.on ? 1 : 0);
                } else if constexpr (std::is_same_v<Call, paint_op::ClipRect> ||
                                     std::is_same_v<Call, paint_op::Rect>) {
                    out.Rect(call.rect);
                } else if constexpr (std::is_same_v<Call, paint_op::FillRect>) {
                    out.Rect(call.rect);
                    out.Colour(call.colour);
                } else if constexpr (std::is_same_v<Call, paint_op::Line>) {
                    out.Point(call.from);
                    out.Point(call.to);
                } else if constexpr (std::is_same_v<Call, paint_op::Polyline> ||
                                     std::is_same_v<Call, paint_op::Polygon>) {
                    out.Points(call.points);
                } else if constexpr (std::is_same_v<Call, paint_op::Ellipse>) {
                    out.Point(call.centre);
                    out.F64(call.radiusX);
                    out.F64(call.radiusY);
                } else if constexpr (std::is_same_v<Call, paint_op::Pie>) {
                    out.Rect(call.box);
                    out.F64(call.startDegrees);
                    out.F64(call.spanDegrees);
                } else if constexpr (std::is_same_v<Call, paint_op::Image>) {
                    WriteImage(out, call, images);
                } else if constexpr (std::is_same_v<Call, paint_op::Text>) {
                    out.Rect(call.box);
                    out.U8(static_cast<std::uint8_t>(call.align.horizontal));
                    out.U8(static_cast<std::uint8_t>(call.align.vertical));
                    out.Text(call.text);
                } else if constexpr (std::is_same_v<Call, paint_op::TextAt>) {
                    out.Point(call.baseline);
                    out.Text(call.text);
                }
            },
            op);
    }
    // A member is not moved implicitly on return, so without the move the whole buffer would be
    // copied.
    return std::move(out.bytes);
}

std::optional<DisplayList> ParseDisplayList(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    DisplayList list;
    std::vector<std::shared_ptr<const PaintImage>> images;
    // The end of the bytes is looked for only between calls, so ending inside a call is a failure.
    // No bytes at all give an empty list.
    while (in.ok && !in.AtEnd()) {
        std::optional<PaintOp> op = EmptyOpOfIndex(in.U8());
        if (!op) {
            return std::nullopt;
        }
        // Needed beside `in.ok`: ReadImage can refuse an index or a size that was itself read
        // without error.
        bool read = true;
        std::visit(
            [&](auto& call) {
                using Call = std::decay_t<decltype(call)>;
                if constexpr (std::is_same_v<Call, paint_op::SetPen>) {
                    call.pen.colour = in.Colour();
                    call.pen.width = in.F64();
                    // The last enumerator is named here and for the alignments below; one added
                    // after it would be refused until these arguments change.
                    call.pen.style = in.EnumOf(LineStyle::Dash);
                } else if constexpr (std::is_same_v<Call, paint_op::SetBrush>) {
                    call.brush.fills = in.Bool();
                    call.brush.colour = in.Colour();
                } else if constexpr (std::is_same_v<Call, paint_op::SetAntialiasing>) {
                    call.on = in.Bool();
                } else if constexpr (std::is_same_v<Call, paint_op::ClipRect> ||
                                     std::is_same_v<Call, paint_op::Rect>) {
                    call.rect = in.Rect();
                } else if constexpr (std::is_same_v<Call, paint_op::FillRect>) {
                    call.rect = in.Rect();
                    call.colour = in.Colour();
                } else if constexpr (std::is_same_v<Call, paint_op::Line>) {
                    call.from = in.Point();
                    call.to = in.Point();
                } else if constexpr (std::is_same_v<Call, paint_op::Polyline> ||
                                     std::is_same_v<Call, paint_op::Polygon>) {
                    call.points = in.Points();
                } else if constexpr (std::is_same_v<Call, paint_op::Ellipse>) {
                    call.centre = in.Point();
                    call.radiusX = in.F64();
                    call.radiusY = in.F64();
                } else if constexpr (std::is_same_v<Call, paint_op::Pie>) {
                    call.box = in.Rect();
                    call.startDegrees = in.F64();
                    call.spanDegrees = in.F64();
                } else if constexpr (std::is_same_v<Call, paint_op::Image>) {
                    std::optional<paint_op::Image> image = ReadImage(in, images);
                    read = image.has_value();
                    if (image) {
                        call = std::move(*image);
                    }
                } else if constexpr (std::is_same_v<Call, paint_op::Text>) {
                    call.box = in.Rect();
                    call.align.horizontal = in.EnumOf(HAlign::Right);
                    call.align.vertical = in.EnumOf(VAlign::Bottom);
                    call.text = in.Text();
                } else if constexpr (std::is_same_v<Call, paint_op::TextAt>) {
                    call.baseline = in.Point();
                    call.text = in.Text();
                }
            },
            *op);
        // Tested before the call is stored, so a call filled with the zeros of failed reads never
        // enters the list.
        if (!read || !in.ok) {
            return std::nullopt;
        }
        list.push_back(std::move(*op));
    }
    if (!in.ok) {
        return std::nullopt;
    }
    return list;
}

}  // namespace tarvel
