#include "analysis/kernels/KernelWorkspace.h"

#include <algorithm>
#include <new>

namespace rg {

double* KernelWorkspace::Doubles(WorkSlot slot, std::size_t n) {
    return doubles_[static_cast<std::size_t>(slot)].Ensure(n);
}

long double* KernelWorkspace::Bands(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / 3) throw std::bad_alloc();
    return bands_.Ensure(3 * n);
}

int* KernelWorkspace::Ints(std::size_t n) { return ints_.Ensure(n); }

const FftPlan* KernelWorkspace::Plan(int n) {
    if (plan_ && plan_->Length() == n) return plan_.get();
    if (!IsAcceptedFftLength(n)) return nullptr;
    if (!plan_) plan_ = std::make_unique<FftPlan>();
    if (!plan_->Prepare(n)) return nullptr;
    return plan_.get();
}

const RealFftPlan* KernelWorkspace::RealPlan(int n) {
    for (std::size_t i = 0; i < realPlans_.size(); ++i) {
        if (realPlans_[i] && realPlans_[i]->Length() == n) {
            std::rotate(realPlans_.begin(), realPlans_.begin() + i, realPlans_.begin() + i + 1);
            return realPlans_.front().get();
        }
    }
    if (n % 2 != 0 || !IsAcceptedFftLength(n)) return nullptr;
    // The least recently used plan is prepared anew for this length.
    std::rotate(realPlans_.begin(), realPlans_.end() - 1, realPlans_.end());
    auto& plan = realPlans_.front();
    if (!plan) plan = std::make_unique<RealFftPlan>();
    if (!plan->Prepare(n)) return nullptr;
    return plan.get();
}

} // namespace rg
