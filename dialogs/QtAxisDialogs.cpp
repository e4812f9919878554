/*
 * Connects the X-axis and Y-axis dialogs to the value structs used by the axis commands. Each
 * runner copies the struct into the dialog's members, runs the dialog, and writes every member
 * back only on acceptance. QtAxisDialogs packages both runners as function pointers.
 */
#include "dialogs/QtAxisDialogs.h"

#include "dialogs/XAxisDlg.h"
#include "dialogs/YAxisDlg.h"

namespace rg {

bool RunXAxisDialog(QWidget* parent, XAxisDialogValues& v) {
    CXAxisDlg dialog(parent);
    dialog.m_dMaximum = v.xMaximum;
    dialog.m_dMinimum = v.xMinimum;
    dialog.m_bMetric = v.metric;
    dialog.m_bAutoScale = v.automatic;
    // On Cancel the struct is left exactly as passed in.
    if (!dialog.DoModal()) return false;
    v.xMaximum = dialog.m_dMaximum;
    v.xMinimum = dialog.m_dMinimum;
    v.metric = dialog.m_bMetric;
    v.automatic = dialog.m_bAutoScale;
    return true;
}

bool RunYAxisDialog(QWidget* parent, YAxisDialogValues& v) {
    CYAxisDlg dialog(parent);
    dialog.m_dMaximum = v.yMaximum;
    dialog.m_dMinimum = v.yMinimum;
    dialog.m_dSpacing = v.gridStep;
    dialog.m_bMetric = v.metric;
    dialog.m_bAutoScale = v.autoScale;
    dialog.m_bAutoSpacing = v.autoGrid;
    if (!dialog.DoModal()) return false;
    v.yMaximum = dialog.m_dMaximum;
    v.yMinimum = dialog.m_dMinimum;
    v.gridStep = dialog.m_dSpacing;
    v.metric = dialog.m_bMetric;
    v.autoScale = dialog.m_bAutoScale;
    v.autoGrid = dialog.m_bAutoSpacing;
    return true;
}

// Aggregate initialisation fills the members in declaration order, so the Y runner goes to the
// first member and the X runner to the second.
AxisDialogs QtAxisDialogs() { return AxisDialogs{&RunYAxisDialog, &RunXAxisDialog}; }

} // namespace rg
