#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

namespace rg {

namespace {

struct RangeGain {
    double range;
    double gain;
    double lengthFactor;
};

// Exact comparison: the ranges are written as these numbers.
constexpr RangeGain kRangeGains[] = {
    {8, 0.001, 1}, {80, 0.01, 1}, {400, 0.05, 1}, {800, 0.1, 1}, {8000, 1, 1}, {3200, 0.01, 25.4},
    {0.2, 0.001, 1}, {2, 0.01, 1}, {20, 0.1, 1}, {200, 1, 1},
};

// The .MBD companion: the base name itself, or, when it ends in a digit, the base name cut by
// one character at a time (never the whole name) down to one character.
std::optional<std::filesystem::path> FindMbdCompanion(const std::filesystem::path& pip) {
    const PathParts parts = SplitPath(pip);
    const std::filesystem::path folder = parts.folder;
    const std::string& name = parts.name;
    if (name.empty()) return std::nullopt;
    if (!std::isdigit(static_cast<unsigned char>(name.back()))) return FindSiblingNoCase(folder, name + ".MBD");
    for (size_t length = name.size() - 1; length >= 1; --length)
        if (auto found = FindSiblingNoCase(folder, name.substr(0, length) + ".MBD")) return found;
    return std::nullopt;
}

// A line "<number> <word>" of the text samples: the number's text; false when the line has no
// number and word.
bool CountedLine(std::string_view line, std::string_view& number) {
    TextScanner words(line);
    std::string_view word;
    if (words.ScanTokenView(number, line.size()) != ScanResult::Ok) return false;
    return words.ScanTokenView(word, line.size()) == ScanResult::Ok;
}

// Samples as text: "<count> <word>", then one "<sample> <word>" per line, each number a whole
// number. A count above the sample lines, or below them, refuses the file with both counts.
bool ReadPipTextSamples(ProfileReadCall& call, int& count, long long& stated) {
    std::string text;
    if (!ReadTextFile(call.path, text)) return false;
    TextScanner in(text);
    std::string_view line, number;
    do {
        if (!in.ReadLineView(line, 35999)) return false;
    } while (IsBlankLine(line));
    if (!CountedLine(line, number)) return false;
    const FieldAt countField{"the count", text};
    if (!FieldWholeOrRefuse(call, countField, number, stated)) return false;
    const std::string_view countText = number;
    count = LimitedPointCount(stated, call.maxPoints);
    if (count < 1) return false;
    long long lines = 0;
    const FieldAt sampleLine{{}, text};
    while (in.ReadLineView(line, 35999)) {
        if (IsBlankLine(line)) continue;
        // A line of another kind ends the samples.
        if (!CountedLine(line, number)) break;
        long long sample = 0;
        if (!FieldWholeOrRefuse(call, sampleLine, number, sample)) return false;
        if (lines < count) call.heights[lines] = static_cast<double>(sample);
        ++lines;
    }
    return lines == stated || RefuseHeldCount(call, countField, countText, lines);
}

// Samples as binary: one byte, four 16-bit words (the fourth the count), then 16-bit samples, as
// many as the count states.
bool ReadPipBinarySamples(ProfileReadCall& call, std::string_view bytes, int& count, long long& stated) {
    ByteReader in(bytes);
    uint16_t words[4] = {};
    if (!in.Skip(1)) return false;
    for (uint16_t& w : words)
        if (!in.Read(w)) return false;
    stated = words[3];
    if (stated >= 1 && !CountHeldOrRefuse(call, FieldAt{"the sample count at byte 7"}, stated, in.Remaining(), 2))
        return false;
    count = LimitedPointCount(words[3], call.maxPoints);
    return count >= 1 && ReadScaledInt16Samples(in, count, 1.0, call.heights);
}

// The three numbers of the .MBD companion: range, a value that is not used, length (mm); false
// when it holds fewer, or (the file refused) when one does not read whole or a scale is not finite.
bool ReadMbdValues(ProfileReadCall& call, const std::filesystem::path& mbd, double& range, double& lengthMm) {
    std::string text;
    if (!ReadTextFile(mbd, text)) return false;
    TextScanner in(text);
    std::string_view words[3];
    for (std::string_view& w : words)
        if (in.ScanTokenView(w, 35999) != ScanResult::Ok) return false;
    // The companion's own name goes before a value of it that does not read.
    const MessageSubject subject(call.host(), mbd.filename().string());
    double unused = 0.0;
    return FieldScaleOrRefuse(call, FieldAt{"range", text}, words[0], range) &&
           FieldNumberOrRefuse(call, FieldAt{"second value", text}, words[1], unused) &&
           FieldScaleOrRefuse(call, FieldAt{"length", text}, words[2], lengthMm);
}

double GainForRange(Host& host, double range, double& lengthFactor) {
    lengthFactor = 1.0;
    for (const RangeGain& r : kRangeGains)
        if (r.range == range) {
            lengthFactor = r.lengthFactor;
            return r.gain;
        }
    const auto gain =
        PromptTypedNumber(host, FormatC("Unknown Range (%.0f) Enter the gain factor (0.01, 0.1, 1.0, ...):", range), "1.0");
    return gain ? *gain : 1.0;
}

} // namespace

bool ReadPipFile(ProfileReadCall& call) {
    std::string own;
    std::string_view bytes;
    if (!call.heights || !ReadReaderBytes(call, own, bytes)) return false;
    const auto mbd = FindMbdCompanion(call.path);
    double range = 0.0, lengthMm = 0.0;
    if (!mbd || !ReadMbdValues(call, *mbd, range, lengthMm)) return false;
    // The samples are read before the gain is asked, so that a file that cannot be used asks nothing.
    int count = 0;
    long long stated = 0;
    const bool ok = IsNonTextFile(call.path) ? ReadPipBinarySamples(call, bytes, count, stated)
                                             : ReadPipTextSamples(call, count, stated);
    if (!ok) return false;
    double lengthFactor = 1.0;
    const double gain = GainForRange(call.host(), range, lengthFactor);
    for (int i = 0; i < count; ++i) call.heights[i] *= gain;
    // The length is that of all the file's samples: a profile cut to the buffer keeps their
    // spacing rather than being stretched over the whole length.
    if (stated > count) NotePointLimit(call, stated, count);
    call.spacing = lengthMm * lengthFactor * 1000.0 / static_cast<double>(stated > count ? stated : count);
    call.count = count;
    SetFileDate(call);
    return true;
}

} // namespace rg
