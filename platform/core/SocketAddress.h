#pragma once
// The address of a local socket at a path. A path too long for a socket address (a deep runtime
// folder) is reached through an open descriptor of its folder under /proc/self/fd, which is
// short whatever the folder's path: the socket stays in its folder, and binding and connecting
// work as with the full path. The descriptor lives as long as the address.
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>

namespace rg {

class SocketAddress {
public:
    SocketAddress() = default;
    ~SocketAddress();
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;

    // False (with the reason in error) when the folder cannot be opened or the name alone is too long.
    bool Set(const std::filesystem::path& path, std::string* error);
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Size() const { return sizeof address_; }

private:
    sockaddr_un address_ {};
    int folderFd_ = -1;
};

} // namespace rg
