#pragma once
// Work memory of the numeric kernels. A caller that filters many long profiles (the document)
// keeps one workspace and passes it in, so that the work arrays are allocated once and only grow;
// a kernel called without one makes a local workspace, i.e. one set of allocations per call.
#include "analysis/kernels/Fft.h"
#include "analysis/numeric/LargeArray.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace rg {

// Slots of the double work arrays. Kernels that call each other use disjoint slots.
enum class WorkSlot : int {
    FftZeroImag, FftRe, FftIm, FftOutIm,       // forward/inverse transform arrays
    WeightedRhs,                               // the weighted spline's right-hand side
    RobustInput, RobustWeights, RobustResiduals, // the robust filter
    EnvelopeNegated,                           // the opening envelope
    Count
};

class KernelWorkspace {
public:
    // An array of at least n doubles (contents undefined: every kernel writes its arrays before it
    // reads them); throws std::bad_alloc when memory is short.
    double* Doubles(WorkSlot slot, std::size_t n);
    // The spline filter's band factors, in extended precision (three arrays of n).
    long double* Bands(std::size_t n);
    // Two arrays of n doubles for one routine's passing use (a sort, a derivative, a copy). They
    // share their memory with the spline's bands, which only the filters need, so that the 36 MB
    // of a 750,000-point spline serve the parameter stages as well: what is written there lasts
    // only until the next call of Bands or ScratchPair, and a routine holding them must not call
    // a spline filter.
    double* ScratchPair(std::size_t n, double*& second);
    // Hands the memory of the bands and the scratch pair back to the system.
    void ReleaseBands() { shared_ = LargeArray<unsigned char>(); }
    // Hands every work array back to the system (the next use maps it afresh); the transform plans stay.
    void ReleaseWorkArrays();
    // An array of at least n ints (the contact list of the envelope).
    int* Ints(std::size_t n);
    // The transform plan for length n, built once per length; null when n is refused.
    const FftPlan* Plan(int n);
    // The real-input plan for an even length n, built once per length; null when n is odd or refused.
    const RealFftPlan* RealPlan(int n);
    // Commits the memory of real-input plans up to length n now (RealFftPlan::CommitMemory).
    void CommitRealPlanMemory(int n);

private:
    std::array<LargeArray<double>, static_cast<std::size_t>(WorkSlot::Count)> doubles_;
    LargeArray<unsigned char> shared_;  // the bands, or the scratch pair
    LargeArray<int> ints_;
    std::unique_ptr<FftPlan> plan_;
    std::unique_ptr<RealFftPlan> realPlan_;
};

// The caller's workspace, or a local one when the caller passed none.
class WorkspaceRef {
public:
    explicit WorkspaceRef(KernelWorkspace* given) : ws_(given ? given : &local_) {}
    KernelWorkspace* operator->() { return ws_; }
    KernelWorkspace& operator*() { return *ws_; }
    KernelWorkspace* get() { return ws_; }

private:
    KernelWorkspace local_;
    KernelWorkspace* ws_;
};

} // namespace rg
