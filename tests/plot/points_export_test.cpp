// The right click's export, through the window with scripted dialogs: the
// request, the bytes of the run's points file, and the message each kind of
// failure gives. How the file is written safely is the safe write's own test.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "picture_window.h"
#include "points_file.h"
#include "services_fake.h"

#if defined(__unix__) || defined(__APPLE__)
#include "file_size_limit.h"
#define TARVEL_TEST_POSIX 1
#endif

namespace tarvel {

namespace {

std::string ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<missing>";
    }
    return file.readAll().toStdString();
}

void WriteBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string PointsFileOf(const RunRecord& record) {
    return FormatPointsFile(record.m_strTitle, record.m_nPoints, record.m_bMultipleRuns,
                            record.m_dX, record.m_dXPlus, record.m_dXMinus);
}

class PointsExport : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString PathOf(const char* name) const { return folder.filePath(name); }
    void ExportTo(const QString& path) {
        services.fileDialogAnswers.push_back(path.toStdString());
        window->OnRButtonDown();
    }
    void ExpectOnlyTheError(const std::string& text) const {
        EXPECT_EQ(services.messages,
                  (std::vector<FakeServices::Message>{{text, MessageKind::Error}}));
    }

    QTemporaryDir folder;
    FakeServices services;
    std::unique_ptr<CPictureWindow> window = std::make_unique<CPictureWindow>(services);
};

TEST_F(PointsExport, AsksWithTheProgramsFilterAndDefaults) {
    window->ShowRun(FORMAT_VALUES, 5, 3.8, 0.9, 0);
    window->OnRButtonDown();
    ASSERT_EQ(services.saveRequests.size(), 1u);
    const FileDialogRequest& request = services.saveRequests[0];
    EXPECT_EQ(request.filter, "TXT Files (*.txt) | *.txt | All Files (*.*) | *.* ||");
    EXPECT_EQ(request.defaultName, "POINTS.txt");
    EXPECT_EQ(request.defaultExtension, ".txt");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_TRUE(services.messages.empty()) << "a cancelled dialog says nothing";
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// Every field of the record reaches the file, the three series in the order
// x+, x, x-; a second export over the first gives the same bytes.
TEST_F(PointsExport, WritesThePointsFileOfTheWindowsRun) {
    window->ShowRun(FORMAT_VALUES, 5, 3.8, 0.9, 1);
    WriteBytes(PathOf("POINTS.txt"), std::string(100000, 'x'));
    ExportTo(PathOf("POINTS.txt"));
    const std::string bytes = ReadBytes(PathOf("POINTS.txt"));
    EXPECT_EQ(bytes.substr(0, 34 + 37),
              "Results for r=3.800, x=0.900 (m)\r\n"
              "at  0 x =\t0.90100,\t0.90000,\t0.89900\r\n");
    EXPECT_EQ(bytes, PointsFileOf(window->Record()));
    ExportTo(PathOf("POINTS.txt"));
    EXPECT_EQ(ReadBytes(PathOf("POINTS.txt")), bytes);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(PointsExport, SeriesWithoutPointsWritesTheEmptyTitleLineOnly) {
    window->ShowSeries("Earth Climate from 422,000 years ago (left) to present (right)", 0, 0, 5,
                       nullptr, 0);
    ExportTo(PathOf("empty.txt"));
    EXPECT_EQ(ReadBytes(PathOf("empty.txt")), "\r\n");
}

// --- failures: each message says what became of the file ------------------------

TEST_F(PointsExport, AFolderThatIsNotThereCannotBeCreated) {
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    ExportTo(PathOf("no-such-folder/POINTS.txt"));
    ExpectOnlyTheError("Cannot Create text file");
    EXPECT_FALSE(QDir(PathOf("no-such-folder")).exists());
}

// A device is written in place, so a failure leaves whatever it took.
TEST_F(PointsExport, AFullDeviceMayHoldAnIncompleteFile) {
    if (!QFile::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    ExportTo("/dev/full");
    ExpectOnlyTheError(
        "Cannot write the text file completely (is the disk full?). "
        "The file may be incomplete.");
    EXPECT_TRUE(QFile::exists("/dev/full"));
}

#ifdef TARVEL_TEST_POSIX
// A real write failure of a file that is replaced: the process may write
// files of 16 bytes at most, which fails the write as a full disk does.
TEST_F(PointsExport, AFailedReplacementLeavesTheFileAsItWas) {
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    WriteBytes(PathOf("POINTS.txt"), "old");
    {
        const FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active());
        ExportTo(PathOf("POINTS.txt"));
    }
    ExpectOnlyTheError(
        "Cannot write the text file completely (is the disk full?). "
        "The file was left as it was.");
    EXPECT_EQ(ReadBytes(PathOf("POINTS.txt")), "old");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"POINTS.txt"});
}
#endif

}  // namespace

}  // namespace tarvel
