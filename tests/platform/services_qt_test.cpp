#include "services_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "application_name.h"
#include "services_test_rows.h"

namespace tarvel {

namespace {

// Hands the first modal dialog of type T that opens to `handle`. A timer polls
// for it, so the handler runs inside the dialog's own modal loop; the handler
// must close the dialog. Polling stops when the object goes.
template <class T>
class WhenModal {
  public:
    explicit WhenModal(std::function<void(T*)> handle) : m_handle(std::move(handle)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(0);
    }
    bool Handled() const { return m_handled; }

  private:
    void Poll() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // The window system activates a new window a little later; the
        // dialog's keyboard handling (its focus) depends on it.
        if (!dialog->isActiveWindow() && ++m_inactivePolls < kMaxInactivePolls) {
            return;
        }
        m_timer.stop();
        m_handled = true;
        m_handle(dialog);
    }

    static constexpr int kMaxInactivePolls = 10000;
    std::function<void(T*)> m_handle;
    QTimer m_timer;
    int m_inactivePolls = 0;
    bool m_handled = false;
};

// --- messages ---

struct MessageRow {
    const char* name;
    MessageKind kind;
    QMessageBox::Icon icon;
    const char* text;
};

void PrintTo(const MessageRow& row, std::ostream* os) {
    *os << row.name;
}

class ShowMessageTest : public ::testing::TestWithParam<MessageRow> {};

TEST_P(ShowMessageTest, ShowsTheTextUnderTheApplicationsNameAndCopiesIt) {
    const MessageRow& row = GetParam();
    const QString caption = QString::fromStdString(ApplicationName());
    const QString text = QString::fromUtf8(row.text);
    QGuiApplication::clipboard()->clear();
    QtServices services;
    WhenModal<QMessageBox> box([&](QMessageBox* message) {
        EXPECT_EQ(message->windowTitle(), caption);
        EXPECT_EQ(message->text(), text);
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_EQ(message->icon(), row.icon);
        EXPECT_EQ(message->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QAbstractButton* ok = message->button(QMessageBox::Ok);
        if (ok == nullptr) {
            ADD_FAILURE() << "no OK button";
            message->done(0);
            return;
        }
        // Ctrl+C where the user's focus is, on the button: the box copies.
        QTest::keyClick(ok, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(message->isVisible());
        ok->click();
    });
    services.ShowMessage(row.text, row.kind);
    EXPECT_TRUE(box.Handled());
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

TEST_P(MessageKeyTest, ClosesTheBox) {
    QtServices services;
    WhenModal<QMessageBox> box([&](QMessageBox* message) {
        QTest::keyClick(message, GetParam().key);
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
                             return RowName(row.param.name);
                         });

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

// --- pauses ---

// Runs the event loop until `loop` is quit; a failing test ends it after a
// generous safety margin instead of hanging.
void RunUntilQuit(QEventLoop& loop) {
    QTimer::singleShot(60000, &loop, [&loop] {
        ADD_FAILURE() << "the event loop was never quit";
        loop.quit();
    });
    loop.exec();
}

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A pause whose end lies `endsAfter` after the animation's start `start`.
PauseRequest EndingAt(Clock::time_point start, long long endsAfter) {
    return {5, start, milliseconds(endsAfter)};
}

TEST(QtServicesPause, ResumesAtTheEndsAskedForInTheirOrder) {
    QtServices services;
    QObject context;
    QEventLoop loop;
    std::vector<int> resumed;
    const Clock::time_point start = Clock::now();
    services.Pause(EndingAt(start, 30), &context, [&] {
        resumed.push_back(30);
        loop.quit();
    });
    services.Pause(EndingAt(start, 10), &context, [&] { resumed.push_back(10); });
    services.Pause(EndingAt(start, -7), &context, [&] { resumed.push_back(-7); });  // passed
    services.Pause(EndingAt(start, 0), nullptr, [&] { resumed.push_back(0); });     // app-guarded
    // An animation that began an hour ago is far behind its marks: at once.
    services.Pause(EndingAt(start - std::chrono::hours(1), 20), &context,
                   [&] { resumed.push_back(-1); });
    EXPECT_TRUE(resumed.empty());
    RunUntilQuit(loop);
    EXPECT_EQ(resumed, (std::vector<int>{-7, 0, -1, 10, 30}));
}

TEST(QtServicesPause, NeverResumesForADestroyedContext) {
    QtServices services;
    QObject context;
    QEventLoop loop;
    auto doomed = std::make_unique<QObject>();
    bool called = false;
    const Clock::time_point start = Clock::now();
    services.Pause(EndingAt(start, 0), doomed.get(), [&] { called = true; });
    services.Pause(EndingAt(start, std::numeric_limits<int>::max()), doomed.get(),
                   [&] { called = true; });
    doomed.reset();
    services.Pause(EndingAt(start, 5), &context, [&] { loop.quit(); });
    RunUntilQuit(loop);
    EXPECT_FALSE(called);
}

struct LeftRow {
    const char* name;
    Clock::time_point start;  // against the fixed "now" below
    long long endsAfter;      // milliseconds
    int left;
};

void PrintTo(const LeftRow& row, std::ostream* os) {
    *os << row.name;
}

const Clock::time_point kNow{std::chrono::hours(24)};

class PauseLeftTest : public ::testing::TestWithParam<LeftRow> {};

// The timer's length for a pause: the mark minus the time already gone,
// never negative, never short, and safe for any request.
TEST_P(PauseLeftTest, IsTheTimeToTheMarkRoundedUp) {
    EXPECT_EQ(
        PauseMillisecondsLeft({5, GetParam().start, milliseconds(GetParam().endsAfter)}, kNow),
        GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, PauseLeftTest,
    ::testing::Values(
        LeftRow{"started now: the whole pause", kNow, 5, 5},
        LeftRow{"drawing took 2 ms: the rest", kNow - milliseconds(2), 5, 3},
        LeftRow{"2.5 ms gone: rounded up, never early", kNow - std::chrono::microseconds(2500), 5,
                3},
        LeftRow{"the mark is now: at once", kNow - milliseconds(490), 490, 0},
        LeftRow{"the mark has passed: at once, no lateness carried", kNow - milliseconds(600), 490,
                0},
        LeftRow{"an end before the start: at once", kNow, -7, 0},
        LeftRow{"a start still to come: waits for it", kNow + milliseconds(100), 5, 105},
        LeftRow{"a huge end: the longest timer", kNow, std::numeric_limits<long long>::max(),
                std::numeric_limits<int>::max()},
        LeftRow{"the clock's earliest start", Clock::time_point::min(), 5, 0},
        LeftRow{"the clock's latest start", Clock::time_point::max(), 5,
                std::numeric_limits<int>::max()},
        LeftRow{"the lowest end", kNow, std::numeric_limits<long long>::min(), 0}),
    [](const ::testing::TestParamInfo<LeftRow>& row) { return RowName(row.param.name); });

// --- the rest ---

TEST(QtServices, BeepsDoNotBlock) {
    // Where no sound system answers, the bell (silent offscreen) serves; in
    // every case the call returns and may be repeated.
    QtServices services;
    for (int i = 0; i < 3; ++i) {
        services.MessageBeep(BeepType::Exclamation);
        services.MessageBeep(BeepType::Asterisk);
    }
}

TEST(QtServices, ScreenWidthIsThatOfTheScreenAtTheOrigin) {
    QtServices services;
    const QScreen* screen = QGuiApplication::screenAt(QPoint(0, 0));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(services.ScreenWidth(), screen->geometry().width());
    EXPECT_GT(services.ScreenWidth(), 0);
}

struct ScreenRow {
    const char* name;
    const char* screens;  // the offscreen platform's "screens" array
    int width;
};

void PrintTo(const ScreenRow& row, std::ostream* os) {
    *os << row.name;
}

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenRow> {};

// A probe asks ScreenWidth under a layout of screens given to the offscreen
// platform; the first screen listed is the primary one.
TEST_P(ScreenLayoutTest, WidthOfTheScreenWhereTheWindowGoes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile config(folder.filePath(QStringLiteral("screens.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QByteArray("{\"screens\": ") + GetParam().screens + "}");
    config.close();

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + config.fileName());
    probe.setProcessEnvironment(environment);
    probe.start(TARVEL_SCREEN_WIDTH_PROBE, {});
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.errorString().toStdString();
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().trimmed().toInt(), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ScreenLayoutTest,
    ::testing::Values(
        ScreenRow{"one screen", R"([{"name": "a", "x": 0, "y": 0, "width": 1366, "height": 768}])",
                  1366},
        ScreenRow{"the primary on the right: the left one holds the origin",
                  R"([{"name": "right", "x": 1280, "y": 0, "width": 1920, "height": 1080},
                      {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 1024}])",
                  1280},
        ScreenRow{"no screen at the origin: the primary",
                  R"([{"name": "off", "x": 200, "y": 100, "width": 1600, "height": 900}])", 1600}),
    [](const ::testing::TestParamInfo<ScreenRow>& row) { return RowName(row.param.name); });

struct ExitRow {
    const char* name;
    int code;
    int status;
};

void PrintTo(const ExitRow& row, std::ostream* os) {
    *os << row.name;
}

class ExitProcessTest : public ::testing::TestWithParam<ExitRow> {};

// A probe program ends itself through ExitProcess with the code it is given,
// its QApplication alive on its stack as in the real program.
TEST_P(ExitProcessTest, EndsTheProcessWithTheCode) {
    QProcess probe;
    probe.start(TARVEL_SERVICES_EXIT_PROBE, {QString::number(GetParam().code)});
    ASSERT_TRUE(probe.waitForFinished(60000)) << probe.errorString().toStdString();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), GetParam().status) << probe.readAllStandardError().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Codes, ExitProcessTest,
                         ::testing::Values(ExitRow{"minus one is seen as 255", -1, 255},
                                           ExitRow{"zero", 0, 0}, ExitRow{"seven", 7, 7}),
                         [](const ::testing::TestParamInfo<ExitRow>& row) {
                             return RowName(row.param.name);
                         });

}  // namespace

}  // namespace tarvel
