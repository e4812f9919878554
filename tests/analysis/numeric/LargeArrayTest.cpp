#include "analysis/numeric/LargeArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace rg {
namespace {

TEST(LargeArray, GrowsOnlyWhenAskedForMoreAndStartsZeroFilled) {
    LargeArray<double> a;
    EXPECT_EQ(a.data(), nullptr);
    double* small = a.Ensure(1000);
    ASSERT_NE(small, nullptr);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(small[i], 0.0);
    small[999] = 7.0;
    EXPECT_EQ(a.Ensure(10), small);  // within the capacity: the same memory, contents kept
    EXPECT_EQ(small[999], 7.0);
    EXPECT_GE(a.capacity(), 1000u);

    // A profile-sized array lies on a huge-page boundary and is usable to its last element.
    double* big = a.Ensure(750000);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big) % (2u << 20), 0u);
    EXPECT_GE(a.capacity(), 750000u);
    big[0] = 1.0;
    big[749999] = 2.0;
    EXPECT_EQ(big[0] + big[749999], 3.0);

    LargeArray<double> moved(std::move(a));
    EXPECT_EQ(moved.data(), big);
    EXPECT_EQ(a.data(), nullptr);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_NE(a.Ensure(0), nullptr);
}

// The pages of [data, data + bytes) the system holds in memory.
std::size_t ResidentPages(const void* data, std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> flags((bytes + page - 1) / page);
    if (::mincore(const_cast<void*>(data), bytes, flags.data()) != 0) return 0;
    std::size_t resident = 0;
    for (unsigned char f : flags) resident += f & 1u;
    return resident;
}

// A container on the mapped allocator keeps its elements as it grows past the size that is
// mapped, and a large block freed on a helper thread is no longer mapped once the thread ends: it
// went back to the system, not into the thread's arena of the heap.
TEST(LargeArray, MappedAllocatorHandsLargeBlocksBackWhenFreed) {
    std::vector<int, MappedAllocator<int>> grown;
    for (int i = 0; i < 300000; ++i) grown.push_back(i);  // from the heap to mapped blocks
    for (int i = 0; i < 300000; ++i) ASSERT_EQ(grown[static_cast<std::size_t>(i)], i);

    const std::size_t bytes = 1000000 * sizeof(double);
    const void* block = nullptr;
    std::thread helper([&] {
        // A large block freed first: from here the heap would keep blocks of its size in the arena.
        std::vector<double>(1000000, 0.5).swap(*std::make_unique<std::vector<double>>());
        std::vector<double, MappedAllocator<double>> v(1000000, 1.5);
        block = v.data();
        EXPECT_EQ(v.back(), 1.5);
    });
    helper.join();
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> flags((bytes + page - 1) / page);
    void* start = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(block) / page * page);
    EXPECT_EQ(::mincore(start, page, flags.data()), -1) << "the block is still mapped";
}

TEST(LargeArray, CommittingPagesKeepsWhatWasWrittenBefore) {
    constexpr std::size_t kCount = std::size_t{3} << 20;  // 24 MiB: whole huge pages and a part of one
    std::size_t mapped = 0;
    auto* block = static_cast<std::uint64_t*>(MapLargeBlock(kCount * sizeof(std::uint64_t) + 12345, mapped));
    const std::size_t bytes = kCount * sizeof(std::uint64_t);
    // The later half is written before a helper commits the whole block, as a buffer handed
    // back to the helper would be; its values stay, the rest reads as zeros.
    for (std::size_t i = kCount / 2; i < kCount; ++i) block[i] = i * 2654435761u + 1;
    bool committed = false;
    std::thread helper([&] { committed = CommitPagesNow(block, bytes); });
    helper.join();
    for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(block[i], i < kCount / 2 ? 0 : i * 2654435761u + 1) << i;

    // A block nobody wrote is in memory afterwards, and still reads as zeros.
    std::size_t mappedFresh = 0;
    auto* fresh = static_cast<unsigned char*>(MapLargeBlock(bytes, mappedFresh));
    if (committed) {
        ASSERT_TRUE(CommitPagesNow(fresh + 100, bytes - 200));
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        EXPECT_EQ(ResidentPages(fresh, bytes), bytes / page);
    }
    for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(fresh[i], 0) << i;
    UnmapLargeBlock(fresh, mappedFresh);
    UnmapLargeBlock(block, mapped);
}

} // namespace
} // namespace rg
