// The main dialog opens the one Universality window; it needs nothing of the
// dialog's values, and measures the formula the other windows show, if any.
#include "current_map.h"
#include "tarvel_dlg.h"
#include "universality_window.h"

namespace tarvel {

void CtarvelDlg::OnUniversality() {
    if (!m_pUniversalityWindow) {
        m_pUniversalityWindow = std::make_unique<UniversalityWindow>(nullptr);
        m_pUniversalityWindow->FollowCurrentMap(SharedCurrentMap());
    }
    m_pUniversalityWindow->show();
    m_pUniversalityWindow->raise();
    m_pUniversalityWindow->activateWindow();
}

}  // namespace tarvel
