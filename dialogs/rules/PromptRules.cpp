#include "dialogs/rules/PromptRules.h"

#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

std::string PositiveNumberRefusal(std::string_view text) {
    // Radii and widths divide lengths and size windows.
    const double value = AtoF(text);
    if (!(value > 0.0) || !std::isfinite(value)) return kEnterNumberAboveZeroText;
    return {};
}

} // namespace rg
