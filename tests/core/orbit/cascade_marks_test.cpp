/*
 * Checks where CascadeMarks puts ticks and labels for the period-doubling cascade above an orbit
 * diagram. Request builds the input from fixed superstable values and a simple label width, so
 * that pixel positions can be worked out by hand. Ticks depend on the view and the plot's width
 * alone, whereas labels also compete for room within their row and may be hidden while the tick
 * remains.
 */
#include "cascade_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cascade.h"
#include "orbit_view.h"

namespace tarvel {
namespace {

// R_0 ... R_10 and R_inf, rounded to double.
const std::vector<double> kSuperstable = {
    2.0,
    3.2360679774997897,
    3.4985616993277015,
    3.5546408627688249,
    3.5666673798562685,
    3.5692435316371103,
    3.5697952937499446,
    3.5699134654223485,
    3.5699387742333055,
    3.5699441946080649,
    3.5699453554864686,
};
// Given separately from the list because it gets a mark of its own, "chaos begins", in row 1.
constexpr double kRInfinity = 3.5699456718709449;

// Seven pixels a character, six between labels.
CascadeMarksRequest Request(OrbitView view, int width) {
    CascadeMarksRequest request;
    request.view = view;
    request.width = width;
    request.superstable = kSuperstable;
    request.rInfinity = kRInfinity;
    // A fixed width per character keeps the expected positions independent of any font: "16" takes
    // 14 pixels and "chaos begins" 84.
    request.labelWidth = [](const std::string& label) {
        return 7 * static_cast<int>(label.size());
    };
    request.gap = 6;
    return request;
}

// Keeps the order of the marks, so the expected lists also check that order.
std::vector<std::string> ShownLabels(const std::vector<CascadeMark>& marks, int row) {
    std::vector<std::string> labels;
    for (const CascadeMark& mark : marks) {
        if (mark.labelShown && mark.row == row) {
            labels.push_back(mark.label);
        }
    }
    return labels;
}

TEST(CascadeMarks, TicksFallInTheColumnsOfTheirR) {
    const OrbitView views[] = {kDefaultOrbitView, {3.56, 3.57, 0, 1}, {3.2, 3.6, 0.3, 0.9}};
    for (const OrbitView& view : views) {
        // Width 1 is the extreme case: whatever its r, a mark must land in column 0.
        for (const int width : {1, 333, 900}) {
            SCOPED_TRACE(testing::Message() << view.rMin << ".." << view.rMax << " " << width);
            for (const CascadeMark& mark : CascadeMarks(Request(view, width))) {
                EXPECT_GE(mark.r, view.rMin);
                EXPECT_LE(mark.r, view.rMax);
                EXPECT_EQ(mark.column, OrbitColumnOf(view, width, mark.r));
                EXPECT_GE(mark.column, 0);
                EXPECT_LT(mark.column, width);
            }
        }
    }
    // Spot check by hand: (3.5666673798562685 - 3.56) / 0.01 * 900 = 600.06.
    const auto marks = CascadeMarks(Request({3.56, 3.57, 0, 1}, 900));
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].label, "16");
    EXPECT_EQ(marks[0].column, 600);
}

TEST(CascadeMarks, ZoomedTo356To357TheLabelsStartAt16) {
    const auto marks = CascadeMarks(Request({3.56, 3.57, 0, 1}, 900));
    // 16 at column 600, 32 at 831, 64 at 881; 128 at 892 would touch 64.
    EXPECT_EQ(ShownLabels(marks, 0), (std::vector<std::string>{"16", "32", "64"}));
    // R_inf falls in column 895. Centred there, the 84-pixel label would reach 937, so it must
    // move left to fit into 900 pixels.
    EXPECT_EQ(ShownLabels(marks, 1), std::vector<std::string>{"chaos begins"});
    // Every R_n from 16 on keeps its tick: 16 ... 1024, and R_inf.
    EXPECT_EQ(marks.size(), 8u);
}

TEST(CascadeMarks, WholeDiagram) {
    const auto marks = CascadeMarks(Request(kDefaultOrbitView, 900));
    // 2 at 441, 4 at 599, 8 at 632, 16 at 640 (too close to 8), and 3 at 1 + sqrt(8).
    EXPECT_EQ(ShownLabels(marks, 0), (std::vector<std::string>{"2", "4", "8", "3"}));
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks[0].column, 441);
    // The marks are not sorted by r throughout: the period-three mark at column 797 comes before
    // the last one, chaos at 641.
    const CascadeMark& three = marks[marks.size() - 2];
    EXPECT_EQ(three.kind, CascadeMarkKind::PeriodThree);
    EXPECT_EQ(three.column, 797);
    // Labels are centred with integer division: half of 7 pixels counts as 3, and half of 84 below
    // is 42.
    EXPECT_EQ(three.labelLeft, 797 - 3);
    const CascadeMark& chaos = marks.back();
    EXPECT_EQ(chaos.kind, CascadeMarkKind::ChaosBegins);
    EXPECT_EQ(chaos.column, 641);
    EXPECT_EQ(chaos.labelLeft, 641 - 42);
}

TEST(CascadeMarks, LabelsStayInsideThePlotAndNeverOverlap) {
    // At width 40 the 84-pixel "chaos begins" cannot fit at all; 120 leaves little room, and 900
    // plenty.
    for (const int width : {40, 120, 900}) {
        const auto marks = CascadeMarks(Request({3.5, 3.9, 0, 1}, width));
        for (const CascadeMark& a : marks) {
            if (!a.labelShown) {
                continue;
            }
            EXPECT_GE(a.labelLeft, 0);
            EXPECT_LE(a.labelLeft + a.labelWidth, width);
            for (const CascadeMark& b : marks) {
                // Comparing addresses leaves out the mark itself but would still catch two marks
                // with the same label. Rows are independent, so labels in different rows may
                // overlap.
                if (&a != &b && b.labelShown && a.row == b.row) {
                    // Either label may be the left one. The 6 is the gap set in Request and must
                    // change with it.
                    EXPECT_TRUE(a.labelLeft + a.labelWidth + 6 <= b.labelLeft ||
                                b.labelLeft + b.labelWidth + 6 <= a.labelLeft)
                        << a.label << " and " << b.label << " at width " << width;
                }
            }
        }
    }
}

TEST(CascadeMarks, NothingOutsideTheViewOrForBadInput) {
    // The first view lies between R_0 = 2 and R_1 = 3.236, so it holds no tick; the other two have
    // no width and a reversed r range.
    EXPECT_TRUE(CascadeMarks(Request({2.5, 2.9, 0, 1}, 900)).empty());
    EXPECT_TRUE(CascadeMarks(Request(kDefaultOrbitView, 0)).empty());
    EXPECT_TRUE(CascadeMarks(Request({4, 3, 0, 1}, 900)).empty());
    // The label wider than the plot is dropped, the tick stays.
    const auto marks = CascadeMarks(Request({3.82, 3.83, 0, 1}, 5));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].label, "3");
    EXPECT_FALSE(marks[0].labelShown);
}

}  // namespace
}  // namespace tarvel
