// The analysis pipeline: evaluation range, form removal, filtering, spectrum and the parameter
// stages, run after every load and every change of an analysis input.
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/ParameterPass.h"
#include "analysis/document/PipelineStages.h"
#include "analysis/document/PipelineSteps.h"
#include "analysis/document/RugolithDoc.h"
#include "analysis/form/AsphereForm.h"
#include "analysis/numeric/AsideFailure.h"
#include "analysis/numeric/AsideWork.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <numbers>
#include <optional>

namespace rg {

namespace {

constexpr const char* kRegionMessage = "Insufficient data for region calculation.";
constexpr const char* kApertureMessage = "Insufficient data for calculation.";
constexpr const char* kWavinessMessage = "Waviness Not Computed - using Primary as Waviness";
constexpr const char* kAnalysisMemoryMessage =
        "There is not enough memory to analyse the profile: its results are not shown.";
constexpr double kLsSplineTension = 0.625242;

// Halves away from zero, kept in double so that lengths from settings files cannot overflow an
// int before they are clamped; NaN counts as 0.
double RoundAway(double x) { return std::isnan(x) ? 0.0 : std::round(x); }

// An index computed in double, clamped into 0 .. count - 1.
int ClampIndex(double index, int count) {
    if (std::isnan(index)) index = 0.0;
    return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

// An int from a double that may lie outside the int range.
int SaturatingInt(double x) {
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(x, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A stretch handed back by a stage must lie inside the input it was given.
bool StretchInside(int first, int last, int count, int capacity) {
    return count > 0 && first >= 0 && last == first + count - 1 && last < capacity;
}

void SubtractMean(double* values, int n) {
    if (n <= 0) return;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) sum += values[i];
    const double mean = sum / n;
    for (int i = 0; i < n; ++i) values[i] -= mean;
}

} // namespace

bool CRugolithDoc::EvaluationRangeIsSound() const {
    return EvalFirst >= 0 && EvalCount > 0 && EvalLast == EvalFirst + EvalCount - 1 && EvalLast < PointCount &&
           PointCount <= kMaxProfilePoints;
}

int CRugolithDoc::ReductionStep(int count) const {
    int s = 0;
    if (FormRemovalDataReductionMethod == 1) {
        // No reduction when no number of points is given.
        s = FormRemovalNumberOfPoints > 0 ? count / FormRemovalNumberOfPoints : 0;
    } else if (FormRemovalDataReductionMethod == 2) {
        s = SaturatingInt(std::floor(FormRemovalReductionSpacingUM / FileSpacingUM));
    }
    return std::max(s, 0);
}

void CRugolithDoc::SetLinearExtent() {
    ProfileXMinMM = 0.0;
    ProfileXMaxMM = PointCount * FileSpacingUM / 1000.0;
    DisplayXMinMM = 0.0;
    DisplayXMaxMM = PointCount * WorkingSpacingUM / 1000.0;
    XOriginMM = 0.0;
}

void CRugolithDoc::SetAsphereExtent() {
    ProfileXMinMM = 0.0;
    ProfileXMaxMM = PointCount * FileSpacingUM / 1000.0;
    XOriginMM = -AsphereVertexPositionUM(AsphereXMM, FileSpacingUM, EvalFirst, WorkingSpacingUM) / 1000.0;
    const double m = std::max(PointCount * WorkingSpacingUM / 1000.0 + XOriginMM, -XOriginMM);
    DisplayXMinMM = -m;
    DisplayXMaxMM = m;
    AsphereRadiusMM = std::fabs(Asphere.C_CurvatureMM) < 1e-100 ? 0.0 : 1.0 / Asphere.C_CurvatureMM;
    AsphereTiltDegrees = std::atan(AsphereTilt) * 180.0 / std::numbers::pi;
}

bool CRugolithDoc::SetEvaluationRange() {
    if (FormRemovalType == 6 && AsphereUseClearAperture) return SetClearApertureRange(ReductionStep(PointCount));
    if (!RegionActive) {
        EvalFirst = 0;
        EvalLast = PointCount - 1;
        EvalCount = PointCount;
        CentralDiscardFirst = CentralDiscardLast = -1;
        return true;
    }
    const auto k = [this](double mm) { return RoundAway(mm * 1000.0 / FileSpacingUM); };
    const double n = PointCount;
    double first = 0.0;
    double last = 0.0;
    switch (RegionType) {
    case 0: first = k(RegionStartMM); last = n - 1; break;
    case 1: first = k(RegionStartMM); last = first + k(RegionLengthMM); break;
    case 2: first = 0; last = n - k(RegionEndMM); break;
    case 3: last = n - k(RegionEndMM); first = last - k(RegionLengthMM); break;
    default: first = k(RegionStartMM); last = n - k(RegionEndMM); break;
    }
    const int f = ClampIndex(first, PointCount);
    const int l = ClampIndex(last, PointCount);
    if (l < f + 50) {
        GetHost().Show(kRegionMessage);
        return false;
    }
    EvalFirst = f;
    EvalLast = l;
    EvalCount = l - f + 1;
    // A central discard belongs to a clear-aperture evaluation only; a user region never
    // inherits one from an earlier run.
    CentralDiscardFirst = CentralDiscardLast = -1;
    return true;
}

bool CRugolithDoc::SetClearApertureRange(int reductionStep) {
    // The window about a centre (µm) at the given spacing.
    const auto setWindow = [&](double centreUM, double spacingUM) {
        ClearApertureWindow w;
        if (!ClearApertureRange(centreUM, spacingUM, AsphereClearApertureDiameterMM,
                                AsphereClearApertureCentralDiscardMM, PointCount, w)) {
            GetHost().Show(kApertureMessage);
            return false;
        }
        EvalFirst = w.First;
        EvalLast = w.Last;
        EvalCount = w.Count;
        CentralDiscardFirst = w.CentralDiscardFirst;
        CentralDiscardLast = w.CentralDiscardLast;
        return true;
    };

    // The range for the arc fit is the whole profile.
    EvalFirst = 0;
    EvalLast = PointCount - 1;
    EvalCount = PointCount;
    const bool savedExclusion = ExclusionActive;
    ExclusionActive = false;
    double c = 0.0;
    const bool arcFitted = pipeline::FitWholeProfileArc(*this, reductionStep, c);
    ExclusionActive = savedExclusion;
    if (!arcFitted) c = PointCount * FileSpacingUM / 2.0;
    // The centre is a raw x, so it is turned into a raw index with the file spacing.
    if (!setWindow(c, FileSpacingUM)) return false;

    AsphereXMM = PointCount * FileSpacingUM / 2000.0;
    AsphereZMM = 0.0;
    AsphereTilt = 0.0;
    if (pipeline::FitAsphereOverRange(*this, reductionStep)) {
        const double v = AsphereVertexPositionUM(AsphereXMM, FileSpacingUM, EvalFirst, WorkingSpacingUM);
        XOriginMM = -v / 1000.0;
        if (!setWindow(v, WorkingSpacingUM)) return false;
        if (EvalLast > EvalFirst) RegionActive = true;
    }
    return true;
}

// A run that stops at a range message leaves nothing that looks like a result of the new
// settings: the previous results are withdrawn, the loaded profile stays.
static void WithdrawResults(CRugolithDoc& doc) {
    doc.ClearParameterValues();
    doc.FormRemoved = false;
    doc.ProfilesFiltered = false;
    doc.WavinessAvailable = false;
    doc.WavinessComputed = false;
    doc.MeanLineFilterFailed = false;
    doc.LsFilterApplied = false;
    doc.PrimaryBearingValid = false;
    doc.RoughnessBearingValid = false;
    doc.SpectrumValid = false;
    doc.SpectrumCount = 0;
    doc.PrimaryCount = 0;
    doc.RoughnessCount = 0;
}

CRugolithDoc::FormInputs CRugolithDoc::CurrentFormInputs(int step) const {
    FormInputs in;
    in.type = FormRemovalType;
    in.residualType = ResidualType;
    in.step = step;
    in.first = EvalFirst;
    in.count = EvalCount;
    in.pointCount = PointCount;
    in.exclusionActive = ExclusionActive;
    in.exclusionFirst = ExclusionFirst;
    in.exclusionLast = ExclusionLast;
    in.fileSpacingUM = FileSpacingUM;
    return in;
}

// The form of the analysis before, when its inputs are this one's: the form buffers still hold
// it (nothing else writes them), so only its results are put back.
bool CRugolithDoc::TakeOverForm(int step) {
    const bool simpleForm = FormRemovalType == 0 || FormRemovalType == 1;
    if (!ReuseUnchangedStages || !simpleForm || !memo_.formKept || !(memo_.form == CurrentFormInputs(step)))
        return false;
    AppliedFormType = memo_.appliedFormType;
    WorkingSpacingUM = memo_.workingSpacingUM;
    FormMeanUM = memo_.formMeanUM;
    LineSlope = memo_.lineSlope;
    LineInterceptUM = memo_.lineInterceptUM;
    return true;
}

void CRugolithDoc::RawProfileChanged() { memo_ = StageMemo{}; }

// A form computed anew: the later stages' results belong to the old one.
void CRugolithDoc::KeepForm(int step) {
    memo_ = StageMemo{};
    const bool simpleForm = FormRemovalType == 0 || FormRemovalType == 1;
    if (!ReuseUnchangedStages || !simpleForm) return;
    memo_.formKept = true;
    memo_.form = CurrentFormInputs(step);
    memo_.appliedFormType = AppliedFormType;
    memo_.workingSpacingUM = WorkingSpacingUM;
    memo_.formMeanUM = FormMeanUM;
    memo_.lineSlope = LineSlope;
    memo_.lineInterceptUM = LineInterceptUM;
}

void CRugolithDoc::RunAnalysis() {
    if (!DataLoaded || PointCount < 1 || PointCount > kMaxProfilePoints) return;
    const BusyScope busy(*this);
    // An analysis that ran short of memory on this thread (a stage that gave up for want of it,
    // or work aside that could not be done again in turn) has results that are not the profile's:
    // they are withdrawn and the user is told, and the shortage stays noted for the caller (a job
    // ends with its memory status).
    MemoryShortageScope memory;
    RunAnalysisStagesCaught(memory);
    if (memory.Noted() && !Plan().inTurn && HelpersBesideCaller() > 0) {
        // Short of memory while pieces ran beside the main thread: the whole analysis again, in
        // turn, from empty work memory, as on one processor. What read the profiles handed out has
        // done so first; they come out the same.
        memory.Take();
        if (services.profilesRewritten) services.profilesRewritten();
        ForgetStages();
        inTurn_ = true;
        RunAnalysisStagesCaught(memory);
        inTurn_ = false;
    }
    if (!memory.Noted()) return;
    WithdrawResults(*this);
    GetHost().Show(kAnalysisMemoryMessage, Icon::Warning);
}

void CRugolithDoc::RunAnalysisStagesCaught(const MemoryShortageScope& attempt) {
    attempt_ = &attempt;
    try {
        RunAnalysisStages(attempt);
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
    }
    attempt_ = nullptr;
    formTakenOver_ = false;  // FilterProfiles and ComputeSpectrum on their own compute everything
}

void CRugolithDoc::ForgetStages() {
    memo_ = StageMemo{};
    workspace_.reset();
}

void CRugolithDoc::RunAnalysisStages(const MemoryShortageScope& attempt) {
    if (CommandLineMode) {
        // Jobs evaluate whole sampling lengths between the end discards.
        const double length = PointCount * FileSpacingUM / 1000.0;
        if (FilterType == 3) {
            UserDiscardType = 0;
            UserDiscardLengthMM = 0.0;
        } else {
            UserDiscardType = 1;
            UserDiscardLengthMM = LcCutoffMM / 2.0;
        }
        double samplingLengths = 0.0;
        if (LcCutoffMM > 0.0) samplingLengths = std::trunc((length - 2.0 * UserDiscardLengthMM) / LcCutoffMM);
        // A profile shorter than one sampling length gets none, never a negative region.
        if (!(samplingLengths > 0.0)) samplingLengths = 0.0;
        RegionType = 1;
        RegionStartMM = 0.0;
        RegionLengthMM = samplingLengths * LcCutoffMM + 2.0 * UserDiscardLengthMM;
    }

    OpeningEnvelopeValid = false;
    ClosingEnvelopeValid = false;
    RkValid = false;
    RxqValid = false;
    RoughnessMotifValid = false;
    WavinessMotifValid = false;

    if (!SetEvaluationRange()) {
        WithdrawResults(*this);
        return;
    }

    std::optional<WaitCursorScope> wait(std::in_place, GetHost(), !SilentMode);

    const int step = ReductionStep(EvalCount);

    const int savedEvalFirst = EvalFirst;
    const int savedEvalCount = EvalCount;
    const bool savedExclusion = ExclusionActive;
    if (FormOverWholeProfile) {
        EvalFirst = 0;
        EvalCount = PointCount;
        ExclusionActive = false;
    }

    formTakenOver_ = TakeOverForm(step);
    if (formTakenOver_) {
        SetLinearExtent();
    } else {
        AppliedFormType = -99;
        if (pipeline::RemoveSelectedForm(*this, step)) {
            if (AppliedFormType == 6) SetAsphereExtent();
            else SetLinearExtent();
        }
        if (AppliedFormType == -99) {
            pipeline::RemoveMeanOverRange(*this);
            SetLinearExtent();
            AppliedFormType = 0;
        }
        KeepForm(step);
    }

    if (FormOverWholeProfile) {
        EvalFirst = savedEvalFirst;
        EvalCount = savedEvalCount;
        ExclusionActive = savedExclusion;
    }

    AppliedResidualType = ResidualType;
    FormRemoved = true;
    wait.reset();

    // The parameter pass begins aside what reads only the profiles as soon as they are final,
    // where the plan says so: the motifs and the primary bearing curves beside the primary's mean
    // line, the rest beside the spectrum and the roughness curves. Its helpers serve the bearing
    // curves too, so that no more threads run than there are processors for them. The pass ends
    // before the tables are read.
    const AnalysisPlan plan = Plan();
    bool filtered = false;
    {
        pass::ParameterPass pass(*this);
        const int rows = std::clamp(WorkingParameterCount, 0, kParameterCapacity);
        AsideResult<CurveState> primaryCurves;
        AsideResult<int> quantilesFor;
        const auto primaryFinal = [&] {
            pass.StartPrimaryRows(WorkingParameters.data(), rows);
            if (plan.beginWithProfiles) StartPrimaryCurves(pass.Helpers(), primaryCurves);
        };
        filtered = FilterProfiles(primaryFinal);
        if (filtered) {
            if (services.profilesFiltered && !attempt.Noted()) services.profilesFiltered();
            if (!plan.beginWithProfiles) StartPrimaryCurves(pass.Helpers(), primaryCurves);
            StartRoughnessQuantiles(pass.Helpers(), quantilesFor);
            pass.StartProfileRows(WorkingParameters.data(), rows);
            ComputeSpectrum();
            FinishRxq(primaryCurves, quantilesFor);
            ComputeSelectedParameters(pass);
        }
    }  // the pass and its helpers end here
    if (filtered) ComputeBearingRatioTables();
    // A job's pass ends here: what its stages used goes back to the system before the next pass.
    if (plan.releaseStageArrays) Workspace().ReleaseStageArrays();
}

bool CRugolithDoc::FilterProfiles(const std::function<void()>& primaryFinal) {
    // Only a form-removed profile over a range inside the buffers can be filtered.
    if (!DataLoaded || !FormRemoved || !EvaluationRangeIsSound()) return false;
    ++filterGeneration_;  // the profiles change: no bearing curve describes them yet
    LsFilterApplied = false;
    WavinessComputed = false;
    MeanLineFilterFailed = false;
    ClearParameterValues();

    // What this analysis keeps for the next goes out of the buffers it is about to write.
    KeepStagesOutOfBuffers();

    // Primary range: the short-wave filter, or the form-removed profile as it stands.
    bool lsDone = false;
    bool primaryTakenOver = false;  // the primary stretch of the analysis before, its mean removed
    if (LsCutoffMM > 0.0) {
        int first = 0, last = 0, count = 0;
        const RangeInputs inputs{EvalFirst, EvalCount, WorkingSpacingUM, LsCutoffMM};
        if (formTakenOver_ && memo_.lsKept && memo_.ls == inputs) {
            // The same form-removed stretch and cutoff as the analysis before: its primary again.
            first = memo_.lsFirst;
            last = memo_.lsLast;
            count = memo_.lsCount;
            LargeArray<double>& kept = Workspace().lsOutput;
            std::copy(kept.data(), kept.data() + count, PrimaryProfile + EvalFirst + first);
            // The buffer holds it again: its copy goes back to the system until it is written.
            kept = LargeArray<double>();
            memo_.lsInPrimary = true;
            lsDone = true;
            primaryTakenOver = true;
        } else {
            memo_.lsKept = false;
            memo_.meanLineKept = false;  // it was the mean line of the primary replaced now
            lsDone = pipeline::ApplyLsSplineFilter(FormRemovedProfile + EvalFirst, PrimaryProfile + EvalFirst,
                                                   WorkingSpacingUM, EvalCount, LsCutoffMM, kLsSplineTension, first,
                                                   last, count, &Workspace().kernels) &&
                     StretchInside(first, last, count, EvalCount);
            // A job analyses each pass once: when its mean line is no spline, the bands go back to
            // the system before the mean line's transform takes its arrays, so that the two are
            // never resident together.
            if (Plan().releaseStageArrays && FilterType != 1 && FilterType != 3) Workspace().kernels.ReleaseBands();
            if (lsDone && memo_.formKept) {
                // Kept once its mean is removed, and copied out only when the next analysis
                // writes the primary buffer: until then the buffer holds it.
                memo_.lsKept = true;
                memo_.lsInPrimary = true;
                memo_.ls = inputs;
                memo_.lsFirst = first;
                memo_.lsLast = last;
                memo_.lsCount = count;
            }
        }
        if (lsDone) {
            LsFilterApplied = true;
            PrimaryCount = count;
            PrimaryFirst = EvalFirst + first;
            PrimaryLast = PrimaryFirst + PrimaryCount - 1;
        }
    }
    if (!lsDone) {
        std::copy(FormRemovedProfile + EvalFirst, FormRemovedProfile + EvalLast + 1, PrimaryProfile + EvalFirst);
        PrimaryFirst = EvalFirst;
        PrimaryLast = EvalLast;
        PrimaryCount = EvalCount;
    }

    double peak = 0.0, valley = 0.0;
    // The raw profile's are those of the analysis before while the memo holds it unchanged.
    if (!memo_.rawExtremesKept) {
        memo_.rawExtremesFound = pipeline::StretchPeakAndValley(RawProfile, PointCount, peak, valley);
        memo_.rawPeak = peak;
        memo_.rawValley = valley;
        memo_.rawExtremesKept = ReuseUnchangedStages;
    }
    if (memo_.rawExtremesFound) {
        RawHighestPeak = {true, memo_.rawPeak};
        RawDeepestValley = {true, memo_.rawValley};
    }

    if (PrimaryCount <= 0) return false;

    double* const primary = PrimaryProfile + PrimaryFirst;
    if (!primaryTakenOver) SubtractMean(primary, PrimaryCount);
    if (pipeline::StretchPeakAndValley(primary, PrimaryCount, peak, valley)) {
        PrimaryHighestPeak = {true, peak};
        PrimaryDeepestValley = {true, valley};
    }
    if (services.primaryFiltered && !(attempt_ && attempt_->Noted())) services.primaryFiltered();

    ProfilesFiltered = true;
    if (primaryFinal) primaryFinal();
    int first = 0, last = 0, count = 0;
    const MemoryShortageScope meanLineMemory;
    const bool filtered = FilterMeanLine(primary, lsDone && memo_.lsKept, first, last, count);
    // A job's mean line is computed once per pass: its transform arrays go back to the system
    // before the parameter stages take theirs.
    if (Plan().releaseStageArrays) Workspace().kernels.ReleaseWorkArrays();
    RoughnessFirst = first;
    RoughnessLast = last;
    RoughnessCount = count;

    if (UserDiscardType > 0) {
        if (UserDiscardType == 1) UserDiscardLengthMM = LcCutoffMM / 2.0;
        else if (UserDiscardType == 2) UserDiscardLengthMM = LcCutoffMM;
        const double u = RoundAway(UserDiscardLengthMM * 1000.0 / WorkingSpacingUM);
        if (filtered) {
            const pipeline::PointRange kept = pipeline::DiscardEnds({first, last, count}, PrimaryCount, u);
            RoughnessFirst = kept.first;
            RoughnessLast = kept.last;
            RoughnessCount = kept.count;
        }
    }

    if (filtered) {
        RoughnessFirst += PrimaryFirst;
        RoughnessLast = RoughnessFirst + RoughnessCount - 1;
        for (int i = RoughnessFirst; i <= RoughnessLast; ++i) RoughnessProfile[i] = PrimaryProfile[i] - WavinessProfile[i];
    } else {
        MeanLineFilterFailed = true;
        // A filter short of memory found nothing about the profile: the analysis says that.
        if (!SilentMode && !meanLineMemory.Noted()) GetHost().Show(kWavinessMessage);
        std::copy(PrimaryProfile, PrimaryProfile + PointCount, WavinessProfile);
        std::fill(RoughnessProfile, RoughnessProfile + PointCount, 0.0);
        RoughnessFirst = PrimaryFirst;
        RoughnessLast = PrimaryLast;
        RoughnessCount = PrimaryCount;
    }

    WavinessComputed = true;
    WavinessAvailable = true;
    return true;
}

bool CRugolithDoc::FilterMeanLine(const double* primary, bool primaryKept, int& first, int& last, int& count) {
    double* const waviness = WavinessProfile + PrimaryFirst;
    KernelWorkspace* const kernels = &Workspace().kernels;
    const bool startsGaussian = FilterType == 0 || FilterType == 2;  // the two-pass filter's first mean line
    if (!startsGaussian || !primaryKept) {
        return pipeline::ApplyMeanLineFilter(GetHost(), FilterType, SplineTension, primary, waviness,
                                             WorkingSpacingUM, PrimaryCount, LcCutoffMM, first, last, count,
                                             kernels) &&
               StretchInside(first, last, count, PrimaryCount);
    }
    // A job's standard, Rk and motif passes filter the same primary profile with the same cutoff:
    // its Gaussian mean line is made once and taken over by the later passes.
    const RangeInputs inputs{PrimaryFirst, PrimaryCount, WorkingSpacingUM, LcCutoffMM};
    int f1 = 0, c1 = 0;
    if (memo_.meanLineKept && memo_.meanLine == inputs) {
        f1 = memo_.meanLineFirst;
        c1 = memo_.meanLineCount;
        LargeArray<double>& kept = Workspace().meanLineOutput;
        std::copy(kept.data(), kept.data() + c1, waviness + f1);
        if (FilterType == 0) {
            kept = LargeArray<double>();  // the buffer holds it again (the two-pass filter writes over it)
            memo_.meanLineInWaviness = true;
        }
    } else {
        memo_.meanLineKept = false;
        int l1 = 0;
        if (!pipeline::ApplyMeanLineFilter(GetHost(), 0, SplineTension, primary, waviness, WorkingSpacingUM,
                                           PrimaryCount, LcCutoffMM, f1, l1, c1, kernels) ||
            !StretchInside(f1, l1, c1, PrimaryCount))
            return false;
        memo_.meanLineKept = true;
        memo_.meanLineInWaviness = true;  // copied out when the waviness buffer is written next
        memo_.meanLine = inputs;
        memo_.meanLineFirst = f1;
        memo_.meanLineCount = c1;
    }
    if (FilterType == 0) {
        first = f1;
        last = f1 + c1 - 1;
        count = c1;
        return true;
    }
    KeepMeanLineOutOfWaviness();  // the second pass writes over it
    return pipeline::ApplyValleySuppression(primary, waviness, WorkingSpacingUM, PrimaryCount, LcCutoffMM, f1, c1,
                                            first, last, count, kernels) &&
           StretchInside(first, last, count, PrimaryCount);
}

namespace {

// Copies a kept stretch out of the buffer that holds it; false when memory is short.
bool CopyKept(const double* from, int count, LargeArray<double>& into) {
    try {
        std::copy(from, from + count, into.Ensure(static_cast<std::size_t>(count)));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

void CRugolithDoc::KeepStagesOutOfBuffers() {
    if (memo_.lsKept && memo_.lsInPrimary) {
        memo_.lsInPrimary = false;
        if (!CopyKept(PrimaryProfile + memo_.ls.first + memo_.lsFirst, memo_.lsCount, Workspace().lsOutput)) {
            memo_.lsKept = false;
            memo_.meanLineKept = false;  // a mean line kept without its primary serves nothing
        }
    }
    KeepMeanLineOutOfWaviness();
}

void CRugolithDoc::KeepMeanLineOutOfWaviness() {
    if (!memo_.meanLineKept || !memo_.meanLineInWaviness) return;
    memo_.meanLineInWaviness = false;
    memo_.meanLineKept = CopyKept(WavinessProfile + memo_.meanLine.first + memo_.meanLineFirst, memo_.meanLineCount,
                                  Workspace().meanLineOutput);
}

void CRugolithDoc::ComputeSpectrum() {
    SpectrumValid = false;
    if (SpectrumLeftOut) {
        SpectrumCount = 0;  // the buffers keep what they hold, for a later analysis to take over
        return;
    }
    const WaitCursorScope wait(GetHost(), !SilentMode);

    const RangeInputs inputs{EvalFirst, EvalCount, WorkingSpacingUM, 0.0};
    if (formTakenOver_ && memo_.spectrumKept && memo_.spectrum == inputs) {
        // The same form-removed stretch as the analysis before: its lines are still in the buffers.
        SpectrumCount = memo_.spectrumCount;
        SpectrumMaxAmplitude = memo_.spectrumMaxAmplitude;
        SpectrumValid = true;
        return;
    }
    memo_.spectrumKept = false;
    int lines = 0;
    int transformLength = 0;
    const bool done = EvaluationRangeIsSound() &&
                      pipeline::ComputeAmplitudeSpectrum(GetHost(), FormRemovedProfile + EvalFirst, EvalCount,
                                                         SpectrumAmplitude, nullptr, lines,
                                                         transformLength, &Workspace().kernels) &&
                      lines > 0 && lines <= EvalCount && transformLength > 0;
    if (done) {
        SpectrumCount = lines;
        SpectrumValid = true;
        SpectrumMaxAmplitude = 0.0;
        for (int i = 1; i < SpectrumCount; ++i) SpectrumMaxAmplitude = std::max(SpectrumMaxAmplitude, SpectrumAmplitude[i]);
        pipeline::FillSpectrumWavelengths(SpectrumWavelength, SpectrumCount, transformLength, WorkingSpacingUM);
        if (memo_.formKept) {
            memo_.spectrumKept = true;
            memo_.spectrum = inputs;
            memo_.spectrumCount = SpectrumCount;
            memo_.spectrumMaxAmplitude = SpectrumMaxAmplitude;
        }
    } else {
        SpectrumCount = 0;
    }
}

} // namespace rg
