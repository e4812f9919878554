#pragma once
// Work memory of the form functions. The document keeps one workspace and passes it to every form
// call, so that the profile-sized work arrays are allocated once and only grow; a call without one
// makes a local workspace (one set of allocations per call).
#include "analysis/kernels/KernelWorkspace.h"

#include <array>
#include <cstddef>
#include <vector>

namespace rg {

enum class FormSlot : int {
    FitX, FitZ,                       // the fit set
    PathPosition, PathResidual,       // normal residuals before resampling
    Smoothed,                         // filtered heights (vertex search, free-form smoothing)
    OrthoPrevious, OrthoCurrent, OrthoResidual,  // the orthogonal polynomial recurrence
    NominalX, NominalZ, MovedX, MovedZ,          // the free-form polyline
    FootX, FootZ, Distance,           // deviations from the polyline
    Count
};

class FormWorkspace {
public:
    // An array of at least n doubles (contents undefined); throws std::bad_alloc when memory is short.
    double* Doubles(FormSlot slot, std::size_t n);
    KernelWorkspace& Kernels() { return kernels_; }

private:
    std::array<LargeArray<double>, static_cast<std::size_t>(FormSlot::Count)> doubles_;
    KernelWorkspace kernels_;
};

// The caller's workspace, or a local one when the caller passed none.
class FormWorkspaceRef {
public:
    explicit FormWorkspaceRef(FormWorkspace* given) : ws_(given ? given : &local_) {}
    FormWorkspace* operator->() { return ws_; }
    FormWorkspace& operator*() { return *ws_; }

private:
    FormWorkspace local_;
    FormWorkspace* ws_;
};

} // namespace rg
