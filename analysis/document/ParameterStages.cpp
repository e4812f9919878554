// The parameter stages of the pipeline around the named parameters: the bearing curves with their
// amplitude density and normal quantiles, the bearing-ratio and Htp tables read from those
// curves, the peak and valley of a stretch, and the document's work memory.
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/PipelineStages.h"
#include "analysis/document/RugolithDoc.h"

#include "analysis/params/BearingCurves.h"
#include "analysis/params/BearingTables.h"
#include "analysis/params/SortedHeights.h"
#include "analysis/numeric/AsideWork.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

DocumentWorkspace& CRugolithDoc::Workspace() {
    if (!workspace_) workspace_ = std::make_shared<DocumentWorkspace>();
    return *workspace_;
}

namespace {

// A stretch [first, first + count) that lies inside the profile buffers.
bool StretchInBuffers(int first, int count) {
    return first >= 0 && count >= 1 && count <= kMaxProfilePoints - first;
}

} // namespace

void CRugolithDoc::ComputeRxq() {
    AsideWork helper(HelpersBesideCaller());
    AsideResult<bool> primary;
    AsideResult<int> quantilesFor;
    StartRxq(helper, primary, quantilesFor);
    FinishRxq(primary, quantilesFor);
}

void CRugolithDoc::StartRxq(AsideWork& helper, AsideResult<bool>& primary, AsideResult<int>& quantilesFor) {
    StartPrimaryCurves(helper, primary);
    StartRoughnessQuantiles(helper, quantilesFor);
}

void CRugolithDoc::StartPrimaryCurves(AsideWork& helper, AsideResult<bool>& primary) {
    // A curve that cannot be built in this run is marked invalid rather than left from the last one.
    PrimaryBearingValid = false;
    RoughnessBearingValid = false;
    curveParts_ = CurveParts{};
    curveParts_.generation = filterGeneration_;
    if (BearingCurvesOnDemand) return;  // the results that need a part build it (EnsureCurvePart)
    // The primary and the roughness curves share nothing: where a processor is free the primary
    // ones are built beside the roughness ones, in scratch memory of their own (nothing else uses
    // that workspace before the parameters); otherwise after them, in the usual scratch memory.
    // The density part builds the heights it is made of first.
    KernelWorkspace& kernels = Workspace().asideKernels;
    primary.Start(helper, [this, &kernels] { return EnsureCurvePart(CurvePart::PrimaryDensity, &kernels); });
}

void CRugolithDoc::StartRoughnessQuantiles(AsideWork& helper, AsideResult<int>& quantilesFor) {
    if (BearingCurvesOnDemand) return;
    // Nothing reads the quantiles buffer before FinishRxq has built the roughness curve.
    if (WavinessAvailable && StretchInBuffers(RoughnessFirst, RoughnessCount)) {
        quantilesFor.Start(helper, [this, n = RoughnessCount] {
            FillNormalQuantiles(n, RoughnessNormalQuantiles);
            return n;
        });
    }
}

void CRugolithDoc::FinishRxq(AsideResult<bool>& primary, AsideResult<int>& quantilesFor) {
    if (BearingCurvesOnDemand) return;
    for (const CurvePart part : {CurvePart::RoughnessHeights, CurvePart::RoughnessDensity}) EnsureCurvePart(part);
    // Quantiles filled for another length than the curve's are filled again in turn.
    const int filledFor = quantilesFor.TakeOr([] { return -1; }, -1);
    if (filledFor > 0 && RoughnessBearingValid && filledFor == RoughnessBearingCount &&
        curveParts_.generation == filterGeneration_)
        curveParts_.built[static_cast<int>(CurvePart::RoughnessQuantiles)] = true;
    EnsureCurvePart(CurvePart::RoughnessQuantiles);
    primary.TakeOr([this] { return EnsureCurvePart(CurvePart::PrimaryDensity); }, false);
}

bool CRugolithDoc::EnsureCurvePart(CurvePart part, KernelWorkspace* kernels) {
    // Parts belong to the filtering they were started for; after a later FilterProfiles only the
    // next ComputeRxq may build curves again.
    if (curveParts_.generation != filterGeneration_) return false;
    bool& built = curveParts_.built[static_cast<int>(part)];
    if (built) return true;
    KernelWorkspace& scratch = kernels ? *kernels : Workspace().kernels;
    const bool primary = part == CurvePart::PrimaryHeights || part == CurvePart::PrimaryDensity;
    double* const heights = primary ? PrimaryBearingCurveHeights : RoughnessBearingCurveHeights;
    double* const ratios = primary ? PrimaryBearingCurveRatios : RoughnessBearingCurveRatios;
    bool& valid = primary ? PrimaryBearingValid : RoughnessBearingValid;
    int& count = primary ? PrimaryBearingCount : RoughnessBearingCount;
    switch (part) {
    case CurvePart::PrimaryHeights:
    case CurvePart::RoughnessHeights: {
        const bool exists = primary ? ProfilesFiltered : WavinessAvailable;
        const int first = primary ? PrimaryFirst : RoughnessFirst;
        const int n = primary ? PrimaryCount : RoughnessCount;
        if (!exists || !StretchInBuffers(first, n)) return false;
        const double* z = (primary ? PrimaryProfile : RoughnessProfile) + first;
        try {
            double* unused = nullptr;
            built = CopySortedDescending(z, n, heights, scratch.ScratchPair(static_cast<std::size_t>(n), unused));
        } catch (const std::bad_alloc&) {
            built = false;
        }
        if (built) FillMaterialRatioAxis(n, ratios);
        valid = built;
        count = built ? n : 0;
        return built;
    }
    case CurvePart::PrimaryDensity:
    case CurvePart::RoughnessDensity: {
        if (!EnsureCurvePart(primary ? CurvePart::PrimaryHeights : CurvePart::RoughnessHeights, kernels) || !valid)
            return false;
        try {
            double* unused = nullptr;
            ComputeAmplitudeDensity(ratios, heights, count, primary ? PrimaryAmplitudeDensity : RoughnessAmplitudeDensity,
                                    scratch.ScratchPair(static_cast<std::size_t>(count), unused));
            built = true;
        } catch (const std::bad_alloc&) {
            valid = false;
            count = 0;
        }
        return built;
    }
    case CurvePart::RoughnessQuantiles:
        if (!EnsureCurvePart(CurvePart::RoughnessHeights) || !valid) return false;
        FillNormalQuantiles(count, RoughnessNormalQuantiles);
        built = true;
        return true;
    }
    return false;
}

bool CRugolithDoc::RoughnessCurveOf(const double* z, int n, bool withQuantiles, SortedCurve& curve) {
    curve = SortedCurve{};
    if (!WavinessAvailable || z != RoughnessProfile + RoughnessFirst || n != RoughnessCount) return false;
    if (!EnsureCurvePart(CurvePart::RoughnessHeights) || !RoughnessBearingValid || RoughnessBearingCount != n)
        return false;
    if (withQuantiles && !EnsureCurvePart(CurvePart::RoughnessQuantiles)) return false;
    curve.heights = RoughnessBearingCurveHeights;
    curve.ratios = RoughnessBearingCurveRatios;
    curve.quantiles = withQuantiles ? RoughnessNormalQuantiles : nullptr;
    return true;
}

void CRugolithDoc::ComputeBearingRatioTables() {
    // The row counts come from settings: never more rows than the tables hold.
    const auto rows = [](int count, int capacity) { return std::clamp(count, 0, capacity); };
    const int primaryRatioRows = rows(PrimaryBearingRatioCount, kBearingRatioRows);
    const int roughnessRatioRows = rows(RoughnessBearingRatioCount, kBearingRatioRows);
    const int primaryHtpRows = rows(PrimaryHtpCount, kHtpRows);
    const int roughnessHtpRows = rows(RoughnessHtpCount, kHtpRows);
    const auto anySelected = [](const auto& table, int count) {
        for (int i = 0; i < count; ++i)
            if (table[i].Selected) return true;
        return false;
    };
    // A curve left for later by this analysis is built now when a selected row reads it.
    if (anySelected(PrimaryBearingRatios, primaryRatioRows) || anySelected(PrimaryHtps, primaryHtpRows))
        EnsureCurvePart(CurvePart::PrimaryHeights);
    if (anySelected(RoughnessBearingRatios, roughnessRatioRows) || anySelected(RoughnessHtps, roughnessHtpRows))
        EnsureCurvePart(CurvePart::RoughnessHeights);

    const BearingCurveView primary{PrimaryBearingCurveHeights, PrimaryBearingCount, PrimaryBearingValid};
    const BearingCurveView roughness{RoughnessBearingCurveHeights, RoughnessBearingCount, RoughnessBearingValid};
    SelectedBearingRatioCount = EvaluateBearingRatioRows(PrimaryBearingRatios.data(), primaryRatioRows, primary) +
                                EvaluateBearingRatioRows(RoughnessBearingRatios.data(), roughnessRatioRows, roughness);
    SelectedHtpCount = EvaluateHtpRows(PrimaryHtps.data(), primaryHtpRows, primary) +
                       EvaluateHtpRows(RoughnessHtps.data(), roughnessHtpRows, roughness);
}

namespace pipeline {

bool StretchPeakAndValley(const double* heights, int n, double& peak, double& valley) {
    if (heights == nullptr || n < 1) return false;
    double sum = 0.0;
    double highest = heights[0];
    double lowest = heights[0];
    for (int i = 0; i < n; ++i) {
        const double z = heights[i];
        if (!std::isfinite(z)) return false;
        sum += z;
        if (z > highest) highest = z;
        if (z < lowest) lowest = z;
    }
    const double mean = sum / n;
    peak = highest - mean;
    valley = mean - lowest;
    return true;
}

} // namespace pipeline
} // namespace rg
