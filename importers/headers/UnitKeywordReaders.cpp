#include "importers/headers/UnitKeywordReaders.h"

#include "importers/support/ImporterDialogs.h"
#include "importers/support/LoadingProgress.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <cctype>
#include <cmath>

namespace rg {

namespace {

bool IsUnitWord(std::string_view word) {
    return EqualsNoCase(word, "mm") || EqualsNoCase(word, "um") || EqualsNoCase(word, "in") ||
           EqualsNoCase(word, "uin");
}

// Micrometres per unit; 1 for a word that is no unit.
double UnitFactor(std::string_view unit) {
    if (EqualsNoCase(unit, "mm")) return 1000.0;
    if (EqualsNoCase(unit, "in")) return 25400.0;
    if (EqualsNoCase(unit, "uin")) return 0.0254;
    return 1.0;
}

bool StartsWithUnitWord(std::string_view text) {
    TextScanner in(text);
    std::string word;
    return in.ScanToken(word) == ScanResult::Ok && IsUnitWord(word);
}

// A profile begins at a unit word that does not follow another one (the second unit word of a
// header names the heights' unit). Walks to the start of profile `index`; with index -1 it walks
// the whole text. Returns the number of profiles passed, the found one included.
int WalkToProfile(TextScanner& in, int index, std::string& unit) {
    std::string word;
    bool previousWasUnit = false;
    int found = 0;
    while (in.ScanToken(word) == ScanResult::Ok) {
        const bool isUnit = IsUnitWord(word);
        if (isUnit && !previousWasUnit) {
            ++found;
            if (found == index + 1) {
                unit = word;
                return found;
            }
        }
        previousWasUnit = isUnit;
    }
    return found;
}

int CountProfiles(std::string_view text) {
    TextScanner in(text);
    std::string unit;
    return WalkToProfile(in, -1, unit);
}

bool ReadProfileAt(ProfileReadCall& call, std::string_view text, int index) {
    TextScanner in(text);
    std::string xUnit;
    std::string_view word;
    if (WalkToProfile(in, index, xUnit) != index + 1) return false;
    if (in.ScanTokenView(word, 255) != ScanResult::Ok) return false;
    std::string zUnit = xUnit;
    double number = 0.0;
    long long stated = 0;
    if (ParseDouble(word, number)) {
        if (!StatedCount(call, text, word, {}, stated)) return false;
    } else if (std::isdigit(static_cast<unsigned char>(word.front()))) {
        // No unit begins with a digit: a count with a thousands separator ("1,200").
        return RefuseCountNotWhole(call, text, word, {});
    } else {
        zUnit = word;
        if (!ScanStatedCount(call, text, in, {}, stated)) return false;
    }
    if (stated < 1) return false;
    const int count = LimitedPointCount(call, stated);
    // Each axis in its own unit.
    const double xFactor = UnitFactor(xUnit), zFactor = UnitFactor(zUnit);

    PointList points(count);
    {
        LoadingProgress progress(call.host(), call.path);
        for (int i = 0; i < count; ++i) {
            double x = 0.0, z = 0.0;
            if (!ScanNumberThenComma(call, text, in, x) || !ScanCountedNumber(call, text, in, z)) return false;
            points.Add(x * xFactor, z * zFactor);
            progress.Update(i + 1, count);
        }
    }
    // The next profile begins with its unit word; a number there is a pair the count leaves out.
    if (count == stated && !NoValueBeyondCount(call, text, in, count, 2)) return false;
    const int n = points.Count();
    if (n >= 2 && points.X(0) > points.X(n - 1) && points.X(1) > points.X(n - 2)) points.Reverse();
    return StoreResampled(call, points, 0.0);
}

bool ReadUnitKeywordText(const ProfileReadCall& call, std::string& own, std::string_view& text) {
    return ReadReaderText(call, own, text) && StartsWithUnitWord(text) && !IsNonTextFile(call.path);
}

} // namespace

bool ReadUnitKeywordFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadUnitKeywordText(call, own, text)) return false;
    return ReadProfileAt(call, text, call.recordIndex < 0 ? 0 : call.recordIndex);
}

bool ReadUnitKeywordProfile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!ReadUnitKeywordText(call, own, text)) return false;
    const int profiles = CountProfiles(text);
    if (profiles < 2) return ReadProfileAt(call, text, 0);
    std::vector<std::string> entries;
    for (int i = 1; i <= profiles; ++i) entries.push_back(FormatC("Profile %2d: \t  \t  ", i));
    ImporterState& state = call.state();
    const std::string path = call.path.string();
    int preselect = 0;
    if (EqualsNoCase(path, state.lastUnitKeywordPath) && state.lastUnitKeywordIndex >= 0 &&
        state.lastUnitKeywordIndex < profiles)
        preselect = state.lastUnitKeywordIndex;
    const auto chosen = PickProfile(call.context, entries, preselect);
    if (!chosen) return false;
    int index = -1;
    for (int i = 0; i < profiles && index < 0; ++i)
        if (entries[static_cast<size_t>(i)] == *chosen) index = i;
    if (index < 0 || !ReadProfileAt(call, text, index)) return false;
    state.lastUnitKeywordPath = path;
    state.lastUnitKeywordIndex = index;
    return true;
}

int CountUnitKeywordProfiles(const std::filesystem::path& path) {
    std::string text;
    if (IsNonTextFile(path) || !ReadTextFile(path, text)) return 0;
    if (!StartsWithUnitWord(text)) return 1;
    return CountProfiles(text);
}

} // namespace rg
