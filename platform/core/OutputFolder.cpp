#include "platform/core/OutputFolder.h"

#include "platform/core/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace {

// A link whose maker could have meant it to lead anywhere: neither this program's user nor root.
bool IsForeignLink(const struct stat& st) {
    return S_ISLNK(st.st_mode) && st.st_uid != ::geteuid() && st.st_uid != 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

int OutputFolder::Descriptor() const { return fd_.IsOpen() ? fd_.Get() : AT_FDCWD; }

std::string OutputFolder::NameOf(std::string_view file) const {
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
    // "out/" would follow a link at "out" before it could be looked at.
    const std::filesystem::path named = WithoutTrailingSeparators(path_);
    const auto foreignLink = [&] {
        struct stat st {};
        return ::lstat(named.c_str(), &st) == 0 && IsForeignLink(st);
    };
    constexpr const char* kForeignLink = "the output folder is a link that another user made; it is not followed.";
    if (foreignLink()) return Refuse(kForeignLink, why);
    if (create && ::mkdir(named.c_str(), 0777) != 0 && errno != EEXIST) {
        SetErrnoError(why, path_.string());
        return false;
    }
    // Only a handle: no read permission on the folder is needed to make files in it.
    OwnedDescriptor fd(::open(named.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        const int cause = errno;
        struct stat st {};
        if (!create && cause == ENOENT && ::lstat(named.c_str(), &st) != 0) return true;  // nothing there
        errno = cause;
        SetErrnoError(why, path_.string());
        return false;
    }
    // What was entered must be what the name leads to now, through no other user's link: a link
    // put in its place between the look and the open would otherwise have been followed.
    struct stat entered {}, now {};
    if (foreignLink()) return Refuse(kForeignLink, why);
    if (::fstat(fd.Get(), &entered) != 0 || ::stat(named.c_str(), &now) != 0 || !SameFile(entered, now))
        return Refuse("the output folder was replaced while it was entered.", why);
    fd_ = std::move(fd);
    return true;
}

} // namespace rg
