#pragma once
// "Asphere Configuration": the nominal asphere the asphere form removal subtracts: the base
// sphere (curvature c or radius r, or left to the fit), the conic (E, k or e), the coefficients
// A1..A50 in a grid, the x placement of the measured profile, a live preview of the sag with its
// axis limits, and the sag table export. Works on a copy; Values() after OK. Only what the user
// edits changes: accepting without an edit gives back every stored value exactly.
#include "analysis/document/RugolithDoc.h"
#include "dialogs/AxisLimitsPrompt.h"
#include "dialogs/DialogKit.h"
#include "dialogs/rules/AsphereRules.h"
#include "platform/qt/FileDialogs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <functional>
#include <string>

namespace rg {

class CReceivingProfileWnd;

// What the Configure dialogs need of the shell.
struct ConfigureServices {
    AxisLimitsPrompt axisLimits;                          // empty: the plain prompt
    FileDialogs files;                                    // the sag table's Browse
    std::function<void(const std::string&)> openFile;     // viewing the exported table; empty: the desktop's
};

// The values the dialog edits, in the document's units.
struct AsphereDialogValues {
    bool metric = true;
    AsphereRecord asphere;
    double previewMaxXMM = 25.0, previewMinXMM = -25.0;
    double previewMaxYUM = 10.0, previewMinYUM = -10.0;
    double sagTableLengthMM = 25.0, sagTableSpacingMM = 0.1;
    int sagTableType = 1;
    std::string sagTableFileName = "SagTable.csv";
};

inline constexpr const char* kViewExportedFileText = "Do you want to view the exported file?";
inline constexpr const char* kSagTableExportCaption = "Sag Table Export";

class AsphereConfigDlg : public QDialog {
public:
    AsphereConfigDlg(QWidget* parent, const AsphereDialogValues& values, ConfigureServices services);
    const AsphereDialogValues& Values() const { return values_; }
    const AsphereSettings& Settings() const { return settings_; }
    CReceivingProfileWnd* Preview() const { return preview_; }

    void accept() override;

    // The preview's 1000 points of the current curve, sag in µm.
    void RefreshPreview();

private:
    QLineEdit* RadiusField(int choice) const;
    QLineEdit* ConicField(int choice) const;
    void ShowRadiusCompanion(int typedChoice);
    void ShowConicCompanions(int typedChoice);
    void BringFieldsUpToDate();
    void OnRadiusTyped(int choice, const QString& text);
    void OnConicTyped(int choice, const QString& text);
    bool ChosenFieldsReadable();
    void ReadCells(FieldReader& reader);
    // The typed fields and cells as OK takes them; the x position as shown.
    double ReadFields(FieldReader& reader);
    void OnRadiusChoice(int choice);
    void OnConicChoice(int choice);
    void ApplyFieldEnabling();
    void ApplyXEnabling();
    void FillGrid();
    void OnCellChanged(QTableWidgetItem* item);
    void FlipSigns();
    void AskLimits(PreviewAxis axis);
    void ExportSagTable();

    AsphereDialogValues values_;
    AsphereSettings settings_;
    ConfigureServices services_;
    RadioGroup type_{this}, radius_{this}, conic_{this};
    QLineEdit* c_ = nullptr;
    QLineEdit* r_ = nullptr;
    QLineEdit* E_ = nullptr;
    QLineEdit* k_ = nullptr;
    QLineEdit* e_ = nullptr;
    QLineEdit* xPosition_ = nullptr;
    QCheckBox* optimiseX_ = nullptr;
    QCheckBox* evenTerms_ = nullptr;
    QGroupBox* xReferenceGroup_ = nullptr;
    QListWidget* xReference_ = nullptr;
    QLabel* xPositionLabel_ = nullptr;
    QLabel* xPositionUnit_ = nullptr;
    QTableWidget* grid_ = nullptr;
    CReceivingProfileWnd* preview_ = nullptr;
};

} // namespace rg
