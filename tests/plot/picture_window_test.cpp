#include "picture_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "services_fake.h"

namespace tarvel {

namespace {

class PictureWindowTest : public ::testing::Test {
  protected:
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
    int flag;
    int width, height;
    const char* title;
};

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
    EXPECT_EQ(record.m_strTitle, "");
    EXPECT_EQ(record.m_dX[1], 0.75);
}

TEST_F(PictureWindowTest, WaveWidthFollowsTheScreen) {
    services.screenWidth = 1920;
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    EXPECT_EQ(window->size(), QSize(1900, 200));
}

TEST_F(PictureWindowTest, PaintsTheWholeRunOntoItsImage) {
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    const QImage& image = window->BackingImage();
    ASSERT_EQ(image.size(), QSize(1004, 200) * window->devicePixelRatioF());
    // The frame along the client's edge, and point 0 (x(0) = 0.9) at column 5.
    EXPECT_EQ(image.pixelColor(0, 100), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(500, 199), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3, 195 - 171 - 2), QColor(Qt::black));
    EXPECT_FALSE(window->IsAnimating());
}

TEST_F(PictureWindowTest, PlaneAnimationPausesAndBeepsInOrder) {
    // r = 4, x(0) = 0.5 in slow motion: step 1 goes down (1 -> 0) and beeps
    // the exclamation, then pauses; step 2 stops on the zero value.
    window->ShowRun(FORMAT_PLANE, 5, 4.0, 0.5, 1);
    EXPECT_TRUE(window->IsAnimating());
    EXPECT_EQ(services.log, (std::vector<std::string>{"beep 48", "pause 500"}));
    EXPECT_EQ(services.RunAllPauses(), 1);
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_EQ(services.log, (std::vector<std::string>{"beep 48", "pause 500"}));
}

TEST_F(PictureWindowTest, FullPlaneRunPausesFiveMillisecondsAtEachOf98Steps) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 0);
    EXPECT_EQ(services.RunAllPauses(), 98);
    EXPECT_EQ(services.log.size(), 98u);
    for (const auto& entry : services.log) {
        ASSERT_EQ(entry, "pause 5");
    }
    EXPECT_FALSE(window->IsAnimating());
}

TEST_F(PictureWindowTest, DeletedMidAnimationIsNeverCalledBack) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 1);
    ASSERT_TRUE(services.HasPendingPause());
    window.reset();
    // The pending pause belongs to the deleted window: it must be skipped.
    services.RunAllPauses();
    EXPECT_EQ(services.log.size(), 2u);
}

TEST_F(PictureWindowTest, ClosedMidAnimationStopsAndCanBeDeleted) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 0);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsAnimating());
    EXPECT_EQ(services.RunAllPauses(), 0);
    window.reset();
}

TEST_F(PictureWindowTest, ResizeDrawsEverythingAgainAtTheNewHeight) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 0);
    services.RunAllPauses();
    services.log.clear();
    window->resize(400, 300);
    QApplication::processEvents();
    EXPECT_EQ(window->BackingImage().height(), 300 * window->devicePixelRatioF());
    EXPECT_EQ(services.RunAllPauses(), 98);
}

TEST_F(PictureWindowTest, RestoredFromMinimisedPlaysTheAnimationAgain) {
    window->ShowRun(FORMAT_PLANE, 5, 3.2, 0.9, 0);
    services.RunAllPauses();
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(services.RunAllPauses(), 0);
    window->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(services.RunAllPauses(), 98);
}

TEST_F(PictureWindowTest, MouseButtonsGoToReadoutAndExport) {
    window->ShowRun(FORMAT_VALUES, 5, 3.8, 0.9, 0);
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(services.messages, (std::vector<FakeServices::Message>{
                                     {"This works only for wave plots", MessageKind::Notice}}));
    QTest::mouseClick(window.get(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(services.saveRequests.size(), 1u);
}

TEST_F(PictureWindowTest, UnknownFormatReportsAndExits) {
    try {
        window->ShowRun(7, 5, 3.8, 0.9, 0);
        FAIL() << "an unknown format must end the process";
    } catch (const ProcessExit& exit) {
        EXPECT_EQ(exit.code, -1);
    }
    EXPECT_EQ(services.messages, (std::vector<FakeServices::Message>{
                                     {"Program Bug: Unknown Output Format", MessageKind::Notice}}));
}

}  // namespace

}  // namespace tarvel
