#include "analysis/numeric/LargeArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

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

} // namespace
} // namespace rg
