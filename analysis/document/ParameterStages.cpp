// The parameter stages of the pipeline around the named parameters: the bearing curves with their
// amplitude density and normal quantiles, the bearing-ratio and Htp tables read from those
// curves, the peak and valley of a stretch, and the document's work memory.
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/PipelineStages.h"
#include "analysis/document/RugolithDoc.h"

#include "analysis/params/BearingCurves.h"
#include "analysis/params/BearingTables.h"
#include "analysis/params/SortedHeights.h"
#include "analysis/numeric/AsideFailure.h"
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
    AsideResult<CurveState> primary;
    AsideResult<int> quantilesFor;
    StartPrimaryCurves(helper, primary);
    StartRoughnessQuantiles(helper, quantilesFor);
    FinishRxq(primary, quantilesFor);
}

void CRugolithDoc::StartPrimaryCurves(AsideWork& helper, AsideResult<CurveState>& primary) {
    // A curve that cannot be built in this run is marked invalid rather than left from the last one.
    PrimaryBearingValid = false;
    RoughnessBearingValid = false;
    curveParts_ = CurveParts{};
    curveParts_.generation = filterGeneration_;
    if (BearingCurvesOnDemand) return;  // the results that need a part build it (EnsureCurvePart)
    // The primary and the roughness curves share nothing: where a processor is free the primary
    // ones are built beside the roughness ones, in scratch memory of their own (nothing else uses
    // that workspace before the parameters); otherwise after them, in the usual scratch memory.
    // The piece reads no field of the document, which the main thread goes on writing (the
    // roughness range among them): its stretch and buffers are read here, and what it built is
    // the document's once FinishRxq takes it.
    AsideScratch& scratch = Workspace().asideScratch;
    primary.Start(helper, [side = CurveSideOf(true), state = CurveStateOf(true), lease = scratch.Lend(),
                           &kernels = scratch.kernels] { return BuildBearingCurve(side, state, true, kernels); });
}

void CRugolithDoc::StartRoughnessQuantiles(AsideWork& helper, AsideResult<int>& quantilesFor) {
    if (BearingCurvesOnDemand) return;
    // Nothing reads the quantiles buffer before FinishRxq has built the roughness curve.
    if (WavinessAvailable && StretchInBuffers(RoughnessFirst, RoughnessCount)) {
        quantilesFor.Start(helper, [quantiles = RoughnessNormalQuantiles, n = RoughnessCount] {
            FillNormalQuantiles(n, quantiles);
            return n;
        });
    }
}

void CRugolithDoc::FinishRxq(AsideResult<CurveState>& primary, AsideResult<int>& quantilesFor) {
    if (BearingCurvesOnDemand) return;
    for (const CurvePart part : {CurvePart::RoughnessHeights, CurvePart::RoughnessDensity}) EnsureCurvePart(part);
    // Quantiles filled for another length than the curve's are filled again in turn.
    const int filledFor = quantilesFor.Take([] { return -1; });
    if (filledFor > 0 && RoughnessBearingValid && filledFor == RoughnessBearingCount &&
        curveParts_.generation == filterGeneration_)
        curveParts_.built[static_cast<int>(CurvePart::RoughnessQuantiles)] = true;
    EnsureCurvePart(CurvePart::RoughnessQuantiles);
    // What the piece built aside is the document's from here; what it did not build (no helper
    // began it, or it ran short of memory there) is built now, in turn.
    if (primary.Pending()) SetCurveState(true, primary.Take([this] { return CurveStateOf(true); }));
    EnsureCurvePart(CurvePart::PrimaryDensity);
}

CRugolithDoc::CurveSide CRugolithDoc::CurveSideOf(bool primary) const {
    CurveSide side;
    const bool exists = primary ? ProfilesFiltered : WavinessAvailable;
    const int first = primary ? PrimaryFirst : RoughnessFirst;
    const int n = primary ? PrimaryCount : RoughnessCount;
    if (exists && StretchInBuffers(first, n)) {
        side.z = (primary ? PrimaryProfile : RoughnessProfile) + first;
        side.n = n;
    }
    side.heights = primary ? PrimaryBearingCurveHeights : RoughnessBearingCurveHeights;
    side.ratios = primary ? PrimaryBearingCurveRatios : RoughnessBearingCurveRatios;
    side.density = primary ? PrimaryAmplitudeDensity : RoughnessAmplitudeDensity;
    return side;
}

CRugolithDoc::CurveState CRugolithDoc::CurveStateOf(bool primary) const {
    const auto built = [this](CurvePart part) { return curveParts_.built[static_cast<int>(part)]; };
    CurveState state;
    state.heights = built(primary ? CurvePart::PrimaryHeights : CurvePart::RoughnessHeights);
    state.density = built(primary ? CurvePart::PrimaryDensity : CurvePart::RoughnessDensity);
    state.valid = primary ? PrimaryBearingValid : RoughnessBearingValid;
    state.count = primary ? PrimaryBearingCount : RoughnessBearingCount;
    return state;
}

void CRugolithDoc::SetCurveState(bool primary, const CurveState& state) {
    curveParts_.built[static_cast<int>(primary ? CurvePart::PrimaryHeights : CurvePart::RoughnessHeights)] = state.heights;
    curveParts_.built[static_cast<int>(primary ? CurvePart::PrimaryDensity : CurvePart::RoughnessDensity)] = state.density;
    (primary ? PrimaryBearingValid : RoughnessBearingValid) = state.valid;
    (primary ? PrimaryBearingCount : RoughnessBearingCount) = state.count;
}

CRugolithDoc::CurveState CRugolithDoc::BuildBearingCurve(const CurveSide& side, CurveState state, bool withDensity,
                                                         KernelWorkspace& scratch) {
    if (!state.heights) {
        if (side.z == nullptr) return state;  // no such stretch: nothing built
        bool built = false;
        try {
            double* unused = nullptr;
            built = CopySortedDescending(side.z, side.n, side.heights,
                                         scratch.ScratchPair(static_cast<std::size_t>(side.n), unused));
        } catch (const std::bad_alloc&) {
            NoteShortOfMemory();
        }
        if (built) FillMaterialRatioAxis(side.n, side.ratios);
        state.heights = state.valid = built;
        state.count = built ? side.n : 0;
        if (!built) return state;
    }
    if (!withDensity || state.density || !state.valid) return state;
    try {
        double* unused = nullptr;
        ComputeAmplitudeDensity(side.ratios, side.heights, state.count, side.density,
                                scratch.ScratchPair(static_cast<std::size_t>(state.count), unused));
        state.density = true;
    } catch (const std::bad_alloc&) {
        NoteShortOfMemory();
        state.valid = false;
        state.count = 0;
    }
    return state;
}

bool CRugolithDoc::EnsureCurvePart(CurvePart part, KernelWorkspace* kernels) {
    // Parts belong to the filtering they were started for; after a later FilterProfiles only the
    // next ComputeRxq may build curves again.
    if (curveParts_.generation != filterGeneration_) return false;
    if (curveParts_.built[static_cast<int>(part)]) return true;
    KernelWorkspace& scratch = kernels ? *kernels : Workspace().kernels;
    if (part == CurvePart::RoughnessQuantiles) {
        if (!EnsureCurvePart(CurvePart::RoughnessHeights) || !RoughnessBearingValid) return false;
        FillNormalQuantiles(RoughnessBearingCount, RoughnessNormalQuantiles);
        curveParts_.built[static_cast<int>(part)] = true;
        return true;
    }
    const bool primary = part == CurvePart::PrimaryHeights || part == CurvePart::PrimaryDensity;
    const bool density = part == CurvePart::PrimaryDensity || part == CurvePart::RoughnessDensity;
    const CurveState state = BuildBearingCurve(CurveSideOf(primary), CurveStateOf(primary), density, scratch);
    SetCurveState(primary, state);
    return density ? state.density : state.heights;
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
