/*
 * Hands out the workspace's grow-only arrays and caches one complex and one real transform plan,
 * rebuilding a plan only when a different length is asked for. The bands and the scratch pair come
 * from the same byte array, so each call of one may move or overwrite what the other returned.
 */
#include "analysis/kernels/KernelWorkspace.h"

#include <new>

namespace rg {

double* KernelWorkspace::Doubles(WorkSlot slot, std::size_t n) {
    return doubles_[static_cast<std::size_t>(slot)].Ensure(n);
}

long double* KernelWorkspace::Bands(std::size_t n) {
    // The check keeps 3·n·sizeof(long double) from wrapping around size_t; a count that large is
    // reported as short memory.
    if (n > static_cast<std::size_t>(-1) / (3 * sizeof(long double))) throw std::bad_alloc();
    return reinterpret_cast<long double*>(shared_.Ensure(3 * n * sizeof(long double)));
}

double* KernelWorkspace::ScratchPair(std::size_t n, double*& second) {
    // The second array starts on a 64-byte boundary after the first.
    const std::size_t stride = (n + 7) / 8 * 8;
    if (stride > static_cast<std::size_t>(-1) / (2 * sizeof(double))) throw std::bad_alloc();
    double* first = reinterpret_cast<double*>(shared_.Ensure(2 * stride * sizeof(double)));
    second = first + stride;
    return first;
}

void KernelWorkspace::ReleaseWorkArrays() {
    // Assigning an empty array frees each slot's memory; the plans are not touched.
    for (LargeArray<double>& slot : doubles_) slot = LargeArray<double>();
    ReleaseBands();
    ints_ = LargeArray<int>();
}

int* KernelWorkspace::Ints(std::size_t n) { return ints_.Ensure(n); }

const FftPlan* KernelWorkspace::Plan(int n) {
    // Only one plan is cached, so alternating between two lengths rebuilds it each time.
    if (plan_ && plan_->Length() == n) return plan_.get();
    if (!IsAcceptedFftLength(n)) return nullptr;
    if (!plan_) plan_ = std::make_unique<FftPlan>();
    if (!plan_->Prepare(n)) return nullptr;
    return plan_.get();
}

void KernelWorkspace::CommitRealPlanMemory(int n) {
    if (!realPlan_) realPlan_ = std::make_unique<RealFftPlan>();
    realPlan_->CommitMemory(n);
}

const RealFftPlan* KernelWorkspace::RealPlan(int n) {
    if (realPlan_ && realPlan_->Length() == n) return realPlan_.get();
    // The real-input plan needs an even length as well as an accepted one.
    if (n % 2 != 0 || !IsAcceptedFftLength(n)) return nullptr;
    if (!realPlan_) realPlan_ = std::make_unique<RealFftPlan>();
    if (!realPlan_->Prepare(n)) return nullptr;
    return realPlan_.get();
}

} // namespace rg
