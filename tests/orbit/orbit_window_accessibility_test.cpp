// What a screen reader gets from the orbit diagram window: its caption, the
// diagram in words, and the status line as text that follows the mouse and
// the keys.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <memory>

#include "orbit_link.h"
#include "orbit_window.h"
#include "spin_until.h"

namespace tarvel {

namespace {

class NoDialog : public OrbitDiagramLink {
  public:
    double X0() const override { return 0.9; }
    void SetR(double) override {}
    void RunPlanePlot() override {}
};

TEST(OrbitWindowAccessibility, NamesDescribesAndReadsTheStatusLine) {
    NoDialog link;
    auto window = std::make_unique<OrbitWindow>(link);
    window->resize(900, 500);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Orbit Diagram: r from 2.5 to 4");
    EXPECT_EQ(accessible->text(QAccessible::Description),
              "Orbit diagram, r from 2.5 to 4, x from 0 to 1, 1000 + 1000 iterations");

    ASSERT_GE(accessible->childCount(), 1);
    QAccessibleInterface* status = accessible->child(accessible->childCount() - 1);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), window->StatusText());
    EXPECT_TRUE(status->text(QAccessible::Name).contains("1000 + 1000 iterations"));

    // The description names the diagram on screen: the new counts once their
    // diagram is in.
    QTest::keyClick(window.get(), Qt::Key_Plus);
    EXPECT_TRUE(SpinUntil([&] {
        return accessible->text(QAccessible::Description) ==
               "Orbit diagram, r from 2.5 to 4, x from 0 to 1, 2000 + 2000 iterations";
    })) << accessible->text(QAccessible::Description).toStdString();

    const QPoint middle = window->DiagramRect().center();
    QTest::mouseMove(window.get(), middle);
    // The move reaches the window through the event loop.
    EXPECT_TRUE(SpinUntil([&] { return status->text(QAccessible::Name).startsWith("r = "); }))
        << status->text(QAccessible::Name).toStdString();
    EXPECT_EQ(status->rect().size(), QSize(900, OrbitWindow::kStatusHeight));
}

}  // namespace

}  // namespace tarvel
