#include "output/ProfileFileWriters.h"

#include "importers/support/DateTexts.h"
#include "importers/support/PathUtilities.h"
#include "importers/headers/PrLayout.h"
#include "importers/support/TextUtilities.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "output/ExportText.h"
#include "platform/core/Codec.h"
#include "platform/core/Host.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace rg {

namespace {

// The first n characters of a UTF-8 text (each becomes one byte of the Windows-1252 file).
std::string FirstCharacters(const std::string& text, std::size_t n) { return std::string(FirstUtf8Characters(text, n)); }

// Every format needs at least one height: a null array or a count below 1 makes each of the four
// text builders return nothing, and its writer then shows the failure message.
bool Writable(const ProfileFileData& d) { return d.heights != nullptr && d.count >= 1; }

// Day, month, four-digit year, hour and minute, each zero-padded and run together into twelve
// digits; tm_mon counts from 0 and tm_year from 1900, hence the +1 and +1900.
std::string SdfDateText(const std::tm& t) {
    return FormatC("%02d%02d%04d%02d%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour, t.tm_min);
}

void AppendLine(std::string& out, std::string_view line) {
    out += line;
    out += '\n';
}

// PRF heights are integers of a height unit, 1e-8 mm (1e-5 µm) as the format has it. Heights
// that would not fit 32 bits in that unit get a unit ten, a hundred … times coarser, which the
// CZ line states, so the file reads back right instead of wrapping.
struct PrfHeightUnit {
    // Both fields describe the same unit in two lengths; PrfUnitFor multiplies them by the same
    // factor of ten each step, so the CZ line and the counts always agree.
    double micrometres = 1.0 / wexmoor::kAsciiHeightCountsPerUM;
    double millimetres = wexmoor::kAsciiHeightUnitMM;
};

// Nothing for any NaN or infinite height, since no count could hold it. Otherwise each pass makes
// the unit ten times coarser until the largest magnitude over the unit, plus 1 for rounding, fits
// INT_MAX. Example with a 1e-5 µm unit: a 30000 µm height gives 3e9 counts, over 2147483647, so
// one pass makes the unit 1e-4 µm and the count 3e8.
std::optional<PrfHeightUnit> PrfUnitFor(const double* heights, int count) {
    double largest = 0.0;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(heights[i])) return std::nullopt;
        largest = std::fmax(largest, std::fabs(heights[i]));
    }
    PrfHeightUnit unit;
    for (int coarser = 0; largest / unit.micrometres + 1.0 > static_cast<double>(INT_MAX); ++coarser) {
        // Caps the loop at 321 tenfold steps; data that still does not fit then is refused rather
        // than written wrong.
        if (coarser > 320) return std::nullopt;
        unit.micrometres *= 10.0;
        unit.millimetres *= 10.0;
    }
    return unit;
}

// Halves away from zero: 0.5 added, and 1 taken off again for negative values, then truncated.
int PrfCount(double heightUM, double unitUM) {
    const double v = heightUM / unitUM;
    // Example: −2.5 units gives t = −2.0 − 1.0 = −3.0, truncated to −3; 2.5 gives 3.0 and 3; −2.4
    // gives −2.9 and −2.
    double t = v + 0.5;
    if (v < 0.0) t -= 1.0;
    return static_cast<int>(std::trunc(t));
}

bool Write(Host& host, std::string& path, ProfileFileFormat format, const std::optional<std::string>& text) {
    // The extension is forced before the text is checked, so the caller gets the forced path back
    // even when the builder refused the data and only the message is shown.
    path = ProfileFilePath(path, format);
    if (!text) {
        host.Show(kCouldNotWriteFile);
        return false;
    }
    return WriteExportFile(host, path, *text);
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm rather than a shared static one, so writers on different
    // threads do not overwrite each other's time.
    localtime_r(&now, &local);
    return local;
}

} // namespace

// Only the last extension counts and case is ignored: "a.PRF" is Prf, "a.sdf.bak" falls to the own
// format.
ProfileFileFormat ProfileFileFormatOf(const std::string& path) {
    const std::string extension = SplitPath(path).extension;
    if (EqualsNoCase(extension, ".sdf")) return ProfileFileFormat::Sdf;
    if (EqualsNoCase(extension, ".prf")) return ProfileFileFormat::Prf;
    if (EqualsNoCase(extension, ".pr")) return ProfileFileFormat::Pr;
    return ProfileFileFormat::Tarnwick;
}

// The path it returns reads back as the same format through ProfileFileFormatOf, since each case
// sets the extension that function looks for.
std::string ProfileFilePath(const std::string& path, ProfileFileFormat format) {
    switch (format) {
    case ProfileFileFormat::Sdf: return WithExtension(path, ".sdf");
    case ProfileFileFormat::Prf: return WithExtension(path, ".prf");
    case ProfileFileFormat::Pr: return WithExtension(path, ".pr");
    case ProfileFileFormat::Tarnwick: break;
    }
    return WithExtension(path, ".twk");
}

std::optional<std::string> TarnwickFileText(const ProfileFileData& d, const std::tm& now) {
    if (!Writable(d)) return std::nullopt;
    std::string text;
    // The reserve estimates 13 bytes per height line (a 12-wide field and a newline) over about
    // 128 bytes of header, so the text is not regrown while it is built.
    text.reserve(128 + static_cast<std::size_t>(d.count) * 13);
    AppendLine(text, "Tarnwick_Data 1.0");
    // The reader takes one line of at most 253 characters.
    AppendLine(text, "IDENTIFICATION: " + FirstCharacters(OnOneLine(d.identification), kTarnwickIdentificationLength));
    AppendLine(text, "DATE: " + FormatWrittenDateText(now));
    AppendLine(text, FormatC("SPACING_UM: %lf", d.spacingUM));
    AppendLine(text, FormatC("NUMBER_OF_POINTS: %d", d.count));
    AppendLine(text, "PROFILE_UM:");
    // Each number is padded on the left to 12 characters; one that is already 12 or longer is
    // written whole and unpadded, so no digits are ever cut.
    for (int i = 0; i < d.count; ++i) {
        std::string number;
        AppendFixed(number, d.heights[i], 6);
        if (number.size() < 12) text.append(12 - number.size(), ' ');
        text += number;
        text += '\n';
    }
    return text;
}

std::optional<std::string> SdfFileText(const ProfileFileData& d, const std::tm& now) {
    if (!Writable(d)) return std::nullopt;
    std::string text;
    text.reserve(256 + static_cast<std::size_t>(d.count) * 11);
    AppendLine(text, "aNIST-1.0");
    AppendLine(text, "ManufacID   = " + FirstCharacters(OnOneLine(d.identification), 10));
    AppendLine(text, "CreateDate  = " + SdfDateText(now));
    AppendLine(text, "ModDate     = " + SdfDateText(now));
    AppendLine(text, FormatC("NumPoints   = %d", d.count));
    AppendLine(text, "NumProfiles = 1");
    // Xscale is the spacing in metres (µm × 1e-6), and Zscale 1e-6 states that the heights below
    // are in µm.
    AppendLine(text, FormatC("Xscale      = %e", d.spacingUM * 1e-6));
    AppendLine(text, FormatC("Yscale      = %lf", 1.0));
    AppendLine(text, FormatC("Zscale      = %e", 1e-6));
    AppendLine(text, "Zresolution = -1");
    AppendLine(text, "Compression = 0");
    AppendLine(text, "DataType    = 7");
    AppendLine(text, "CheckType   = 0");
    // The lone "*" line separates the header keys from the height values, one per line, that
    // follow it.
    AppendLine(text, "*");
    for (int i = 0; i < d.count; ++i) {
        AppendFixed(text, d.heights[i], 6);
        text += '\n';
    }
    return text;
}

std::string PrfNameWord(const std::string& fileName) {
    // The name is cut by characters, not bytes. Only blanks, full stops and control bytes are
    // replaced; the bytes of a multi-byte UTF-8 character are all 0x80 or above and never match.
    // With six characters, "ab.c" becomes "ab_c__".
    std::string word = FirstCharacters(fileName, wexmoor::kAsciiNameLength);
    for (char& c : word)
        if (c == ' ' || c == '.' || (static_cast<unsigned char>(c) < 0x20)) c = '_';
    // Padding counts characters, so a name with multi-byte characters still ends up six characters
    // long, though it holds more bytes.
    const std::size_t characters = Utf8CharacterCount(word);
    if (characters < wexmoor::kAsciiNameLength) word.append(wexmoor::kAsciiNameLength - characters, '_');
    return word;
}

std::optional<std::string> PrfFileText(const ProfileFileData& d) {
    if (!Writable(d)) return std::nullopt;
    // A non-finite height or a unit that cannot be found leaves the data unwritable in PRF.
    const std::optional<PrfHeightUnit> unit = PrfUnitFor(d.heights, d.count);
    if (!unit) return std::nullopt;
    const double spacingMM = d.spacingUM / 1000.0;
    std::string text;
    text.reserve(512 + static_cast<std::size_t>(d.count) * 8);
    AppendLine(text, wexmoor::kAsciiLine1);
    AppendLine(text, PrfNameWord(d.fileName) + std::string(wexmoor::kAsciiLine2Tail));
    // The X and Z axis lines both carry the count as a double, then the spacing or the chosen unit
    // in millimetres; the heights follow as integer counts of that unit.
    AppendLine(text, FormatC(wexmoor::kAsciiXAxisFormat, static_cast<double>(d.count), spacingMM));
    AppendLine(text, FormatC(wexmoor::kAsciiZAxisFormat, static_cast<double>(d.count), unit->millimetres));
    AppendLine(text, wexmoor::kEndOfRecord);
    AppendLine(text, wexmoor::kAsciiStylusLine);
    AppendLine(text, FormatC(wexmoor::kAsciiSpacingFormat, spacingMM));
    AppendLine(text, wexmoor::kAsciiHeightMapLine);
    AppendLine(text, wexmoor::kAsciiXMapLine);
    AppendLine(text, wexmoor::kEndOfRecord);
    // 16 bytes hold any int in decimal with its sign (at most 11 characters), so to_chars always
    // has room here.
    char number[16];
    for (int i = 0; i < d.count; ++i) {
        const auto r = std::to_chars(number, number + sizeof number, PrfCount(d.heights[i], unit->micrometres));
        text.append(number, r.ptr);
        text += '\n';
    }
    AppendLine(text, wexmoor::kEndOfRecord);
    AppendLine(text, wexmoor::kEndOfFile);
    return text;
}

std::optional<std::string> PrFileText(const ProfileFileData& d) {
    // The resolution divides by the profile length.
    if (!Writable(d) || !(d.spacingUM > 0.0) || !std::isfinite(d.spacingUM)) return std::nullopt;
    std::string name = d.fileName;
    // Blanks around the name are removed before it goes into the first line.
    StripWhitespace(name);
    // The length is count × spacing: 1000 points at 0.5 µm give 0.5 mm, and the second line's
    // points per mm is then 1000 / 0.5 = 2000.
    const double lengthMM = d.count * d.spacingUM / 1000.0;
    std::string text;
    text.reserve(128 + static_cast<std::size_t>(d.count) * 11);
    AppendLine(text, FormatC(prformat::kLine1Format, name));
    AppendLine(text, FormatC(prformat::kLine2Format, lengthMM, d.count / lengthMM, d.count));
    for (int i = 0; i < d.count; ++i) {
        AppendFixed(text, d.heights[i], 6);
        text += '\n';
    }
    return text;
}

std::string TarnwickShortenedIdentificationText(const std::string& path, const std::string& identification) {
    // Counts characters as the Tarnwick builder cuts by characters: an identification of 300 gives
    // "<path> keeps the first 253 of the identification's 300 characters.", one of 253 or fewer
    // gives empty.
    const std::size_t characters = Utf8CharacterCount(identification);
    if (characters <= kTarnwickIdentificationLength) return {};
    return FormatC("%s keeps the first %d of the identification's %d characters.", path,
                   static_cast<int>(kTarnwickIdentificationLength), static_cast<int>(characters));
}

bool WriteTarnwickFile(Host& host, std::string& path, const ProfileFileData& data) {
    // Each writer reads the local time at its own call, so the file's date is the time it was
    // written.
    return Write(host, path, ProfileFileFormat::Tarnwick, TarnwickFileText(data, LocalNow()));
}

bool WriteSdfFile(Host& host, std::string& path, const ProfileFileData& data) {
    return Write(host, path, ProfileFileFormat::Sdf, SdfFileText(data, LocalNow()));
}

bool WritePrfFile(Host& host, std::string& path, const ProfileFileData& data) {
    return Write(host, path, ProfileFileFormat::Prf, PrfFileText(data));
}

bool WritePrFile(Host& host, std::string& path, const ProfileFileData& data) {
    return Write(host, path, ProfileFileFormat::Pr, PrFileText(data));
}

bool WriteProfileFile(Host& host, ProfileFileFormat format, std::string& path, const ProfileFileData& data) {
    switch (format) {
    case ProfileFileFormat::Sdf: return WriteSdfFile(host, path, data);
    case ProfileFileFormat::Prf: return WritePrfFile(host, path, data);
    case ProfileFileFormat::Pr: return WritePrFile(host, path, data);
    case ProfileFileFormat::Tarnwick: break;
    }
    // Tarnwick, and any value outside the four cases, falls out of the switch to the own format,
    // matching ProfileFilePath.
    return WriteTarnwickFile(host, path, data);
}

} // namespace rg
