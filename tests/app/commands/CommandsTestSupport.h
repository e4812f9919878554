/*
 * Provides the command tests' fixture parts. ScriptedDialogs implements each CommandDialogs entry
 * by running an optional script and counting the request. FakeProfileView stands in for the
 * profile window, recording cursor moves and clipboard copies. CommandFixture builds the document
 * first, then the host, dialogs and view, and DocumentCommands last over them, so the commands see
 * the others through reference and pointers. The document is given a loader that fills 8000 points
 * from three sines, so LoadFile needs no real file.
 */
#pragma once
// A document with a scripted host, a synthetic profile, scripted dialogs and a fake profile view
// for the command tests.
#include "app/commands/DocumentCommands.h"
#include "platform/core/ScriptedHost.h"

#include <cmath>
#include <numbers>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace rg::test {

// Each dialog runs its script, or answers Cancel when it has none; every call is counted.
struct ScriptedDialogs final : CommandDialogs {
    // Each std::function is the script for one dialog: it edits the dialog data and returns OK
    // (true) or Cancel (false). An unset one means Cancel.
    std::function<bool(FilterCutoffDialogData&)> filter;
    std::function<bool(FormRemovalDialogData&)> form;
    std::function<bool(ParameterSelectionDialogData&)> selection;
    std::function<bool(BearingRatioDialogData&)> bearing;
    std::function<bool(HtpDialogData&)> htp;
    std::function<bool(ProbabilityDialogData&)> probability;
    // High-spot and valley counts share one data type but have separate scripts.
    std::function<bool(HeightPairDialogData&)> hsc, vc;
    std::function<bool(PeakCountDialogData&)> peak;
    std::function<bool(DiscriminationDialogData&)> discrimination;
    std::function<bool(MotifConstantsDialogData&)> motif;
    std::function<bool(RegionDialogData&)> region;
    std::function<bool(ClearApertureDialogData&)> aperture;
    std::function<bool(ExtremeSlopesDialogData&)> slopes;
    std::function<bool(HeadingDialogData&)> heading;
    std::function<void(const PropertiesDialogData&)> properties;
    std::function<bool(AutoLoadingDialogData&)> autoLoading;
    std::function<bool(BatchProcessingDialogData&)> batch;
    // The choosers return these as they stand. std::nullopt, the default, is what a cancelled
    // chooser gives back.
    std::optional<std::string> logoFile, parameterFile;
    ExistingResults existingResults = ExistingResults::Cancel;
    std::function<std::optional<std::string>(const SaveFileRequest&)> saveFile;
    std::function<bool(ProfileExportDialogData&)> profileExport;
    std::function<bool(AsphereResidualExportDialogData&)> asphereResiduals;
    // Counts every dialog request, scripted or not, so a test can tell a dialog was asked for even
    // when it answered Cancel.
    int calls = 0;

    // Increments the count before checking the script, so a missing script still counts, then
    // returns false.
    template <class D>
    bool Run(const std::function<bool(D&)>& script, D& d) {
        ++calls;
        return script ? script(d) : false;
    }
    bool FilterCutoff(FilterCutoffDialogData& d) override { return Run(filter, d); }
    bool FormRemoval(FormRemovalDialogData& d) override { return Run(form, d); }
    bool ParameterSelection(ParameterSelectionDialogData& d) override { return Run(selection, d); }
    bool BearingRatio(BearingRatioDialogData& d) override { return Run(bearing, d); }
    bool Htp(HtpDialogData& d) override { return Run(htp, d); }
    bool Probability(ProbabilityDialogData& d) override { return Run(probability, d); }
    bool HighSpotCount(HeightPairDialogData& d) override { return Run(hsc, d); }
    bool ValleyCount(HeightPairDialogData& d) override { return Run(vc, d); }
    bool PeakCount(PeakCountDialogData& d) override { return Run(peak, d); }
    bool Discrimination(DiscriminationDialogData& d) override { return Run(discrimination, d); }
    bool MotifConstants(MotifConstantsDialogData& d) override { return Run(motif, d); }
    bool Region(RegionDialogData& d) override { return Run(region, d); }
    bool ClearAperture(ClearApertureDialogData& d) override { return Run(aperture, d); }
    bool ExtremeSlopes(ExtremeSlopesDialogData& d) override { return Run(slopes, d); }
    bool Heading(HeadingDialogData& d) override { return Run(heading, d); }
    // The properties dialog has no OK or Cancel result, so it only counts and runs its script if
    // one is set.
    void Properties(const PropertiesDialogData& d) override {
        ++calls;
        if (properties) properties(d);
    }
    std::optional<std::string> ChooseLogoFile(const std::string&) override { ++calls; return logoFile; }
    std::optional<std::string> ChooseParameterFile(const std::string&) override { ++calls; return parameterFile; }
    bool AutoLoading(AutoLoadingDialogData& d) override { return Run(autoLoading, d); }
    bool BatchProcessing(BatchProcessingDialogData& d) override { return Run(batch, d); }
    ExistingResults ExistingResultsFile(const std::string&) override { ++calls; return existingResults; }
    // Without a script the save chooser gives std::nullopt.
    std::optional<std::string> ChooseSaveFile(const SaveFileRequest& r) override {
        ++calls;
        return saveFile ? saveFile(r) : std::nullopt;
    }
    bool ProfileExport(ProfileExportDialogData& d) override { return Run(profileExport, d); }
    bool AsphereResidualExport(AsphereResidualExportDialogData& d) override { return Run(asphereResiduals, d); }
};

// An empty graph stands for no profile view, and ProfileGraph returns a copy of it.
struct FakeProfileView final : ProfileViewLink {
    std::optional<ProfileGraphState> graph;
    int cursorSets = 0;
    double cursor1 = 0, cursor2 = 0;
    bool copyResult = true;
    int copies = 0;

    std::optional<ProfileGraphState> ProfileGraph() const override { return graph; }
    // Mirrors a view switching to interaction mode 0 and moving both cursors. The counter and
    // stored positions change even without a graph, so tests can check calls made when no view is
    // open.
    void SetMeasuringCursors(double x1, double x2) override {
        ++cursorSets;
        cursor1 = x1;
        cursor2 = x2;
        if (graph) {
            graph->interactionMode = 0;
            graph->xCursorMM[0] = x1;
            graph->xCursorMM[1] = x2;
        }
    }
    // copyResult decides what the copy reports, and copies counts the attempts.
    bool CopyWindowToClipboard() override { ++copies; return copyResult; }
};

// The last point lies at 7.999 mm.
inline constexpr int kPoints = 8000;       // 8 mm at 1 µm
inline constexpr double kSpacingUM = 1.0;

struct CommandFixture {
    // Held through unique_ptr so the destructor can end the document before host, which is
    // destroyed after it.
    std::unique_ptr<CRugolithDoc> doc = std::make_unique<CRugolithDoc>();
    ScriptedHost host;
    ScriptedDialogs dialogs;
    FakeProfileView view;
    // Declared last so that doc, dialogs and view already exist when it binds to them.
    DocumentCommands commands{*doc, &dialogs, &view};

    // The loader fills kPoints heights from sines with periods of 97, 2500 and 31 points. It sets
    // the count, spacing and identification through the request's pointers and always reports
    // success.
    CommandFixture() {
        doc->SetHost(&host);
        doc->services.loadProfileByExtension = [](const ProfileLoadRequest& r) {
            for (int i = 0; i < kPoints; ++i)
                r.heights[i] = 0.8 * std::sin(2.0 * std::numbers::pi * i / 97.0) + 2.0 * std::sin(2.0 * std::numbers::pi * i / 2500.0) +
                               0.3 * std::sin(2.0 * std::numbers::pi * i / 31.0);
            *r.count = kPoints;
            *r.spacingUM = kSpacingUM;
            *r.identification = "Synthetic";
            return true;
        };
    }

    // The document lets go of its host when it ends, so it must end first.
    ~CommandFixture() { doc.reset(); }

    // Zeroes viewUpdates after loading, so a test counts only the redraws its own commands cause.
    bool Load() {
        const bool ok = doc->LoadFile("/data/synthetic.prf");
        host.viewUpdates = 0;
        return ok;
    }
    // A sentinel that RunAnalysis overwrites: its form removal sets FormRemoved.
    void ArmAnalysisSentinel() { doc->FormRemoved = false; }
    // Valid only after ArmAnalysisSentinel; it reads the flag that RunAnalysis sets.
    bool AnalysisRan() const { return doc->FormRemoved; }

    // The working copy becomes the named catalogue rows, each marked uncomputed with a sentinel value.
    void SelectWorking(std::initializer_list<const char*> names) {
        // Unknown names are skipped without leaving a gap, so n counts only rows found and the
        // working copy stays packed from index 0.
        int n = 0;
        for (const char* name : names) {
            int index = -1;
            if (!doc->FindParameter(name, index)) continue;
            doc->WorkingParameters[n] = doc->Parameters[index];
            doc->WorkingParameters[n].Selected = true;
            ++n;
        }
        doc->WorkingParameterCount = n;
        MarkUncomputed();
    }
    static constexpr double kSentinel = -12345.0;
    // Touches only the first WorkingParameterCount rows.
    void MarkUncomputed() {
        for (int i = 0; i < doc->WorkingParameterCount; ++i) {
            doc->WorkingParameters[i].Computed = false;
            doc->WorkingParameters[i].Value = kSentinel;
        }
    }
    // True when the row was evaluated since MarkUncomputed (its sentinel value is gone).
    bool Evaluated(const std::string& name) const {
        int index = -1;
        if (!doc->FindWorkingParameter(name, index)) return false;
        // Either test is enough: a row whose computed value is exactly kSentinel still counts
        // through Computed.
        return doc->WorkingParameters[index].Value != kSentinel || doc->WorkingParameters[index].Computed;
    }

    // Replaces any earlier graph with a default one before setting the mode and cursors. The
    // returned reference lets a test set zoom fields, and it stays valid until the graph is
    // assigned again.
    ProfileGraphState& ViewWith(int mode, double x1, double x2) {
        view.graph = ProfileGraphState{};
        view.graph->interactionMode = mode;
        view.graph->xCursorMM[0] = x1;
        view.graph->xCursorMM[1] = x2;
        return *view.graph;
    }
};

} // namespace rg::test
