// The series import through its handler, with scripted dialogs.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "dialog_fixture.h"
#include "shared_data.h"

namespace tarvel {

namespace {

// The title is the same for any imported file, as the tests with two.txt and short.txt show.
const char* const kTitle = "Earth Climate from 422,000 years ago (left) to present (right)";

class PlotFromFile : public DialogTest {
  protected:
    void SetUp() override {
        // GoogleTest calls only the overriding SetUp, so the base fixture's has to be called by
        // hand. If the folder check then fails, the test body does not run.
        DialogTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // The QFile closes as the function returns, so the bytes are on disk before the import opens
    // the path. They are written unchanged, without line end conversion.
    std::string WriteFile(const char* name, const std::string& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return folder.filePath(name).toStdString();
    }
    void Import(const std::string& path) {
        // Queued before the handler runs, because the handler asks for its file at once and a
        // script without an answer means cancelled.
        services.fileDialogAnswers.push_back(path);
        dlg->OnPlotFromFile();
    }

    QTemporaryDir folder;
};

TEST_F(PlotFromFile, AsksForAnExistingFileFromTheClimateFolder) {
    Click(IDC_RUN_WAVE);
    // The tests compare this pointer afterwards: the same address means that the window was not
    // replaced.
    CPictureWindow* before = dlg->m_pPicture.get();
    dlg->OnPlotFromFile();  // the script has no answer: cancelled
    ASSERT_EQ(services.openRequests.size(), 1u);
    const FileDialogRequest& request = services.openRequests[0];
    EXPECT_EQ(request.filter, "All Files (*.*)|*.*||");
    EXPECT_EQ(request.initialFolder, "C:\\Documents and Settings\\Brannoc\\My Documents\\climate");
    EXPECT_TRUE(request.fileMustExist);
    EXPECT_TRUE(request.readOnlyBox);
    EXPECT_EQ(request.defaultName, "");
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_EQ(dlg->m_pPicture.get(), before);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(PlotFromFile, FileThatCannotBeOpenedChangesNothingAndSaysNothing) {
    Click(IDC_RUN_WAVE);
    CPictureWindow* before = dlg->m_pPicture.get();
    Import(folder.filePath("missing.txt").toStdString());
    EXPECT_EQ(dlg->m_pPicture.get(), before);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(PlotFromFile, ShowsTheReversedMeansWithTheStepTypedNow) {
    // Ten lines form one point, the mean of their second numbers. A mean m is plotted as m / 20 +
    // 0.5, so 4.5 gives 0.725 and -3.5 gives 0.325, and the last group of the file comes first.
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        bytes += "0 " + std::to_string(i) + "\n";  // mean 4.5
    for (int i = 0; i < 10; ++i)
        bytes += "0 -3.5\n";
    Type(IDC_HORZSTEP, "3");
    // Checked on purpose: the record of an import must still say 0 for multiple runs.
    SetChecked(IDC_MULTIPLE_RUNS, true);
    Import(WriteFile("two.txt", bytes));
    ASSERT_NE(dlg->m_pPicture, nullptr);
    const RunRecord& record = dlg->m_pPicture->Record();
    EXPECT_EQ(dlg->m_pPicture->windowTitle(), kTitle);
    EXPECT_EQ(record.m_nPoints, 2);
    // Written as the calculation and not as 0.325, since EXPECT_EQ compares the doubles bit for
    // bit in effect.
    EXPECT_EQ(record.m_dX[0], -3.5 / 20 + 0.5);
    EXPECT_EQ(record.m_dX[1], 0.725);
    EXPECT_EQ(record.m_nHorzStep, 3);
    EXPECT_EQ(record.m_bMultipleRuns, 0);
    EXPECT_EQ(record.m_bMidline, 1);
}

TEST_F(PlotFromFile, FileWithoutACompleteGroupStillReplacesTheWindow) {
    Click(IDC_RUN_WAVE);
    // Two lines fall short of a group of ten, so the record has no points, yet the old window is
    // replaced.
    Import(WriteFile("short.txt", "1 2\n3 4\n"));
    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_EQ(dlg->m_pPicture->Record().m_nPoints, 0);
    EXPECT_EQ(dlg->m_pPicture->windowTitle(), kTitle);
    EXPECT_EQ(PlotWindowCount(), 1);
}

TEST_F(PlotFromFile, StepThatFailsItsCheckLeavesTheWindowAlone) {
    Click(IDC_RUN_WAVE);
    CPictureWindow* before = dlg->m_pPicture.get();
    // One above the limit of 20. Even a file without a complete group replaces the window, so the
    // unchanged pointer below is due to the step.
    Type(IDC_HORZSTEP, "21");
    Import(WriteFile("ten.txt", std::string(10, '\n')));
    EXPECT_EQ(dlg->m_pPicture.get(), before);
    EXPECT_EQ(MessageTexts(),
              std::vector<std::string>{"Please enter an integer between 1 and 20."});
}

TEST_F(PlotFromFile, TheVostokRecordPlotsAsAWaveWithItsMidline) {
    // Declares `vostok` as the path of the data file, or skips the test where that file is not
    // available.
    TARVEL_SHARED_DATA_OR_SKIP(vostok, "vostok/vostok_series.txt");
    Import(vostok);
    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_EQ(dlg->m_pPicture->Record().m_nPoints, 331);
    EXPECT_EQ(dlg->m_pPicture->size(), QSize(1004, 200));
    // The mid-line at row 95 of the 200-pixel client spans its width.
    const QImage& image = dlg->m_pPicture->BackingImage();
    // The image is stored in device pixels, so the logical point is scaled first: at a ratio of 2,
    // (1000, 95) is read at (2000, 190).
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(int(1000 * ratio), int(95 * ratio)), QColor(Qt::black));
}

}  // namespace

}  // namespace tarvel
