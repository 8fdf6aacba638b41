// The main dialog's links to the other windows: it opens the orbit diagram
// window and answers what that window asks of it (x(0), a new r, a plane plot);
// a new r also moves the explorer (tarvel_dlg_explorer.cpp).
#include "tarvel_dlg.h"

#include "data_exchange.h"
#include "explorer_window.h"
#include "orbit_window.h"
#include "resource.h"
#include "services.h"

namespace tarvel {

void CtarvelDlg::OnOrbitDiagram() {
    if (!m_pOrbitWindow) {
        m_pOrbitWindow = std::make_unique<OrbitWindow>(static_cast<OrbitDiagramLink&>(*this));
        m_pOrbitWindow->EnableFigureKeys(m_services);
        // Before the first run, the r a run would take.
        m_pOrbitWindow->SetMarkerR(m_lastRunR.value_or(m_dR));
        if (m_pExplorerWindow) {
            m_pOrbitWindow->SetExplorerMarkerR(m_pExplorerWindow->MarkerR());
        }
    }
    m_pOrbitWindow->show();
    m_pOrbitWindow->raise();
    m_pOrbitWindow->activateWindow();
}

double CtarvelDlg::X0() const {
    return m_dX0;
}

void CtarvelDlg::SetR(double r) {
    m_dR = r;
    // The r box alone: what is typed in the other boxes and not yet run stays.
    RunDataExchange(m_controls, m_services, false,
                    [this](CDataExchange* pDX) { DDX_Text(pDX, IDC_R, m_dR); });
    // The explorer follows the clicked r.
    if (m_pExplorerWindow) {
        m_pExplorerWindow->SetR(r);
    }
}

void CtarvelDlg::RunPlanePlot() {
    OnRunPlane();
}

}  // namespace tarvel
