// The bracketed-header readers: txtpda, qr4da0, PROFILE_HEADER, Quendal and the .PRA export.
#include "importers/headers/BracketedTextReaders.h"

#include "importers/support/LoadingProgress.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <string>
#include <vector>

namespace rg {

namespace {

constexpr size_t kLineChars = 1023;

// The token's text after its first `skip` characters; false when it is shorter.
bool TokenAfter(TextScanner& in, size_t skip, std::string& value) {
    std::string token;
    if (in.ScanToken(token) != ScanResult::Ok || token.size() < skip) return false;
    value = token.substr(skip);
    return true;
}

// The text after the first "=" (empty when there is none).
std::string AfterEquals(const std::string& text) {
    const size_t eq = text.find('=');
    return eq == std::string::npos ? std::string() : text.substr(eq + 1);
}

bool FirstTokenIs(TextScanner& in, std::string_view keyword) {
    std::string token;
    return in.ScanToken(token) == ScanResult::Ok && EqualsNoCase(token, keyword);
}

bool SkipLines(TextScanner& in, int lines) {
    std::string line;
    for (int i = 0; i < lines; ++i)
        if (!in.ReadLine(line, kLineChars)) return false;
    return true;
}

// The next token containing part; false at the end of the text.
bool FindToken(TextScanner& in, std::string_view part, std::string& token) {
    while (in.ScanToken(token) == ScanResult::Ok)
        if (token.find(part) != std::string::npos) return true;
    return false;
}

// count reals times factor into the heights, each read whole; false when the text holds fewer, or
// (refused) a word.
bool ReadReals(ProfileReadCall& call, std::string_view text, TextScanner& in, int count, double factor,
               LoadingProgress* progress = nullptr) {
    in.ReadDecimalCommas();
    for (int i = 0; i < count; ++i) {
        double v = 0.0;
        if (!ScanCountedNumber(call, text, in, v)) return false;
        call.heights[i] = v * factor;
        if (progress) progress->Update(i + 1, count);
    }
    return true;
}

// The header of txtpda and qr4da0 files: length (mm), date, time and the number of heights.
struct LengthHeader {
    std::string length, date, time, points;
};

// Heights in nm stored after the header, with the spacing from the length over the stored count.
bool StoreNanometreHeights(ProfileReadCall& call, std::string_view text, TextScanner& in, const LengthHeader& h) {
    long long n = 0;
    if (!StatedCount(call, text, h.points, {}, n)) return false;
    const int count = LimitedPointCount(call, n);
    double length = 0.0;
    if (count < 1 || !NumberOrRefuse(call, text, h.length, length) || !ReadReals(call, text, in, count, 0.001) ||
        (count == n && !NoValueBeyondCount(call, text, in, n)))
        return false;
    call.date = h.date + " - " + h.time;
    call.spacing = length * 1000.0 / static_cast<double>(n);
    call.count = count;
    return true;
}

} // namespace

bool ReadTxtpdaFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    LengthHeader h;
    if (!FirstTokenIs(in, "[txtpda]") || !TokenAfter(in, 3, h.length) || !TokenAfter(in, 5, h.date) ||
        !TokenAfter(in, 5, h.time) || !TokenAfter(in, 4, h.points))
        return false;
    // Ten lines, the rest of the current one first.
    if (!SkipLines(in, 10)) return false;
    return StoreNanometreHeights(call, text, in, h);
}

bool ReadQr4File(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string unused, line;
    if (!FirstTokenIs(in, "[qr4da0]") || in.ScanToken(unused) != ScanResult::Ok) return false;
    // The rest of line 1 and three lines; the last of them holds the length as its first field.
    for (int i = 0; i < 4; ++i)
        if (!in.ReadLine(line, kLineChars)) return false;
    std::vector<std::string> fields;
    if (SplitIntoTokens(line, ';', fields) <= 2 || fields[0].size() < 3) return false;
    LengthHeader h;
    h.length = fields[0].substr(3);
    if (!SkipLines(in, 1) || !TokenAfter(in, 5, h.date) || !TokenAfter(in, 5, h.time) || !TokenAfter(in, 4, h.points) ||
        in.ScanToken(unused) != ScanResult::Ok || in.ScanToken(unused) != ScanResult::Ok)
        return false;
    return StoreNanometreHeights(call, text, in, h);
}

bool ReadProfileHeaderFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string token, dateTime, dateTail;
    long long rows = 0;
    if (!FirstTokenIs(in, "[PROFILE_HEADER]") || !FindToken(in, "NO_TOT_POINTS", token) ||
        !StatedCount(call, text, AfterEquals(token), "NO_TOT_POINTS", rows))
        return false;
    if (!FindToken(in, "DateTime", dateTime) || in.ScanToken(dateTail) != ScanResult::Ok) return false;

    std::string identification, number, line;
    for (;;) {
        if (!in.ReadLine(line, kLineChars)) return false;
        if (line.find("[PROFILE_VALUES]") != std::string::npos) break;
        if (const size_t at = line.find("OBJECT="); at != std::string::npos) identification = line.substr(at + 7);
        else if (const size_t at2 = line.find("NUMBER="); at2 != std::string::npos) number = line.substr(at2 + 7);
    }
    if (!SkipLines(in, 1)) return false;

    // Rows of five tokens: "X=<x>", a word, z, a word, a flag; rows flagged 1 are left out.
    std::vector<double> x, z;
    LoadingProgress progress(call.host(), call.path);
    std::string first, word, zText, flag;
    for (long long r = 0; r < rows; ++r) {
        if (in.ScanToken(first, 35999) != ScanResult::Ok || in.ScanToken(word, 35999) != ScanResult::Ok ||
            in.ScanToken(zText, 35999) != ScanResult::Ok || in.ScanToken(word, 35999) != ScanResult::Ok ||
            in.ScanToken(flag, 35999) != ScanResult::Ok)
            return false;  // fewer rows than the header states: truncated
        double xv = 0.0, zv = 0.0;
        const std::string xText = AfterEquals(first);
        if (!NumberOrRefuse(call, text, xText, xv) || !NumberOrRefuse(call, text, zText, zv)) return false;
        if (AtoI(flag) != 1 && x.size() < static_cast<size_t>(call.maxPoints)) {
            x.push_back(xv * 1000.0);
            z.push_back(zv * 1000.0);
        }
        progress.Update(r + 1, rows);
    }
    // A row more, its x after "=" and its z numbers, is one the file does not state.
    {
        TextScanner rest = in;
        std::string_view row[5];
        long long more = 0;
        const auto rowAt = [&rest, &row] {
            double v = 0.0;
            for (std::string_view& t : row)
                if (rest.ScanTokenView(t, 35999) != ScanResult::Ok) return false;
            const size_t eq = row[0].find('=');
            return eq != std::string_view::npos && ParseWholeNumber(row[0].substr(eq + 1), v) && ParseWholeNumber(row[2], v);
        };
        std::string_view first;
        while (rowAt()) {
            if (more++ == 0) first = row[0];
        }
        if (more > 0) return RefuseBeyondCount(call, text, first, rows + more, rows);
    }
    if (!StoreResampledPoints(call, x, z, -1.0)) return false;
    TrimText(identification);
    TrimText(number);
    call.identification = number.empty() ? identification : identification + " (" + number + ")";
    call.date = AfterEquals(dateTime) + " " + dateTail;
    return true;
}

bool ReadQuendalTextFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string token, skipped;
    if (in.ScanToken(token) != ScanResult::Ok || token.size() < 8 || !EqualsNoCase(token.substr(0, 8), "[Quendal"))
        return false;
    if (!SkipLines(in, 1) || !FindToken(in, "NPRF", token) || in.ScanToken(skipped) != ScanResult::Ok) return false;
    // "KEY=value", or "KEY=" with the value as the next token.
    auto valueAfterEquals = [&in](std::string& value) {
        std::string t;
        if (in.ScanToken(t) != ScanResult::Ok || t.find('=') == std::string::npos) return false;
        value = AfterEquals(t);
        return !value.empty() || in.ScanToken(value) == ScanResult::Ok;
    };
    std::string length, points;
    long long n = 0;
    if (!valueAfterEquals(length) || !valueAfterEquals(points) || !StatedCount(call, text, points, {}, n)) return false;
    const int count = LimitedPointCount(call, n);
    double lengthValue = 0.0;
    if (count < 1 || !NumberOrRefuse(call, text, length, lengthValue)) return false;
    LoadingProgress progress(call.host(), call.path);
    if (!ReadReals(call, text, in, count, 1.0, &progress) || (count == n && !NoValueBeyondCount(call, text, in, n)))
        return false;
    SetFileDate(call);
    call.spacing = lengthValue * 1000.0 / static_cast<double>(n);
    call.count = count;
    return true;
}

bool ReadPraFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line;
    if (!in.ReadLine(line, kLineChars) || line.find("[EXPORTHEADER]") == std::string::npos) return false;
    in = TextScanner(text);
    std::string_view token, rate;
    long long start = 0, end = 0;
    // The text after the token's first "=", a view into the text (empty without one).
    const auto afterEquals = [](std::string_view t) {
        const size_t eq = t.find('=');
        return eq == std::string_view::npos ? std::string_view() : t.substr(eq + 1);
    };
    for (;;) {
        if (in.ScanTokenView(token, 255) != ScanResult::Ok) return false;
        if (token.find("[PROFIL]") != std::string_view::npos) break;
        if (token.find("MEASSAMPLERATE") != std::string_view::npos) rate = afterEquals(token);
        else if (token.find("MEASINDEXSTART") != std::string_view::npos) {
            if (!StatedCount(call, text, afterEquals(token), "MEASINDEXSTART", start)) return false;
        } else if (token.find("MEASINDEXEND") != std::string_view::npos) {
            if (!StatedCount(call, text, afterEquals(token), "MEASINDEXEND", end)) return false;
        }
    }
    // Tokens are numbered from 1: a start below 1 would place heights before the buffer.
    if (start < 1 || start >= end) return false;
    const long long wanted = end - start + 1;
    if (wanted > call.maxPoints) end = start + call.maxPoints - 1;
    double rateValue = 0.0;
    if (!NumberOrRefuse(call, text, rate, rateValue)) return false;
    if (!(rateValue > 0.0) || !std::isfinite(rateValue))
        return RefuseText(call, text, rate, "MEASSAMPLERATE", "is not above 0");
    in.ReadDecimalCommas();
    // The export writes its values one a line (or a fixed number a line): a line of more has a
    // value parted by a thousands separator, which would shift every height after it.
    ValueLines lines(text);
    for (long long i = 1; i <= end; ++i) {
        double v = 0.0;
        in.SkipSpace();
        const size_t at = in.Position();
        if (!ScanCountedNumber(call, text, in, v)) return false;
        if (!lines.Take(at)) return RefuseNotANumber(call, text, lines.Line());
        if (i >= start) call.heights[i - start] = v * 0.001;
    }
    const int count = static_cast<int>(end - start + 1);
    // The question is only about a profile that loads.
    if (const long long invalid = CountInvalidValues(call.heights, count); invalid > 0)
        return RefuseInvalidPoints(call, invalid, count);
    if (wanted > count) NotePointLimit(call, wanted, count);
    SetFileDate(call);
    call.spacing = rateValue * 1000.0;
    call.count = count;
    if (call.host().AskYesNo("PRA data loaded.  Do you want to invert?", false))
        for (int i = 0; i < call.count; ++i) call.heights[i] = -call.heights[i];
    return true;
}

} // namespace rg
