#include "app/views/GraphAreaLayout.h"

#include "analysis/document/RugolithDoc.h"
#include "analysis/numeric/ParallelParts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rg {

namespace {

// The finite heights' extremes of one stretch; on equal heights the first one met is kept (as
// std::min and std::max keep their first argument), so parts combined in order give the same
// extremes as one pass.
struct Extremes {
    bool any = false;
    double lo = 0.0, hi = 0.0;
    void Add(double z) {
        if (!any) {
            lo = hi = z;
            any = true;
        }
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
};

// Widens [lo, hi] by the finite heights of buffer[first .. first + count), cut to the buffer. A
// long stretch is scanned in parts at once: every pane lays out its axis from these extremes.
void ExtendRange(const double* buffer, int first, int count, int capacity, double& lo, double& hi, bool& any) {
    if (!buffer) return;
    if (first < 0) {
        count += first;
        first = 0;
    }
    count = std::min(count, capacity - first);
    if (count <= 0) return;
    double partLo = 0.0, partHi = 0.0;
    if (!FiniteHeightRangeInParts(buffer + first, count, ParallelPartsFor(count, 100000), partLo, partHi)) return;
    Extremes all{any, lo, hi};
    all.Add(partLo);
    all.Add(partHi);
    any = all.any;
    lo = all.lo;
    hi = all.hi;
}

} // namespace

bool FiniteHeightRangeInParts(const double* z, int count, int parts, double& lowest, double& highest) {
    if (!z || count <= 0) return false;
    parts = std::clamp(parts, 1, count);
    std::vector<Extremes> found(static_cast<std::size_t>(parts));
    RunInParallelParts(count, parts, [&](int k, int from, int to) {
        Extremes e;
        for (int i = from; i < to; ++i)
            if (std::isfinite(z[i])) e.Add(z[i]);
        found[static_cast<std::size_t>(k)] = e;
    });
    Extremes all;
    for (const Extremes& e : found) {
        if (!e.any) continue;
        all.Add(e.lo);
        all.Add(e.hi);
    }
    if (!all.any) return false;
    lowest = all.lo;
    highest = all.hi;
    return true;
}

bool DisplayedHeightRange(const CRugolithDoc& doc, double& lowest, double& highest) {
    const int capacity = std::clamp(doc.PointCount, 0, kMaxProfilePoints);
    bool any = false;
    double lo = 0.0, hi = 0.0;
    const auto add = [&](const double* buffer, int first, int count) {
        ExtendRange(buffer, first, count, capacity, lo, hi, any);
    };
    const int type = doc.ProfileType;
    if (type == 5) {
        // The raw profile keeps its own level and tilt; the removed form is drawn over it.
        add(doc.RawProfile, 0, capacity);
        if (doc.FormRemoved) add(doc.FormCurve, doc.EvalFirst, doc.EvalCount);
    } else {
        // The primary's own extremes keep the height axis of every analysed type, so that
        // the bearing-ratio pane lines up; what is drawn besides widens it where it must.
        if (doc.PrimaryHighestPeak.Valid && doc.PrimaryDeepestValley.Valid &&
            std::isfinite(doc.PrimaryHighestPeak.Value) && std::isfinite(doc.PrimaryDeepestValley.Value)) {
            lo = -doc.PrimaryDeepestValley.Value;
            hi = doc.PrimaryHighestPeak.Value;
            any = hi >= lo;
        }
        const bool primary = type == 0 || type == 1 || type == 3;
        const bool waviness = doc.WavinessAvailable && (type == 1 || type == 2 || type == 6);
        const bool roughness = doc.WavinessAvailable && (type == 3 || type == 4 || type == 6);
        if (primary) add(doc.PrimaryProfile, doc.PrimaryFirst, doc.PrimaryCount);
        if (roughness) add(doc.RoughnessProfile, doc.RoughnessFirst, doc.RoughnessCount);
        if (waviness) {
            add(doc.WavinessProfile, doc.RoughnessFirst, doc.RoughnessCount);
            if (doc.ShowOpeningProfile && doc.OpeningEnvelopeValid)
                add(doc.OpeningProfile, doc.RoughnessFirst, doc.RoughnessCount);
            if (doc.ShowClosingProfile && doc.ClosingEnvelopeValid)
                add(doc.ClosingProfile, doc.RoughnessFirst, doc.RoughnessCount);
        }
    }
    if (!any) return false;
    lowest = lo;
    highest = hi;
    return true;
}

void LayoutGraphAreaFromDocument(const GraphRect& r, CClickableProfileGraph& graph, const CRugolithDoc& doc,
                                 bool printing, const std::function<void(const GraphRect& plot)>& beforeYAxis) {
    const int w = r.Width();
    const int h = r.Height();
    const int m = printing ? w * 7 / 100 : w * 15 / 100;
    GraphRect plot{r.left + m, r.top + h * 20 / 100, r.right - w * 3 / 100, r.top + h * 90 / 100};
    if (plot.Height() * 45 / 100 < m) plot.left = r.left + plot.Height() * 45 / 100;
    graph.plotRect = plot;
    graph.xLabelBand = {plot.left, plot.bottom + 2, plot.right, plot.bottom + plot.Height() / 10};
    graph.yLabelBand = {r.left + (plot.left - r.left) * 5 / 100, plot.top, plot.left - 1, plot.bottom};

    graph.microX = doc.ShortProfile;
    graph.metric = doc.Metric;
    graph.autoYGrid = doc.ProfileAutoYSpacing;
    const double step = doc.ProfileYGridSpacingUM;
    if (std::isfinite(step) && step > 0.0) graph.yGridStep = step;
    else graph.autoYGrid = true;  // no usable step of the user's: the graph picks one
    if (std::isfinite(doc.ProfileYGridStartUM)) graph.firstYGridLine = doc.ProfileYGridStartUM;
    graph.yMaximum = std::isfinite(doc.ProfileYMaxUM) ? doc.ProfileYMaxUM : 10.0;
    graph.yMinimum = std::isfinite(doc.ProfileYMinUM) ? doc.ProfileYMinUM : -10.0;
    graph.showXValuesAtGridlines = doc.ShowXAxisValues;
    graph.interactionMode = doc.CursorDisplayType == 0 ? CClickableProfileGraph::kCursorMode
                                                       : CClickableProfileGraph::kSelectionBoxMode;

    if (!graph.xRangeHeld) {
        if (doc.ProfilesFiltered && doc.ProfileType != 5) {
            graph.xMinimum = doc.DisplayXMinMM;
            graph.xMaximum = doc.DisplayXMaxMM;
        } else {
            graph.xMinimum = doc.ProfileXMinMM;
            graph.xMaximum = doc.ProfileXMaxMM;
        }
    }

    if (beforeYAxis) beforeYAxis(plot);

    // The automatic scale holds every point drawn. (The stored peak and valley of the raw
    // profile are measured from its mean, so they cannot serve the Direct display's limits.)
    double lowest = -10.0, highest = 10.0;
    if (doc.ProfilesFiltered) {
        if (!DisplayedHeightRange(doc, lowest, highest)) lowest = highest = 0.0;
        if (!(highest - lowest > 1e-9)) {
            const double level = 0.5 * (highest + lowest);
            lowest = level - 1.0;
            highest = level + 1.0;
        }
    }
    graph.SetYAxis(doc.ProfileAutoScale, lowest, highest);
}

} // namespace rg
