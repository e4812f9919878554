#include "output/ProfileFileStatus.h"

#include "importers/support/TextFile.h"
#include "platform/core/FileIO.h"

#include <sys/stat.h>

namespace rg {

static_assert(kMaxTextFileBytes <= kLargestProfileFileBytes, "the readers read no more than the limit says");

std::string NotAProfileFileReason(const struct stat& st) {
    if (std::string kind = NotAFileReason(st); !kind.empty()) return kind;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size <= kLargestProfileFileBytes) return {};
    return "it holds " + std::to_string(size) + " bytes, more than any profile file (at most " +
           std::to_string(kLargestProfileFileBytes) + " bytes).";
}

std::string NotAProfileFileReason(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? NotAProfileFileReason(st) : std::string();
}

} // namespace rg
