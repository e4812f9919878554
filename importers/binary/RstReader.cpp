#include "importers/binary/RstReader.h"

#include "importers/support/ByteReader.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <cstdint>

namespace rg {

namespace {

constexpr int kHeaderFields = 19;
constexpr size_t kFieldBytes = 2047;

struct RangeDivisor {
    int range;
    double divisor;
};

double FromTable(std::initializer_list<RangeDivisor> table, int range) {
    for (const RangeDivisor& r : table)
        if (r.range == range) return r.divisor;
    return -1.0;
}

} // namespace

double RstDivisor(int type, int range) {
    switch (type) {
    case 0:
        return FromTable({{0, 50}, {100, 50}, {200, 50}, {1, 100}, {500, 100}, {1000, 100}, {2, 250}, {2000, 250},
                          {5000, 250}, {4, 1000}, {50000, 1000}},
                         range);
    case 1: return FromTable({{200, 25}, {1000, 50}, {3, 250}}, range);
    case 5:
    case 17: return FromTable({{0, 10000}}, range);
    case 15: return 10000.0;
    case 11:
        return FromTable({{0, 50}, {1, 100}, {2, 250}, {3, 500}, {4, 1000}, {5, 2500}, {6, 5000}, {7, 10000}}, range);
    case 12: return FromTable({{0, 25}, {1, 50}, {2, 125}, {3, 250}, {4, 500}}, range);
    default: return 0.0;
    }
}

bool ReadRstFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderBytes(call, own, bytes)) return false;
    TextScanner in(bytes);
    std::string fields[kHeaderFields + 1];
    for (int i = 1; i <= kHeaderFields; ++i)
        if (!ReadToDelimiter(in, fields[i], kFieldBytes, ',', false, true)) return false;
    const double length = AtoF(fields[4]);
    const int range = AtoI(fields[5]);
    const int arm = AtoI(fields[6]);
    const int type = AtoI(fields[7]);
    const long long stated = AtoI(fields[13]);
    if (stated < 1) return false;

    double divisor = RstDivisor(type, range);
    Host& host = call.host();
    if (divisor == 0.0) host.Show(FormatC("Unknown type: %d.    Please contact Brevanta.", type));
    if (divisor < 0.0) host.Show("Unknown range. Please contact Brevanta");
    if (divisor <= 0.0) divisor = 1.0;
    if (arm == 1) host.Show("Arm length = 2.");

    const int count = LimitedPointCount(call, stated);
    ByteReader samples(bytes);
    if (!samples.Seek(in.Position())) return false;
    for (int i = 0; i < count; ++i) {
        int32_t sample = 0;
        if (!samples.Read(sample)) return false;
        call.heights[i] = sample / divisor;
    }
    call.spacing = length * 1000.0 / static_cast<double>(stated);
    call.count = count;
    SetFileDate(call);
    return true;
}

} // namespace rg
