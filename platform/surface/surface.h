#pragma once
// The drawing surface the renderers draw on: the few device-context operations
// they use, with the device context's conventions.
//
// Coordinates are integer device pixels from the client area's top-left, y
// down. LineTo draws from the current position up to, not including, (x, y)
// and moves there. Rectangle and Ellipse outline in the current pen, fill with
// the white brush, cover left..right-1 x top..bottom-1 and leave the current
// position alone. TextOutAt draws black text on an opaque white box with its
// top-left corner at (x, y).
//
// The names of pens, stock objects and beeps are our own (Solid for the
// device's PS_SOLID, BlackPen for BLACK_PEN ...), and the text call is
// TextOutAt, so the macros of a Windows header never meet them. The values
// are the device's.

#include <cstdint>
#include <string>

namespace tarvel {

// A COLORREF: 0x00BBGGRR.
using ColorRef = std::uint32_t;

enum class PenStyle { Solid = 0, Dot = 2 };

// A pen is a plain value. The default is the black stock pen: solid, 1 pixel.
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    ColorRef color = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class StockObject { WhiteBrush = 0, BlackPen = 7 };

// The two beeps of the plane plot, by the values of the device's icon types.
enum class BeepType { Exclamation = 0x30, Asterisk = 0x40 };

class Surface {
  public:
    virtual ~Surface() = default;

    virtual void SelectStockObject(StockObject object) = 0;
    virtual void SelectObject(const Pen& pen) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void TextOutAt(int x, int y, const std::string& text) = 0;
    virtual void MessageBeep(BeepType type) = 0;
    virtual void Sleep(int milliseconds) = 0;
};

}  // namespace tarvel
