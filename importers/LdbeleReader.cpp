// Element files: line 1 empty, then elements, each a header line holding "LDBELE" and its
// points two lines below. With several elements the user picks one.
#include "analysis/numeric/ArrayHelpers.h"
#include "importers/CsvFields.h"
#include "importers/CsvReaders.h"
#include "importers/PointPairs.h"
#include "importers/PointListOutput.h"
#include "importers/RememberedPick.h"
#include "importers/TextFile.h"
#include "importers/TextReaderSupport.h"
#include "importers/TextUtilities.h"
#include "platform/core/Numbers.h"


namespace rg {

namespace {

// An element that gives fewer points than this is refused.
constexpr int kMinimumPoints = 5;

std::vector<size_t> HeaderLines(const std::vector<std::string_view>& lines) {
    std::vector<size_t> headers;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find("LDBELE") != std::string_view::npos) headers.push_back(i);
    return headers;
}

// Points start two lines below the header and end at the first line of 10 characters or fewer.
// Rows with four or fewer fields are skipped. Field 1 becomes x and field 0 the height, both times
// 1000.
bool ReadElement(ProfileReadCall& call, const std::vector<std::string_view>& lines, size_t headerLine) {
    SetFileDate(call);
    PointPairs points;
    for (size_t i = headerLine + 2; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() <= 10) break;  // line feed included
        const auto fields = SplitString(line, ",", true);
        if (fields.size() <= 4) continue;
        // Checked before adding, so at the limit the points read so far are kept and the cut is
        // noted.
        if (points.Full(call.maxPoints)) {
            NoteCutAtLimit(call, points.Count());
            break;
        }
        points.Add(AtoF(fields[1]) * 1000.0, AtoF(fields[0]) * 1000.0);
    }
    if (points.Count() < kMinimumPoints) return false;
    // Reversed when the last x lies below the first, so the list runs from low to high x end to
    // end.
    if (points.x.back() < points.x.front()) {
        ReverseArray(points.x.data(), points.Count());
        ReverseArray(points.z.data(), points.Count());
    }
    return StoreResampledPoints(call, points.x, points.z, 0.0);
}

} // namespace

bool ReadLdbeleElement(ProfileReadCall& call, int elementIndex) {
    std::string own;
    std::vector<std::string_view> lines;
    // maxPoints below 2 cannot hold a resampled profile, so it is refused before the file is read.
    if (!call.heights || call.maxPoints < 2 || !ReadReaderLines(call, own, lines)) return false;
    const std::vector<size_t> headers = HeaderLines(lines);
    // Indexes outside the found headers give false.
    if (elementIndex < 0 || static_cast<size_t>(elementIndex) >= headers.size()) return false;
    if (!ReadElement(call, lines, headers[static_cast<size_t>(elementIndex)])) return false;
    // Saved in the importer state, which ReadLdbeleCsv passes with the path to PickRememberedEntry
    // on a later load.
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
    // A file with one element is read without asking the user.
    if (headers.size() > 1) {
        std::vector<std::string> entries;
        // Each entry shown for the choice is the body of a header line, in file order, so the
        // pick's index matches headers.
        for (size_t h : headers) entries.emplace_back(LineBody(lines[h]));
        const ImporterState& state = call.state();
        index = PickRememberedEntry(call.context, entries, call.path.string(), state.lastElementPath,
                                    state.lastElementIndex);
        // A negative pick gives false and reads nothing.
        if (index < 0) return false;
    }
    return ReadLdbeleElement(call, index);
}

} // namespace rg
