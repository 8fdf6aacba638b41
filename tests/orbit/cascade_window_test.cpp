// The cascade's table: its texts from a small measured-by-hand cascade, the
// window that shows them, Ctrl+C, and the real measurement's table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <limits>
#include <string>

#include "cascade.h"
#include "cascade_marks_paint.h"
#include "cascade_table.h"
#include "cascade_window.h"
#include "spin_until.h"

namespace tarvel {

namespace {

// Three levels with made-up errors, so that each cell's cut is known.
Cascade<long double> SmallCascade() {
    Cascade<long double> cascade;
    CascadeRow<long double> row;
    row.n = 0;
    row.period = 1;
    row.r = {2.0L, 0.0L};
    cascade.rows.push_back(row);
    row.n = 1;
    row.period = 2;
    row.r = {3.2360679774997896964L, 1e-12L};
    row.alpha = Estimate<long double>{-2.6547448168356L, 0.15L};
    row.birth = Estimate<long double>{3.0L, 0.0L};
    cascade.rows.push_back(row);
    row.n = 2;
    row.period = 4;
    row.r = {3.4985616993277015L, 1e-9L};
    row.delta = Estimate<long double>{4.7089430135405L, 0.03L};
    row.alpha.reset();
    row.birth = Estimate<long double>{3.449489742783178098L, 1e-15L};
    cascade.rows.push_back(row);
    cascade.rInfinity = Estimate<long double>{3.5699456718709449L, 2e-12L};
    cascade.delta = Estimate<long double>{4.669201608449L, 2e-8L};
    // Too few neighbours: no digit known.
    cascade.alpha = Estimate<long double>{-2.5, std::numeric_limits<long double>::infinity()};
    return cascade;
}

const char* const kSmallText =
    "n\tperiod\tR\u2099\t\u03b4\u2099\t\u03b1\u2099\tr\u2099\t\u03b4\u2099 of r\u2099\n"
    "0\t1\t2\t\t\t\t\n"
    "1\t2\t3.23606797750\t\t-3\t3\t\n"
    "2\t4\t3.49856170\t4.7\t\t3.44948974278318\t\n"
    "\n"
    "limit\tmeasured\tpublished\n"
    "R\u221e\t3.56994567187\t3.569945671870944901842\n"
    "\u03b4\t4.6692016\t4.669201609102990671853\n"
    "\u03b1\t\t-2.502907875095892822284\n";

TEST(CascadeTable, TextOfASmallCascade) {
    EXPECT_EQ(CascadeTableText(MakeCascadeTable(SmallCascade())), kSmallText);
}

// Comma-separated: the same lines; a cell holding a comma, a quote or a line
// break is quoted, its quotes doubled.
TEST(CascadeTable, CommaSeparated) {
    std::string expected = kSmallText;
    std::replace(expected.begin(), expected.end(), '\t', ',');
    EXPECT_EQ(CascadeTableText(MakeCascadeTable(SmallCascade()), TableSeparator::Comma), expected);

    CascadeTable odd;
    odd.levelHeader = {"a,b", "say \"hi\"", "two\nlines", "plain"};
    EXPECT_EQ(CascadeTableText(odd, TableSeparator::Comma),
              "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",plain\n\n\n");
}

QString Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

TEST(CascadeWindow, ShowsTheTableAndCopiesItWithCtrlC) {
    CascadeWindow window(SmallCascade(), nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Period-doubling cascade"));
    const auto* levels = window.findChild<QTableWidget*>(QStringLiteral("levels"));
    const auto* limits = window.findChild<QTableWidget*>(QStringLiteral("limits"));
    ASSERT_TRUE(levels && limits);
    EXPECT_EQ(levels->rowCount(), 3);
    EXPECT_EQ(levels->columnCount(), 7);
    EXPECT_EQ(levels->horizontalHeaderItem(3)->text(), QString::fromUtf8("\u03b4\u2099"));
    EXPECT_EQ(Cell(levels, 2, 3), QStringLiteral("4.7"));
    EXPECT_EQ(Cell(levels, 1, 4), QStringLiteral("-3"));
    EXPECT_EQ(Cell(levels, 2, 5), QStringLiteral("3.44948974278318"));
    EXPECT_EQ(Cell(limits, 1, 1), QStringLiteral("4.6692016"));

    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(SpinUntil([&] { return window.isActiveWindow(); }));
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), kSmallText);
}

// The published values whole, to every digit held, correctly rounded (R_inf
// = 3.5699456718709449018420..., alpha = -2.5029078750958928222839...): cut
// short, 3.569945671870944 would read as a rounded number that is not.
TEST(CascadeWindow, PublishedValuesWholeOnScreenAndInTheCopy) {
    struct Case {
        const char* name;
        int row;
        const char* text;
    };
    const Case cases[] = {
        {"R_inf", 0, "3.569945671870944901842"},
        {"delta", 1, "4.669201609102990671853"},
        {"alpha", 2, "-2.502907875095892822284"},
    };
    CascadeWindow window(SmallCascade(), nullptr);
    const auto* limits = window.findChild<QTableWidget*>(QStringLiteral("limits"));
    ASSERT_TRUE(limits);
    window.CopyTable();
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cell(limits, c.row, 2).toStdString(), c.text);
        EXPECT_NE(copied.find(std::string("\t") + c.text + "\n"), std::string::npos) << copied;
    }
}

TEST(CascadeWindow, TheMeasuredCascade) {
    const Cascade<long double>& cascade = WidestCascade();
    CascadeWindow window(cascade, nullptr);
    const auto* levels = window.findChild<QTableWidget*>(QStringLiteral("levels"));
    ASSERT_TRUE(levels);
    ASSERT_EQ(levels->rowCount(), static_cast<int>(cascade.rows.size()));
    EXPECT_EQ(Cell(levels, 0, 2), QStringLiteral("2"));
    EXPECT_EQ(Cell(levels, 10, 1), QStringLiteral("1024"));
    // R_10 = 3.569945355486468580892802: at least 13 decimals right.
    EXPECT_TRUE(Cell(levels, 10, 2).startsWith(QStringLiteral("3.5699453554864")));
    // delta_2 = 4.7089430135405033..., from R_0 = 2 and R_1 = 1 + sqrt(5),
    // which are exact to the last bit, and R_2.
    EXPECT_TRUE(Cell(levels, 2, 3).startsWith(QStringLiteral("4.70894301354050")))
        << Cell(levels, 2, 3).toStdString();
    // r_2 = 1 + sqrt(6) and r_3 to 15 decimals at least.
    EXPECT_TRUE(Cell(levels, 2, 5).startsWith(QStringLiteral("3.449489742783178")));
    EXPECT_TRUE(Cell(levels, 3, 5).startsWith(QStringLiteral("3.544090359551922")));
    const std::string text = CascadeTableText(window.Table());
    EXPECT_NE(text.find("\n\u03b4\t4.66920"), std::string::npos) << text;
}

TEST(CascadeMarksPaint, TicksInTheColumnsOfTheirR) {
    // 3.56 ... 3.57 over 900 columns: R_4 (period 16) in column 600, R_5 in
    // 831, R_6 in 881; nothing in between.
    const OrbitView view{3.56, 3.57, 0, 1};
    QImage image(900, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintCascadeMarks(painter, image.rect(), view, QFontMetrics(QApplication::font()),
                          WidestCascade());
    }
    const int bottom = image.height() - 1;
    for (const int column : {600, 831, 881}) {
        EXPECT_EQ(image.pixelColor(column, bottom), kCascadeColour) << column;
        EXPECT_EQ(image.pixelColor(column, bottom - 5), kCascadeColour) << column;
        EXPECT_EQ(image.pixelColor(column, bottom - 6), QColor(Qt::white)) << column;
    }
    for (const int column : {0, 599, 601, 700, 830, 832}) {
        EXPECT_EQ(image.pixelColor(column, bottom), QColor(Qt::white)) << column;
    }
    // R_inf in column 895 (with R_10's tick at its foot) reaches up past the
    // period labels.
    EXPECT_EQ(image.pixelColor(895, bottom - 12), kChaosColour);
    // The whole view left of the cascade has no marks at all.
    QImage left(300, 100, QImage::Format_RGB32);
    left.fill(Qt::white);
    {
        QPainter painter(&left);
        PaintCascadeMarks(painter, left.rect(), {2.5, 3.0, 0, 1},
                          QFontMetrics(QApplication::font()), WidestCascade());
    }
    QImage white(left.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(left, white);
}

}  // namespace
}  // namespace tarvel
