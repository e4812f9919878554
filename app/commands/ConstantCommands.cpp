// Commands that change the parameter selection or a parameter constant: only the parameters
// concerned are computed again, each by name.
#include "interfaces/DisplayUnits.h"
#include "app/commands/DocumentCommands.h"

#include "analysis/numeric/Resample.h"
#include "dialogs/rules/PercentageRules.h"
#include "platform/core/DisplayPrecision.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>

namespace rg {
namespace {

// Clamps to 0 .. 100 and turns NaN or an infinity into 0: 120 becomes 100, -5 becomes 0, NaN
// becomes 0.
double Percent(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0; }

// A fold over all the arguments: true only when every one is finite, so a single NaN or infinity
// makes the whole check fail.
template <class... D>
bool AllFinite(D... values) { return (std::isfinite(values) && ...); }

} // namespace

// Fills the dialog from the listed rows of the parameter table (available) and of the working copy
// (selected). On OK, the available rows go back into the listed table slots in order, and the
// working copy is rebuilt from the selected list.
void DocumentCommands::OnParameterSelection() {
    ParameterSelectionDialogData d;
    d.metric = doc_.Metric;
    // Both counts are clamped to 0 .. kParameterCapacity, so the loops never index past the arrays
    // even when a stored count is negative or too large.
    const int tableRows = std::clamp(doc_.ParameterCount, 0, kParameterCapacity);
    const int workingRows = std::clamp(doc_.WorkingParameterCount, 0, kParameterCapacity);
    for (int i = 0; i < tableRows; ++i)
        if (IsListedForSelection(doc_.Parameters[i].Name)) d.available.push_back(doc_.Parameters[i]);
    for (int i = 0; i < workingRows; ++i)
        if (IsListedForSelection(doc_.WorkingParameters[i].Name)) d.selected.push_back(doc_.WorkingParameters[i]);
    // Cancel leaves the document exactly as it was.
    if (!Dialogs()->ParameterSelection(d)) return;

    // next walks the dialog's available list. Rows that are not listed keep their slot and
    // content. If the dialog hands back fewer rows than it got, the loop stops and the remaining
    // listed slots keep their old rows.
    std::size_t next = 0;
    for (int i = 0; i < tableRows && next < d.available.size(); ++i) {
        if (!IsListedForSelection(doc_.Parameters[i].Name)) continue;
        doc_.Parameters[i] = d.available[next++];
        // Table rows are stored unselected and working rows selected, whatever flag the dialog
        // left on them.
        doc_.Parameters[i].Selected = false;
    }
    int count = 0;
    for (const ParameterEntry& row : d.selected) {
        if (count == kParameterCapacity) break;  // the working copy holds 128 rows
        // Rows from the dialog that are not listed are skipped without taking a working slot.
        if (!IsListedForSelection(row.Name)) continue;
        doc_.WorkingParameters[count] = row;
        doc_.WorkingParameters[count].Selected = true;
        ++count;
    }
    doc_.WorkingParameterCount = count;
    // Only working rows with Computed false are computed again, each by name; rows already
    // computed keep their values.
    for (int i = 0; i < count; ++i)
        if (!doc_.WorkingParameters[i].Computed) doc_.ComputeNamedParameter(doc_.WorkingParameters[i].Name);
    doc_.GetHost().UpdateAllViews();
}

// Only the edited fields of each row are copied back; the other fields of every row keep the
// document's values.
void DocumentCommands::OnBearingRatioConfiguration() {
    BearingRatioDialogData d;
    d.primary = doc_.PrimaryBearingRatios;
    d.roughness = doc_.RoughnessBearingRatios;
    d.primaryDisplayAs = doc_.PrimaryAsTpa ? 0 : 1;
    d.roughnessDisplayAs = doc_.RoughnessAsTpi ? 0 : 1;
    if (!Dialogs()->BearingRatio(d)) return;

    doc_.PrimaryAsTpa = d.primaryDisplayAs == 0;
    doc_.RoughnessAsTpi = d.roughnessDisplayAs == 0;
    // The label follows the display choice and is written on every one of the kBearingRatioRows
    // rows, selected or not.
    const auto copyBack = [](BearingRatioTable& table, const BearingRatioTable& from, const char* label) {
        for (int i = 0; i < kBearingRatioRows; ++i) {
            BearingRatioEntry& row = table[i];
            const BearingRatioEntry& edited = from[i];
            row.Selected = edited.Selected;
            row.MeanReferenced = edited.MeanReferenced;
            row.DepthUM = edited.DepthUM;
            row.OffsetPercent = edited.OffsetPercent;
            row.Toleranced = edited.Toleranced;
            row.BilateralTol = edited.BilateralTol;
            row.HighlightIfOut = edited.HighlightIfOut;
            row.MetricUpperTolLimit = edited.MetricUpperTolLimit;
            row.MetricLowerTolLimit = edited.MetricLowerTolLimit;
            row.Label = label;
        }
    };
    copyBack(doc_.PrimaryBearingRatios, d.primary, doc_.PrimaryAsTpa ? "Tpa" : "Pmr");
    copyBack(doc_.RoughnessBearingRatios, d.roughness, doc_.RoughnessAsTpi ? "Tpi" : "Rmr");
    // Recomputed once, after both tables have been copied back.
    doc_.ComputeBearingRatioTables();
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnHtpConfiguration() {
    HtpDialogData d;
    d.metric = doc_.Metric;
    d.primary = doc_.PrimaryHtps;
    d.roughness = doc_.RoughnessHtps;
    if (!Dialogs()->Htp(d)) return;

    const auto copyBack = [](HtpTable& table, const HtpTable& from) {
        for (int i = 0; i < kHtpRows; ++i) {
            HtpEntry& row = table[i];
            const HtpEntry& edited = from[i];
            row.Selected = edited.Selected;
            row.Toleranced = edited.Toleranced;
            row.BilateralTol = edited.BilateralTol;
            row.HighlightIfOut = edited.HighlightIfOut;
            row.LowerTolLimitUM = edited.LowerTolLimitUM;
            row.UpperTolLimitUM = edited.UpperTolLimitUM;
            row.UpperPercent = edited.UpperPercent;
            row.LowerPercent = edited.LowerPercent;
            // The stored percentage pair is whatever NormaliseHtpPercentages leaves, which may
            // differ from what was typed.
            NormaliseHtpPercentages(row.UpperPercent, row.LowerPercent);
        }
    };
    copyBack(doc_.PrimaryHtps, d.primary);
    copyBack(doc_.RoughnessHtps, d.roughness);
    // The HTP values are computed again through the same table computation as the bearing ratios.
    doc_.ComputeBearingRatioTables();
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnAdjustRxqAnalysis() {
    // Without a valid roughness bearing curve there is nothing to fit, so no dialog opens.
    if (!doc_.RoughnessBearingValid) return;
    ProbabilityDialogData d;
    // The plot range comes from the profile graph when the view has one. Otherwise it comes from
    // the primary highest peak and the negated deepest valley.
    if (const auto graph = view_->ProfileGraph()) {
        d.yMaxUM = graph->yMaxUM;
        d.yMinUM = graph->yMinUM;
    } else {
        d.yMaxUM = doc_.PrimaryHighestPeak.Value;
        d.yMinUM = -doc_.PrimaryDeepestValley.Value;
    }
    d.metric = doc_.Metric;
    // The sum is taken in long long so that first + count cannot overflow int. For example, first
    // 100 and count 50 need 150 <= kMaxProfilePoints. Outside the range, the roughness list stays
    // empty.
    const bool roughnessInside = doc_.RoughnessFirst >= 0 && doc_.RoughnessCount >= 0 &&
                                 static_cast<long long>(doc_.RoughnessFirst) + doc_.RoughnessCount <= kMaxProfilePoints;
    if (roughnessInside) {
        const double* first = doc_.RoughnessProfile + doc_.RoughnessFirst;
        d.roughness.assign(first, first + doc_.RoughnessCount);
    }
    // Heights and quantiles are copied with the same clamped count, so f.Count matches the length
    // of both lists.
    const int curvePoints = std::clamp(doc_.RoughnessBearingCount, 0, kMaxProfilePoints);
    d.sortedHeights.assign(doc_.RoughnessBearingCurveHeights, doc_.RoughnessBearingCurveHeights + curvePoints);
    d.quantiles.assign(doc_.RoughnessNormalQuantiles, doc_.RoughnessNormalQuantiles + curvePoints);

    // f refers into d.fit, so after OK the dialog's edits are read back through f.
    ProbabilityFitState& f = d.fit;
    f.FitSucceeded = doc_.RxqValid;
    f.Count = curvePoints;
    f.UplPercent = doc_.UPLPercent;
    f.LplPercent = doc_.LPLPercent;
    f.UvlPercent = doc_.UVLPercent;
    f.LvlPercent = doc_.LVLPercent;
    f.UplQuantile = doc_.RxqLimitQuantiles[0];
    f.LplQuantile = doc_.RxqLimitQuantiles[1];
    f.UvlQuantile = doc_.RxqLimitQuantiles[2];
    f.LvlQuantile = doc_.RxqLimitQuantiles[3];
    f.Rpq = doc_.RxqRpq;
    f.Rvq = doc_.RxqRvq;
    f.Rmq = doc_.RxqRmq;
    f.Intercept1 = doc_.RxqIntercept1;
    f.Intercept2 = doc_.RxqIntercept2;
    f.ValleyCountHeight = doc_.RxqValleyCountHeightUm;
    f.MinValleyCount = doc_.RxqMinimumValleyCount;
    f.UpperValleyCountPercent = doc_.RxqUpperValleyCountPercent;
    f.LowerValleyCountPercent = doc_.RxqLowerValleyCountPercent;
    f.MethodUsed = doc_.RxqMethodUsed;
    // RqFittingMethod 0 opens with the switch off, showing the method last used; a nonzero value
    // opens with the switch on and that method chosen.
    d.fittingSwitch = doc_.RqFittingMethod != 0;
    d.chosenMethod = doc_.RqFittingMethod != 0 ? doc_.RqFittingMethod : doc_.RxqMethodUsed;
    if (!Dialogs()->Probability(d)) return;

    // On OK, every percentage passes through Percent. The valley count height is replaced only
    // when finite, and the minimum valley count is never stored below 0.
    doc_.RxqValid = f.FitSucceeded;
    doc_.UPLPercent = Percent(f.UplPercent);
    doc_.LPLPercent = Percent(f.LplPercent);
    doc_.UVLPercent = Percent(f.UvlPercent);
    doc_.LVLPercent = Percent(f.LvlPercent);
    doc_.RxqLimitQuantiles = {f.UplQuantile, f.LplQuantile, f.UvlQuantile, f.LvlQuantile};
    doc_.RxqRpq = f.Rpq;
    doc_.RxqRvq = f.Rvq;
    doc_.RxqRmq = f.Rmq;
    doc_.RxqIntercept1 = f.Intercept1;
    doc_.RxqIntercept2 = f.Intercept2;
    if (std::isfinite(f.ValleyCountHeight)) doc_.RxqValleyCountHeightUm = f.ValleyCountHeight;
    doc_.RxqMinimumValleyCount = std::max(f.MinValleyCount, 0);
    doc_.RxqUpperValleyCountPercent = Percent(f.UpperValleyCountPercent);
    doc_.RxqLowerValleyCountPercent = Percent(f.LowerValleyCountPercent);
    doc_.RxqMethodUsed = f.MethodUsed;
    // Switch off stores 0, which the next opening reads as switch off.
    doc_.RqFittingMethod = d.fittingSwitch ? d.chosenMethod : 0;
    // Set on every OK, whether or not the fit succeeded.
    rxqRegionsAdjusted_ = true;
    // On success Rpq, Rvq and Rmq are computed again. Otherwise their working rows are only marked
    // not computed.
    if (f.FitSucceeded) {
        ComputeNames({"Rpq", "Rvq", "Rmq"});
    } else {
        for (const char* name : {"Rpq", "Rvq", "Rmq"}) {
            int index = -1;
            // Names missing from the working copy are skipped.
            if (doc_.FindWorkingParameter(name, index)) doc_.WorkingParameters[index].Computed = false;
        }
    }
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnAdjustHscThresholds() {
    const bool metric = doc_.Metric;
    // Heights are shown in display units. Cancel or any non-finite entry changes nothing;
    // otherwise both are converted back and only Rhsc and Phsc are computed again.
    HeightPairDialogData d{units::HeightToDisplay(doc_.PrimaryHSCHeight, metric),
                           units::HeightToDisplay(doc_.RoughnessHSCHeight, metric), units::HeightUnit(metric)};
    if (!Dialogs()->HighSpotCount(d) || !AllFinite(d.primary, d.roughness)) return;
    doc_.PrimaryHSCHeight = units::HeightFromDisplay(d.primary, metric);
    doc_.RoughnessHSCHeight = units::HeightFromDisplay(d.roughness, metric);
    ComputeNames({"Rhsc", "Phsc"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnAdjustVcThresholds() {
    const bool metric = doc_.Metric;
    // Same pattern as the high spot count, for the valley count heights, Rvc and Pvc.
    HeightPairDialogData d{units::HeightToDisplay(doc_.PrimaryVCHeight, metric),
                           units::HeightToDisplay(doc_.RoughnessVCHeight, metric), units::HeightUnit(metric)};
    if (!Dialogs()->ValleyCount(d) || !AllFinite(d.primary, d.roughness)) return;
    doc_.PrimaryVCHeight = units::HeightFromDisplay(d.primary, metric);
    doc_.RoughnessVCHeight = units::HeightFromDisplay(d.roughness, metric);
    ComputeNames({"Rvc", "Pvc"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnAdjustPeakCountLevels() {
    const bool metric = doc_.Metric;
    PeakCountDialogData d{units::HeightToDisplay(doc_.PrimaryPcLevel, metric),
                          units::HeightToDisplay(doc_.RoughnessPcLevel, metric),
                          units::HeightToDisplay(doc_.WavinessPcLevel, metric), units::HeightUnit(metric)};
    // All three levels must be finite, or none is stored.
    if (!Dialogs()->PeakCount(d) || !AllFinite(d.primary, d.roughness, d.waviness)) return;
    doc_.PrimaryPcLevel = units::HeightFromDisplay(d.primary, metric);
    doc_.RoughnessPcLevel = units::HeightFromDisplay(d.roughness, metric);
    doc_.WavinessPcLevel = units::HeightFromDisplay(d.waviness, metric);
    ComputeNames({"Ppc", "Wpc", "Rpc"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnAdjustDiscrimination() {
    // The dialog opens on the Psm constants. On OK, the one height percent and the one sampling
    // length percent are written to all five parameters, so afterwards they are always equal.
    DiscriminationDialogData d{doc_.PsmPzPercent, doc_.PsmSamplingLengthPercent};
    if (!Dialogs()->Discrimination(d) || !AllFinite(d.heightPercent, d.samplingLengthPercent)) return;
    for (double* height : {&doc_.PsmPzPercent, &doc_.RcRzPercent, &doc_.WcWzPercent, &doc_.RsmRzPercent,
                           &doc_.WsmWzPercent})
        *height = d.heightPercent;
    for (double* spacing : {&doc_.PsmSamplingLengthPercent, &doc_.RcSamplingLengthPercent,
                            &doc_.WcSamplingLengthPercent, &doc_.RsmSamplingLengthPercent,
                            &doc_.WsmSamplingLengthPercent})
        *spacing = d.samplingLengthPercent;
    ComputeNames({"Psm", "Wsm", "Rsm", "Wc", "Rc"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnMotifConstants() {
    MotifConstantsDialogData d;
    // Each group opens on the series entry nearest the stored constant.
    FindNearestIndex(kMotifASeriesMM.data(), static_cast<int>(kMotifASeriesMM.size()), doc_.MotifAMM, d.aChoice);
    FindNearestIndex(kMotifBSeriesMM.data(), static_cast<int>(kMotifBSeriesMM.size()), doc_.MotifBMM, d.bChoice);
    if (!Dialogs()->MotifConstants(d)) return;
    // A group left without a choice keeps its constant.
    if (d.aChoice >= 0 && d.aChoice < static_cast<int>(kMotifASeriesMM.size())) doc_.MotifAMM = kMotifASeriesMM[d.aChoice];
    if (d.bChoice >= 0 && d.bChoice < static_cast<int>(kMotifBSeriesMM.size())) doc_.MotifBMM = kMotifBSeriesMM[d.bChoice];
    // Both motif constants feed the roughness and waviness motif parameters, so all seven are
    // computed again.
    ComputeNames({"R", "Rx", "AR", "W", "Wte", "Wx", "AW"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnHighlightExtremeSlopes() {
    ExtremeSlopesDialogData d{doc_.ExtremeSlopePlotDegrees, doc_.ShowExtremeSlopes ? 1 : 0};
    if (!Dialogs()->ExtremeSlopes(d)) return;
    // The threshold is an angle of 0 .. 89.9 degrees; anything else is refused whole.
    if (!(d.thresholdDegrees >= 0.0 && d.thresholdDegrees <= 89.9)) return;
    // NaN fails both comparisons above and is refused too. Threshold and flag are stored together
    // only once the threshold passes, and any positive highlight value turns the display on.
    doc_.ExtremeSlopePlotDegrees = d.thresholdDegrees;
    doc_.ShowExtremeSlopes = d.highlight > 0;
    doc_.GetHost().UpdateAllViews();
}

// Returns false on cancel or on text that does not yield a positive, finite length, and valueMM is
// then untouched. Returns true when the length is kept or replaced.
bool DocumentCommands::PromptLength(double& valueMM, int metricDecimals, int imperialDecimals,
                                    const char* metricPrompt, const char* imperialPrompt) {
    const bool metric = doc_.Metric;
    // Inches are shown with the digits the millimetre text would carry.
    const int decimals = metric ? metricDecimals : ImperialDecimals(imperialDecimals, metricDecimals, units::kMmToIn);
    // The length is shown in millimetres or inches with the chosen number of decimals.
    const std::string shown = FormatC("%.*lf", decimals, units::LengthToDisplay(valueMM, metric));
    // Radii and widths divide lengths and size windows: the prompt takes only a positive number,
    // and says why it keeps anything else.
    const auto check = [&shown](const std::string& text) {
        // The unchanged text passes the check without parsing; any other text is judged by
        // TypedNumberRefusal under the AboveZero rule.
        return text == shown ? std::string() : TypedNumberRefusal(text, TypedNumberRule::AboveZero);
    };
    const auto answer = Dialogs()->PromptChecked(doc_.GetHost(), metric ? metricPrompt : imperialPrompt, shown, check);
    if (!answer) return false;
    // OK on the text as shown keeps the length as it was, not its rounded display.
    if (*answer == shown) return true;
    double typed = 0.0;
    // Text that does not parse leaves valueMM unchanged.
    if (!ParseTypedNumber(*answer, typed)) return false;
    const double mm = units::LengthFromDisplay(typed, metric);
    if (!(mm > 0.0) || !std::isfinite(mm)) return false;  // an inch length beyond the double range
    valueMM = mm;
    return true;
}

void DocumentCommands::OnClosingBallRadius() {
    // Four decimals in millimetres; in inches the decimals come from ImperialDecimals with 6 and
    // 4.
    if (!PromptLength(doc_.ClosingRadiusForWvoid, 4, 6, "Enter the closing filter ball radius (mm):",
                      "Enter the closing filter ball radius (in):"))
        return;
    // The closing envelope is marked not valid before the Wvoid family is computed again with the
    // new radius.
    doc_.ClosingEnvelopeValid = false;
    ComputeNames({"Wvoid", "Wvdd", "Wvddl", "Wvdc", "Wvdas", "Wvdm", "Wvda", "Wvdmp"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnOpeningBallRadius() {
    if (!PromptLength(doc_.OpeningRadiusForWcvx, 4, 6, "Enter the opening filter ball radius (mm):",
                      "Enter the opening filter ball radius (in):"))
        return;
    // Same pattern for the opening radius: the opening envelope is marked not valid, then the Wcvx
    // family is computed again.
    doc_.OpeningEnvelopeValid = false;
    ComputeNames({"Wcvx", "Wcvxm", "Wcvxl"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnWsegWindowWidth() {
    if (!PromptLength(doc_.WindowWidthForWseg, 1, 1, "Enter the width for Wseg (mm):",
                      "Enter the width for Wseg (in):"))
        return;
    // Only Wseg and Wsegl use the window width.
    ComputeNames({"Wseg", "Wsegl"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnWpxEdgeWidth() {
    if (!PromptLength(doc_.WxpEndRegionsMM, 1, 1, "Enter the edge width for Wpl and Wpr (mm):",
                      "Enter the edge width for Wpl and Wpr (in):"))
        return;
    // The edge width feeds only Wpl and Wpr.
    ComputeNames({"Wpl", "Wpr"});
    doc_.GetHost().UpdateAllViews();
}

void DocumentCommands::OnAsphereSlopeWindow() {
    if (!PromptLength(doc_.AsphereSlopeWindowMM, 3, 3, "Slope calculation window width for optics (mm):",
                      "Slope calculation window width for optics (in):"))
        return;
    // The slope window feeds the four optics slope parameters.
    ComputeNames({"Weslp", "Wlslp", "Weslpl", "Wlslpl"});
    doc_.GetHost().UpdateAllViews();
}

} // namespace rg
