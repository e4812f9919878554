#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/FileIO.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace rg {

namespace {

constexpr size_t kStrHeaderBytes = 497;
constexpr int32_t kMissingSample = std::numeric_limits<int32_t>::min();  // 0x80000000

struct StrHeader {
    uint16_t heightExponent = 0;  // heights × 10^(E − 6)
    int16_t samples = 0;
    int32_t start = 0, end = 0;
    int16_t positionExponent = 0;  // positions × 10^(EX − 9)
};

bool ReadStrHeader(std::string_view bytes, StrHeader& h) {
    return bytes.size() >= kStrHeaderBytes && ReadLittleEndian(bytes, 2, h.heightExponent) &&
           ReadLittleEndian(bytes, 16, h.samples) && ReadLittleEndian(bytes, 85, h.start) &&
           ReadLittleEndian(bytes, 89, h.end) && ReadLittleEndian(bytes, 93, h.positionExponent);
}

bool ReadStrInt32(ByteReader& in, int32_t& value) { return in.Read(value); }

// Missing points get a height below the lowest valid one by the range of the valid heights.
// False when the file is short; any tells whether it holds a valid sample (without one nothing
// is filled in).
bool ReadStrSamples(ByteReader& in, int count, double factor, double* heights, bool& any) {
    const size_t first = in.Position();
    any = false;
    double lowest = 0.0, highest = 0.0;
    for (int i = 0; i < count; ++i) {
        int32_t v = 0;
        if (!ReadStrInt32(in, v)) return false;
        if (v == kMissingSample) continue;
        heights[i] = v * factor;
        if (!any || v < lowest) lowest = v;
        if (!any || v > highest) highest = v;
        any = true;
    }
    if (!any) return true;
    const double fill = factor * (2.0 * lowest - highest);
    in.Seek(first);
    for (int i = 0; i < count; ++i) {
        int32_t v = 0;
        ReadStrInt32(in, v);
        if (v == kMissingSample) heights[i] = fill;
    }
    return true;
}

} // namespace

double ScaleByPowerOfTen(double x, int p) {
    static constexpr double kPowers[] = {1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4,
                                         1e-3,  1e-2,  1e-1,  1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                         1e6,   1e7,   1e8,   1e9,   1e10,  1e11, 1e12};
    if (p >= -12 && p <= 12) return x * kPowers[p + 12];
    return x * std::pow(10.0, p);
}

bool ReadStrFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    call.count = 0;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    StrHeader h;
    if (!ReadStrHeader(bytes, h)) return false;
    if (h.samples < 1) return false;
    ByteReader in(bytes);
    in.Seek(kStrHeaderBytes);
    // The samples are the rest of the file, as many as the header states.
    if (!CountHeldOrRefuse(call, FieldAt{"the sample count at byte 16"}, h.samples, in.Remaining(), 4)) return false;
    const int count = LimitedPointCount(call, h.samples);
    const double factor = ScaleByPowerOfTen(1.0, static_cast<int>(h.heightExponent) - 6);
    bool anyValid = false;
    if (!ReadStrSamples(in, count, factor, call.heights, anyValid)) return false;
    // Only missing points: there is no valid height to place them below.
    if (!anyValid) return RefuseInvalidPoints(call, count, count);
    const int ex = h.positionExponent - 9;
    call.spacing = (ScaleByPowerOfTen(h.end, ex) - ScaleByPowerOfTen(h.start, ex)) * 1000.0 / h.samples;
    call.count = count;
    SetFileDate(call);
    return true;
}

} // namespace rg
