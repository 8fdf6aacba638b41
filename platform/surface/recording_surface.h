#pragma once
// The recording surface: keeps every call as a value, a display list that
// tests compare and the plot window plays back onto its image. No Qt.

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "surface.h"

namespace tarvel {

// One struct per surface operation, holding its arguments.
struct SelectStockObjectCall {
    StockObject object = StockObject::BlackPen;
    friend bool operator==(const SelectStockObjectCall&, const SelectStockObjectCall&) = default;
};
struct SelectObjectCall {
    Pen pen;
    friend bool operator==(const SelectObjectCall&, const SelectObjectCall&) = default;
};
struct MoveToCall {
    int x = 0;
    int y = 0;
    friend bool operator==(const MoveToCall&, const MoveToCall&) = default;
};
struct LineToCall {
    int x = 0;
    int y = 0;
    friend bool operator==(const LineToCall&, const LineToCall&) = default;
};
struct RectangleCall {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const RectangleCall&, const RectangleCall&) = default;
};
struct EllipseCall {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const EllipseCall&, const EllipseCall&) = default;
};
struct TextOutAtCall {
    int x = 0;
    int y = 0;
    std::string text;
    friend bool operator==(const TextOutAtCall&, const TextOutAtCall&) = default;
};
struct MessageBeepCall {
    BeepType type = BeepType::Exclamation;
    friend bool operator==(const MessageBeepCall&, const MessageBeepCall&) = default;
};
struct SleepCall {
    int milliseconds = 0;
    friend bool operator==(const SleepCall&, const SleepCall&) = default;
};

// One recorded call: compare with ==, pick out with std::get_if.
using SurfaceCall =
    std::variant<SelectStockObjectCall, SelectObjectCall, MoveToCall, LineToCall, RectangleCall,
                 EllipseCall, TextOutAtCall, MessageBeepCall, SleepCall>;

// Reads like the call: "LineTo(370,370)", "SelectObject(pen solid 2 0x00ffff)",
// "SelectStockObject(BlackPen)", "TextOutAt(200,10,\"DONE: Plotted 100 points\")",
// "Sleep(5)", "MessageBeep(48)".
std::string ToString(const SurfaceCall& call);
// One call per line, for messages that show a whole display list.
std::string ToString(const std::vector<SurfaceCall>& calls);

// Streams a call as ToString does. gtest prints a SurfaceCall with its own
// variant printer, which shows the alternative's name and then this text.
std::ostream& operator<<(std::ostream& out, const SurfaceCall& call);

// Performs one recorded call on `surface`.
void Replay(const SurfaceCall& call, Surface& surface);

class RecordingSurface : public Surface {
  public:
    void SelectStockObject(StockObject object) override;
    void SelectObject(const Pen& pen) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void TextOutAt(int x, int y, const std::string& text) override;
    void MessageBeep(BeepType type) override;
    void Sleep(int milliseconds) override;

    const std::vector<SurfaceCall>& Calls() const { return m_calls; }
    // Hands the display list over and starts an empty one.
    std::vector<SurfaceCall> TakeCalls();

  private:
    std::vector<SurfaceCall> m_calls;
};

}  // namespace tarvel
