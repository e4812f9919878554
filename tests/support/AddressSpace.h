#pragma once
// The address space the calling process has in use, for a test that limits it (RLIMIT_AS) to a
// little more than that in a child.
#include <cstddef>
#include <cstdio>
#include <unistd.h>

namespace rg::test {

inline std::size_t AddressSpaceInUse() {
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace rg::test
