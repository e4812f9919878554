// The parameter stages of the pipeline around the named parameters: the bearing curves with their
// amplitude density and normal quantiles, the bearing-ratio and Htp tables read from those
// curves, the peak and valley of a stretch, and the document's work memory.
#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/PipelineStages.h"
#include "analysis/document/RugolithDoc.h"

#include "analysis/params/BearingCurves.h"
#include "analysis/params/BearingTables.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace rg {

bool EnsureWorkLength(std::vector<double>& v, int n) {
    if (n < 0) return false;
    if (v.size() >= static_cast<std::size_t>(n)) return true;
    try {
        v.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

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
    DocumentWorkspace& work = Workspace();

    // A curve that cannot be built in this run is marked invalid rather than left from the last one.
    PrimaryBearingValid = false;
    if (ProfilesFiltered && StretchInBuffers(PrimaryFirst, PrimaryCount)) {
        PrimaryBearingValid =
                BuildBearingCurve(PrimaryProfile + PrimaryFirst, PrimaryCount, PrimaryBearingCurveHeights,
                                  PrimaryBearingCurveRatios, PrimaryAmplitudeDensity, nullptr, &work.bearingDensity);
        PrimaryBearingCount = PrimaryBearingValid ? PrimaryCount : 0;
    }

    RoughnessBearingValid = false;
    if (WavinessAvailable && StretchInBuffers(RoughnessFirst, RoughnessCount)) {
        RoughnessBearingValid = BuildBearingCurve(RoughnessProfile + RoughnessFirst, RoughnessCount,
                                                  RoughnessBearingCurveHeights, RoughnessBearingCurveRatios,
                                                  RoughnessAmplitudeDensity, RoughnessNormalQuantiles,
                                                  &work.bearingDensity);
        RoughnessBearingCount = RoughnessBearingValid ? RoughnessCount : 0;
    }
}

void CRugolithDoc::ComputeBearingRatioTables() {
    const BearingCurveView primary{PrimaryBearingCurveHeights, PrimaryBearingCount, PrimaryBearingValid};
    const BearingCurveView roughness{RoughnessBearingCurveHeights, RoughnessBearingCount, RoughnessBearingValid};
    // The row counts come from settings: never more rows than the tables hold.
    const auto rows = [](int count, int capacity) { return std::clamp(count, 0, capacity); };

    SelectedBearingRatioCount =
            EvaluateBearingRatioRows(PrimaryBearingRatios.data(), rows(PrimaryBearingRatioCount, kBearingRatioRows),
                                     primary) +
            EvaluateBearingRatioRows(RoughnessBearingRatios.data(),
                                     rows(RoughnessBearingRatioCount, kBearingRatioRows), roughness);
    SelectedHtpCount = EvaluateHtpRows(PrimaryHtps.data(), rows(PrimaryHtpCount, kHtpRows), primary) +
                       EvaluateHtpRows(RoughnessHtps.data(), rows(RoughnessHtpCount, kHtpRows), roughness);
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
