// Resource identifiers, shared by the program and, on Windows, the resource
// script. Plain #defines, since the resource compiler reads only those.
#ifndef TARVEL_RESOURCE_H
#define TARVEL_RESOURCE_H

#define IDOK 1
#define IDCANCEL 2
#define IDM_ABOUTBOX 16
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_TARVEL_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_R 1000
#define IDC_RUN_VALUES 1001
#define IDC_X0 1002
#define IDC_RUN_WAVE 1003
#define IDC_MULTIPLE_RUNS 1004
#define IDC_HELP_BUTTON 1005
#define IDC_PLOT_FROM_FILE 1006
#define IDC_HORZSTEP 1007
#define IDC_RUN_PLANE 1008
#define IDC_SLOW_MOTION 1009
#define IDC_STATIC (-1)

#endif  // TARVEL_RESOURCE_H
