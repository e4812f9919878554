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

#include <cstdint>
#include <vector>

namespace rg {

struct DocumentWorkspace {
    KernelWorkspace kernels;            // filters, spectrum, rolling circle
    FormWorkspace form;                 // form removal
    RkWorkspace rk;                     // Rk family
    ProbabilityWorkspace probability;   // Rpq, Rvq, Rmq
    std::vector<double> bearingDensity; // amplitude density of the bearing curves
    LargeArray<std::uint64_t> sortScratch;  // the radix sort of the bearing curves
    std::vector<double> twiSorted;      // Rtwi
    std::vector<double> openingScratch; // the negated waviness of the opening envelope
    std::vector<double> spectrumLines;  // Pdsm: amplitudes
    std::vector<double> spectrumPhases; // Pdsm: phases (unused, the transform writes them)
};

// Grows v to at least n elements; false when memory is short.
bool EnsureWorkLength(std::vector<double>& v, int n);

} // namespace rg
