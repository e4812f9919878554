// "FILE:" exports of X, Z and deviation columns (or Z and deviation), comma or semicolon
// separated; the heights are taken as equally spaced at the pitch.
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

// Shows the message and returns false, so a caller can reject the file and report it in one return
// statement.
bool Fail(Host& host, const char* message) {
    host.Show(message);
    return false;
}

bool EqualsAnyNoCase(std::string_view text, std::initializer_list<std::string_view> choices) {
    for (std::string_view c : choices)
        if (EqualsNoCase(text, c)) return true;
    return false;
}

// Unit settings from the DATAUNIT line. The inch flag selects the microinch height factor and inch
// pitch. microinchPitch is set only for "uin" units, where the pitch is in microinches.
struct XzdUnits {
    bool inch = false;
    bool microinchPitch = false;
    double heightFactor = 1.0;
    double xFactor = 1.0;
};

// Inch units are recognised by a substring anywhere in the unit text. The metric forms must match
// the whole text, ignoring case. Without an x column, only the height unit ("uinch" or "um",
// followed by a separator) is checked.
bool ParseUnits(const std::string& unit, bool hasX, XzdUnits& u) {
    const auto holds = [&](std::string_view part) { return unit.find(part) != std::string::npos; };
    if (!hasX) {
        if (holds("uinch,") || holds("uinch;")) u.inch = true;
        else if (!holds("um,") && !holds("um;")) return false;
    } else if (holds("inch,uinch") || holds("inch;uinch")) {
        u.inch = true;
    } else if (holds("uin;uin") || holds("uin,uin")) {
        u.inch = true;
        u.microinchPitch = true;
    } else if (!EqualsAnyNoCase(unit, {"mm,um,", "mm,um", "mm,mm,", "um,um", "um,um,", "mm;um;", "mm;um", "mm;mm;"})) {
        return false;
    }
    // 1 µin is 0.0254 µm. Heights stated in mm ("mm,mm,") are scaled by 1000 into µm.
    u.heightFactor = u.inch ? 0.0254 : 1.0;
    if (unit == "mm,mm," || unit == "mm;mm;") u.heightFactor = 1000.0;
    // When the x unit is µm, the pitch is also in µm. For example, a pitch of 2 becomes 2 × 1000 ×
    // 0.001 = 2.
    if (hasX && unit.rfind("um", 0) == 0) u.xFactor = 0.001;
    return true;
}

} // namespace

bool ReadXzdCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    Host& host = call.host();
    char separator = ',';
    {
        TextScanner first(text);
        std::string word;
        // The separator is a semicolon only when the first token contains "FILE:;". Every other
        // file is read as comma separated.
        if (first.ScanToken(word) == ScanResult::Ok && ContainsNoCase(word, "FILE:;")) separator = ';';
    }
    CsvCursor in(text, separator);
    std::string field, date, identification;
    bool hasDate = false, hasIdentification = false;
    // Fields are read one by one up to DATAAXIS:. A later Revised Date or Title/Description
    // replaces an earlier one. Running out of fields first refuses the file.
    for (;;) {
        if (!in.Next(field)) return Fail(host, "Unexpected end of file.");
        if (field == "Revised Date") {
            date = in.RestOfLine();
            hasDate = true;
        } else if (field == "Description:" || field == "Title") {
            identification = in.RestOfLine();
            hasIdentification = true;
        } else if (field == "DATAAXIS:") {
            break;
        }
    }
    const std::string axes = in.RestOfLine();
    if (!EqualsAnyNoCase(axes, {"X,Z,D", "X;Z;D", "Z,D", "Z;D"})) return Fail(host, "Invalid format. XZD data required.");
    // "X,Z,D" is 5 characters and "Z,D" is 3, so the length alone tells whether there is an x
    // column.
    const bool hasX = axes.size() > 3;

    // Each keyword is searched for onward from the cursor, so the keywords must appear in this
    // order: DATAUNIT:, XPITCH:, DATANUM:.
    const auto restAfter = [&](std::string_view key, std::string& value) {
        if (!in.SkipToField(key)) return Fail(host, "Unexpected end of file.");
        value = in.RestOfLine();
        return true;
    };
    std::string unit, pitchText, countText;
    if (!restAfter("DATAUNIT:", unit)) return false;
    XzdUnits u;
    if (!ParseUnits(unit, hasX, u)) return Fail(host, "Invalid data units.");
    if (!restAfter("XPITCH:", pitchText)) return false;
    double pitch = 0.0;
    if (!NumberOrRefuse(call, text, pitchText, pitch, separator == ';')) return false;
    // Spacing in µm. For example, 100 µin gives 100 × 25400 × 1e-6 = 2.54, and 0.001 mm gives
    // 0.001 × 1000 = 1.
    double spacing = u.inch ? pitch * 25400.0 * (u.microinchPitch ? 1e-6 : 1.0) : pitch * 1000.0;
    if (hasX) spacing *= u.xFactor;
    if (!restAfter("DATANUM:", countText)) return false;
    long long declared = 0;
    if (!StatedCount(call, text, countText, "DATANUM", declared) || declared < 1) return false;
    const int count = LimitedPointCount(call, declared);

    // Point number, x when there is an x column, then the height; the rest of the row is not
    // used. The last row may end with the file; a file of fewer rows than it states is refused.
    TextScanner rows(text);
    rows.Advance(in.Position());
    PointList points(count);
    // Point number at field 0, x (if present) at 1, height after it. The x index of -1 leaves the
    // x column unread.
    const int heightField = hasX ? 2 : 1;
    const FieldLine shape{separator, heightField + 1, kAnyFields, -1, heightField, separator == ';', true,
                          StatedWhenAllKept(declared, count)};
    if (!ReadFieldLines(call, text, rows, shape, points, 1.0, u.heightFactor) || points.Count() < count) return false;
    // Only the heights are kept. The spacing comes from the pitch, not from the x values.
    for (int i = 0; i < count; ++i) call.heights[i] = points.Z(i);
    call.count = count;
    call.spacing = spacing;
    if (hasIdentification) call.identification = identification;
    // Without a revision date the file's time, not the previous profile's date.
    if (hasDate) call.date = date;
    else SetFileDate(call);
    return true;
}

} // namespace rg
