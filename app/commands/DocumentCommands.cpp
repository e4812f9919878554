// Dispatch of the document's commands by id and their update states.
#include "app/commands/DocumentCommands.h"

#include "resources/CommandIds.h"

#include <chrono>
#include <thread>

namespace rg {

// Null dialogs or view fall back to the members noDialogs_ and noView_, so dialogs_ and view_ are
// never null and every later call uses them without a check. The pointers passed are not owned.
DocumentCommands::DocumentCommands(CRugolithDoc& doc, CommandDialogs* dialogs, ProfileViewLink* view)
    : doc_(doc), dialogs_(dialogs ? dialogs : &noDialogs_), view_(view ? view : &noView_) {}

// Same null fallback as the constructor. The previous pointer is only dropped, never freed.
void DocumentCommands::SetDialogs(CommandDialogs* dialogs) { dialogs_ = dialogs ? dialogs : &noDialogs_; }
void DocumentCommands::SetProfileViewLink(ProfileViewLink* view) { view_ = view ? view : &noView_; }

namespace {

// One row of a table that maps a menu command id to the value its command stores in a document
// field.
struct ValueCommand {
    int id;
    int value;
};

// Profile display commands: the value goes into doc.ProfileType, and Update checks the command
// whose value equals it. Value 4, Roughness, is also the only display in which the Rk lines switch
// is enabled.
constexpr ValueCommand kProfileTypes[] = {
    {ids::kDisplayPrimary, 0},           {ids::kDisplayPrimaryWaviness, 1}, {ids::kDisplayWaviness, 2},
    {ids::kDisplayPrimaryRoughness, 3},  {ids::kDisplayRoughness, 4},       {ids::kDisplayDirect, 5},
    {ids::kDisplayRoughnessWaviness, 6},
};
// Curve commands: the value goes into doc.BrcAdfType and checks the matching command in Update.
constexpr ValueCommand kCurveTypes[] = {
    {ids::kCurveBearingRatio, 0}, {ids::kCurveAmplitudeDistribution, 1}, {ids::kCurveAdfAndBrc, 2},
    {ids::kCurveProbability, 3},
};

// Linear search that returns the value of the first row with the id, or -1 when none matches.
// Callers test type >= 0, so every value in these tables has to stay non-negative.
int FindValue(const ValueCommand* table, std::size_t n, int id) {
    for (std::size_t i = 0; i < n; ++i)
        if (table[i].id == id) return table[i].value;
    return -1;
}

// The field of a display switch; null for other ids.
template <class Doc>
auto SwitchField(Doc& doc, int id) -> decltype(&doc.ShowRkLines) {
    // The return type follows the constness of Doc. Execute gets a bool* it can flip, and Update
    // gets a const bool* it can only read, from the one switch. Note that kShowFilterTransmission
    // maps to ShowFilterTrans and the two motif ids map to MotifRProfile and MotifWProfile.
    switch (id) {
    case ids::kShowFilterTransmission: return &doc.ShowFilterTrans;
    case ids::kShowRkLines: return &doc.ShowRkLines;
    case ids::kShowClosingProfile: return &doc.ShowClosingProfile;
    case ids::kShowOpeningProfile: return &doc.ShowOpeningProfile;
    case ids::kShowMotifRProfile: return &doc.MotifRProfile;
    case ids::kShowMotifWProfile: return &doc.MotifWProfile;
    default: return nullptr;
    }
}

// One menu text per command id, used both for display and to decide which ids these commands own.
struct MenuText {
    int id;
    const char* text;
};

// An id counts as a document command exactly when it has a non-empty text here or in
// ExportCommandMenuText. A new command therefore needs a row here as well as a case in Execute.
// "&&" shows one ampersand, as in "Primary && Waviness", and text after "\t" is the shortcut.
constexpr MenuText kMenuTexts[] = {
    {ids::kFiltering, "&Filtering\tCtrl-F"},
    {ids::kFormRemoval, "Form &Removal\tCtrl-R"},
    {ids::kParameterSelection, "&Parameter Selection\tCtrl-M"},
    {ids::kBearingRatioConfiguration, "Bearing &Ratio Configuration"},
    {ids::kHtpConfiguration, "&Htp Configuration\tCtrl-H"},
    {ids::kAdjustRxqAnalysis, "&Adjust Rxq Analysis"},
    {ids::kAdjustHscThresholds, "Adjust &HSC Thresholds"},
    {ids::kAdjustVcThresholds, "Adjust &Vc Thresholds"},
    {ids::kAdjustPeakCountLevels, "Adjust &Peak Count (Ppc, Wpc, Rpc) Levels"},
    {ids::kAdjustDiscrimination, "Adjust Discrimination"},
    {ids::kMotifConstants, "Motif A&&B Constants (ISO 12085)"},
    {ids::kComputeOverRegion, "Compute over &Region..."},
    {ids::kComputeOverClearAperture, "Compute over C&lear Aperture"},
    {ids::kHighlightExtremeSlopes, "&Highlight Extreme Roughness Slopes..."},
    {ids::kClosingBallRadius, "&Ball Radius for Closing Profile (Wvoid)\tCtrl-B"},
    {ids::kOpeningBallRadius, "&Ball Radius for Opening Profile (Wcvx)\tCtrl-W"},
    {ids::kWsegWindowWidth, "&Window Width for Wseg"},
    {ids::kWpxEdgeWidth, "&Edge width for Wpx"},
    {ids::kAsphereSlopeWindow, "A&sphere Slope Window"},
    {ids::kComputeAll, "Compute &All"},
    {ids::kComputeBetweenCursors, "Compute Between X &Cursors"},
    {ids::kComputeOnZoom, "Compute on &Zoom"},
    {ids::kExcludeBetweenCursors, "&Exclude Between Cursors"},
    {ids::kInvertProfile, "&Invert Profile"},
    {ids::kFormOverWholeProfile, "Use all data for &Form Removal"},
    {ids::kCompensateTipRadius, "Compensate Tip Radius When Available"},
    {ids::kDisplayPrimary, "Primary"},
    {ids::kDisplayPrimaryWaviness, "Primary && Waviness"},
    {ids::kDisplayWaviness, "Waviness"},
    {ids::kDisplayPrimaryRoughness, "Primary && Roughness"},
    {ids::kDisplayRoughness, "Roughness"},
    {ids::kDisplayDirect, "Direct"},
    {ids::kDisplayRoughnessWaviness, "Roughness && Waviness"},
    {ids::kCurveBearingRatio, "&Bearing Ratio"},
    {ids::kCurveAmplitudeDistribution, "&Amplitude Distribution"},
    {ids::kCurveAdfAndBrc, "A&DF && BRC"},
    {ids::kCurveProbability, "&Probability Graph"},
    {ids::kShowFilterTransmission, "Show &Filter Transmission"},
    {ids::kShowRkLines, "Show Rk / Rq &Lines"},
    {ids::kShowClosingProfile, "Show Closing Profile (Virtual Gasket)"},
    {ids::kShowOpeningProfile, "Show Opening Profile (Wcvx)"},
    {ids::kShowMotifRProfile, "Show Motif R Profile"},
    {ids::kShowMotifWProfile, "Show Motif W Profile"},
    {ids::kIncreaseColumns, "&Increase Columns"},
    {ids::kDecreaseColumns, "&Decrease Columns"},
    {ids::kIdentification, "&Identification"},
    {ids::kCompanyName, "&Company Name"},
    {ids::kLogoFile, "L&ogo File"},
    {ids::kHeading, "&Heading"},
    {ids::kAutoExportAfterLoading, "Auto E&xport After Loading"},
    {ids::kFileNew, "&New"},
    {ids::kCopyDisplay, "Copy &Display\tCtrl+D"},
    {ids::kProperties, "Propert&ies"},
};

} // namespace

// The export table is asked first and answers null for ids it does not know; then this table is
// searched. An unknown id gives "" rather than null, so callers may dereference the result.
const char* DocumentCommandMenuText(int commandId) {
    if (const char* text = ExportCommandMenuText(commandId)) return text;
    for (const auto& m : kMenuTexts)
        if (m.id == commandId) return m.text;
    return "";
}

// Handles is defined by the menu texts. For example, kFileSave is found in the export table and
// kIdentification in kMenuTexts, so both are handled, while an id in neither table is not.
bool DocumentCommands::Handles(int commandId) const { return *DocumentCommandMenuText(commandId) != '\0'; }

// The order is: ownership check, busy check, export commands, the two value tables, the display
// switches, then the named cases. Because the tables are tried first, their ids never reach the
// switch below.
bool DocumentCommands::Execute(int commandId) {
    if (!Handles(commandId)) return false;
    // A command that arrives while a load or analysis runs is dropped, never run nested.
    if (doc_.IsBusy()) return true;
    // Export ids are absent from kMenuTexts. They pass Handles only through ExportCommandMenuText
    // and are run here.
    if (ExecuteExportCommand(commandId)) return true;

    if (const int type = FindValue(kProfileTypes, std::size(kProfileTypes), commandId); type >= 0) {
        OnProfileType(type);
        return true;
    }
    if (const int type = FindValue(kCurveTypes, std::size(kCurveTypes), commandId); type >= 0) {
        OnCurveType(type);
        return true;
    }
    // A display switch is only toggled and redrawn; no analysis runs for it.
    if (bool* field = SwitchField(doc_, commandId)) {
        FlipSwitch(*field);
        return true;
    }
    switch (commandId) {
    case ids::kFiltering: OnFiltering(); break;
    case ids::kFormRemoval: OnFormRemoval(); break;
    case ids::kParameterSelection: OnParameterSelection(); break;
    case ids::kBearingRatioConfiguration: OnBearingRatioConfiguration(); break;
    case ids::kHtpConfiguration: OnHtpConfiguration(); break;
    case ids::kAdjustRxqAnalysis: OnAdjustRxqAnalysis(); break;
    case ids::kAdjustHscThresholds: OnAdjustHscThresholds(); break;
    case ids::kAdjustVcThresholds: OnAdjustVcThresholds(); break;
    case ids::kAdjustPeakCountLevels: OnAdjustPeakCountLevels(); break;
    case ids::kAdjustDiscrimination: OnAdjustDiscrimination(); break;
    case ids::kMotifConstants: OnMotifConstants(); break;
    case ids::kComputeOverRegion: OnComputeOverRegion(); break;
    case ids::kComputeOverClearAperture: OnComputeOverClearAperture(); break;
    case ids::kHighlightExtremeSlopes: OnHighlightExtremeSlopes(); break;
    case ids::kClosingBallRadius: OnClosingBallRadius(); break;
    case ids::kOpeningBallRadius: OnOpeningBallRadius(); break;
    case ids::kWsegWindowWidth: OnWsegWindowWidth(); break;
    case ids::kWpxEdgeWidth: OnWpxEdgeWidth(); break;
    case ids::kAsphereSlopeWindow: OnAsphereSlopeWindow(); break;
    case ids::kComputeAll: OnComputeAll(); break;
    case ids::kComputeBetweenCursors: OnComputeBetweenCursors(); break;
    case ids::kComputeOnZoom: OnComputeOnZoom(); break;
    case ids::kExcludeBetweenCursors: OnExcludeBetweenCursors(); break;
    case ids::kInvertProfile: OnInvertProfile(); break;
    case ids::kFormOverWholeProfile: OnFormOverWholeProfile(); break;
    case ids::kCompensateTipRadius: OnCompensateTipRadius(); break;
    case ids::kIncreaseColumns: OnIncreaseColumns(); break;
    case ids::kDecreaseColumns: OnDecreaseColumns(); break;
    case ids::kIdentification: OnIdentification(); break;
    case ids::kCompanyName: OnCompanyName(); break;
    case ids::kLogoFile: OnLogoFile(); break;
    case ids::kHeading: OnHeading(); break;
    case ids::kAutoExportAfterLoading: OnAutoExport(); break;
    case ids::kFileNew: OnFileNew(); break;
    // Copy Display returns the clipboard result, so Execute can report false for an id it owns
    // when the copy fails.
    case ids::kCopyDisplay: return OnCopyDisplay();
    case ids::kProperties: OnProperties(); break;
    // An id that passes Handles but has no case here is reported as not run.
    default: return false;
    }
    return true;
}

// The frame's route form: for a foreign id it returns false and leaves state as the caller passed
// it.
bool DocumentCommands::Update(int commandId, CommandState& state) const {
    if (!Handles(commandId)) return false;
    state = Update(commandId);
    return true;
}

// The default is enabled and unchecked. Export commands take their state from UpdateExportCommand,
// with only the busy rule added on top.
CommandState DocumentCommands::Update(int commandId) const {
    CommandState s{true, false};
    if (!Handles(commandId)) return s;
    const CRugolithDoc& d = doc_;

    if (UpdateExportCommand(commandId, s)) {
        if (d.IsBusy()) s.enabled = false;
        return s;
    }
    if (const int type = FindValue(kProfileTypes, std::size(kProfileTypes), commandId); type >= 0) {
        s.checked = d.ProfileType == type;
    } else if (const int curve = FindValue(kCurveTypes, std::size(kCurveTypes), commandId); curve >= 0) {
        s.checked = d.BrcAdfType == curve;
    } else if (const bool* field = SwitchField(d, commandId)) {
        s.checked = *field;
        // The Rk lines switch shows its field as the check, but can be toggled only in profile
        // type 4, the Roughness display.
        if (commandId == ids::kShowRkLines) s.enabled = d.ProfileType == 4;
    } else {
        // ProfileGraph may return null, as with the default noView_, so every use below tests
        // graph first.
        const auto graph = view_->ProfileGraph();
        switch (commandId) {
        case ids::kAdjustRxqAnalysis: s.enabled = d.RoughnessBearingValid; break;
        case ids::kComputeOverRegion: s.enabled = d.DataLoaded; break;
        case ids::kComputeOverClearAperture: s.enabled = ClearApertureCommandAvailable(d); break;
        // Compute All is enabled only with data loaded and an active region or exclusion. With
        // neither active, it stays disabled.
        case ids::kComputeAll: s.enabled = d.DataLoaded && (d.RegionActive || d.ExclusionActive); break;
        case ids::kComputeBetweenCursors:
        // Both cursor commands need a graph in interaction mode 0 and loaded data. Without a graph
        // they stay disabled.
        case ids::kExcludeBetweenCursors: s.enabled = graph && graph->interactionMode == 0 && d.DataLoaded; break;
        case ids::kComputeOnZoom: s.enabled = graph && graph->zoomed && d.DataLoaded; break;
        case ids::kInvertProfile: s.enabled = d.DataLoaded; break;
        // There is nothing to show without a data set.
        case ids::kProperties: s.enabled = d.DataLoaded; break;
        case ids::kFormOverWholeProfile: s.checked = d.FormOverWholeProfile; break;
        case ids::kCompensateTipRadius: s.checked = d.CompTipRadiusWhenAvailble; break;
        case ids::kDecreaseColumns: s.enabled = d.ParameterColumns > 1; break;
        case ids::kAutoExportAfterLoading: s.checked = d.AutoExport; break;
        default: break;
        }
    }
    // While the document is busy every command is disabled, including the ones enabled above, but
    // the checks computed above still show.
    if (d.IsBusy()) s.enabled = false;
    return s;
}

// The BusyScope spans the prompt, so Execute drops any command that arrives while the text box is
// open.
std::optional<std::string> DocumentCommands::Prompt(const std::string& prompt, const std::string& initialValue) {
    const CRugolithDoc::BusyScope busy(doc_);
    return doc_.GetHost().PromptText(prompt, initialValue);
}

// Recomputes each named parameter in the order given. Parameters not named keep their values.
void DocumentCommands::ComputeNames(std::initializer_list<const char*> names) {
    for (const char* name : names) doc_.ComputeNamedParameter(name);
}

// Runs the analysis, then flags both views to reset. Redrawing is left to the caller, since no
// UpdateAllViews is made here.
void DocumentCommands::RunAnalysisAndResetViews() {
    doc_.RunAnalysis();
    doc_.ProfileViewReset = true;
    doc_.SpectrumViewReset = true;
}

// Toggles the field and redraws all views; nothing is recomputed.
void DocumentCommands::FlipSwitch(bool& field) {
    field = !field;
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::ShowCentralDiscard() {
    // The views redraw through the host; no message loop runs here, so no queued command can
    // slip into a load that calls this.
    doc_.SpectrumViewReset = true;
    // The cursors are placed symmetrically about 0 by half the discard width. For example, a 2 mm
    // central discard puts them at -1 mm and +1 mm. Without a profile graph only the spectrum flag
    // and the redraw happen.
    if (view_->ProfileGraph()) {
        const double half = doc_.AsphereClearApertureCentralDiscardMM / 2.0;
        view_->SetMeasuringCursors(-half, half);
    }
    doc_.GetHost().UpdateAllViews();
}

// Form type 6 reserves NumCoefficients + 5 rows; for example, 10 coefficients give 15 rows. Any
// other form reserves none.
int GetAsphereResultRowCount(const CRugolithDoc& doc) {
    return doc.FormRemovalType == 6 ? doc.Asphere.NumCoefficients + 5 : 0;
}

void WaitMilliseconds(int milliseconds) {
    // Zero or negative durations return at once without sleeping.
    if (milliseconds <= 0) return;
    // Sleeping gives the same wait as the busy loop without holding a processor.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace rg
