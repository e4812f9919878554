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

#include <atomic>
#include <cassert>
#include <memory>
#include <vector>

namespace rg {

// Scratch memory for the pieces of an analysis that may run beside its main thread one after the
// other: the primary bearing curves (begun once the primary is final, taken before the parameters
// begin) and the correlation length computed aside (begun with the parameters). They share it
// only by the order of their takes: each piece is taken before the next one is begun. A piece
// holds a lease from its start until it has ended or been withdrawn; a debug build checks that no
// two leases are out at once.
class AsideScratch {
public:
    KernelWorkspace kernels;

    // Capture it in the piece: it is given back when the piece's work goes.
    std::shared_ptr<void> Lend() {
        [[maybe_unused]] const bool lentAlready = lent_.exchange(true);
        assert(!lentAlready && "a piece still holds the aside scratch memory");
        return std::shared_ptr<void>(nullptr, [this](void*) { lent_ = false; });
    }

private:
    std::atomic<bool> lent_{false};
};

struct DocumentWorkspace {
    KernelWorkspace kernels;            // filters, spectrum, rolling circle
    KernelWorkspace closingKernels;     // the envelopes built beside the other parameters
    KernelWorkspace openingKernels;
    AsideScratch asideScratch;          // one piece at a time beside the others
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
        for (KernelWorkspace* k : {&kernels, &closingKernels, &openingKernels, &asideScratch.kernels}) k->ReleaseWorkArrays();
        slopeAngles = LargeArray<double>();
    }
};

} // namespace rg
