#include "analysis/numeric/RadixSort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace rg {

namespace {

constexpr int kRadixSortFrom = 4096;  // below this std::sort is faster
constexpr int kDigitBits = 11;
constexpr int kDigits = 6;  // 6 × 11 bits cover the 64 bits of a double
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kNegativeZero = kSignBit;

// A key whose unsigned order is the ascending order of the doubles: negative values have their
// bits inverted, positive values their sign bit set.
std::uint64_t AscendingKey(std::uint64_t bits) { return (bits & kSignBit) ? ~bits : bits | kSignBit; }
std::uint64_t BitsOfAscendingKey(std::uint64_t key) { return (key & kSignBit) ? key & ~kSignBit : ~key; }

// The keys share the memory of the doubles, so they are read and written through memcpy, which
// the compiler turns into plain loads and stores without breaking the aliasing rules.
std::uint64_t LoadKey(const void* base, int i) {
    std::uint64_t k;
    std::memcpy(&k, static_cast<const unsigned char*>(base) + sizeof k * static_cast<std::size_t>(i), sizeof k);
    return k;
}
void StoreKey(void* base, int i, std::uint64_t k) {
    std::memcpy(static_cast<unsigned char*>(base) + sizeof k * static_cast<std::size_t>(i), &k, sizeof k);
}

// LSD radix sort of the n keys held in data, ascending; the result ends in data.
void RadixSortKeys(void* data, void* scratch, int n) {
    std::array<std::array<int, kDigitMask + 1>, kDigits> counts{};
    for (int i = 0; i < n; ++i) {
        const std::uint64_t k = LoadKey(data, i);
        for (int d = 0; d < kDigits; ++d) ++counts[d][(k >> (d * kDigitBits)) & kDigitMask];
    }
    void* from = data;
    void* to = scratch;
    for (int d = 0; d < kDigits; ++d) {
        auto& c = counts[d];
        const int shift = d * kDigitBits;
        // A digit that every key shares moves nothing.
        if (c[(LoadKey(from, 0) >> shift) & kDigitMask] == n) continue;
        int offset = 0;
        for (int& slot : c) {
            const int here = slot;
            slot = offset;
            offset += here;
        }
        for (int i = 0; i < n; ++i) {
            const std::uint64_t k = LoadKey(from, i);
            StoreKey(to, c[(k >> shift) & kDigitMask]++, k);
        }
        std::swap(from, to);
    }
    if (from != data) std::memcpy(data, from, sizeof(std::uint64_t) * static_cast<std::size_t>(n));
}

// Keys in place of the values; false (values untouched) when a −0 is among them.
bool ToKeys(double* values, int n, bool descending) {
    for (int i = 0; i < n; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        if (bits == kNegativeZero) {
            // Restore what has been turned into keys so far.
            for (int j = 0; j < i; ++j) {
                std::uint64_t key;
                std::memcpy(&key, &values[j], sizeof key);
                const std::uint64_t b = BitsOfAscendingKey(descending ? ~key : key);
                std::memcpy(&values[j], &b, sizeof b);
            }
            return false;
        }
        const std::uint64_t key = descending ? ~AscendingKey(bits) : AscendingKey(bits);
        std::memcpy(&values[i], &key, sizeof key);
    }
    return true;
}

void FromKeys(double* values, int n, bool descending) {
    for (int i = 0; i < n; ++i) {
        std::uint64_t key;
        std::memcpy(&key, &values[i], sizeof key);
        const std::uint64_t bits = BitsOfAscendingKey(descending ? ~key : key);
        std::memcpy(&values[i], &bits, sizeof bits);
    }
}

template <class Scratch>
void Sort(double* values, int n, Scratch scratch, bool descending) {
    if (n < 2) return;
    if (n < kRadixSortFrom || !ToKeys(values, n, descending)) {
        if (descending) std::sort(values, values + n, std::greater<double>());
        else std::sort(values, values + n);
        return;
    }
    RadixSortKeys(values, scratch(), n);
    FromKeys(values, n, descending);
}

} // namespace

void SortDescending(double* values, int n, LargeArray<std::uint64_t>& scratch) {
    Sort(values, n, [&] { return scratch.Ensure(static_cast<std::size_t>(n)); }, true);
}
void SortAscending(double* values, int n, LargeArray<std::uint64_t>& scratch) {
    Sort(values, n, [&] { return scratch.Ensure(static_cast<std::size_t>(n)); }, false);
}
void SortDescending(double* values, int n, void* scratch) {
    Sort(values, n, [scratch] { return scratch; }, true);
}

} // namespace rg
