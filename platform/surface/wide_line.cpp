#include "wide_line.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <utility>

namespace tarvel {
namespace {

using Int64 = std::int64_t;
using UInt64 = std::uint64_t;

struct Point {
    Int64 x = 0;
    Int64 y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Columns from..to of one row, both inclusive.
struct Span {
    Int64 from = 0;
    Int64 to = 0;
};

// The few spans one row collects: the body's (at most two) and the end blocks'.
struct RowSpans {
    std::array<Span, 4> items{};
    std::size_t count = 0;

    void Add(Span span) {
        if (span.from <= span.to && count < items.size()) {
            items[count++] = span;
        }
    }
};

// Orders the first `count` items. A row holds at most four, and std::sort's
// unrolled start on arrays this small trips GCC 12's -Warray-bounds.
template <typename T, std::size_t N, typename Less>
void SortFirst(std::array<T, N>& items, std::size_t count, Less less) {
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) {
            std::swap(items[j], items[j - 1]);
        }
    }
}

// An edge of the body, from its upper end to its lower end (from.y < to.y).
struct Edge {
    Point from;
    Point to;
};

// An unsigned 128-bit value as two halves: enough to compare products of
// squared 32-bit distances exactly, without a compiler extension.
struct UInt128 {
    UInt64 high = 0;
    UInt64 low = 0;
    friend auto operator<=>(const UInt128&, const UInt128&) = default;
};

UInt128 MultiplyWide(UInt64 a, UInt64 b) {
    constexpr UInt64 kLowHalf = 0xffffffffu;
    const UInt64 lowLow = (a & kLowHalf) * (b & kLowHalf);
    const UInt64 lowHigh = (a & kLowHalf) * (b >> 32);
    const UInt64 highLow = (a >> 32) * (b & kLowHalf);
    const UInt64 highHigh = (a >> 32) * (b >> 32);
    const UInt64 middle = (lowLow >> 32) + (lowHigh & kLowHalf) + (highLow & kLowHalf);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & kLowHalf)};
}

// A difference of two ints: below 2^32 in magnitude.
UInt64 Magnitude(Int64 value) {
    return value < 0 ? static_cast<UInt64>(-value) : static_cast<UInt64>(value);
}

// width * along / hypot(along, across), rounded up, exactly: the smallest k
// with k^2 (along^2 + across^2) >= width^2 along^2. Both distances are below
// 2^32, so their squares fit in 64 bits and the products in 128.
Int64 RoundedUpShare(UInt64 width, UInt64 along, UInt64 across) {
    const UInt64 alongSquared = along * along;
    const UInt64 acrossSquared = across * across;
    UInt64 k = 0;
    while (k < width &&
           MultiplyWide(k * k, acrossSquared) < MultiplyWide(width * width - k * k, alongSquared)) {
        ++k;
    }
    return static_cast<Int64>(k);
}

// The pen vector: the segment's perpendicular of the pen's length, pointing
// toward larger x (larger y for a horizontal segment), each axis rounded away
// from zero to whole pixels.
Point PenVector(Int64 dx, Int64 dy, Int64 width) {
    const UInt64 alongX = Magnitude(dy);
    const UInt64 alongY = Magnitude(dx);
    const Int64 vx = RoundedUpShare(static_cast<UInt64>(width), alongX, alongY);
    const Int64 vy = RoundedUpShare(static_cast<UInt64>(width), alongY, alongX);
    // Toward larger x, the perpendicular of a segment falling to the right
    // (or rising to the left) points up.
    const bool up = (dx > 0 && dy > 0) || (dx < 0 && dy < 0);
    return {vx, up ? -vy : vy};
}

Edge MakeEdge(Point a, Point b) {
    return a.y <= b.y ? Edge{a, b} : Edge{b, a};
}

// The parallelogram's edges: the end points moved by -trunc(v / 2) on one side
// and by v - trunc(v / 2) on the other, so the side toward larger x gets the
// larger half of an odd pen vector.
std::array<Edge, 4> BodyEdges(Point p, Point q, Int64 width) {
    const Point v = PenVector(q.x - p.x, q.y - p.y, width);
    const Point near{-(v.x / 2), -(v.y / 2)};
    const Point far{v.x - v.x / 2, v.y - v.y / 2};
    const Point p0{p.x + near.x, p.y + near.y};
    const Point q0{q.x + near.x, q.y + near.y};
    const Point q1{q.x + far.x, q.y + far.y};
    const Point p1{p.x + far.x, p.y + far.y};
    return {MakeEdge(p0, q0), MakeEdge(q0, q1), MakeEdge(q1, p1), MakeEdge(p1, p0)};
}

// The first column whose point lies at or right of the edge on row y, for
// from.y <= y < to.y: from.x + t * run / d rounded up, t = y - from.y. Taking
// the slope as q + r / d (0 <= r < d) keeps t * r below d^2, and d is an edge's
// height: at most 2^32 - 1, so d^2 fits in 64 bits.
Int64 CrossingColumn(const Edge& edge, Int64 y) {
    const Int64 d = edge.to.y - edge.from.y;
    const Int64 run = edge.to.x - edge.from.x;
    Int64 q = run / d;
    Int64 r = run % d;
    if (r < 0) {
        r += d;
        --q;
    }
    const Int64 t = y - edge.from.y;
    const UInt64 product = static_cast<UInt64>(t) * static_cast<UInt64>(r);
    const UInt64 divisor = static_cast<UInt64>(d);
    const Int64 share = static_cast<Int64>(product / divisor + (product % divisor != 0 ? 1 : 0));
    return edge.from.x + t * q + share;
}

// The body's spans on row y: an edge holds the rows from its upper end up to,
// not including, its lower end; each pair of crossings, left to right, bounds
// the points from the left one (included) to the right one (excluded).
void AddBodySpans(const std::array<Edge, 4>& edges, Int64 y, RowSpans& spans) {
    std::array<Int64, 4> crossings{};
    std::size_t count = 0;
    for (const Edge& edge : edges) {
        if (edge.from.y <= y && y < edge.to.y) {
            crossings[count++] = CrossingColumn(edge, y);
        }
    }
    SortFirst(crossings, count, [](Int64 a, Int64 b) { return a < b; });
    for (std::size_t i = 0; i + 1 < count; i += 2) {
        spans.Add({crossings[i], crossings[i + 1] - 1});
    }
}

// Joins the row's overlapping or touching spans, clips them to left..right
// and hands them over from left to right.
void EmitRow(RowSpans& spans, Int64 y, Int64 left, Int64 right, const WideLineSpanSink& sink) {
    SortFirst(spans.items, spans.count,
              [](const Span& a, const Span& b) { return a.from < b.from; });
    auto emit = [&](Span span) {
        span.from = std::max(span.from, left);
        span.to = std::min(span.to, right);
        if (span.from <= span.to) {
            sink(y, span.from, span.to);
        }
    };
    if (spans.count == 0) {
        return;
    }
    Span current = spans.items[0];
    for (std::size_t i = 1; i < spans.count; ++i) {
        const Span& next = spans.items[i];
        if (next.from <= current.to + 1) {
            current.to = std::max(current.to, next.to);
        } else {
            emit(current);
            current = next;
        }
    }
    emit(current);
}

}  // namespace

void RasteriseWideLine(int x0, int y0, int x1, int y1, int width, const WideLineClip& clip,
                       const WideLineSpanSink& span) {
    if (clip.right <= clip.left || clip.bottom <= clip.top) {
        return;
    }
    const Int64 penWidth = std::clamp(width, kWideLineMinWidth, kWideLineMaxWidth);
    const Int64 back = penWidth / 2;
    const std::array<Point, 2> ends{Point{x0, y0}, Point{x1, y1}};
    const bool hasBody = ends[0] != ends[1];
    const std::array<Edge, 4> edges =
        hasBody ? BodyEdges(ends[0], ends[1], penWidth) : std::array<Edge, 4>{};

    // Every row of the blocks and the body, narrowed to the clip's rows.
    Int64 top = std::min(ends[0].y, ends[1].y) - back;
    Int64 bottom = std::max(ends[0].y, ends[1].y) - back + penWidth - 1;
    if (hasBody) {
        for (const Edge& edge : edges) {
            top = std::min(top, edge.from.y);
            bottom = std::max(bottom, edge.to.y - 1);
        }
    }
    top = std::max<Int64>(top, clip.top);
    bottom = std::min<Int64>(bottom, Int64{clip.bottom} - 1);

    for (Int64 y = top; y <= bottom; ++y) {
        RowSpans spans;
        for (const Point& end : ends) {
            if (end.y - back <= y && y <= end.y - back + penWidth - 1) {
                spans.Add({end.x - back, end.x - back + penWidth - 1});
            }
        }
        if (hasBody) {
            AddBodySpans(edges, y, spans);
        }
        EmitRow(spans, y, clip.left, Int64{clip.right} - 1, span);
    }
}

}  // namespace tarvel
