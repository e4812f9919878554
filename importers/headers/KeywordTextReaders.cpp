/*
 * Readers for text profile files that each recognise their own opening keyword or first word, and
 * return false for any other file. Each reader loads the whole text with ReadReaderText and walks
 * it with a TextScanner, skipping labels and unused numbers in a fixed order to reach the spacing,
 * the stated point count and the heights. Heights go straight into call.heights, or arrive as
 * coordinate pairs in a PointList that StoreResampled turns into evenly spaced heights. Spacing,
 * count, identification and date are written to the call only after every read has succeeded.
 */
#include "importers/headers/KeywordTextReaders.h"

#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <cmath>

namespace rg {

namespace {

// Longest identification kept from a PVSC header; a longer first header line is cut.
constexpr size_t kIdentificationChars = 255;

// Stops at the first scan that is not Ok, whether the text ended or held no number, and returns
// false; n of 0 or below skips nothing and returns true.
bool SkipNumbers(TextScanner& in, int n) {
    double unused = 0.0;
    for (int i = 0; i < n; ++i)
        if (in.ScanNumber(unused) != ScanResult::Ok) return false;
    return true;
}

bool SkipWords(TextScanner& in, int n) {
    std::string unused;
    for (int i = 0; i < n; ++i)
        if (in.ScanToken(unused) != ScanResult::Ok) return false;
    return true;
}

// A field ending at ":" or a line end, neither kept; at most 255 characters (the character
// after a full field is dropped). False once the end of the text is reached.
bool ReadColonField(TextScanner& in, std::string& field) {
    field.clear();
    char c = 0;
    while (in.GetChar(c)) {
        if (c == ':' || c == '\n') return true;
        if (field.size() == 255) return true;  // c is the dropped character
        field.push_back(c);
    }
    // At the end of the text the partial field is still in field, so a caller can compare it
    // before giving up.
    return false;
}

// Fields up to one equal to the key (case ignored); false when the text ends first.
bool FindColonField(TextScanner& in, std::string_view key) {
    std::string field;
    for (;;) {
        const bool more = ReadColonField(in, field);
        // The comparison comes before the end check, so a key that is the last text of the file,
        // with no colon after it, is still found.
        if (EqualsNoCase(field, key)) return true;
        if (!more) return false;
    }
}

} // namespace

bool ReadProfileViewFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    const std::string first = LineOf(text, 0, 510);
    // "profileView" anywhere in the first line takes precedence over "PVSC".
    if (first.find("profileView") != std::string::npos) return ReadProfileViewDateFile(call);
    if (first.find("PVSC") == std::string::npos) return false;

    // The format word is the first word of the file ("PVSC", "PVSC2").
    TextScanner in(text);
    in.ReadDecimalCommas();
    std::string word;
    if (in.ScanToken(word) != ScanResult::Ok) return false;
    if (!(word[0] == 'P' || (word.size() > 1 && word[1] == 'V'))) return false;
    // The last character decides the layout: "PVSC2" later skips four numbers, "PVSC" three.
    const bool version2 = word.back() == '2';
    long long headerLines = 0;
    if (in.ScanInteger(headerLines) != ScanResult::Ok) return false;
    SkipLine(in);
    std::string line, identification;
    bool hasIdentification = false;
    // Only the first of the stated header lines is kept. A count of 0 or below reads none, and the
    // call's identification is then left unchanged.
    for (long long i = 0; i < headerLines; ++i) {
        if (!in.ReadLine(line, 35999)) return false;
        if (i == 0) {
            identification = WithoutLineEnd(line).substr(0, kIdentificationChars);
            hasIdentification = true;
        }
    }
    if (!SkipLine(in) || !SkipLine(in)) return false;
    double spacing = 0.0;
    // Three numbers are skipped, and the fourth is the spacing.
    if (!SkipNumbers(in, 3) || !ScanCountedNumber(call, text, in, spacing)) return false;
    // Spacing must lie between 0 and 1e6; a NaN fails both comparisons and is refused.
    if (!(spacing >= 0.0 && spacing <= 1.0e6)) return false;
    long long k = 0;
    if (!SkipNumbers(in, 1) || in.ScanInteger(k) != ScanResult::Ok) return false;
    // A k of 4 puts two extra numbers before the rest of the header, so a k of 4 skips 2 + 3 (or
    // 4) numbers where any other k skips only 3 (or 4).
    if (k == 4 && !SkipNumbers(in, 2)) return false;
    if (!SkipNumbers(in, version2 ? 4 : 3)) return false;
    long long stated = 0;
    // Stated counts up to twice the buffer are accepted; with maxPoints 1000, 2000 still passes
    // and LimitedPointCount then cuts it.
    if (!ScanStatedCount(call, text, in, {}, stated) || stated < 0 || stated > 2LL * call.maxPoints) return false;
    const int count = LimitedPointCount(call, stated);
    // The trailing-value check runs only when every stated height was read. When the buffer cut
    // the count, the heights left in the file are not examined.
    if (!ReadCountedHeights(call, text, in, call.heights, count) || (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    call.spacing = spacing;
    call.count = count;
    if (hasIdentification) call.identification = identification;
    SetFileDate(call);
    return true;
}

bool ReadProfileViewDateFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    if (LineOf(text, 0, 510).find("profileView") == std::string::npos) return false;
    // The three words of the format line, then the identification line unless the date comes
    // first.
    TextScanner in(text);
    in.ReadDecimalCommas();
    // The three words of the format line are skipped, then the rest of that line.
    if (!SkipWords(in, 3)) return false;
    SkipLine(in);
    std::string line, identification;
    bool hasIdentification = false;
    if (!in.ReadLine(line, 35999)) return false;
    // Lines are read until one contains "DATE:". The first line before it becomes the
    // identification, and a file without that line is refused.
    while (line.find("DATE:") == std::string::npos) {
        if (!hasIdentification) {
            identification = WithoutLineEnd(line);
            hasIdentification = true;
        }
        if (!in.ReadLine(line, 35999)) return false;
    }
    const std::string dateLine = WithoutLineEnd(line);
    // The first six characters are dropped; a date line of six characters or fewer gives an empty
    // date.
    const std::string date = dateLine.size() > 6 ? dateLine.substr(6) : std::string();
    double spacing = 0.0;
    long long stated = 0;
    // Labels alternate with values: a word, a skipped number, a word, the spacing, a word, the
    // count, and a final word before the heights.
    if (!SkipWords(in, 1) || !SkipNumbers(in, 1) || !SkipWords(in, 1) || !ScanCountedNumber(call, text, in, spacing) ||
        !SkipWords(in, 1) || !ScanStatedCount(call, text, in, {}, stated) || !SkipWords(in, 1))
        return false;
    const int count = LimitedPointCount(call, stated);
    // Unlike the PVSC layout, a count of 0 is refused here.
    if (count == 0 || !ReadCountedHeights(call, text, in, call.heights, count) ||
        (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    call.spacing = spacing;
    call.count = count;
    if (hasIdentification) call.identification = identification;
    SetContentDate(call, date);
    return true;
}

bool ReadPointCountFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    const std::string first = LineOf(text, 0), second = LineOf(text, 1), third = LineOf(text, 2);
    if (second.find("Number of points") == std::string::npos) return false;
    std::vector<std::string> items;
    long long stated = 0;
    // The count is the fourth blank-separated word of the second line.
    if (SplitIntoTokens(second, ' ', items) < 4 || !StatedCount(call, text, items[3], "Number of points", stated))
        return false;
    const int count = LimitedPointCount(call, stated);
    if (SplitIntoTokens(third, ' ', items) < 3 || count == 0) return false;
    double spacing = 0.0;
    // The spacing is the third word of the third line.
    if (!NumberOrRefuse(call, text, items[2], spacing)) return false;
    TextScanner in(text);
    // The three header lines are skipped before decimal commas are enabled for the heights.
    for (int i = 0; i < 3; ++i) SkipLine(in);
    in.ReadDecimalCommas();
    if (!ReadCountedHeights(call, text, in, call.heights, count) ||
        (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    call.spacing = spacing;
    call.count = count;
    call.identification = WithoutLineEnd(first);
    SetFileDate(call);
    return true;
}

bool ReadMesFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    long long stated = 0;
    // Colon fields are searched for "MP", and the point count follows that key.
    if (!FindColonField(in, "MP") || !ScanStatedCount(call, text, in, "MP", stated)) return false;
    // The data begins after the "LZ" field and then the "##" field.
    if (!FindColonField(in, "LZ") || !FindColonField(in, "##")) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    PointList points(count);
    // Each point is three comma-separated numbers: x, an ignored value and z, both kept ones
    // multiplied by 1000.
    for (int i = 0; i < count; ++i) {
        double x = 0.0, unused = 0.0, z = 0.0;
        if (!ScanNumberThenComma(call, text, in, x) || !ScanNumberThenComma(call, text, in, unused) ||
            !ScanCountedNumber(call, text, in, z))
            return false;
        points.Add(x * 1000.0, z * 1000.0);
    }
    if (count == stated && !NoValueBeyondCount(call, text, in, stated, 3)) return false;
    return StoreResampled(call, points, 0.0);
}

bool ReadHeaderCsvFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    std::string word;
    // Only files whose first two words are "//" and "Header" or "HeaderVersion" (any case) are
    // read.
    if (in.ScanToken(word) != ScanResult::Ok || word != "//") return false;
    if (in.ScanToken(word) != ScanResult::Ok || !(EqualsNoCase(word, "Header") || EqualsNoCase(word, "HeaderVersion")))
        return false;
    SkipLine(in);
    std::string line, date;
    double spacing = 0.0;
    bool microinch = false, warned = false;
    // Header lines are read until "// CalcData", and a file that ends before that line is refused.
    for (;;) {
        if (!in.ReadLine(line, 35999)) return false;
        line = WithoutLineEnd(line);
        if (EqualsNoCase(Trimmed(line), "// CalcData")) break;
        std::vector<std::string> fields = SplitFields(line, ';');
        // Resizing to three fields lets a short line be read as empty second and third fields.
        fields.resize(3);
        const std::string key = Trimmed(fields[0]);
        if (EqualsNoCase(key, "Date")) {
            // The date and the time fields; the key itself is no part of the date.
            date = JoinDateAndTime(Trimmed(fields[1]), Trimmed(fields[2]));
        } else if (EqualsNoCase(key, "Profile")) {
            // The warning is shown at most once per file.
            if (!EqualsNoCase(Trimmed(fields[1]), "P") && !warned) {
                call.host().Show("WARNING: Filtered data found!");
                warned = true;
            }
        } else if (EqualsNoCase(key, "Pitch")) {
            if (!NumberOrRefuse(call, text, Trimmed(fields[1]), spacing)) return false;
            // Only the exact unit "uin" switches the file to microinch.
            microinch = Trimmed(fields[2]) == "uin";
        }
    }
    long long stated = 0;
    if (!ScanStatedCount(call, text, in, {}, stated) || !SkipWords(in, 1)) return false;
    const int count = LimitedPointCount(call, stated);
    // One microinch is 0.0254 micrometres, so a pitch of 100 uin gives a spacing of 2.54, and
    // every height is scaled the same way.
    const double factor = microinch ? 0.0254 : 1.0;
    if (count == 0 || !ReadCountedHeights(call, text, in, call.heights, count, factor) ||
        (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    call.spacing = spacing * factor;
    call.count = count;
    SetContentDate(call, date);
    return true;
}

bool ReadS1c1File(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string word;
    // The first word must be "x,s1c1" (any case), and a path that IsNonTextFile accepts is
    // refused.
    if (in.ScanToken(word) != ScanResult::Ok || !EqualsNoCase(word, "x,s1c1") || IsNonTextFile(call.path))
        return false;
    PointList points(call.maxPoints);
    // Each further word is x, a comma and the height.
    if (!ReadWordPairs(call, text, in, ',', false, points)) return false;
    return StoreResampled(call, points, 0.0);
}

bool ReadZpxFile(ProfileReadCall& call) {
    std::string own, lineFed;
    std::string_view text;
    // The path check comes before the file is read, so such files are never loaded.
    if (IsNonTextFile(call.path) || !ReadReaderText(call, own, text)) return false;
    // From here text views lineFed's buffer, so lineFed must outlive the scanner.
    text = WithLineFeeds(text, lineFed);
    TextScanner in(text);
    in.ReadDecimalCommas();
    PointList points(call.maxPoints);
    if (!ReadPairLines(call, text, in, points, false)) return false;
    return StoreResampled(call, points, 0.0);
}

} // namespace rg
