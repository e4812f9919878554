// Data-logger exports: the Time/Date CSV, the "Time to strg" CSV and the OUT1 CSV. Their heights
// are equally spaced; two of them take the spacing from the last one entered.
#include "importers/CsvFields.h"
#include "importers/CsvReaders.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>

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
    const double spacing = AtoF(fields[12]) * 1000.0;
    const long long declared = AtoI(fields[14]);
    if (declared < 1) return false;
    const int wanted = static_cast<int>(std::min<long long>(declared, call.maxPoints));
    std::string field;
    int count = 0;
    while (count < wanted) {
        // A row: one field skipped, the height, then to the next comma or line end.
        double h = 0.0;
        if (!in.Next(field) || !in.InLine() || !in.Number(h)) break;
        call.heights[count++] = h;
        in.Next(field);
    }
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
    const auto pieces = SplitString(LineBody(last), ",", false);
    // Values (× 1000) up to the first above -98 are passed over, that one too; after it every
    // value at or above -98 is a height.
    bool started = false;
    int count = 0;
    for (size_t i = 1; i < pieces.size() && count < call.maxPoints; ++i) {
        const double v = AtoF(pieces[i]) * 1000.0;
        if (!started) {
            started = v > -98.0;
            continue;
        }
        if (v >= -98.0) call.heights[count++] = v;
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
    const long long declared = AtoI(lines[3]);
    if (declared < 1) return false;
    const long long wanted = std::min<long long>(declared, call.maxPoints);

    std::string ownText;
    std::string_view text;
    if (!ReadReaderText(call, ownText, text)) return false;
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

    int count = 0;
    long long read = 0;
    for (; read < wanted && in.Line(line); ++read) {
        const double v = DecimalAtoF(line) * 1000.0;
        if (v > -900.0) call.heights[count++] = v;
    }
    if (declared > read && read == call.maxPoints) NotePointLimit(call, declared, count);
    AskPointSpacing(call);
    call.count = count;
    call.spacing = call.state().lastPointSpacingUM;
    call.date = FormatC("%s - %s", day, time);
    return true;
}

} // namespace rg
