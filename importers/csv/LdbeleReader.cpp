// Element files: line 1 empty, then elements, each a header line holding "LDBELE" and its
// points two lines below. With several elements the user picks one.
#include "analysis/numeric/ArrayHelpers.h"
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/PointPairs.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/RememberedPick.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"


namespace rg {

namespace {

constexpr int kMinimumPoints = 5;

std::vector<size_t> HeaderLines(const std::vector<std::string_view>& lines) {
    std::vector<size_t> headers;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("LDBELE") != std::string_view::npos) headers.push_back(i);
    return headers;
}

bool ReadElement(ProfileReadCall& call, std::string_view text, const std::vector<std::string_view>& lines,
                 size_t headerLine) {
    SetFileDate(call);
    if (headerLine + 2 >= lines.size()) return false;
    // The element's lines, two below its header up to the first of 10 characters or fewer (line
    // feed included).
    size_t last = headerLine + 2;
    while (last < lines.size() && lines[last].size() > 10) ++last;
    const std::string_view element(lines[headerLine + 2].data(),
                                   last == headerLine + 2 ? 0 : static_cast<size_t>(lines[last - 1].data() +
                                                                                    lines[last - 1].size() -
                                                                                    lines[headerLine + 2].data()));
    // Lines of more than four comma fields: the height, then x, both in mm; the others are passed over.
    PointList points(call.maxPoints);
    TextScanner in(element);
    int fields = 0;  // of the first point line: every point line has as many
    const auto record = [&points, &fields, text](std::string_view line, bool keep, std::string_view& culprit) {
        std::string_view f[5];
        const int n = RecordFields(line, ',', f, 4);
        culprit = line;
        if (n <= 4) return IsCutRecord(text, line) ? LineRecord::NoRecord : LineRecord::PassedOver;
        if (points.NoRoomFor(keep)) return LineRecord::Full;
        double x = 0.0, z = 0.0;
        culprit = line;
        if ((fields > 0 && n != fields) || !FieldNumber(f[1], false, x, culprit) || !FieldNumber(f[0], false, z, culprit))
            return LineRecord::NoRecord;
        if (keep) {
            fields = n;
            points.Add(x * 1000.0, z * 1000.0);
        }
        return LineRecord::Taken;
    };
    if (!WalkRecordLines(call, text, in, true, record)) return false;
    // A point line after the line that ends the element, before the next element, would be cut
    // off without a word.
    for (size_t i = last + 1; i < lines.size() && lines[i].find("LDBELE") == std::string_view::npos; ++i) {
        std::string_view unused;
        if (!IsBlankLine(lines[i]) && record(LineBody(lines[i]), false, unused) == LineRecord::Taken)
            return RefuseText(call, text, LineBody(lines[i]), {}, "follows the line that ends the element");
    }
    if (points.Count() < kMinimumPoints) return false;
    if (points.X(points.Count() - 1) < points.X(0)) points.Reverse();
    return StoreResampled(call, points, 0.0);
}

} // namespace

bool ReadLdbeleElement(ProfileReadCall& call, int elementIndex) {
    std::string own;
    std::string_view text;
    std::vector<std::string_view> lines;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderText(call, own, text)) return false;
    SplitLineViews(text, lines);
    const std::vector<size_t> headers = HeaderLines(lines);
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= headers.size()) return false;
    if (!ReadElement(call, text, lines, headers[static_cast<size_t>(elementIndex)])) return false;
    call.state().lastElementPath = call.path.string();
    call.state().lastElementIndex = elementIndex;
    return true;
}

bool ReadLdbeleCsv(ProfileReadCall& call) {
    std::string own;
    std::vector<std::string_view> lines;
    if (!call.heights || call.maxPoints < 2 || !ReadReaderLines(call, own, lines)) return false;
    const std::vector<size_t> headers = HeaderLines(lines);
    if (headers.empty()) return false;
    int index = 0;
    if (headers.size() > 1) {
        std::vector<std::string> entries;
        for (size_t h : headers) entries.emplace_back(LineBody(lines[h]));
        const ImporterState& state = call.state();
        index = PickRememberedEntry(call.context, entries, call.path.string(), state.lastElementPath,
                                    state.lastElementIndex);
        if (index < 0) return false;
    }
    return ReadLdbeleElement(call, index);
}

} // namespace rg
