#include "output/FolderFiles.h"

#include "output/ParameterCsv.h"
#include "platform/core/FileWriters.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace rg {

bool MatchesNamePattern(std::string_view name, std::string_view pattern) {
    // Greedy with one back-track point: the last "*" seen takes one more character on a
    // mismatch, so that no pattern makes the match exponential.
    size_t n = 0, p = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool IsBareNamePattern(std::string_view pattern) {
    if (pattern.empty() || pattern == "." || pattern == "..") return false;
    return pattern.find_first_of("/\\") == std::string_view::npos;
}

namespace {

// The matches the kind test keeps, in name order as a user reads it: letters without case first,
// the bytes only to break ties.
template <typename Keep>
std::vector<std::filesystem::path> Matching(const std::filesystem::path& folder, std::string_view pattern, Keep keep) {
    std::vector<std::filesystem::path> found;
    if (!IsBareNamePattern(pattern)) return found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return found;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (!MatchesNamePattern(name, pattern)) continue;
        if (keep(entry)) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        const std::string x = a.filename().string(), y = b.filename().string();
        const std::string ux = ToUpperAscii(x), uy = ToUpperAscii(y);
        return ux != uy ? ux < uy : x < y;
    });
    return found;
}

} // namespace

std::vector<std::filesystem::path> FilesMatching(const std::filesystem::path& folder, std::string_view pattern) {
    return Matching(folder, pattern, [](const std::filesystem::directory_entry& entry) {
        std::error_code kind;
        return entry.is_regular_file(kind);
    });
}

std::vector<std::filesystem::path> EntriesMatching(const std::filesystem::path& folder, std::string_view pattern) {
    return Matching(folder, pattern, [](const std::filesystem::directory_entry& entry) {
        std::error_code kind;
        return entry.is_symlink(kind) || !entry.is_directory(kind);
    });
}

std::optional<FileStamp> ReadFileStamp(const std::filesystem::path& path) { return RegularFileIdentity(path); }

bool IsFileLocked(const std::filesystem::path& path) {
    if (IsFileInUse(path.string(), false) || IsOpenForWriting(path)) return true;
    // A link put at the name meanwhile is not followed: it is no candidate.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool locked = IsFlockedByWriter(fd);
    ::close(fd);
    return locked;
}

bool FileExists(const std::filesystem::path& path) {
    // A link put at the name is not followed: whoever put it there would choose what is opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool CreateFolderPath(const std::filesystem::path& path, bool pathNamesFile) {
    const std::filesystem::path folder = pathNamesFile ? path.parent_path() : path;
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

std::string FolderOfPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string WithTrailingSeparator(std::string text) {
    if (!text.empty() && text.back() != '/') text += '/';
    return text;
}

} // namespace rg
