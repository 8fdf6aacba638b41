// A stand-in dialog font of other widths: the controls' texts are made
// smaller until each fits, and left alone where they fit.
#include "dialog_text_fit.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <ostream>
#include <vector>

namespace tarvel {

namespace {

// Controls sized for their texts in a 9-point sans-serif font at its normal
// width, as a template's designer sizes them.
class Controls {
  public:
    explicit Controls(const QFont& designed) {
        const QFontMetrics metrics(designed);
        auto* label = new QLabel(QStringLiteral("INVESTIGATING CHAOS THROUGH:"), &m_dialog);
        label->setGeometry(0, 0, metrics.horizontalAdvance(label->text()) + 2, 16);
        auto* box = new QCheckBox(QStringLiteral("Multiple runs"), &m_dialog);
        box->setLayoutDirection(Qt::RightToLeft);
        box->setFont(designed);
        box->setGeometry(0, 20, box->sizeHint().width() + 2, 16);
        auto* button = new QPushButton(QStringLiteral("Run (&Plane Plot)"), &m_dialog);
        button->setGeometry(0, 40,
                            metrics.horizontalAdvance(QStringLiteral("Run (Plane Plot)")) + 20, 26);
        m_controls = {label, box, button};
    }
    const std::vector<QWidget*>& All() const { return m_controls; }

  private:
    QDialog m_dialog;
    std::vector<QWidget*> m_controls;
};

QFont Sans(int stretch) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    font.setStretch(stretch);
    return font;
}

struct FitRow {
    const char* name;
    int stretch;  // of the stand-in font, in percent of the designed one's width
    bool smaller;
};

void PrintTo(const FitRow& row, std::ostream* out) {
    *out << row.name;
}

class FitTexts : public ::testing::TestWithParam<FitRow> {};

TEST_P(FitTexts, EveryTextFitsItsControlAtTheLargestSizeThatAllows) {
    const FitRow& row = GetParam();
    Controls controls(Sans(QFont::Unstretched));
    const QFont standIn = Sans(row.stretch);
    for (QWidget* control : controls.All()) {
        control->setFont(standIn);
    }
    const bool cutBefore = !TextFitsControl(*controls.All()[0]);
    EXPECT_EQ(cutBefore, row.smaller) << "the stand-in cuts the widest text";

    const QFont fitted = FitTextsToControls(standIn, controls.All());
    for (QWidget* control : controls.All()) {
        EXPECT_TRUE(TextFitsControl(*control)) << control->metaObject()->className();
        EXPECT_EQ(control->font(), fitted);
    }
    if (row.smaller) {
        EXPECT_LT(fitted.pointSizeF(), 9.0);
        // Half a point larger, some text would be cut.
        QFont larger = fitted;
        larger.setPointSizeF(fitted.pointSizeF() + 0.5);
        bool allFit = true;
        for (QWidget* control : controls.All()) {
            control->setFont(larger);
            allFit = allFit && TextFitsControl(*control);
        }
        EXPECT_FALSE(allFit);
    } else {
        EXPECT_EQ(fitted.pointSizeF(), 9.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FitTexts,
                         ::testing::Values(FitRow{"a wide stand-in shrinks", 150, true},
                                           FitRow{"a narrow stand-in stays", 75, false},
                                           FitRow{"the designed font stays", 100, false}));

}  // namespace

}  // namespace tarvel
