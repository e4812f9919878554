#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <cstdint>
#include <string>

namespace rg {

namespace {

constexpr size_t kLineChars = 1023;

// Moves past the next "[name]" and gives its name; false at the end of the file.
bool NextSectionName(TextScanner& in, std::string& name) {
    char c = 0;
    do {
        if (!in.GetChar(c)) return false;
    } while (c != '[');
    name.clear();
    for (;;) {
        if (!in.GetChar(c)) return false;
        if (c == ']') return true;
        name.push_back(c);
    }
}

// The next line split at its "=": the key before it (trimmed) and the value after it, views into
// the text; false when the line has none.
bool ValueLine(TextScanner& in, std::string_view& key, std::string_view& value) {
    std::string_view line;
    if (!in.ReadLineView(line, kLineChars)) return false;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = line.substr(0, eq);
    while (!key.empty() && IsSpaceChar(key.front())) key.remove_prefix(1);
    while (!key.empty() && IsSpaceChar(key.back())) key.remove_suffix(1);
    value = line.substr(eq + 1);
    return true;
}

} // namespace

bool ReadTracedProfileFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    TextScanner in(bytes);
    std::string name, line;
    do {
        if (!NextSectionName(in, name)) return false;
    } while (!EqualsNoCase(name, "~Traced Profile"));
    // The rest of the section line and one more line, then points, spacing (mm) and height factor,
    // each named by its key where a value does not read.
    std::string_view keys[3], values[3];
    if (!in.ReadLine(line, kLineChars) || !in.ReadLine(line, kLineChars)) return false;
    for (int i = 0; i < 3; ++i)
        if (!ValueLine(in, keys[i], values[i])) return false;
    if (!in.ReadLine(line, kLineChars)) return false;
    const auto at = [&](int i, const char* unnamed) { return FieldAt{keys[i].empty() ? unnamed : keys[i], bytes}; };
    long long points = 0;
    double spacingMm = 0.0, factor = 0.0;
    if (!FieldWholeOrRefuse(call, at(0, "the point count"), values[0], points) ||
        !FieldScaleOrRefuse(call, at(1, "the spacing"), values[1], spacingMm) ||
        !FieldScaleOrRefuse(call, at(2, "the height factor"), values[2], factor))
        return false;
    // The samples are the rest of the file, as many as the count states.
    const std::string_view sampleBytes = bytes.substr(in.Position());
    if (points >= 1 && !CountHeldOrRefuse(call, at(0, "the point count"), points, sampleBytes.size(), 2, 0, values[0]))
        return false;
    const int count = LimitedPointCount(call, points);
    ByteReader samples(sampleBytes);
    if (count < 1 || !ReadScaledInt16Samples(samples, count, factor, call.heights)) return false;
    call.spacing = spacingMm * 1000.0;
    call.count = count;
    SetFileDate(call);
    return true;
}

} // namespace rg
