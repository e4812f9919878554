// Halvemark area scans: a grid of nx × ny heights turned into one profile by the area-to-profile
// choice. The grid is split once; every row and column index is checked against what the file
// really holds.
#include "analysis/numeric/ArrayHelpers.h"
#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/ImporterDialogs.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cstdint>

namespace rg {

namespace {

constexpr size_t kFirstDataLine = 4;  // lines 5 on, from 0

enum Mode { kChainX = 0, kChainY = 1, kSingleX = 2, kSingleY = 3 };

std::string FirstCommaField(const std::string& line, size_t index) {
    const auto fields = SplitString(WithoutLineEnd(line), ",", true);
    return index < fields.size() ? fields[index] : std::string();
}

// The number from the given character of the field; false when the field is too short.
bool NumberAt(const std::string& field, size_t offset, double& value) {
    if (field.size() <= offset) return false;
    value = AtoF(field.substr(offset));
    return true;
}

bool IntegerAt(const std::string& field, size_t offset, int64_t& value) {
    if (field.size() <= offset) return false;
    value = AtoI(field.substr(offset));
    return true;
}

// The values of a grid row, each read whole; a piece that is no number refuses the file for it.
bool RowValues(ProfileReadCall& call, std::string_view text, const std::string& line, double zFactor,
               std::vector<double>& values) {
    values.clear();
    for (const std::string& piece : SplitString(WithoutLineEnd(line), ",", false)) {
        if (piece.find_first_not_of(" \t") == std::string::npos) continue;
        double v = 0.0;
        std::string_view culprit;
        if (!FieldNumber(piece, false, v, culprit)) return RefuseNotANumber(call, text, piece);
        values.push_back(v * zFactor);
    }
    return true;
}

// Progress over the points of a column-wise read; with cancel the points read so far are kept.
class ColumnProgress {
public:
    ColumnProgress(Host& host, const std::string& fileName, int64_t total, bool cancellable)
        : window_(host.CreateProgress()), total_(total), cancellable_(cancellable) {
        open_ = window_->Open(kProgramTitle, "Loading " + fileName + "...");
    }
    ~ColumnProgress() {
        if (open_ && window_->IsOpen()) window_->OnCancel();
    }
    // False once the user has cancelled a cancellable read.
    bool Step(int64_t done) {
        if (!open_) return true;
        const int percent = total_ > 0 ? static_cast<int>(done * 100 / total_) : 100;
        if (percent != last_) {
            window_->SetPos(percent);
            last_ = percent;
        }
        if (!cancellable_) return true;
        window_->PumpMessages();
        return window_->IsOpen();
    }

private:
    std::unique_ptr<ProgressWindow> window_;
    int64_t total_;
    bool cancellable_;
    bool open_ = false;
    int last_ = -1;
};

// A grid read stopped at the heights buffer; filePoints as the header states them for the rows
// the file has.
void NoteGridCut(ProfileReadCall& call, int64_t filePoints, int64_t kept) {
    NotePointLimit(call, filePoints, static_cast<int>(kept));
}

} // namespace

bool ReadHalvemarkAreaCsv(ProfileReadCall& call) {
    if (!call.heights || call.maxPoints < 1) return false;
    // Whole lines: a grid row may be longer than the pieces ReadAllLines hands out.
    std::string own;
    std::string_view text;
    if (!ReadReaderText(call, own, text)) return false;
    std::vector<std::string> lines = SplitString(text, "\n", true);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the last line end
    if (lines.size() < 3) return false;
    Host& host = call.host();
    if (!ContainsNoCase(FirstCommaField(lines[0], 0), "Halvemark")) return false;
    const std::string pixels = FirstCommaField(lines[1], 0);
    if (!ContainsNoCase(pixels, "x-pixels")) return false;
    // Counts after "x-pixels =" and " y-pixels =".
    int64_t nx = 0, ny = 0;
    if (!IntegerAt(pixels, 10, nx) || !IntegerAt(FirstCommaField(lines[1], 1), 11, ny) || nx < 1 || ny < 1)
        return false;
    SetFileDate(call);

    const std::string resolution = FirstCommaField(lines[2], 0);
    if (!ContainsNoCase(resolution, "x-resolution") || !ContainsNoCase(resolution, "(um)")) {
        host.Show("Spacing not expressed as (um).");
        return false;
    }
    // Values after "x-resolution =", " y-resolution =" and " z-resolution =".
    double xRes = 0.0, yRes = 0.0, zRes = 0.0;
    if (!NumberAt(resolution, 14, xRes) || !NumberAt(FirstCommaField(lines[2], 1), 15, yRes) ||
        !NumberAt(FirstCommaField(lines[2], 2), 15, zRes))
        return false;

    AreaToProfileRequest request;
    const std::string fileName = call.path.filename().string();
    request.heading = "Input File: " + fileName;
    request.identification = call.identification;
    request.numberOfPoints = static_cast<int>(std::min<int64_t>(nx, INT32_MAX));
    request.numberOfProfiles = static_cast<int>(std::min<int64_t>(ny, INT32_MAX));
    request.xScaleUm = xRes;
    request.yScaleUm = yRes;
    request.zScaleUm = 2.0;
    request.zResolutionUm = zRes;  // the header states it in micrometres
    AreaToProfileChoice choice{kSingleX, 1, 1};
    if (!ChooseAreaToProfile(call.context, request, choice)) return false;

    // Rows the header promises but the file lacks, and columns a row lacks, end the data.
    const size_t linesAfterHeader = lines.size() > kFirstDataLine ? lines.size() - kFirstDataLine : 0;
    const size_t dataRows = static_cast<size_t>(std::min<int64_t>(ny, static_cast<int64_t>(linesAfterHeader)));
    const int64_t limit = call.maxPoints;
    double* heights = call.heights;
    int64_t count = 0;
    double spacing = 0.0;
    switch (choice.mode) {
    case kChainX: {
        bool cut = false;
        for (size_t r = 0; r < dataRows && !cut; ++r) {
            std::vector<double> row;
            if (!RowValues(call, text, lines[kFirstDataLine + r], zRes, row)) return false;
            if (static_cast<int64_t>(row.size()) > nx) row.resize(static_cast<size_t>(nx));
            const int64_t take = std::min<int64_t>(static_cast<int64_t>(row.size()), limit - count);
            std::copy_n(row.begin(), take, heights + count);
            DetrendByIndex(heights + count, static_cast<int>(take));
            count += take;
            cut = take < static_cast<int64_t>(row.size()) || (count == limit && r + 1 < dataRows);
        }
        if (cut) NoteGridCut(call, nx * static_cast<int64_t>(dataRows), count);
        spacing = xRes;
        break;
    }
    case kChainY: {
        std::vector<std::vector<double>> grid;
        grid.reserve(dataRows);
        for (size_t r = 0; r < dataRows; ++r)
            if (!RowValues(call, text, lines[kFirstDataLine + r], zRes, grid.emplace_back())) return false;
        ColumnProgress progress(host, fileName, std::min<int64_t>(nx * static_cast<int64_t>(dataRows), limit), true);
        bool ended = false;
        for (int64_t c = 0; c < nx && !ended; ++c) {
            for (size_t r = 0; r < dataRows; ++r) {
                if (static_cast<int64_t>(grid[r].size()) <= c) {
                    ended = true;
                    break;
                }
                if (count >= limit) {
                    NoteGridCut(call, nx * static_cast<int64_t>(dataRows), count);
                    ended = true;
                    break;
                }
                heights[count++] = grid[r][static_cast<size_t>(c)];
            }
            if (!ended && !progress.Step(count)) break;
        }
        spacing = yRes;
        break;
    }
    case kSingleX: {
        const int64_t row = std::clamp<int64_t>(choice.profileNumber, 1, ny) - 1;
        if (static_cast<size_t>(row) < dataRows) {
            std::vector<double> values;
            if (!RowValues(call, text, lines[kFirstDataLine + static_cast<size_t>(row)], zRes, values)) return false;
            count = std::min<int64_t>(static_cast<int64_t>(values.size()), limit);
            std::copy_n(values.begin(), count, heights);
            if (static_cast<int64_t>(values.size()) > count) NoteGridCut(call, static_cast<int64_t>(values.size()), count);
        }
        spacing = xRes;
        break;
    }
    case kSingleY: {
        const int64_t column = std::clamp<int64_t>(choice.pointNumber, 1, nx) - 1;
        ColumnProgress progress(host, fileName, std::min<int64_t>(static_cast<int64_t>(dataRows), limit), false);
        for (size_t r = 0; r < dataRows; ++r) {
            std::vector<double> values;
            if (!RowValues(call, text, lines[kFirstDataLine + r], zRes, values)) return false;
            if (static_cast<int64_t>(values.size()) <= column) break;
            if (count >= limit) {
                NoteGridCut(call, static_cast<int64_t>(dataRows), count);
                break;
            }
            heights[count++] = values[static_cast<size_t>(column)];
            progress.Step(count);
        }
        spacing = yRes;
        break;
    }
    default:
        return false;
    }
    call.count = static_cast<int>(count);
    call.spacing = spacing;
    return true;
}

} // namespace rg
