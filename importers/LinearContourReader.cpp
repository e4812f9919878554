// Linear contour exports of the .TXT chain: a rule of hyphens, keyword fields, a table header
// whose "Data Size" column holds the point count one line below, then point rows.
#include "analysis/numeric/ArrayHelpers.h"
#include "importers/CsvFields.h"
#include "importers/CsvReaders.h"
#include "importers/PointPairs.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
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
    if (in.LastEnd() == FieldEnd::Cut) return false;
    const long long declared = AtoI(field);
    if (declared < 1) return false;
    in.RestOfLine();
    if (!in.SkipLine()) return false;

    const long long wanted = std::min<long long>(declared, call.maxPoints);
    PointPairs points;
    std::string_view skipped, xField, hField;
    for (long long i = 0; i < wanted; ++i) {
        // Two fields skipped, then x (mm) and the height (µm); the rest of the row is not used.
        if (!in.NextView(skipped) || !in.InLine() || !in.NextView(skipped) || !in.InLine() || !in.Value(xField) ||
            !in.InLine() || !in.Value(hField))
            break;
        points.Add(AtoF(xField) * 1000.0, AtoF(hField));
        in.RestOfLine();
    }
    const int n = points.Count();
    if (declared > n && n == call.maxPoints) NotePointLimit(call, declared, n);
    if (n >= 2 && points.x[1] < points.x[0] && points.x[0] > points.x[n - 1]) {
        ReverseArray(points.x.data(), n);
        ReverseArray(points.z.data(), n);
    }
    if (!StoreResampledPoints(call, points.x, points.z, 0.0)) return false;
    call.identification = identification;
    SetFileDate(call);
    return true;
}

} // namespace rg
