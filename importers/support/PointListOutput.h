#pragma once
// What the point-list and sample readers share: counts from a file limited to the heights
// buffer, x–z lists resampled into the heights, and the file's own date.
#include "importers/support/ByteReader.h"
#include "importers/ReaderCall.h"

#include <span>
#include <vector>

namespace rg {

// A count taken from a file, limited to the heights buffer; 0 for a count below 1.
int LimitedPointCount(long long count, int maxPoints);
// The same for the call's buffer; a count above it is noted as a cut (NotePointLimit).
int LimitedPointCount(ProfileReadCall& call, long long count);

// Notes that the file holds more points than the profile keeps: kept of filePoints (0 when not
// counted), the first ones, or every step-th one when step is above 1. The dispatcher says so in
// the log and the status bar once the file is loaded.
void NotePointLimit(ProfileReadCall& call, long long filePoints, int kept, long long step = 1);

// The same for a reader that stops at the limit with points left in the file, not counted.
void NoteCutAtLimit(ProfileReadCall& call, int kept);

// Refuses the file for points that are not numbers: invalid of points. Always false (count 0);
// the search ends and the dispatcher names the reason.
bool RefuseInvalidPoints(ProfileReadCall& call, long long invalid, long long points);
// Values that are not finite numbers.
long long CountInvalidValues(const double* values, long long count);

// Resamples the points into the call's heights and sets count and spacing. False (count 0)
// when fewer than 2 points, more than the buffer holds, or points that span no length; points
// that are not numbers refuse the file (RefuseInvalidPoints).
// tipRadiusUm above 0 compensates the stylus tip; 0 or below none.
bool StoreResampledPoints(ProfileReadCall& call, std::span<double> x, std::span<double> z, double tipRadiusUm);

// count signed 16-bit samples times factor into heights; false (nothing read) when fewer remain.
bool ReadScaledInt16Samples(ByteReader& in, int count, double factor, double* heights);

// The file's modification time, else the current time.
void SetFileDate(ProfileReadCall& call);

} // namespace rg
