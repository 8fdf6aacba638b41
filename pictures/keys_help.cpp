/*
 * Builds the two help lists as plain data: a caption, then sections, each with a heading and rows
 * that pair keys with an action. The rows and the section that both windows share are constants at
 * the top, and each function copies them into the list it returns, so a change to a shared one
 * shows in both windows. Nothing here reads the real key bindings, so a changed shortcut must be
 * changed in these texts by hand.
 */
#include "keys_help.h"

namespace tarvel {

namespace {

// These constants hold strings and vectors built at program start, so the two functions must not
// be called from another file's static initialiser, which might run first.
const KeysHelpRow kFigureKeys = {"Ctrl+S, Ctrl+C, Ctrl+P",
                                 "saves, copies or prints the window as a figure"};
const KeysHelpRow kHelpKeys = {"F1 / Esc", "this list / closes it"};
// The Universality window has no F1 of its own: both lists name it.
const KeysHelpSection kUniversalityKeys = {
    "The Universality window",
    {{"Ctrl+U in the main dialog",
      "opens it: the period-doubling cascades of several maps side by side"},
     {"Ctrl+C", "copies its table as tab-separated text"}}};

}  // namespace

// Returns a fresh list by value on each call, so a caller may alter its copy without touching the
// shared rows. Where one text is split over two literals the compiler joins them as they stand, so
// the space before the break has to stay.
KeysHelp OrbitDiagramKeysHelp() {
    return {"Orbit diagram: keys and mouse",
            {{"",
              {{"click", "puts the column's r into the dialog's r box (and the explorer's)"},
               {"double-click", "the same, then Run (Plane Plot)"},
               {"drag", "zooms into the rectangle (a flat drag zooms r only, a narrow one x only)"},
               {"wheel", "zooms r about the mouse"},
               {"Shift + mouse move", "sweeps the explorer's r live"},
               {"Backspace / Home", "the previous view / the whole diagram"},
               {"arrow keys", "pan"},
               {"+ / \u2212", "doubles / halves the transient and plotted iterations"},
               {"F", "marks the period-doubling cascade on the diagram (again: hides the marks)"},
               {"Ctrl+T", "opens the table of the cascade, \"Period-doubling cascade\""},
               {"M / Shift+M",
                "the next / previous map (logistic, sine, tent, power, Ricker, a formula); the "
                "combo box at the bottom right also takes z or a formula"},
               kFigureKeys,
               kHelpKeys}},
             {"In the table of the cascade",
              {{"Ctrl+C", "copies the table as tab-separated text"},
               {"Ctrl+S", "saves the table"},
               {"Ctrl+P", "prints the table"}}},
             kUniversalityKeys}};
}

// The row for Ctrl+S, Ctrl+C and Ctrl+P is written out here instead of taken from kFigureKeys,
// since its action names the parts that go into the explorer's figure.
KeysHelp ExplorerKeysHelp() {
    return {"Explorer: keys and mouse",
            {{"",
              {{"Left / Right",
                "r down / up by 0.001 (Shift: 0.0001, Ctrl: 0.01), on the step's decimal grid"},
               {"Down / Up", "x(0) the same way"},
               {"1 \u2026 8", "the iterate k of the cobweb"},
               {"[ / ]", "N down / up on the 1-2-5 ladder, 10 \u2026 100,000"},
               {"Home", "back to the dialog's r and x(0)"},
               {"Enter",
                "writes r and x(0) into the dialog's boxes; runs nothing (the logistic map's "
                "only)"},
               {"M / Shift+M", "the next / previous map, as the combo box at the bottom right"},
               {"click or drag in the cobweb", "sets x(0) to the x under the mouse"},
               {"wheel", "r by 0.001 a notch"},
               {"sliders", "r (0 \u2026 5) and x(0) (0 \u2026 1), by 0.001"},
               {"Ctrl+S, Ctrl+C, Ctrl+P",
                "the three panels, the sliders' row and the status line as a figure"},
               kHelpKeys}},
             {"In the orbit diagram",
              {{"click / Shift + mouse move", "moves the explorer to that r / sweeps it live"}}},
             kUniversalityKeys}};
}

}  // namespace tarvel
