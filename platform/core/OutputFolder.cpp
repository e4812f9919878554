/*
 * Walks the folder's path, makes its last missing level when asked, refuses one reached through
 * another user's link, and keeps the opened folder for later file calls.
 */
#include "platform/core/OutputFolder.h"

#include "platform/core/FileIO.h"
#include "platform/core/FolderWalk.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

int OutputFolder::Descriptor() const { return fd_.IsOpen() ? fd_.Get() : AT_FDCWD; }

std::string OutputFolder::NameOf(std::string_view file) const {
    // Entered, names resolve against the held descriptor; otherwise the whole path is needed with
    // AT_FDCWD.
    return fd_.IsOpen() ? std::string(file) : PathOf(file).string();
}

bool OutputFolder::Refuse(const std::string& reason, std::string* why) {
    refused_ = true;
    if (why) *why = path_.string() + ": " + reason;
    return false;
}

bool OutputFolder::Enter(bool create, std::string* why) {
    if (fd_.IsOpen()) return true;
    refused_ = false;
    constexpr const char* kForeignLink = "the output folder is a link that another user made; it is not followed.";
    FolderWalk walk = WalkToFolder(path_);
    // A missing name reached through another user's link is not created; the refusal below handles
    // it.
    if (walk.end == FolderWalk::End::Missing && !walk.chosenByAnotherUser) {
        if (!create) return true;  // nothing there
        // One level, in the folder the walk reached; then entered as any other.
        if (::mkdirat(walk.parent.Get(), walk.missingName.c_str(), 0777) != 0 && errno != EEXIST) {
            SetErrnoError(why, path_.string());
            return false;
        }
        // Walked again so the new folder is judged and opened like a found one; EEXIST means it
        // appeared meanwhile.
        walk = WalkToFolder(path_);
    }
    if (walk.chosenByAnotherUser) return Refuse(kForeignLink, why);
    if (walk.end != FolderWalk::End::Entered) {
        errno = walk.end == FolderWalk::End::Missing ? ENOENT : walk.error;
        SetErrnoError(why, path_.string());
        return false;
    }
    fd_ = std::move(walk.folder);
    return true;
}

} // namespace rg
