#pragma once
// The main dialog: the inputs of a run, the Run buttons, help, the About box,
// the one plot window it owns, the one orbit diagram window (Ctrl+D) and the
// one explorer window (Ctrl+E).

#include <QDialog>
#include <QIcon>
#include <memory>
#include <optional>

#include "dialog_builder.h"
#include "explorer_link.h"
#include "orbit_link.h"
#include "picture_window.h"

class QMenu;

namespace tarvel {

class CDataExchange;
class ExplorerWindow;
class OrbitWindow;
class Services;
class UniversalityWindow;

class CtarvelDlg : public QDialog, private OrbitDiagramLink, private ExplorerLink {
  public:
    explicit CtarvelDlg(Services& services, QWidget* parent = nullptr);
    ~CtarvelDlg() override;

    // Exchanged with the controls.
    double m_dR = 0.0;
    double m_dX0 = 0.0;
    int m_nHorzStep = 0;
    int m_bMultipleRuns = 0;
    int m_bSlowMotion = 0;
    // The current plot window; null when there is none.
    std::unique_ptr<CPictureWindow> m_pPicture;
    // The orbit diagram window once opened; it goes with the dialog.
    std::unique_ptr<OrbitWindow> m_pOrbitWindow;
    // The explorer window once opened; it goes with the dialog, first.
    std::unique_ptr<ExplorerWindow> m_pExplorerWindow;
    // The Universality window once opened; it goes with the dialog.
    std::unique_ptr<UniversalityWindow> m_pUniversalityWindow;

    // true: controls to members, validated; false: members to controls.
    // False when the exchange failed.
    bool UpdateData(bool bSaveAndValidate = true);
    void DoDataExchange(CDataExchange* pDX);
    void CheckInputs();
    // Reads the controls, applies the input limits when check is 1 and
    // replaces the plot window. 1 when a new window exists, else 0.
    int NewPictureWindow(int check);

    void OnRunValues();
    void OnRunWave();
    void OnRunPlane();
    void OnHelpButton();
    void OnPlotFromFile();
    void OnExit();
    void OnSysCommand(int nID);
    // Opens the orbit diagram window, or raises it when it is open.
    void OnOrbitDiagram();
    // Opens the explorer window at the boxes' r and x(0), or raises it.
    void OnExplorer();
    // Opens the Universality window, which starts measuring, or raises it.
    void OnUniversality();

    QWidget* Control(int id) const { return m_controls.Control(id); }
    // The dialog's own system menu: "&Universality...", "&Orbit Diagram...",
    // "&Explorer...", then a separator and "&About tarvel..." at the end.
    QMenu* SystemMenu() const { return m_systemMenu; }

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif
    // Makes the plot window; tests replace it to fail an allocation.
    virtual std::unique_ptr<CPictureWindow> MakePictureWindow();

  private:
    void OnInitDialog();
    void BuildSystemMenu();
    // The option flag is read after the exchange, so it is passed as a member.
    void RunWith(int format, int CtarvelDlg::*optionFlag);
    // The data exchange of a command, with the step rule: false when the step
    // failed its range check in this exchange; otherwise m_nHorzStep holds a
    // step within 1 to 20.
    bool ReadControls();
    // Deletes the plot window and makes a new one; false, after saying so,
    // when none can be made.
    bool ReplacePictureWindow();

    // What the orbit diagram window asks of the dialog.
    double X0() const override;
    void SetR(double r) override;
    void RunPlanePlot() override;
    void SweepR(double r) override;

    // What the explorer window asks of the dialog.
    ExplorerValues DialogValues() override;
    void SetValues(double r, double x0) override;
    // The box's number when it reads as one and passes the input limits,
    // checked without a message.
    std::optional<double> CheckedBoxValue(int id) const;

    Services& m_services;
    DialogControls m_controls;
    QIcon m_hIcon;
    QMenu* m_systemMenu = nullptr;
    // The step of the last exchange that read one within 1 to 20.
    int m_nLastValidStep = 5;
    // Whether the last exchange read a step that failed its range check.
    bool m_bStepOutOfRange = false;
    // The r of the last run, which the orbit diagram marks.
    std::optional<double> m_lastRunR;
    // The last r and x(0) of the boxes that passed their checks, for the
    // explorer; the dialog's first values until it asks.
    std::optional<ExplorerValues> m_lastCheckedValues;
};

}  // namespace tarvel
