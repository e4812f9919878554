/*
 * Helpers shared by the readers: capping file counts, resampling x–z lists, reading scaled 16-bit
 * samples, and setting the date.
 */
#include "importers/PointListOutput.h"

#include "analysis/numeric/Resample.h"
#include "importers/DateTexts.h"

namespace rg {

// For example, 12000 with maxPoints 8000 gives 8000, 500 gives 500, and 0 or a negative count
// gives 0.
int LimitedPointCount(long long count, int maxPoints) {
    if (count < 1 || maxPoints < 1) return 0;
    return count > maxPoints ? maxPoints : static_cast<int>(count);
}

bool StoreResampledPoints(ProfileReadCall& call, std::vector<double>& x, std::vector<double>& z,
                          double tipRadiusUm) {
    // Reset first, so every failure path leaves count 0 and spacing 0.
    call.count = 0;
    call.spacing = 0.0;
    if (x.size() != z.size() || x.size() < 2 || x.size() > static_cast<size_t>(call.maxPoints)) return false;
    const int n = static_cast<int>(x.size());
    call.count = ResampleEquallySpaced(x.data(), z.data(), call.heights, n, call.maxPoints, call.spacing, tipRadiusUm);
    // Success means the resampler produced at least 2 heights.
    return call.count >= 2;
}

bool ReadScaledInt16Samples(ByteReader& in, int count, double factor, double* heights) {
    // Checked before any read; Remaining()/2 rounds down, so an odd trailing byte is never used as
    // half a sample.
    if (count < 0 || in.Remaining() / 2 < static_cast<size_t>(count)) return false;
    for (int i = 0; i < count; ++i) {
        int16_t sample = 0;
        in.Read(sample);
        heights[i] = sample * factor;
    }
    return true;
}

void SetFileDate(ProfileReadCall& call) {
    if (!FileDateText(call.path, call.date)) CurrentDateText(call.date);
}

} // namespace rg
