#pragma once
// Work memory of the document's analysis runs: the numeric kernels' arrays and transform plans,
// the sorted copies of the Rk and probability computations and the scratch arrays of the
// parameter stages. The document keeps one, so that only the first run allocates; later runs reuse
// what has grown.
#include "analysis/form/FormWorkspace.h"
#include "analysis/kernels/KernelWorkspace.h"
#include "analysis/numeric/LargeArray.h"
#include "analysis/params/ProbabilityFit.h"
#include "analysis/params/RkFamily.h"
#include "analysis/spatial/SlopeParams.h"

#include <cstdint>
#include <vector>

namespace rg {

struct DocumentWorkspace {
    KernelWorkspace kernels;            // filters, spectrum, rolling circle
    FormWorkspace form;                 // form removal
    RkWorkspace rk;                     // Rk family
    ProbabilityWorkspace probability;   // Rpq, Rvq, Rmq
    LargeArray<double> bearingDensity;      // amplitude density of the bearing curves
    LargeArray<std::uint64_t> sortScratch;  // the radix sort of the bearing curves
    SlopeWorkspace slopes;                  // Pm2, Pm4
    LargeArray<double> slopeAngles;         // slope angles of a stretch, shared in one pass
    LargeArray<double> slopeAnglesCopy;     // the median's copy of them
    std::vector<double> twiSorted;          // Rtwi of a stretch without a bearing curve
    LargeArray<double> openingScratch;      // the negated waviness of the opening envelope
    LargeArray<double> spectrumLines;       // Pdsm: amplitudes
    LargeArray<double> spectrumPhases;      // Pdsm: phases (unused, the transform writes them)
};

// At least n elements of the array (contents undefined); null when n < 0 or memory is short.
double* EnsureWorkLength(LargeArray<double>& a, int n);

} // namespace rg
