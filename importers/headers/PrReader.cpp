#include "importers/headers/PrReader.h"

#include "importers/support/DateTexts.h"
#include "importers/support/PointListOutput.h"
#include "importers/headers/PrLayout.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

constexpr size_t kMaxLine = 35999;

// Heights one number each, up to the count and the buffer, stopping at the end of the file (or
// at text after the last height).
bool ReadHeights(ProfileReadCall& call, std::string_view text, TextScanner& in, long long declared, double spacing) {
    if (!(spacing > 0.0) || !std::isfinite(spacing)) return false;  // a resolution of 0 or below
    const long long wanted = std::min<long long>(declared, call.maxPoints);
    in.ReadDecimalCommas();  // one height per line: no comma separates anything
    const int count = ReadHeightsToEnd(call, text, in, call.heights, static_cast<int>(wanted), 1.0, true);
    if (count <= 0) return false;
    // Fewer heights than the header states end the file early; more are no heights of it.
    if (count == declared && !NoValueBeyondCount(call, text, in, declared)) return false;
    if (declared > count && count == call.maxPoints) NotePointLimit(call, declared, count);
    call.count = count;
    call.spacing = spacing;
    SetFileDate(call);
    return true;
}

bool OpenPr(ProfileReadCall& call, std::string& own, std::string_view& text) {
    call.count = 0;
    call.spacing = 1.0;
    return call.heights && call.maxPoints >= 1 && ReadReaderText(call, own, text);
}

} // namespace

bool ReadPrProfilFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!OpenPr(call, own, text)) return false;
    TextScanner in(text);
    std::string line1, line2;
    if (!in.ReadLine(line1, kMaxLine) || !in.ReadLine(line2, kMaxLine)) return false;
    std::vector<std::string> words;
    SplitIntoTokens(line1, ' ', words);
    if (words.empty() || !EqualsNoCase(WithoutLineEnd(words[0]), prformat::kNameWord)) return false;
    std::vector<std::string> fields;
    if (SplitIntoTokens(WithoutLineEnd(line2), ' ', fields) < prformat::kCountWord) return false;
    double resolution = 0.0;
    if (!NumberOrRefuse(call, text, fields[prformat::kResolutionWord - 1], resolution)) return false;
    const double spacing = prformat::SpacingFromResolution(resolution);
    long long declared = 0;
    if (!StatedCount(call, text, fields[prformat::kCountWord - 1], "Punkte/Zeile", declared) || declared < 1) return false;
    // The rest of line 1 after the word and its blank; its line end stays out of the
    // identification, which reaches the parameter rows and the heading.
    const size_t afterBlank = line1.find_first_not_of(' ') + prformat::kNameWord.size() + 1;
    const std::string identification = WithoutLineEnd(afterBlank < line1.size() ? line1.substr(afterBlank) : "");
    if (!ReadHeights(call, text, in, declared, spacing)) return false;
    call.identification = identification;
    return true;
}

bool ReadPrFile(ProfileReadCall& call) {
    if (ReadPrProfilFile(call)) return true;
    if (Refused(call)) return false;  // its own layout, with a fault in it
    std::string own;
    std::string_view text;
    if (!OpenPr(call, own, text)) return false;
    TextScanner in(text);
    std::string line1, line2;
    if (!in.ReadLine(line1, kMaxLine) || !in.ReadLine(line2, kMaxLine)) return false;
    line2 = WithoutLineEnd(line2);
    std::vector<std::string> byEquals, byColon;
    SplitIntoTokens(line2, '=', byEquals);
    SplitIntoTokens(line2, ':', byColon);
    if (byEquals.size() < 3 || byColon.size() < 2) return false;
    // The resolution is the number that begins the part after the second "="; a decimal mark
    // after it (a thousands separator) leaves it open.
    TextScanner third(byEquals[2]);
    third.ReadDecimalCommas();
    double resolution = 0.0;
    char after = 0;
    if (third.ScanDouble(resolution) != ScanResult::Ok || (third.GetChar(after) && (after == ',' || after == '.')))
        return RefuseNotANumber(call, text, byEquals[2]);
    const double spacing = prformat::SpacingFromResolution(resolution);
    long long declared = 0;
    if (!StatedCount(call, text, byColon[1], {}, declared) || declared <= 0) return false;
    return ReadHeights(call, text, in, declared, spacing);
}

} // namespace rg
