// The main dialog's link to the explorer window: it opens the one explorer,
// gives it the r and x(0) a run would take, takes its r and x(0) back into the
// boxes (the orbit diagram follows the new x(0)), and keeps the explorer and
// the orbit diagram on the same r.
#include "tarvel_dlg.h"

#include <QLineEdit>
#include <string>

#include "data_exchange.h"
#include "decimal_scan.h"
#include "explorer_window.h"
#include "input_limits.h"
#include "orbit_window.h"
#include "resource.h"
#include "services.h"

namespace tarvel {
namespace {

// Any r and x(0) within the limits, to check the other one alone.
constexpr double kFairR = 3;
constexpr double kFairX0 = 0.5;

}  // namespace

void CtarvelDlg::OnExplorer() {
    if (!m_pExplorerWindow) {
        m_pExplorerWindow = std::make_unique<ExplorerWindow>(static_cast<ExplorerLink&>(*this));
        m_pExplorerWindow->EnableFigureKeys(m_services);
        // Called from the explorer's destructor too: the orbit diagram is
        // declared first, so it is still there.
        m_pExplorerWindow->SetMarkerChanged([this](std::optional<double> r) {
            if (m_pOrbitWindow) {
                m_pOrbitWindow->SetExplorerMarkerR(r);
            }
        });
    }
    m_pExplorerWindow->show();
    m_pExplorerWindow->raise();
    m_pExplorerWindow->activateWindow();
}

std::optional<double> CtarvelDlg::CheckedBoxValue(int id) const {
    const auto* box = qobject_cast<const QLineEdit*>(Control(id));
    if (box == nullptr) {
        return std::nullopt;
    }
    const std::string text = box->text().toStdString();
    const auto read = ScanDouble(text);
    if (!read) {
        return std::nullopt;
    }
    // The limits' check on copies, its messages counted and never shown.
    double r = id == IDC_R ? read->value : kFairR;
    double x0 = id == IDC_X0 ? read->value : kFairX0;
    bool passed = true;
    CheckInputLimits(r, x0, [&passed](const std::string&) { passed = false; });
    if (!passed) {
        return std::nullopt;
    }
    return read->value;
}

ExplorerValues CtarvelDlg::DialogValues() {
    if (!m_lastCheckedValues) {
        m_lastCheckedValues = ExplorerValues{m_dR, m_dX0};
    }
    if (const auto r = CheckedBoxValue(IDC_R)) {
        m_lastCheckedValues->r = *r;
    }
    if (const auto x0 = CheckedBoxValue(IDC_X0)) {
        m_lastCheckedValues->x0 = *x0;
    }
    return *m_lastCheckedValues;
}

void CtarvelDlg::SetValues(double r, double x0) {
    m_dR = r;
    m_dX0 = x0;
    // The two boxes alone, as the orbit diagram's click writes the r box.
    RunDataExchange(m_controls, m_services, false, [this](CDataExchange* pDX) {
        DDX_Text(pDX, IDC_R, m_dR);
        DDX_Text(pDX, IDC_X0, m_dX0);
    });
    // The diagram names the x(0) it was computed from, so it follows as after
    // a run.
    if (m_pOrbitWindow) {
        m_pOrbitWindow->OnDialogX0Changed();
    }
}

void CtarvelDlg::SweepR(double r) {
    if (m_pExplorerWindow) {
        m_pExplorerWindow->SetR(r);
    }
}

}  // namespace tarvel
