#include "analysis/form/FormWorkspace.h"

namespace rg {

double* FormWorkspace::Doubles(FormSlot slot, std::size_t n) {
    auto& v = doubles_[static_cast<std::size_t>(slot)];
    if (v.size() < n) v.resize(n);
    return v.data();
}

} // namespace rg
