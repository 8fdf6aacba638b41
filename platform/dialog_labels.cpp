/*
 * Finds the static texts that name an edit box from template geometry alone. EditLabelIndices
 * keeps the texts that pass the side, row and in-between tests, then sorts their indices into
 * reading order.
 */
#include "dialog_labels.h"

#include <algorithm>

namespace tarvel {

namespace {

int Right(const ControlTemplate& control) {
    return control.x + control.width;
}

// Row ranges are half-open: a text at y 10 with height 8 covers rows 10 to 17 and shares none with
// a box at y 18.
bool SharesRows(const ControlTemplate& a, const ControlTemplate& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

// True when an edit box other than `edit` sits on the edit's row between the
// end of `label` and the start of `edit`.
bool EditBoxBetween(std::span<const ControlTemplate> controls, const ControlTemplate& label,
                    const ControlTemplate& edit) {
    return std::any_of(controls.begin(), controls.end(), [&](const ControlTemplate& other) {
        return &other != &edit && other.kind == ControlKind::EDITTEXT && SharesRows(other, edit) &&
               other.x >= Right(label) && Right(other) <= edit.x;
    });
}

}  // namespace

std::vector<std::size_t> EditLabelIndices(std::span<const ControlTemplate> controls,
                                          std::size_t edit) {
    std::vector<std::size_t> labels;
    if (edit >= controls.size() || controls[edit].kind != ControlKind::EDITTEXT) {
        return labels;
    }
    // Kept as a reference into the span because EditBoxBetween recognises the box by its address.
    const ControlTemplate& box = controls[edit];
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlTemplate& label = controls[i];
        if (label.kind == ControlKind::LTEXT && Right(label) <= box.x && SharesRows(label, box) &&
            !EditBoxBetween(controls, label, box)) {
            labels.push_back(i);
        }
    }
    // Height decides before column, so a text at (50, 10) precedes one at (5, 12).
    std::sort(labels.begin(), labels.end(), [&](std::size_t a, std::size_t b) {
        return controls[a].y != controls[b].y ? controls[a].y < controls[b].y
                                              : controls[a].x < controls[b].x;
    });
    return labels;
}

}  // namespace tarvel
