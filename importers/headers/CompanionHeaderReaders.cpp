#include "importers/headers/CompanionHeaderReaders.h"

#include "importers/support/ByteReader.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "importers/headers/UnitKeywordReaders.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <cstdint>

namespace rg {

namespace {

constexpr int kHeaderLines = 12;

bool Fail(Host& host, const std::string& message) {
    host.Show(message);
    return false;
}

bool IsScbada(TextScanner& in) {
    std::string word;
    return in.ScanToken(word) == ScanResult::Ok && EqualsNoCase(word, "scbada");
}

bool SkipWords(TextScanner& in, int n) {
    std::string unused;
    for (int i = 0; i < n; ++i)
        if (in.ScanToken(unused) != ScanResult::Ok) return false;
    return true;
}

// Lines of text: no byte below a blank in the first 100 but tabs and line ends, and a line feed
// among them. Samples of 16 bits have a zero byte (or a byte 0xFF with a control byte) in a head
// of that length unless each of them is made of text bytes.
bool LooksLikeTextLines(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 100);
    for (const char c : head)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
    return head.find('\n') != std::string_view::npos;
}

// Text in UTF-16, which the readers do not read, by its byte-order mark. (Without one it cannot
// be told from 16-bit samples: small ones have a zero byte every other byte too.)
bool IsUtf16Text(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

// Records of two words and two numbers after the stated ones: the count of them, and the first.
long long RecordsOfTwoWordsTwoNumbers(TextScanner in, std::string_view& first) {
    long long records = 0;
    for (;;) {
        std::string_view w[4];
        double v = 0.0;
        for (std::string_view& word : w)
            if (in.ScanTokenView(word, 35999) != ScanResult::Ok) return records;
        if (!ParseWholeNumber(w[2], v) || !ParseWholeNumber(w[3], v)) return records;
        if (records++ == 0) first = w[0];
    }
}

// A record more than the count after the stated ones refuses the file with both counts.
bool NoRecordBeyondCount(ProfileReadCall& call, std::string_view text, const TextScanner& in, long long stated) {
    std::string_view first;
    const long long more = RecordsOfTwoWordsTwoNumbers(in, first);
    return more == 0 || RefuseBeyondCount(call, text, first, stated + more, stated);
}

// The data file beside a header: its heights divided by the divisor into the call's buffer. The
// count is the header's text statedText (a view into headerText).
bool ReadCompanionData(ProfileReadCall& call, const std::filesystem::path& header, std::string_view headerText,
                       std::string_view statedText, int count, long long stated, double divisor) {
    Host& host = call.host();
    const auto data = FindCompanionNoCase(header, ".dat");
    std::string bytes;
    if (!data || !ReadProfileFileBytes(*data, bytes)) return Fail(host, FormatC("Could not find %s.dat", SplitPath(header).name));
    if (IsUtf16Text(bytes)) {
        // Its own name goes before the message, as for a value in it that is no number.
        const MessageSubject subject(host, data->filename().string());
        call.count = 0;
        call.context.findings.refused = true;
        return Fail(host, "the text is in UTF-16, which the readers do not read.");
    }
    // Text lines are read as text (a word in them refuses the file for its line), unless they are
    // exactly the samples the header states.
    const bool binary = IsBinaryDataFile(*data) &&
                        (!LooksLikeTextLines(bytes) || bytes.size() == 2 * static_cast<unsigned long long>(stated));
    if (binary) {
        // The samples are the whole data file, as many as the header states.
        const long long held = static_cast<long long>(bytes.size() / 2);
        if (held < stated) {
            const MessageSubject subject(host, data->filename().string());
            Fail(host, "Unexpected end of file.");
        }
        if (held != stated) return RefuseHeldCount(call, FieldAt{"the count", headerText}, statedText, held);
        ByteReader in(bytes);
        for (int i = 0; i < count; ++i) {
            int16_t sample = 0;
            in.Read(sample);
            call.heights[i] = sample / divisor;
        }
        return true;
    }
    const std::string text = ApplyTextMode(bytes);
    TextScanner in(text);
    in.ReadDecimalCommas();
    // The data file's own name goes before a value that is no number.
    const MessageSubject subject(host, data->filename().string());
    for (int i = 0; i < count; ++i) {
        double value = 0.0;
        const ScanResult r = in.ScanNumber(value);
        if (r == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
        if (r != ScanResult::Ok) return Fail(host, "Unexpected end of file.");
        call.heights[i] = value / divisor;
    }
    return count < stated || NoValueBeyondCount(call, text, in, stated);
}

} // namespace

bool IsBinaryDataFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!ReadProfileFileBytes(path, bytes)) return false;
    const std::string text = ApplyTextMode(bytes);
    const std::string_view head = std::string_view(text).substr(0, 100);
    return head.find_first_not_of("0123456789 \t\r\n+-.,eE") != std::string_view::npos;
}

bool ReadHdrFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    std::vector<std::string_view> lines;
    if (!call.heights || call.maxPoints < 1 || !ReadReaderText(call, own, text)) return false;
    SplitLineViews(text, lines);
    Host& host = call.host();
    if (lines.empty() || ToUpperAscii(lines[0]).find("IDENT") == std::string::npos)
        return Fail(host, "Invalid file format.");
    if (lines.size() < kHeaderLines) return Fail(host, "Invalid file format.");
    double divisor = 0.0, spacing = 0.0;
    const std::string_view divisorText = LineBody(lines[7]), spacingText = LineBody(lines[9]);
    if (!FieldScaleOrRefuse(call, FieldAt{{}, text}, divisorText, divisor) ||
        !FieldScaleOrRefuse(call, FieldAt{{}, text}, spacingText, spacing))
        return false;
    if (divisor == 0.0) return RefuseText(call, text, divisorText, {}, "cannot divide the heights");
    if (spacing <= 0.0) return RefuseText(call, text, spacingText, {}, "is not a spacing above 0");
    if (spacing < 0.01) spacing *= 1000.0;  // written in millimetres
    long long stated = 0;
    const std::string_view countText = LineBody(lines[11]);
    if (!FieldWholeOrRefuse(call, FieldAt{"the count", text}, countText, stated)) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    if (!ReadCompanionData(call, call.path, text, countText, count, stated, divisor)) return false;
    call.spacing = spacing;
    call.count = count;
    call.identification = Trimmed(std::string(lines[1]));
    SetContentDate(call, Trimmed(std::string(lines[3])));
    return true;
}

bool ReadDatWithHdrFile(ProfileReadCall& call) {
    if (const auto header = FindCompanionNoCase(call.path, ".hdr")) {
        // The header's own name goes in, so that the document's file name stays the data file's.
        std::string headerName = header->filename().string();
        ProfileReadCall headerCall{*header,          headerName,      call.heights,    call.spacing, call.count,
                                   call.identification, call.date,    call.maxPoints,  call.compensateTip,
                                   call.tipRadius,   call.tipApplied, call.recordIndex, call.context, call.options,
                                   call.textCache};
        {
            // What the header holds is named with the header's own name.
            const MessageSubject subject(call.host(), headerName);
            if (ReadHdrFile(headerCall)) return true;
        }
        if (Refused(call)) return false;  // the header's data held a value that is no number
    }
    return ReadScbadaDatFile(call) || (!Refused(call) && ReadUnitKeywordProfile(call));
}

bool ReadScbadaDatFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    if (!IsScbada(in) || !SkipWords(in, 5)) return false;
    long long stated = 0;
    if (!ScanStatedCount(call, text, in, {}, stated) || !SkipWords(in, 1)) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    PointList points(count);
    for (int i = 0; i < count; ++i) {
        double z = 0.0, x = 0.0;
        if (!SkipWords(in, 2) || !ScanCountedNumber(call, text, in, z) || !ScanCountedNumber(call, text, in, x))
            return false;
        points.Add(x * 1000.0, z * 1000.0);
    }
    if (count == stated && !NoRecordBeyondCount(call, text, in, stated)) return false;
    return StoreResampled(call, points, 0.0);
}

bool ReadYnzFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    if (!IsScbada(in)) return false;
    // The header line is the one before the first line that begins with "x".
    TextScanner lines(text);
    std::string line, header;
    size_t recordsStart = 0;
    for (;;) {
        const size_t start = lines.Position();
        if (!lines.ReadLine(line, 35999)) return false;
        if (!line.empty() && line[0] == 'x') {
            recordsStart = start;
            break;
        }
        header = line;
    }
    std::vector<std::string> items;
    long long stated = 0;
    if (SplitIntoTokens(header, ' ', items) < 3 || !StatedCount(call, text, items[2], {}, stated)) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    TextScanner records(text);
    records.Advance(recordsStart);
    records.ReadDecimalCommas();
    PointList points(count);
    for (int i = 0; i < count; ++i) {
        double x = 0.0, z = 0.0;
        if (!SkipWords(records, 2) || !ScanCountedNumber(call, text, records, x) ||
            !ScanCountedNumber(call, text, records, z))
            return false;
        points.Add(x * 1000.0, z * -1000.0);
    }
    if (count == stated && !NoRecordBeyondCount(call, text, records, stated)) return false;
    // The resampler sorts the points by x, so descending files need nothing more.
    return StoreResampled(call, points, 0.0);
}

} // namespace rg
