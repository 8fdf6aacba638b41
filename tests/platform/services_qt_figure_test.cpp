// The Qt services' dialogs for figures: the save dialog that tells the chosen
// type, and the print dialog, answered from inside their modal loops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "services_qt.h"

namespace tarvel {

namespace {

// Pairs of description and pattern, closed by a double bar. Types are counted from 0 by pair: PNG
// is 0, SVG 1 and PDF 2.
const char* const kTypes =
    "PNG Image (*.png)|*.png|SVG Drawing (*.svg)|*.svg|PDF Document (*.pdf)|*.pdf||";

// Hands the first modal dialog of type T to `handle`, which must close it,
// from inside the dialog's own loop.
template <class T>
void WhenOpen(QTimer& timer, std::function<void(T*)> handle) {
    // Must be set up before the call that opens the dialog, since that call blocks until the
    // dialog closes. The timer is captured by reference and has to outlive the dialog; stopping it
    // first keeps the handler from being entered again if it runs events itself.
    QObject::connect(&timer, &QTimer::timeout, [&timer, handle] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer.stop();
            handle(dialog);
        }
    });
    timer.start(0);
}

// Chooses the type entry `index` as a user does in the list of types.
void ChooseType(QFileDialog* dialog, int index) {
    auto* combo = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit the signals that report a user's choice, so they are sent by
    // hand for the dialog to react to the new type.
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
}

class TypedSaveDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        // Keeps QStandardPaths lookups away from the user's own settings and data folders.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder.isValid());
        request.filter = kTypes;
        request.defaultName = "plot.svg";
        request.defaultExtension = ".svg";
        request.initialFolder = folder.path().toStdString();
        // Index 1 is the SVG entry, in keeping with the default name and extension.
        request.selectedFilter = 1;
    }
    std::string PathOf(const char* name) const {
        return QDir(folder.path()).filePath(name).toStdString();
    }

    QTemporaryDir folder;
    FileDialogRequest request;
    QtServices services;
    QTimer timer;
};

TEST_F(TypedSaveDialog, OpensOnTheRequestsTypeAndGivesTheChosenOne) {
    WhenOpen<QFileDialog>(timer, [](QFileDialog* dialog) {
        EXPECT_EQ(dialog->selectedNameFilter(), "SVG Drawing (*.svg)");
        EXPECT_EQ(dialog->defaultSuffix(), "svg");
        ChooseType(dialog, 2);
        EXPECT_EQ(dialog->defaultSuffix(), "pdf") << "the suffix follows the type";
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // The name has no extension, so the dialog must add one. With type 2 chosen, "typed"
        // becomes "typed.pdf" although the request began with .svg.
        edit->setText("typed");
        // Return accepts the dialog, which ends its modal loop and lets SaveFileDialogWithType
        // return.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const std::optional<FileDialogChoice> choice = services.SaveFileDialogWithType(request);
    EXPECT_EQ(choice, (FileDialogChoice{PathOf("typed.pdf"), 2}));
}

TEST_F(TypedSaveDialog, CancelGivesNothing) {
    WhenOpen<QFileDialog>(timer, [](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(services.SaveFileDialogWithType(request), std::nullopt);
}

TEST(QtServicesPrint, TheDialogSetsUpThePrinterAndTellsTheAnswer) {
    QtServices services;
    QPrinter printer;
    printer.setDocName("figure.pdf");
    QTimer cancelling;
    WhenOpen<QPrintDialog>(cancelling, [](QPrintDialog* dialog) {
        // The document name shows that the dialog works on the caller's printer and not on a fresh
        // one.
        EXPECT_EQ(dialog->printer()->docName(), "figure.pdf");
        dialog->reject();
    });
    EXPECT_FALSE(services.ChooseFigurePrinter(printer, nullptr));

    // Each dialog gets a timer of its own: a second WhenOpen on the same timer would leave the
    // first handler connected, and that one would reject this dialog too.
    QTimer accepting;
    WhenOpen<QPrintDialog>(accepting, [](QPrintDialog* dialog) { dialog->accept(); });
    EXPECT_TRUE(services.ChooseFigurePrinter(printer, nullptr));
}

// Dialogs asked for from a window open over that window, not over the main
// window; the replace question defaults to No.
TEST(QtServicesOver, QuestionAndSaveDialogOpenOverTheAskingWindow) {
    QtServices services;
    QWidget main;
    QWidget plot;
    // With a main window set, a parent equal to &plot proves that the asking window takes
    // precedence.
    services.SetMainWindow(&main);
    // Filled in by the handler while the box is open and checked after AskYesNo returns, so
    // nothing here touches the box once it has closed.
    struct Seen {
        QWidget* parent = nullptr;
        bool noIsDefault = false;
        QString text;
    };
    Seen seen;
    QTimer answering;
    WhenOpen<QMessageBox>(answering, [&seen](QMessageBox* box) {
        seen.parent = box->parentWidget();
        seen.noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        seen.text = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(services.AskYesNo(&plot, "r3.5.png already exists. Do you want to replace it?"));
    EXPECT_EQ(seen.parent, &plot);
    EXPECT_TRUE(seen.noIsDefault);
    EXPECT_EQ(seen.text, "r3.5.png already exists. Do you want to replace it?");

    QTimer declining;
    WhenOpen<QMessageBox>(declining,
                          [](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    // A question may be asked without a window to open over; the No button gives false.
    EXPECT_FALSE(services.AskYesNo(nullptr, "x already exists. Do you want to replace it?"));

    QTimer cancelling;
    QWidget* dialogParent = nullptr;
    WhenOpen<QFileDialog>(cancelling, [&dialogParent](QFileDialog* dialog) {
        dialogParent = dialog->parentWidget();
        dialog->reject();
    });
    FileDialogRequest request;
    request.filter = kTypes;
    // For file dialogs the asking window travels in the request instead of being an argument.
    request.over = &plot;
    EXPECT_EQ(services.SaveFileDialogWithType(request), std::nullopt);
    EXPECT_EQ(dialogParent, &plot);
}

}  // namespace

}  // namespace tarvel
