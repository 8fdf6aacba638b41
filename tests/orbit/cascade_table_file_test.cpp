// The cascade's table saved (Ctrl+S: TSV or CSV by the name's extension,
// never replacing a file without a question, a failed write keeping the old
// file) and printed (Ctrl+P), through the scripted services; and the orbit
// window handing its services to the table it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "cascade_table.h"
#include "cascade_table_print.h"
#include "cascade_table_save.h"
#include "cascade_window.h"
#include "orbit_window_fixture.h"
#include "services_fake.h"
#include "spin_until.h"

namespace tarvel {

namespace {

// Two levels and the limits: enough to tell the separators apart.
Cascade<long double> TinyCascade() {
    Cascade<long double> cascade;
    CascadeRow<long double> row;
    // The list takes a copy of the row as it is now, so this first level keeps its default values;
    // what is assigned to row further down reaches only the second copy.
    cascade.rows.push_back(row);
    row.n = 1;
    row.period = 2;
    // The second number is the error of the first, which decides how many digits the table shows.
    row.r = {3.2360679774997896964L, 1e-12L};
    row.birth = Estimate<long double>{3.0L, 0.0L};
    cascade.rows.push_back(row);
    cascade.delta = Estimate<long double>{4.669201608449L, 2e-8L};
    return cascade;
}

// Reads the bytes as they stand, line ends included, because the file is not opened in text mode.
// A file that cannot be opened gives "(none)" rather than an empty string, so a missing file never
// passes for an empty one.
std::string Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "(none)";
    }
    return file.readAll().toStdString();
}

// A failed ASSERT leaves only this helper: the failure is recorded, but the calling test runs on.
// The text is on disk when the helper returns, since the QFile closes as it goes out of scope.
void WriteContents(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// Holds one table window with scripted services and a temporary folder for what it writes. The
// window is declared last and so destroyed first, while the services it was given by reference
// still exist.
class CascadeTableFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test writes to a folder that could
        // not be made.
        ASSERT_TRUE(folder.isValid());
        window.EnableFileKeys(services);
    }

    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    QTemporaryDir folder;
    FakeServices services;
    CascadeWindow window{TinyCascade(), nullptr};
};

TEST_F(CascadeTableFileTest, CtrlSAsksForANameOverTheWindow) {
    window.show();
    QApplication::setActiveWindow(&window);
    // Activation reaches the window through the event loop, so the test waits for it before it
    // sends the shortcut.
    ASSERT_TRUE(SpinUntil([&] { return window.isActiveWindow(); }));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);  // the dialog cancels
    // An ASSERT, because the next line takes the first request and an empty list has none.
    ASSERT_EQ(services.saveRequests.size(), 1u);
    const FileDialogRequest& request = services.saveRequests[0];
    EXPECT_EQ(request.filter, kCascadeTableFilter);
    EXPECT_EQ(request.defaultName, "Period-doubling cascade.tsv");
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.over, &window);
    EXPECT_TRUE(services.messages.empty());
    // The whole log is compared: a cancelled dialog must lead to no question and no message.
    EXPECT_EQ(services.log, std::vector<std::string>{"save dialog"});
}

// The name's extension decides the format; a name without one gets the
// selected type's.
TEST_F(CascadeTableFileTest, SavesTabOrCommaSeparatedByTheExtension) {
    // The answer is the name the scripted dialog returns; written is the file that must then
    // exist. They differ where the window adds an extension, as "d" with type 1 becomes "d.csv".
    struct Case {
        const char* name;
        const char* answer;
        int selectedType;  // 0: .tsv, 1: .csv
        const char* written;
        TableSeparator separator;
    };
    const Case cases[] = {
        {".tsv, tab-separated selected", "a.tsv", 0, "a.tsv", TableSeparator::Tab},
        {".csv while tab-separated is selected", "b.csv", 0, "b.csv", TableSeparator::Comma},
        {".CSV in capitals", "c.CSV", 0, "c.CSV", TableSeparator::Comma},
        {"no extension, comma-separated selected", "d", 1, "d.csv", TableSeparator::Comma},
        {"another extension gets the selected one", "e.txt", 0, "e.txt.tsv", TableSeparator::Tab},
    };
    // The same window saves in each round, so the folder and the type it remembers carry over from
    // one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.fileDialogAnswers.push_back(Path(c.answer).toStdString());
        services.fileTypeAnswers.push_back(c.selectedType);
        EXPECT_TRUE(window.SaveTable());
        EXPECT_EQ(Contents(Path(c.written)), CascadeTableText(window.Table(), c.separator));
    }
    EXPECT_TRUE(services.messages.empty());
    // The next dialog starts in the folder and with the type saved last.
    EXPECT_EQ(services.saveRequests.back().initialFolder, folder.path().toStdString());
    // An empty answer stands for a cancelled dialog, for which SaveTable returns false.
    services.fileDialogAnswers.push_back(std::nullopt);
    EXPECT_FALSE(window.SaveTable());
    // "d" was saved with type 1 and "e.txt" after it with type 0, so 0 is the type of the latest
    // save.
    EXPECT_EQ(services.saveRequests.back().selectedFilter, 0);
}

TEST_F(CascadeTableFileTest, NeverReplacesAFileWithoutAQuestion) {
    // The dialog asked about "table"; "table.tsv" exists.
    WriteContents(Path("table.tsv"), "old");
    // The extension is added after the dialog has closed: "table" with type 0 becomes "table.tsv",
    // a name the dialog's own overwrite prompt never saw. The window therefore has to ask for
    // itself.
    services.fileDialogAnswers.push_back(Path("table").toStdString());
    services.fileTypeAnswers.push_back(0);
    services.questionAnswers.push_back(false);
    EXPECT_FALSE(window.SaveTable());
    EXPECT_EQ(Contents(Path("table.tsv")), "old");
    // Two entries: the save dialog, then the question about the full name.
    ASSERT_EQ(services.log.size(), 2u);
    EXPECT_EQ(services.log[1], "question: table.tsv already exists. Do you want to replace it?");

    services.fileDialogAnswers.push_back(Path("table").toStdString());
    services.fileTypeAnswers.push_back(0);
    services.questionAnswers.push_back(true);
    EXPECT_TRUE(window.SaveTable());
    // Without a separator argument the text is tab-separated, as a .tsv file has to be.
    EXPECT_EQ(Contents(Path("table.tsv")), CascadeTableText(window.Table()));
}

TEST_F(CascadeTableFileTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    // A read-only file is not replaced, even by an administrator.
    const QString path = Path("kept.csv");
    WriteContents(path, "old");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    // No question is scripted here: the name already ends in .csv, so the dialog asked about the
    // very file that is written.
    services.fileDialogAnswers.push_back(path.toStdString());
    EXPECT_FALSE(window.SaveTable());
    EXPECT_EQ(Contents(path), "old");
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text,
              "Cannot create the table file \"" + path.toStdString() + "\".");
    EXPECT_EQ(services.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(services.shownOver.back(), &window);
}

TEST_F(CascadeTableFileTest, CtrlPPrintsTheTablesAndTheNote) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(SpinUntil([&] { return window.isActiveWindow(); }));
    const QString pdf = Path("printed.pdf");
    // The answer to the print dialog is a path, and the printed pages go to that file as a PDF.
    services.printAnswers.push_back(pdf.toStdString());
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(services.log, std::vector<std::string>{"print dialog"});
    ASSERT_EQ(services.shownOver.size(), 1u);
    EXPECT_EQ(services.shownOver[0], &window);
    // Checks only the signature that opens a PDF. Had nothing been printed, Contents would give
    // "(none)" and the comparison would fail.
    EXPECT_EQ(Contents(pdf).substr(0, 5), "%PDF-");

    // Cancelled: nothing printed.
    EXPECT_FALSE(window.PrintTable());
    // Cancelling is not an error, so it shows no message.
    EXPECT_TRUE(services.messages.empty());

    // The published limit must appear although the tiny cascade sets no measured one, and the
    // note's "&" must be escaped to remain text in the HTML.
    const QString html = CascadeTableHtml(window.Table(), "Period-doubling cascade", "how & why");
    EXPECT_TRUE(html.contains(QStringLiteral("<th nowrap>limit</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("3.569945671870944901842")));
    EXPECT_TRUE(html.contains(QStringLiteral("how &amp; why")));
}

// The table opened with Ctrl+T saves through the orbit window's services.
TEST(CascadeTableFromOrbitWindow, GetsTheFileKeys) {
    FakeLink link;
    FakeServices services;
    OrbitWindow orbit(link);
    // The services are handed over before Ctrl+T opens the table, which is to receive them from
    // the orbit window.
    orbit.EnableFigureKeys(services);
    QTest::keyClick(&orbit, Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(orbit.CascadeTableWindow(), nullptr);
    EXPECT_FALSE(orbit.CascadeTableWindow()->SaveTable());  // cancelled
    // The entry is in the log of the services given to the orbit window, which shows that the
    // table uses those same services.
    EXPECT_EQ(services.log, std::vector<std::string>{"save dialog"});
}

}  // namespace
}  // namespace tarvel
