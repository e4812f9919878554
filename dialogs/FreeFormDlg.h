#pragma once
// "Free Form Geometry": the nominal geometry the free-form removal fits to the profile, a table
// of up to 5000 points (x in mm, z in µm; in and µin in inch display) with a live preview, the
// fit kind, a pre-filter used only while fitting, a fixed starting point and the rotation switch.
// Works on a copy; Values() after OK. Cells the user leaves alone give back their exact values.
#include "dialogs/AxisLimitsPrompt.h"
#include "dialogs/DialogKit.h"
#include "dialogs/rules/FreeFormRules.h"

#include <QCheckBox>
#include <QTableWidget>

#include <vector>

namespace rg {

class CReceivingProfileWnd;

struct FreeFormDialogValues {
    bool metric = true;
    bool leastSquares = true;
    int filterType = 99;          // 1 spline, 3 robust, 99 none; others kept as they are
    double filterCutoffMM = 0.8;
    bool fixedStart = false;
    double firstDataPointXMM = 0.0;
    bool allowTilt = true;
    std::vector<double> xMM, zUM;  // the nominal points
    double previewMaxXMM = 10.0, previewMinXMM = 0.0;
    double previewMaxYUM = 10.0, previewMinYUM = -10.0;
};

class FreeFormDlg : public QDialog {
public:
    FreeFormDlg(QWidget* parent, const FreeFormDialogValues& values, AxisLimitsPrompt axisLimits);
    const FreeFormDialogValues& Values() const { return values_; }
    CReceivingProfileWnd* Preview() const { return preview_; }
    QTableWidget* Table() const { return grid_; }

    void accept() override;

    // Reads the table (the rows up to the first gap or the first cell that is no number) and draws it.
    int ReadTable();

private:
    // The table's cells as the rules read them.
    NominalCells Cells() const;
    void OnCellChanged(QTableWidgetItem* item);
    void ApplyEnabling();
    void AskLimits(bool xAxis);

    FreeFormDialogValues values_;
    AxisLimitsPrompt axisLimits_;
    RadioGroup fit_{this}, filter_{this};
    bool filterChosen_ = false;
    QTableWidget* grid_ = nullptr;
    CReceivingProfileWnd* preview_ = nullptr;
    QLineEdit* cutoff_ = nullptr;
    QLineEdit* firstX_ = nullptr;
    QCheckBox* fixedStart_ = nullptr;
    QCheckBox* noRotation_ = nullptr;
    std::vector<double> tableX_, tableZ_;
};

} // namespace rg
