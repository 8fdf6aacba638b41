/*
 * Runs a fixed script of drawing calls on a RecordingSurface and checks what it keeps: the order,
 * the arguments, the printed text, and that replaying the list on a second recorder gives an equal
 * list. DrawEveryCall and kEveryCallText are a pair, the script and its expected text line by
 * line, so a call added to one needs its line in the other.
 */
#include "recording_surface.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tarvel {

namespace {

// Every operation once, in an order no renderer uses, with the text each
// call reads as.
void DrawEveryCall(Surface& dc) {
    dc.SelectStockObject(StockObject::WhiteBrush);
    dc.SelectObject(Pen{PenStyle::Solid, 2, 0x00FFFF});
    dc.MoveTo(10, 370);
    dc.LineTo(370, 370);
    dc.Rectangle(3, 98, 7, 102);
    dc.Ellipse(186, 366, 194, 374);
    dc.TextOutAt(200, 10, "DONE: Plotted 100 points");
    dc.SelectObject(Pen{PenStyle::Dot, 1, 0x646464});
    dc.SelectStockObject(StockObject::BlackPen);
    dc.MessageBeep(BeepType::Exclamation);
    dc.MessageBeep(BeepType::Asterisk);
    dc.Sleep(5);
    // The shift gives 16777216, so the last call covers negative and eight-digit coordinates; a
    // printer that dropped the sign or shortened the number would miss the expected text.
    dc.LineTo(-3, -(1 << 24));
}

const std::vector<std::string> kEveryCallText = {
    "SelectStockObject(WhiteBrush)",
    "SelectObject(pen solid 2 0x00ffff)",
    "MoveTo(10,370)",
    "LineTo(370,370)",
    "Rectangle(3,98,7,102)",
    "Ellipse(186,366,194,374)",
    "TextOutAt(200,10,\"DONE: Plotted 100 points\")",
    "SelectObject(pen dot 1 0x646464)",
    "SelectStockObject(BlackPen)",
    "MessageBeep(48)",
    "MessageBeep(64)",
    "Sleep(5)",
    "LineTo(-3,-16777216)",
};

std::vector<std::string> Texts(const std::vector<SurfaceCall>& calls) {
    std::vector<std::string> texts;
    for (const SurfaceCall& call : calls) {
        texts.push_back(ToString(call));
    }
    return texts;
}

TEST(RecordingSurface, KeepsEveryCallInOrderAsReadableValues) {
    RecordingSurface recording;
    DrawEveryCall(recording);
    EXPECT_EQ(Texts(recording.Calls()), kEveryCallText);
}

TEST(RecordingSurface, CallsCarryTheirArguments) {
    RecordingSurface recording;
    DrawEveryCall(recording);
    const auto& calls = recording.Calls();
    ASSERT_EQ(calls.size(), kEveryCallText.size());
    // The indexes follow DrawEveryCall's order from 0, so inserting a call there shifts them. The
    // outer parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(calls[1], (SurfaceCall{SelectObjectCall{Pen{PenStyle::Solid, 2, 0x00FFFF}}}));
    EXPECT_EQ(calls[4], (SurfaceCall{RectangleCall{3, 98, 7, 102}}));
    EXPECT_EQ(calls[6], (SurfaceCall{TextOutAtCall{200, 10, "DONE: Plotted 100 points"}}));
    // get_if gives null when the call is another alternative, so the assertion has to come before
    // the pointer is read.
    const auto* pause = std::get_if<SleepCall>(&calls[11]);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->milliseconds, 5);
    const auto* beep = std::get_if<MessageBeepCall>(&calls[10]);
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->type, BeepType::Asterisk);
}

TEST(RecordingSurface, CallsPrintAsTheyRead) {
    std::ostringstream out;
    out << SurfaceCall{LineToCall{370, 370}};
    EXPECT_EQ(out.str(), "LineTo(370,370)");
    EXPECT_EQ(ToString(SurfaceCall{TextOutAtCall{0, 0, "say \"hi\"\\"}}),
              "TextOutAt(0,0,\"say \\\"hi\\\"\\\\\")");
    // gtest names the alternative and prints its value the same way.
    EXPECT_THAT(::testing::PrintToString(SurfaceCall{SleepCall{5}}),
                ::testing::HasSubstr("Sleep(5)"));
}

TEST(RecordingSurface, ReplayPerformsEachCallOnAnotherSurface) {
    RecordingSurface source;
    DrawEveryCall(source);
    RecordingSurface copy;
    for (const SurfaceCall& call : source.Calls()) {
        Replay(call, copy);
    }
    EXPECT_EQ(copy.Calls(), source.Calls());
}

TEST(RecordingSurface, TakeCallsHandsTheListOverAndStartsAfresh) {
    RecordingSurface recording;
    recording.Sleep(5);
    // The list leaves the recorder here, which must then be empty yet usable: the next MoveTo
    // makes a list of one, not two.
    const std::vector<SurfaceCall> taken = recording.TakeCalls();
    EXPECT_EQ(taken, std::vector<SurfaceCall>{SleepCall{5}});
    EXPECT_TRUE(recording.Calls().empty());
    recording.MoveTo(1, 1);
    EXPECT_EQ(recording.Calls().size(), 1u);
}

TEST(RecordingSurface, ListPrintsOneCallPerLine) {
    EXPECT_EQ(ToString(std::vector<SurfaceCall>{MoveToCall{0, 95}, LineToCall{1004, 95}}),
              "MoveTo(0,95)\nLineTo(1004,95)\n");
}

}  // namespace

}  // namespace tarvel
