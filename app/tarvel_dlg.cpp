/*
 * Turns the main dialog's buttons into plot windows. A Run button reads the controls into the
 * members, checks r and x(0), replaces the plot window and has the new one draw; the r used then
 * goes to the orbit diagram. A plot from a file loads its series first, then reads the controls
 * and replaces the window without checking r and x(0). The steps share their values through the
 * members, so the exchange has to come before any use of them.
 */
#include "tarvel_dlg.h"

#include <QPushButton>
#include <new>
#include <utility>
#include <vector>

#include "about_dlg.h"
#include "app_icon.h"
#include "data_exchange.h"
#include "dialog_templates.h"
#include "explorer_window.h"
#include "help_text.h"
#include "input_limits.h"
#include "orbit_window.h"
#include "resource.h"
#include "series_reader.h"
#include "services.h"
#include "universality_window.h"

namespace tarvel {

namespace {

const char* const kSeriesTitle = "Earth Climate from 422,000 years ago (left) to present (right)";
const char* const kSeriesFilter = "All Files (*.*)|*.*||";
const char* const kSeriesFolder = "C:\\Documents and Settings\\Brannoc\\My Documents\\climate";

}  // namespace

CtarvelDlg::CtarvelDlg(Services& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_hIcon(ApplicationIcon()) {
    // The controls must exist before the loop below, which looks the buttons up by id, and before
    // OnInitDialog, which fills them.
    m_controls = BuildDialog(*this, kTarvelDialogTemplate, LoadIconResource);
    const std::pair<int, void (CtarvelDlg::*)()> handlers[] = {
        {IDC_RUN_VALUES, &CtarvelDlg::OnRunValues},
        {IDC_RUN_WAVE, &CtarvelDlg::OnRunWave},
        {IDC_HELP_BUTTON, &CtarvelDlg::OnHelpButton},
        {IDC_PLOT_FROM_FILE, &CtarvelDlg::OnPlotFromFile},
        {IDC_RUN_PLANE, &CtarvelDlg::OnRunPlane},
        {IDOK, &CtarvelDlg::OnExit},
    };
    for (const auto& [id, handler] : handlers) {
        if (auto* button = qobject_cast<QPushButton*>(Control(id))) {
            connect(button, &QPushButton::clicked, this, handler);
        }
    }
    OnInitDialog();
}

// Defined here because deleting through unique_ptr needs the complete window types, which the
// header only forward-declares.
CtarvelDlg::~CtarvelDlg() = default;

void CtarvelDlg::OnInitDialog() {
    UpdateData(false);
    BuildSystemMenu();
    setWindowIcon(m_hIcon);
    m_dR = 3.8;
    m_dX0 = 0.9;
    m_nHorzStep = 5;
    m_nLastValidStep = m_nHorzStep;
    m_pPicture.reset();
    if (QWidget* plotFromFile = Control(IDC_PLOT_FROM_FILE)) {
        plotFromFile->setEnabled(false);
    }
    m_bMultipleRuns = 0;
    m_bSlowMotion = 0;
    UpdateData(false);
    if (QWidget* exit = Control(IDOK)) {
        exit->setFocus();
    }
}

void CtarvelDlg::OnSysCommand(int nID) {
    // Windows keeps the low four bits of a system command for itself, so they are masked off: 0x13
    // becomes 0x10, which is IDM_ABOUTBOX (16).
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.exec();
    }
}

bool CtarvelDlg::UpdateData(bool bSaveAndValidate) {
    return RunDataExchange(m_controls, m_services, bSaveAndValidate,
                           [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CtarvelDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_R, m_dR);
    DDX_Text(pDX, IDC_X0, m_dX0);
    DDX_Check(pDX, IDC_MULTIPLE_RUNS, m_bMultipleRuns);
    DDX_Text(pDX, IDC_HORZSTEP, m_nHorzStep);
    // Taken before the range check, to tell its failure from an earlier one. A step of 25 reads
    // well and then fails the check, so the flag is set; an r that does not read has already
    // failed the exchange, so the flag stays false.
    const bool stepRead = !pDX->Failed();
    DDV_MinMaxInt(pDX, m_nHorzStep, kMinHorzStep, kMaxHorzStep);
    m_bStepOutOfRange = pDX->m_bSaveAndValidate && stepRead && pDX->Failed();
    DDX_Check(pDX, IDC_SLOW_MOTION, m_bSlowMotion);
}

void CtarvelDlg::CheckInputs() {
    CheckInputLimits(m_dR, m_dX0, [this](const std::string& text) {
        m_services.ShowMessage(text, MessageKind::Notice);
    });
    // Puts the members back in the boxes, so that they show the values the run will use.
    UpdateData(false);
}

bool CtarvelDlg::ReadControls() {
    UpdateData(true);
    // A step typed out of range ends the command where the exchange did, as
    // Exit (OK) does. An exchange that stopped before the step leaves in the
    // member whatever an earlier exchange stored, possibly a rejected step:
    // the command then goes on with the last step that passed its check.
    if (m_bStepOutOfRange) {
        return false;
    }
    if (m_nHorzStep >= kMinHorzStep && m_nHorzStep <= kMaxHorzStep) {
        m_nLastValidStep = m_nHorzStep;
    } else {
        // For example, with 5 as the last good step, a refused 25 may still be in the member when
        // the next exchange stops at r; 5 is then restored.
        m_nHorzStep = m_nLastValidStep;
    }
    return true;
}

std::unique_ptr<CPictureWindow> CtarvelDlg::MakePictureWindow() {
    try {
        return std::make_unique<CPictureWindow>(m_services);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int CtarvelDlg::NewPictureWindow(int check) {
    // Returning before the replacement keeps the current plot window when the step is refused.
    if (!ReadControls()) {
        return 0;
    }
    if (check == 1) {
        CheckInputs();
    }
    return ReplacePictureWindow() ? 1 : 0;
}

bool CtarvelDlg::ReplacePictureWindow() {
    // The old window goes before the new one is made, so two never exist together, and a failed
    // allocation leaves none.
    m_pPicture.reset();
    m_pPicture = MakePictureWindow();
    if (!m_pPicture) {
        m_services.ShowMessage("Cannot allocate memory for Pop Up Window", MessageKind::Error);
        return false;
    }
    return true;
}

void CtarvelDlg::RunWith(int format, int CtarvelDlg::*optionFlag) {
    if (NewPictureWindow(1) == 1) {
        m_pPicture->ShowRun(format, m_nHorzStep, m_dR, m_dX0, this->*optionFlag);
        m_lastRunR = m_dR;
        if (m_pOrbitWindow) {
            m_pOrbitWindow->OnDialogRun(m_dR);
        }
    }
}

void CtarvelDlg::OnRunValues() {
    RunWith(FORMAT_VALUES, &CtarvelDlg::m_bMultipleRuns);
}
void CtarvelDlg::OnRunWave() {
    RunWith(FORMAT_WAVE, &CtarvelDlg::m_bMultipleRuns);
}
void CtarvelDlg::OnRunPlane() {
    // The plane plot passes the slow motion flag in the place where the other formats pass
    // multiple runs.
    RunWith(FORMAT_PLANE, &CtarvelDlg::m_bSlowMotion);
}

void CtarvelDlg::OnHelpButton() {
    m_services.ShowMessage(kHelpText, MessageKind::Notice);
}

void CtarvelDlg::OnPlotFromFile() {
    FileDialogRequest request;
    request.filter = kSeriesFilter;
    request.initialFolder = kSeriesFolder;
    request.fileMustExist = true;
    request.readOnlyBox = true;
    const auto path = m_services.OpenFileDialog(request);
    if (!path) {
        return;
    }
    // The file is read whole and closed before anything else changes, so a
    // file that cannot be opened leaves the current plot window as it was.
    const auto points = ReadSeriesFile(*path);
    if (!points) {
        return;
    }
    // Reverses the file's order: 1, 2, 3 is drawn as 3, 2, 1, so the last value read stands at the
    // left.
    const std::vector<double> shown(points->rbegin(), points->rend());

    // The order matters: a refused step stops here before the current plot window is deleted.
    if (!ReadControls() || !ReplacePictureWindow()) {
        return;
    }
    m_pPicture->ShowSeries(kSeriesTitle, 0, 0, m_nHorzStep, shown.data(),
                           static_cast<int>(shown.size()));
}

void CtarvelDlg::OnExit() {
    // The plot window closes even when the exchange then fails and the dialog stays open.
    m_pPicture.reset();
    if (UpdateData(true)) {
        done(IDOK);
    }
}

}  // namespace tarvel
