#include "analysis/kernels/KernelWorkspace.h"

#include <algorithm>

namespace rg {

double* KernelWorkspace::Doubles(WorkSlot slot, std::size_t n) {
    auto& v = doubles_[static_cast<std::size_t>(slot)];
    if (v.size() < n) {
        v.clear();
        v.shrink_to_fit();
        v.resize(n);
    }
    return v.data();
}

long double* KernelWorkspace::Bands(std::size_t n) {
    if (bands_.size() < 3 * n) {
        bands_.clear();
        bands_.shrink_to_fit();
        bands_.resize(3 * n);
    }
    return bands_.data();
}

int* KernelWorkspace::Ints(std::size_t n) {
    if (ints_.size() < n) {
        ints_.clear();
        ints_.shrink_to_fit();
        ints_.resize(n);
    }
    return ints_.data();
}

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
