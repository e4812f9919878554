#pragma once
// The document's menu commands: analysis inputs (re-run the analysis), parameter constants
// (recompute the parameters that use them by name) and display and heading settings (redraw
// only), each with its update state. The main frame calls Execute and Update by command id.
#include "interfaces/CommandDialogs.h"
#include "analysis/document/RugolithDoc.h"
#include "output/ProfileExports.h"

#include <string>

namespace rg {

class DocumentCommands {
public:
    // The dialogs and the view link must outlive the commands; null uses defaults that show
    // nothing (every dialog answers Cancel, there is no profile view).
    explicit DocumentCommands(CRugolithDoc& doc, CommandDialogs* dialogs = nullptr, ProfileViewLink* view = nullptr);

    void SetDialogs(CommandDialogs* dialogs);
    void SetProfileViewLink(ProfileViewLink* view);

    // True when the id is one of these commands (Execute then ran it).
    bool Execute(int commandId);
    bool Handles(int commandId) const;
    // Enabled and checked; ids that are not ours come back enabled and unchecked.
    CommandState Update(int commandId) const;
    // The form of the frame's command route: false when the id is not ours.
    bool Update(int commandId, CommandState& state) const;

    // True once the Rxq regions have been adjusted through the probability dialog.
    bool RxqRegionsAdjusted() const { return rxqRegionsAdjusted_; }

    // ---- Analysis inputs -------------------------------------------------------------------
    void OnFiltering();
    void OnFormRemoval();
    void OnComputeOverRegion();
    void OnComputeOverClearAperture();
    void OnComputeAll();
    void OnComputeBetweenCursors();
    void OnComputeOnZoom();
    void OnExcludeBetweenCursors();
    void OnInvertProfile();
    void OnFormOverWholeProfile();
    void OnCompensateTipRadius();

    // ---- Parameter selection and constants -------------------------------------------------
    void OnParameterSelection();
    void OnBearingRatioConfiguration();
    void OnHtpConfiguration();
    void OnAdjustRxqAnalysis();
    void OnAdjustHscThresholds();
    void OnAdjustVcThresholds();
    void OnAdjustPeakCountLevels();
    void OnAdjustDiscrimination();
    void OnMotifConstants();
    void OnHighlightExtremeSlopes();
    void OnClosingBallRadius();
    void OnOpeningBallRadius();
    void OnWsegWindowWidth();
    void OnWpxEdgeWidth();
    void OnAsphereSlopeWindow();

    // ---- Display and heading ---------------------------------------------------------------
    void OnProfileType(int profileType);
    void OnCurveType(int brcAdfType);
    void OnIncreaseColumns();
    void OnDecreaseColumns();
    void OnIdentification();
    void OnCompanyName();
    void OnLogoFile();
    void OnHeading();
    void OnAutoExport();
    void OnFileNew();
    bool OnCopyDisplay();
    void OnProperties();

    // ---- Saving and exports (ExportCommands.cpp) ------------------------------------------
    void OnFileSave();
    void OnExportParameters();
    void OnExportParametersAs();
    void OnExportCurve(CurveExportKind curve);
    void OnExportProfile(ProfileExportKind profile);
    void OnExportAsphereResiduals();

    // Marks the central discard of a clear-aperture evaluation on the profile view and redraws.
    void ShowCentralDiscard();

private:
    // The dialogs, with the document busy for as long as one is open (the guard lives until the
    // end of the full expression that calls the dialog), so that nothing from outside (a job
    // hand-over, a file that auto-loading picks up) replaces the profile under an open dialog.
    class BusyDialogs {
    public:
        BusyDialogs(CRugolithDoc& doc, CommandDialogs& dialogs) : busy_(doc), dialogs_(dialogs) {}
        CommandDialogs* operator->() const { return &dialogs_; }

    private:
        CRugolithDoc::BusyScope busy_;
        CommandDialogs& dialogs_;
    };
    BusyDialogs Dialogs() { return BusyDialogs(doc_, *dialogs_); }
    // The host's one-line prompt, with the document busy while it is open.
    std::optional<std::string> Prompt(const std::string& prompt, const std::string& initialValue);

    bool ExecuteExportCommand(int commandId);
    bool UpdateExportCommand(int commandId, CommandState& state) const;
    // A length prompt: shows the value in mm or in with the decimals given (more in inches where
    // those would carry less than the millimetre text), stores a positive finite answer in mm.
    bool PromptLength(double& valueMM, int metricDecimals, int imperialDecimals, const char* metricPrompt,
                      const char* imperialPrompt);
    void ComputeNames(std::initializer_list<const char*> names);
    void RunAnalysisAndResetViews();
    void FlipSwitch(bool& field);
    bool RegionFromPositions(double aMM, double bMM);

    CRugolithDoc& doc_;
    CommandDialogs noDialogs_;
    ProfileViewLink noView_;
    CommandDialogs* dialogs_;
    ProfileViewLink* view_;
    bool rxqRegionsAdjusted_ = false;
};

// Rows the parameter table reserves for the asphere results: NumCoefficients + 5 for the asphere
// form, else 0.
int GetAsphereResultRowCount(const CRugolithDoc& doc);
// Compute over Clear Aperture: after an asphere analysis, and also while the asphere form over a
// clear aperture is chosen but its analysis failed, so that the aperture can be mended.
bool ClearApertureCommandAvailable(const CRugolithDoc& doc);

// The x (mm along the displayed axis) of a point of the whole profile: from 0 at the file spacing
// in the Direct display, from the analysis origin at the working spacing in the others.
double ProfileXOfIndex(const CRugolithDoc& doc, int index);

// Waits the whole number of milliseconds (the file-in-use retry of the parameter export).
void WaitMilliseconds(int milliseconds);

// The menu text of a document command ("" for other ids).
const char* DocumentCommandMenuText(int commandId);
// The same for the save and export commands (null for other ids).
const char* ExportCommandMenuText(int commandId);

// The copies of the filter and form removal dialogs. A current cutoff that is not one of the
// series opens the filter dialog on its user entry with that cutoff; nothing of the document
// changes before Store.
FilterCutoffDialogData FillFilterCutoffDialog(const CRugolithDoc& doc);
void StoreFilterCutoffDialog(CRugolithDoc& doc, const FilterCutoffDialogData& data);
FormRemovalDialogData FillFormRemovalDialog(const CRugolithDoc& doc);
// The Properties dialog's texts for the loaded data set.
PropertiesDialogData FillPropertiesDialog(const CRugolithDoc& doc);
void StoreFormRemovalDialog(CRugolithDoc& doc, const FormRemovalDialogData& data);

} // namespace rg
