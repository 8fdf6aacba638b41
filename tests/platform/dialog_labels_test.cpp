/*
 * Checks which static texts of a dialog count as the labels of an edit box, with one table row per
 * layout. A row lists its controls, picks the box by its index in that list and expects the labels
 * as indices too, in reading order. The texts all read the same, so position and kind alone
 * decide.
 */
#include "dialog_labels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "row_name.h"

namespace tarvel {

namespace {

using namespace ControlStyle;
using enum ControlKind;

// One row of a dialog: an edit box at x 50..90, y 20..34, and a text that may
// label it.
ControlTemplate Edit(int x, int y = 20) {
    return {10, "IDC_EDIT", EDITTEXT, "", x, y, 40, 14, Border | TabStop};
}
// With the default size, a text at x 20 ends at 50, just where Edit(50) begins, and one at y 12
// ends at 20, the top of the box.
ControlTemplate Text(int x, int y, int width = 30, int height = 8) {
    return {-1, "IDC_STATIC", LTEXT, "label", x, y, width, height, Group};
}

struct LabelRow {
    const char* name;
    std::vector<ControlTemplate> controls;
    std::size_t edit;
    std::vector<std::size_t> labels;
};

class EditLabels : public ::testing::TestWithParam<LabelRow> {};

TEST_P(EditLabels, AreTheStaticTextsLeftOfTheBoxOnItsRow) {
    const auto& row = GetParam();
    EXPECT_EQ(EditLabelIndices(row.controls, row.edit), row.labels);
}

// Touching edges do not overlap: the box covers y 20 to 33, so a text at y 33 shares its last row
// and one at y 34 shares none. Where two boxes stand in a row, Edit(12) covers x 12 to 52 and cuts
// off the text ending at 10, while the text from 55 to 75 still labels Edit(80).
INSTANTIATE_TEST_SUITE_P(
    Table, EditLabels,
    ::testing::Values(
        LabelRow{"textEndingAtTheBox_labels", {Text(20, 20), Edit(50)}, 1, {0}},
        LabelRow{"textOverlappingTheBox_doesNot", {Text(21, 20), Edit(50)}, 1, {}},
        LabelRow{"textRightOfTheBox_doesNot", {Edit(50), Text(95, 20)}, 0, {}},
        LabelRow{"textJustAbove_doesNot", {Text(20, 12), Edit(50)}, 1, {}},
        LabelRow{"textJustBelow_doesNot", {Text(20, 34), Edit(50)}, 1, {}},
        LabelRow{"textReachingIntoTheLastRow_labels", {Text(20, 33), Edit(50)}, 1, {0}},
        LabelRow{"twoTexts_topFirst", {Text(10, 30), Edit(50), Text(18, 20)}, 1, {2, 0}},
        LabelRow{"sameRow_leftFirst", {Text(25, 20, 20), Text(2, 20, 20), Edit(50)}, 2, {1, 0}},
        LabelRow{"anotherEditBoxBetween_cutsItOff",
                 {Text(0, 20, 10), Edit(12), Text(55, 20, 20), Edit(80)},
                 3,
                 {2}},
        LabelRow{"anotherEditBoxOnAnotherRow_doesNotCut",
                 {Text(0, 20, 10), Edit(12, 50), Edit(80)},
                 2,
                 {0}},
        LabelRow{"notAnEditBox_hasNoLabels", {Text(20, 20), Text(50, 20)}, 1, {}},
        LabelRow{"indexPastTheEnd_hasNoLabels", {Text(20, 20), Edit(50)}, 2, {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace

}  // namespace tarvel
