// Until its own dialog stands, this question is asked through the host.
#include "dialogs/QtImporterDialogs.h"

#include "importers/SdfReader.h"

namespace rg {

bool QtImporterDialogs::AskProfileLength(ProfileLengthChoice& choice) { return AskProfileLengthThroughHost(host_, choice); }

} // namespace rg
