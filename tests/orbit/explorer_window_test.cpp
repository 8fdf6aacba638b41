// The explorer window driven as a user drives it: keys, mouse, wheel and
// sliders on r and x(0), the link to the dialog, a burst of keys drawn once,
// and sizes and values at their extremes.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "explorer_link.h"
#include "explorer_window.h"
#include "figure_naming.h"
#include "row_name.h"
#include "services_fake.h"
#include "spin_until.h"

namespace tarvel {
namespace {

class FakeLink : public ExplorerLink {
  public:
    ExplorerValues DialogValues() override { return values; }
    // Appends instead of overwriting, so a test can check the order and number of writes. It
    // leaves `values` alone: a Home after an Enter brings back the dialog's old values, not those
    // just written.
    void SetValues(double r, double x0) override { written.emplace_back(r, x0); }

    ExplorerValues values;
    std::vector<std::pair<double, double>> written;
};

// Counts the paints a window gets.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    // Only looks on: the base class returns false, so the event still reaches the window and the
    // painting takes place. Paints of child widgets such as the sliders are not counted, since the
    // filter sits on the window alone.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Gives a test a shown window whose first frame has arrived. `link` and `services` are declared
// before `window`, so the window is destroyed first, while the objects it was handed still exist.
class ExplorerWindowTest : public ::testing::Test {
  protected:
    // The size is set before the window is shown, so the first frame is computed for 900 by 600.
    // Waiting here lets tests use ShownFrame() without a null check.
    void SetUp() override {
        window = std::make_unique<ExplorerWindow>(link);
        window->resize(900, 600);
        window->show();
        ASSERT_TRUE(WaitForFrame());
    }

    // Until the frame on screen is of the current state.
    bool WaitForFrame() {
        // ShownFrame() is null until a first frame is in. Comparing the whole state, not just r,
        // keeps a frame of an earlier k or N from ending the wait.
        return SpinUntil([this] {
            return window->ShownFrame() && window->ShownFrame()->request.state == window->State();
        });
    }
    std::string Caption() const { return window->windowTitle().toStdString(); }
    // A window position from fractions of the cobweb's plot, y counted downwards from its top.
    // Fractions above 1 are allowed and give points outside: x = 2.0 lies a full plot width beyond
    // the right edge.
    QPoint CobwebAt(double x, double y = 0.5) const {
        const QRect plot = ExplorerPlotRect(window->Layout().cobweb);
        return {plot.left() + static_cast<int>(x * plot.width()),
                plot.top() + static_cast<int>(y * plot.height())};
    }
    // Ctrl+S into `path` as `type`, the save dialog the only thing shown.
    // Once a test.
    void SaveFigure(const QString& path, FigureType type) {
        // The answers must be queued before the key goes out, because the dialog is asked and
        // answered while keyClick runs. The whole log is compared, so a second save in the same
        // test would find two entries and fail. Qt matches window-wide shortcuts only in the
        // active window, hence setActiveWindow.
        window->EnableFigureKeys(services);
        QApplication::setActiveWindow(window.get());
        services.fileDialogAnswers.push_back(path.toStdString());
        services.fileTypeAnswers.push_back(FilterIndexOf(type));
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(services.log, (std::vector<std::string>{"save dialog"}));
    }
    // Qt gives wheel angles in eighths of a degree, so 120 is one usual notch of 15 degrees and a
    // negative angle turns the wheel back. The event goes straight to the window and is handled
    // before sendEvent returns.
    void Wheel(int angle) {
        const QPoint point = window->Layout().series.center();
        QWheelEvent wheel(point, window->mapToGlobal(point), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.get(), &wheel);
    }

    FakeLink link;
    FakeServices services;  // the figures'
    std::unique_ptr<ExplorerWindow> window;
};

// The defaults let a table row name just the key: {Qt::Key_Left} is one plain press, and {} in
// second place means no modifier.
struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int times = 1;
};

// `start` holds r and x(0) only; the test adds k = 1 and N = 100, which is why `expected` shows
// these wherever the keys leave them alone.
struct KeyRow {
    std::string name;
    ExplorerValues start;
    std::vector<KeyStroke> keys;
    ExplorerState expected;
    std::string caption;
};

class ExplorerKeys : public ExplorerWindowTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(ExplorerKeys, MoveTheStateOnDecimalSteps) {
    const KeyRow& row = GetParam();
    // No frame is awaited here or after the keys: the state and the caption have to follow a key
    // at once, whatever the computation is doing.
    window->SetState({row.start.r, row.start.x0, 1, 100});
    for (const KeyStroke& stroke : row.keys) {
        for (int i = 0; i < stroke.times; ++i) {
            QTest::keyClick(window.get(), stroke.key, stroke.modifiers);
        }
    }
    // An exact comparison on purpose. Adding 0.001 ten times in floating point may miss the double
    // nearest to 3.81, so the keys must land on the decimal value itself and not pile up rounding
    // errors.
    EXPECT_EQ(window->State(), row.expected);
    EXPECT_EQ(Caption(), row.caption);
}

// The steps of r are 0.001 plain, 0.0001 with Shift and 0.01 with Ctrl, so ten plain presses equal
// one with Ctrl: 3.8 to 3.81. The values hold at their limits: r at 0 and 5, x(0) at 1. N moves
// over round numbers: three presses of ] and one of [ turn 100 into 500, and five of [ end at 10
// and go no lower.
INSTANTIATE_TEST_SUITE_P(Table, ExplorerKeys,
                         ::testing::Values(KeyRow{"Right x 10 from 3.8",
                                                  {3.8, 0.9},
                                                  {{Qt::Key_Right, {}, 10}},
                                                  {3.81, 0.9, 1, 100},
                                                  "Explorer: r = 3.81, x(0) = 0.9"},
                                           KeyRow{"Shift+Right",
                                                  {3.8, 0.9},
                                                  {{Qt::Key_Right, Qt::ShiftModifier}},
                                                  {3.8001, 0.9, 1, 100},
                                                  "Explorer: r = 3.8001, x(0) = 0.9"},
                                           KeyRow{"Ctrl+Right",
                                                  {3.8, 0.9},
                                                  {{Qt::Key_Right, Qt::ControlModifier}},
                                                  {3.81, 0.9, 1, 100},
                                                  "Explorer: r = 3.81, x(0) = 0.9"},
                                           KeyRow{"Left at 0 stays 0",
                                                  {0, 0.9},
                                                  {{Qt::Key_Left}},
                                                  {0, 0.9, 1, 100},
                                                  "Explorer: r = 0, x(0) = 0.9"},
                                           KeyRow{"Up at 1 stays 1",
                                                  {3.8, 1},
                                                  {{Qt::Key_Up}},
                                                  {3.8, 1, 1, 100},
                                                  "Explorer: r = 3.8, x(0) = 1"},
                                           KeyRow{"Down x 2 with Shift",
                                                  {3.8, 0.5},
                                                  {{Qt::Key_Down, Qt::ShiftModifier, 2}},
                                                  {3.8, 0.4998, 1, 100},
                                                  "Explorer: r = 3.8, x(0) = 0.4998"},
                                           KeyRow{"Right at 5 stays 5",
                                                  {5, 0.5},
                                                  {{Qt::Key_Right, Qt::ControlModifier}},
                                                  {5, 0.5, 1, 100},
                                                  "Explorer: r = 5, x(0) = 0.5"},
                                           KeyRow{"8 then 2 choose k",
                                                  {3.8, 0.9},
                                                  {{Qt::Key_8}, {Qt::Key_2}},
                                                  {3.8, 0.9, 2, 100},
                                                  "Explorer: r = 3.8, x(0) = 0.9"},
                                           KeyRow{"9 and 0 are no k",
                                                  {3.8, 0.9},
                                                  {{Qt::Key_9}, {Qt::Key_0}},
                                                  {3.8, 0.9, 1, 100},
                                                  "Explorer: r = 3.8, x(0) = 0.9"},
                                           KeyRow{"] x 3 then [: round numbers",
                                                  {3.8, 0.9},
                                                  {{Qt::Key_BracketRight, {}, 3},
                                                   {Qt::Key_BracketLeft}},
                                                  {3.8, 0.9, 1, 500},
                                                  "Explorer: r = 3.8, x(0) = 0.9"},
                                           KeyRow{"[ x 5 stops at 10",
                                                  {3.8, 0.9},
                                                  {{Qt::Key_BracketLeft, {}, 5}},
                                                  {3.8, 0.9, 1, 10},
                                                  "Explorer: r = 3.8, x(0) = 0.9"}));

TEST_F(ExplorerWindowTest, OpensAtTheDialogsValuesAndReadsTheOrbit) {
    EXPECT_EQ(Caption(), "Explorer: r = 3.8, x(0) = 0.9");
    const std::string status = window->StatusText().toStdString();
    // rfind with position 0 can match only at the start, so this tests for a prefix. The digits of
    // the exponent after "0." are left open.
    EXPECT_EQ(status.rfind("r = 3.8   x(0) = 0.9   k = 1   chaotic   \u03bb = 0.", 0), 0u)
        << status;
    // The expected ending is 10 characters long, three blanks and "N = 100", which is where the 10
    // comes from.
    EXPECT_EQ(status.substr(status.size() - 10), "   N = 100");
    // N counts steps, and the series also holds the starting value: x(0) to x(100) make 101
    // entries.
    EXPECT_EQ(window->ShownFrame()->series.size(), 101u);
}

// Values from the dialog must come in with all their digits and go back unrounded as long as no
// key has moved them.
TEST_F(ExplorerWindowTest, HomeAndEnterWriteBackExactly) {
    link.values = {3.14159, 0.123456789};
    QTest::keyClick(window.get(), Qt::Key_Home);
    EXPECT_EQ(window->State().r, 3.14159);
    EXPECT_EQ(window->State().x0, 0.123456789);
    // Goes to the next multiple of the step, not one step on from the odd value: 3.14159 becomes
    // 3.142, not 3.14259. x(0) keeps all its digits, as the first written pair shows.
    QTest::keyClick(window.get(), Qt::Key_Right);
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window.get(), Qt::Key_Home);
    QTest::keyClick(window.get(), Qt::Key_Enter);
    // Return and the keypad's Enter have both written. The second pair is the dialog's own r
    // again, since the Home between them discarded 3.142.
    EXPECT_EQ(link.written, (std::vector<std::pair<double, double>>{{3.142, 0.123456789},
                                                                    {3.14159, 0.123456789}}));
    EXPECT_EQ(Caption(), "Explorer: r = 3.14159, x(0) = 0.123456789");
}

TEST_F(ExplorerWindowTest, AClickInTheCobwebSetsX0AndADragSweepsIt) {
    const double r = window->State().r;
    QTest::mousePress(window.get(), Qt::LeftButton, {}, CobwebAt(0.25));
    const double clicked = window->State().x0;
    // The plot spans x from 0 to 1, so one pixel is 1 / width. Two pixels of slack allow for the
    // cut to whole pixels in CobwebAt and for the window's way back from pixel to value.
    EXPECT_NEAR(clicked, 0.25, 2.0 / ExplorerPlotRect(window->Layout().cobweb).width());
    QTest::mouseMove(window.get(), CobwebAt(0.75));
    EXPECT_NEAR(window->State().x0, 0.75, 2.0 / ExplorerPlotRect(window->Layout().cobweb).width());
    QTest::mouseMove(window.get(), CobwebAt(2.0));  // beyond the panel: held at 1
    EXPECT_EQ(window->State().x0, 1);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, CobwebAt(2.0));
    // The button is up by now, so this move back into the plot must leave x(0) at the 1 where the
    // drag ended.
    QTest::mouseMove(window.get(), CobwebAt(0.5));
    EXPECT_EQ(window->State().x0, 1) << "no button, no sweep";
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, window->Layout().series.center());
    EXPECT_EQ(window->State().x0, 1) << "clicks elsewhere set nothing";
    // Neither the press, the drag nor the click in the series panel may have touched r.
    EXPECT_EQ(window->State().r, r);
}

// Turns smaller than a notch are saved up. 120 gives 3.801, and -360 is three notches down to
// 3.798. The first 60 is half a notch and moves nothing; the second completes it and gives 3.799.
// Dropping the rest between events would leave r at 3.798 on wheels that report small angles.
TEST_F(ExplorerWindowTest, TheWheelMovesRByWholeNotches) {
    Wheel(120);
    EXPECT_EQ(window->State().r, 3.801);
    Wheel(-360);
    EXPECT_EQ(window->State().r, 3.798);
    Wheel(60);
    EXPECT_EQ(window->State().r, 3.798);
    Wheel(60);
    EXPECT_EQ(window->State().r, 3.799);
}

// Slider positions are whole thousandths: 3800 stands for r = 3.8, and the maxima 5000 and 1000
// for r = 5 and x(0) = 1. A change has to pass both ways without the slider's coarser grid
// rounding the state.
TEST_F(ExplorerWindowTest, SlidersFollowAndMoveTheState) {
    QSlider& r = window->RSlider();
    QSlider& x0 = window->X0Slider();
    EXPECT_EQ(r.accessibleName(), "r");
    EXPECT_EQ(x0.accessibleName(), "x(0)");
    EXPECT_EQ(r.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(r.value(), 3800);
    EXPECT_EQ(r.maximum(), 5000);
    EXPECT_EQ(x0.value(), 900);
    EXPECT_EQ(x0.maximum(), 1000);
    r.setValue(2500);
    EXPECT_EQ(window->State().r, 2.5);
    x0.setValue(1);
    EXPECT_EQ(window->State().x0, 0.001);
    EXPECT_EQ(Caption(), "Explorer: r = 2.5, x(0) = 0.001");
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ShiftModifier);
    // 2.5001 would be position 2500.1, which the slider cannot show. Following the state must not
    // feed the rounded position back, or r would fall to 2.5 here.
    EXPECT_EQ(window->State().r, 2.5001);
    EXPECT_EQ(r.value(), 2500) << "the slider shows the nearest position";
    // A focused slider's arrows move its own value; Home and Enter stay the
    // window's.
    QTest::keyClick(&x0, Qt::Key_Right);
    EXPECT_EQ(window->State().x0, 0.002);
    // A QSlider by itself takes Home as a jump to its minimum, which would make x(0) zero. Getting
    // 0.9 and 3.8 shows that the key went to the window and fetched the dialog's values.
    QTest::keyClick(&x0, Qt::Key_Home);
    EXPECT_EQ(window->State().x0, 0.9);
    EXPECT_EQ(window->State().r, 3.8);
    QTest::keyClick(&r, Qt::Key_Return);
    EXPECT_EQ(link.written, (std::vector<std::pair<double, double>>{{3.8, 0.9}}));
}

TEST_F(ExplorerWindowTest, ABurstOfKeysIsDrawnAFewTimesEndingOnTheNewestState) {
    PaintCounter counter;
    window->installEventFilter(&counter);
    for (int i = 0; i < 100; ++i) {
        // Posted rather than clicked: keyClick delivers its key at once, while these wait in the
        // queue together like keys held down faster than frames are drawn. The queue owns the
        // posted events and deletes them.
        QCoreApplication::postEvent(window.get(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    }
    // 100 presses of 0.001 make 0.1, so r goes from 3.8 to exactly 3.9 once the last key is
    // handled.
    ASSERT_TRUE(SpinUntil([&] { return window->State().r == 3.9; }));
    ASSERT_TRUE(WaitForFrame());
    // The frame can be in place before its paint has been delivered, so the paint is awaited
    // separately. The processEvents after it lets paints still in the queue count against the
    // limit.
    ASSERT_TRUE(SpinUntil([&] { return counter.paints > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->State().r, 3.9);
    EXPECT_EQ(window->ShownFrame()->request.state.r, 3.9);
    // One paint for each key would make 100. The limit leaves room for a few intermediate frames,
    // whose number depends on timing.
    EXPECT_LE(counter.paints, 5);
    EXPECT_EQ(window->StatusText().toStdString().rfind("r = 3.9   x(0) = 0.9", 0), 0u);
}

TEST_F(ExplorerWindowTest, ExtremesComputeAndRead) {
    window->SetState({5, 0.9, 1, 100});
    ASSERT_TRUE(WaitForFrame());
    EXPECT_EQ(window->StatusText().toStdString(),
              "r = 5   x(0) = 0.9   k = 1   escapes [0, 1] at step 2   N = 100");
    window->SetState({4, 0.9, 8, 100000});
    ASSERT_TRUE(WaitForFrame());
    // At r = 4 the k-th iterate crosses the diagonal 2^k times, so k = 8 gives 256 fixed points.
    // Fewer would mean that close neighbours were merged or missed.
    EXPECT_EQ(window->ShownFrame()->fixedPoints.size(), 256u);
    EXPECT_EQ(window->ShownFrame()->series.size(), 100001u);
    // At least one curve vertex per device pixel column of the cobweb.
    EXPECT_GE(static_cast<double>(window->ShownFrame()->curve.size()),
              ExplorerPlotRect(window->Layout().cobweb).width() * window->devicePixelRatioF());
    // With r = 0 the map and its slope are zero everywhere, so logarithms and scales meet their
    // worst input. The smallest N goes with it.
    window->SetState({0, 0, 1, 10});
    ASSERT_TRUE(WaitForFrame());
    window->resize(1, 1);
    ASSERT_TRUE(WaitForFrame());
    // repaint() draws before it returns, unlike update(), so drawing with next to no room is
    // really exercised within this test.
    window->repaint();
    EXPECT_EQ(Caption(), "Explorer: r = 0, x(0) = 0");
}

TEST_F(ExplorerWindowTest, CtrlSSavesThePanelsTheSlidersAndTheStatusLine) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("explorer.png");
    SaveFigure(path, FigureType::Png);
    const QImage figure(path);
    // A QImage of a file that is absent or unreadable is null, so this also checks that the save
    // wrote something.
    ASSERT_FALSE(figure.isNull());
    const double ratio = window->devicePixelRatioF();
    // The figure is made in device pixels: on a screen with ratio 2 the 900 by 600 window gives
    // 1800 by 1200.
    EXPECT_EQ(figure.size(), window->size() * ratio);
    // Walks `area` in window pixels and looks at one figure pixel for each, scaled by the ratio.
    // The counts therefore stay comparable between screens, and the thresholds below need no
    // scaling.
    const auto count = [&](const QRect& area, const std::function<bool(QColor)>& wanted) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                found += wanted(figure.pixelColor(QPoint(x, y) * ratio)) ? 1 : 0;
            }
        }
        return found;
    };
    // Dark means that the three channels average below 0x60, so black and dark grey pass whatever
    // their tint. Blue asks for a strong blue channel and little red, which white and light grey
    // fail on red.
    const auto dark = [](QColor c) { return c.red() + c.green() + c.blue() < 3 * 0x60; };
    const auto blue = [](QColor c) { return c.blue() > 0xa0 && c.red() < 0x60; };
    const ExplorerLayout layout = window->Layout();
    EXPECT_GT(count(ExplorerPlotRect(layout.cobweb), blue), 100) << "the curve of f";
    EXPECT_GT(count(ExplorerPlotRect(layout.series), dark), 100) << "the time series";
    EXPECT_GT(count(layout.status, dark), 50) << "the status line";
    EXPECT_GT(count(window->RSlider().geometry(), dark), 20) << "the r slider";
    EXPECT_GT(count(window->X0Slider().geometry(), dark), 20) << "the x(0) slider";
    // Each slider's name at its left, its value at its right.
    const QRect row = layout.controls;
    // The name is looked for in the 40 pixels before the slider and the value in the 80 after it.
    // QRect::right() is the last column inside the slider, hence the + 1.
    for (const QSlider* slider : {&window->RSlider(), &window->X0Slider()}) {
        EXPECT_GT(count(QRect(slider->x() - 40, row.top(), 40, row.height()), dark), 5)
            << "the slider's name";
        EXPECT_GT(count(QRect(slider->geometry().right() + 1, row.top(), 80, row.height()), dark),
                  10)
            << "the slider's value";
    }
}

TEST_F(ExplorerWindowTest, EveryValueShowsWholeBesideItsSlider) {
    // Finds the label by the name a screen reader gets, such as "r value" or "x(0) value", so
    // these names must stay in step with those of the sliders. Null if there is none.
    const auto valueOf = [this](const QSlider& slider) -> const QLabel* {
        const QString name = slider.accessibleName() + QStringLiteral(" value");
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->accessibleName() == name) {
                return label;
            }
        }
        return nullptr;
    };
    // The short default, then values that need about 17 digits, and one with an exponent. These
    // make the widest texts the labels have to hold.
    const std::pair<double, double> kValues[] = {
        {3.8, 0.9}, {3.8284271247461903, 0.12345678901234566}, {4.999999999999999, 1e-300}};
    for (const auto& [r, x0] : kValues) {
        link.values = {r, x0};
        // Home is the way in because it takes the dialog's values unrounded; the sliders could not
        // set such digits.
        QTest::keyClick(window.get(), Qt::Key_Home);
        const QRect row = window->Layout().controls;
        for (const QSlider* slider : {&window->RSlider(), &window->X0Slider()}) {
            const QLabel* value = valueOf(*slider);
            ASSERT_NE(value, nullptr);
            const std::string text = value->text().toStdString();
            // A label narrower than its text would cut it off. The checks after it keep the label
            // to the right of its slider and inside the row.
            EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text()))
                << text;
            EXPECT_GT(value->x(), slider->geometry().right()) << text;
            EXPECT_LE(value->geometry().right(), row.right()) << text;
        }
        EXPECT_LT(valueOf(window->RSlider())->geometry().right(), window->X0Slider().x())
            << "the r value stays in its half";
    }
}

TEST_F(ExplorerWindowTest, AnSvgFigureHasTheSlidersNamesAndValuesAsText) {
    window->SetState({3.81, 0.25, 1, 100});
    ASSERT_TRUE(WaitForFrame());
    const QTemporaryDir folder;
    const QString path = folder.filePath("explorer.svg");
    SaveFigure(path, FigureType::Svg);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    // The brackets make the value the whole content of an element. Without them "3.81" would also
    // be found inside the status line, and the test would pass with the value label absent.
    for (const char* text : {">r<", ">x(0)<", ">3.81<", ">0.25<"}) {
        EXPECT_TRUE(svg.contains(QLatin1String(text))) << text;
    }
}

TEST_F(ExplorerWindowTest, AScreenReaderGetsTheCaptionThePictureInWordsAndTheStatusLine) {
    // Qt owns the interface and keeps it with the window, so the test must not delete it. The same
    // pointer is read again after the keys, which shows that the texts follow the state.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Explorer: r = 3.8, x(0) = 0.9");
    EXPECT_EQ(accessible->text(QAccessible::Description),
              "Explorer, r = 3.8, x(0) = 0.9: cobweb of f, time series of 100 steps, invariant "
              "density");

    // Every change: keys for r, x(0), k and N.
    QTest::keyClick(window.get(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_3);
    QTest::keyClick(window.get(), Qt::Key_BracketRight);
    // Read before any wait: the name and description come from the state, not from the frame.
    // Ctrl+Right and Ctrl+Down give 3.81 and 0.89, 3 the third iterate, and ] raises N from 100 to
    // 200.
    EXPECT_EQ(accessible->text(QAccessible::Name), "Explorer: r = 3.81, x(0) = 0.89");
    EXPECT_EQ(accessible->text(QAccessible::Description),
              "Explorer, r = 3.81, x(0) = 0.89: cobweb of the 3rd iterate of f, time series of "
              "200 steps, invariant density");

    ASSERT_TRUE(WaitForFrame());
    window->repaint();
    // The status line has to be the last child, so widgets added to the window must come before it
    // in the accessible order.
    QAccessibleInterface* status = accessible->child(accessible->childCount() - 1);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), window->StatusText());
    EXPECT_TRUE(status->text(QAccessible::Name).startsWith("r = 3.81   x(0) = 0.89   k = 3   "))
        << status->text(QAccessible::Name).toStdString();
    // Only the sizes are compared: an accessible rectangle is in screen coordinates, the layout in
    // those of the window.
    EXPECT_EQ(status->rect().size(), window->Layout().status.size());
}

// Away from the state and back before the frame away is ready: the window
// must not wait for that frame, nor show it once it comes.
struct RoundTripRow {
    std::string name;
    std::function<void(ExplorerWindow&)> awayAndBack;
};

// Does what the fixture's Wheel does, but as a free function: the table's functions are handed a
// window and have no fixture to call.
void WheelOver(ExplorerWindow& window, int angle) {
    const QPoint point = window.Layout().series.center();
    QWheelEvent wheel(point, window.mapToGlobal(point), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&window, &wheel);
}

class ExplorerRoundTrips : public ExplorerWindowTest,
                           public ::testing::WithParamInterface<RoundTripRow> {};

TEST_P(ExplorerRoundTrips, BackBeforeTheFrameAwayShowsTheStateAndComputesNothing) {
    // Slow frames, so that the one away is still on its way.
    const ExplorerState start{3.8, 0.9, 8, 100000};
    window->SetState(start);
    ASSERT_TRUE(WaitForFrame());
    // Nothing here waits for a frame, so the way back comes while the slow frame away is still
    // being computed.
    GetParam().awayAndBack(*window);
    ASSERT_EQ(window->State(), start);
    // The frame on screen already fits the state again, so there is nothing left to compute.
    // Starting anew would cost a slow frame for the same picture.
    EXPECT_FALSE(window->IsComputing()) << "the frame away is cancelled";
    // A frame away that was finished and queued already must not come in.
    QCoreApplication::processEvents();
    ASSERT_NE(window->ShownFrame(), nullptr);
    // Fails if a result is taken in without checking that it still belongs to the current state.
    EXPECT_EQ(window->ShownFrame()->request.state, start);
    EXPECT_FALSE(window->StatusText().contains("computing..."))
        << window->StatusText().toStdString();
}

// One row for each way of changing the state: keys, wheel, slider and SetR. The last row changes
// two values and undoes them in turn, so after Down the state is still away because of r; only the
// final Left brings it back.
INSTANTIATE_TEST_SUITE_P(
    Table, ExplorerRoundTrips,
    ::testing::Values(RoundTripRow{"Right then Left",
                                   [](ExplorerWindow& window) {
                                       QTest::keyClick(&window, Qt::Key_Right);
                                       QTest::keyClick(&window, Qt::Key_Left);
                                   }},
                      RoundTripRow{"a wheel notch up and back",
                                   [](ExplorerWindow& window) {
                                       WheelOver(window, 120);
                                       WheelOver(window, -120);
                                   }},
                      RoundTripRow{"the r slider one position up and back",
                                   [](ExplorerWindow& window) {
                                       window.RSlider().setValue(3801);
                                       window.RSlider().setValue(3800);
                                   }},
                      RoundTripRow{"a sweep from the orbit diagram away and back",
                                   [](ExplorerWindow& window) {
                                       window.SetR(3.9);
                                       window.SetR(3.8);
                                   }},
                      RoundTripRow{"x(0) up, r right, both back", [](ExplorerWindow& window) {
                                       QTest::keyClick(&window, Qt::Key_Up);
                                       QTest::keyClick(&window, Qt::Key_Right);
                                       QTest::keyClick(&window, Qt::Key_Down);
                                       QTest::keyClick(&window, Qt::Key_Left);
                                   }}));

TEST_F(ExplorerWindowTest, AClosedExplorerComputesNothingAndCatchesUpWhenShown) {
    // Closing only hides the window here; the object lives on in the fixture and goes on taking
    // new states.
    window->close();
    window->SetR(3.9);
    window->SetR(3.95);
    EXPECT_FALSE(window->IsComputing());
    // The old frame stays in place while the caption moves on: a closed window keeps up with the
    // state but puts off the work.
    EXPECT_EQ(window->ShownFrame()->request.state.r, 3.8);
    EXPECT_EQ(Caption(), "Explorer: r = 3.95, x(0) = 0.9");
    window->show();
    // Showing the window must start the computation by itself, with no further change of state.
    // The frame that comes is that of the latest r, 3.95.
    EXPECT_TRUE(window->IsComputing());
    ASSERT_TRUE(WaitForFrame());
    EXPECT_EQ(window->ShownFrame()->request.state.r, 3.95);
    EXPECT_FALSE(window->IsComputing());
}

// At r = 4.5 from x(0) = 0.3 the orbit leaves [0, 1] at step 9 with
// x(9) = 1.10418...: the window says so in the density panel, and Ctrl+C
// copies the series up to that step, unclamped.
TEST_F(ExplorerWindowTest, AnEscapingOrbitIsShownAndCopiedUpToItsEscape) {
    window->SetState({4.5, 0.3, 1, 100});
    ASSERT_TRUE(WaitForFrame());
    window->EnableFigureKeys(services);
    QApplication::setActiveWindow(window.get());
    // Something known is put there first, so that text left by an earlier test cannot pass for
    // this copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    // The rows end with the step that leaves, not at N = 100, and 1.104... is kept although it is
    // above 1. The first steps by hand: 4.5 * 0.3 * 0.7 = 0.945, then 4.5 * 0.945 * 0.055 =
    // 0.2338875. The numbers carry up to 15 significant digits, which is why rounding shows at
    // their ends.
    EXPECT_EQ(text,
              "r = 4.5   x(0) = 0.3   k = 1   escapes [0, 1] at step 9   N = 100\n"
              "n\tx(n)\n"
              "0\t0.3\n"
              "1\t0.945\n"
              "2\t0.233887500000001\n"
              "3\t0.806328618046876\n"
              "4\t0.702732499944709\n"
              "5\t0.940047900597759\n"
              "6\t0.253610303307773\n"
              "7\t0.851814528137605\n"
              "8\t0.568019420060915\n"
              "9\t1.1041801132256\n");

    const QTemporaryDir folder;
    const QString path = folder.filePath("explorer.svg");
    // The same steps as SaveFigure, without enabling the figure keys a second time.
    services.fileDialogAnswers.push_back(path.toStdString());
    services.fileTypeAnswers.push_back(FilterIndexOf(FigureType::Svg));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(svg.contains(QLatin1String(">no density: the orbit leaves [0, 1] at step 9<")));
    EXPECT_TRUE(svg.contains(QLatin1String(">x(9) = 1.104<")));
}

// Ctrl+C of an orbit that stays inside: the status line, then every step.
TEST_F(ExplorerWindowTest, CtrlCCopiesTheStatusLineAndTheSeriesAsText) {
    // A short series with an easy first step: 3.2 * 0.5 * 0.5 = 0.8.
    window->SetState({3.2, 0.5, 2, 10});
    ASSERT_TRUE(WaitForFrame());
    window->EnableFigureKeys(services);
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    // The copied text ends in a line break, so splitting leaves an empty last piece. Step n stands
    // in lines[n + 2], below the status line and the header.
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 14);  // the status, the header, 11 rows and the end
    EXPECT_EQ(lines[0], window->StatusText());
    EXPECT_EQ(lines[1], "n\tx(n)");
    EXPECT_EQ(lines[2], "0\t0.5");
    EXPECT_EQ(lines[3], "1\t0.8");
    EXPECT_TRUE(lines[12].startsWith("10\t0.")) << lines[12].toStdString();
    EXPECT_EQ(lines[13], "");
}

// Takes no fixture, since that would wait for a frame. Here a slow computation is started and the
// window closed under it, given another state, and destroyed at the end of the round. The link is
// declared outside the loop and outlives all three windows.
TEST(ExplorerWindowLifetime, ClosedOrDeletedMidComputation) {
    FakeLink link;
    for (int round = 0; round < 3; ++round) {
        auto window = std::make_unique<ExplorerWindow>(link);
        window->show();
        window->SetState({3.7, 0.3, 8, 100000});
        window->close();
        window->SetState({3.71, 0.3, 8, 100000});
    }
    // Runs whatever the computations left in the event queue after their windows were gone.
    // Getting past this without a crash is the whole test.
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
}  // namespace tarvel
