#pragma once
// The drawing surface the renderers draw on: the few device-context operations
// they use, with the device context's conventions.
//
// Coordinates are integer device pixels from the client area's top-left, y
// down. LineTo draws from the current position up to, not including, (x, y)
// and moves there. Rectangle and Ellipse outline in the current pen, fill with
// the white brush, cover left..right-1 x top..bottom-1 and leave the current
// position alone. TextOut draws black text on an opaque white box with its
// top-left corner at (x, y).

#include <cstdint>
#include <string>

// A COLORREF: 0x00BBGGRR.
using ColorRef = std::uint32_t;

constexpr ColorRef ColorFromRgb(int r, int g, int b) {
    return static_cast<ColorRef>(r) | static_cast<ColorRef>(g) << 8 |
           static_cast<ColorRef>(b) << 16;
}

enum PenStyle { PS_SOLID = 0, PS_DOT = 2 };

// A pen is a plain value. The default is the black stock pen: solid, 1 pixel.
struct Pen {
    PenStyle style = PS_SOLID;
    int width = 1;
    ColorRef color = 0;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum StockObject { WHITE_BRUSH = 0, BLACK_PEN = 7 };

enum BeepType { MB_ICONEXCLAMATION = 0x30, MB_ICONASTERISK = 0x40 };

class Surface {
  public:
    virtual ~Surface() = default;

    virtual void SelectStockObject(StockObject object) = 0;
    virtual void SelectObject(const Pen& pen) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    virtual void TextOut(int x, int y, const std::string& text) = 0;
    virtual void MessageBeep(BeepType type) = 0;
    virtual void Sleep(int milliseconds) = 0;
};
