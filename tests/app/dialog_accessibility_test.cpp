// What a screen reader gets from the main dialog: each edit box named by the
// static texts a person reads beside it, its role and its value; the
// dialog's pixels and tab order stay as they were (tarvel_dlg_test.cpp).
#include <QAccessible>
#include <string>

#include "dialog_fixture.h"
#include "row_name.h"

namespace tarvel {

namespace {

struct EditNameRow {
    const char* name;
    int id;
    const char* accessibleName;
    const char* value;
};

class DialogEditBoxes : public DialogTest, public ::testing::WithParamInterface<EditNameRow> {};

TEST_P(DialogEditBoxes, AreNamedByTheirStaticTexts) {
    const auto& row = GetParam();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(dlg->Control(row.id));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(QAccessible::Name), row.accessibleName);
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(box->text(QAccessible::Value), row.value);
}

INSTANTIATE_TEST_SUITE_P(Table, DialogEditBoxes,
                         ::testing::Values(EditNameRow{"r", IDC_R, "Value of r 0<r<5", "3.8"},
                                           EditNameRow{"x0", IDC_X0, "x(0) 0<x<1", "0.9"},
                                           EditNameRow{"horzStep", IDC_HORZSTEP, "HorzStep", "5"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace

}  // namespace tarvel
