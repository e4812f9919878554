#pragma once
// The record layout of the Wexmoor PRF and MOD profile files, shared by their readers and
// writers: record and key words, the order of the items, the units and the number texts the
// program writes. Numbers go through FormatC, which writes three exponent digits.
#include <string_view>

namespace rg::wexmoor {

// First byte of a PRF file: the variant. Both are characters ("0 2 …" and "1 2 …").
inline constexpr char kBinaryVariant = '0';
inline constexpr char kAsciiVariant = '1';
// The only binary version read; ASCII versions below 4 are read, 3 with an extra record.
inline constexpr char kBinaryVersion = '2';
inline constexpr int kAsciiVersionWritten = 2;
inline constexpr int kAsciiExtendedVersion = 3;
inline constexpr int kAsciiVersionLimit = 4;

inline constexpr std::string_view kPrfWord = "PRF";
inline constexpr std::string_view kModWord = "MOD";
inline constexpr std::string_view kEndOfRecord = "EOR";
inline constexpr std::string_view kEndOfFile = "EOF";

// Axes: x (CX) and heights (CZ). An axis line: name, data type, count, unit, scale, kind.
inline constexpr std::string_view kXAxis = "CX";
inline constexpr std::string_view kZAxis = "CZ";
inline constexpr std::string_view kAxisDataTypes = "ARIM";
inline constexpr char kAxisKindWritten = 'D';
inline constexpr size_t kMaxUnitLength = 3;

// Record 2 keys.
inline constexpr std::string_view kStylusRadius = "STYLUS_RADIUS";
inline constexpr std::string_view kSpacing = "SPACING";
inline constexpr std::string_view kMap = "MAP";
inline constexpr std::string_view kComment = "COMMENT";
// MAP 1 maps the raw heights (CZ CZ, up to four constants c1 … c4 of a power series);
// MAP 2 corrects x by a power series in the height (CZ CX, up to three constants).
inline constexpr int kHeightMap = 1;
inline constexpr int kXMap = 2;
inline constexpr int kMaxHeightConstants = 4;
inline constexpr int kMaxXConstants = 3;

// The ASCII file as the program writes it.
inline constexpr std::string_view kAsciiLine1 = "1 2";
inline constexpr size_t kAsciiNameLength = 6;            // of the file name, blanks and points as "_"
inline constexpr std::string_view kAsciiLine2Tail = " 0.000000 PRF";
inline constexpr std::string_view kAsciiXAxisFormat = "CX M %.6e MM %.6e D";  // count, spacing in mm
inline constexpr std::string_view kAsciiZAxisFormat = "CZ M %.6e MM %.6e D";  // count, height unit
inline constexpr double kAsciiHeightUnitMM = 1e-8;       // heights are integers of 1e-8 mm
inline constexpr double kAsciiHeightCountsPerUM = 100000.0;
inline constexpr std::string_view kAsciiStylusLine = "STYLUS_RADIUS 0.000000e+000 MM";
inline constexpr std::string_view kAsciiSpacingFormat = "SPACING CX %.6e MM";  // spacing in mm
inline constexpr std::string_view kAsciiHeightMapLine = "MAP 1.000000e+000 CZ CZ 1.000000e+000 1.000000e+000";
inline constexpr std::string_view kAsciiXMapLine = "MAP 2.000000e+000 CZ CX 1.000000e+000 0.000000e+000";

// The identification both variants and MOD build from the name and number of record 1.
inline constexpr std::string_view kIdentificationFormat = "%s_%d";

// The binary variant without height constants stores heights in 1/65536 of the axis unit.
inline constexpr double kBinaryRawHeightFactor = 1.0 / 65536.0;
// Binary samples: signed 32-bit little-endian, read in blocks of this many.
inline constexpr int kBinarySampleBlock = 8192;

// Stylus radius units of the binary record 2 and their factors to micrometres; any other unit
// leaves the value as it stands (micrometres).
struct RadiusUnit {
    std::string_view name;
    double toMicrometres;
};
inline constexpr RadiusUnit kRadiusUnits[] = {
    {"m", 1e6},      {"mm", 1000.0},   {"nm", 0.001},      {"pm", 1e-6},      {"in", 25400.0},
    {"min", 25.4},   {"uin", 0.0254},  {"nin", 2.54e-05},  {"pin", 2.54e-08},
};
inline double RadiusUnitFactor(std::string_view unit) {
    for (const RadiusUnit& u : kRadiusUnits)
        if (u.name == unit) return u.toMicrometres;
    return 1.0;
}

// The MOD file: line 1, line 2 (name word, number, "MOD"), two axis lines in millimetres, the
// end of record 1, the key lines of record 2 (only NUMBER_MOD_POINTS is read), the end of
// record 2, then n x values and n heights in millimetres, one per line, then EOR and EOF.
inline constexpr std::string_view kModLine1 = "1 2";
inline constexpr std::string_view kModWavinessLine2 = "RUGO_  0.000000e+000 MOD";
inline constexpr std::string_view kModLine2Format = "%s %.6e MOD";  // identification, 0
inline constexpr std::string_view kModXAxisFormat = "CX A %.6e MM %.6e D";
inline constexpr std::string_view kModZAxisFormat = "CZ A %.6e MM %.6e D";
inline constexpr std::string_view kModUnit = "MM";
inline constexpr std::string_view kModFilterMode = "FILTER_MODE";
inline constexpr std::string_view kModForm = "FORM";
inline constexpr std::string_view kModAssessmentLengthFormat = "ASSESSMENT_LENGTH %.6e MM";
inline constexpr std::string_view kModPointCountKey = "NUMBER_MOD_POINTS";
inline constexpr std::string_view kModPointCountFormat = "NUMBER_MOD_POINTS %.6e";
inline constexpr std::string_view kModAsphericCoeff = "ASPHERIC_COEFF";
inline constexpr std::string_view kModAsphericRadius = "ASPHERIC_RADIUS";
inline constexpr std::string_view kModAsphericK = "ASPHERIC_K";
inline constexpr std::string_view kModValueFormat = "%.6e";

} // namespace rg::wexmoor
