/*
 * Builds the reason a job's data file did not load by checking, in order: a settings-file
 * extension, the no-profile reasons, whether the first byte can be read, and an extension no
 * reader takes. Only when all of these pass does it say the readers refused the file.
 */
#include "output/JobLoadFailure.h"

#include "importers/support/PathUtilities.h"
#include "importers/ProfileDispatcher.h"
#include "output/ProfileFileStatus.h"
#include "platform/core/FileIO.h"
#include "platform/core/TextCase.h"

namespace rg {

std::string DataFileLoadFailure(const std::string& dataFile) {
    const std::string extension = SplitPath(dataFile).extension;
    const std::string named = dataFile + ": ";
    if (EqualsNoCase(extension, ".INI")) return named + "a settings file is not a profile";
    // Told without opening it: a device's open and close can act on it.
    if (std::string reason = NotAProfileFileReason(dataFile); !reason.empty()) return named + reason;
    std::string head, error;
    // A read failure returns the system's error text as it comes, without the "<data file>: "
    // prefix that every other outcome carries.
    if (!ReadFileHead(dataFile, head, 1, &error)) return error;
    if (FindExtensionRoute(ProfileExtensionTable(), extension) == nullptr)
        return named + "no profile format has the extension " + (extension.empty() ? std::string("(none)") : extension);
    return named + "not recognised as a profile or could not be read";
}

} // namespace rg
