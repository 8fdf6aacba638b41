#pragma once
// Keeping a dialog's texts whole in a font of other widths than the one it
// was laid out in: where no font of the template font's widths is
// installed, the stand-in (often wider) would cut texts at their controls'
// edges. The controls keep their places; their font gets smaller until the
// widest text fits.

#include <vector>

class QFont;
class QWidget;

namespace tarvel {

// Whether the control's text fits its width in its current font: a static
// text's line, a check box's box, gap and text, a button's text within the
// button's margins. Other controls always fit.
bool TextFitsControl(const QWidget& control);

// Gives every control the largest size of `font`, at most its own and in
// steps of half a point down to 4 points, at which each control's text fits;
// returns that font. The font itself when every text fits in it.
QFont FitTextsToControls(const QFont& font, const std::vector<QWidget*>& controls);

}  // namespace tarvel
