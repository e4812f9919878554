#pragma once
// Shared pieces of the profile-file and export tests: a fresh folder per test, files read back
// through the program's own readers, and a write cut short by the file-size limit.
#include "tests/importers/ImportTestSupport.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg::test {


// The names in the folder (temporaries of the atomic writer included).
inline std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the write in a child process whose files may not grow beyond limitBytes, so that the
// write fails part way as on a full disk. True when the child reported that the write failed.
inline bool WriteFailsPartWay(const std::function<bool()>& write, rlim_t limitBytes) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(write() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace rg::test
