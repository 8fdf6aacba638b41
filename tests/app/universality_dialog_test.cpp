// The dialog opens the one Universality window with Ctrl+U wherever its focus
// is (a line edit on X11 would clear its line) and from its menu, and the
// window measures on its own: the dialog's boxes and messages stay as they
// were.
#include <QMenu>
#include <string>

#include "dialog_fixture.h"
#include "spin_until.h"
#include "universality_window.h"

namespace tarvel {
namespace {

struct UniversalityKeyRow {
    const char* what;
    int focus;  // the control that has the keyboard
};

class UniversalityKey : public DialogTest,
                        public testing::WithParamInterface<UniversalityKeyRow> {};

TEST_P(UniversalityKey, OpensTheWindowAndLeavesTheBoxAsItWas) {
    const UniversalityKeyRow& row = GetParam();
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QWidget* focus = dlg->Control(row.focus);
    focus->setFocus();
    const auto* edit = qobject_cast<QLineEdit*>(focus);
    const QString before = edit != nullptr ? edit->text() : QString();

    QTest::keyClick(focus, Qt::Key_U, Qt::ControlModifier);

    UniversalityWindow* opened = dlg->m_pUniversalityWindow.get();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_EQ(opened->parentWidget(), nullptr);
    if (edit != nullptr) {
        EXPECT_EQ(edit->text(), before);
    }
    EXPECT_TRUE(services.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(DialogFocus, UniversalityKey,
                         testing::Values(UniversalityKeyRow{"InTheRBox", IDC_R},
                                         UniversalityKeyRow{"InTheStepBox", IDC_HORZSTEP},
                                         UniversalityKeyRow{"OnExitOK", IDOK}),
                         [](const testing::TestParamInfo<UniversalityKeyRow>& row) {
                             return std::string(row.param.what);
                         });

// The item follows the explorer's; closed and opened again, it is
// the same window, with what it has measured.
TEST_F(DialogTest, UniversalityMenuItemRaisesTheOneWindow) {
    const QList<QAction*> actions = dlg->SystemMenu()->actions();
    ASSERT_GE(actions.size(), 3);
    QAction* item = actions[actions.size() - 3];
    EXPECT_EQ(item->text(), "&Universality...\tCtrl+U");

    item->trigger();
    UniversalityWindow* first = dlg->m_pUniversalityWindow.get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(SpinUntil([&] { return !first->Measuring(); }));
    first->close();
    item->trigger();
    EXPECT_EQ(dlg->m_pUniversalityWindow.get(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->Measuring());
    EXPECT_EQ(Text(IDC_R), "3.8");
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace tarvel
