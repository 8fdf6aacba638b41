// The Universality window: its rows fill in as the maps are measured off the
// GUI thread, Ctrl+C copies what is shown, the plot takes every measured
// delta, and the typed map comes and goes without losing the others.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "map_cascade.h"
#include "map_parser.h"
#include "spin_until.h"
#include "universality_plot.h"
#include "universality_window.h"

namespace tarvel {

namespace {

constexpr int kDeltaColumn = 3;
constexpr int kNoteColumn = 7;

QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

UnimodalMap Typed(const char* formula) {
    return *ParseMap(formula).map;
}

TEST(UniversalityWindow, RowsFillInAndCtrlCCopiesThem) {
    UniversalityWindow window(nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Universality"));
    const auto* grid = window.findChild<QTableWidget*>(QStringLiteral("maps"));
    const auto* progress = window.findChild<QLabel*>(QStringLiteral("progress"));
    const auto* plot = window.findChild<UniversalityPlot*>(QStringLiteral("plot"));
    ASSERT_TRUE(grid && progress && plot);
    ASSERT_EQ(grid->rowCount(), 8);
    // Nothing is measured on the GUI thread: until the first answer is taken
    // every row is waiting.
    EXPECT_TRUE(window.Measuring());
    for (int row = 0; row < grid->rowCount(); ++row) {
        EXPECT_EQ(Cell(grid, row, kNoteColumn), QString::fromUtf8("measuring\u2026")) << row;
    }
    EXPECT_EQ(progress->text(), QString::fromUtf8("Measured 0 of 8 maps\u2026"));

    ASSERT_TRUE(SpinUntil([&] { return !window.Measuring(); }));
    EXPECT_EQ(progress->text(), QStringLiteral("All 8 maps measured."));
    for (int row = 0; row < grid->rowCount(); ++row) {
        SCOPED_TRACE(Cell(grid, row, 0).toStdString());
        EXPECT_FALSE(Cell(grid, row, kDeltaColumn).isEmpty());
        EXPECT_TRUE(Cell(grid, row, kNoteColumn).startsWith(QString::fromUtf8("R\u2080")));
    }
    EXPECT_TRUE(Cell(grid, 0, kDeltaColumn).startsWith(QStringLiteral("4.669")));
    EXPECT_EQ(plot->Points().size(), 8u);
    const std::string description = window.accessibleDescription().toStdString();
    EXPECT_NE(description.find("sine: delta 4.669"), std::string::npos) << description;
    EXPECT_EQ(description.find("Still measuring"), std::string::npos) << description;

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(SpinUntil([&] { return window.isActiveWindow(); }));
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(copied, UniversalityTableText(window.Table()));
    EXPECT_NE(copied.find("\nRicker\t2\t"), std::string::npos) << copied;
}

// A typed map set while the built-in maps are measured, then replaced before
// its turn, then dropped: only the newest is measured and shown, and the
// built-in maps' rows are kept throughout.
TEST(UniversalityWindow, TypedMapIsMeasuredAfterTheBuiltInOnes) {
    UniversalityWindow window(nullptr);
    window.SetTypedMap(Typed("r*x*(1-x)/4"));
    window.SetTypedMap(Typed("r*sin(pi*x)"));
    const auto* grid = window.findChild<QTableWidget*>(QStringLiteral("maps"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->rowCount(), 9);
    ASSERT_TRUE(SpinUntil([&] { return !window.Measuring(); }));
    EXPECT_EQ(Cell(grid, 8, 0), QStringLiteral("r*sin(pi*x)"));
    // The typed sine is the sine map: the same delta in the digits shown.
    EXPECT_TRUE(Cell(grid, 8, kDeltaColumn).startsWith(QStringLiteral("4.669")))
        << Cell(grid, 8, kDeltaColumn).toStdString();
    // Its top's order is unknown, so it is no point of the plot.
    const auto* plot = window.findChild<UniversalityPlot*>(QStringLiteral("plot"));
    ASSERT_TRUE(plot);
    EXPECT_EQ(plot->Points().size(), 8u);

    const QString sineDelta = Cell(grid, 1, kDeltaColumn);
    window.SetTypedMap(std::nullopt);
    EXPECT_FALSE(window.Measuring());
    ASSERT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(Cell(grid, 1, kDeltaColumn), sineDelta);

    // A typed map dropped while it is being measured: nothing is left waiting.
    window.SetTypedMap(Typed("r*x*(1-x)"));
    EXPECT_TRUE(window.Measuring());
    window.SetTypedMap(std::nullopt);
    EXPECT_FALSE(window.Measuring());
    EXPECT_EQ(window.Entries().size(), 8u);
}

// Following the windows' current map: a formula becomes the typed row, a
// built-in map drops it, the same formula again measures nothing anew, and a
// window that is gone hears of no change.
TEST(UniversalityWindow, FollowsTheCurrentMapsFormula) {
    CurrentMap current;
    {
        UniversalityWindow window(nullptr);
        window.FollowCurrentMap(current);
        EXPECT_EQ(window.Entries().size(), 8u);
        ASSERT_EQ(current.SetFormula("r*sin(pi*x)"), "");
        ASSERT_EQ(window.Entries().size(), 9u);
        EXPECT_EQ(window.Entries().back().map.Name(), "r*sin(pi*x)");
        ASSERT_TRUE(current.Choose(MapChoice::Sine));
        EXPECT_EQ(window.Entries().size(), 8u);
        ASSERT_TRUE(current.Choose(MapChoice::Formula));
        ASSERT_EQ(window.Entries().size(), 9u);
        ASSERT_TRUE(SpinUntil([&] { return !window.Measuring(); }));
        ASSERT_TRUE(current.Choose(MapChoice::Formula));
        EXPECT_FALSE(window.Measuring());
    }
    EXPECT_TRUE(current.Choose(MapChoice::Tent));
}

// A window closed while its maps are measured ends its thread and drops the
// answer on its way.
TEST(UniversalityWindow, ClosedWhileMeasuring) {
    auto window = std::make_unique<UniversalityWindow>(nullptr);
    EXPECT_TRUE(window->Measuring());
    window.reset();
    QCoreApplication::processEvents();
}

// What a stand-in measurement saw of the typed maps it measured for real:
// the deepest level Newton reached and how each measurement ended. The
// built-in maps get an empty result at once.
class MeasureRecorder {
  public:
    UniversalityMeasure Measure() {
        return [this](const UnimodalMap& map, compat::stop_token stop) {
            if (map.Kind() != MapKind::Formula) {
                return UniversalityResult{};
            }
            CascadeControl control;
            control.stop = std::move(stop);
            control.beforeNewtonStep = [this, name = map.Name()](int level) {
                const std::lock_guard lock(m_mutex);
                m_deepest[name] = std::max(m_deepest[name], level);
            };
            const MapCascade<double> measured = MeasureMapCascade<double>(map, 100, control);
            const std::lock_guard lock(m_mutex);
            m_ends[map.Name()] = measured.end;
            UniversalityResult result;
            result.end = measured.end;
            return result;
        };
    }
    int Deepest(const std::string& name) {
        const std::lock_guard lock(m_mutex);
        return m_deepest[name];
    }
    std::optional<CascadeEnd> End(const std::string& name) {
        const std::lock_guard lock(m_mutex);
        const auto at = m_ends.find(name);
        return at == m_ends.end() ? std::nullopt : std::optional<CascadeEnd>(at->second);
    }

  private:
    std::mutex m_mutex;
    std::map<std::string, int> m_deepest;
    std::map<std::string, CascadeEnd> m_ends;
};

// Flat tops of order 1.5: delta near 3, so the cascade goes on to cycles of
// some 2^20 steps, nearly all of its work past level 8; replacing the map or
// closing the window there stops its measurement within the level it is at.
TEST(UniversalityWindow, ReplacingTheTypedMapOrClosingStopsItsMeasurementAtOnce) {
    const std::string first = "r*(1-abs(2*x-1)^1.5)";
    const std::string second = "r*(1-abs(1-2*x)^1.5)";
    constexpr int kDeepEnough = 8;
    MeasureRecorder recorder;
    auto window = std::make_unique<UniversalityWindow>(nullptr, recorder.Measure());
    window->SetTypedMap(Typed(first.c_str()));
    ASSERT_TRUE(SpinUntil([&] { return recorder.Deepest(first) >= kDeepEnough; }));
    window->SetTypedMap(Typed(second.c_str()));
    ASSERT_TRUE(SpinUntil([&] { return recorder.End(first).has_value(); }));
    EXPECT_EQ(recorder.End(first), CascadeEnd::Cancelled);

    ASSERT_TRUE(SpinUntil([&] { return recorder.Deepest(second) >= kDeepEnough; }));
    window.reset();
    EXPECT_EQ(recorder.End(second), CascadeEnd::Cancelled);
}

}  // namespace
}  // namespace tarvel
