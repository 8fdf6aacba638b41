// Many runs in one process, and runs ended in the middle of an animation: the
// dialog keeps one plot window, the heap stays flat, and nothing calls back
// into a window that is gone. Leaks are checked at exit by the sanitizer
// build; a window still listed by Qt is not a leak to it, so the windows and
// the heap are counted here.
#include <QApplication>
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "row_name.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEL_LOAD_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TARVEL_LOAD_TEST_ASAN 1
#endif

#if defined(TARVEL_LOAD_TEST_ASAN) && __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#elif defined(TARVEL_LOAD_TEST_ASAN)
// GCC's runtime exports it, but Debian ships no header for GCC's sanitizers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvel {
namespace {

// The runs go through every combination of their variants (odd or even run,
// 0 to 6 pauses played, one of three handlers) once in 42 runs.
constexpr int kCycle = 2 * 7 * 3;
// Caches (fonts, glyphs) have filled after one cycle; the heap is measured
// then and after two cycles more, at the same point of the cycle.
constexpr int kSettledRun = kCycle;
constexpr int kMeasuredRuns = 2 * kCycle;
constexpr int kRuns = kSettledRun + kMeasuredRuns;
// What a run leaves behind if its window object leaks: the record alone holds
// three series of MAX_POINTS doubles, 12,000 bytes.
constexpr std::size_t kRecordBytes = 3 * MAX_POINTS * sizeof(double);
// A quarter of what one record per measured run adds (84 x 12,000 bytes =
// 1,008,000): a leak in every run shows four times over, one in every other
// run (those replaced mid-animation) twice, while the heap's own ups and
// downs (measured: a few KB) stay far below it.
constexpr std::size_t kHeapMargin = kMeasuredRuns * kRecordBytes / 4;

// Bytes of heap in use, where the platform tells.
std::optional<std::size_t> HeapInUse() {
#if defined(TARVEL_LOAD_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return std::nullopt;
#endif
}

int BeepCount(const std::vector<std::string>& log) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.rfind("beep ", 0) == 0;
    }));
}

using RunHandler = void (CtarvelDlg::*)();

struct LoadRow {
    const char* id;
    const char* name;
    // Run n presses handlers[n % handlerCount].
    RunHandler handlers[3];
    int handlerCount;
    // Every other run is replaced after a few of its pauses, the rest play
    // to the end.
    bool replacedMidAnimation;
};

class RunsInARow : public DialogTest, public ::testing::WithParamInterface<LoadRow> {};

TEST_P(RunsInARow, LeaveOneWindowAndAFlatHeap) {
    const LoadRow& row = GetParam();
    const auto topLevelsBefore = QApplication::topLevelWidgets().size();
    std::optional<std::size_t> settled;
    for (int run = 1; run <= kRuns; ++run) {
        ((*dlg).*row.handlers[run % row.handlerCount])();
        if (row.replacedMidAnimation && run % 2 == 1) {
            for (int pause = 0; pause < run % 7; ++pause) {
                services.ResumePause();
            }
        } else {
            services.RunAllPauses();
        }
        // What the event loop does between two clicks: paints, deferred deletes.
        QApplication::processEvents();
        services.log.clear();
        services.pauseEnds.clear();
        if (run == kSettledRun) {
            settled = HeapInUse();
        }
    }
    services.RunAllPauses();
    QApplication::processEvents();

    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_FALSE(dlg->m_pPicture->IsAnimating());
    EXPECT_EQ(PlotWindowCount(), 1);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevelsBefore + 1);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});

    const std::optional<std::size_t> end = HeapInUse();
    if (!settled || !end) {
        GTEST_SKIP() << "no heap statistics on this platform";
    }
    EXPECT_LE(*end, *settled + kHeapMargin)
        << "heap in use after run " << kSettledRun << ": " << *settled << " bytes, after run "
        << kRuns << ": " << *end << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Load, RunsInARow,
    ::testing::Values(
        LoadRow{"Values", "values: 126 runs", {&CtarvelDlg::OnRunValues}, 1, false},
        LoadRow{"Wave", "wave: 126 runs", {&CtarvelDlg::OnRunWave}, 1, false},
        LoadRow{"Plane",
                "plane: 126 runs, every other one replaced mid-animation",
                {&CtarvelDlg::OnRunPlane},
                1,
                true},
        LoadRow{"Mixed",
                "values, wave, plane in turn: 126 runs, planes replaced mid-animation",
                {&CtarvelDlg::OnRunValues, &CtarvelDlg::OnRunWave, &CtarvelDlg::OnRunPlane},
                3,
                true}),
    [](const auto& row) { return std::string(row.param.id); });

// A slow-motion run is replaced, its successor closed by the user, and a third
// one left with Exit (OK), each while a pause is pending.
TEST_F(DialogTest, SlowMotionRunCloseAndExitMidAnimation) {
    SetChecked(IDC_SLOW_MOTION, true);
    Click(IDC_RUN_PLANE);
    ASSERT_TRUE(dlg->m_pPicture->IsAnimating());
    services.ResumePause();
    services.ResumePause();

    Click(IDC_RUN_PLANE);
    CPictureWindow* second = dlg->m_pPicture.get();
    ASSERT_TRUE(second->IsAnimating());
    services.ResumePause();  // the replaced window's pause: skipped
    services.ResumePause();
    ASSERT_TRUE(second->IsAnimating());

    second->close();
    EXPECT_FALSE(second->IsAnimating());
    const int beepsAfterClose = BeepCount(services.log);
    EXPECT_EQ(services.RunAllPauses(), 0);
    EXPECT_EQ(BeepCount(services.log), beepsAfterClose);
    EXPECT_EQ(dlg->m_pPicture.get(), second) << "the object lives on without its window";

    Click(IDC_RUN_PLANE);
    services.ResumePause();
    ASSERT_TRUE(dlg->m_pPicture->IsAnimating());
    const int beepsBeforeExit = BeepCount(services.log);
    Click(IDOK);
    EXPECT_EQ(dlg->m_pPicture, nullptr);
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(PlotWindowCount(), 0);
    EXPECT_EQ(services.RunAllPauses(), 0);
    EXPECT_EQ(BeepCount(services.log), beepsBeforeExit);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
}

// Esc ends the dialog without deleting the window; the window goes when the
// dialog object does, with its pause still pending.
TEST_F(DialogTest, EscapeMidAnimationThenTheDialogGoes) {
    dlg->show();
    SetChecked(IDC_SLOW_MOTION, true);
    Click(IDC_RUN_PLANE);
    services.ResumePause();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    ASSERT_NE(dlg->m_pPicture, nullptr);
    EXPECT_TRUE(dlg->m_pPicture->IsAnimating());

    dlg.reset();
    EXPECT_EQ(PlotWindowCount(), 0);
    const int beeps = BeepCount(services.log);
    EXPECT_EQ(services.RunAllPauses(), 0);
    EXPECT_EQ(BeepCount(services.log), beeps);
}

}  // namespace

}  // namespace tarvel
