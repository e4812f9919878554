#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <string>
#include <vector>

namespace rg {

namespace {

constexpr size_t kHeaderLineChars = 2047;
constexpr char kGroupEnd = '\x03';

struct HwpAxes {
    bool hasX = false;
    bool hasZ = false;
    bool skipAfterPoint = false;  // a "CS ... no" line: 4 bytes follow every point
    long long points = 0;
    double xFactor = 1.0;
    double zFactor = 1.0;
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string rest = line;
    for (char& c : rest)
        if (c == '\t' || c == '\r') c = ' ';
    SplitIntoTokens(rest, ' ', words);
    return words;
}

double UnitScale(const std::vector<std::string>& words) {
    double scale = words.size() > 4 ? AtoF(words[4]) : 1.0;
    if (words.size() > 3 && EqualsNoCase(words[3], "nm")) scale *= 0.001;
    return scale;
}

void TakeAxisLine(const std::string& line, HwpAxes& axes) {
    const bool cx = line.rfind("CX", 0) == 0, cz = line.rfind("CZ", 0) == 0, cs = line.rfind("CS", 0) == 0;
    if (!cx && !cz && !cs) return;
    const std::vector<std::string> words = Words(line);
    const bool absolute = words.size() > 1 && EqualsNoCase(words[1], "A");
    if (cx) axes.hasX = true;
    if (cz || cs) axes.hasZ = true;
    if (cs && words.size() > 3 && words[3] == "no") axes.skipAfterPoint = true;
    if (!absolute) return;
    if (words.size() > 2) axes.points = AtoI(words[2]);
    if (cx) axes.xFactor = UnitScale(words);
    if (cz) axes.zFactor = UnitScale(words);
}

// One header line up to its line feed; false when the file ends before the group's end line.
bool ReadHeaderLine(TextScanner& in, std::string& line) {
    return ReadToDelimiter(in, line, kHeaderLineChars, '\n', false, true);
}

} // namespace

bool ReadHwpFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    TextScanner in(bytes);
    std::string line;
    HwpAxes axes;
    for (;;) {
        if (!ReadHeaderLine(in, line)) return false;
        if (!line.empty() && line[0] == kGroupEnd) break;
        TakeAxisLine(line, axes);
    }
    std::string date, time;
    for (;;) {
        if (!ReadHeaderLine(in, line)) return false;
        if (!line.empty() && line[0] == kGroupEnd) break;
        const std::vector<std::string> words = Words(line);
        if (line.find("DATE") != std::string::npos && words.size() > 1) date = words[1];
        if (line.find("TIME") != std::string::npos && words.size() > 1) time = words[1];
    }
    // Without x values there is nothing to place the heights at.
    if (!axes.hasZ || !axes.hasX) return false;
    const int count = LimitedPointCount(call, axes.points);
    if (count < 2) return false;
    const size_t n = static_cast<size_t>(count);
    const size_t pointBytes = 16 + (axes.skipAfterPoint ? 4 : 0);
    ByteReader points(std::string_view(bytes).substr(in.Position()));
    if (points.Remaining() / pointBytes < n) return false;
    std::vector<double> x(n), z(n);
    for (size_t i = 0; i < n; ++i) {
        double xv = 0.0, zv = 0.0;
        points.Read(xv);
        points.Read(zv);
        if (axes.skipAfterPoint) points.Skip(4);
        x[i] = xv * axes.xFactor;
        z[i] = zv * axes.zFactor;
    }
    if (!StoreResampledPoints(call, x, z, -1.0)) return false;
    if (date.empty() && time.empty()) SetFileDate(call);
    else call.date = DecodeFileText(date + " - " + time);
    return true;
}

} // namespace rg
