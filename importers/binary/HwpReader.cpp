#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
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
    std::string_view pointsText;  // the count's text, and the key of its line
    std::string_view pointsKey;
    double xFactor = 1.0;
    double zFactor = 1.0;
};

// The blank-separated words of a header line, views into the file's bytes (tabs, carriage
// returns and zero bytes part them too).
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    const auto parts = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; };
    while (i < line.size()) {
        while (i < line.size() && parts(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !parts(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The scale of an axis line, times 0.001 for the unit "nm"; false after refusing the file for a
// scale that is no finite number.
bool UnitScale(ProfileReadCall& call, std::string_view bytes, const std::vector<std::string_view>& words, double& scale) {
    scale = 1.0;
    if (words.size() > 4 && !FieldScaleOrRefuse(call, FieldAt{words[0], bytes}, words[4], scale)) return false;
    if (words.size() > 3 && EqualsNoCase(words[3], "nm")) scale *= 0.001;
    return true;
}

// The values of an axis line; false after refusing the file for one that does not read whole.
bool TakeAxisLine(ProfileReadCall& call, std::string_view bytes, std::string_view line, HwpAxes& axes) {
    const bool cx = line.starts_with("CX"), cz = line.starts_with("CZ"), cs = line.starts_with("CS");
    if (!cx && !cz && !cs) return true;
    const std::vector<std::string_view> words = Words(line);
    const bool absolute = words.size() > 1 && EqualsNoCase(words[1], "A");
    if (cx) axes.hasX = true;
    if (cz || cs) axes.hasZ = true;
    if (cs && words.size() > 3 && words[3] == "no") axes.skipAfterPoint = true;
    if (!absolute) return true;
    if (words.size() > 2) {
        if (!FieldWholeOrRefuse(call, FieldAt{words[0], bytes}, words[2], axes.points)) return false;
        axes.pointsText = words[2];
        axes.pointsKey = words[0];
    }
    if (cx) return UnitScale(call, bytes, words, axes.xFactor);
    if (cz) return UnitScale(call, bytes, words, axes.zFactor);
    return true;
}

// One header line up to its line feed, a view into the bytes; false when the file ends before
// the group's end line.
bool ReadHeaderLine(std::string_view bytes, TextScanner& in, std::string_view& line) {
    const size_t start = in.Position();
    std::string unused;
    if (!ReadToDelimiter(in, unused, kHeaderLineChars, '\n', false, true)) return false;
    line = bytes.substr(start, in.Position() - start);
    return true;
}

} // namespace

bool ReadHwpFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    TextScanner in(bytes);
    std::string_view line;
    HwpAxes axes;
    for (;;) {
        if (!ReadHeaderLine(bytes, in, line)) return false;
        if (!line.empty() && line[0] == kGroupEnd) break;
        if (!TakeAxisLine(call, bytes, line, axes)) return false;
    }
    std::string date, time;
    for (;;) {
        if (!ReadHeaderLine(bytes, in, line)) return false;
        if (!line.empty() && line[0] == kGroupEnd) break;
        const std::vector<std::string_view> words = Words(line);
        if (line.find("DATE") != std::string::npos && words.size() > 1) date = words[1];
        if (line.find("TIME") != std::string::npos && words.size() > 1) time = words[1];
    }
    // Without x values there is nothing to place the heights at.
    if (!axes.hasZ || !axes.hasX) return false;
    const size_t pointBytes = 16 + (axes.skipAfterPoint ? 4 : 0);
    const std::string_view pointData = bytes.substr(in.Position());
    // The points are the rest of the file, as many as the count states.
    if (axes.points >= 2 && !CountHeldOrRefuse(call, FieldAt{axes.pointsKey, bytes}, axes.points, pointData.size(),
                                               pointBytes, 0, axes.pointsText))
        return false;
    const int count = LimitedPointCount(call, axes.points);
    if (count < 2) return false;
    const size_t n = static_cast<size_t>(count);
    ByteReader points(pointData);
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
