#pragma once
// The commands' dialogs and file choosers with the program's own windows. Each dialog's override
// is defined beside the dialog itself; a dialog not declared here answers Cancel (the
// CommandDialogs default), so its command changes nothing.
#include "interfaces/CommandDialogs.h"
#include "dialogs/AxisLimitsPrompt.h"
#include "platform/qt/FileDialogs.h"

#include <functional>
#include <string>

class QWidget;

namespace rg {

// Captions of the two parameter file dialogs.
inline constexpr const char* kAutoExportFileCaption = "Auto Export After Loading";
inline constexpr const char* kExportParametersAsCaption = "Export Parameters As";

class QtCommandDialogs final : public CommandDialogs {
public:
    QtCommandDialogs(QWidget* parent, FileDialogs files) : parent_(parent), files_(std::move(files)) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    QWidget* Parent() const { return parent_; }
    const FileDialogs& Files() const { return files_; }

    // ---- Parameter selection, tolerances, bearing ratio, Htp, probability ---------------------
    bool ParameterSelection(ParameterSelectionDialogData& data) override;  // ParamSelectDlg.cpp
    bool BearingRatio(BearingRatioDialogData& data) override;              // BearingRatioSheet.cpp
    bool Htp(HtpDialogData& data) override;                                // HtpSheet.cpp
    bool Probability(ProbabilityDialogData& data) override;                // ProbabilityDlg.cpp

    // ---- Form removal, filter, asphere, free form ---------------------------------------------
    bool FilterCutoff(FilterCutoffDialogData& data) override;
    bool FormRemoval(FormRemovalDialogData& data) override;
    // How the asphere and free-form previews ask for axis limits (empty: the plain prompt).
    AxisLimitsPrompt axisLimitsPrompt;
    // Shows an exported sag table (empty: the desktop's application for the file).
    std::function<void(const std::string& path)> openExportedFile;

    // ---- The one-line prompt that stays open over a refusal ------------------------------------
    std::optional<std::string> PromptChecked(Host& host, const std::string& prompt, const std::string& initialValue,
                                             const PromptCheck& check) override;

    // ---- Exports, parameter constants, file choosers ------------------------------------------
    std::optional<std::string> ChooseLogoFile(const std::string& current) override;
    std::optional<std::string> ChooseParameterFile(const std::string& proposed) override;
    std::optional<std::string> ChooseParameterExportFile(const std::string& proposed) override;
    std::optional<std::string> ChooseSaveFile(const SaveFileRequest& request) override;
    bool ProfileExport(ProfileExportDialogData& data) override;                          // ProfileExportDlg.cpp
    bool AsphereResidualExport(AsphereResidualExportDialogData& data) override;          // AsphereResidualExportDlg.cpp
    bool ParameterExport(ParameterExportDialogData& data) override;                      // ParameterExportDlg.cpp
    bool HighSpotCount(HeightPairDialogData& data) override;                             // ParameterConstantDlgs.cpp
    bool ValleyCount(HeightPairDialogData& data) override;                               // ParameterConstantDlgs.cpp
    bool PeakCount(PeakCountDialogData& data) override;                                  // ParameterConstantDlgs.cpp
    bool Discrimination(DiscriminationDialogData& data) override;                        // ParameterConstantDlgs.cpp
    bool ExtremeSlopes(ExtremeSlopesDialogData& data) override;                          // ParameterConstantDlgs.cpp
    bool MotifConstants(MotifConstantsDialogData& data) override;                        // MotifConstantsDlg.cpp
    bool ClearAperture(ClearApertureDialogData& data) override;                          // ClearApertureDlg.cpp

    // ---- Region, axes, heading, properties ----------------------------------------------------
    bool Region(RegionDialogData& data) override;
    bool Heading(HeadingDialogData& data) override;
    void Properties(const PropertiesDialogData& data) override;

    // ---- Auto-loading and batch ---------------------------------------------------------------
    bool AutoLoading(AutoLoadingDialogData& data) override;              // AutoLoadingDlg.cpp
    bool BatchProcessing(BatchProcessingDialogData& data) override;      // BatchProcessingDlg.cpp
    ExistingResults ExistingResultsFile(const std::string& path) override;  // BatchProcessingDlg.cpp

private:
    QWidget* parent_;
    FileDialogs files_;
};

} // namespace rg
