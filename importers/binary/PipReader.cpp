#include "importers/binary/BinaryInstrumentReaders.h"

#include "importers/support/ByteReader.h"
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

// Samples as text: "<count> <word>", then one "<sample> <word>" per line.
bool ReadPipTextSamples(const std::filesystem::path& path, double* heights, int maxPoints, int& count,
                        long long& stated) {
    std::string text, word;
    if (!ReadTextFile(path, text)) return false;
    TextScanner in(text);
    long long n = 0;
    if (in.ScanInteger(n) != ScanResult::Ok || in.ScanToken(word) != ScanResult::Ok) return false;
    stated = n;
    count = LimitedPointCount(n, maxPoints);
    for (int i = 0; i < count; ++i) {
        long long sample = 0;
        if (in.ScanInteger(sample) != ScanResult::Ok || in.ScanToken(word) != ScanResult::Ok) return false;
        heights[i] = static_cast<double>(sample);
    }
    return count >= 1;
}

// Samples as binary: one byte, four 16-bit words (the fourth the count), then 16-bit samples.
bool ReadPipBinarySamples(std::string_view bytes, double* heights, int maxPoints, int& count, long long& stated) {
    ByteReader in(bytes);
    uint16_t words[4] = {};
    if (!in.Skip(1)) return false;
    for (uint16_t& w : words)
        if (!in.Read(w)) return false;
    stated = words[3];
    count = LimitedPointCount(words[3], maxPoints);
    return count >= 1 && ReadScaledInt16Samples(in, count, 1.0, heights);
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
    std::string mbdText;
    if (!mbd || !ReadTextFile(*mbd, mbdText)) return false;
    TextScanner companion(mbdText);
    double range = 0.0, unused = 0.0, lengthMm = 0.0;
    if (companion.ScanDouble(range) != ScanResult::Ok || companion.ScanDouble(unused) != ScanResult::Ok ||
        companion.ScanDouble(lengthMm) != ScanResult::Ok)
        return false;
    // The samples are read before the gain is asked, so that a file that cannot be used asks nothing.
    int count = 0;
    long long stated = 0;
    const bool ok = IsNonTextFile(call.path)
                        ? ReadPipBinarySamples(bytes, call.heights, call.maxPoints, count, stated)
                        : ReadPipTextSamples(call.path, call.heights, call.maxPoints, count, stated);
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
