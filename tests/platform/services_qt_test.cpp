// The Qt services besides their dialogs: pauses, beeps, the screen's width
// and the process exit. Message boxes and file dialogs have tests of their own.
#include "services_qt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "services_test_rows.h"

namespace tarvel {

namespace {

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
