// Until its own dialog stands, this question is asked through the host.
#include "dialogs/QtImporterDialogs.h"

#include "importers/SdfReader.h"

namespace rg {

bool QtImporterDialogs::ChooseAreaToProfile(const AreaToProfileRequest& request, AreaToProfileChoice& choice) { return ChooseAreaToProfileThroughHost(host_, request, choice); }

} // namespace rg
