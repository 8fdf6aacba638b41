// The right click's export, through the window with scripted dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "picture_window.h"
#include "services_fake.h"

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

class PointsExport : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString PathOf(const char* name) const { return folder.filePath(name); }
    void ExportTo(const QString& path) {
        services.fileDialogAnswers.push_back(path.toStdString());
        window->OnRButtonDown();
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
}

TEST_F(PointsExport, WritesTitleAndRowsWithCrLf) {
    window->ShowRun(FORMAT_VALUES, 5, 3.8, 0.9, 1);
    ExportTo(PathOf("POINTS.txt"));
    const std::string bytes = ReadBytes(PathOf("POINTS.txt"));
    EXPECT_EQ(bytes.substr(0, 34), "Results for r=3.800, x=0.900 (m)\r\n");
    EXPECT_EQ(bytes.substr(34, 37), "at  0 x =\t0.90100,\t0.90000,\t0.89900\r\n");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(PointsExport, SeriesWithoutPointsWritesTheEmptyTitleLineOnly) {
    window->ShowSeries("Earth Climate from 422,000 years ago (left) to present (right)", 0, 0, 5,
                       nullptr, 0);
    ExportTo(PathOf("empty.txt"));
    EXPECT_EQ(ReadBytes(PathOf("empty.txt")), "\r\n");
}

TEST_F(PointsExport, TwoExportsGiveIdenticalFilesAndReplaceLongerContent) {
    window->ShowRun(FORMAT_PLANE, 5, 3.8, 0.9, 1);
    WriteBytes(PathOf("b.txt"), std::string(100000, 'x'));
    ExportTo(PathOf("a.txt"));
    ExportTo(PathOf("b.txt"));
    EXPECT_EQ(ReadBytes(PathOf("a.txt")), ReadBytes(PathOf("b.txt")));
    EXPECT_EQ(ReadBytes(PathOf("b.txt")).find("xxxx"), std::string::npos);
}

TEST_F(PointsExport, FolderThatCannotBeWrittenGivesTheErrorAndChangesNothing) {
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    ExportTo(PathOf("no-such-folder/POINTS.txt"));
    EXPECT_EQ(
        services.messages,
        (std::vector<FakeServices::Message>{{"Cannot Create text file", MessageKind::Error}}));
    EXPECT_FALSE(QDir(PathOf("no-such-folder")).exists());
}

TEST_F(PointsExport, FullDiskIsReportedAsAnError) {
    if (!QFile::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full on this system";
    }
    window->ShowRun(FORMAT_WAVE, 5, 3.8, 0.9, 0);
    services.fileDialogAnswers.push_back("/dev/full");
    window->OnRButtonDown();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(QFile::exists("/dev/full"));
}

}  // namespace

}  // namespace tarvel
