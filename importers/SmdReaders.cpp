// The .SMD readers: the generic ISO 5436-2 style with its Hommelwerke variant, and Alicona.
#include "importers/AxisTextReaders.h"

#include "importers/Decimation.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextScanner.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

namespace rg {

namespace {

// Passed to ReadLine as the length limit of each header line that both .SMD readers read.
constexpr size_t kLineChars = 1023;

// Shows the message through the host and returns false, so a refusal with a message fits in one
// return statement.
bool Fail(Host& host, const char* message) {
    host.Show(message);
    return false;
}

// True only when ScanToken reports Ok; any other result ends a search as if the text had ended.
bool NextToken(TextScanner& in, std::string& token) { return in.ScanToken(token) == ScanResult::Ok; }

// The next token containing part (upper-case compare when asked); false at the end.
bool FindToken(TextScanner& in, std::string_view part, std::string& token, bool upperCase = false) {
    // Consumes tokens until one contains part anywhere, so a failed search leaves the scanner at
    // the end; with upperCase only the token is upper-cased, so part must already be upper case.
    while (NextToken(in, token))
        if ((upperCase ? ToUpperAscii(token) : token).find(part) != std::string::npos) return true;
    return false;
}

// The axis type after an axis token: glued to it in the Hommelwerke variant ("CX=A"), else the
// next token.
bool AxisType(TextScanner& in, const std::string& axisToken, bool hommelwerke, std::string& type) {
    // With "CX=A", substr(3) gives "A"; a token of three characters or fewer gives an empty type,
    // which for X means no X column.
    if (hommelwerke) {
        type = axisToken.size() > 3 ? axisToken.substr(3) : std::string();
        return true;
    }
    return NextToken(in, type);
}

} // namespace

// A first line naming Alicona is refused silently so the Alicona reader can take the file; the
// scanner then restarts from the top, so the "CX" search also sees the first line.
bool ReadSmdFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    Host& host = call.host();
    TextScanner in(text);
    std::string line;
    if (!in.ReadLine(line, kLineChars)) return false;
    const bool hommelwerke = line.find("Hommelwerke") != std::string::npos;
    if (line.find("Alicona") != std::string::npos) return false;
    in = TextScanner(text);

    std::string token, xType, count, xUnit, scale, word, increment;
    if (!FindToken(in, "CX", token)) return Fail(host, "Could not find CX info.");
    if (!AxisType(in, token, hommelwerke, xType) || !NextToken(in, count) || !NextToken(in, xUnit) ||
        !NextToken(in, scale) || !NextToken(in, word))
        return false;
    const bool hasX = EqualsNoCase(xType, "A");
    double spacing = 0.0;
    if (!NumberOrRefuse(call, text, scale, spacing)) return false;
    if (!hommelwerke) {
        double step = 0.0;
        if (!NextToken(in, increment) || !NumberOrRefuse(call, text, increment, step)) return false;
        // Without Hommelwerke the spacing is scale times increment, in µm: scale 2, increment 0.5,
        // unit "mm" gives 2 × 0.5 × 1000 = 1000 µm.
        spacing *= step * (EqualsNoCase(xUnit, "mm") ? 1000.0 : 1.0);
    }

    std::string zType, zCount, zUnit;
    if (!FindToken(in, "CZ", token) || !AxisType(in, token, hommelwerke, zType) || !NextToken(in, zCount) ||
        !NextToken(in, zUnit))
        return false;
    in.ReadLine(line, kLineChars);
    const long long m = AtoI(zCount);
    // Points with index j where j % k == 0 are kept, never more than maxPoints of them; m = 10 and
    // k = 3 keep 0, 3, 6 and 9.
    const long long k = DecimationStep(m, call.maxPoints);  // every k-th point from 0

    std::string date, time;
    if (!FindToken(in, "DATE", token, true) || !NextToken(in, date) || !FindToken(in, "TIME", token, true) ||
        !NextToken(in, time))
        return Fail(host, "Could not find TIME info.");
    // Skips everything up to the 0x03 byte that ends the header block; text that ends first is
    // refused with a message.
    char c = 0;
    do {
        if (!in.GetChar(c)) return Fail(host, "Could not block #2 terminator.");
    } while (c != '\x03');

    const double zFactor = hommelwerke ? 0.001 : 1.0;
    std::vector<double> x, z;
    in.ReadDecimalCommas();
    // Every one of the m stated points is scanned, even the ones decimation drops, so a file with
    // fewer values than stated is refused; with an X column each point is an X,Z pair.
    for (long long j = 0; j < m; ++j) {
        double xv = 0.0, zv = 0.0;
        // Fewer points than stated refuse the file.
        if ((hasX && !ScanCountedNumber(call, text, in, xv)) || !ScanCountedNumber(call, text, in, zv)) return false;
        if (j % k != 0 || z.size() >= static_cast<size_t>(call.maxPoints)) continue;
        if (hasX) x.push_back(xv * 0.001);
        z.push_back(zv * zFactor);
    }
    // With X values the heights come from the x,z pairs, and the spacing found in CX is not used.
    if (hasX) {
        if (!StoreResampledPoints(call, x, z, -1.0)) return false;
    } else {
        if (z.empty()) return false;
        std::copy(z.begin(), z.end(), call.heights);
        call.count = static_cast<int>(z.size());
        // Only every k-th point is kept, so their distance is k spacings: 2 µm with k = 3 gives 6
        // µm.
        call.spacing = spacing * static_cast<double>(k);
    }
    if (k > 1) NotePointLimit(call, m, call.count, k);
    // The date is always rebuilt from the DATE and TIME tokens as "date - time".
    call.date = date + " - " + time;
    return true;
}

// Reads lines until one contains "CX"; that line needs at least seven tokens, with "um" as the
// fourth, the count as the third and the spacing as the seventh.
bool ReadSmdAliconaFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line;
    do {
        if (!in.ReadLine(line, kLineChars)) return false;
    } while (line.find("CX") == std::string::npos);
    // "CX", a word, the count, the unit "um", two words, the spacing.
    TextScanner words(line);
    std::string w[7];
    for (std::string& word : w)
        if (!NextToken(words, word)) return false;
    if (!EqualsNoCase(w[3], "um")) return false;
    const long long n = AtoI(w[2]);
    double spacing = 0.0;
    if (!NumberOrRefuse(call, text, w[6], spacing)) return false;
    // The seventh token is multiplied by one million, so 0.0000005 becomes a spacing of 0.5.
    spacing *= 1000000.0;

    std::string token, date, time;
    // Tokens are read until one contains INSTRUMENT_SERIAL, and the token after any DATE or TIME
    // token is kept; text that ends first refuses the file.
    for (;;) {
        if (!NextToken(in, token)) return false;
        if (token.find("INSTRUMENT_SERIAL") != std::string::npos) break;
        if (token.find("DATE") != std::string::npos) {
            if (!NextToken(in, date)) return false;
        } else if (token.find("TIME") != std::string::npos) {
            if (!NextToken(in, time)) return false;
        }
    }
    // The two tokens after the serial marker are skipped; the heights start right after them.
    if (!NextToken(in, token) || !NextToken(in, token)) return false;
    const int count = LimitedPointCount(call, n);
    // A stated count of zero or below refuses the file; ReadCountedHeights then needs that many
    // values or refuses too.
    if (count < 1) return false;
    in.ReadDecimalCommas();
    if (!ReadCountedHeights(call, text, in, call.heights, count)) return false;
    call.spacing = spacing;
    call.count = count;
    call.date = date + " - " + time;
    return true;
}

} // namespace rg
