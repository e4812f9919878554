#pragma once
// Runs a program file in a process of its own and reports what it used: the wall time until a
// given file appears (or, without one, until the program ends), its CPU time, minor page faults
// and peak resident memory.
#include "bench/support/ProcessUsage.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace rg::bench {

// ok: the program exited with status 0 (and the file appeared). environment: "NAME=value"
// entries (empty: this process's environment); output: where its standard output goes
// (empty: this process's).
inline ProcessUsage RunProgramFile(std::vector<std::string> arguments, std::vector<std::string> environment = {},
                                   const std::filesystem::path& doneWhenExists = {},
                                   const std::filesystem::path& output = {}) {
    ProcessUsage run;
    if (arguments.empty()) return run;
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                                    environment.empty() ? environ : envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    bool found = doneWhenExists.empty();
    for (;;) {
        struct stat st {};
        if (!found && ::stat(doneWhenExists.c_str(), &st) == 0) {
            found = true;
            run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        if (::wait4(pid, &status, found ? 0 : WNOHANG, &usage) == pid) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (doneWhenExists.empty())
        run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.ok = found && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.peakMiB = usage.ru_maxrss / 1024.0;
    run.minorFaults = static_cast<double>(usage.ru_minflt);
    return run;
}

} // namespace rg::bench
