// The File menu's Save and export commands: the profile file writers, the curve and profile
// exports with their point limit, the asphere residual export and the parameter file rows.
#include "app/commands/DocumentCommands.h"

#include "importers/support/PathUtilities.h"
#include "output/AsphereResidualExport.h"
#include "output/ParameterCsv.h"
#include "output/ProfileFileWriters.h"
#include "platform/core/Numbers.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <filesystem>

namespace rg {

namespace {

// One curve export command: its id, the curve kind handed to CurveExportValid and OnExportCurve,
// and its menu text.
struct CurveCommand {
    int id;
    CurveExportKind curve;
    const char* text;
};

constexpr CurveCommand kCurveCommands[] = {
    {ids::kExportPrimaryAdf, CurveExportKind::PrimaryAdf, "Primary &Amplitude Distribution"},
    {ids::kExportPrimaryBrc, CurveExportKind::PrimaryBrc, "Primary &Bearing Ratio Curve"},
    {ids::kExportRoughnessProbability, CurveExportKind::RoughnessProbability, "Roughness &Probability Curve"},
    {ids::kExportRoughnessAdf, CurveExportKind::RoughnessAdf, "Roughness A&mplitude Distribution"},
    {ids::kExportRoughnessBrc, CurveExportKind::RoughnessBrc, "Roughness Bearing &Ratio Curve"},
    {ids::kExportSpectrum, CurveExportKind::Spectrum, "Wavelength &Content (Spectrum)"},
};

// One profile export command: its id, the profile kind handed to ProfileExportValid and
// OnExportProfile, and its menu text.
struct ProfileCommand {
    int id;
    ProfileExportKind profile;
    const char* text;
};

constexpr ProfileCommand kProfileCommands[] = {
    {ids::kExportDirectProfile, ProfileExportKind::Raw, "&Direct (Raw) Profile"},
    {ids::kExportFormSuppressedProfile, ProfileExportKind::FormSuppressed, "&Form Suppressed Profile"},
    {ids::kExportPrimaryProfile, ProfileExportKind::Primary, "&Primary Profile"},
    {ids::kExportRoughnessProfile, ProfileExportKind::Roughness, "&Roughness Profile"},
    {ids::kExportWavinessProfile, ProfileExportKind::Waviness, "&Waviness Profile"},
    {ids::kExportClosingProfile, ProfileExportKind::Closing, "&Closing Profile"},
    {ids::kExportOpeningProfile, ProfileExportKind::Opening, "&Opening Profile"},
};

// Export commands that each have their own case in ExecuteExportCommand. Their rows exist so that
// ExportCommandMenuText, and through it Handles, recognise them.
struct OtherCommand {
    int id;
    const char* text;
};

constexpr OtherCommand kOtherCommands[] = {
    {ids::kFileSave, "&Save\tCtrl+S"},
    {ids::kExportParameters, "&Export Parameters\tCtrl-E"},
    {ids::kExportParametersAs, "Export Parameters &As..."},
    {ids::kExportAsphereResiduals, "&Aspheric Residuals (Waviness)"},
};

// Returns a pointer into the static table, which stays valid for the whole program, or null when
// no row has the id.
const CurveCommand* FindCurve(int id) {
    for (const CurveCommand& c : kCurveCommands)
        if (c.id == id) return &c;
    return nullptr;
}

const ProfileCommand* FindProfile(int id) {
    for (const ProfileCommand& c : kProfileCommands)
        if (c.id == id) return &c;
    return nullptr;
}

// Keeps only the name and extension that SplitPath finds, dropping the directory. It is used as
// the profile file's stored name and as the export dialog heading.
std::string NameAndExtension(const std::string& path) {
    const PathParts parts = SplitPath(path);
    return parts.name + parts.extension;
}

// Shared by the menu state and the handler's guard, so a command run without an Update first still
// checks the same condition.
bool AsphereResidualsAvailable(const CRugolithDoc& d) { return d.AppliedFormType == 6 && d.WavinessAvailable; }

} // namespace

// Unlike DocumentCommandMenuText, this gives null for a foreign id; that caller relies on the null
// to fall through to its own table.
const char* ExportCommandMenuText(int commandId) {
    if (const CurveCommand* c = FindCurve(commandId)) return c->text;
    if (const ProfileCommand* c = FindProfile(commandId)) return c->text;
    for (const OtherCommand& c : kOtherCommands)
        if (c.id == commandId) return c.text;
    return nullptr;
}

// Returns true for every export id it dispatches, even when the handler's own guard then does
// nothing.
bool DocumentCommands::ExecuteExportCommand(int commandId) {
    if (const CurveCommand* c = FindCurve(commandId)) {
        OnExportCurve(c->curve);
        return true;
    }
    if (const ProfileCommand* c = FindProfile(commandId)) {
        OnExportProfile(c->profile);
        return true;
    }
    switch (commandId) {
    case ids::kFileSave: OnFileSave(); return true;
    case ids::kExportParameters: OnExportParameters(); return true;
    case ids::kExportParametersAs: OnExportParametersAs(); return true;
    case ids::kExportAsphereResiduals: OnExportAsphereResiduals(); return true;
    default: return false;
    }
}

// For a non-export id, state is still reset to enabled and unchecked before false is returned.
// Update passes its own default, so this has no effect there.
bool DocumentCommands::UpdateExportCommand(int commandId, CommandState& state) const {
    state = CommandState{true, false};
    if (const CurveCommand* c = FindCurve(commandId)) state.enabled = CurveExportValid(doc_, c->curve);
    else if (const ProfileCommand* p = FindProfile(commandId)) state.enabled = ProfileExportValid(doc_, p->profile);
    else if (commandId == ids::kFileSave || commandId == ids::kExportParameters) state.enabled = doc_.DataLoaded;
    else if (commandId == ids::kExportAsphereResiduals) state.enabled = AsphereResidualsAvailable(doc_);
    else if (commandId != ids::kExportParametersAs) return false;
    // Export Parameters As falls through all the tests and stays enabled whenever the document is
    // not busy.
    return true;
}

// The guard repeats the menu state because Execute can run without a prior Update.
void DocumentCommands::OnFileSave() {
    if (!doc_.DataLoaded) return;
    // The name proposed is the one that would be written: the loaded file's name with the
    // extension of its format (a .csv profile is proposed as .twk, the own format).
    SaveFileRequest request{kProfileFileFilter, kProfileFileDefaultExtension,
                            doc_.FilePath.empty() ? std::string()
                                                  : ProfileFilePath(doc_.FilePath, ProfileFileFormatOf(doc_.FilePath))};
    // The writer forces its format's extension, so the file written may not be the one chosen:
    // the question about replacing it is asked here, about the file written, and only here.
    request.askBeforeReplacing = false;
    // The busy guard from Dialogs() lasts only for this expression, so the document is free again
    // before the file is written.
    const auto chosen = Dialogs()->ChooseSaveFile(request);
    // Cancel, or an empty name, leaves everything unchanged.
    if (!chosen || chosen->empty()) return;
    Host& host = doc_.GetHost();
    const ProfileFileFormat format = ProfileFileFormatOf(*chosen);
    std::string path = *chosen;
    // The target is where the writer will put the file, with its format's extension forced. That
    // is why the existence question is asked about the target and not about the chosen name.
    const std::string target = ProfileFilePath(path, format);
    std::error_code ec;
    // The error_code overload does not throw; an existence check that fails counts as no file, and
    // no question is asked.
    if (std::filesystem::exists(target, ec) &&
        !host.AskYesNo(FormatC("%s already exists.\nDo you want to replace it?", target), false))
        return;
    ProfileFileData data;
    data.fileName = NameAndExtension(*chosen);
    data.heights = doc_.RawProfile;
    data.spacingUM = doc_.FileSpacingUM;
    // A point count outside 1 to kMaxProfilePoints is written as 0.
    data.count = doc_.PointCount >= 1 && doc_.PointCount <= kMaxProfilePoints ? doc_.PointCount : 0;
    data.identification = doc_.Identification;
    {
        // The wait cursor shows only outside silent mode, and its scope ends before the views are
        // redrawn.
        const WaitCursorScope cursor(host, !doc_.SilentMode);
        // The document names the file only once it holds the profile.
        if (!WriteProfileFile(host, format, path, data)) return;
    }
    doc_.FilePath = path;
    doc_.FileName = data.fileName;
    host.UpdateAllViews();
    // The own format holds a limited identification; the user learns what the file keeps.
    if (format == ProfileFileFormat::Tarnwick) {
        // Shown only when the helper returns a non-empty text for the identification as written.
        const std::string shortened = TarnwickShortenedIdentificationText(path, data.identification);
        if (!shortened.empty()) host.Show(shortened, Icon::Information);
    }
}

void DocumentCommands::OnExportParameters() { rg::OnExportParameters(doc_); }

void DocumentCommands::OnExportParametersAs() {
    // The dialog is opened through Dialogs() inside the callback, so the document is busy only
    // while that dialog is open.
    rg::OnExportParametersAs(doc_, [this](const std::string& proposed) {
        return Dialogs()->ChooseParameterExportFile(proposed);
    });
    doc_.GetHost().UpdateAllViews();  // the status bar names the parameter file
}

void DocumentCommands::OnExportCurve(CurveExportKind curve) {
    if (!CurveExportValid(doc_, curve)) return;
    // A reference to the document's stored name for this curve: the chosen name is written back
    // into it, and the next export of the same curve proposes that name.
    std::string& fileName = CurveExportFileName(doc_, curve);
    const auto chosen = Dialogs()->ChooseSaveFile({kCurveExportFilter, kCsvDefaultExtension, fileName});
    if (!chosen || chosen->empty()) return;
    fileName = *chosen;
    const WaitCursorScope cursor(doc_.GetHost(), !doc_.SilentMode);
    WriteCurveExport(doc_, curve, fileName);
}

void DocumentCommands::OnExportProfile(ProfileExportKind profile) {
    if (!ProfileExportValid(doc_, profile)) return;
    // Only the waviness export offers its own file filter; every other profile uses the curve
    // filter.
    const char* filter = profile == ProfileExportKind::Waviness ? kWavinessExportFilter : kCurveExportFilter;
    const auto chosen = Dialogs()->ChooseSaveFile({filter, kCsvDefaultExtension, doc_.ProfileExportName});
    if (!chosen || chosen->empty()) return;
    doc_.ProfileExportName = *chosen;

    ProfileExportDialogData d;
    d.heading = NameAndExtension(*chosen);
    d.sourceCount = ProfileExportCount(doc_, profile);
    // The maximum starts at the source count with reduce 0, so accepting the dialog unchanged
    // exports every point with step 1.
    d.maximumPoints = d.sourceCount;
    d.sourceSpacing = FormatC("%.3lf", ProfileExportSpacing(doc_, profile));
    d.spacingUnit = "µm";
    d.reduce = 0;
    if (!Dialogs()->ProfileExport(d)) return;
    // A step other than 1 is used only when the user chose to reduce; ProfileExportStep derives it
    // from the source count and the chosen maximum.
    const int step = d.reduce == 1 ? ProfileExportStep(d.sourceCount, d.maximumPoints) : 1;
    const WaitCursorScope cursor(doc_.GetHost(), !doc_.SilentMode);
    WriteProfileExport(doc_, profile, doc_.ProfileExportName, step);
}

void DocumentCommands::OnExportAsphereResiduals() {
    if (!AsphereResidualsAvailable(doc_)) return;
    AsphereResidualExportDialogData d;
    // Profile 0 stands for the waviness profile and 1 for the other choice.
    d.profile = doc_.AsphereResidualUseWaviness ? 0 : 1;
    d.lengthMM = doc_.AspResidualLengthMM;
    d.spacingMM = doc_.AspResidualSpacingMM;
    d.offsetUM = doc_.AsphereResidualOffsetUM;
    d.padding = doc_.AsphereResidualPadding;
    d.fileName = doc_.AspResidualFileName;
    d.fileType = doc_.AspResidualFileType;
    d.comment = doc_.AsphereMODFileComment;
    if (!Dialogs()->AsphereResidualExport(d)) return;
    // A dialog answer other than 0 or 1 leaves the waviness setting as it was, while every other
    // field is taken from the dialog.
    if (d.profile == 0 || d.profile == 1) doc_.AsphereResidualUseWaviness = d.profile == 0;
    doc_.AspResidualLengthMM = d.lengthMM;
    doc_.AspResidualSpacingMM = d.spacingMM;
    doc_.AsphereResidualOffsetUM = d.offsetUM;
    doc_.AsphereResidualPadding = d.padding;
    doc_.AspResidualFileName = d.fileName;
    doc_.AspResidualFileType = d.fileType;
    doc_.AsphereMODFileComment = d.comment;
    const WaitCursorScope cursor(doc_.GetHost(), !doc_.SilentMode);
    // Writes from the stored settings just updated, so what the user entered persists in the
    // document even if the write fails.
    WriteAsphereResiduals(doc_, doc_.AspResidualFileType, doc_.AspResidualFileName, doc_.AsphereResidualUseWaviness);
}

} // namespace rg
