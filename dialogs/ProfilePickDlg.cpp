// Until its own dialog stands, this question is asked through the host.
#include "dialogs/QtImporterDialogs.h"

namespace rg {

std::optional<std::string> QtImporterDialogs::PickProfile(const std::vector<std::string>& entries, int preselect) {
    return PickProfileThroughHost(host_, entries, preselect);
}

} // namespace rg
