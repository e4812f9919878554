// Data-logger exports: the Time/Date CSV, the "Time to strg" CSV and the OUT1 CSV. Their heights
// are equally spaced; two of them take the spacing from the last one entered.
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rg {

namespace {

// The spacing question of the OUT1 reader, shown with the stored value in full so that OK keeps
// it; Cancel (and an unattended load) keeps the stored value.
void AskPointSpacing(ProfileReadCall& call) {
    ImporterState& state = call.state();
    const auto entered = PromptTypedNumber(call.host(), "Enter the data point spacing (\xC2\xB5m):",
                                           ShortestDouble(state.lastPointSpacingUM), TypedNumberRule::AboveZero);
    if (entered) state.lastPointSpacingUM = *entered;
}

} // namespace

bool ReadTimeDateCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    CsvCursor in(text);
    std::vector<std::string> fields(15);
    // Fields 12 and 14 are numbers: cut at the limit they are not.
    for (size_t i = 1; i <= 14; ++i)
        if (!in.Next(fields[i]) || ((i == 12 || i == 14) && in.LastEnd() == FieldEnd::Cut)) return false;
    double spacing = 0.0;
    if (!NumberOrRefuse(call, text, fields[12], spacing, false)) return false;
    spacing *= 1000.0;
    long long declared = 0;
    if (!StatedCount(call, text, fields[14], {}, declared) || declared < 1) return false;
    const int wanted = static_cast<int>(std::min<long long>(declared, call.maxPoints));
    // A row a line: a field not used, then the height (more fields may follow).
    TextScanner rows(text);
    rows.Advance(in.Position());
    PointList points(wanted);
    const FieldLine shape{',', 2, kAnyFields, -1, 1, false, true, StatedWhenAllKept(declared, wanted)};
    if (!ReadFieldLines(call, text, rows, shape, points)) return false;
    const int count = points.Count();
    for (int i = 0; i < count; ++i) call.heights[i] = points.Z(i);
    if (declared > count && count == call.maxPoints) NotePointLimit(call, declared, count);
    call.count = count;
    call.spacing = spacing;
    call.date = Trimmed(fields[2]);
    call.identification = FormatC("%s: %s", Trimmed(fields[4]), Trimmed(fields[6]));
    return true;
}

bool ReadTimeToStrgCsv(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderLines(call, own, lines, 1) || lines.empty() ||
        !ContainsNoCase(lines[0], "Time to strg"))
        return false;
    // The last line (the last piece, as the lines are handed out).
    std::string_view text, line, last;
    ReadReaderText(call, own, text);
    TextScanner in(text);
    while (in.ReadLineView(line, 35999)) last = line;
    // Values (× 1000) up to the first above -98 are passed over, that one too; after it every
    // value at or above -98 is a height. The first piece names the line.
    std::string_view rest = LineBody(last), piece;
    bool started = false, first = true;
    int count = 0;
    while (!rest.empty() && count < call.maxPoints) {
        const size_t comma = rest.find(',');
        piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (piece.empty() || std::exchange(first, false)) continue;  // empty pieces are dropped
        double v = 0.0;
        std::string_view culprit;
        if (!FieldNumber(piece, false, v, culprit)) return RefuseNotANumber(call, text, culprit);
        v *= 1000.0;
        if (!started) {
            started = v > -98.0;
            continue;
        }
        if (v >= -98.0 || std::isnan(v)) call.heights[count++] = v;  // no number is no marker
    }
    call.count = count;
    call.spacing = call.state().lastPointSpacingUM;
    SetFileDate(call);
    return true;
}

bool ReadOut1Csv(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderLines(call, own, lines, 11) || lines.size() < 11 ||
        lines[10].find("OUT1:OUT1") == std::string::npos)
        return false;
    std::string ownText;
    std::string_view text;
    if (!ReadReaderText(call, ownText, text)) return false;
    long long declared = 0;
    if (!StatedCount(call, text, lines[3], {}, declared) || declared < 1) return false;
    const long long wanted = std::min<long long>(declared, call.maxPoints);

    // From the start of the file: six words, the rest of that line and seven more, then the
    // date as the second and third of the next three words.
    CsvCursor in(text);
    std::string word, day, time;
    for (int i = 0; i < 6; ++i)
        if (!in.Word(word)) return false;
    for (int i = 0; i < 8; ++i)
        if (!in.SkipLine()) return false;
    if (!in.Word(word) || !in.Word(day) || !in.Word(time)) return false;
    for (int i = 0; i < 3; ++i)
        if (!in.SkipLine()) return false;
    std::string line;
    while (in.Line(line))
        if (line.empty()) break;

    // One value a line, to the count.
    TextScanner values(text);
    values.Advance(in.Position());
    std::string_view value;
    int count = 0;
    long long read = 0;
    while (read < wanted && values.ReadLineView(value, 35999)) {
        if (IsBlankLine(value)) continue;  // no line of a value (the tail of a long one among them)
        ++read;
        double v = 0.0;
        if (!NumberOrRefuse(call, text, LineBody(value), v)) return false;
        v *= 1000.0;
        if (v > -900.0 || std::isnan(v)) call.heights[count++] = v;  // no number is no marker
    }
    // The lines after the stated values hold none.
    if (read == declared && !NoValueLineBeyondCount(call, text, values, declared)) return false;
    if (declared > read && read == call.maxPoints) NotePointLimit(call, declared, count);
    AskPointSpacing(call);
    call.count = count;
    call.spacing = call.state().lastPointSpacingUM;
    call.date = FormatC("%s - %s", day, time);
    return true;
}

} // namespace rg
