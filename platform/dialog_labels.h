#pragma once
// Which static texts label an edit box, so that a screen reader names the box
// by what a person reads beside it ("Value of r 0<r<5" for the r box).
//
// A static text labels an edit box when it ends at or before the box's left
// edge, overlaps the box's rows, and no other edit box lies between them on
// that row. Positions are the template's, in dialog units.

#include <cstddef>
#include <span>
#include <vector>

#include "dialog_template.h"

namespace tarvel {

// The indices in `controls` of the static texts labelling `controls[edit]`,
// top first, then left first; empty for a control that is no edit box.
std::vector<std::size_t> EditLabelIndices(std::span<const ControlTemplate> controls,
                                          std::size_t edit);

}  // namespace tarvel
