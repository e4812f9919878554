#pragma once
// Equal-spacing resampler for x–z point lists and the search and interpolation helpers it uses.
// All lengths share one unit (µm in the program); arrays are pointer + count, indices from 0.

namespace rg {

// Sorts the pairs by x, optionally moves every point by the stylus tip radius along the local
// normal, and fills `out` with heights at equal steps by cubic interpolation. Afterwards x holds
// j × spacing and z the sorted (and tip-corrected) heights. `out` must hold `capacity` values
// and must not overlap z. Returns count; 0 (spacing 0, `out` untouched) when count < 2,
// count > capacity, a coordinate is not finite, or the points span no length in x.
int ResampleEquallySpaced(double* x, double* z, double* out, int count, int capacity, double& spacing,
                          double tipRadius);

// Sorts x ascending over first..last (inclusive), carrying every exchange to z. Recursion goes
// into the smaller part only and a depth budget hands degenerate ranges to a heap sort, so
// crafted orders cost neither deep stacks nor quadratic time. Equal x keep no fixed order.
void QuickSortPairs(double* x, double* z, int first, int last);
// One partition step around the middle element: afterwards first..leftLast holds x at or below
// the pivot and rightFirst..last x at or above it.
void PartitionPairs(double* x, double* z, int first, int last, int& leftLast, int& rightFirst);
void SwapDoublePair(double* x, double* z, int i, int j);

// Nearest index of value in an ascending array; false (index 0) only when count < 1.
bool FindNearestIndex(const double* ascending, int count, double value, int& index);
// The value's position as a real index, clamped to 0 … count − 1; 0 when count ≤ 1.
double FractionalIndexOf(const double* ascending, int count, double value);
// The same for values that mostly rise from call to call: cursor (0 at the start) remembers
// where the last value was found, so that a rising run of values costs one pass over the array.
double FractionalIndexFrom(const double* ascending, int count, double value, int& cursor);
// 4-point (Catmull-Rom) interpolation of equally spaced values at a real index.
double InterpolateAtIndex(const double* values, int count, double index);

} // namespace rg
