#include "analysis/numeric/LargeArray.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace rg {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

std::size_t SystemPage() {
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

} // namespace

void* MapLargeBlock(std::size_t bytes, std::size_t& mappedBytes) {
    mappedBytes = 0;
    if (bytes == 0) bytes = 1;
    const bool huge = bytes >= kHugePage;
    const std::size_t page = SystemPage();
    const std::size_t size = RoundUp(bytes, huge ? kHugePage : page);
    if (size < bytes) throw std::bad_alloc();
    // A huge page must start on a 2 MiB boundary: map a little more and trim the ends.
    const std::size_t request = huge ? size + kHugePage : size;
    void* mapped = ::mmap(nullptr, request, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    if (!huge) {
        mappedBytes = size;
        return mapped;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = RoundUp(start, kHugePage);
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::uintptr_t end = start + request;
    if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, size, MADV_HUGEPAGE);  // a hint: without huge pages the block works all the same
#endif
    mappedBytes = size;
    return block;
}

void PreferSmallPages(void* part, std::size_t bytes) {
#ifdef MADV_NOHUGEPAGE
    if (part != nullptr && bytes > 0) ::madvise(part, bytes, MADV_NOHUGEPAGE);
#endif
}

bool CommitPagesNow(void* part, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (part == nullptr || bytes == 0) return false;
    // One huge page at a time: the system holds the process's memory map for as long as one call
    // commits, and every mmap, munmap or mprotect of the other threads (the window system's
    // start, the heap) waits meanwhile.
    auto* at = static_cast<unsigned char*>(part);
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t toBoundary = kHugePage - reinterpret_cast<std::uintptr_t>(at + done) % kHugePage;
        const std::size_t step = std::min(bytes - done, toBoundary);
        if (::madvise(at + done, step, MADV_POPULATE_WRITE) != 0) return false;
        done += step;
    }
    return true;
#else
    (void)part;
    (void)bytes;
    return false;
#endif
}

void UnmapLargeBlock(void* block, std::size_t mappedBytes) {
    if (block != nullptr && mappedBytes > 0) ::munmap(block, mappedBytes);
}

} // namespace rg
