#pragma once
// Sorting of profile heights in linear time: a radix sort of the bit patterns of the doubles, which
// orders finite values exactly as std::sort does. Equal values have equal bit patterns, so the
// result is the same array to the last bit, with one exception: −0 and +0 compare equal, yet the
// two sorts may leave them in different places; an array that holds a −0 is therefore sorted with
// std::sort. Short arrays go to std::sort as well, where it is the faster of the two.
#include "analysis/numeric/LargeArray.h"

#include <cstdint>

namespace rg {

// Sorts n finite values (no NaN) in place; scratch grows to n words and is kept for later calls.
void SortDescending(double* values, int n, LargeArray<std::uint64_t>& scratch);
void SortAscending(double* values, int n, LargeArray<std::uint64_t>& scratch);
// The same with the caller's scratch memory of at least n 8-byte words.
void SortDescending(double* values, int n, void* scratch);
// The n values at from sorted into out (another array, or from itself), from left as it was.
void SortDescendingInto(const double* from, double* out, int n, LargeArray<std::uint64_t>& scratch);
void SortDescendingInto(const double* from, double* out, int n, void* scratch);

} // namespace rg
