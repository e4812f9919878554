#pragma once
// Evaluation of the bearing-ratio and Htp table rows on a bearing curve. The rows belong to the
// document; any row type with the fields used below serves (Selected, Computed, Value and
// MeanReferenced/OffsetPercent/DepthUM or UpperPercent/LowerPercent).
#include "analysis/params/BearingCurves.h"

namespace rg {

// A bearing curve as the tables read it: descending heights, their count and whether it is built.
struct BearingCurveView {
    const double* heights = nullptr;
    int count = 0;
    bool valid = false;
};

// Evaluates the selected rows (unselected rows keep their old Value and Computed) and returns the
// number of selected rows. The ratio step is 100 / n, the curve's ratios[1] for n >= 2 and
// defined for a single point too.
template <class Row>
int EvaluateBearingRatioRows(Row* rows, int rowCount, const BearingCurveView& curve) {
    int selected = 0;
    for (int r = 0; r < rowCount; ++r) {
        Row& row = rows[r];
        if (!row.Selected) continue;
        ++selected;
        row.Computed = curve.valid && curve.heights != nullptr && curve.count > 0;
        if (row.Computed)
            row.Value = MaterialRatioAtDepth(curve.heights, curve.count, BearingRatioStep(curve.count),
                                             row.OffsetPercent, row.DepthUM, row.MeanReferenced);
    }
    return selected;
}

template <class Row>
int EvaluateHtpRows(Row* rows, int rowCount, const BearingCurveView& curve) {
    int selected = 0;
    for (int r = 0; r < rowCount; ++r) {
        Row& row = rows[r];
        if (!row.Selected) continue;
        ++selected;
        row.Computed = curve.valid && curve.heights != nullptr && curve.count > 0;
        if (row.Computed)
            row.Value = HeightBetweenMaterialRatios(curve.heights, curve.count, BearingRatioStep(curve.count),
                                                    row.UpperPercent, row.LowerPercent);
    }
    return selected;
}

} // namespace rg
