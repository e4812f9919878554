// The .SMD readers: the generic ISO 5436-2 style with its Hommelwerke variant, and Alicona.
#include "importers/columns/AxisTextReaders.h"

#include "importers/support/Decimation.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <cmath>

namespace rg {

namespace {

// Header lines are read in pieces of at most this many characters.
constexpr size_t kLineChars = 1023;

// Shows the message on the host and yields false, so a caller can refuse with a message in one
// return.
bool Fail(Host& host, const char* message) {
    host.Show(message);
    return false;
}

// Tokens are views into the text, so that a refusal names the line that holds one.
bool NextToken(TextScanner& in, std::string_view& token) { return in.ScanTokenView(token, 255) == ScanResult::Ok; }

// The next token containing part (upper-case compare when asked); false at the end.
bool FindToken(TextScanner& in, std::string_view part, std::string_view& token, bool upperCase = false) {
    // Consumes tokens as it searches: on success the scanner stands just after the match, on
    // failure at the end of the text.
    while (NextToken(in, token))
        if ((upperCase ? ToUpperAscii(token) : std::string(token)).find(part) != std::string::npos) return true;
    return false;
}

// The axis type after an axis token: glued to it in the Hommelwerke variant ("CX=A"), else the
// next token.
bool AxisType(TextScanner& in, std::string_view axisToken, bool hommelwerke, std::string_view& type) {
    if (hommelwerke) {
        // The type is what follows the first three characters, so "CX=A" gives "A"; a token of
        // three characters or fewer gives an empty type.
        type = axisToken.size() > 3 ? axisToken.substr(3) : std::string_view();
        return true;
    }
    return NextToken(in, type);
}

// A header value that the profile's extent divides by: above 0, else the file is refused for it.
bool AboveZero(ProfileReadCall& call, std::string_view text, std::string_view value, std::string_view field, double v) {
    // A positive, finite value passes; anything else, including NaN, yields RefuseText's result
    // for that field.
    return (v > 0.0 && std::isfinite(v)) || RefuseText(call, text, value, field, "is not above 0");
}

} // namespace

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

    std::string_view token, xType, count, xUnit, scale, word, increment;
    // After CX come the type, the point count, the x unit, the scale and one more word.
    if (!FindToken(in, "CX", token)) return Fail(host, "Could not find CX info.");
    if (!AxisType(in, token, hommelwerke, xType) || !NextToken(in, count) || !NextToken(in, xUnit) ||
        !NextToken(in, scale) || !NextToken(in, word))
        return false;
    // Type "A" means each height is preceded by its x value.
    const bool hasX = EqualsNoCase(xType, "A");
    double spacing = 0.0, step = 1.0;
    if (!NumberOrRefuse(call, text, scale, spacing)) return false;
    // Only the generic form has an increment after that word; in the Hommelwerke variant step
    // stays 1.
    if (!hommelwerke && (!NextToken(in, increment) || !NumberOrRefuse(call, text, increment, step))) return false;
    // Without x values the heights stand at the scale times the increment.
    if (!hasX && (!AboveZero(call, text, scale, "the CX scale", spacing) ||
                  (!hommelwerke && !AboveZero(call, text, increment, "the CX increment", step))))
        return false;
    // Generic spacing is scale times increment, times 1000 for an "mm" unit: scale 0.5, increment
    // 0.001, "mm" gives 0.5. The Hommelwerke spacing is the scale as it stands.
    if (!hommelwerke) spacing *= step * (EqualsNoCase(xUnit, "mm") ? 1000.0 : 1.0);

    std::string_view zType, zCount, zUnit;
    if (!FindToken(in, "CZ", token) || !AxisType(in, token, hommelwerke, zType) || !NextToken(in, zCount) ||
        !NextToken(in, zUnit))
        return false;
    // The rest of the CZ line is skipped.
    in.ReadLine(line, kLineChars);
    long long m = 0;
    if (!StatedCount(call, text, zCount, "the CZ count", m)) return false;
    if (m < 1) return RefuseText(call, text, zCount, "the CZ count", "is not above 0");
    const long long k = DecimationStep(m, call.maxPoints);  // every k-th point from 0

    std::string_view date, time;
    if (!FindToken(in, "DATE", token, true) || !NextToken(in, date) || !FindToken(in, "TIME", token, true) ||
        !NextToken(in, time))
        return Fail(host, "Could not find TIME info.");
    char c = 0;
    // The data begins after the first character 0x03 that follows the TIME value.
    do {
        if (!in.GetChar(c)) return Fail(host, "Could not block #2 terminator.");
    } while (c != '\x03');

    const double zFactor = hommelwerke ? 0.001 : 1.0;
    std::vector<double> x, z;
    in.ReadDecimalCommas();
    // Every stated value is scanned even when it is not kept, so a short file is still refused and
    // the check after the loop starts at the right place.
    for (long long j = 0; j < m; ++j) {
        double xv = 0.0, zv = 0.0;
        // Fewer points than stated refuse the file.
        if ((hasX && !ScanCountedNumber(call, text, in, xv)) || !ScanCountedNumber(call, text, in, zv)) return false;
        // Only indices that are multiples of k are kept, up to maxPoints: m 10 and k 3 keep j 0,
        // 3, 6 and 9.
        if (j % k != 0 || z.size() >= static_cast<size_t>(call.maxPoints)) continue;
        if (hasX) x.push_back(xv * 0.001);
        z.push_back(zv * zFactor);
    }
    // Each stated point counts two values with x and one without.
    if (!NoValueBeyondCount(call, text, in, m, hasX ? 2 : 1)) return false;
    if (hasX) {
        if (!StoreResampledPoints(call, x, z, -1.0)) return false;
    } else {
        if (z.empty()) return false;
        std::copy(z.begin(), z.end(), call.heights);
        call.count = static_cast<int>(z.size());
        // Kept heights lie k points apart, so spacing 0.5 with k 3 gives 1.5.
        call.spacing = spacing * static_cast<double>(k);
    }
    if (k > 1) NotePointLimit(call, m, call.count, k);
    call.date = std::string(date) + " - " + std::string(time);
    return true;
}

bool ReadSmdAliconaFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || !ReadReaderText(call, own, text)) return false;
    TextScanner in(text);
    std::string line;
    // Lines are read until one contains "CX"; a text without one is refused.
    do {
        if (!in.ReadLine(line, kLineChars)) return false;
    } while (line.find("CX") == std::string::npos);
    // "CX", a word, the count, the unit "um", two words, the spacing.
    TextScanner words(text);
    // Steps back by the line's length from where in stands, so the seven words come from the CX
    // line while in keeps its place after it.
    words.Advance(in.Position() - line.size());
    std::string_view w[7];
    for (std::string_view& word : w)
        if (!NextToken(words, word)) return false;
    // Only an "um" unit, in any case, is read; any other refuses the file.
    if (!EqualsNoCase(w[3], "um")) return false;
    long long n = 0;
    double spacing = 0.0;
    if (!StatedCount(call, text, w[2], "the CX count", n) || !NumberOrRefuse(call, text, w[6], spacing) ||
        !AboveZero(call, text, w[6], "the CX spacing", spacing))
        return false;
    spacing *= 1000000.0;

    std::string_view token, date, time;
    // Tokens are scanned until INSTRUMENT_SERIAL; a DATE or TIME token takes the next token as its
    // value, and a later one overwrites an earlier.
    for (;;) {
        if (!NextToken(in, token)) return false;
        if (token.find("INSTRUMENT_SERIAL") != std::string::npos) break;
        if (token.find("DATE") != std::string::npos) {
            if (!NextToken(in, date)) return false;
        } else if (token.find("TIME") != std::string::npos) {
            if (!NextToken(in, time)) return false;
        }
    }
    // The two tokens after INSTRUMENT_SERIAL are skipped before the heights.
    if (!NextToken(in, token) || !NextToken(in, token)) return false;
    const int count = LimitedPointCount(call, n);
    if (count < 1) return false;
    in.ReadDecimalCommas();
    // Extra values are checked for only when the limit kept every stated point.
    if (!ReadCountedHeights(call, text, in, call.heights, count) || (count == n && !NoValueBeyondCount(call, text, in, n)))
        return false;
    call.spacing = spacing;
    call.count = count;
    // A date or time never found leaves its side of " - " empty.
    call.date = std::string(date) + " - " + std::string(time);
    return true;
}

} // namespace rg
