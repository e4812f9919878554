// Replaces the global allocation functions of the test program (in a unit of their own, so that
// they are never inlined next to the standard library's).
#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

bool g_counting = false;
rg::test::AllocationCount g_count;

} // namespace

namespace {

void* Allocate(std::size_t size) noexcept {
    if (g_counting) {
        g_count.largest = std::max(g_count.largest, size);
        g_count.total += size;
    }
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

} // namespace

// Every form that pairs with free below, so that no allocation of the sanitizer's own meets it.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace rg::test {

void StartCountingAllocations() {
    g_count = {};
    g_counting = true;
}

AllocationCount StopCountingAllocations() {
    g_counting = false;
    return g_count;
}

} // namespace rg::test
