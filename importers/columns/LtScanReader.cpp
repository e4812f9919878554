#include "importers/columns/LtScanReader.h"

#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

enum class Side { None, Left, Right };

Side SideOf(std::string key) {
    TrimText(key);
    for (const char* k : {"LEFT_FORM HITS", "LEFT_PINHOLE_SCAN2 HITS", "LT_SCAN HITS"})
        if (EqualsNoCase(key, k)) return Side::Left;
    for (const char* k : {"RIGHT_FORM HITS", "RIGHT_PNHL_SCAN HITS", "RT_SCAN HITS"})
        if (EqualsNoCase(key, k)) return Side::Right;
    return Side::None;
}

// False where SideOf is None for certain: every key begins with L or R once the blanks before it
// are trimmed.
bool MayNameSide(std::string_view key) {
    const size_t first = key.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const char c = key[first];
    return c == 'L' || c == 'l' || c == 'R' || c == 'r';
}

// A first point far from the rest (its step 100 times the next one) is a stray hit.
void DropStrayFirstPoint(PointList& side) {
    if (side.Count() < 3) return;
    if (100.0 * std::fabs(side.X(2) - side.X(1)) < std::fabs(side.X(1) - side.X(0))) side.DropFirst();
}

void Negate(PointList& side) { side.Scale(1.0, -1.0); }

} // namespace

bool ReadLtScanFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    // Every key that names a side ends in "HITS": a text without it holds no record of this format.
    if (!ReadReaderText(call, own, text) || !ContainsNoCase(text, "HITS")) return false;
    const int perSide = call.maxPoints / 2;
    PointList left(perSide), right(perSide);
    TextScanner in(text);
    std::string_view line;
    int fields = 0;  // of the first side line: every side line has as many
    while (in.ReadLineView(line, 510)) {
        const std::string_view body = LineBody(line);
        if (CountChar(body, ',') < 2) continue;  // fewer than three fields
        // Most lines of a large file are data of another format: they are passed over unsplit.
        if (!MayNameSide(body.substr(0, body.find(',')))) continue;
        std::string_view f[3];
        const int n = RecordFields(body, ',', f, 2);
        const Side side = SideOf(std::string(f[0]));
        if (side == Side::None) continue;
        // A line that names its side is a record, whatever follows it.
        if (fields == 0) fields = n;
        double x = 0.0, z = 0.0;
        std::string_view culprit = body;
        if (n != fields || !FieldNumber(f[1], false, x, culprit) || !FieldNumber(f[2], false, z, culprit))
            return RefuseNotANumber(call, text, culprit);
        if (side == Side::Left) left.Add(x * 1000.0, z * -1000.0);
        if (side == Side::Right) right.Add(x * 1000.0, z * 1000.0);
    }
    if (left.Count() == 0 || right.Count() == 0) return false;
    DropStrayFirstPoint(left);
    DropStrayFirstPoint(right);
    if (call.host().AskYesNo("Invert the data?", false)) {
        Negate(left);
        Negate(right);
    }
    for (PointList* side : {&left, &right})
        if (side->X(side->Count() - 1) < side->X(0)) side->Reverse();

    // The left side, fillers across the gap at the left side's mean step, the right side.
    PointList joined(call.maxPoints);
    std::vector<bool> missing;
    for (int i = 0; i < left.Count(); ++i) joined.Add(left.X(i), left.Z(i));
    missing.assign(static_cast<size_t>(joined.Count()), false);
    const int nLeft = left.Count();
    if (nLeft >= 2) {
        const double first = left.X(0), last = left.X(nLeft - 1);
        const double step = (last - first) / (nLeft - 1);
        const int room = call.maxPoints - nLeft - right.Count();
        if (step > 0.0 && std::isfinite(step)) {
            for (int k = 1; k <= room; ++k) {
                const double x = last + k * step;
                if (!(x < right.X(0))) break;
                joined.Add(x, 0.0);
                missing.push_back(true);
            }
        }
    }
    for (int i = 0; i < right.Count(); ++i) {
        joined.Add(right.X(i), right.Z(i));
        missing.push_back(false);
    }
    double low = 0.0, high = 0.0;
    bool any = false;
    for (int i = 0; i < joined.Count(); ++i) {
        if (missing[static_cast<size_t>(i)]) continue;
        low = any ? std::min(low, joined.Z(i)) : joined.Z(i);
        high = any ? std::max(high, joined.Z(i)) : joined.Z(i);
        any = true;
    }
    const double valley = low - 100.0 * (high - low);
    for (int i = 0; i < joined.Count(); ++i)
        if (missing[static_cast<size_t>(i)]) joined.SetZ(i, valley);
    if (!StoreResampled(call, joined, 0.0)) return false;
    // Each side holds half the buffer; a side that had more says the profile was cut.
    if ((left.Overflowed() || right.Overflowed()) && !call.context.findings.limited) NoteCutAtLimit(call, call.count);
    return true;
}

} // namespace rg
