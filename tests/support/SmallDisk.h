#pragma once
// A small tmpfs mounted on a fresh folder, for tests of what happens when a disk is full. Mounting
// needs the right to mount (root, or root inside a user namespace); a test that gets no disk
// skips. The disk is unmounted at the end.
#include "tests/support/TempFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace rg::test {

class SmallDisk {
public:
    explicit SmallDisk(const std::string& size = "300k") {
        mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    // Fills the disk to its last block with a filler file; Free gives the room back.
    void Fill() {
        const int fd = ::open(Filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {}
        // The last block may have gone in part: fill what is left of it byte by byte.
        while (::write(fd, "f", 1) > 0) {}
        ::close(fd);
    }
    void Free() { ::unlink(Filler().c_str()); }

private:
    std::filesystem::path Filler() const { return folder_ / ".filler"; }

    TempFolder folder_{"rg_disk_"};
    bool mounted_ = false;
};

} // namespace rg::test
