#include "analysis/numeric/LargeArray.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <sys/resource.h>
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

std::size_t AddressSpaceLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::size_t LargeBlockSize(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
    return RoundUp(bytes, bytes >= kHugePage ? kHugePage : SystemPage());
}

void* MapLargeBlock(std::size_t bytes, std::size_t& mappedBytes) {
    mappedBytes = 0;
    if (bytes == 0) bytes = 1;
    const bool huge = bytes >= kHugePage;
    const std::size_t size = LargeBlockSize(bytes);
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
    // Huge pages for the whole 2 MiB units of the request, and for the unit that holds its end
    // when the end fills a quarter of it or more: every small page costs a fault of its own, and a
    // fault (on a virtual machine above all) costs as much as clearing a hundred pages, so the
    // 1.7 MiB end of a 750,000-point array would cost some 440 of them. A shorter end takes small
    // pages, so that the array is resident up to what is written of it rather than up to the next
    // 2 MiB: no array holds more than 1.5 MiB it does not use.
    std::size_t wholeUnits = bytes / kHugePage * kHugePage;
    if (bytes - wholeUnits >= kHugePage / 4) wholeUnits = size;
#ifdef MADV_HUGEPAGE
    // A hint: without huge pages the block works all the same.
    if (wholeUnits > 0) ::madvise(block, wholeUnits, MADV_HUGEPAGE);
#endif
    if (wholeUnits < size) PreferSmallPages(static_cast<unsigned char*>(block) + wholeUnits, size - wholeUnits);
    mappedBytes = size;
    return block;
}

void PreferSmallPages(void* part, std::size_t bytes) {
#ifdef MADV_NOHUGEPAGE
    if (part != nullptr && bytes > 0) ::madvise(part, bytes, MADV_NOHUGEPAGE);
#endif
}

bool CommitPagesNow(void* part, std::size_t bytes) {
    if (part == nullptr || bytes == 0) return false;
    // A write fault on each page, as a first write would commit it. Faults are served under the
    // lock of the one mapping they hit, whereas an madvise(MADV_POPULATE_WRITE) holds the whole
    // process's memory map while it zeroes a page: every mmap, munmap and mprotect of the other
    // threads (the window system's start, the heap, the libraries it loads) then waits for it.
    // The write is an atomic exchange of zero for zero: a page another thread wrote already is
    // committed and left as it is (the exchange fails), a page nobody wrote stays zero, and no
    // byte can be lost between a read and a write of another thread.
    const std::size_t page = SystemPage();
    auto* at = static_cast<unsigned char*>(part);
    unsigned char* const end = at + bytes;
    while (at < end) {
        unsigned char expected = 0;
        __atomic_compare_exchange_n(at, &expected, static_cast<unsigned char>(0), false, __ATOMIC_RELAXED,
                                    __ATOMIC_RELAXED);
        const std::size_t toNextPage = page - reinterpret_cast<std::uintptr_t>(at) % page;
        if (static_cast<std::size_t>(end - at) <= toNextPage) break;
        at += toNextPage;
    }
    return true;
}

void DiscardPages(void* part, std::size_t bytes) {
    if (part == nullptr || bytes == 0) return;
    const std::size_t page = SystemPage();
    const std::uintptr_t begin = RoundUp(reinterpret_cast<std::uintptr_t>(part), page);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(part) + bytes) / page * page;
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

void UnmapLargeBlock(void* block, std::size_t mappedBytes) {
    if (block != nullptr && mappedBytes > 0) ::munmap(block, mappedBytes);
}

} // namespace rg
