// What a newcomer finds: F1 in the orbit diagram and in the explorer opens a
// small window listing that window's keys and mouse actions, Esc closes it;
// and the orbit diagram's status line, hint included, fits its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer_link.h"
#include "explorer_window.h"
#include "figure_render.h"
#include "keys_help.h"
#include "keys_help_window.h"
#include "orbit_window.h"
#include "orbit_window_fixture.h"
#include "row_name.h"
#include "spin_until.h"

namespace tarvel {
namespace {

class ExplorerFakeLink : public ExplorerLink {
  public:
    ExplorerValues DialogValues() override { return {}; }
    void SetValues(double, double) override {}
};

// One window under test: the widget F1 is pressed in, and the help it opened.
struct OpenWindow {
    std::unique_ptr<QWidget> window;
    QWidget* keyTarget = nullptr;
    std::function<KeysHelpWindow*()> help;
};

struct HelpRow {
    const char* name;
    std::function<OpenWindow()> open;
    const char* caption;
    // Every key and mouse action the README's table of that window names.
    std::vector<std::string> keys;
};

FakeLink orbitLink;
ExplorerFakeLink explorerLink;

OpenWindow OpenOrbit() {
    auto* orbit = new OrbitWindow(orbitLink);
    return {std::unique_ptr<QWidget>(orbit), orbit, [orbit] { return orbit->KeysHelpOpened(); }};
}

OpenWindow OpenExplorer(bool sliderFocused) {
    auto* explorer = new ExplorerWindow(explorerLink);
    QWidget* target = sliderFocused ? static_cast<QWidget*>(&explorer->RSlider()) : explorer;
    return {std::unique_ptr<QWidget>(explorer), target,
            [explorer] { return explorer->KeysHelpOpened(); }};
}

const std::vector<std::string> kOrbitKeys = {"click",
                                             "double-click",
                                             "drag",
                                             "wheel",
                                             "Shift + mouse move",
                                             "Backspace / Home",
                                             "arrow keys",
                                             "+ / \u2212",
                                             "F",
                                             "Ctrl+T",
                                             "Ctrl+S, Ctrl+C, Ctrl+P",
                                             "M / Shift+M",
                                             "F1 / Esc",
                                             "In the table of the cascade",
                                             "Ctrl+C"};
const std::vector<std::string> kExplorerKeys = {"Left / Right",
                                                "Down / Up",
                                                "1 \u2026 8",
                                                "[ / ]",
                                                "1-2-5 ladder, 10 \u2026 100,000",
                                                "Home",
                                                "Enter",
                                                "click or drag in the cobweb",
                                                "wheel",
                                                "sliders",
                                                "click / Shift + mouse move",
                                                "Ctrl+S, Ctrl+C, Ctrl+P",
                                                "M / Shift+M",
                                                "F1 / Esc"};

const HelpRow kHelpRows[] = {
    {"orbitDiagram", OpenOrbit, "Orbit diagram: keys and mouse", kOrbitKeys},
    {"explorer", [] { return OpenExplorer(false); }, "Explorer: keys and mouse", kExplorerKeys},
    {"explorerWithItsRSliderFocused", [] { return OpenExplorer(true); }, "Explorer: keys and mouse",
     kExplorerKeys},
};

std::string PlainText(const QLabel& label) {
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText().toStdString();
}

class KeysHelpTest : public ::testing::TestWithParam<HelpRow> {};

TEST_P(KeysHelpTest, F1ListsTheWindowsKeysAndEscClosesTheList) {
    const HelpRow& row = GetParam();
    OpenWindow open = row.open();
    open.window->show();
    open.keyTarget->setFocus();
    EXPECT_EQ(open.help(), nullptr);

    QTest::keyClick(open.keyTarget, Qt::Key_F1);
    KeysHelpWindow* help = open.help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->windowTitle().toStdString(), row.caption);
    const std::string text = PlainText(help->Table());
    for (const std::string& key : row.keys) {
        EXPECT_NE(text.find(key), std::string::npos) << "not listed: " << key;
    }

    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    // F1 again shows the same list, not a second one.
    QTest::keyClick(open.keyTarget, Qt::Key_F1);
    EXPECT_EQ(open.help(), help);
    EXPECT_TRUE(help->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Windows, KeysHelpTest, ::testing::ValuesIn(kHelpRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The Universality window is opened from the main dialog only, so the lists
// of both windows name its key.
TEST(KeysHelp, BothListsNameTheUniversalityKey) {
    for (const KeysHelp& help : {OrbitDiagramKeysHelp(), ExplorerKeysHelp()}) {
        SCOPED_TRACE(help.caption);
        bool listed = false;
        for (const KeysHelpSection& section : help.sections) {
            for (const KeysHelpRow& row : section.rows) {
                listed = listed || row.keys == "Ctrl+U in the main dialog";
            }
        }
        EXPECT_TRUE(listed);
    }
}

// The status line is painted cut with "…" where it is wider than the window:
// the hint must fit at the size the window opens at on common screens, while
// the first diagram is computed and once it is drawn.
struct FitRow {
    const char* name;
    int diagramWidth;
    bool computing;
};

class OrbitHintTest : public ::testing::TestWithParam<FitRow> {};

TEST_P(OrbitHintTest, StatusLineWithTheHintFitsTheWindow) {
    const FitRow& row = GetParam();
    FakeLink link;
    OrbitWindow window(link);
    window.resize(WindowSizeFor(row.diagramWidth, OrbitWindow::kDefaultDiagramHeight));
    window.show();
    if (!row.computing) {
        ASSERT_TRUE(SpinUntil([&] { return !window.IsComputing() && window.Drawn(); }));
    }
    ASSERT_EQ(window.IsComputing(), row.computing);
    const QString text = window.StatusText();
    EXPECT_NE(text.indexOf(QStringLiteral("F1")), -1) << text.toStdString();
    const int advance = QFontMetrics(FigureTextFont(window)).horizontalAdvance(text);
    // Within the diagram's right edge, short of the window's by its margin.
    EXPECT_LE(advance, window.DiagramRect().right()) << text.toStdString();
}

const FitRow kFitRows[] = {
    {"defaultSizeComputing", OrbitWindow::kDefaultDiagramWidth, true},
    {"defaultSizeDrawn", OrbitWindow::kDefaultDiagramWidth, false},
    // A 1600-pixel screen gives the window 53 % of its width.
    {"screen1600PixelsWideDrawn", 848 - OrbitWindow::kLeftMargin - OrbitWindow::kRightMargin,
     false},
};

INSTANTIATE_TEST_SUITE_P(Sizes, OrbitHintTest, ::testing::ValuesIn(kFitRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace tarvel
