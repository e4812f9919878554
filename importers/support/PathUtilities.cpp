/*
 * Splits paths into folder, base name and extension, and finds files or folders whose names match
 * without regard to case. FindEntryNoCase first tries the exact name, then scans the folder; the
 * sibling, subfolder and companion lookups are thin front ends to it. For an empty folder the
 * current directory is searched, but a bare name is returned, so the result keeps the form of the
 * caller's path.
 */
#include "importers/support/PathUtilities.h"

#include "importers/support/TextUtilities.h"

#include <system_error>

namespace rg {

PathParts SplitPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    PathParts parts;
    // Only '/' is taken as the separator in the string form of the path.
    const size_t slash = text.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = text.substr(0, nameStart);
    const std::string last = text.substr(nameStart);
    // The last dot wins: "b.tar.gz" gives name "b.tar" and extension ".gz"; ".twk" gives an empty
    // name.
    const size_t dot = last.find_last_of('.');
    if (dot == std::string::npos) {
        parts.name = last;
    } else {
        parts.name = last.substr(0, dot);
        parts.extension = last.substr(dot);
    }
    return parts;
}

namespace {

// The entry of the folder of the wanted kind whose name equals name without regard to case.
std::optional<std::filesystem::path> FindEntryNoCase(const std::filesystem::path& folder, const std::string& name,
                                                     bool directory) {
    std::error_code ec;
    auto isWanted = [directory](const std::filesystem::path& p, std::error_code& e) {
        return directory ? std::filesystem::is_directory(p, e) : std::filesystem::is_regular_file(p, e);
    };
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    const std::filesystem::path exact = dir / name;
    // The exact name is tried first, so it is preferred over other case variants and found without
    // listing the folder.
    if (isWanted(exact, ec)) return folder.empty() ? std::filesystem::path(name) : exact;
    std::filesystem::directory_iterator it(dir, ec);
    // A folder that cannot be listed yields nothing rather than an error.
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        // The first case-insensitive match of the wanted kind in iteration order is taken; that
        // order is unspecified, so with several variants any one may be returned.
        if (EqualsNoCase(entry.path().filename().string(), name) && isWanted(entry.path(), ec))
            return folder.empty() ? entry.path().filename() : entry.path();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> FindSiblingNoCase(const std::filesystem::path& folder,
                                                       const std::string& fileName) {
    return FindEntryNoCase(folder, fileName, false);
}

std::optional<std::filesystem::path> FindSubfolderNoCase(const std::filesystem::path& folder,
                                                         const std::string& name) {
    return FindEntryNoCase(folder, name, true);
}

std::optional<std::filesystem::path> FindCompanionNoCase(const std::filesystem::path& path,
                                                         const std::string& extension) {
    const PathParts parts = SplitPath(path);
    // Example: "data/Run.PRF" with ".cal" looks for "Run.cal" in "data/" and may find
    // "data/run.CAL".
    return FindSiblingNoCase(parts.folder, parts.name + extension);
}

} // namespace rg
