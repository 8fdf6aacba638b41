/*
 * Stores drawing calls as variant values in call order, and turns such values back into text or
 * into calls on another surface. Both directions go through std::visit, with Describe building the
 * text and Perform making the call. Recording draws nothing and keeps no pen or position of its
 * own, so a LineTo makes sense only after the calls before it in the list.
 */
#include "recording_surface.h"

#include <initializer_list>
#include <ostream>
#include <utility>

namespace tarvel {

namespace {

// Six hex digits from bit 23 down, so the top byte is left out. The order is blue, green, red:
// ColorFromRgb(255, 128, 0) reads 0x0080ff.
std::string HexColor(ColorRef color) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += kDigits[(color >> shift) & 0xFu];
    }
    return text;
}

std::string StyleText(PenStyle style) {
    switch (style) {
        case PenStyle::Solid:
            return "solid";
        case PenStyle::Dot:
            return "dot";
    }
    // Reached by a value outside the named styles, which then shows as its number.
    return std::to_string(static_cast<int>(style));
}

std::string StockText(StockObject object) {
    switch (object) {
        case StockObject::WhiteBrush:
            return "WhiteBrush";
        case StockObject::BlackPen:
            return "BlackPen";
    }
    return std::to_string(static_cast<int>(object));
}

std::string QuotedText(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // Escapes the quote and the backslash so that the end of the text stays clear: a"b becomes
        // "a\"b". Other characters, a newline included, pass unchanged.
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string Numbers(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) {
        // The text is empty only before the first number, so this puts commas between values and
        // none at the ends: {200, 10} gives 200,10.
        if (!text.empty()) {
            text += ",";
        }
        text += std::to_string(value);
    }
    return text;
}

// Needs an overload for each alternative of SurfaceCall, as Perform does; std::visit does not
// compile when one is missing, so a new call type has to be added to both.
struct Describe {
    std::string operator()(const SelectStockObjectCall& c) const {
        return "SelectStockObject(" + StockText(c.object) + ")";
    }
    std::string operator()(const SelectObjectCall& c) const {
        return "SelectObject(pen " + StyleText(c.pen.style) + " " + std::to_string(c.pen.width) +
               " " + HexColor(c.pen.color) + ")";
    }
    std::string operator()(const MoveToCall& c) const {
        return "MoveTo(" + Numbers({c.x, c.y}) + ")";
    }
    std::string operator()(const LineToCall& c) const {
        return "LineTo(" + Numbers({c.x, c.y}) + ")";
    }
    std::string operator()(const RectangleCall& c) const {
        return "Rectangle(" + Numbers({c.left, c.top, c.right, c.bottom}) + ")";
    }
    std::string operator()(const EllipseCall& c) const {
        return "Ellipse(" + Numbers({c.left, c.top, c.right, c.bottom}) + ")";
    }
    std::string operator()(const TextOutAtCall& c) const {
        return "TextOutAt(" + Numbers({c.x, c.y}) + "," + QuotedText(c.text) + ")";
    }
    std::string operator()(const MessageBeepCall& c) const {
        return "MessageBeep(" + std::to_string(static_cast<int>(c.type)) + ")";
    }
    std::string operator()(const SleepCall& c) const {
        return "Sleep(" + std::to_string(c.milliseconds) + ")";
    }
};

struct Perform {
    // A reference, so the surface has to outlive the visit; Replay() builds a Perform for a single
    // call.
    Surface& surface;
    void operator()(const SelectStockObjectCall& c) const { surface.SelectStockObject(c.object); }
    void operator()(const SelectObjectCall& c) const { surface.SelectObject(c.pen); }
    void operator()(const MoveToCall& c) const { surface.MoveTo(c.x, c.y); }
    void operator()(const LineToCall& c) const { surface.LineTo(c.x, c.y); }
    void operator()(const RectangleCall& c) const {
        surface.Rectangle(c.left, c.top, c.right, c.bottom);
    }
    void operator()(const EllipseCall& c) const {
        surface.Ellipse(c.left, c.top, c.right, c.bottom);
    }
    void operator()(const TextOutAtCall& c) const { surface.TextOutAt(c.x, c.y, c.text); }
    void operator()(const MessageBeepCall& c) const { surface.MessageBeep(c.type); }
    void operator()(const SleepCall& c) const { surface.Sleep(c.milliseconds); }
};

}  // namespace

std::string ToString(const SurfaceCall& call) {
    return std::visit(Describe{}, call);
}

// The last call ends in a newline too, and an empty list gives an empty string.
std::string ToString(const std::vector<SurfaceCall>& calls) {
    std::string text;
    for (const SurfaceCall& call : calls) {
        text += ToString(call);
        text += '\n';
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const SurfaceCall& call) {
    return out << ToString(call);
}

// Carries out one call without the pen or position that earlier ones set, so replay a list from
// its start and in order. Don't replay a RecordingSurface's Calls() onto itself: each call appends
// to the vector being walked.
void Replay(const SurfaceCall& call, Surface& surface) {
    std::visit(Perform{surface}, call);
}

void RecordingSurface::SelectStockObject(StockObject object) {
    m_calls.emplace_back(SelectStockObjectCall{object});
}

void RecordingSurface::SelectObject(const Pen& pen) {
    m_calls.emplace_back(SelectObjectCall{pen});
}

void RecordingSurface::MoveTo(int x, int y) {
    m_calls.emplace_back(MoveToCall{x, y});
}

void RecordingSurface::LineTo(int x, int y) {
    m_calls.emplace_back(LineToCall{x, y});
}

void RecordingSurface::Rectangle(int left, int top, int right, int bottom) {
    m_calls.emplace_back(RectangleCall{left, top, right, bottom});
}

void RecordingSurface::Ellipse(int left, int top, int right, int bottom) {
    m_calls.emplace_back(EllipseCall{left, top, right, bottom});
}

// The record holds its own copy of the text, so the caller's string may change or go afterwards.
// Empty text is recorded as well.
void RecordingSurface::TextOutAt(int x, int y, const std::string& text) {
    m_calls.emplace_back(TextOutAtCall{x, y, text});
}

void RecordingSurface::MessageBeep(BeepType type) {
    m_calls.emplace_back(MessageBeepCall{type});
}

// Returns at once; a wait can happen only when the call is replayed on a surface that sleeps.
void RecordingSurface::Sleep(int milliseconds) {
    m_calls.emplace_back(SleepCall{milliseconds});
}

// Moves the list out and leaves an empty one in a single step. The new list does not repeat the
// pen or position last set, so a list taken midway through a drawing depends on the one before it.
std::vector<SurfaceCall> RecordingSurface::TakeCalls() {
    return std::exchange(m_calls, {});
}

}  // namespace tarvel
