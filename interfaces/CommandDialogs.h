#pragma once
// What the document's commands hand their dialogs, and the two interfaces through which they
// reach the shell: the dialogs (and file choosers) and the profile view. Every dialog works on a
// copy in display units; the command converts and stores it only when the dialog returns true
// (OK). The defaults show nothing and answer Cancel, so until the shell fills them in a dialog
// command changes nothing.
#include "analysis/document/ParameterTables.h"
#include "analysis/document/RugolithDoc.h"
#include "analysis/params/ProbabilityFit.h"
#include "output/AutoLoading.h"
#include "output/BatchProcessing.h"
#include "platform/core/Host.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rg {

// The two cutoff series of the filter dialog, always in millimetres; index 0 of the λs series
// stands for "no λs filter".
inline constexpr std::array<double, 8> kLcSeriesMM = {0.008, 0.025, 0.08, 0.25, 0.8, 2.5, 8.0, 25.0};
inline constexpr std::array<double, 7> kLsSeriesMM = {-99.9, 0.00025, 0.0008, 0.0025, 0.008, 0.025, 0.08};
inline constexpr int kLcUserIndex = 8;
inline constexpr int kLsUserIndex = 7;
// The motif constants A (roughness) and B (waviness), mm.
inline constexpr std::array<double, 4> kMotifASeriesMM = {0.02, 0.1, 0.5, 2.5};
inline constexpr std::array<double, 4> kMotifBSeriesMM = {0.1, 0.5, 2.5, 12.5};

inline constexpr const char* kLogoFileFilter =
    "Logo Files (*.bmp; *.dib; *.emf; *.gif; *.ico; *.jpg; *.wmf)|*.bmp; *.dib; *.emf; *.gif; *.ico; *.jpg; "
    "*.wmf|All Files (*.*)|*.*||";

struct FilterCutoffDialogData {
    bool metric = true;
    bool lsStandard = true;   // out
    bool lcStandard = true;   // out
    int lcChoice = 0;         // 0..7 series, 8 user
    int lsChoice = 0;         // 0 none, 1..6 series, 7 user
    int filterType = 0;       // 0..3
    double discardLength = 0; // mm or in
    int discardChoice = 0;    // 0 default, 1 half a cutoff, 2 one cutoff, 3 other length
    // in: half the evaluated length of the loaded profile, mm or in, which an other discard length
    // must stay below to leave anything at all (0: no profile)
    double halfEvaluatedLength = 0;
    int splineTension = 1;    // 0 form-following, 1 Gaussian-like
    double userLc = 0;        // mm or in
    double userLs = 0;        // µm or µin
};

struct FormRemovalDialogData {
    bool metric = true;
    int formRemovalType = 1;
    int polynomialOrder = 1;
    int residualType = 0;
    int dataReductionMethod = 0;
    int numberOfPoints = 0;
    double formFilterCutoff = 0;   // mm or in
    double fixedRadius = 0;        // mm or in, positive
    bool convex = false;
    double reductionSpacing = 0;   // µm or µin
    std::string cutoffUnit, radiusUnit, spacingUnit;
    // Carried for the Configure dialogs, in the document's units.
    AsphereRecord asphere;
    double aspherePreviewMaxXMM = 0, aspherePreviewMinXMM = 0, aspherePreviewMaxYUM = 0, aspherePreviewMinYUM = 0;
    double sagTableLengthMM = 0, sagTableSpacingMM = 0;
    int sagTableType = 0;
    std::string sagTableFileName;
    int freeFormFilterType = 0;
    double freeFormFilterCutoffMM = 0;
    double freeFormPreviewMaxXMM = 0, freeFormPreviewMinXMM = 0, freeFormPreviewMaxYUM = 0, freeFormPreviewMinYUM = 0;
    bool freeFormFixedStart = false;
    double freeFormFirstDataPointXMM = 0;
    bool freeFormAllowTilt = true;
    bool freeFormIsLeastSquares = true;
    int freeFormPoints = 0;
    std::vector<double> freeFormNominalXMM;  // freeFormPoints values
    std::vector<double> freeFormNominalZUM;
};

struct ParameterSelectionDialogData {
    bool metric = true;
    std::vector<ParameterEntry> available;  // the parameter table without "Rzi", table order
    std::vector<ParameterEntry> selected;   // the working copy without "Rzi", display order
};

struct BearingRatioDialogData {
    BearingRatioTable primary{};
    BearingRatioTable roughness{};
    int primaryDisplayAs = 1;    // 0 "Tpa", 1 "Pmr"
    int roughnessDisplayAs = 1;  // 0 "Tpi", 1 "Rmr"
};

struct HtpDialogData {
    bool metric = true;
    HtpTable primary{};
    HtpTable roughness{};
};

struct ProbabilityDialogData {
    double yMaxUM = 0, yMinUM = 0;      // the profile graph's height range
    bool metric = true;
    // Copies of the document's roughness curves, so that nothing the dialog does can reach
    // buffers that a load replaces.
    std::vector<double> roughness;      // RoughnessCount heights from RoughnessFirst, profile order
    std::vector<double> sortedHeights;  // the roughness bearing curve, descending
    std::vector<double> quantiles;      // its normal quantiles, ascending
    // Limits, valley settings, region bounds and fitted lines. Its curve pointers are the
    // dialog's own (set to its copies of the curves); the command takes back only the values.
    ProbabilityFitState fit;
    bool fittingSwitch = false;         // RqFittingMethod as on/off
    int chosenMethod = 0;               // the last chosen method
};

struct HeightPairDialogData {      // high spot count and valley count depths
    double primary = 0, roughness = 0;  // µm or µin
    std::string unit;
};

struct PeakCountDialogData {
    double primary = 0, roughness = 0, waviness = 0;  // µm or µin
    std::string unit;
};

struct DiscriminationDialogData {
    double heightPercent = 0;
    double samplingLengthPercent = 0;
};

struct MotifConstantsDialogData {
    int aChoice = -1;  // index into kMotifASeriesMM
    int bChoice = -1;  // index into kMotifBSeriesMM
};

struct RegionDialogData {
    bool metric = true;
    int regionType = 0;
    double leftDiscard = 0, validLength = 0, rightDiscard = 0;  // mm or in
};

struct ClearApertureDialogData {
    int regionChoice = 0;  // 0 use the clear aperture, 1 use all data
    std::string diameter;  // "%.3lf", mm or in
    std::string centralDiscard;
    std::string unit;
};

struct ExtremeSlopesDialogData {
    double thresholdDegrees = 0;  // 0 .. 89.9
    int highlight = 0;
};

struct HeadingDialogData {
    std::string companyName, identification, logoFile, dateText;
};

// The facts of the loaded data set, each formatted as the Properties dialog shows it.
struct PropertiesDialogData {
    std::string heading;         // the file name, over the fields
    std::string date, identification;
    std::string fileName;        // the full path, in the field labelled "Filename"
    std::string length;          // mm
    std::string points;
    std::string spacing;         // µm
    std::string tipRadius;
};

// A save-file dialog: filter in the form "desc|patterns|…||", the extension a name without one
// gets (".csv"), the path proposed. The dialog asks before replacing the chosen file, unless the
// caller asks itself (it writes another name than the one chosen).
struct SaveFileRequest {
    std::string filter;
    std::string defaultExtension;
    std::string proposedPath;
    bool askBeforeReplacing = true;
};

struct ProfileExportDialogData {
    std::string heading;        // the chosen file's name
    int sourceCount = 0;        // "Original number of data points"
    int maximumPoints = 0;      // "Not to exceed"
    std::string sourceSpacing;  // "%.3lf" of the spacing
    std::string spacingUnit;
    int reduce = 0;             // 0 all points, 1 at most maximumPoints
};

struct AsphereResidualExportDialogData {
    int profile = 0;       // 0 waviness, 1 primary
    double lengthMM = 0;   // half the side
    double spacingMM = 0;
    double offsetUM = 0;
    int padding = 0;       // 0 valid data only, 1 zeros, 2 end values
    int fileType = 0;      // 0 CSV, 1 Sarquenel error file, 2 MOD, 3 CMM
    std::string fileName;
    std::string comment;   // of a MOD file
};

// Asked when a batch run's parameter file exists: append to it (true) or start it again.
struct ParameterExportDialogData {
    std::string fileName;
    bool append = true;
};

// Why the text of a one-line prompt cannot be taken ("" when it can).
using PromptCheck = TextCheck;

// The dialogs and file choosers of the commands. Each returns true on OK.
class CommandDialogs {
public:
    virtual ~CommandDialogs() = default;
    // The one-line prompt of a value that must pass check: a refused text is not taken, the user
    // is told why and asked again with what was typed, until a text passes (returned) or the
    // prompt is cancelled (nullopt; always when the host is unattended). The program's own
    // prompt stays open over the message; this default is the host's checked prompt.
    virtual std::optional<std::string> PromptChecked(Host& host, const std::string& prompt,
                                                     const std::string& initialValue, const PromptCheck& check) {
        return host.PromptText(prompt, initialValue, kProgramTitle, check);
    }
    virtual bool FilterCutoff(FilterCutoffDialogData&) { return false; }
    virtual bool FormRemoval(FormRemovalDialogData&) { return false; }
    virtual bool ParameterSelection(ParameterSelectionDialogData&) { return false; }
    virtual bool BearingRatio(BearingRatioDialogData&) { return false; }
    virtual bool Htp(HtpDialogData&) { return false; }
    virtual bool Probability(ProbabilityDialogData&) { return false; }
    virtual bool HighSpotCount(HeightPairDialogData&) { return false; }
    virtual bool ValleyCount(HeightPairDialogData&) { return false; }
    virtual bool PeakCount(PeakCountDialogData&) { return false; }
    virtual bool Discrimination(DiscriminationDialogData&) { return false; }
    virtual bool MotifConstants(MotifConstantsDialogData&) { return false; }
    virtual bool Region(RegionDialogData&) { return false; }
    virtual bool ClearAperture(ClearApertureDialogData&) { return false; }
    virtual bool ExtremeSlopes(ExtremeSlopesDialogData&) { return false; }
    virtual bool Heading(HeadingDialogData&) { return false; }
    // Shows the facts; nothing comes back.
    virtual void Properties(const PropertiesDialogData&) {}
    // File-open dialog (read-only box hidden, file must exist) with kLogoFileFilter.
    virtual std::optional<std::string> ChooseLogoFile(const std::string& /*current*/) { return std::nullopt; }
    // File-save dialog (".csv", read-only box hidden) with the parameter file filter, for the
    // file that auto-export appends to.
    virtual std::optional<std::string> ChooseParameterFile(const std::string& /*proposed*/) { return std::nullopt; }
    // The same dialog for Export Parameters As; its caption says what it is for.
    virtual std::optional<std::string> ChooseParameterExportFile(const std::string& proposed) {
        return ChooseParameterFile(proposed);
    }
    // Auto Loading Setup and Batch Processing.
    virtual bool AutoLoading(AutoLoadingDialogData&) { return false; }
    virtual bool BatchProcessing(BatchProcessingDialogData&) { return false; }
    // The results file of a batch exists already: append to it, start it anew, or stop.
    virtual ExistingResults ExistingResultsFile(const std::string& /*path*/) { return ExistingResults::Cancel; }
    // The save, profile export and asphere residual export dialogs; the parameter export
    // dialog of a batch run (Cancel: false).
    virtual std::optional<std::string> ChooseSaveFile(const SaveFileRequest&) { return std::nullopt; }
    virtual bool ProfileExport(ProfileExportDialogData&) { return false; }
    virtual bool AsphereResidualExport(AsphereResidualExportDialogData&) { return false; }
    virtual bool ParameterExport(ParameterExportDialogData&) { return false; }
};

// What the commands read and set of the profile view's graph.
struct ProfileGraphState {
    int interactionMode = 1;       // 0 measuring cursors, 1 selection box
    double xCursorMM[2] = {0, 0};  // along the displayed axis
    bool zoomed = false;
    double xMinMM = 0, xMaxMM = 0;
    double yMaxUM = 0, yMinUM = 0;
};

class ProfileViewLink {
public:
    virtual ~ProfileViewLink() = default;
    // Nothing while there is no profile view.
    virtual std::optional<ProfileGraphState> ProfileGraph() const { return std::nullopt; }
    // Sets both X cursors, cursor mode, reset-X-cursors off and the cursor pixels.
    virtual void SetMeasuringCursors(double /*x1MM*/, double /*x2MM*/) {}
    // Copies the main window to the clipboard; false when the shell has no window.
    virtual bool CopyWindowToClipboard() { return false; }
};

} // namespace rg
