// The program's own profile CSV (ProfileCsvLayout.h) read back.
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/PointPairs.h"
#include "importers/support/PointListOutput.h"
#include "importers/csv/ProfileCsvLayout.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

std::string Unquoted(std::string text) {
    TrimBuffer(text);
    const auto strip = [](char c) { return c == '"' || c == ' '; };
    while (!text.empty() && strip(text.front())) text.erase(0, 1);
    while (!text.empty() && strip(text.back())) text.pop_back();
    return text;
}

bool Holds(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

} // namespace

bool ReadProfileCsv(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text)) return false;
    CsvCursor in(text);
    std::string word, field;
    if (!in.Word(word) || !Holds(word, "File") || !in.Word(word)) return false;
    // The rest of line 1, the label of line 2, then the identification.
    if (!in.Next(field) || !in.Next(field) || !in.Next(field)) return false;
    const std::string identification = Unquoted(field);

    long long declared = 0;
    if (!in.SkipToField(profilecsv::kPointCountLabel, true)) return false;
    const size_t countAt = in.Position();
    if (!in.Next(field) || in.LastEnd() == FieldEnd::Cut) return false;
    // The count is the last field of its line: digits after a comma are a thousands group of it.
    const std::string_view rest = text.substr(in.Position());
    if (in.LastEnd() == FieldEnd::Delimiter && !rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        const size_t lineEnd = std::min(text.find('\n', in.Position()), text.size());
        return RefuseCountNotWhole(call, text, text.substr(countAt, lineEnd - countAt), "Number of Points");
    }
    if (!StatedCount(call, text, field, "Number of Points", declared) || declared < 1) return false;
    if (!in.Next(field) || !Holds(field, "X") || !in.Next(field)) return false;
    if (!in.Next(field) || !Holds(field, "mm") || in.AtEnd() || !in.Next(field)) return false;
    if (!Holds(field, "um") && !Holds(field, "mm")) return false;
    const double heightFactor = Holds(field, "mm") ? 1000.0 : 1.0;

    const int count = LimitedPointCount(call, declared);
    // One point a line, x and the height; the last height may end with the file instead of a line
    // feed. A file of fewer points than it states is refused.
    TextScanner rows(text);
    rows.Advance(in.Position());
    PointList points(count);
    const FieldLine shape{',', 2, 2, 0, 1, false, true, StatedWhenAllKept(declared, count)};
    if (!ReadFieldLines(call, text, rows, shape, points, 1000.0, heightFactor) ||
        points.Count() < count || !StoreResampled(call, points, 0.0))
        return false;
    call.identification = identification;
    return true;
}

} // namespace rg
