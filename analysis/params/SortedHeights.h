#pragma once
// The descending copy of a profile's heights that the bearing curve, the Rk family and the
// probability fits start from.
#include "analysis/numeric/RadixSort.h"

#include <cstdint>
#include <vector>

namespace rg {

// Copies n heights into out (resized to n, its capacity kept between calls) sorted descending,
// exactly as std::sort orders them (by the radix sort; `scratch`, when given, is its memory kept
// between calls). False for n < 1, when a height is not finite (a sort over NaN has no order) or
// when the copy cannot be allocated.
bool CopySortedDescending(const double* z, int n, std::vector<double>& out,
                          LargeArray<std::uint64_t>* scratch = nullptr);

// The same into a caller's buffer of at least n doubles.
bool CopySortedDescending(const double* z, int n, double* out, LargeArray<std::uint64_t>* scratch = nullptr);
// The same with the caller's scratch memory of at least n 8-byte words.
bool CopySortedDescending(const double* z, int n, double* out, void* scratch);

// Material-ratio axis: ratios[0] = 0, ratios[i] = ratios[i-1] + 100 / n (built by adding).
void FillMaterialRatioAxis(int n, double* ratios);

} // namespace rg
