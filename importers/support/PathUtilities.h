#pragma once
// Paths split as the readers need them, and companion files found without regard to case.
#include <filesystem>
#include <optional>
#include <string>

namespace rg {

struct PathParts {
    std::string folder;     // with its trailing separator; empty when the path has none
    std::string name;       // base name without the extension
    std::string extension;  // from the last dot of the last component, dot included; "" if none
};

// A whole name ".twk" has the extension ".twk" and an empty name.
PathParts SplitPath(const std::filesystem::path& path);

// The entry of the folder whose name equals fileName without regard to ASCII case; the exact
// name is preferred. Nothing when there is none.
std::optional<std::filesystem::path> FindSiblingNoCase(const std::filesystem::path& folder,
                                                       const std::string& fileName);

// The same for a folder inside the folder.
std::optional<std::filesystem::path> FindSubfolderNoCase(const std::filesystem::path& folder,
                                                         const std::string& name);

// The companion of a file: same folder and base name, the given extension, any case.
std::optional<std::filesystem::path> FindCompanionNoCase(const std::filesystem::path& path,
                                                         const std::string& extension);

} // namespace rg
