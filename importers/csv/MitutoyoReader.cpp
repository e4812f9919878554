// Mitutoyo CSV exports: keyword lines, a unit line, the point count, then x, height rows. Files
// without usable x get their length from the Profile Length question.
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/ImporterDialogs.h"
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

constexpr double kMillimetresToInches = 0.03937007874015748;
constexpr double kNoUsableX = 2.220446e-16;

// The profile length asked until it is above 0; false on Cancel. Stores the length in mm.
bool AskLength(ProfileReadCall& call, bool inchData, double& lengthMM) {
    ImporterState& state = call.state();
    ProfileLengthChoice choice;
    choice.unit = inchData ? 1 : 0;
    choice.length = inchData ? state.lastProfileLengthMM * kMillimetresToInches : state.lastProfileLengthMM;
    for (;;) {
        if (!AskProfileLength(call.context, choice)) return false;
        lengthMM = choice.unit == 1 ? choice.length * 25.4 : choice.length;
        if (lengthMM > 0.0 && std::isfinite(lengthMM)) break;
        call.host().Show("Invalid profile length!");
    }
    state.lastProfileLengthMM = lengthMM;
    return true;
}

} // namespace

bool ReadMitutoyoCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text)) return false;
    CsvCursor fields(text);
    std::string word, field;
    if (fields.Word(word) && EqualsNoCase(word, "mm")) return false;
    fields = CsvCursor(text);
    if (!fields.SkipToField("Title")) return false;
    std::string identification = fields.RestOfLine();
    if (identification.empty()) identification = "Mitutoyo CSV data";
    if (!fields.SkipToField("Revision")) return false;
    fields.RestOfLine();
    std::string unitLine;
    if (!fields.SkipLine() || !fields.Line(unitLine)) return false;
    double factor = 1.0;
    bool inch = false;
    if (EqualsNoCase(unitLine, "inch,uinch")) {
        inch = true;
        factor = 0.0254;
    } else if (!EqualsNoCase(unitLine, "mm,um")) {
        call.host().Show("Invalid data units.");
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!fields.SkipLine()) return false;
    // The count is an integer, the rest of its line not read.
    size_t countAt = fields.Position();
    std::string countLine;
    long long declared = 0;
    bool got = false;
    while ((got = fields.Line(countLine)) && IsBlankLine(countLine)) countAt = fields.Position();
    if (!got || !StatedCount(call, text, text.substr(countAt, countLine.size()), {}, declared) || declared < 1)
        return false;
    const double stated = static_cast<double>(declared);
    const int count = static_cast<int>(std::min<double>(stated, call.maxPoints));

    // Rows of x, the height, an integer and the rest of the line; a file of fewer rows than it
    // states is refused.
    TextScanner rows(text);
    rows.Advance(fields.Position());
    PointList points(count);
    const FieldLine shape{',', 2, kAnyFields, 0, 1, false, true, StatedWhenAllKept(static_cast<long long>(stated), count)};
    if (count < 2 || !ReadFieldLines(call, text, rows, shape, points, 1.0, factor) || points.Count() < count) return false;
    for (int i = 0; i < count; ++i) call.heights[i] = points.Z(i);
    const double firstX = points.X(0), lastX = points.X(count - 1);
    double spacing = 0.0;
    if (std::fabs(firstX - lastX) < kNoUsableX) {
        double lengthMM = 0.0;
        if (!AskLength(call, inch, lengthMM)) return false;
        // The length is that of all the file's points, also when the buffer keeps fewer.
        spacing = lengthMM * 1000.0 / stated;
    } else {
        // The x column gives the spacing (never the previous file's).
        spacing = std::fabs(lastX - firstX) * (inch ? 25400.0 : 1000.0) / (count - 1);
    }
    if (stated > count) NotePointLimit(call, static_cast<long long>(std::min(stated, 9.0e18)), count);
    call.count = count;
    call.spacing = spacing;
    call.identification = identification;
    SetFileDate(call);
    return true;
}

} // namespace rg
