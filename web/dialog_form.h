#pragma once
// The main dialog's reading of its boxes before a run, without widgets: the
// page's form hands its texts here, so it reads, checks and reports exactly
// as the desktop dialog does.
//
// The exchange reads r and x(0) as "%lf", "Multiple runs", the step as "%d"
// and checks it against 1..20, then "SlowMotion"; its first failure shows its
// message, points at its box and ends the exchange, and the members read
// before it keep their new values. A step out of range ends the command; any
// other failure lets the run go on with the members as they are (a step left
// out of range by an earlier command gives way to the last valid one). Then
// r and x(0) are checked against their limits, and the members are written
// back into the boxes ("%.15g", "%d").
#include <string>
#include <vector>

namespace tarvel {

// The dialog's members, kept between commands.
struct DialogMembers {
    double m_dR = 3.8;
    double m_dX0 = 0.9;
    int m_nHorzStep = 5;
    int m_nLastValidStep = 5;
    int m_bMultipleRuns = 0;
    int m_bSlowMotion = 0;
};

// What the form holds: the three boxes' texts and the two check boxes.
struct FormText {
    std::string r;
    std::string x0;
    std::string step;
    bool multipleRuns = false;
    bool slowMotion = false;
};

enum class FormBox { None, R, X0, Step };

struct FormReading {
    std::vector<std::string> messages;  // in the order the dialog shows them
    FormBox focus = FormBox::None;      // the box the failed exchange points at
    bool run = false;                   // false: the command ends here
    FormText shown;                     // the boxes as the dialog leaves them
};

// The boxes as the dialog first shows them.
FormText WriteForm(const DialogMembers& members);

// A Run button's reading of the form; `members` is updated as the dialog's.
FormReading ReadFormForRun(DialogMembers& members, const FormText& form);

}  // namespace tarvel
