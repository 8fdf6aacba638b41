// The dialog's own system menu, the About box and the application object.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include "about_dlg.h"
#include "dialog_fixture.h"
#include "modal_dialog.h"
#include "tarvel_app.h"

namespace tarvel {

namespace {

TEST_F(DialogTest, SystemMenuEndsWithSeparatorAndAbout) {
    const QList<QAction*> actions = dlg->SystemMenu()->actions();
    // Stops the test on a short menu, because the index size() - 2 below would be negative.
    ASSERT_GE(actions.size(), 2);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    EXPECT_EQ(actions.back()->text(), "&About tarvel...");
}

// Goes through the menu action rather than building the box directly, so the link between the two
// is tested as well.
TEST_F(DialogTest, AboutItemOpensTheAboutBox) {
    dlg->show();
    QString caption;
    QStringList texts;
    // Has to exist before the action is triggered. It only gathers the caption and label texts;
    // they are compared after the trigger returns.
    const WhenModal<QDialog> aboutBox([&](QDialog* about) {
        caption = about->windowTitle();
        for (auto* label : about->findChildren<QLabel*>()) {
            texts << label->text();
        }
    });
    dlg->SystemMenu()->actions().back()->trigger();
    EXPECT_EQ(caption, "About tarvel");
    EXPECT_TRUE(texts.contains("tarvel Version 1.0"));
}

TEST(AboutBox, OkHasTheFocusAndEnterCloses) {
    CAboutDlg about;
    about.show();
    // The key goes to whichever widget holds the focus, so Enter is tested as a user would press
    // it right after the box opens.
    QWidget* ok = about.focusWidget();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(qobject_cast<QPushButton*>(ok)->text(), "OK");
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(Application, RunsTheDialogAndWritesNoSettings) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    // Set before the application object is created, so settings stored under the user's
    // configuration directory would land in the empty temporary one.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());

    FakeServices services;
    CtarvelApp app(services);
    // Waits for the main dialog that InitInstance opens and clicks a wave run in it, so the check
    // for stored files covers a session with a real run.
    const WhenModal<QDialog> mainDialog([&services](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "MERIDAX 1.0  (tarvel)");
        // Its boxes are modal to it alone; the dialog itself blocks no window.
        EXPECT_EQ(services.mainWindow, dialog);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        qobject_cast<QAbstractButton*>(dialog->findChild<QWidget*>("IDC_RUN_WAVE"))->click();
    });
    EXPECT_FALSE(app.InitInstance());
    // The services must not keep pointing at the dialog once InitInstance has returned.
    EXPECT_EQ(services.mainWindow, nullptr);

    qputenv("XDG_CONFIG_HOME", previous);
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "nothing may be stored";
}

}  // namespace

}  // namespace tarvel
