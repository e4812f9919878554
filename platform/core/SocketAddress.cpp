/*
 * Fills a Unix socket address with the full path, or, when that does not fit, with a /proc/self/fd
 * path through an open descriptor of the folder.
 */
#include "platform/core/SocketAddress.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rg {

SocketAddress::~SocketAddress() {
    if (folderFd_ >= 0) ::close(folderFd_);
}

bool SocketAddress::Set(const std::filesystem::path& path, std::string* error) {
    std::memset(&address_, 0, sizeof address_);
    address_.sun_family = AF_UNIX;
    std::string s = path.string();
    if (s.size() >= sizeof address_.sun_path) {
        // A descriptor left by an earlier Set is closed first, so each address holds at most one.
        if (folderFd_ >= 0) ::close(folderFd_);
        folderFd_ = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folderFd_ < 0) {
            if (error) *error = path.parent_path().string() + ": " + std::strerror(errno);
            return false;
        }
        s = "/proc/self/fd/" + std::to_string(folderFd_) + "/" + path.filename().string();
        if (s.size() >= sizeof address_.sun_path) {
            if (error) *error = "socket name too long: " + path.filename().string();
            return false;
        }
    }
    // s is shorter than sun_path here, so its terminating zero fits too.
    std::memcpy(address_.sun_path, s.c_str(), s.size() + 1);
    return true;
}

} // namespace rg
