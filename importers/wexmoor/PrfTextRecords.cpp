// The ASCII PRF records: lines of items separated by blanks, commas, tabs and line ends.
#include "importers/support/PointListOutput.h"
#include "importers/wexmoor/PrfRecords.h"
#include "importers/support/TextScanner.h"
#include "importers/support/WholeRecords.h"
#include "importers/support/TextUtilities.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <cmath>

namespace rg {

namespace {

// The longest line asked of ReadLine in every read of the header and parameter records.
constexpr size_t kMaxLine = 35999;

bool IsItemSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

// Runs of separators give no empty items, so "a,,b" gives the two items "a" and "b", and a line of
// separators only gives an empty list.
std::vector<std::string> Items(std::string_view line) {
    std::vector<std::string> items;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsItemSeparator(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsItemSeparator(line[i])) ++i;
        if (i > start) items.emplace_back(line.substr(start, i - start));
    }
    return items;
}

// False when the index is past the last item, when the item does not parse, or when it parses to
// an infinite or NaN value.
bool Number(const std::vector<std::string>& items, size_t index, double& value) {
    return index < items.size() && ParseDouble(items[index], value) && std::isfinite(value);
}

// An axis line: name, data type, count, unit, scale, kind. Returns the message of a bad one.
const char* ParseAxis(const std::vector<std::string>& items, PrfAxisInfo& axis) {
    // Five items are needed; the sixth, the kind, may be left out and then becomes 'D'.
    if (items.size() < 5) return "Error in File";
    if (items[1].size() != 1 || wexmoor::kAxisDataTypes.find(items[1][0]) == std::string_view::npos)
        return "Error: Invalid Data Type";
    double count = 0.0, scale = 0.0;
    // The upper bound on count keeps the cast to long long in range; a fractional count is cut, so
    // 12.7 gives 12.
    if (!Number(items, 2, count) || count < 0.0 || count > 9.0e15 || !Number(items, 4, scale) ||
        items[3].size() > wexmoor::kMaxUnitLength)
        return "Error in File";
    axis.dataType = items[1][0];
    axis.count = static_cast<long long>(count);
    axis.unit = items[3];
    axis.scale = scale;
    axis.kind = items.size() > 5 && !items[5].empty() ? items[5][0] : 'D';
    return nullptr;
}

// A MAP line: number, two axis names, a count and that many constants.
const char* ParseMap(const std::vector<std::string>& items, std::string_view second, int maxCount, int minCount,
                     std::vector<double>& constants) {
    double n = 0.0;
    // Item 1 is the map number, which the caller has already matched; item 2 must be CZ and item 3
    // the axis given as second.
    if (items.size() < 5 || items[2] != wexmoor::kZAxis || items[3] != second || !Number(items, 4, n))
        return "Invalid Calibration Constants";
    // n is checked as a double before the cast, so 1e20 gives "Too Many" and never reaches int;
    // 2.5 passes a minimum of 1 and reads 2 constants.
    if (n > maxCount) return "Too Many Calibration Constants";
    if (n < minCount) return "Invalid Calibration Constants";
    const int count = static_cast<int>(n);
    // Cleared first, so a second MAP line of the same number replaces the constants of the first.
    constants.clear();
    for (int i = 0; i < count; ++i) {
        double c = 0.0;
        // The constants start at item 5; fewer items than the count refuses the line, and items
        // past the count are ignored.
        if (!Number(items, 5 + static_cast<size_t>(i), c)) return "Invalid Calibration Constants";
        constants.push_back(c);
    }
    return nullptr;
}

bool IsEndOfRecord(const std::vector<std::string>& items) {
    return !items.empty() && items[0] == wexmoor::kEndOfRecord;
}

// Shows the message and returns false, so that a caller can end with `return Fail(...)`.
bool Fail(const PrfMessages& m, const char* text) {
    m.Show(text);
    return false;
}

} // namespace

bool ReadPrfHeaderText(TextScanner& in, const PrfMessages& m, PrfRecord1& r) {
    std::string line;
    if (!in.ReadLine(line, kMaxLine)) return Fail(m, "Error in File");
    const auto first = Items(line);
    long long variant = 0, version = 0;
    if (first.size() < 2 || !ParseInt(first[0], variant) || !ParseInt(first[1], version))
        return Fail(m, "Error in File");
    // Only variant 1, the ASCII one, is read here; the version must be 0 to 3.
    if (variant != 1) return Fail(m, "ASCII File Not Found");
    if (version >= wexmoor::kAsciiVersionLimit || version < 0) return Fail(m, "Invalid Version");
    r.version = static_cast<int>(version);

    if (!in.ReadLine(line, kMaxLine)) return Fail(m, "Error in File");
    line = WithoutLineEnd(line);
    if (r.version == wexmoor::kAsciiExtendedVersion) {
        const auto items = Items(line);
        const std::string item = items.empty() ? std::string() : items[0];
        r.identification = item.size() >= 2 ? item.substr(1, item.size() - 2) : std::string();
    } else {
        // The other versions need the line to end in "PRF"; its first kAsciiNameLength characters
        // are the name, and the rest of the line is read as the number.
        if (line.size() < wexmoor::kPrfWord.size() ||
            line.compare(line.size() - wexmoor::kPrfWord.size(), wexmoor::kPrfWord.size(), wexmoor::kPrfWord) != 0)
            return Fail(m, "Not a true PRF File");
        const std::string name = line.substr(0, wexmoor::kAsciiNameLength);
        const double number = line.size() > wexmoor::kAsciiNameLength ? AtoF(line.substr(wexmoor::kAsciiNameLength)) : 0.0;
        r.identification = PrfIdentification(name, number);
    }

    bool haveX = false, haveZ = false;
    // Lines up to EOR that do not start with CX or CZ are skipped; a later CX or CZ line
    // overwrites an earlier one.
    for (;;) {
        if (!in.ReadLine(line, kMaxLine)) return Fail(m, "Error in File");
        const auto items = Items(line);
        if (IsEndOfRecord(items)) break;
        if (items.empty() || (items[0] != wexmoor::kXAxis && items[0] != wexmoor::kZAxis)) continue;
        PrfAxisInfo axis;
        if (const char* problem = ParseAxis(items, axis)) return Fail(m, problem);
        if (items[0] == wexmoor::kXAxis) {
            r.x = axis;
            haveX = true;
        } else {
            r.z = axis;
            haveZ = true;
        }
    }
    if (!haveZ) return Fail(m, "Z-Axis Info not found!!!");
    // Without a CX line the x axis is built from the Z axis, with scale 1.0 and kind 'D'.
    if (!haveX) r.x = PrfAxisInfo{r.z.count, r.z.unit, 1.0, 'D', r.z.dataType};
    return true;
}

bool ReadPrfParametersText(TextScanner& in, const PrfMessages& m, int version, PrfRecord2& r) {
    // Each flag marks a required key. Empty lines and COMMENT lines are skipped, and any other key
    // refuses the record.
    bool stylus = false, spacing = false, heightMap = false, xMap = false;
    std::string line;
    for (;;) {
        if (!in.ReadLine(line, kMaxLine)) return Fail(m, "Error in File");
        const auto items = Items(line);
        if (items.empty()) continue;
        if (IsEndOfRecord(items)) break;
        const std::string& key = items[0];
        if (key == wexmoor::kStylusRadius) {
            // Required, but its value is not used: the ASCII variant reports no radius.
            stylus = true;
        } else if (key == wexmoor::kSpacing) {
            if (items.size() < 2 || items[1] != wexmoor::kXAxis) return Fail(m, "Spacing not in 'X' direction");
            if (!Number(items, 2, r.spacing)) return Fail(m, "Error in File");
            spacing = true;
        } else if (key == wexmoor::kMap) {
            double number = 0.0;
            if (!Number(items, 1, number)) return Fail(m, "Unrecognizable Line in Record Two");
            // The map number is compared as a double, so "1.000000e+000" selects the height map.
            // That map needs at least one constant; the x map may have none.
            if (number == wexmoor::kHeightMap) {
                if (const char* problem = ParseMap(items, wexmoor::kZAxis, wexmoor::kMaxHeightConstants, 1, r.heightMap))
                    return Fail(m, problem);
                heightMap = true;
            } else if (number == wexmoor::kXMap) {
                if (const char* problem = ParseMap(items, wexmoor::kXAxis, wexmoor::kMaxXConstants, 0, r.xMap))
                    return Fail(m, problem);
                xMap = true;
            } else {
                return Fail(m, "Unrecognizable Line in Record Two");
            }
        } else if (key != wexmoor::kComment) {
            return Fail(m, "Unrecognizable Line in Record Two");
        }
    }
    if (!stylus) return Fail(m, "STYLUS RADIUS Not Found!!");
    if (!spacing) return Fail(m, "SPACING Not Found!!");
    if (!heightMap) return Fail(m, "Z Calibration Data Not Found");
    if (!xMap) return Fail(m, "X Calibration Data Not Found");
    // Version 3 has one more record after record 2; its lines are read and dropped up to its EOR.
    if (version == wexmoor::kAsciiExtendedVersion) {  // the extra record, skipped
        for (;;) {
            if (!in.ReadLine(line, kMaxLine)) return Fail(m, "Error in File");
            if (IsEndOfRecord(Items(line))) break;
        }
    }
    return true;
}

bool ReadPrfDataText(ProfileReadCall& call, std::string_view text, size_t offset, const PrfMessages& m,
                     long long samples, long long step, PrfSampleSink& sink) {
    // An offset past the end gives an empty rest, which the sample check then refuses.
    const std::string_view rest = text.substr(std::min(offset, text.size()));
    // A file too short for the promised items is refused before anything is read.
    if (samples < 1 || static_cast<unsigned long long>(samples) > rest.size() / 2 + 1) return Fail(m, "Error in File");
    size_t i = 0;
    // The same splitting as Items, but on views without copies; it gives an empty view once the
    // text is used up.
    const auto nextItem = [&rest, &i] {
        while (i < rest.size() && IsItemSeparator(rest[i])) ++i;
        const size_t start = i;
        while (i < rest.size() && !IsItemSeparator(rest[i])) ++i;
        return rest.substr(start, i - start);
    };
    for (long long k = 0; k < samples; ++k) {
        const std::string_view item = nextItem();
        double value = 0.0;
        // Fewer items than the samples promised refuses the file.
        if (item.empty()) return Fail(m, "Error in File");
        // A sample that is not a number refuses the file for it; one written "nan" is a missing point.
        if (!ParseWholeNumber(item, value, false)) return RefuseNotANumber(call, text, item);
        // step must be at least 1; starting from the first sample, every step-th one is kept, so a
        // step of 3 keeps samples 0, 3, 6 and so on.
        if (k % step == 0) sink.Add(value);
    }
    // The record ends after its samples: a number more means that the items are not the samples
    // (a comma inside a number parts it in two).
    double more = 0.0;
    if (ParseWholeNumber(nextItem(), more, false)) return Fail(m, "Error in File");
    return true;
}

} // namespace rg
