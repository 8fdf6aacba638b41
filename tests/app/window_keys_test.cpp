// Ctrl+D and Ctrl+E open their windows wherever the dialog's focus is, an
// edit box included, and leave the box as it was. (On X11 a line edit takes
// both as its own keys; the offscreen platform has no such keys, so the
// end-to-end explorer scenario presses Ctrl+E in the r box on a real X server.)
#include <cctype>
#include <string>

#include "dialog_fixture.h"
#include "explorer_window.h"
#include "orbit_window.h"

namespace tarvel {
namespace {

struct WindowKeyRow {
    const char* what;
    int focus;  // the control that has the keyboard
    Qt::Key key;
};

class WindowKeys : public DialogTest, public testing::WithParamInterface<WindowKeyRow> {};

TEST_P(WindowKeys, OpenTheirWindowAndLeaveTheBoxAsItWas) {
    const WindowKeyRow& row = GetParam();
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QWidget* focus = dlg->Control(row.focus);
    focus->setFocus();
    const auto* edit = qobject_cast<QLineEdit*>(focus);
    if (edit != nullptr) {
        QTest::keyClick(focus, Qt::Key_Home);
    }
    const QString before = edit != nullptr ? edit->text() : QString();

    QTest::keyClick(focus, row.key, Qt::ControlModifier);

    QWidget* opened = row.key == Qt::Key_D ? static_cast<QWidget*>(dlg->m_pOrbitWindow.get())
                                           : static_cast<QWidget*>(dlg->m_pExplorerWindow.get());
    ASSERT_NE(opened, nullptr) << row.what;
    EXPECT_TRUE(opened->isVisible()) << row.what;
    if (edit != nullptr) {
        EXPECT_EQ(edit->text(), before) << row.what;
        EXPECT_EQ(edit->cursorPosition(), 0) << row.what;
    }
    EXPECT_TRUE(services.messages.empty()) << row.what;
}

INSTANTIATE_TEST_SUITE_P(DialogFocus, WindowKeys,
                         testing::Values(WindowKeyRow{"Ctrl+D in the r box", IDC_R, Qt::Key_D},
                                         WindowKeyRow{"Ctrl+D in the x(0) box", IDC_X0, Qt::Key_D},
                                         WindowKeyRow{"Ctrl+E in the r box", IDC_R, Qt::Key_E},
                                         WindowKeyRow{"Ctrl+E in the step box", IDC_HORZSTEP,
                                                      Qt::Key_E},
                                         WindowKeyRow{"Ctrl+E on Exit (OK)", IDOK, Qt::Key_E}),
                         [](const testing::TestParamInfo<WindowKeyRow>& row) {
                             std::string name;
                             for (const char c : std::string(row.param.what)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace tarvel
