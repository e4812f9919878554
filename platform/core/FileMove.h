#pragma once
// Moving a file over another one without ever leaving less than a whole file at the target: the
// file there is at every moment either the one that was there or the whole moved file.
#include <filesystem>
#include <string>

namespace rg {

enum class MoveResult {
    Moved,       // the target is the whole file, the source is gone
    NotCopied,   // the source stays; the target is as it was (or, when only the flush of its
                 // folder failed, already the whole file)
    SourceKept,  // the target is the whole file, but the source could not be removed
};

// Within one file system a rename; across file systems (and for a symbolic link, whose file is
// what is moved) a copy to a temporary file beside the
// target, flushed to the disk and renamed over it, and the target's folder flushed too; only
// then is the source removed. error (when given) gets "<path>: <the system's reason>" for
// anything but Moved.
MoveResult MoveFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target,
                             std::string* error = nullptr);

} // namespace rg
