/*
 * Reads profiles stored either as a header with a data file beside it or as text that begins with
 * the word "scbada". ReadHdrFile checks the header's layout and takes the divisor, spacing and
 * point count from fixed lines. ReadCompanionData then fills the call's height buffer from the
 * .dat file beside the header, reading 16-bit samples or text numbers and dividing each by that
 * divisor. ReadDatWithHdrFile starts from a .dat file, runs ReadHdrFile on a call aimed at the
 * .hdr beside it, and falls back to the scbada and unit-keyword readers unless a value was
 * refused. ReadScbadaDatFile and ReadYnzFile collect x/z pairs in millimetres and hand them to
 * StoreResampled.
 */
#include "importers/CompanionHeaderReaders.h"

#include "importers/ByteReader.h"
#include "importers/PathUtilities.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "importers/UnitKeywordReaders.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <cstdint>

namespace rg {

namespace {

constexpr int kHeaderLines = 12;

// Shows the message and returns false, so a failing check can show it and return in one statement.
bool Fail(Host& host, const std::string& message) {
    host.Show(message);
    return false;
}

// Uses up the first token, so the caller's scanner is left just after it whether or not the check
// passes.
bool IsScbada(TextScanner& in) {
    std::string word;
    return in.ScanToken(word) == ScanResult::Ok && EqualsNoCase(word, "scbada");
}

// False as soon as the text ends before n tokens have been read; an n of zero or less reads
// nothing and gives true.
bool SkipWords(TextScanner& in, int n) {
    std::string unused;
    for (int i = 0; i < n; ++i)
        if (in.ScanToken(unused) != ScanResult::Ok) return false;
    return true;
}

// The data file beside a header: its heights divided by the divisor into the call's buffer.
bool ReadCompanionData(ProfileReadCall& call, const std::filesystem::path& header, int count, double divisor) {
    Host& host = call.host();
    const auto data = FindCompanionNoCase(header, ".dat");
    std::string bytes;
    if (!data || !ReadProfileFileBytes(*data, bytes)) return Fail(host, FormatC("Could not find %s.dat", SplitPath(header).name));
    // The binary test reads the file again by its path and looks only at its first 100 characters;
    // e.g. sample 1234 with divisor 10 stores 123.4.
    if (IsBinaryDataFile(*data)) {
        ByteReader in(bytes);
        for (int i = 0; i < count; ++i) {
            int16_t sample = 0;
            if (!in.Read(sample)) return Fail(host, "Unexpected end of file.");
            call.heights[i] = sample / divisor;
        }
        return true;
    }
    const std::string text = ApplyTextMode(bytes);
    TextScanner in(text);
    in.ReadDecimalCommas();
    // The data file's own name goes before a value that is no number.
    const MessageSubject subject(host, data->filename().string());
    // Exactly count numbers must follow: a word that is no number is refused through RefuseWordAt,
    // and running out early fails with a message.
    for (int i = 0; i < count; ++i) {
        double value = 0.0;
        const ScanResult r = in.ScanNumber(value);
        if (r == ScanResult::NoMatch) return RefuseWordAt(call, text, in);
        if (r != ScanResult::Ok) return Fail(host, "Unexpected end of file.");
        call.heights[i] = value / divisor;
    }
    return true;
}

} // namespace

// An unreadable file counts as text; otherwise any character among the first 100 that could not
// belong to a number or its separators marks the file as binary.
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
    if (!NumberOrRefuse(call, text, LineBody(lines[7]), divisor) || !NumberOrRefuse(call, text, LineBody(lines[9]), spacing))
        return false;
    // Every height is divided by this value, so zero and non-finite divisors are rejected.
    if (divisor == 0.0 || !std::isfinite(divisor)) return Fail(host, "Invalid file format.");
    // E.g. a spacing of 0.002 becomes 2.0.
    if (spacing < 0.01) spacing *= 1000.0;  // written in millimetres
    const int count = LimitedPointCount(call, AtoI(lines[11]));
    if (count == 0) return false;
    // The heights are read before spacing and count are set, so a failing data file leaves those
    // two members of the call unchanged.
    if (!ReadCompanionData(call, call.path, count, divisor)) return false;
    call.spacing = spacing;
    call.count = count;
    call.identification = Trimmed(std::string(lines[1]));
    SetContentDate(call, Trimmed(std::string(lines[3])));
    return true;
}

bool ReadDatWithHdrFile(ProfileReadCall& call) {
    // With no .hdr beside the data file, only the fallback readers run.
    if (const auto header = FindCompanionNoCase(call.path, ".hdr")) {
        // The header's own name goes in, so that the document's file name stays the data file's.
        std::string headerName = header->filename().string();
        ProfileReadCall headerCall{*header,          headerName,      call.heights,    call.spacing, call.count,
                                   call.identification, call.date,    call.maxPoints,  call.compensateTip,
                                   call.tipRadius,   call.tipApplied, call.recordIndex, call.context, call.options,
                                   call.textCache};
        if (ReadHdrFile(headerCall)) return true;
        // Stops the fallbacks, so the refusal stands for the caller.
        if (Refused(call)) return false;  // the header's data held a value that is no number
    }
    // The unit-keyword reader is tried only if the scbada reader failed without refusing a value.
    return ReadScbadaDatFile(call) || (!Refused(call) && ReadUnitKeywordProfile(call));
}

bool ReadScbadaDatFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    in.ReadDecimalCommas();
    // Layout: "scbada", five words, the point count, one word, then per point two words followed
    // by z and x.
    if (!IsScbada(in) || !SkipWords(in, 5)) return false;
    long long stated = 0;
    if (in.ScanInteger(stated) != ScanResult::Ok || !SkipWords(in, 1)) return false;
    const int count = LimitedPointCount(call, stated);
    if (count == 0) return false;
    PointList points(count);
    for (int i = 0; i < count; ++i) {
        double z = 0.0, x = 0.0;
        if (!SkipWords(in, 2) || !ScanCountedNumber(call, text, in, z) || !ScanCountedNumber(call, text, in, x))
            return false;
        // E.g. z 0.0025 and x 1.5 give the point (1500, 2.5).
        points.Add(x * 1000.0, z * 1000.0);
    }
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
    // With no line beginning with "x" the read fails; if the very first line begins with it, the
    // header stays empty and fails the item count below.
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
    // The third blank-separated item of the header line is the point count.
    if (SplitIntoTokens(header, ' ', items) < 3) return false;
    const int count = LimitedPointCount(call, AtoI(items[2]));
    if (count == 0) return false;
    // Records start at the first "x" line itself; each skips two words and then gives x and z.
    TextScanner records(text);
    records.Advance(recordsStart);
    records.ReadDecimalCommas();
    PointList points(count);
    for (int i = 0; i < count; ++i) {
        double x = 0.0, z = 0.0;
        if (!SkipWords(records, 2) || !ScanCountedNumber(call, text, records, x) ||
            !ScanCountedNumber(call, text, records, z))
            return false;
        // Heights are negated: z 0.004 is stored as -4.
        points.Add(x * 1000.0, z * -1000.0);
    }
    // The resampler sorts the points by x, so descending files need nothing more.
    return StoreResampled(call, points, 0.0);
}

} // namespace rg
