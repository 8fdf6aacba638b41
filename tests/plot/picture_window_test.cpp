/*
 * Drives a CPictureWindow through FakeServices, which logs beeps and pauses, collects messages and
 * holds back each pause until the test resumes it, so animations run without waiting for real
 * time. ShowRun or ShowSeries shows a plot, and an animated one draws up to its first pause;
 * ResumePause or RunAllPauses carries it on. The tests then compare the log, the record and the
 * backing image. Resizing, minimising and hiding are followed by processEvents, so that Qt's
 * pending events are handled before the window is checked.
 */
#include "picture_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "services_fake.h"

namespace tarvel {

namespace {

using std::chrono::milliseconds;

class PictureWindowTest : public ::testing::Test {
  protected:
    // Declared before the window because the window is built with it; members are destroyed in
    // reverse order, so it also outlives the window.
    FakeServices services;
    std::unique_ptr<CPictureWindow> window = std::make_unique<CPictureWindow>(services);
};

TEST_F(PictureWindowTest, StartsHiddenAsPixWindow) {
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "PixWindow");
    EXPECT_EQ(window->parent(), nullptr);
    EXPECT_TRUE(window->isWindow());
}

struct SizeRow {
    const char* name;
    int format;
    // Its effect depends on the format: 1 means three runs in a wave plot and slow motion in a
    // plane plot. The caption ends in (s) for 0 and in (m) for 1.
    int flag;
    int width, height;
    const char* title;
};

// gtest finds this through the argument's type, so it has to stay in SizeRow's namespace; without
// it a failure would print the row's raw bytes.
void PrintTo(const SizeRow& row, std::ostream* out) {
    *out << row.name;
}

class PictureWindowSize : public PictureWindowTest,
                          public ::testing::WithParamInterface<SizeRow> {};

TEST_P(PictureWindowSize, ClientAreaIsThePlotAreaAndFrameAtTopLeft) {
    const auto& row = GetParam();
    window->ShowRun(row.format, 5, 3.8, 0.9, row.flag);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(row.width, row.height));
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(window->windowTitle().toStdString(), row.title);
    EXPECT_TRUE(services.messages.empty());
}

// The row names become part of the test names, so they may hold letters, digits and underscores,
// and no two may be equal.
INSTANTIATE_TEST_SUITE_P(Table, PictureWindowSize,
                         ::testing::Values(SizeRow{"wave", FORMAT_WAVE, 0, 1004, 200,
                                                   "Results for r=3.800, x=0.900 (s)"},
                                           SizeRow{"values", FORMAT_VALUES, 1, 300, 600,
                                                   "Results for r=3.800, x=0.900 (m)"},
                                           SizeRow{"plane", FORMAT_PLANE, 0, 400, 400,
                                                   "Results for r=3.800, x=0.900 (s)"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PictureWindowTest, SeriesIsAWavePlotWithMidlineAndEmptyTitle) {
    const double values[] = {0.25, 0.75, 0.5};
    window->ShowSeries("Earth Climate from 422,000 years ago (left) to present (right)", 0, 0, 7,
                       values, 3);
    EXPECT_EQ(window->size(), QSize(1004, 200));
    EXPECT_EQ(window->windowTitle(),
              "Earth Climate from 422,000 years ago (left) to present (right)");
    const RunRecord& record = window->Record();
    EXPECT_EQ(record.m_nFormat, FORMAT_WAVE);
    EXPECT_EQ(record.m_nPoints, 3);
    EXPECT_EQ(record.m_nHorzStep, 7);
    EXPECT_EQ(record.m_bMidline, 1);
    EXPECT_EQ(record.m_bMultipleRuns, 0);
    // The text given to ShowSeries goes to the window's caption and not into the record.
    EXPECT_EQ(record.m_strTitle, "");
    EXPECT_EQ(record.m_dX[1], 0.75);
}

// A screen reader gets the caption and the plot in words.
TEST_F(PictureWindowTest, AccessibleNameIsTheCaptionAndDescriptionThePlotInWords) {
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 1);
    // Qt owns the interface, so it is not deleted here.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Results for r=3.800, x=0.900 (m)");
    EXPECT_EQ(accessible->text(QAccessible::Description),
              "Wave plot of 300 steps for r = 3.8, x(0) = 0.9, three runs");

    const double values[] = {0.25, 0.75, 0.5};
    window->ShowSeries("Earth Climate", 0, 0, 7, values, 3);
    // The interface fetched before the second plot is asked again: its texts have to follow what
    // the window shows now.
    EXPECT_EQ(accessible->text(QAccessible::Name), "Earth Climate");
    EXPECT_EQ(accessible->text(QAccessible::Description),
              "Wave plot of 3 points read from a file, with a mid-line");
}

TEST_F(PictureWindowTest, WaveWidthFollowsTheScreen) {
    // Set before ShowRun, which sizes the window: 1920 gives a width of 1900, while the height
    // stays 200.
    services.screenWidth = 1920;
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    EXPECT_EQ(window->size(), QSize(1900, 200));
}

TEST_F(PictureWindowTest, PaintsTheWholeRunOntoItsImage) {
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    const QImage& image = window->BackingImage();
    // The backing image is sized in device pixels. The positions below count image pixels, which
    // match the client's own at a ratio of 1.
    ASSERT_EQ(image.size(), QSize(1004, 200) * window->devicePixelRatioF());
    // The frame along the client's edge, and point 0 (x(0) = 0.9) at column 5.
    EXPECT_EQ(image.pixelColor(0, 100), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(500, 199), QColor(Qt::black));
    // 195 - 171 - 2 is row 22, where 171 is 0.9 of 190. The pixel lies 2 above and 2 to the left
    // of the point.
    EXPECT_EQ(image.pixelColor(3, 195 - 171 - 2), QColor(Qt::black));
    EXPECT_FALSE(window->IsAnimating());
}

TEST_F(PictureWindowTest, PlaneAnimationPausesAndBeepsInOrder) {
    // r = 4, x(0) = 0.5 in slow motion: step 1 goes down (1 -> 0) and beeps
    // the exclamation, then pauses; step 2 stops on the zero value.
    window->ShowRun(FORMAT_PLANE, 5, 4.0, 0.5, 1);
    EXPECT_TRUE(window->IsAnimating());
    EXPECT_EQ(services.log, (std::vector<std::string>{"beep 48", "pause 500"}));
    // The values are 4 * 0.5 * 0.5 = 1 and then 4 * 1 * 0 = 0. Resuming the one pause leads
    // straight to the stop, so the log below is the same as before.
    EXPECT_EQ(services.RunAllPauses(), 1);
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_EQ(services.log, (std::vector<std::string>{"beep 48", "pause 500"}));
}

TEST_F(PictureWindowTest, FullPlaneRunPausesFiveMillisecondsAtEachOf98Steps) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 0);
    // Each resumed pause leads to a step that asks for the next one, and RunAllPauses goes on
    // until none is left. It returns how many it resumed.
    EXPECT_EQ(services.RunAllPauses(), 98);
    EXPECT_EQ(services.log.size(), 98u);
    for (const auto& entry : services.log) {
        ASSERT_EQ(entry, "pause 5");
    }
    EXPECT_FALSE(window->IsAnimating());
    // Each pause ends on the animation's clock, at the sum of the pauses so
    // far, not 5 ms after whenever the drawing before it finished.
    ASSERT_EQ(services.pauseEnds.size(), 98u);
    // The ends run 5, 10, 15 and so on to 98 * 5 = 490 ms.
    for (std::size_t k = 0; k < services.pauseEnds.size(); ++k) {
        ASSERT_EQ(services.pauseEnds[k], milliseconds(5 * static_cast<int>(k + 1)))
            << "pause " << k;
    }
}

TEST_F(PictureWindowTest, DeletedMidAnimationIsNeverCalledBack) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 1);
    ASSERT_TRUE(services.HasPendingPause());
    window.reset();
    // The pending pause belongs to the deleted window: it must be skipped.
    services.RunAllPauses();
    // The two entries are the first step's beep and pause, logged before the window went; a
    // callback that played on would have added more.
    EXPECT_EQ(services.log.size(), 2u);
}

TEST_F(PictureWindowTest, ClosedMidAnimationStopsAndCanBeDeleted) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 0);
    // Closing hides the window without deleting it: the fixture's unique_ptr remains the owner,
    // and the checks below still use the object.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_EQ(services.RunAllPauses(), 0);
    window.reset();
}

int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// rfind with position 0 looks at the start of the entry alone, so beeps count whatever their
// number and pauses do not.
int BeepCount(const std::vector<std::string>& log) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& entry) {
        return entry.rfind("beep ", 0) == 0;
    }));
}

// The log entry of the wait after a resize, built from the window's own constant so that the tests
// follow a change of it.
const std::string kSettlePause =
    "pause " + std::to_string(CPictureWindow::kResizeSettleMilliseconds);

TEST_F(PictureWindowTest, ShrinkingKeepsThePictureAsItIs) {
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    // A copy, not a reference. QImage shares its pixels until one side is written, so later
    // drawing by the window cannot change this one.
    const QImage before = window->BackingImage();
    window->resize(700, 150);
    QApplication::processEvents();
    window->resize(600, 120);
    QApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(600, 120));
    EXPECT_EQ(window->BackingImage(), before) << "the picture was drawn again";
    EXPECT_EQ(services.RunAllPauses(), 0);
    // A wait for the size to settle would be logged too, so shrinking must not even begin one.
    EXPECT_TRUE(services.log.empty());
}

// Slow motion beeps at every step, so a replay is heard: a drag that grows
// the window step by step replays the drawing once, after the last step.
TEST_F(PictureWindowTest, GrowingRepaintsOnceAfterTheSizeSettles) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 1);
    // Plays the first drawing to its end, so that beeps counted after the log is cleared belong to
    // a replay.
    services.RunAllPauses();
    ASSERT_EQ(BeepCount(services.log), 28);
    const QImage before = window->BackingImage();
    services.log.clear();

    for (int step = 1; step <= 10; ++step) {
        window->resize(400 + 10 * step, 400 + 5 * step);
        QApplication::processEvents();  // the event loop turns between the drag's steps
    }
    ASSERT_EQ(window->size(), QSize(500, 450));
    EXPECT_EQ(window->BackingImage(), before) << "drawn again while the size still changes";
    EXPECT_EQ(BeepCount(services.log), 0);
    EXPECT_FALSE(window->IsAnimating());

    services.log.clear();
    // Of the waits begun by the ten resizes just the last still counts; if the others did too, the
    // sum would be higher. A pause is logged when it is requested, so after the clear above the
    // log holds the replay's entries alone.
    EXPECT_EQ(services.RunAllPauses(), 1 + 28) << "the last wait, then one replay";
    EXPECT_EQ(BeepCount(services.log), 28);
    EXPECT_EQ(Count(services.log, "pause 500"), 28);
    EXPECT_EQ(window->BackingImage().size(), QSize(500, 450) * window->devicePixelRatioF());
}

TEST_F(PictureWindowTest, GrowingWhileUnseenWaitsForTheRestore) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 0);
    services.RunAllPauses();
    window->resize(450, 450);  // the wait for the size begins ...
    QApplication::processEvents();
    window->setWindowState(Qt::WindowMinimized);  // ... and ends unseen
    QApplication::processEvents();
    services.log.clear();
    // Minimising has cancelled the pending wait, so there is nothing to resume.
    EXPECT_EQ(services.RunAllPauses(), 0);
    window->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(services.RunAllPauses(), 98) << "one replay, at the new size";
    // The restore starts the replay at once; a fresh wait would appear in the log, which was
    // cleared before the restore.
    EXPECT_EQ(Count(services.log, kSettlePause), 0);
    EXPECT_EQ(window->BackingImage().size(), QSize(450, 450) * window->devicePixelRatioF());
}

struct UnseenRow {
    const char* name;
    // Plain function pointers are enough, since the lambdas in the table capture nothing.
    void (*leave)(QWidget&);
    void (*comeBack)(QWidget&);
};

void PrintTo(const UnseenRow& row, std::ostream* out) {
    *out << row.name;
}

class UnseenMidAnimation : public PictureWindowTest,
                           public ::testing::WithParamInterface<UnseenRow> {};

// A slow-motion run (28 steps, a beep and 500 ms each) left after two pauses.
TEST_P(UnseenMidAnimation, PlaysAndSoundsNothingThenStartsOver) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 1);
    QApplication::processEvents();  // shown and painted, as the user sees it
    const std::vector<std::string> firstStep = services.log;
    ASSERT_EQ(firstStep.size(), 2u);  // its beep and its pause
    services.ResumePause();
    services.ResumePause();
    ASSERT_TRUE(window->IsAnimating());
    // One beep from ShowRun and one for each of the two resumed pauses.
    ASSERT_EQ(BeepCount(services.log), 3);

    GetParam().leave(*window);
    QApplication::processEvents();
    EXPECT_FALSE(window->IsAnimating());
    const std::size_t logged = services.log.size();
    EXPECT_EQ(services.RunAllPauses(), 0) << "a pause was still pending";
    EXPECT_EQ(services.log.size(), logged) << "beeped or paused while unseen";

    // Cleared so that front() is the first pause after the return. Three had been requested,
    // ending at 500, 1000 and 1500 ms, so a clock that ran on would put the next at 2000.
    services.pauseEnds.clear();
    GetParam().comeBack(*window);
    QApplication::processEvents();
    EXPECT_TRUE(window->IsAnimating());
    const std::vector<std::string> again(services.log.begin() + static_cast<long>(logged),
                                         services.log.end());
    EXPECT_EQ(again, firstStep) << "the drawing does not start over from its first step";
    ASSERT_FALSE(services.pauseEnds.empty());
    EXPECT_EQ(services.pauseEnds.front(), milliseconds(500)) << "the clock does not start over";
    EXPECT_EQ(services.RunAllPauses(), 28) << "one whole replay";
    // The log is not cleared in this test, so the 3 beeps from before the window was left are
    // still in it.
    EXPECT_EQ(BeepCount(services.log), 3 + 28);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnseenMidAnimation,
    ::testing::Values(
        UnseenRow{"minimised_and_restored",
                  [](QWidget& w) { w.setWindowState(Qt::WindowMinimized); },
                  [](QWidget& w) { w.setWindowState(Qt::WindowNoState); }},
        UnseenRow{"hidden_and_shown", [](QWidget& w) { w.hide(); }, [](QWidget& w) { w.show(); }},
        UnseenRow{"closed_and_shown", [](QWidget& w) { w.close(); }, [](QWidget& w) { w.show(); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PictureWindowTest, MouseButtonsGoToReadoutAndExport) {
    window->ShowRun(FORMAT_VALUES, 5, 3.8, 0.9, 0);
    // A left click asks for the readout, which answers a values plot with a notice instead of a
    // reading.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(services.messages, (std::vector<FakeServices::Message>{
                                     {"This works only for wave plots", MessageKind::Notice}}));
    QTest::mouseClick(window.get(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(services.saveRequests.size(), 1u);
}

TEST_F(PictureWindowTest, UnknownFormatReportsAndExits) {
    try {
        window->ShowRun(7, 5, 3.8, 0.9, 0);
        // Reached if ShowRun returns. The exit arrives here as a ProcessExit exception, so the
        // test process lives on and can check the code and the message.
        FAIL() << "an unknown format must end the process";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, -1);
    }
    EXPECT_EQ(services.messages, (std::vector<FakeServices::Message>{
                                     {"Program Bug: Unknown Output Format", MessageKind::Notice}}));
}

}  // namespace

}  // namespace tarvel
