// Linear contour exports of the .TXT chain: a rule of hyphens, keyword fields, a table header
// whose "Data Size" column holds the point count one line below, then point rows.
#include "analysis/numeric/ArrayHelpers.h"
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/PointPairs.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <algorithm>

namespace rg {

bool ReadLinearContourFile(ProfileReadCall& call) {
    std::string own;
    std::string_view text;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text)) return false;
    CsvCursor in(text);
    std::string word, field;
    if (!in.Word(word) || word.find(std::string(62, '-')) == std::string::npos) return false;
    if (!in.SkipToField("Title")) return false;
    const std::string identification = in.RestOfLine();
    if (!in.SkipToField("Linear Contour<LCon_1>")) return false;
    in.RestOfLine();
    // The count stands in the next line, in the column of "Data Size" within its line.
    int column = 0;
    if (!in.SkipToField("Data Size", false, &column)) return false;
    in.RestOfLine();
    for (int i = 0; i < column; ++i)
        if (!in.Next(field) || (i + 1 < column && !in.InLine())) return false;
    long long declared = 0;
    if (in.LastEnd() == FieldEnd::Cut || !StatedCount(call, text, field, "Data Size", declared) || declared < 1)
        return false;
    in.RestOfLine();
    if (!in.SkipLine()) return false;

    const int wanted = static_cast<int>(std::min<long long>(declared, call.maxPoints));
    // Two fields not used, then x (mm) and the height (µm); the rest of the row is not used.
    TextScanner rows(text);
    rows.Advance(in.Position());
    PointList points(wanted);
    const FieldLine shape{',', 4, kAnyFields, 2, 3, false, true, StatedWhenAllKept(declared, wanted)};
    if (!ReadFieldLines(call, text, rows, shape, points, 1000.0, 1.0)) return false;
    const int n = points.Count();
    if (declared > n && n == call.maxPoints) NotePointLimit(call, declared, n);
    if (n >= 2 && points.X(1) < points.X(0) && points.X(0) > points.X(n - 1)) points.Reverse();
    if (!StoreResampled(call, points, 0.0)) return false;
    call.identification = identification;
    return true;
}

} // namespace rg
