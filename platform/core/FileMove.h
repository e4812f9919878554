#pragma once
// Moving a file over another one without ever leaving less than a whole file at the target: the
// file there is at every moment either the one that was there or the whole moved file. What is
// moved is the held file that was read, never a newer file that took its name meanwhile.
#include "platform/core/HeldFile.h"

#include <filesystem>
#include <string>

namespace rg {

enum class MoveResult {
    Moved,       // the target is the whole file that was read, its name is gone
    Stored,      // the target is the whole file that was read; its name refers to a newer file,
                 // which stays
    Changed,     // the file changed since it was read: nothing is stored, the name stays
    NotCopied,   // the source stays; the target is as it was (or, when only the flush of its
                 // folder failed, already the whole file)
    SourceKept,  // the target is the whole file, but the source could not be removed
};

// While the name still refers to the held file, within one file system a rename; across file
// systems a copy of the held file to a temporary file beside the target, flushed to the disk and
// renamed over it, and the target's folder flushed too; only then is the name removed. When the
// name refers to another file now, the held file is copied and the name left alone. A copy never
// has wider permissions than the file it copies. error (when given) gets "<path>: <the system's
// reason>" for NotCopied and SourceKept.
MoveResult MoveHeldFile(const HeldFile& source, const std::filesystem::path& target, std::string* error = nullptr);

} // namespace rg
