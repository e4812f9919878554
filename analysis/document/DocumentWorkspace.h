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

#include <vector>

namespace rg {

struct DocumentWorkspace {
    KernelWorkspace kernels;            // filters, spectrum, rolling circle
    KernelWorkspace closingKernels;     // the envelopes built beside the other parameters
    KernelWorkspace openingKernels;
    KernelWorkspace asideKernels;       // a parameter row computed beside the others
    FormWorkspace form;                 // form removal
    RkWorkspace rk;                     // Rk family
    ProbabilityWorkspace probability;   // Rpq, Rvq, Rmq
    LargeArray<double> slopeAngles;         // slope angles of a stretch, shared in one pass
    LargeArray<double> lsOutput;            // the primary stretch the λs filter made, for a later pass of a job
    LargeArray<double> meanLineOutput;      // its Gaussian mean line, for a later pass
    std::vector<double> twiSorted;          // Rtwi of a stretch without a bearing curve
    // Sorts, derivatives and copies that last one routine take the kernels' ScratchPair.

    // Hands the stages' work arrays back to the system, keeping the transform plans, the λs
    // filter's output and its mean line: a job's next pass maps what it uses afresh, so that the
    // arrays of one pass never stay resident beside those of the next.
    void ReleaseStageArrays() {
        for (KernelWorkspace* k : {&kernels, &closingKernels, &openingKernels, &asideKernels}) k->ReleaseWorkArrays();
        slopeAngles = LargeArray<double>();
    }
};

} // namespace rg
