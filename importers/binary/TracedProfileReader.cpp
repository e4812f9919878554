#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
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

// The text after "=" of the next line; false when the line has none.
bool ValueLine(TextScanner& in, std::string& value) {
    std::string line;
    if (!in.ReadLine(line, kLineChars)) return false;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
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
    // The rest of the section line and one more line, then points, spacing (mm) and height factor.
    std::string points, spacing, factor;
    if (!in.ReadLine(line, kLineChars) || !in.ReadLine(line, kLineChars) || !ValueLine(in, points) ||
        !ValueLine(in, spacing) || !ValueLine(in, factor) || !in.ReadLine(line, kLineChars))
        return false;
    const int count = LimitedPointCount(call, AtoI(points));
    ByteReader samples(std::string_view(bytes).substr(in.Position()));
    if (count < 1 || !ReadScaledInt16Samples(samples, count, AtoF(factor), call.heights)) return false;
    call.spacing = AtoF(spacing) * 1000.0;
    call.count = count;
    SetFileDate(call);
    return true;
}

} // namespace rg
