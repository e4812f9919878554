// Commands that change what is analysed: filter, form removal, region, clear aperture, cursors,
// zoom, exclusion, inversion and the form range. Each re-runs the whole analysis.
#include "interfaces/DisplayUnits.h"
#include "app/commands/DocumentCommands.h"

#include "analysis/numeric/Rounding.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

// Analysis runs only with data loaded, but views always refresh so that the stored setting shows
// even without a profile.
void DocumentCommands::OnFiltering() {
    FilterCutoffDialogData d = FillFilterCutoffDialog(doc_);
    if (!Dialogs()->FilterCutoff(d)) return;
    StoreFilterCutoffDialog(doc_, d);
    if (doc_.DataLoaded) doc_.RunAnalysis();
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnFormRemoval() {
    FormRemovalDialogData d = FillFormRemovalDialog(doc_);
    if (!Dialogs()->FormRemoval(d)) return;
    StoreFormRemovalDialog(doc_, d);
    if (doc_.DataLoaded) doc_.RunAnalysis();
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnComputeOverRegion() {
    const bool metric = doc_.Metric;
    RegionDialogData d;
    d.metric = metric;
    d.regionType = doc_.RegionType;
    d.leftDiscard = units::LengthToDisplay(doc_.RegionStartMM, metric);
    d.validLength = units::LengthToDisplay(doc_.RegionLengthMM, metric);
    d.rightDiscard = units::LengthToDisplay(doc_.RegionEndMM, metric);
    if (!Dialogs()->Region(d)) return;
    // Takes the absolute value, so an entry of -2.0 mm stores 2.0. A non-finite result, such as
    // from an infinite entry, keeps the old length.
    const auto stored = [metric](double shown, double old) {
        const double mm = std::fabs(units::LengthFromDisplay(shown, metric));
        return std::isfinite(mm) ? mm : old;
    };
    doc_.RegionStartMM = stored(d.leftDiscard, doc_.RegionStartMM);
    doc_.RegionLengthMM = stored(d.validLength, doc_.RegionLengthMM);
    doc_.RegionEndMM = stored(d.rightDiscard, doc_.RegionEndMM);
    doc_.RegionType = d.regionType;
    // Confirming the dialog always turns the region on, even when all three lengths were kept.
    doc_.RegionActive = true;
    RunAnalysisAndResetViews();
    doc_.GetHost().UpdateAllViews();
}

// Form type 6 is the asphere form (see FormPaneText). This is offered either after a filtered
// asphere result, or with data loaded, asphere form chosen and the clear aperture in use.
bool ClearApertureCommandAvailable(const CRugolithDoc& d) {
    return (d.ProfilesFiltered && d.AppliedFormType == 6) ||
           (d.DataLoaded && d.FormRemovalType == 6 && d.AsphereUseClearAperture);
}

void DocumentCommands::OnComputeOverClearAperture() {
    if (!ClearApertureCommandAvailable(doc_)) return;
    const bool metric = doc_.Metric;
    ClearApertureDialogData d;
    d.regionChoice = doc_.AsphereUseClearAperture ? 0 : 1;
    d.diameter = FormatC("%.3lf", units::LengthToDisplay(doc_.AsphereClearApertureDiameterMM, metric));
    d.centralDiscard = FormatC("%.3lf", units::LengthToDisplay(doc_.AsphereClearApertureCentralDiscardMM, metric));
    d.unit = units::LengthUnit(metric);
    if (!Dialogs()->ClearAperture(d)) return;

    // Choice 1 turns the clear aperture, the region and the exclusion off together. Choice 0 turns
    // the aperture on. Any other value leaves all three flags as they were.
    if (d.regionChoice == 1) {
        doc_.AsphereUseClearAperture = false;
        doc_.RegionActive = false;
        doc_.ExclusionActive = false;
    } else if (d.regionChoice == 0) {
        doc_.AsphereUseClearAperture = true;
    }
    // A length whose text is no number (left in a field that could not be edited) stays as it was.
    double typed = 0.0;
    if (ParseTypedNumber(d.diameter, typed)) {
        const double diameter = units::LengthFromDisplay(typed, metric);
        // A diameter that is zero, negative or non-finite falls back to 10 mm. A negative or
        // non-finite central discard falls back to 0.
        doc_.AsphereClearApertureDiameterMM = diameter > 0.0 && std::isfinite(diameter) ? diameter : 10.0;
    }
    if (ParseTypedNumber(d.centralDiscard, typed)) {
        const double discard = units::LengthFromDisplay(typed, metric);
        doc_.AsphereClearApertureCentralDiscardMM = discard >= 0.0 && std::isfinite(discard) ? discard : 0.0;
    }
    doc_.RunAnalysis();
    doc_.GetHost().UpdateAllViews();
    ShowCentralDiscard();
}

// When none of the three restrictions is on there is nothing to undo, so no analysis is run.
void DocumentCommands::OnComputeAll() {
    if (!doc_.DataLoaded) return;
    if (!doc_.ExclusionActive && !doc_.RegionActive && !doc_.AsphereUseClearAperture) return;
    doc_.ExclusionActive = false;
    doc_.RegionActive = false;
    doc_.AsphereUseClearAperture = false;
    RunAnalysisAndResetViews();
    doc_.GetHost().UpdateAllViews();
}

// Profile type 5 counts from 0 with the file spacing; others count from XOriginMM with the working
// spacing, in µm scaled to mm. Example: origin 1.0 mm, spacing 0.5 µm, index 200 gives 1.1 mm.
double ProfileXOfIndex(const CRugolithDoc& doc, int index) {
    if (doc.ProfileType == 5) return index * doc.FileSpacingUM * 0.001;
    return doc.XOriginMM + index * doc.WorkingSpacingUM * 0.001;
}

// Uses the same origin rule as ProfileXOfIndex, so positions map back onto indices. Example:
// origin 1.0 mm and cursors at 1.5 and 3.0 mm give start 0.5 and length 1.5. Returns false, with
// the document untouched, only for non-finite positions.
bool DocumentCommands::RegionFromPositions(double aMM, double bMM) {
    if (!std::isfinite(aMM) || !std::isfinite(bMM)) return false;
    const double origin = doc_.ProfileType == 5 ? 0.0 : doc_.XOriginMM;
    doc_.RegionType = 1;
    doc_.RegionStartMM = aMM - origin;
    doc_.RegionLengthMM = bMM - aMM;  // reversed cursors give a negative length, which the analysis reports
    doc_.RegionActive = true;
    RunAnalysisAndResetViews();
    doc_.GetHost().UpdateAllViews();
    return true;
}

void DocumentCommands::OnComputeBetweenCursors() {
    if (!doc_.DataLoaded) return;
    const auto graph = view_->ProfileGraph();
    if (!graph || graph->interactionMode != 0) return;
    const double a = graph->xCursorMM[0];
    const double b = graph->xCursorMM[1];
    if (!RegionFromPositions(a, b)) return;
    // The view's reset after new results would move the cursors to the thirds of the plot; they
    // stay on the range just evaluated (its ends as the shading shows them), or where the user
    // put them when the analysis refused the range.
    const bool evaluated = doc_.RegionActive && doc_.ProfilesFiltered && doc_.EvalFirst >= 0 &&
                           doc_.EvalLast >= doc_.EvalFirst && doc_.EvalLast < doc_.PointCount;
    if (evaluated) view_->SetMeasuringCursors(ProfileXOfIndex(doc_, doc_.EvalFirst), ProfileXOfIndex(doc_, doc_.EvalLast));
    else view_->SetMeasuringCursors(a, b);
}

void DocumentCommands::OnComputeOnZoom() {
    if (!doc_.DataLoaded) return;
    const auto graph = view_->ProfileGraph();
    if (!graph || !graph->zoomed) return;
    // The zoomed x range becomes the region; a non-finite range is simply ignored.
    RegionFromPositions(graph->xMinMM, graph->xMaxMM);
}

void DocumentCommands::OnExcludeBetweenCursors() {
    if (!doc_.DataLoaded) return;
    if (doc_.FormRemovalType == 5) {
        doc_.GetHost().Show("Cannot exclude with filter-based form removal.");
        return;
    }
    const auto graph = view_->ProfileGraph();
    if (!graph || graph->interactionMode != 0) return;

    const bool direct = doc_.ProfileType == 5;
    const double spacing = direct ? doc_.FileSpacingUM : doc_.WorkingSpacingUM;
    if (!(spacing > 0.0)) return;  // no spacing, no point indices
    // Example: origin 1.0 mm, spacing 0.5 µm and a cursor at 1.1 mm give (1100 - 1000) / 0.5 =
    // 200.
    const auto index = [&](double xMM) {
        const double offsetUM = direct ? 0.0 : doc_.XOriginMM * 1000.0;
        return RoundHalfAway((xMM * 1000.0 - offsetUM) / spacing);
    };
    const int first = index(graph->xCursorMM[0]);
    const int second = index(graph->xCursorMM[1]);
    // Widened to long long so that first + 50 cannot overflow int. At least 50 points are needed:
    // first 100 with second 149 is refused, and 150 is accepted.
    if (static_cast<long long>(second) < static_cast<long long>(first) + 50) {
        doc_.GetHost().Show("Insufficent data for calculation.");
        return;
    }
    // Both indices are clamped to the data, so cursors beyond either end still exclude only
    // existing points.
    doc_.ExclusionFirst = std::max(first, 0);
    doc_.ExclusionLast = std::min(second, doc_.PointCount - 1);
    // Cursors beyond the data leave no stretch: the exclusion is then off, never an old flag
    // over new indices.
    doc_.ExclusionActive = doc_.ExclusionFirst < doc_.ExclusionLast;
    RunAnalysisAndResetViews();
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnInvertProfile() {
    if (!doc_.DataLoaded) return;
    // The clamp keeps the loop inside the buffer even when PointCount is negative or above
    // kMaxProfilePoints.
    const int n = std::clamp(doc_.PointCount, 0, kMaxProfilePoints);
    for (int i = 0; i < n; ++i) doc_.RawProfile[i] = -doc_.RawProfile[i];
    // The change is reported before the analysis, which then works on the negated values.
    doc_.RawProfileChanged();
    doc_.RunAnalysis();
    doc_.GetHost().UpdateAllViews();
}

// Toggling changes which points the form is fitted to, so the views are reset along with the new
// results.
void DocumentCommands::OnFormOverWholeProfile() {
    doc_.FormOverWholeProfile = !doc_.FormOverWholeProfile;
    RunAnalysisAndResetViews();
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnCompensateTipRadius() {
    // The setting only takes effect at the next load, so no analysis is run here.
    doc_.CompTipRadiusWhenAvailble = !doc_.CompTipRadiusWhenAvailble;
    doc_.GetHost().Show("Re-load the profile to apply changes.");
}

} // namespace rg
