// The binary PRF records: text-like separators between little-endian doubles, as laid out in
// WexmoorLayout.h. Every scan is bounded by the end of the file.
#include "importers/support/ByteReader.h"
#include "importers/wexmoor/PrfRecords.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "platform/core/Codec.h"
#include "platform/core/TextCase.h"

#include <cmath>

namespace rg {

namespace {

constexpr size_t kMaxRadiusUnitLength = 15;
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

long long TruncatedCount(double value) {
    if (!std::isfinite(value) || value < 0.0) return -1;
    if (value > 9.0e15) return -1;
    return static_cast<long long>(value);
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
    return true;
}

bool ReadPrfDataBinary(ByteReader& in, const PrfMessages& m, long long samples, long long step, bool checkEnd,
                       PrfSampleSink& sink) {
    // The whole sample block must be there before anything is taken from it.
    if (samples < 1 || static_cast<unsigned long long>(samples) > in.Remaining() / 4) {
        m.Show("Record 3: Error reading profile.");
        return false;
    }
    for (long long i = 0; i < samples; ++i) {
        std::int32_t sample = 0;
        in.Read(sample);
        if (i % step == 0) sink.Add(static_cast<double>(sample));
    }
    if (checkEnd) {
        std::string_view end;
        if (!in.Skip(5) || !ReadText(in, 5, end) || end.substr(0, 3) != wexmoor::kEndOfFile) {
            m.Show("Record 3: Error reading profile.");
            return false;
        }
    }
    return true;
}

} // namespace rg
