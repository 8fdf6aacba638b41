// The open and save dialogs of the Qt services, set up from the request and
// answered as a user would.
#include "file_dialog_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <ostream>
#include <string>

#include "services_qt.h"
#include "services_qt_test_support.h"
#include "services_test_rows.h"

namespace tarvel {

namespace {

using services_test::WhenModal;

// --- file dialogs ---

const char* const kPointsFilter = "TXT Files (*.txt) | *.txt | All Files (*.*) | *.* ||";
const char* const kSeriesFilter = "All Files (*.*)|*.*||";
const char* const kSeriesFolder = "C:\\Documents and Settings\\Brannoc\\My Documents\\climate";

FileDialogRequest PointsRequest(const QString& folder) {
    FileDialogRequest request;
    request.filter = kPointsFilter;
    request.defaultName = "POINTS.txt";
    request.defaultExtension = ".txt";
    request.initialFolder = folder.toStdString();
    request.overwritePrompt = true;
    return request;
}

FileDialogRequest SeriesRequest() {
    FileDialogRequest request;
    request.filter = kSeriesFilter;
    request.initialFolder = kSeriesFolder;
    request.fileMustExist = true;
    request.readOnlyBox = true;
    return request;
}

QStringList ComboTexts(QFileDialog* dialog) {
    QStringList texts;
    if (const auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo")) {
        for (int i = 0; i < combo->count(); ++i) {
            texts.append(combo->itemText(i));
        }
    }
    return texts;
}

// Types `name` into the dialog's file name box, unless it is null, and
// presses Enter there.
void EnterFileName(QFileDialog* dialog, const char* name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    if (edit == nullptr) {
        ADD_FAILURE() << "no file name box";
        dialog->reject();
        return;
    }
    edit->setFocus();  // as a user's click in the box does
    if (name != nullptr) {
        edit->setText(QString::fromUtf8(name));
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

// Clicks the button, as the caller of a static QMessageBox function reads
// the button clicked rather than the dialog's result.
void Answer(QMessageBox* box, QMessageBox::StandardButton answer) {
    if (QAbstractButton* button = box->button(answer)) {
        button->click();
    } else {
        ADD_FAILURE() << "no such button";
        box->reject();
    }
}

QString PlatformDefaultFolder() {
    QFileDialog probe;
    return probe.directory().absolutePath();
}

// Qt's file dialog keeps its history in the user's settings; the tests keep
// theirs in Qt's test location instead.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override { QStandardPaths::setTestModeEnabled(true); }
};

TEST_F(FileDialogTest, SaveDialogIsSetUpFromTheRequest) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QtServices services;
    WhenModal<QFileDialog> handler([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->windowTitle(), "Save As");
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"TXT Files (*.txt) (*.txt)", "All Files (*.*) (*)"}));
        // The list shows the display texts alone, which also proves that Qt
        // found the patterns in the name filters.
        EXPECT_EQ(dialog->selectedNameFilter(), "TXT Files (*.txt)");
        EXPECT_EQ(ComboTexts(dialog), (QStringList{"TXT Files (*.txt)", "All Files (*.*)"}));
        EXPECT_EQ(dialog->defaultSuffix(), "txt");
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        const auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        EXPECT_TRUE(edit != nullptr && edit->text() == "POINTS.txt");
        dialog->reject();
    });
    EXPECT_EQ(services.SaveFileDialog(PointsRequest(folder.path())), std::nullopt);
    EXPECT_TRUE(handler.Handled());
}

TEST_F(FileDialogTest, OpenDialogIsSetUpFromTheRequest) {
    // The import's Windows folder does not exist here: the dialog starts
    // where it would start without one.
    const QString platformDefault = PlatformDefaultFolder();
    QtServices services;
    WhenModal<QFileDialog> handler([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->windowTitle(), "Open");
        EXPECT_EQ(dialog->nameFilters(), (QStringList{"All Files (*.*) (*)"}));
        EXPECT_EQ(ComboTexts(dialog), (QStringList{"All Files (*.*)"}));
        EXPECT_EQ(dialog->defaultSuffix(), "");
        EXPECT_EQ(dialog->directory().absolutePath(), platformDefault);
        dialog->reject();
    });
    EXPECT_EQ(services.OpenFileDialog(SeriesRequest()), std::nullopt);
    EXPECT_TRUE(handler.Handled());
}

struct SaveRow {
    const char* name;
    const char* typed;  // null: the default name as it stands
    bool overwritePrompt;
    // The answer to Qt's question whether to replace an existing file; the
    // question must come exactly when this is set.
    std::optional<QMessageBox::StandardButton> answer;
    const char* saved;  // the file name chosen; null when nothing is
};

void PrintTo(const SaveRow& row, std::ostream* os) {
    *os << row.name;
}

class SaveDialogTest : public FileDialogTest, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(SaveDialogTest, GivesThePathTheUserConfirmed) {
    const SaveRow& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile existing(QDir(folder.path()).filePath("POINTS.txt"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    QtServices services;
    WhenModal<QMessageBox> question([&](QMessageBox* box) {
        EXPECT_TRUE(box->text().contains("already exists")) << box->text().toStdString();
        Answer(box, row.answer.value_or(QMessageBox::Yes));
    });
    WhenModal<QFileDialog> handler([&](QFileDialog* dialog) {
        EnterFileName(dialog, row.typed);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    FileDialogRequest request = PointsRequest(folder.path());
    request.overwritePrompt = row.overwritePrompt;
    const auto path = services.SaveFileDialog(request);

    EXPECT_TRUE(handler.Handled());
    EXPECT_EQ(question.Handled(), row.answer.has_value());
    if (row.saved == nullptr) {
        EXPECT_EQ(path, std::nullopt);
    } else {
        EXPECT_EQ(path, QDir(folder.path()).filePath(row.saved).toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveDialogTest,
    ::testing::Values(SaveRow{"a name without extension gets the default one", "result", true,
                              std::nullopt, "result.txt"},
                      SaveRow{"a name with its own extension keeps it", "data.csv", true,
                              std::nullopt, "data.csv"},
                      SaveRow{"existing default name, replace confirmed", nullptr, true,
                              QMessageBox::Yes, "POINTS.txt"},
                      SaveRow{"existing default name, replace refused, dialog cancelled", nullptr,
                              true, QMessageBox::No, nullptr},
                      SaveRow{"existing file typed without extension is asked about", "POINTS",
                              true, QMessageBox::Yes, "POINTS.txt"},
                      SaveRow{"no overwrite prompt: replaced without a question", nullptr, false,
                              std::nullopt, "POINTS.txt"}),
    [](const ::testing::TestParamInfo<SaveRow>& row) { return RowName(row.param.name); });

struct OpenRow {
    const char* name;
    bool fileMustExist;
    const char* typed;  // relative to a folder that holds "climate" and "notes.txt"
    bool refused;       // Qt says the file is not there and the dialog stays
    bool chosen;
};

void PrintTo(const OpenRow& row, std::ostream* os) {
    *os << row.name;
}

class OpenDialogTest : public FileDialogTest, public ::testing::WithParamInterface<OpenRow> {};

TEST_P(OpenDialogTest, GivesTheChosenFile) {
    const OpenRow& row = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"climate", "notes.txt"}) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString typed = QDir(folder.path()).filePath(row.typed);

    QtServices services;
    WhenModal<QMessageBox> refusal([&](QMessageBox* box) {
        EXPECT_TRUE(box->text().contains("not found")) << box->text().toStdString();
        Answer(box, QMessageBox::Ok);
    });
    WhenModal<QFileDialog> handler([&](QFileDialog* dialog) {
        EnterFileName(dialog, typed.toUtf8().constData());
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    FileDialogRequest request = SeriesRequest();
    request.fileMustExist = row.fileMustExist;
    const auto path = services.OpenFileDialog(request);

    EXPECT_TRUE(handler.Handled());
    EXPECT_EQ(refusal.Handled(), row.refused);
    EXPECT_EQ(path, row.chosen ? std::optional(typed.toStdString()) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Names, OpenDialogTest,
    ::testing::Values(
        OpenRow{"an existing file without extension", true, "climate", false, true},
        OpenRow{"an existing file with extension", true, "notes.txt", false, true},
        OpenRow{"must exist: a missing file is refused", true, "missing.dat", true, false},
        OpenRow{"need not exist: a missing file is chosen", false, "missing.dat", false, true}),
    [](const ::testing::TestParamInfo<OpenRow>& row) { return RowName(row.param.name); });

}  // namespace

}  // namespace tarvel
