#include "importers/wexmoor/ModReader.h"

#include "importers/support/DateTexts.h"
#include "importers/support/Decimation.h"
#include "importers/support/PointListOutput.h"
#include "importers/wexmoor/PrfRecords.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextScanner.h"
#include "importers/support/TextUtilities.h"
#include "importers/wexmoor/WexmoorLayout.h"
#include "platform/core/TextCase.h"

#include <cmath>

namespace rg {

namespace {

bool SkipTo(TextScanner& in, std::string_view word) {
    std::string token;
    while (in.ScanToken(token) == ScanResult::Ok)
        if (token == word) return true;
    return false;
}

bool Number(TextScanner& in, double& value) { return in.ScanNumber(value) == ScanResult::Ok && std::isfinite(value); }

// "CX"/"CZ" followed by the type, the count and the unit, which must be millimetres.
bool ReadAxis(TextScanner& in, std::string_view name) {
    std::string type, unit;
    double count = 0.0;
    return SkipTo(in, name) && in.ScanToken(type) == ScanResult::Ok && Number(in, count) &&
           in.ScanToken(unit) == ScanResult::Ok && EqualsNoCase(unit, wexmoor::kModUnit);
}

bool ReadModText(ProfileReadCall& call, std::string_view text) {
    TextScanner in(text);
    in.ReadDecimalCommas();
    long long one = 0, two = 0;
    if (in.ScanInteger(one) != ScanResult::Ok || in.ScanInteger(two) != ScanResult::Ok || one != 1 || two != 2)
        return false;
    std::string name;
    double number = 0.0;
    if (in.ScanToken(name) != ScanResult::Ok || !Number(in, number)) return false;
    if (!ReadAxis(in, wexmoor::kXAxis) || !ReadAxis(in, wexmoor::kZAxis)) return false;
    double declared = 0.0;
    if (!SkipTo(in, wexmoor::kModPointCountKey)) return false;
    in.SkipSpace();
    std::string_view countText;
    TextScanner(in).ScanTokenView(countText, 255);
    if (!Number(in, declared)) return false;
    // Written as a real, the count is still whole: "1.200" is no count of points.
    if (declared != std::floor(declared))
        return RefuseText(call, text, countText, wexmoor::kModPointCountKey, "is not a whole number");
    if (!SkipTo(in, wexmoor::kEndOfRecord)) return false;
    // 2 × N numbers of at least two characters each must still be in the file.
    const double points = std::floor(declared);
    if (points < 2 || points > static_cast<double>(text.size() - in.Position()) / 4.0 + 1.0) return false;
    const auto n = static_cast<long long>(points);
    const long long step = DecimationStep(n, call.maxPoints);
    const long long kept = DecimatedCount(n, step);

    double firstX = 0.0, lastX = 0.0;
    for (long long i = 0; i < n; ++i) {
        double x = 0.0;
        const TextScanner at = in;
        if (!ScanCountedNumber(call, text, in, x)) return false;
        if (!std::isfinite(x)) return RefuseWordAt(call, text, at);  // no position to measure from
        if (i == 0) firstX = x * 1000.0;
        if (i % step == 0) lastX = x * 1000.0;
    }
    long long k = 0;
    for (long long i = 0; i < n; ++i) {
        double z = 0.0;
        if (!ScanCountedNumber(call, text, in, z)) return false;
        if (i % step == 0) call.heights[k++] = z * 1000.0;
    }
    // The record ends after the heights: a number more means the x values and heights are not
    // where the count puts them.
    if (!NoValueBeyondCount(call, text, in, n, 2)) return false;
    call.count = static_cast<int>(kept);
    if (step > 1) NotePointLimit(call, n, call.count, step);
    // The span of the kept x values divided by the kept count, as the format's own files are read.
    call.spacing = (lastX - firstX) / static_cast<double>(kept);
    call.identification = PrfIdentification(name, std::floor(number));
    return true;
}

} // namespace

bool ReadModFile(ProfileReadCall& call) {
    if (!call.heights || call.maxPoints < 2 || IsNonTextFile(call.path)) return false;
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    if (!ReadModText(call, text)) {
        call.count = 0;
        return false;
    }
    SetFileDate(call);
    return true;
}

} // namespace rg
