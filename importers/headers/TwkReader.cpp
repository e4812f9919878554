#include "importers/headers/TwkReader.h"

#include "importers/support/DateTexts.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Codec.h"
#include "platform/core/Numbers.h"
#include "platform/core/TypedNumbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

struct TwkHeader {
    std::string identification;
    std::string date;
    double spacing = 0.0;
    long long points = 0;
};

bool Fail(Host& host, const char* message) {
    host.Show(message);
    return false;
}

bool ExpectKeyword(TextScanner& in, std::string_view keyword) {
    std::string token;
    return in.ScanToken(token) == ScanResult::Ok && EqualsNoCase(token, keyword);
}

// The longest identification or date text kept, in characters: what the writer writes whole.
constexpr size_t kKeptLineCharacters = 253;

// The rest of the keyword's line: one character skipped (the writer's blank), then the line read
// whole, so that a long one cannot spill into the next keyword; its first 253 characters are kept.
std::string ReadRestOfLine(TextScanner& in) {
    char skipped = 0;
    in.GetChar(skipped);
    std::string_view line;
    in.ReadLineView(line, in.Rest().size());
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    return std::string(FirstUtf8Characters(line, kKeptLineCharacters));
}

bool UsableSpacing(double spacing) { return spacing > 0.0 && std::isfinite(spacing); }

// Rows 1 to 6: format word, revision, identification, date, spacing, number of points. The count
// is a whole number, as the writer writes it: one with a decimal mark or a thousands separator
// refuses the file for its field.
bool ReadTwkHeader(ProfileReadCall& call, std::string_view text, TextScanner& in, TwkHeader& header) {
    Host& host = call.host();
    if (!ExpectKeyword(in, "TARNWICK_DATA")) return Fail(host, "Invalid file format.");
    std::string revision;
    if (in.ScanToken(revision) != ScanResult::Ok || revision != "1.0") return Fail(host, "Invalid file revision.");
    if (!ExpectKeyword(in, "IDENTIFICATION:")) return Fail(host, "Invalid 'IDENTIFICATION:' designator.");
    header.identification = ReadRestOfLine(in);
    if (!ExpectKeyword(in, "DATE:")) return Fail(host, "Invalid 'DATE:' designator.");
    header.date = ReadRestOfLine(in);
    if (!ExpectKeyword(in, "SPACING_UM:")) return Fail(host, "Invalid 'SPACING_UM:' designator.");
    // The spacing is one word, read whole as the heights are (the writer writes a decimal point),
    // and a spacing above 0.
    std::string_view spacingText;
    if (in.ScanTokenView(spacingText, 35999) == ScanResult::Ok) {
        if (!FieldNumberOrRefuse(call, FieldAt{"SPACING_UM:", text}, spacingText, header.spacing, false)) return false;
        if (!UsableSpacing(header.spacing)) return RefuseText(call, text, spacingText, "SPACING_UM:", "is not a spacing above 0");
    }
    if (!ExpectKeyword(in, "NUMBER_OF_POINTS:")) return Fail(host, "Invalid 'NUMBER_OF_POINTS:' designator.");
    long long points = 0;
    if (ScanStatedCount(call, text, in, "NUMBER_OF_POINTS", points)) header.points = points;
    else if (Refused(call)) return false;
    if (header.points < 1) return Fail(host, "Invalid number of points.");
    return true;
}

void StoreHeader(ProfileReadCall& call, const TwkHeader& header, int count) {
    call.spacing = header.spacing;
    call.count = count;
    call.identification = header.identification;
    call.date = header.date;
    if (call.date.empty()) FileDateText(call.path, call.date);
}

// Lines of a column file longer than this arrive in pieces, as the line reader hands them.
constexpr size_t kColumnLinePiece = 35999;

} // namespace

bool ReadTwkProfile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    Host& host = call.host();
    TwkHeader header;
    if (!ReadTwkHeader(call, text, in, header)) return false;
    if (!ExpectKeyword(in, "PROFILE_UM:")) return Fail(host, "Invalid 'PROFILE_UM:' designator.");
    if (!UsableSpacing(header.spacing)) return false;
    const int count = LimitedPointCount(call, header.points);
    long long invalid = 0;  // heights that are not finite ("nan", "inf"): counted, then refused
    for (int i = 0; i < count; ++i) {
        double h = 0.0;
        const ScanResult r = in.ScanNumber(h);
        if (r == ScanResult::End) return Fail(host, "Unexpected end of file.");
        // A word is no height: the file is refused for its line.
        if (r == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
        if (!std::isfinite(h)) ++invalid;
        call.heights[i] = h;
    }
    if (invalid > 0) return RefuseInvalidPoints(call, invalid, count);
    if (count == header.points && !NoValueBeyondCount(call, text, in, header.points)) return false;
    StoreHeader(call, header, count);
    return true;
}

bool ReadTwkhProfile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    Host& host = call.host();
    TwkHeader header;
    if (!ReadTwkHeader(call, text, in, header)) return false;
    if (!UsableSpacing(header.spacing)) return false;

    // The column file is read once and its lines taken as views into it: a large companion costs
    // its size, not a string per line.
    const auto columnFile = FindCompanionNoCase(call.path, ".TWKd");
    std::string columnText;
    if (!columnFile || !ReadTextFile(*columnFile, columnText)) return false;
    TextScanner lines(columnText);
    // Lines that hold nothing but blanks (the tail of a long line among them) hold no sample.
    const auto nextLine = [&lines](std::string_view& line) {
        do {
            if (!lines.ReadLineView(line, kColumnLinePiece)) return false;
        } while (IsBlankLine(line));
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        return true;
    };
    std::vector<std::string_view> fields;
    std::string_view line;
    int columns = 0;
    for (int i = 0; i < 10; ++i) {
        if (!nextLine(line)) return false;  // fewer than ten lines
        const int n = SplitIntoTokenViews(line, '\t', fields);
        if (i == 0) columns = n;
        if (n != columns || columns < 1) return false;
    }

    ImporterState& state = call.state();
    int column = std::clamp(state.lastTwkColumn, 1, columns);
    const auto answer =
        PromptTypedInteger(host, FormatC("Enter the column number (1:%d):", columns), FormatC("%d", state.lastTwkColumn));
    if (answer) {
        column = std::clamp(*answer, 1, columns);
        state.lastTwkColumn = column;
    }

    const int count = LimitedPointCount(call, header.points);
    lines.Rewind();
    int available = 0;
    while (available < count && nextLine(line)) ++available;
    if (available < count) return Fail(host, "Unexpected end of file.");
    lines.Rewind();
    long long invalid = 0;
    for (int i = 0; i < count; ++i) {
        nextLine(line);
        if (SplitIntoTokenViews(line, '\t', fields) < column) return Fail(host, "Invalid file format.");
        double h = 0.0;
        std::string_view culprit;
        if (!FieldNumber(fields[static_cast<size_t>(column - 1)], false, h, culprit)) {
            // The column file holds the line; its name goes before the message.
            const MessageSubject subject(host, columnFile->filename().string());
            return RefuseNotANumber(call, columnText, culprit);
        }
        if (!std::isfinite(h)) ++invalid;
        call.heights[i] = h;
    }
    if (invalid > 0) return RefuseInvalidPoints(call, invalid, count);
    StoreHeader(call, header, count);
    return true;
}

} // namespace rg
