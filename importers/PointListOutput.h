#pragma once
// What the point-list and sample readers share: counts from a file limited to the heights
// buffer, x–z lists resampled into the heights, and the file's own date.
#include "importers/ByteReader.h"
#include "importers/ReaderCall.h"

#include <vector>

namespace rg {

// A count taken from a file, limited to the heights buffer; 0 for a count below 1.
int LimitedPointCount(long long count, int maxPoints);

// Resamples the points into the call's heights and sets count and spacing. False (count 0)
// when fewer than 2 points, more than the buffer holds, or points that span no length.
// tipRadiusUm above 0 compensates the stylus tip; 0 or below none.
bool StoreResampledPoints(ProfileReadCall& call, std::vector<double>& x, std::vector<double>& z,
                          double tipRadiusUm);

// count signed 16-bit samples times factor into heights; false (nothing read) when fewer remain.
bool ReadScaledInt16Samples(ByteReader& in, int count, double factor, double* heights);

// The file's modification time, else the current time.
void SetFileDate(ProfileReadCall& call);

} // namespace rg
