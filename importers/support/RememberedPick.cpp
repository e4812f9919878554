#include "importers/support/RememberedPick.h"

#include "importers/support/ImporterDialogs.h"
#include "platform/core/TextCase.h"

#include <algorithm>

namespace rg {

int PickRememberedEntry(ImportContext& context, const std::vector<std::string>& entries, const std::string& path,
                        const std::string& lastPath, int lastIndex) {
    int preselect = EqualsNoCase(path, lastPath) ? lastIndex : 0;
    if (preselect < 0 || static_cast<size_t>(preselect) >= entries.size()) preselect = 0;
    const auto chosen = PickProfile(context, entries, preselect);
    if (!chosen) return -1;
    // The list may sort its entries: the text, not a position, identifies the choice.
    const auto it = std::find(entries.begin(), entries.end(), *chosen);
    return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

} // namespace rg
