/*
 * Splits a path into folder, name and extension, and finds files by name in any letter case.
 * FindSiblingNoCase tries the exact name first and scans the folder only when that fails.
 * FindCompanionNoCase builds a name from a path's stem plus another extension and looks it up the
 * same way.
 */
#include "importers/PathUtilities.h"

#include "importers/TextUtilities.h"

#include <system_error>

namespace rg {

PathParts SplitPath(const std::filesystem::path& path) {
    const std::string text = path.string();
    PathParts parts;
    // Only '/' separates parts. The folder keeps its trailing slash, and the extension starts at
    // the last dot: "a/b.tar.gz" gives "a/", "b.tar" and ".gz", while "a/.rc" gives an empty name
    // and ".rc".
    const size_t slash = text.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = text.substr(0, nameStart);
    const std::string last = text.substr(nameStart);
    const size_t dot = last.find_last_of('.');
    if (dot == std::string::npos) {
        parts.name = last;
    } else {
        parts.name = last.substr(0, dot);
        parts.extension = last.substr(dot);
    }
    return parts;
}

std::optional<std::filesystem::path> FindSiblingNoCase(const std::filesystem::path& folder,
                                                       const std::string& fileName) {
    std::error_code ec;
    // An empty folder means the current directory, and results then carry only the bare file name.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    const std::filesystem::path exact = dir / fileName;
    if (std::filesystem::is_regular_file(exact, ec)) return folder.empty() ? std::filesystem::path(fileName) : exact;
    std::filesystem::directory_iterator it(dir, ec);
    // A folder that cannot be listed gives nullopt.
    if (ec) return std::nullopt;
    for (const auto& entry : it) {
        // The first entry in directory order whose name matches and that is a regular file wins.
        if (EqualsNoCase(entry.path().filename().string(), fileName) && entry.is_regular_file(ec))
            return folder.empty() ? entry.path().filename() : entry.path();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindCompanionNoCase(const std::filesystem::path& path,
                                                         const std::string& extension) {
    const PathParts parts = SplitPath(path);
    return FindSiblingNoCase(parts.folder, parts.name + extension);
}

} // namespace rg
