/*
 * Moves values between a dialog's members and its controls, in the direction m_bSaveAndValidate
 * sets. RunDataExchange creates one context and hands it to the dialog's callback, whose DDX and
 * DDV calls share its failure flag and last edit box. The first Fail sets the flag, and the later
 * calls return early on it.
 */
#include "data_exchange.h"

#include <QCheckBox>
#include <QLineEdit>

#include "decimal_scan.h"
#include "dialog_builder.h"
#include "services.h"
#include "text_format.h"

namespace tarvel {

namespace {

// Whatever can be read as a number is ASCII, so UTF-8 serves.
std::string TextOf(const QLineEdit& edit) {
    return edit.text().toStdString();
}

void SetText(QLineEdit& edit, const std::string& text) {
    edit.setText(QString::fromStdString(text));
}

}  // namespace

// Both references are kept, not copied, so the controls and services must outlive the exchange.
CDataExchange::CDataExchange(const DialogControls& controls, Services& services,
                             bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_controls(controls), m_services(services) {}

QWidget* CDataExchange::PrepareCtrl(int id) {
    QWidget* control = m_controls.Control(id);
    Q_ASSERT_X(control != nullptr, "CDataExchange", "no control with this identifier");
    return control;
}

QLineEdit* CDataExchange::PrepareEditCtrl(int id) {
    auto* edit = qobject_cast<QLineEdit*>(PrepareCtrl(id));
    Q_ASSERT_X(edit != nullptr, "CDataExchange", "the control is no edit box");
    // Stored even when null, so a later failure does not select an earlier, unrelated box.
    m_pLastEdit = edit;
    return edit;
}

void CDataExchange::Fail(const std::string& message) {
    if (m_bFailed) {
        return;
    }
    // Set first: the message box runs an event loop of its own.
    m_bFailed = true;
    m_services.ShowMessage(message, MessageKind::Notice);
    // Tested only after the message: the box may have been destroyed while its event loop ran,
    // which clears the QPointer.
    if (QLineEdit* edit = m_pLastEdit) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

namespace {

// One number box: written with `format`, read with `scan`; a text that does
// not scan fails with `prompt`.
template <class T, class Scan>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, const char* format, Scan scan,
                    const char* prompt) {
    if (pDX->Failed()) {
        return;
    }
    QLineEdit* edit = pDX->PrepareEditCtrl(nIDC);
    if (edit == nullptr) {
        return;
    }
    if (!pDX->m_bSaveAndValidate) {
        SetText(*edit, FormatText(format, value));
        return;
    }
    const auto scanned = scan(TextOf(*edit), std::size_t{0});
    if (!scanned) {
        pDX->Fail(prompt);
        return;
    }
    // Reached only after a successful scan, so a text that cannot be read leaves the member as it
    // was.
    value = scanned->value;
}

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    ExchangeNumber(pDX, nIDC, value, "%.15g", ScanDouble, kPromptNumber);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeNumber(pDX, nIDC, value, "%d", ScanInt, kPromptInteger);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    if (pDX->Failed()) {
        return;
    }
    // PrepareCtrl leaves the last edit box as it is, so a check box never becomes the target of a
    // failure's focus.
    auto* box = qobject_cast<QCheckBox*>(pDX->PrepareCtrl(nIDC));
    Q_ASSERT_X(box != nullptr, "DDX_Check", "the control is no check box");
    if (box == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = box->isChecked() ? 1 : 0;
    } else {
        box->setChecked(value == 1);
    }
}

// Call it straight after the DDX_Text of the same member: the value is passed as a copy, and a
// failure selects the edit box prepared last.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->Failed() || !pDX->m_bSaveAndValidate) {
        return;
    }
    if (value < minVal || value > maxVal) {
        pDX->Fail(FormatMessagePattern(kPromptIntegerRange, FormatText("%d", minVal),
                                       FormatText("%d", maxVal)));
    }
}

bool RunDataExchange(const DialogControls& controls, Services& services, bool bSaveAndValidate,
                     const std::function<void(CDataExchange*)>& doDataExchange) {
    // A fresh context for each run, so an earlier failure does not block the next attempt.
    CDataExchange exchange(controls, services, bSaveAndValidate);
    doDataExchange(&exchange);
    return !exchange.Failed();
}

}  // namespace tarvel
