// The copies of the filter and form removal dialogs: the document's settings in display units
// and back, with the cutoff series rules and the limits of the stored values.
#include "interfaces/DisplayUnits.h"
#include "app/commands/DocumentCommands.h"

#include "analysis/params/RkFamily.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace rg {
namespace {

// The series index of the current cutoff, or the user index when the nearest series value lies
// more than 5 % of the cutoff away.
template <std::size_t N>
int SeriesChoice(const std::array<double, N>& series, double cutoffMM, int userIndex) {
    // k starts at 0 and is clamped into the series before indexing, so series[k] stays in bounds
    // whatever the search leaves in it.
    int k = 0;
    FindNearestIndexInRange(series.data(), static_cast<int>(N), cutoffMM, k);
    k = std::clamp(k, 0, static_cast<int>(N) - 1);
    // Example: a cutoff of 0.82 with a nearest value of 0.8 differs by 0.02, within 0.041, so the
    // series index is returned. A cutoff of 2.0 with a nearest value of 2.5 differs by 0.5, above
    // 0.1, so the user index is returned. A non-finite cutoff always gives the user index.
    if (std::fabs(series[k] - cutoffMM) > std::fabs(0.05 * cutoffMM) || !std::isfinite(cutoffMM)) return userIndex;
    return k;
}

// NaN or an infinity gives the fallback instead.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// A value back from display units. When it is exactly what one of the stored values showed (the
// field was left alone), that stored value comes back unchanged: converting there and back can
// move the last digit.
double FromDisplayKeeping(double shown, double toDisplay, double fromDisplay, std::initializer_list<double> stored) {
    // Exact comparison on purpose: the first stored value whose display equals the shown number
    // wins. Example: a stored 0.8 mm shown as 0.8 * kMmToIn comes back as 0.8, not as shown *
    // kInToMm.
    for (double value : stored)
        if (value * toDisplay == shown) return value;
    return shown * fromDisplay;
}
// Metric lengths are shown in millimetres as stored, so only inches need converting back.
double LengthKept(double shown, bool metric, std::initializer_list<double> storedMM) {
    return metric ? shown : FromDisplayKeeping(shown, units::kMmToIn, units::kInToMm, storedMM);
}
// Metric heights are shown in micrometres as stored; only microinches are converted.
double HeightKept(double shown, bool metric, std::initializer_list<double> storedUM) {
    return metric ? shown : FromDisplayKeeping(shown, units::kUmToUin, units::kUinToUm, storedUM);
}

} // namespace

FilterCutoffDialogData FillFilterCutoffDialog(const CRugolithDoc& doc) {
    FilterCutoffDialogData d;
    const bool metric = doc.Metric;
    d.metric = metric;
    d.lsStandard = doc.StandardLsCutoff;
    d.lcStandard = doc.StandardLcCutoff;
    d.filterType = doc.FilterType;
    d.discardChoice = doc.UserDiscardType;
    // The tension is a double; any value of at least 0.01 shows as on.
    d.splineTension = doc.SplineTension >= 0.01 ? 1 : 0;

    // A cutoff off the series opens on the user entry showing that cutoff; the stored user
    // cutoffs change only on OK.
    d.lcChoice = SeriesChoice(kLcSeriesMM, doc.LcCutoffMM, kLcUserIndex);
    // When the cutoff is off the series, the user field shows the current cutoff; otherwise it
    // shows the stored user cutoff.
    const double userLcMM = d.lcChoice == kLcUserIndex ? doc.LcCutoffMM : doc.UserLcCutoffMM;
    double userLsMM = doc.UserLsCutoffMM;
    if (doc.LsCutoffMM < 0.0) {
        d.lsChoice = 0;
    } else {
        d.lsChoice = SeriesChoice(kLsSeriesMM, doc.LsCutoffMM, kLsUserIndex);
        if (d.lsChoice == kLsUserIndex) userLsMM = doc.LsCutoffMM;
    }

    d.userLc = units::LengthToDisplay(userLcMM, metric);
    // The Ls cutoff is shown in micrometres or microinches, not in millimetres or inches.
    d.userLs = userLsMM * (metric ? units::kMmToUm : units::kMmToUin);
    d.discardLength = units::LengthToDisplay(doc.UserDiscardLengthMM, metric);
    // EvalCount * spacing in µm / 2000 is half the evaluated length in mm: 4000 points at 0.5 µm
    // give 1 mm. Without loaded data, more than one point and a positive spacing, the dialog's
    // default is left.
    if (doc.DataLoaded && doc.EvalCount > 1 && doc.WorkingSpacingUM > 0.0)
        d.halfEvaluatedLength = units::LengthToDisplay(doc.EvalCount * doc.WorkingSpacingUM / 2000.0, metric);
    return d;
}

void StoreFilterCutoffDialog(CRugolithDoc& doc, const FilterCutoffDialogData& d) {
    const bool metric = d.metric;
    doc.StandardLsCutoff = d.lsStandard;
    doc.StandardLcCutoff = d.lcStandard;

    // A user field left as shown returns the stored user cutoff or the current cutoff unchanged.
    const double userLcMM = LengthKept(d.userLc, metric, {doc.UserLcCutoffMM, doc.LcCutoffMM});
    // The Ls field needs converting in metric too, since it is shown in micrometres.
    const double userLsMM = metric ? FromDisplayKeeping(d.userLs, units::kMmToUm, units::kUmToMm, {doc.UserLsCutoffMM, doc.LsCutoffMM})
                                   : FromDisplayKeeping(d.userLs, units::kMmToUin, units::kUinToMm, {doc.UserLsCutoffMM, doc.LsCutoffMM});
    // A non-positive or non-finite user Lc cutoff is reported and replaced by 0.8 mm.
    if (d.lcChoice == kLcUserIndex) {
        if (userLcMM > 0.0 && std::isfinite(userLcMM)) {
            doc.LcCutoffMM = userLcMM;
        } else {
            doc.GetHost().Show("Invalid user cutoff. Resetting to 0.8 mm.");
            doc.LcCutoffMM = 0.8;
        }
    } else if (d.lcChoice >= 0 && d.lcChoice < static_cast<int>(kLcSeriesMM.size())) {
        doc.LcCutoffMM = kLcSeriesMM[d.lcChoice];
    }  // no choice made: the cutoff stays
    if (d.lsChoice == kLsUserIndex) {
        doc.LsCutoffMM = (userLsMM > 0.0 && std::isfinite(userLsMM)) ? userLsMM : -99.9;
    } else if (d.lsChoice >= 0 && d.lsChoice < static_cast<int>(kLsSeriesMM.size())) {
        doc.LsCutoffMM = kLsSeriesMM[d.lsChoice];
    }

    // The user cutoffs are kept even when a series value was chosen; a non-finite entry keeps the
    // old one.
    doc.UserLcCutoffMM = Finite(userLcMM, doc.UserLcCutoffMM);
    doc.UserLsCutoffMM = Finite(userLsMM, doc.UserLsCutoffMM);
    // Filter types outside 0 .. 3 are ignored.
    if (d.filterType >= 0 && d.filterType <= 3) doc.FilterType = d.filterType;
    doc.UserDiscardType = d.discardChoice;

    // Uses the Lc cutoff just stored. Choice 1 with a 0.8 mm cutoff gives 0.4 mm, and choice 2
    // gives 0.8 mm.
    switch (d.discardChoice) {
    case 0: doc.UserDiscardLengthMM = 0.0; break;
    case 1: doc.UserDiscardLengthMM = doc.LcCutoffMM * 0.5; break;
    case 2: doc.UserDiscardLengthMM = doc.LcCutoffMM; break;
    default: {
        // A negative or unreadable discard would move the evaluation range outside the profile.
        double length = Finite(LengthKept(d.discardLength, metric, {doc.UserDiscardLengthMM}), 0.0);
        if (length < 0.0) length = 0.0;
        // Filter types 0 and 2 take a typed discard only when it is at least the Lc cutoff. With a
        // 0.8 cutoff, a typed 0.5 becomes 0.
        if ((doc.FilterType == 0 || doc.FilterType == 2) && length < doc.LcCutoffMM) length = 0.0;
        doc.UserDiscardLengthMM = length;
    }
    }
    // Only two tensions are stored: 0 for off, 0.625242 for on.
    doc.SplineTension = d.splineTension == 0 ? 0.0 : 0.625242;
}

FormRemovalDialogData FillFormRemovalDialog(const CRugolithDoc& doc) {
    FormRemovalDialogData d;
    const bool metric = doc.Metric;
    d.metric = metric;
    d.formRemovalType = doc.FormRemovalType;
    d.polynomialOrder = doc.PolynomialOrder;
    d.residualType = doc.ResidualType;
    d.dataReductionMethod = doc.FormRemovalDataReductionMethod;
    d.numberOfPoints = doc.FormRemovalNumberOfPoints;
    d.formFilterCutoff = units::LengthToDisplay(doc.FormFilterCutoffMM, metric);
    // The sign of FixedRadiusMM carries the convex flag, negative meaning convex; the dialog sees
    // the magnitude.
    d.fixedRadius = units::LengthToDisplay(std::fabs(doc.FixedRadiusMM), metric);
    d.convex = doc.FixedRadiusMM < 0.0;
    d.reductionSpacing = units::HeightToDisplay(doc.FormRemovalReductionSpacingUM, metric);
    d.cutoffUnit = units::LengthUnit(metric);
    d.radiusUnit = units::LengthUnit(metric);
    d.spacingUnit = units::HeightUnit(metric);

    d.asphere = doc.Asphere;
    d.aspherePreviewMaxXMM = doc.AspherePreviewMaxXMM;
    d.aspherePreviewMinXMM = doc.AspherePreviewMinXMM;
    d.aspherePreviewMaxYUM = doc.AspherePreviewMaxYUM;
    d.aspherePreviewMinYUM = doc.AspherePreviewMinYUM;
    d.sagTableLengthMM = doc.SagTableLengthMM;
    d.sagTableSpacingMM = doc.SagTableSpacingMM;
    d.sagTableType = doc.SagTableType;
    d.sagTableFileName = doc.SagTableFileName;
    d.freeFormFilterType = doc.FreeFormFilterType;
    d.freeFormFilterCutoffMM = doc.FreeFormFilterCutoffMM;
    d.freeFormPreviewMaxXMM = doc.FreeFormPreviewMaxXMM;
    d.freeFormPreviewMinXMM = doc.FreeFormPreviewMinXMM;
    d.freeFormPreviewMaxYUM = doc.FreeFormPreviewMaxYUM;
    d.freeFormPreviewMinYUM = doc.FreeFormPreviewMinYUM;
    d.freeFormFixedStart = doc.FreeFormFixedStart;
    d.freeFormFirstDataPointXMM = doc.FreeFormFirstDataPointXMM;
    d.freeFormAllowTilt = doc.FreeFormAllowTilt;
    d.freeFormIsLeastSquares = doc.FreeFormIsLeastSqaures;
    const int points = std::clamp(doc.FreeFormPoints, 0, kFreeFormNominalCapacity);
    d.freeFormPoints = points;
    // Copies at most points values and pads with zeros, so each dialog vector has exactly points
    // entries even when the document's is shorter.
    const auto copyNominal = [points](const std::vector<double>& from) {
        std::vector<double> to(from.begin(), from.begin() + std::min<std::size_t>(from.size(), points));
        to.resize(points, 0.0);
        return to;
    };
    d.freeFormNominalXMM = copyNominal(doc.FreeFormNominalXMM);
    d.freeFormNominalZUM = copyNominal(doc.FreeFormNominalZUM);
    return d;
}

void StoreFormRemovalDialog(CRugolithDoc& doc, const FormRemovalDialogData& d) {
    const bool metric = d.metric;
    // Form types outside 0 .. 7 are ignored; the polynomial order is clamped to 0 .. 99.
    if (d.formRemovalType >= 0 && d.formRemovalType <= 7) doc.FormRemovalType = d.formRemovalType;
    doc.PolynomialOrder = std::clamp(d.polynomialOrder, 0, 99);
    doc.ResidualType = d.residualType;
    doc.FormRemovalDataReductionMethod = d.dataReductionMethod;
    doc.FormRemovalNumberOfPoints = d.numberOfPoints;
    doc.FormFilterCutoffMM = Finite(LengthKept(d.formFilterCutoff, metric, {doc.FormFilterCutoffMM}), doc.FormFilterCutoffMM);
    const double storedRadius = std::fabs(doc.FixedRadiusMM);
    // The magnitude falls back to the stored magnitude when the entry is non-finite; the convex
    // flag alone sets the sign.
    const double radius = std::fabs(Finite(LengthKept(d.fixedRadius, metric, {storedRadius}), storedRadius));
    doc.FixedRadiusMM = d.convex ? -radius : radius;
    doc.FormRemovalReductionSpacingUM = Finite(HeightKept(d.reductionSpacing, metric, {doc.FormRemovalReductionSpacingUM}),
                                               doc.FormRemovalReductionSpacingUM);

    // The whole asphere record is copied, then its coefficient count is overridden below.
    doc.Asphere = d.asphere;
    // The coefficient count indexes the 50 coefficients.
    doc.Asphere.NumCoefficients = std::clamp(d.asphere.NumCoefficients, 0, kAsphereCoefficientCapacity);
    doc.AspherePreviewMaxXMM = d.aspherePreviewMaxXMM;
    doc.AspherePreviewMinXMM = d.aspherePreviewMinXMM;
    doc.AspherePreviewMaxYUM = d.aspherePreviewMaxYUM;
    doc.AspherePreviewMinYUM = d.aspherePreviewMinYUM;
    doc.SagTableLengthMM = d.sagTableLengthMM;
    doc.SagTableSpacingMM = d.sagTableSpacingMM;
    doc.SagTableType = d.sagTableType;
    doc.SagTableFileName = d.sagTableFileName;
    doc.FreeFormFilterType = d.freeFormFilterType;
    doc.FreeFormFilterCutoffMM = d.freeFormFilterCutoffMM;
    doc.FreeFormPreviewMaxXMM = d.freeFormPreviewMaxXMM;
    doc.FreeFormPreviewMinXMM = d.freeFormPreviewMinXMM;
    doc.FreeFormPreviewMaxYUM = d.freeFormPreviewMaxYUM;
    doc.FreeFormPreviewMinYUM = d.freeFormPreviewMinYUM;
    doc.FreeFormFixedStart = d.freeFormFixedStart;
    doc.FreeFormFirstDataPointXMM = d.freeFormFirstDataPointXMM;
    doc.FreeFormAllowTilt = d.freeFormAllowTilt;
    doc.FreeFormIsLeastSqaures = d.freeFormIsLeastSquares;

    // The point count sizes the nominal arrays: never more than the arrays hold or the dialog
    // handed back.
    const int points = std::clamp(d.freeFormPoints, 0, kFreeFormNominalCapacity);
    // The shorter vector limits the count: 10 points with 8 Z values store 8.
    const int available = static_cast<int>(std::min(d.freeFormNominalXMM.size(), d.freeFormNominalZUM.size()));
    doc.FreeFormPoints = std::min(points, available);
    // The document arrays are grown with zeros to capacity, never shrunk, so the copies below
    // always fit.
    if (doc.FreeFormNominalXMM.size() < static_cast<std::size_t>(kFreeFormNominalCapacity))
        doc.FreeFormNominalXMM.resize(kFreeFormNominalCapacity, 0.0);
    if (doc.FreeFormNominalZUM.size() < static_cast<std::size_t>(kFreeFormNominalCapacity))
        doc.FreeFormNominalZUM.resize(kFreeFormNominalCapacity, 0.0);
    // Only the first FreeFormPoints values are replaced; entries beyond keep their earlier
    // contents.
    std::copy_n(d.freeFormNominalXMM.begin(), doc.FreeFormPoints, doc.FreeFormNominalXMM.begin());
    std::copy_n(d.freeFormNominalZUM.begin(), doc.FreeFormPoints, doc.FreeFormNominalZUM.begin());
}

} // namespace rg
