// The binary PRF records: text-like separators between little-endian doubles, as laid out in
// WexmoorLayout.h. Every scan is bounded by the end of the file.
#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/wexmoor/PrfRecords.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "platform/core/Codec.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

constexpr size_t kMaxRadiusUnitLength = 15;
constexpr size_t kEndBytes = 10;  // after the samples: the end of record 3 and the end of the file
constexpr size_t kMaxScanToAxisName = 256;

bool ReadChar(ByteReader& in, char& c) {
    std::string_view b;
    if (!in.ReadBytes(1, b)) return false;
    c = b[0];
    return true;
}

bool ReadText(ByteReader& in, size_t n, std::string_view& text) { return in.ReadBytes(n, text); }

bool Expect(ByteReader& in, std::string_view word, bool ignoreCase = false) {
    std::string_view got;
    if (!in.ReadBytes(word.size(), got)) return false;
    return ignoreCase ? EqualsNoCase(got, word) : got == word;
}

// Bytes up to (and consuming) the terminator; false at the end of the file or past maxLength.
bool ReadUpTo(ByteReader& in, char terminator, size_t maxLength, std::string& text) {
    text.clear();
    char c = 0;
    while (ReadChar(in, c)) {
        if (c == terminator) return true;
        if (text.size() >= maxLength) return false;
        text.push_back(c);
    }
    return false;
}

// Moves past the next occurrence of the word; false when the file ends first.
bool SkipPast(ByteReader& in, std::string_view word) {
    size_t matched = 0;
    char c = 0;
    while (ReadChar(in, c)) {
        if (c == word[matched]) {
            if (++matched == word.size()) return true;
        } else {
            matched = (c == word[0]) ? 1 : 0;
        }
    }
    return false;
}

// A constant count: a whole number within 0..limit (a real number in the file).
bool ReadConstantCount(ByteReader& in, int minimum, int maximum, int& count) {
    double n = 0.0;
    if (!in.Skip(1) || !in.Read(n)) return false;
    if (!std::isfinite(n) || n < minimum || n > maximum) return false;
    count = static_cast<int>(n);
    return true;
}

bool ReadConstants(ByteReader& in, int count, std::vector<double>& constants) {
    constants.clear();
    for (int i = 0; i < count; ++i) {
        double c = 0.0;
        if (!in.Skip(1) || !in.Read(c)) return false;
        constants.push_back(c);
    }
    return true;
}

// Constants that are all finite numbers; false after the record's message and the one that
// names the first that is not.
bool FiniteConstants(const PrfMessages& m, const std::vector<double>& constants, const char* kind) {
    for (size_t i = 0; i < constants.size(); ++i)
        if (!std::isfinite(constants[i])) {
            m.Show("Record2: Invalid calibration constants.");
            return m.Finite(FormatC("Record2: %s calibration constant %zu", kind, i + 1), constants[i]);
        }
    return true;
}

long long TruncatedCount(double value) {
    if (!std::isfinite(value) || value < 0.0) return -1;
    if (value > 9.0e15) return -1;
    return static_cast<long long>(value);
}

// The axis block's scale, named where it is not a finite number (after the record's message).
void NameAxisScale(const PrfMessages& m, const PrfAxisInfo& axis, const char* name) {
    m.Finite(FormatC("the %s axis scale", name), axis.scale);
}

} // namespace

bool ReadPrfAxisBinary(ByteReader& in, const PrfMessages& m, PrfAxisInfo& axis, bool& typeShown) {
    typeShown = false;
    char type = 0;
    if (!in.Skip(1) || !ReadChar(in, type)) return false;
    if (wexmoor::kAxisDataTypes.find(type) == std::string_view::npos) {
        m.Show("GetAxisInfo: Invalid data type.");
        typeShown = true;
        return false;
    }
    axis.dataType = type;
    double count = 0.0, scale = 0.0;
    if (!in.Skip(1) || !in.Read(count) || !in.Skip(1)) return false;
    if (!ReadUpTo(in, ' ', wexmoor::kMaxUnitLength, axis.unit)) return false;
    if (!in.Read(scale) || !in.Skip(1) || !ReadChar(in, axis.kind) || !in.Skip(2)) return false;
    axis.count = TruncatedCount(count);
    axis.scale = scale;
    return axis.count >= 0 && std::isfinite(scale);
}

bool ReadPrfHeaderBinary(ByteReader& in, const PrfMessages& m, PrfRecord1& r) {
    char variant = 0, version = 0;
    if (!ReadChar(in, variant)) return false;
    if (variant == wexmoor::kAsciiVariant) {
        m.Show("ASCII data found.");
        return false;
    }
    if (!in.Skip(1) || !ReadChar(in, version)) return false;
    if (version != wexmoor::kBinaryVersion) {
        m.Show("Invalid version.");
        return false;
    }
    r.version = version - '0';
    std::string_view name;
    double number = 0.0;
    if (!in.Skip(2) || !ReadText(in, wexmoor::kAsciiNameLength, name) || !in.Skip(1) || !in.Read(number) ||
        !in.Skip(1))
        return false;
    if (!Expect(in, wexmoor::kPrfWord, true)) return false;  // the summary alone
    r.identification = PrfIdentification(DecodeFileText(name.substr(0, name.find('\0'))), number);

    std::string_view axisName;
    if (!in.Skip(2) || !ReadText(in, 2, axisName)) return false;
    bool typeShown = false;
    if (axisName == wexmoor::kXAxis) {
        if (!ReadPrfAxisBinary(in, m, r.x, typeShown)) {
            if (!typeShown) m.Show("Could not load X axis info.");
            NameAxisScale(m, r.x, "x");
            return false;
        }
        if (!ReadText(in, 2, axisName)) return false;
    } else {
        r.x = PrfAxisInfo{};
        r.x.count = -1;  // taken from the z axis below
    }
    if (axisName != wexmoor::kZAxis) {
        m.Show("Could not find Z info.");
        return false;
    }
    if (!ReadPrfAxisBinary(in, m, r.z, typeShown) || r.z.count < 1) {
        if (!typeShown) m.Show("Could not load Z axis info.");
        NameAxisScale(m, r.z, "z");
        return false;
    }
    if (r.x.count < 0) r.x = PrfAxisInfo{r.z.count, r.z.unit, 1.0, 'D', r.z.dataType};
    return in.Skip(5);  // end of record 1
}

bool ReadPrfParametersBinary(ByteReader& in, const PrfMessages& m, PrfRecord2& r) {
    if (!Expect(in, wexmoor::kStylusRadius)) {
        m.Show("Record2: Could not find stylus radius.");
        return false;
    }
    double radius = 0.0;
    std::string unit;
    if (!in.Skip(1) || !in.Read(radius) || !in.Skip(1) || !ReadUpTo(in, '\r', kMaxRadiusUnitLength, unit) ||
        !in.Skip(1)) {
        m.Show("Record2: Could not find stylus radius.");
        return false;
    }
    r.radiusUm = radius * wexmoor::RadiusUnitFactor(unit);
    if (!Expect(in, wexmoor::kSpacing)) {
        m.Show("Record2: Could not find spacing.");
        return false;
    }
    if (!in.Skip(1) || !Expect(in, wexmoor::kXAxis)) {
        m.Show("Record2: Spacing not in 'X' direction.");
        return false;
    }
    if (!in.Skip(1) || !in.Read(r.spacing)) {
        m.Show("Record2: Could not find spacing.");
        return false;
    }
    if (!m.Finite("Record2: the spacing", r.spacing)) return false;

    std::string_view word;
    if (!in.Skip(2) || !ReadText(in, 3, word)) {
        m.Show("Record2: Could not find calibration constants.");
        return false;
    }
    if (word == wexmoor::kEndOfRecord) return true;  // no calibration
    if (word != wexmoor::kMap) {
        m.Show("Record2: Could not find calibration constants.");
        return false;
    }
    double mapNumber = 0.0;
    if (!in.Skip(1) || !in.Read(mapNumber) || !in.Skip(1) || !Expect(in, wexmoor::kZAxis) || !in.Skip(1) ||
        !Expect(in, wexmoor::kZAxis)) {
        m.Show("Record2: Invalid calibration constants.");
        return false;
    }
    int n = 0;
    if (!ReadConstantCount(in, 1, wexmoor::kMaxHeightConstants, n)) {
        m.Show("Record2: Invalid number of calibration constants.");
        return false;
    }
    if (!ReadConstants(in, n, r.heightMap)) {
        m.Show("Record2: Invalid calibration constants.");
        return false;
    }
    if (!FiniteConstants(m, r.heightMap, "height")) return false;

    if (!in.Skip(2) || !ReadText(in, 3, word)) {
        m.Show("Record2: Could not find X calibration constants.");
        return false;
    }
    if (word == "COM") {  // a comment line, then the end of the record and its line end
        if (!SkipPast(in, "\nEOR") || !in.Skip(2)) {
            m.Show("Record2: Could not find X calibration constants.");
            return false;
        }
        return true;
    }
    if (word == "OR\r") return in.Skip(1);  // the end of the record met one byte early
    if (word == wexmoor::kEndOfRecord) return in.Skip(2);
    if (word != wexmoor::kMap) {
        m.Show("Record2: Could not find X calibration constants.");
        return false;
    }
    std::string skipped;
    if (!in.Skip(1) || !in.Read(mapNumber) || !in.Skip(1) || !ReadUpTo(in, 'C', kMaxScanToAxisName, skipped) ||
        !in.Skip(1) || !in.Skip(1) || !Expect(in, wexmoor::kXAxis)) {
        m.Show("Record2: Could not find X calibration constants.");
        return false;
    }
    int count = 0;
    if (!ReadConstantCount(in, 0, wexmoor::kMaxXConstants, count)) {
        m.Show("Record2: Invalid number of calibration constants.");
        return false;
    }
    if (!ReadConstants(in, count, r.xMap) || !in.Skip(2) || !SkipPast(in, wexmoor::kEndOfRecord) || !in.Skip(2)) {
        m.Show("Record2: Could not find X calibration constants.");
        return false;
    }
    return FiniteConstants(m, r.xMap, "x");
}

bool ReadPrfDataBinary(ByteReader& in, const PrfMessages& m, long long samples, long long step, PrfSampleSink& sink) {
    // The samples are followed by the end of their record and 5 bytes that begin with "EOF": the
    // z count is held to the samples between them, so that neither those bytes are taken for
    // samples nor samples left out.
    const size_t remaining = in.Remaining();
    std::string_view last, end;
    ByteReader tail = in;
    const bool ended = remaining >= kEndBytes && tail.Seek(in.Size() - 5) && ReadText(tail, 5, last) &&
                       last.substr(0, 3) == wexmoor::kEndOfFile;
    const bool whole =
        samples >= 1 && static_cast<unsigned long long>(samples) <= (remaining - std::min(remaining, kEndBytes)) / 4;
    ByteReader after = in;
    const bool endFollows = whole && after.Skip(static_cast<size_t>(samples) * 4 + 5) && ReadText(after, 5, end) &&
                            end.substr(0, 3) == wexmoor::kEndOfFile;
    if (!endFollows) {
        m.Show("Record 3: Error reading profile.");
        // With the end records where the file ends, the samples between are what the count
        // must be; a file cut shorter has no such place.
        if (ended && (remaining - kEndBytes) % 4 == 0)
            return m.RefuseCount("Record 3: the z axis count", samples, static_cast<long long>((remaining - kEndBytes) / 4));
        if (m.call)
            RefuseField(*m.call, FieldAt{"Record 3: the z axis count"}, FormatC("%lld", samples),
                        FormatC("needs %lld bytes of samples and end records, the file holds %zu after record 2",
                                samples * 4 + static_cast<long long>(kEndBytes), remaining));
        return false;
    }
    for (long long i = 0; i < samples; ++i) {
        std::int32_t sample = 0;
        in.Read(sample);
        if (i % step == 0) sink.Add(static_cast<double>(sample));
    }
    return true;
}

} // namespace rg
