#include "analysis/numeric/RadixSort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace rg {

namespace {

constexpr int kRadixSortFrom = 4096;  // below this std::sort is faster
// Bytes as digits: eight passes rather than six of 11 bits, but each pass writes to 256 places
// at a time, whose lines all stay in the first-level cache, so that the passes run at nearly the
// speed of memory (some 1.5 times faster in all for 750,000 heights).
constexpr int kDigitBits = 8;
constexpr int kDigits = 8;
constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kNegativeZero = kSignBit;

std::uint64_t BitsOf(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// A key whose unsigned order is the order of the doubles: ascending, negative values have their
// bits inverted and positive values their sign bit set; descending, the inverse of that.
template <bool Descending>
std::uint64_t KeyOf(std::uint64_t bits) {
    const std::uint64_t negative = static_cast<std::uint64_t>(static_cast<std::int64_t>(bits) >> 63);
    const std::uint64_t ascending = bits ^ (negative | kSignBit);
    return Descending ? ~ascending : ascending;
}

template <bool Descending>
std::uint64_t BitsOfKey(std::uint64_t key) {
    const std::uint64_t ascending = Descending ? ~key : key;
    return (ascending & kSignBit) ? ascending & ~kSignBit : ~ascending;
}

// One pass of the words at source into to by the digit at shift, slots from c. The first pass
// reads the values and forms their keys, the last writes values again: no pass of its own turns
// values into keys or back.
template <bool Descending, bool FromValues, bool ToValues>
void Scatter(const unsigned char* source, unsigned char* to, int n, int shift, int* c) {
    for (int i = 0; i < n; ++i) {
        std::uint64_t word;
        std::memcpy(&word, source + sizeof word * static_cast<std::size_t>(i), sizeof word);
        const std::uint64_t key = FromValues ? KeyOf<Descending>(word) : word;
        const std::size_t at = static_cast<std::size_t>(c[(key >> shift) & kDigitMask]++);
        const std::uint64_t out = ToValues ? (FromValues ? word : BitsOfKey<Descending>(key)) : key;
        std::memcpy(to + sizeof out * at, &out, sizeof out);
    }
}

// LSD radix sort of the n values at from by their keys into out (which may be from itself).
// scratch holds n words. False, with out untouched, when a −0 is among the values (its key
// differs from +0's, which std::sort takes as equal).
template <bool Descending>
bool RadixSortInto(const double* from, double* out, int n, void* scratch) {
    std::array<std::array<int, kDigitMask + 1>, kDigits> counts{};
    for (int i = 0; i < n; ++i) {
        const std::uint64_t bits = BitsOf(from[i]);
        if (bits == kNegativeZero) return false;
        const std::uint64_t k = KeyOf<Descending>(bits);
        for (int d = 0; d < kDigits; ++d) ++counts[d][(k >> (d * kDigitBits)) & kDigitMask];
    }
    // A digit that every key shares moves nothing. The passes alternate between out and scratch,
    // starting where the last of them ends in out (in scratch when sorting in place, the first pass
    // reading the values as they lie).
    const std::uint64_t firstKey = KeyOf<Descending>(BitsOf(from[0]));
    bool moves[kDigits];
    int passes = 0;
    for (int d = 0; d < kDigits; ++d) {
        moves[d] = counts[d][(firstKey >> (d * kDigitBits)) & kDigitMask] != n;
        passes += moves[d] ? 1 : 0;
    }
    const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(n);
    if (passes == 0) {
        if (out != from) std::memmove(out, from, bytes);
        return true;
    }
    unsigned char* const buffers[2] = {reinterpret_cast<unsigned char*>(out), static_cast<unsigned char*>(scratch)};
    int target = (passes % 2 == 1 && out != from) ? 0 : 1;
    const unsigned char* source = reinterpret_cast<const unsigned char*>(from);
    int done = 0;
    for (int d = 0; d < kDigits; ++d) {
        if (!moves[d]) continue;
        auto& c = counts[d];
        const int shift = d * kDigitBits;
        int offset = 0;
        for (int& slot : c) {
            const int here = slot;
            slot = offset;
            offset += here;
        }
        unsigned char* const to = buffers[target];
        const bool first = done == 0, last = ++done == passes;
        if (first && last) Scatter<Descending, true, true>(source, to, n, shift, c.data());
        else if (first) Scatter<Descending, true, false>(source, to, n, shift, c.data());
        else if (last) Scatter<Descending, false, true>(source, to, n, shift, c.data());
        else Scatter<Descending, false, false>(source, to, n, shift, c.data());
        source = to;
        target = 1 - target;
    }
    if (source != buffers[0]) std::memcpy(out, source, bytes);
    return true;
}

template <class Scratch>
void Sort(const double* from, double* out, int n, Scratch scratch, bool descending) {
    if (n < 1) return;
    const bool sorted = n >= kRadixSortFrom && (descending ? RadixSortInto<true>(from, out, n, scratch())
                                                           : RadixSortInto<false>(from, out, n, scratch()));
    if (sorted) return;
    if (out != from) std::copy(from, from + n, out);
    if (descending) std::sort(out, out + n, std::greater<double>());
    else std::sort(out, out + n);
}

} // namespace

void SortDescending(double* values, int n, LargeArray<std::uint64_t>& scratch) {
    SortDescendingInto(values, values, n, scratch);
}
void SortAscending(double* values, int n, LargeArray<std::uint64_t>& scratch) {
    Sort(values, values, n, [&] { return scratch.Ensure(static_cast<std::size_t>(n)); }, false);
}
void SortDescending(double* values, int n, void* scratch) { SortDescendingInto(values, values, n, scratch); }
void SortDescendingInto(const double* from, double* out, int n, LargeArray<std::uint64_t>& scratch) {
    Sort(from, out, n, [&] { return scratch.Ensure(static_cast<std::size_t>(n)); }, true);
}
void SortDescendingInto(const double* from, double* out, int n, void* scratch) {
    Sort(from, out, n, [scratch] { return scratch; }, true);
}

} // namespace rg
