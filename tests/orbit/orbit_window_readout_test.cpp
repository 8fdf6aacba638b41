// What the orbit window reads out of a column: over the diagram and over the
// lambda strip, where the orbit leaves [0, 1] above r = 4, and the x(0) the
// diagram starts from.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <string>

#include "orbit_picture.h"
#include "orbit_window.h"
#include "orbit_window_fixture.h"

namespace tarvel {
namespace {

QPoint InStrip(const OrbitWindow& window, int column) {
    return window.StripRect().topLeft() + QPoint(column, OrbitWindow::kStripHeight / 2);
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

TEST_F(OrbitWindowTest, HoveringTheStripReadsRAndLambda) {
    QTest::mouseMove(window.get(), InStrip(*window, ColumnOfR(3.2)));
    EXPECT_TRUE(StartsWith(Status(), "r = 3.2   period 2   \u03bb = -0.")) << Status();
    QTest::mouseMove(window.get(), InStrip(*window, ColumnOfR(3.9)));
    EXPECT_TRUE(StartsWith(Status(), "r = 3.9   chaotic   \u03bb = 0.")) << Status();
    EXPECT_NE(Status().find("x(0) = 0.9   1000 + 1000 iterations"), std::string::npos) << Status();
}

// The decimals of the λ a status line reads; -1 without one.
int LambdaDecimals(const std::string& status) {
    const std::string label = "\u03bb = ";
    const auto at = status.find(label);
    if (at == std::string::npos) {
        return -1;
    }
    const auto end = status.find(' ', at + label.size());
    const std::string shown = status.substr(at + label.size(), end - at - label.size());
    const auto point = shown.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(shown.size() - point - 1);
}

// A chaotic column's λ, from 1000 values, has the digits its error
// supports; a cycle's is exact and keeps four.
TEST_F(OrbitWindowTest, LambdaShowsOnlyTheDigitsItsErrorSupports) {
    QTest::mouseMove(window.get(), InStrip(*window, ColumnOfR(3.2)));
    EXPECT_EQ(LambdaDecimals(Status()), 4) << Status();
    QTest::mouseMove(window.get(), InStrip(*window, ColumnOfR(3.83)));
    EXPECT_TRUE(StartsWith(Status(), "r = 3.83   period 3   ")) << Status();
    EXPECT_EQ(LambdaDecimals(Status()), 4) << Status();
    QTest::mouseMove(window.get(), InStrip(*window, ColumnOfR(3.9)));
    EXPECT_TRUE(StartsWith(Status(), "r = 3.9   chaotic   ")) << Status();
    EXPECT_GE(LambdaDecimals(Status()), 1) << Status();
    EXPECT_LE(LambdaDecimals(Status()), 2) << Status();
}

TEST_F(OrbitWindowTest, AboveFourAColumnSaysWhereItsOrbitLeavesTheUnitInterval) {
    Key(Qt::Key_Right, 6);
    ASSERT_TRUE(WaitForDiagram());
    ASSERT_GT(window->View().rMax, 4.6);
    // From 0.9 at r = 4.49: 0.40410, then 1.0812.
    const int escaped = ColumnOfR(4.49);
    const int inside = ColumnOfR(3.9);
    const std::string escapes = "escapes [0, 1] at step 2   x(0) = 0.9   1000 + 1000 iterations";
    QTest::mouseMove(window.get(), At(escaped, 10));
    EXPECT_TRUE(StartsWith(Status(), "r = 4.49   x = 0.965   " + escapes)) << Status();
    QTest::mouseMove(window.get(), InStrip(*window, escaped));
    EXPECT_TRUE(StartsWith(Status(), "r = 4.49   " + escapes)) << Status();
    EXPECT_EQ(Status().find("\u03bb"), std::string::npos) << Status();

    // Marked apart in the diagram (where nothing was counted) and all down
    // the strip; a column that stays inside is not.
    const QImage picture = window->grab().toImage();
    const QRect area = window->DiagramRect();
    const QRect strip = window->StripRect();
    const auto colour = [&](int x, int y) { return picture.pixel(x, y) | 0xff000000; };
    EXPECT_EQ(colour(area.left() + escaped, area.top() + 10), kOrbitEscapeColour);
    for (const int row : {0, OrbitWindow::kStripHeight / 2, OrbitWindow::kStripHeight - 1}) {
        EXPECT_EQ(colour(strip.left() + escaped, strip.top() + row), kOrbitEscapeColour) << row;
    }
    EXPECT_NE(colour(area.left() + inside, area.top() + 10), kOrbitEscapeColour);
    EXPECT_NE(colour(strip.left() + inside, strip.top() + 1), kOrbitEscapeColour);
}

}  // namespace
}  // namespace tarvel
