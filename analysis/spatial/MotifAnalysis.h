#pragma once
// Motif analysis (ISO 12085) of the primary profile. Two analysers exist: the procedural one of
// interactive runs and the analyser object of job runs (or when UseWXMotif is set); they differ in
// how extremes, thresholds, combination and truncation are done, so their results differ too.
#include "analysis/spatial/MotifTypes.h"

namespace rg {

// Clears the seven flags and runs the analyser the constants choose. Heights in µm over n points
// at spacingUM; x0UM is the x of the first point (for the draw lists). A result that no step has
// set is reported as not computed. The draw lists never grow past their room (they end at a
// whole motif). The caller's heights are not changed.
void ComputeMotifParameters(const double* z, int n, double spacingUM, double x0UM, const MotifConstants& constants,
                            MotifResults& results, MotifDrawList& roughness, MotifDrawList& waviness);

// The procedural analyser. A failing step leaves the flags of its results false; the draw lists
// keep their previous state unless the step that builds them is reached.
void ComputeMotifs(const double* z, int n, double spacingUM, double x0UM, double aMM, double bMM,
                   MotifResults& results, MotifDrawList& roughness, MotifDrawList& waviness);

} // namespace rg
