#pragma once
// The dialog data exchange: a dialog's members to its controls and back.
//
// Reading is scanf-like and never depends on the locale: a double as "%lf", an
// int as "%d"; white space is skipped, the number read as far as it goes and
// the rest ignored ("3,8" is 3, "7.9" is 7). Only decimal numbers count:
// "nan" and "inf" fail, and so does the empty text; a hexadecimal "0x1p3"
// reads as its leading 0 (the rest, "x1p3", is ignored); "1e400" reads as an
// infinity. An int beyond 32 bits saturates, so a range check rejects it.
// Writing is "%.15g" and "%d"; a check box is ticked for 1 and cleared
// otherwise.
//
// The first failure ends the exchange: its message is shown as a notice, the
// failing edit box gets the focus with its whole text selected, and every
// later call on the same context does nothing. Members before the failure have
// been updated; the failing one and those after keep their values, except an
// int that failed only its range check (it was stored by the read before).

#include <QPointer>
#include <functional>
#include <string>

#include "form_prompts.h"  // the messages of the exchange

class QLineEdit;
class QWidget;

namespace tarvel {

class DialogControls;
class Services;

class CDataExchange {
  public:
    // bSaveAndValidate: true reads the controls into the members and validates
    // them; false writes the members into the controls.
    CDataExchange(const DialogControls& controls, Services& services, bool bSaveAndValidate);

    const bool m_bSaveAndValidate;

    bool Failed() const { return m_bFailed; }

    // The edit box `id`, remembered as the one a later failure points at;
    // null when the dialog has no such edit box.
    QLineEdit* PrepareEditCtrl(int id);
    // The control `id`; null when there is none.
    QWidget* PrepareCtrl(int id);

    // Shows `message` as a notice, puts the focus into the last prepared edit
    // box with its text selected, and ends the exchange. Does nothing once the
    // exchange has failed.
    void Fail(const std::string& message);

  private:
    const DialogControls& m_controls;
    Services& m_services;
    QPointer<QLineEdit> m_pLastEdit;  // cleared should the box go away
    bool m_bFailed = false;
};

void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Reading only: value must lie within minVal..maxVal, both included.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

// One whole exchange, as a dialog's UpdateData runs it: a fresh context handed
// to `doDataExchange`. False when the exchange failed.
bool RunDataExchange(const DialogControls& controls, Services& services, bool bSaveAndValidate,
                     const std::function<void(CDataExchange*)>& doDataExchange);

}  // namespace tarvel
