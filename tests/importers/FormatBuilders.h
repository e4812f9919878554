#pragma once
// Files of the PRF, MOD and Ventaro 6/10 formats built from their layout tables, for tests that
// need variants the checked-in fixtures do not show (every record-2 ending, sizes at the
// decimation boundary, deleted directory entries).
#include "importers/binary/VentaroLayout.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace rg::test {

template <class T>
void AppendLittleEndian(std::string& out, T value) {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    out.append(reinterpret_cast<const char*>(raw), sizeof(T));
}

// The binary PRF variant: record 1 (name, number, axes), record 2 (stylus radius, spacing, the
// calibration maps with one of their endings), record 3 (int32 samples).
struct BinaryPrf {
    enum class Ending { NoCalibration, EndOfRecord, EarlyEnd, Comment, XMap };
    std::string name = "bprf01";
    double number = 7.0;
    bool xAxis = true;
    std::string zUnit = "mm";
    double zScale = 1e-3;
    double radius = 2.0;
    std::string radiusUnit = "um";
    double spacing = 0.001;  // in the z unit
    std::vector<double> heightMap;  // empty with Ending::NoCalibration
    std::vector<double> xMap;
    Ending ending = Ending::NoCalibration;
    std::vector<std::int32_t> samples;
    double countOverride = -1.0;  // the z count written, when not the number of samples

    static void Axis(std::string& out, const char* name, double count, const std::string& unit, double scale) {
        out += name;
        out += " M ";
        AppendLittleEndian(out, count);
        out += " " + unit + " ";
        AppendLittleEndian(out, scale);
        out += " D\r\n";
    }
    static void Constants(std::string& out, const std::vector<double>& c) {
        out += ' ';
        AppendLittleEndian(out, static_cast<double>(c.size()));
        for (double v : c) {
            out += ' ';
            AppendLittleEndian(out, v);
        }
    }

    std::string Bytes() const {
        const double count = countOverride >= 0.0 ? countOverride : static_cast<double>(samples.size());
        std::string out = "0 2\r\n";
        std::string six = name;
        six.resize(6, '_');
        out += six + " ";
        AppendLittleEndian(out, number);
        out += " PRF\r\n";
        if (xAxis) Axis(out, "CX", count, "mm", spacing);
        Axis(out, "CZ", count, zUnit, zScale);
        out += "EOR\r\n";
        out += "STYLUS_RADIUS ";
        AppendLittleEndian(out, radius);
        out += " " + radiusUnit + "\r\n";
        out += "SPACING CX ";
        AppendLittleEndian(out, spacing);
        if (ending == Ending::NoCalibration) {
            out += "\r\nEOR";  // samples follow at once
        } else {
            out += "\r\nMAP ";
            AppendLittleEndian(out, 1.0);
            out += " CZ CZ";
            Constants(out, heightMap);
            switch (ending) {
            case Ending::EndOfRecord: out += "\r\nEOR\r\n"; break;
            case Ending::EarlyEnd: out += "\nEOR\r\n"; break;  // one line-end byte short
            case Ending::Comment: out += "\r\nCOMMENT from the builder\nEOR\r\n"; break;
            case Ending::XMap:
                out += "\r\nMAP ";
                AppendLittleEndian(out, 2.0);
                out += " CZ CX";
                Constants(out, xMap);
                out += "\r\nEOR\r\n";
                break;
            default: break;
            }
        }
        for (std::int32_t s : samples) AppendLittleEndian(out, s);
        out += "EOR\r\nEOF\r\n";
        return out;
    }
};

// The ASCII PRF file as the program's writer lays it out: name, spacing in mm, heights in µm.
inline std::string AsciiPrfAsWritten(const std::string& name, double spacingMM, const std::vector<double>& heightsUm) {
    std::string six = name.substr(0, wexmoor::kAsciiNameLength);
    for (char& c : six)
        if (c == ' ' || c == '.') c = '_';
    const double n = static_cast<double>(heightsUm.size());
    std::string out = std::string(wexmoor::kAsciiLine1) + "\n";
    out += six + std::string(wexmoor::kAsciiLine2Tail) + "\n";
    out += FormatC(wexmoor::kAsciiXAxisFormat, n, spacingMM) + "\n";
    out += FormatC(wexmoor::kAsciiZAxisFormat, n, wexmoor::kAsciiHeightUnitMM) + "\n";
    out += std::string(wexmoor::kEndOfRecord) + "\n";
    out += std::string(wexmoor::kAsciiStylusLine) + "\n";
    out += FormatC(wexmoor::kAsciiSpacingFormat, spacingMM) + "\n";
    out += std::string(wexmoor::kAsciiHeightMapLine) + "\n";
    out += std::string(wexmoor::kAsciiXMapLine) + "\n";
    out += std::string(wexmoor::kEndOfRecord) + "\n";
    for (double h : heightsUm) {
        const double units = h * wexmoor::kAsciiHeightCountsPerUM;
        out += FormatC("%.0f", units < 0 ? -std::floor(-units + 0.5) : std::floor(units + 0.5)) + "\n";
    }
    out += std::string(wexmoor::kEndOfRecord) + "\n" + std::string(wexmoor::kEndOfFile) + "\n";
    return out;
}

// The MOD file as the waviness export lays it out: x and heights in millimetres.
inline std::string ModAsWritten(const std::vector<double>& xMM, const std::vector<double>& zMM) {
    const double n = static_cast<double>(xMM.size());
    const double step = xMM.size() > 1 ? xMM[1] - xMM[0] : 0.0;
    std::string out = std::string(wexmoor::kModLine1) + "\n" + std::string(wexmoor::kModWavinessLine2) + "\n";
    out += FormatC(wexmoor::kModXAxisFormat, n, step) + "\n";
    out += FormatC(wexmoor::kModZAxisFormat, n, 1.0) + "\n";
    out += std::string(wexmoor::kEndOfRecord) + "\n";
    out += std::string(wexmoor::kModFilterMode) + " 1\n" + std::string(wexmoor::kModForm) + " 0\n";
    out += FormatC(wexmoor::kModAssessmentLengthFormat, n * step) + "\n";
    out += FormatC(wexmoor::kModPointCountFormat, n) + "\n";
    out += std::string(wexmoor::kEndOfRecord) + "\n";
    for (double x : xMM) out += FormatC(wexmoor::kModValueFormat, x) + "\n";
    for (double z : zMM) out += FormatC(wexmoor::kModValueFormat, z) + "\n";
    out += std::string(wexmoor::kEndOfRecord) + "\n" + std::string(wexmoor::kEndOfFile) + "\n";
    return out;
}

// A Ventaro 6/10 file: directory entries (a leading 0x03 marks a deleted one), the end mark,
// and one slot per entry with its header fields and samples.
struct VentaroFile {
    struct Slot {
        std::string description;  // characters 0 … 61 of the entry
        std::string second;       // characters 62 … 71
        bool deleted = false;
        std::string identification;
        std::string date;
        float f = 0.001f;
        float scale = 1.0f;
        std::int16_t unitFlag = 0;
        std::int16_t length = 100;
        std::optional<std::int16_t> samplesField;  // none: the number of samples
        std::vector<std::int16_t> samples;
    };
    const ventaro::Layout* layout = &ventaro::kStp;
    std::vector<Slot> slots;
    bool endMark = true;

    std::string Bytes() const {
        const ventaro::Layout& l = *layout;
        std::string out((slots.size() + 1) * l.slotSize, '\0');
        for (size_t k = 0; k < slots.size(); ++k) {
            const Slot& s = slots[k];
            std::string entry = s.description;
            entry.resize(ventaro::kSecondFieldOffset, ' ');
            entry += s.second;
            if (s.deleted) entry[0] = static_cast<char>(ventaro::kDeletedEntry);
            out.replace(k * ventaro::kEntryBytes, std::min(entry.size(), ventaro::kEntryTextLimit), entry, 0,
                        std::min(entry.size(), ventaro::kEntryTextLimit));
            const size_t header = (k + 1) * l.slotSize;
            out.replace(header, s.identification.size(), s.identification);
            out.replace(header + ventaro::kDateOffset, s.date.size(), s.date);
            auto put = [&](size_t offset, auto value) {
                std::string bytes;
                AppendLittleEndian(bytes, value);
                out.replace(header + offset, bytes.size(), bytes);
            };
            put(ventaro::kTraverseFactorOffset, s.f);
            put(ventaro::kScaleOffset, s.scale);
            put(l.unitFlagOffset, s.unitFlag);
            put(l.lengthOffset, s.length);
            put(l.countOffset, s.samplesField.value_or(static_cast<std::int16_t>(s.samples.size())));
            for (size_t i = 0; i < s.samples.size(); ++i) put(ventaro::kSamplesOffset + 2 * i, s.samples[i]);
        }
        if (endMark && slots.size() < l.directoryEntries)
            out[slots.size() * ventaro::kEntryBytes] = static_cast<char>(ventaro::kEndOfDirectory);
        return out;
    }
};

} // namespace rg::test
