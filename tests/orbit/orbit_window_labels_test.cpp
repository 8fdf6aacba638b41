// The orbit window's labels name the diagram on screen: its status line,
// figure line, copied values and description tell the x(0) and the counts
// that diagram was computed with, whatever was asked for since, until the
// new diagram is in.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <string>

#include "orbit_window_fixture.h"
#include "services_fake.h"

namespace tarvel {
namespace {

class OrbitWindowLabels : public OrbitWindowTest {
  protected:
    void SetUp() override {
        OrbitWindowTest::SetUp();
        window->EnableFigureKeys(services);
        QApplication::setActiveWindow(window.get());
    }

    // What Ctrl+C puts on the clipboard as text.
    std::string Copied() {
        QGuiApplication::clipboard()->setText(QStringLiteral("nothing copied"));
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text().toStdString();
    }
    static std::string FirstLine(const std::string& text) {
        return text.substr(0, text.find('\n'));
    }
    static std::string Rows(const std::string& text) { return text.substr(text.find('\n')); }
    std::string Description() const { return window->accessibleDescription().toStdString(); }

    // Every label names `x0` and `counts`.
    void ExpectLabelsName(const std::string& x0, const std::string& counts) {
        const std::string figureLine = window->FigureLine().toStdString();
        EXPECT_NE(figureLine.find("x(0) = " + x0 + "   " + counts), std::string::npos)
            << figureLine;
        EXPECT_NE(Status().find("x(0) = " + x0 + "   " + counts), std::string::npos) << Status();
        EXPECT_EQ(FirstLine(Copied()), figureLine);
        EXPECT_NE(Description().find(counts), std::string::npos) << Description();
    }

    FakeServices services;
};

TEST_F(OrbitWindowLabels, ANewX0InTheDialogIsNamedOnceItsDiagramIsIn) {
    const std::string before = Copied();
    // The dialog took another x(0) (the explorer's Enter): the diagram on
    // screen is still the one from 0.9.
    link.x0 = 0.25;
    ExpectLabelsName("0.9", "1000 + 1000 iterations");
    EXPECT_EQ(Rows(Copied()), Rows(before));

    window->OnDialogRun(3.8);
    ASSERT_TRUE(window->IsComputing());
    ExpectLabelsName("0.9", "1000 + 1000 iterations");
    ASSERT_TRUE(WaitForDiagram());
    EXPECT_EQ(window->Drawn()->request.x0, 0.25);
    ExpectLabelsName("0.25", "1000 + 1000 iterations");
    EXPECT_NE(Rows(Copied()), Rows(before)) << "chaotic columns' lambda depends on x(0)";
}

TEST_F(OrbitWindowLabels, MoreIterationsAreNamedOnceTheirDiagramIsIn) {
    const std::string before = Copied();
    Key(Qt::Key_Plus);
    EXPECT_EQ(window->Transient(), 2000);
    EXPECT_EQ(window->Plotted(), 2000);
    // A figure taken now, before the new diagram, is the old one's.
    const std::string early = Copied();
    ASSERT_TRUE(window->IsComputing()) << "the diagram came in before the copy";
    EXPECT_EQ(early, before);
    ExpectLabelsName("0.9", "1000 + 1000 iterations");
    EXPECT_NE(Status().find("computing..."), std::string::npos) << Status();

    ASSERT_TRUE(WaitForDiagram());
    ExpectLabelsName("0.9", "2000 + 2000 iterations");
    EXPECT_NE(Rows(Copied()), Rows(before));
}

}  // namespace
}  // namespace tarvel
