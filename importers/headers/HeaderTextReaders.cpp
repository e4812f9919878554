/*
 * Readers for six kinds of instrument text profile, each recognising its file by a keyword in its
 * first lines or words and giving false when that keyword is missing. All but the Profile Plot
 * Data reader take a count stated in the header and cap it with LimitedPointCount; when nothing
 * was cut, a value beyond the stated count refuses the file. The CellView, Date/Time/MM and
 * Eval.Length readers write heights straight into call.heights. The others gather x and height
 * pairs in a PointList and hand them to StoreResampled.
 */
#include "importers/headers/HeaderTextReaders.h"

#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

namespace rg {

namespace {

// The second tab field of a line, line end and surrounding blanks removed.
std::string SecondTabField(const std::string& line) {
    // Empty when the line has no tab; trimming lets a date or count padded with blanks still read.
    const std::vector<std::string> fields = SplitFields(WithoutLineEnd(line), '\t');
    return fields.size() < 2 ? std::string() : Trimmed(fields[1]);
}

bool NextWord(TextScanner& in, std::string& word) { return in.ScanToken(word, 35999) == ScanResult::Ok; }

// Skips lines up to and including the next one that holds nothing but blanks.
bool SkipPastEmptyLine(TextScanner& in) {
    std::string line;
    while (in.ReadLine(line, 35999))
        if (IsBlankLine(line)) return true;
    // False when the text ends first, which refuses the Eval.Length file, since it needs two such
    // lines.
    return false;
}

} // namespace

bool ReadCellViewFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    std::vector<std::string> lines;
    std::string line;
    TextScanner head(text);
    while (lines.size() < 10 && head.ReadLine(line, 1022)) lines.push_back(line);
    if (lines.size() < 10) return false;
    TextScanner second(lines[1]);
    std::string word;
    if (second.ScanToken(word) != ScanResult::Ok || !EqualsNoCase(word, "CellView")) return false;
    std::string day, time;
    long long stated = 0;
    // Stays -1 until a line holds the column header; the first such line wins.
    int header = -1;
    for (int i = 0; i < 10; ++i) {
        const std::string& l = lines[static_cast<size_t>(i)];
        if (ContainsNoCase(l, "Test Date")) day = SecondTabField(l);
        if (ContainsNoCase(l, "Start Time")) time = SecondTabField(l);
        // A Data Points line whose second field is not a count refuses the file at once; without
        // such a line, stated stays 0.
        if (ContainsNoCase(l, "Data Points") && !StatedCount(call, text, SecondTabField(l), "Data Points", stated))
            return false;
        if (header < 0 && l.find("Extn (\xC2\xB5)") != std::string::npos) header = i;
    }
    if (header < 0) return false;
    // The data rows start two lines below the column header.
    TextScanner in(text);
    for (int i = 0; i < header + 2; ++i) in.ReadLine(line, 35999);
    const int count = LimitedPointCount(call, stated);
    int rows = 0;
    // Consecutive rows to the count or the end of the data; a row's second tab field is its height.
    const auto row = [&](std::string_view body, bool keep, std::string_view& culprit) {
        // Once count rows are stored, the next row to keep reports Full.
        if (keep && rows == count) return LineRecord::Full;
        std::string_view second;
        // culprit is the text a refusal points at: the whole line until a second tab field is
        // found, then that field.
        culprit = body;
        if (!PieceAt(body, '\t', 1, true, second)) return LineRecord::NoRecord;
        culprit = second;
        double h = 0.0;
        if (!ParseWholeNumber(second, h)) return LineRecord::NoRecord;
        if (keep) call.heights[rows++] = h;
        return LineRecord::Taken;
    };
    if (!WalkRecordLines(call, text, in, true, row, StatedWhenAllKept(stated, count))) return false;
    // Fixed: no spacing is read from this file.
    call.spacing = 2.115;
    // rows is what the walk stored, which can be below count.
    call.count = rows;
    call.identification = FileNameOf(call);
    SetContentDate(call, JoinDateAndTime(day, time));
    return true;
}

bool ReadProfilesOfFileText(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    std::string line;
    // Header lines up to "- end of header -" are scanned for an xpoints line, whose value after
    // "=" is the count.
    if (!in.ReadLine(line, 35999) || line.find("Profiles of file:") == std::string::npos) return false;
    long long stated = 0;
    for (;;) {
        if (!in.ReadLine(line, 35999)) return false;
        if (line.find("- end of header -") != std::string::npos) break;
        const size_t eq = line.find('=');
        if (line.find("xpoints") != std::string::npos && eq != std::string::npos &&
            !StatedCount(call, text, std::string_view(line).substr(eq + 1), "xpoints", stated))
            return false;
    }
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    // Three lines after the header end are skipped, and a fourth is read and dropped before the
    // pairs start.
    for (int i = 0; i < 3; ++i) SkipLine(in);
    if (!in.ReadLine(line, 35999)) return false;
    PointList points(count);
    // Both values of a pair take the factor 1e6; the stated count goes in only when nothing was
    // cut.
    if (!ReadPairLines(call, text, in, points, true, 1.0e6, 1.0e6, StatedWhenAllKept(stated, count))) return false;
    return StoreResampled(call, points, -1.0);
}

bool ReadPaFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string word;
    // The first word must contain "PA"; words are then passed over up to the first one containing
    // "PE", whose third comma field is the count.
    if (!NextWord(in, word) || word.find("PA") == std::string::npos) return false;
    do {
        if (!NextWord(in, word)) return false;
    } while (word.find("PE") == std::string::npos);
    const std::vector<std::string> fields = SplitFields(word, ',');
    long long stated = 0;
    // A PE word with fewer than three fields leaves the count at 0.
    if (fields.size() >= 3 && !StatedCount(call, text, fields[2], "PE", stated)) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    PointList points(count);
    for (int i = 0; i < count; ++i) {
        double x = 0.0, z = 0.0;
        // Each point is x, a comma, then z: "1.5,0.02" gives x 1.5 and z 0.02.
        if (!ScanNumberThenComma(call, text, in, x) || !ScanCountedNumber(call, text, in, z)) return false;
        points.Add(x, z);
    }
    if (count == stated && !NoValueBeyondCount(call, text, in, stated, 2)) return false;
    // x in millimetres, heights as they stand.
    return StoreResampled(call, points, 0.0, 1000.0);
}

bool ReadDateTimeMmFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    std::string first;
    if (!in.ReadLine(first, 35999)) return false;
    // With "Date" in line 1 the date is the first word after it; else the word after "Date".
    if (!ContainsNoCase(first, "Date") && !FindWord(in, "Date")) return false;
    std::string day, time, word;
    if (!NextWord(in, day) || !FindWord(in, "Time") || !NextWord(in, time)) return false;
    // Two MM words are needed: two lines are skipped after the first, and the second must be
    // followed by R or P, then the length and the count.
    if (!FindWord(in, "MM")) return false;
    SkipLine(in);
    SkipLine(in);
    if (!FindWord(in, "MM") || !NextWord(in, word) || !(EqualsNoCase(word, "R") || EqualsNoCase(word, "P")))
        return false;
    double length = 0.0;
    long long stated = 0;
    // A count below 1 is refused, so the spacing never divides by 0.
    if (!ScanCountedNumber(call, text, in, length) || !ScanStatedCount(call, text, in, {}, stated) || stated < 1)
        return false;
    const int count = LimitedPointCount(call, stated);
    if (!ReadCountedHeights(call, text, in, call.heights, count) ||
        (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    // For example, a length of 4 over 8000 stated points gives 4 × 1000 / 8000 = 0.5.
    call.spacing = length * 1000.0 / static_cast<double>(stated);
    call.count = count;
    call.identification = WithoutLineEnd(first);
    SetContentDate(call, JoinDateAndTime(day, time));
    return true;
}

bool ReadEvalLengthFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    std::string line, word;
    if (!in.ReadLine(line, 35999) || line.find("Eval.Length") == std::string::npos) return false;
    // The unit word follows the second blank line; the word after it is passed over, then come the
    // length and the count.
    if (!SkipPastEmptyLine(in) || !SkipPastEmptyLine(in)) return false;
    if (!NextWord(in, word)) return false;
    // IN marks a length in inches, 25400 µm each, against 1000 per millimetre: 0.16 IN over 1600
    // points gives 0.16 × 25400 / 1600 = 2.54.
    const double factor = EqualsNoCase(word, "IN") ? 25400.0 : 1000.0;
    std::string unused;
    double length = 0.0;
    long long stated = 0;
    if (!NextWord(in, unused) || !ScanCountedNumber(call, text, in, length) ||
        !ScanStatedCount(call, text, in, {}, stated) || stated < 1)
        return false;
    const int count = LimitedPointCount(call, stated);
    if (!ReadCountedHeights(call, text, in, call.heights, count) ||
        (count == stated && !NoValueBeyondCount(call, text, in, stated)))
        return false;
    // The stated count spans the length, also when only the first max points are kept.
    call.spacing = length * factor / static_cast<double>(stated);
    call.count = count;
    SetFileDate(call);
    return true;
}

bool ReadProfilePlotDataFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    if (LineOf(text, 1).find("Profile Plot Data") == std::string::npos) return false;
    std::string identification = LineOf(text, 0);
    TrimBuffer(identification);
    // When the last character is a quote, it and the first character are removed.
    if (!identification.empty() && identification.back() == '"') {
        identification.pop_back();
        if (!identification.empty()) identification.erase(0, 1);
    }
    // The values start on line 3: x and the height, between blanks or parted by a comma; a word
    // "=" is passed over, and a height "NO_DATA" drops its point.
    TextScanner in(text);
    SkipLine(in);
    SkipLine(in);
    // Holds at most maxPoints points; a failed Add is reported to the walk as Full.
    PointList points(call.maxPoints);
    // True only when nothing follows the height. With commas, x ends at a comma and decimal commas
    // are off; without them, the fields stand between blanks and decimal commas are read.
    const auto pointOf = [](std::string_view line, bool commas, double& x, std::string_view& height) {
        TextScanner fields(line);
        fields.ReadDecimalCommas(!commas);
        std::string_view word;
        const auto next = [&fields, &word] {
            do {
                if (fields.ScanTokenView(word, 35999) != ScanResult::Ok) return false;
            } while (word == "=");
            return true;
        };
        if (commas) {
            if (fields.ScanNumber(x, ",") != ScanResult::Ok) return false;
            char comma = 0;
            if (!fields.GetChar(comma) || comma != ',') return false;
        } else if (!next() || !ParseWholeNumber(word, x)) {
            return false;
        }
        if (!next()) return false;
        height = word;
        if (commas && height.size() > 1 && height.back() == ',') height.remove_suffix(1);  // a trailing separator
        return !next();
    };
    // Commas part the fields when line 3 holds one, unless it reads only as a point in decimal
    // commas; a units row ("X [mm],Z [um]") reads as neither and leaves the commas parting.
    double x = 0.0;
    std::string_view height;
    const std::string third = LineOf(text, 2);
    // "0,5 1,2" fails with commas, because a field "1,2" is left after the height "5". It reads
    // between blanks as x 0.5 with height "1,2", so blanks part the fields. "1.5,0.2" reads with
    // commas.
    const bool commas = third.find(',') != std::string::npos &&
                        (pointOf(LineBody(third), true, x, height) || !pointOf(LineBody(third), false, x, height));
    const auto record = [&](std::string_view line, bool keep, std::string_view& culprit) {
        culprit = line;
        if (!pointOf(line, commas, x, height)) return LineRecord::NoRecord;
        // A NO_DATA point counts as a record but adds no point.
        if (EqualsNoCase(height, "NO_DATA")) return LineRecord::Taken;
        double z = 0.0;
        culprit = height;
        if (!ParseWholeNumber(height, z, !commas)) return LineRecord::NoRecord;
        // x is multiplied by 1000; the height stays as it stands.
        if (keep && !points.Add(x * 1000.0, z)) return LineRecord::Full;
        return LineRecord::Taken;
    };
    // No count is stated in this format, so none goes to the walk.
    if (!WalkRecordLines(call, text, in, true, record)) return false;
    if (!StoreResampled(call, points, 0.0)) return false;
    call.identification = identification;
    return true;
}

} // namespace rg
