#pragma once
// A small tmpfs mounted at a fresh folder, for the writes that meet a full disk. Mounting needs
// root (or a mount namespace of one's own); where it is not permitted, Mounted() is false and the
// test skips itself:
//     SmallFileSystem disk;
//     if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
// The folder is unmounted and removed at the end of the test.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace rg::test {

class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& size = "300k") {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("rg_small_fs_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::error_code ec;
        std::filesystem::create_directories(path_, ec);
        const std::string options = "size=" + size + ",mode=0700";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    // Mounts it again read-only: nobody, root included, can write there any more.
    bool MakeReadOnly() {
        if (!mounted_) return false;
        if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    nullptr) == 0)
            return true;
        why_ = std::string("cannot mount it again read-only: ") + std::strerror(errno);
        return false;
    }
    const std::string& Why() const { return why_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Takes every free block into one file, so that the next block any write needs is refused
    // (ENOSPC); bytes that fit into a block a file has already keep going in. RemoveFiller gives
    // the space back.
    void Fill() const {
        const int fd = ::open(FillerPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::string block(4096, '\0');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The last block may have been taken in part.
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    void RemoveFiller() const { ::unlink(FillerPath().c_str()); }

private:
    std::filesystem::path FillerPath() const { return path_ / ".filler"; }

    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace rg::test
