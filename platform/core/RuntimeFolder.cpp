#include "platform/core/RuntimeFolder.h"

#include "platform/core/ErrorText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rg {

namespace {

// A folder of this user that nobody else may write into (so nobody else can have put a folder
// of their own below it).
bool IsPrivateParent(const std::filesystem::path& folder) {
    struct stat st {};
    return folder.is_absolute() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 022) == 0;
}

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || name[0] == 0) return "localhost";
    return name;
}

} // namespace

std::string SafeFileStem(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        out.push_back(ok ? c : '_');
    }
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

bool PrepareRuntimeFolder(const std::filesystem::path& folder, std::string* error) {
    if (folder.empty()) { SetError(error, "no runtime folder", 0); return false; }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, folder.string());
        return false;
    }
    // O_NOFOLLOW refuses a link planted at the name; the checks then run on what was opened.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) { SetError(error, folder.string()); return false; }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    if (!ok) SetError(error, folder.string() + " is not a private folder of this user", 0);
    return ok;
}

namespace {

// Why the runtime folder the environment names cannot be used; empty when it can.
std::string XdgRuntimeFolderRefusal(const char* xdg, const std::filesystem::path& candidate) {
    if (xdg[0] != '/') return "is not an absolute path";
    struct stat st {};
    if (::stat(xdg, &st) != 0) return std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != ::getuid()) return "belongs to another user";
    if ((st.st_mode & 022) != 0) return "may be written by other users";
    std::string why;
    if (!PrepareRuntimeFolder(candidate, &why)) return "cannot hold the program's folder (" + why + ")";
    return {};
}

} // namespace

bool GetUserRuntimeFolder(std::filesystem::path& folder, std::string* error) {
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    std::string refused = "XDG_RUNTIME_DIR is not set";
    if (xdg && xdg[0] != 0) {
        const std::filesystem::path candidate = std::filesystem::path(xdg) / "rugolith";
        const std::string why = XdgRuntimeFolderRefusal(xdg, candidate);
        if (why.empty()) { folder = candidate; return true; }
        refused = "XDG_RUNTIME_DIR (" + std::string(xdg) + ") " + why;
    }
    // A name in the shared temporary folder could be taken by another user first: the fallback
    // lives in the user's own home. The host name keeps machines that share a home apart (a
    // socket of another machine cannot be reached and would look stale).
    const std::filesystem::path home = PrivateHomeFolder();
    if (home.empty()) {
        SetError(error, "no private runtime folder: " + refused + " and the home folder is not private", 0);
        return false;
    }
    const std::filesystem::path base = home / ".rugolith";
    const std::filesystem::path fallback = base / ("run-" + SafeFileStem(HostName()));
    if (!PrepareRuntimeFolder(base, error) || !PrepareRuntimeFolder(fallback, error)) return false;
    folder = fallback;
    return true;
}

std::filesystem::path PrivateHomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        if (IsPrivateParent(home)) return home;
        return {};  // the user chose this home: no other is looked for
    }
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        IsPrivateParent(found->pw_dir))
        return found->pw_dir;
    return {};
}

bool GetPeerCredential(int socketFd, PeerCredential& peer) {
    ucred cred {};
    socklen_t length = sizeof cred;
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred) return false;
    peer.pid = cred.pid;
    peer.uid = cred.uid;
    peer.gid = cred.gid;
    return true;
}

bool IsPeerSameUser(const PeerCredential& peer, uid_t ourUid) {
    return peer.pid > 0 && peer.uid == ourUid;
}

} // namespace rg
