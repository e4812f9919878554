/*
 * Shared steps of the point-list and sample readers: limiting counts to the heights buffer and
 * noting cuts in the load findings. Other steps refuse files with non-finite points, resample x–z
 * lists into the heights, read scaled 16-bit samples and set the date. Findings set here are read
 * by the dispatcher after loading; refusals also zero the call's count.
 */
#include "importers/support/PointListOutput.h"

#include "analysis/numeric/Resample.h"
#include "importers/support/DateTexts.h"

#include <cmath>

namespace rg {

int LimitedPointCount(long long count, int maxPoints) {
    if (count < 1 || maxPoints < 1) return 0;
    // Example: 5000 points for a 4096 buffer keeps 4096; 0 or a negative count keeps none.
    return count > maxPoints ? maxPoints : static_cast<int>(count);
}

int LimitedPointCount(ProfileReadCall& call, long long count) {
    const int kept = LimitedPointCount(count, call.maxPoints);
    // Only a real cut is noted; a count that fits, or one of 0 kept, leaves the findings
    // untouched.
    if (count > kept && kept > 0) NotePointLimit(call, count, kept);
    return kept;
}

void NotePointLimit(ProfileReadCall& call, long long filePoints, int kept, long long step) {
    LoadFindings& f = call.context.findings;
    f.limited = true;
    f.keptPoints = kept;
    f.filePoints = filePoints > 0 ? filePoints : 0;
    // Steps of 1 or less are stored as 1, meaning the first kept points rather than a thinning.
    f.step = step > 1 ? step : 1;
}

// A filePoints of 0 tells the dispatcher that the file's total was not counted.
void NoteCutAtLimit(ProfileReadCall& call, int kept) { NotePointLimit(call, 0, kept); }

bool RefuseInvalidPoints(ProfileReadCall& call, long long invalid, long long points) {
    call.count = 0;
    // The refused mark together with the invalid and total counts lets the dispatcher name the
    // reason.
    call.context.findings.refused = true;
    call.context.findings.invalidPoints = invalid;
    call.context.findings.points = points;
    return false;
}

long long CountInvalidValues(const double* values, long long count) {
    long long invalid = 0;
    for (long long i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) ++invalid;
    return invalid;
}

bool StoreResampledPoints(ProfileReadCall& call, std::span<double> x, std::span<double> z, double tipRadiusUm) {
    call.count = 0;
    call.spacing = 0.0;
    // Mismatched lengths, fewer than 2 points or too many are a plain false with count 0, not a
    // refusal, so the search of the chain goes on.
    if (x.size() != z.size() || x.size() < 2 || x.size() > static_cast<size_t>(call.maxPoints)) return false;
    const int n = static_cast<int>(x.size());
    long long invalid = 0;
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(x[static_cast<size_t>(i)]) || !std::isfinite(z[static_cast<size_t>(i)])) ++invalid;
    // Any single non-finite x or z refuses the whole file before resampling starts.
    if (invalid > 0) return RefuseInvalidPoints(call, invalid, n);
    // The resampler's return is the new count and it sets the spacing; fewer than 2 resampled
    // points is a failure.
    call.count = ResampleEquallySpaced(x.data(), z.data(), call.heights, n, call.maxPoints, call.spacing, tipRadiusUm);
    return call.count >= 2;
}

bool ReadScaledInt16Samples(ByteReader& in, int count, double factor, double* heights) {
    // Dividing Remaining() by 2 avoids overflow of count times 2, and the test comes before any
    // read, so nothing is consumed on failure.
    if (count < 0 || in.Remaining() / 2 < static_cast<size_t>(count)) return false;
    for (int i = 0; i < count; ++i) {
        int16_t sample = 0;
        in.Read(sample);
        heights[i] = sample * factor;
    }
    return true;
}

void SetFileDate(ProfileReadCall& call) {
    // The current time is taken when the file date cannot be had.
    if (!FileDateText(call.path, call.date)) CurrentDateText(call.date);
}

} // namespace rg
