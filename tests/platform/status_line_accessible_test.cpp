/*
 * Checks through Qt's accessibility interface that a painted status line appears as one more child
 * after a window's real child widgets. The fixture gives StatusLineAccessible one callback for the
 * text and one for the rectangle, so a test can change the text member and see it through an
 * interface it fetched earlier. Deleting the object must take the extra child away and leave the
 * label.
 */
#include "status_line_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QWidget>
#include <memory>

namespace tarvel {

namespace {

// A window with one widget child and a painted status line 20 pixels high.
class StatusLineWindow : public ::testing::Test {
  protected:
    StatusLineWindow() {
        line = new StatusLineAccessible(
            window, [this] { return text; }, [] { return QRect(0, 80, 200, 20); });
        new QLabel(QStringLiteral("a child"), &window);
        window.setGeometry(50, 60, 200, 100);
    }
    QAccessibleInterface* Window() { return QAccessible::queryAccessibleInterface(&window); }

    // Declared before window and so destroyed after it: the text callback reads this member
    // through the captured this.
    QString text = QStringLiteral("r = 3.5   x = 0.5");
    QWidget window;
    StatusLineAccessible* line;
};

TEST_F(StatusLineWindow, IsTheWindowsLastChildAndReadsTheText) {
    QAccessibleInterface* accessible = Window();
    ASSERT_EQ(accessible->childCount(), 2);
    QAccessibleInterface* status = accessible->child(1);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), "r = 3.5   x = 0.5");
    EXPECT_EQ(accessible->indexOfChild(status), 1);
    EXPECT_EQ(status->parent(), accessible);
    EXPECT_EQ(accessible->child(0)->role(), QAccessible::StaticText);

    text = QStringLiteral("period 2");
    EXPECT_EQ(status->text(QAccessible::Value), "period 2") << "read when asked, never stale";
    EXPECT_EQ(status->rect().size(), QSize(200, 20));
}

TEST_F(StatusLineWindow, GoneWithItsOwnerLeavingTheWindowsOwnChildren) {
    QAccessibleInterface* accessible = Window();
    delete line;
    EXPECT_EQ(accessible->childCount(), 1);
    EXPECT_EQ(accessible->child(1), nullptr);
}

}  // namespace

}  // namespace tarvel
