/*
 * Reads a range-coded .RST profile: 19 comma-separated header fields, then signed 32-bit samples.
 * The header's zero bytes are blanked in a copy, and length, range, arm, type and count are taken
 * from fields 4, 5, 6, 7 and 13. RstDivisor turns type and range into the height divisor, and the
 * spacing spreads the stated length over the stated count.
 */
#include "importers/binary/RstReader.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cstdint>

namespace rg {

namespace {

// Fields are numbered from 1, as in the file, so the arrays below have one more slot and slot 0
// stays unused.
constexpr int kHeaderFields = 19;
constexpr size_t kFieldBytes = 2047;

struct RangeDivisor {
    int range;
    double divisor;
};

// Returns -1 when the range is not in the table, which RstDivisor's caller tells apart from 0
// (unknown type).
double FromTable(std::initializer_list<RangeDivisor> table, int range) {
    for (const RangeDivisor& r : table)
        if (r.range == range) return r.divisor;
    return -1.0;
}

} // namespace

// Example: type 11 with range 3 gives 500, type 1 with range 100 gives -1, type 7 gives 0, and
// type 15 gives 10000 whatever the range.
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
    // The fields (without their comma) as views into the header's text, zero bytes read as
    // blanks, so that a value that does not read is named on its line.
    size_t starts[kHeaderFields + 1] = {}, sizes[kHeaderFields + 1] = {};
    std::string field;
    for (int i = 1; i <= kHeaderFields; ++i) {
        starts[i] = in.Position();
        if (!ReadToDelimiter(in, field, kFieldBytes, ',', false, true)) return false;
        sizes[i] = field.size();
    }
    // The header copy starts at byte 0 of the file, so the offsets recorded while scanning also
    // index into the copy.
    std::string header(bytes.substr(0, in.Position()));
    std::replace(header.begin(), header.end(), '\0', ' ');
    std::string_view fields[kHeaderFields + 1];
    for (int i = 1; i <= kHeaderFields; ++i) fields[i] = std::string_view(header).substr(starts[i], sizes[i]);
    // Commas part the fields: none is a decimal mark.
    const auto at = [&header](const char* name) { return FieldAt{name, header}; };
    double length = 0.0;
    long long range = 0, arm = 0, type = 0, stated = 0;
    if (!FieldScaleOrRefuse(call, at("length"), fields[4], length, false) ||
        !FieldWholeOrRefuse(call, at("range"), fields[5], range) || !FieldWholeOrRefuse(call, at("arm"), fields[6], arm) ||
        !FieldWholeOrRefuse(call, at("type"), fields[7], type) || !FieldWholeOrRefuse(call, at("count"), fields[13], stated))
        return false;
    if (stated < 1) return false;
    // The samples are the rest of the file (and one byte), as many as the count states.
    ByteReader samples(bytes);
    if (!samples.Seek(in.Position()) ||
        !CountHeldOrRefuse(call, at("count"), stated, samples.Remaining(), 4, 0, fields[13]))
        return false;

    double divisor = RstDivisor(static_cast<int>(type), static_cast<int>(range));
    Host& host = call.host();
    if (divisor == 0.0) host.Show(FormatC("Unknown type: %d.    Please contact Brevanta.", static_cast<int>(type)));
    if (divisor < 0.0) host.Show("Unknown range. Please contact Brevanta");
    // Type 0 with an unlisted range shows only the range message, and an unlisted type shows only
    // the type message. Either way the samples are read as raw counts with a divisor of 1.
    if (divisor <= 0.0) divisor = 1.0;
    if (arm == 1) host.Show("Arm length = 2.");

    // The count may be cut below the stated one, but the spacing divides by the stated count.
    // Example: length 4 with 2000 stated gives a spacing of 2 for every point kept.
    const int count = LimitedPointCount(call, stated);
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
