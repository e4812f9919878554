#pragma once
// Another process that writes a file and keeps it open, as an instrument's software does while a
// measurement runs: it opens the file, writes what it is given and closes the file only when told
// to (or when the object ends).
#include "platform/core/FileIO.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg::test {

class WriterProcess {
public:
    // Opens the file with the flags in a child process (as the user uid when given) and writes
    // the first text. Started() tells whether that worked.
    WriterProcess(const std::filesystem::path& file, const std::string& first, int flags = O_WRONLY | O_CREAT | O_APPEND,
                  std::optional<uid_t> uid = std::nullopt) {
        // A child that ended early must fail the write, not kill the test.
        ::signal(SIGPIPE, SIG_IGN);
        int toChild[2], toParent[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0) return;
        if (::pipe2(toParent, O_CLOEXEC) != 0) {
            ::close(toChild[0]);
            ::close(toChild[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            RunChild(file, flags, uid, toChild[0], toParent[1]);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        commands_ = toChild[1];
        answers_ = toParent[0];
        if (pid_ < 0) {
            Close();
            return;
        }
        started_ = Write(first);
    }
    ~WriterProcess() { Close(); }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    bool Started() const { return started_; }
    pid_t Pid() const { return pid_; }

    // Has the child write the text; true once it is in the file.
    bool Write(const std::string& text) {
        if (commands_ < 0) return false;
        const std::uint32_t size = static_cast<std::uint32_t>(text.size());
        const std::string_view header(reinterpret_cast<const char*>(&size), sizeof size);
        if (!WriteAllBytes(commands_, header) || !WriteAllBytes(commands_, text)) return false;
        char answer = 0;
        return ::read(answers_, &answer, 1) == 1 && answer == 'w';
    }

    // The child closes the file and ends.
    void Close() {
        if (commands_ >= 0) ::close(commands_);
        if (answers_ >= 0) ::close(answers_);
        commands_ = answers_ = -1;
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

private:
    static bool ReadAll(int fd, void* data, size_t size) {
        char* p = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t n = ::read(fd, p, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            p += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    [[noreturn]] static void RunChild(const std::filesystem::path& file, int flags, std::optional<uid_t> uid, int commands,
                                      int answers) {
        // Pipes of other writers would keep them from seeing their end.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != commands && fd != answers) ::close(fd);
        if (uid && (::setgroups(0, nullptr) != 0 || ::setgid(*uid) != 0 || ::setuid(*uid) != 0)) ::_exit(2);
        const int fd = ::open(file.c_str(), flags | O_CLOEXEC, 0666);
        if (fd < 0) ::_exit(3);
        for (;;) {
            std::uint32_t size = 0;
            if (!ReadAll(commands, &size, sizeof size)) break;
            std::string text(size, '\0');
            if (!ReadAll(commands, text.data(), size) || !WriteAllBytes(fd, text)) break;
            if (!WriteAllBytes(answers, "w")) break;
        }
        ::close(fd);
        ::_exit(0);
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int answers_ = -1;
    bool started_ = false;
};

} // namespace rg::test
