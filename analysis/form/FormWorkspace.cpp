/*
 * Growable per-slot arrays, reused across calls and never shrunk.
 */
#include "analysis/form/FormWorkspace.h"

namespace rg {

double* FormWorkspace::Doubles(FormSlot slot, std::size_t n) {
    return doubles_[static_cast<std::size_t>(slot)].Ensure(n);
}

} // namespace rg
