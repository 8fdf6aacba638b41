// The message boxes of the Qt services: caption, text, icon, keys and copy.
#include "message_box_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTest>
#include <ostream>
#include <string>

#include "application_name.h"
#include "services_qt.h"
#include "services_qt_test_support.h"
#include "services_test_rows.h"

namespace tarvel {

namespace {

using services_test::WhenModal;

struct MessageRow {
    const char* name;
    MessageKind kind;
    QMessageBox::Icon icon;
    const char* text;
};

// gtest finds this overload through the argument's namespace and prints the row's name in a
// failure instead of its raw bytes.
void PrintTo(const MessageRow& row, std::ostream* os) {
    *os << row.name;
}

class ShowMessageTest : public ::testing::TestWithParam<MessageRow> {};

TEST_P(ShowMessageTest, ShowsTheTextUnderTheApplicationsNameAndCopiesIt) {
    const MessageRow& row = GetParam();
    const QString caption = QString::fromStdString(ApplicationName());
    const QString text = QString::fromUtf8(row.text);
    // Emptied first, so that text left by an earlier row cannot pass for this row's copy.
    QGuiApplication::clipboard()->clear();
    QtServices services;
    // The handler has to exist before ShowMessage is called, as that call returns only after the
    // box has been closed from in here.
    WhenModal<QMessageBox> box([&](QMessageBox* message) {
        EXPECT_EQ(message->windowTitle(), caption);
        EXPECT_EQ(message->text(), text);
        // With Qt's automatic format, a text such as "<b>r</b>" could be taken for markup and lose
        // its tags.
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_EQ(message->icon(), row.icon);
        EXPECT_EQ(message->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QAbstractButton* ok = message->button(QMessageBox::Ok);
        if (ok == nullptr) {
            ADD_FAILURE() << "no OK button";
            // Closes the box by hand, since without an OK button nothing else here would end the
            // modal call. The return leaves only the handler, and the checks after ShowMessage
            // still run.
            message->done(0);
            return;
        }
        // Ctrl+C where the user's focus is, on the button: the box copies.
        QTest::keyClick(ok, Qt::Key_C, Qt::ControlModifier);
        // Copying must not close the box; the click below does that.
        EXPECT_TRUE(message->isVisible());
        ok->click();
    });
    services.ShowMessage(row.text, row.kind);
    EXPECT_TRUE(box.Handled());
    // The copy has the layout Windows message boxes use: caption, text and button names between
    // dashed rules, with three blanks after the button. The lines end in a bare newline.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("---------------------------\n") + caption +
                  QStringLiteral("\n---------------------------\n") + text +
                  QStringLiteral("\n---------------------------\n"
                                 "OK   \n"
                                 "---------------------------\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShowMessageTest,
    ::testing::Values(MessageRow{"notice: warning icon", MessageKind::Notice, QMessageBox::Warning,
                                 "Program Bug: Unknown Output Format"},
                      MessageRow{"error: critical icon", MessageKind::Error, QMessageBox::Critical,
                                 "Cannot Create text file"},
                      MessageRow{"markup and line breaks are shown as they are",
                                 MessageKind::Notice, QMessageBox::Warning,
                                 "x < 1 && <b>r</b>\nsecond line"}),
    [](const ::testing::TestParamInfo<MessageRow>& row) { return RowName(row.param.name); });

struct KeyRow {
    const char* name;
    Qt::Key key;
};

void PrintTo(const KeyRow& row, std::ostream* os) {
    *os << row.name;
}

class MessageKeyTest : public ::testing::TestWithParam<KeyRow> {};

// The key goes to the box itself, not to its button, so the box must handle it without the help of
// a focused button.
TEST_P(MessageKeyTest, ClosesTheBox) {
    QtServices services;
    WhenModal<QMessageBox> box([&](QMessageBox* message) {
        QTest::keyClick(message, GetParam().key);
        // A key that does nothing is reported, and the box is then closed so that the test fails
        // instead of hanging in ShowMessage.
        if (message->isVisible()) {
            ADD_FAILURE() << "the key left the box open";
            message->done(0);
        }
    });
    services.ShowMessage("Cannot Create text file", MessageKind::Error);
    EXPECT_TRUE(box.Handled());
}

INSTANTIATE_TEST_SUITE_P(Keys, MessageKeyTest,
                         ::testing::Values(KeyRow{"Return", Qt::Key_Return},
                                           KeyRow{"Escape", Qt::Key_Escape}),
                         [](const ::testing::TestParamInfo<KeyRow>& row) {
                             // gtest allows only letters, digits and underscores in test names, so
                             // the row's name goes through RowName here as in the table above.
                             return RowName(row.param.name);
                         });

}  // namespace

}  // namespace tarvel
