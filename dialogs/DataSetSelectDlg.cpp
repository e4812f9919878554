// Until its own dialog stands, this question is asked through the host.
#include "dialogs/QtImporterDialogs.h"

namespace rg {

int QtImporterDialogs::SelectDataSet(const std::vector<std::string>& items) {
    return SelectDataSetThroughHost(host_, items);
}

} // namespace rg
