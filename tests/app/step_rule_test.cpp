// The step a command hands to its plot window: a step typed out of range ends
// the command, while a rejected step left over from an earlier command never
// blocks a later one whose exchange stops before the step.
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace tarvel {
namespace {

const char* const kNumber = "Please enter a number.";
const char* const kRange = "Please enter an integer between 1 and 20.";

struct StaleStepRow {
    const char* id;
    std::function<void(CtarvelDlg&)> command;
};

void PrintTo(const StaleStepRow& row, std::ostream* out) {
    *out << row.id;
}

class StaleStep : public DialogTest, public ::testing::WithParamInterface<StaleStepRow> {
  protected:
    // A series file of one group of ten lines, for the import.
    std::string SeriesFile() {
        EXPECT_TRUE(m_folder.isValid());
        const QString path = m_folder.filePath("series.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("1 2\n").repeated(10));
        return path.toStdString();
    }

    QTemporaryDir m_folder;
};

TEST_P(StaleStep, RejectedStepIsNotHandedOnNorBlocksTheNextCommand) {
    Type(IDC_HORZSTEP, "7");
    Click(IDC_RUN_WAVE);  // 7 passes its check
    ASSERT_NE(dlg->m_pPicture, nullptr);
    const QPointer<CPictureWindow> first = dlg->m_pPicture.get();

    Type(IDC_HORZSTEP, "0");
    Click(IDC_RUN_VALUES);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kRange});
    EXPECT_EQ(dlg->m_pPicture.get(), first.data()) << "a step out of range ends the command";
    EXPECT_EQ(dlg->m_nHorzStep, 0) << "stored by the read before the range check";

    // The exchange now stops at r and never reads the step typed.
    services.messages.clear();
    Type(IDC_R, "abc");
    Type(IDC_HORZSTEP, "5");
    services.fileDialogAnswers.push_back(SeriesFile());
    GetParam().command(*dlg);

    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNumber});
    EXPECT_TRUE(first.isNull()) << "the command goes on and replaces the window";
    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_EQ(dlg->m_pPicture->Record().m_nHorzStep, 7) << "the last step that passed";
    EXPECT_EQ(dlg->m_nHorzStep, 7);
}

TEST_F(StaleStep, RunWritesThePreviousValuesBackIntoTheBoxes) {
    Type(IDC_HORZSTEP, "0");
    Click(IDC_RUN_PLANE);
    Type(IDC_R, "abc");
    Type(IDC_HORZSTEP, "5");
    Click(IDC_RUN_PLANE);
    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_EQ(Text(IDC_R), "3.8");
    EXPECT_EQ(Text(IDC_HORZSTEP), "5");
    EXPECT_EQ(dlg->m_pPicture->Record().m_dR, 3.8);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StaleStep,
    ::testing::Values(StaleStepRow{"RunWave", [](CtarvelDlg& dlg) { dlg.OnRunWave(); }},
                      StaleStepRow{"PlotFromFile", [](CtarvelDlg& dlg) { dlg.OnPlotFromFile(); }}),
    [](const auto& row) { return std::string(row.param.id); });

}  // namespace
}  // namespace tarvel
