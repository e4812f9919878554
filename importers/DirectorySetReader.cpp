/*
 * Reads one profile of an indexed directory set. An index file holds a 14-byte header, then fixed
 * 18-byte records, and record k belongs to the subfolder "D" plus k+1 in three digits. That
 * subfolder, found in any letter case, holds a "datafpc" header and a "datafpc.p" file of signed
 * 16-bit samples. ReadDirProfile reads the record the call names, and PickDirProfile lets the user
 * choose one. Both then go through ReadDataSet, which fills the call's heights, spacing, count and
 * date from those two files and sets the record text as the identification.
 */
#include "importers/DirectorySetReader.h"

#include "importers/ByteReader.h"
#include "importers/DateTexts.h"
#include "importers/ImporterDialogs.h"
#include "importers/PathUtilities.h"
#include "importers/PointListOutput.h"
#include "importers/TextFile.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cstring>

namespace rg {

namespace {

// Index layout: this many header bytes, then records of kIndexRecordBytes each, packed back to
// back.
constexpr size_t kIndexHeaderBytes = 14;
constexpr size_t kIndexRecordBytes = 18;
// A header file shorter than this is refused, even though every field read lies within its first
// 2732 bytes.
constexpr size_t kDataHeaderBytes = 6154;

// Filled by DecodeDataSetHeader from little-endian values at offsets 0, 2, 100, 2712 and 2728 of
// the header file.
struct DataSetHeader {
    int16_t unitFlag = 0;  // 0 inch, anything else metric
    float spacingFactor1 = 0.0f;
    float heightPerCount = 0.0f;
    int32_t samples = 0;
    float spacingFactor2 = 0.0f;
};

// False when the bytes are too short or any field read fails; h may then be partly filled.
bool DecodeDataSetHeader(std::string_view bytes, DataSetHeader& h) {
    return bytes.size() >= kDataHeaderBytes && ReadLittleEndian(bytes, 0, h.unitFlag) &&
           ReadLittleEndian(bytes, 2, h.spacingFactor1) && ReadLittleEndian(bytes, 100, h.heightPerCount) &&
           ReadLittleEndian(bytes, 2712, h.samples) && ReadLittleEndian(bytes, 2728, h.spacingFactor2);
}

// The file of the folder with that name in any case, else the name as built (for the message).
std::filesystem::path FileNoCase(const std::filesystem::path& folder, const std::string& name) {
    // When no match is found, the built path is kept so that the open-error message can still show
    // it.
    const auto found = FindSiblingNoCase(folder, name);
    return found ? *found : folder / name;
}

// Returns false so callers can return its result directly after showing the path.
bool ReportOpenError(Host& host, const std::filesystem::path& path) {
    host.Show(FormatC("Error opening: %s", path.string()));
    return false;
}

// Indexes outside the records, negative ones included, give false before any file is touched.
bool ReadDataSet(ProfileReadCall& call, const std::vector<std::string>& records, int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return false;
    const std::filesystem::path indexFolder = SplitPath(call.path).folder;
    const std::string name = DirDataSetFolderName(index);
    const auto found = FindSubfolderNoCase(indexFolder, name);
    // Same case-insensitive lookup as FileNoCase, but for the folder; the built path is passed on
    // when no match exists.
    const std::filesystem::path folder = found ? *found : indexFolder / name;
    long long samples = 0;
    if (!ReadDirProfileFiles(folder, call.heights, call.spacing, call.count, call.date, call.maxPoints, call.host(),
                             &samples))
        return false;
    // samples is the header's uncapped count, so a cut is noted: 12000 samples with maxPoints 8000
    // leaves count 8000 and records the cut.
    if (samples > call.count) NotePointLimit(call, samples, call.count);
    // Only set after the files were read, so a failed read leaves identification as it was.
    call.identification = records[static_cast<size_t>(index)];
    return true;
}

} // namespace

// One-based and zero-padded: index 0 gives "D001" and 41 gives "D042"; from 999 on the name has
// more than three digits.
std::string DirDataSetFolderName(int recordIndex) { return FormatC("D%03d", recordIndex + 1); }

bool ReadDirIndex(const std::filesystem::path& path, std::vector<std::string>& records) {
    // Cleared first, so records is empty after any failure.
    records.clear();
    std::string bytes;
    if (!ReadProfileFileBytes(path, bytes) || bytes.size() < kIndexHeaderBytes) return false;
    // A last record shorter than 18 bytes is not one.
    for (size_t at = kIndexHeaderBytes; bytes.size() - at >= kIndexRecordBytes; at += kIndexRecordBytes) {
        const char* record = bytes.data() + at;
        // A record ends at its first NUL byte, or after all 18 bytes when it has none.
        records.push_back(DecodeFileText(std::string_view(record, strnlen(record, kIndexRecordBytes))));
    }
    return true;
}

int CountDirProfiles(const std::filesystem::path& path) {
    std::vector<std::string> records;
    if (!ReadDirIndex(path, records)) return 0;
    // A failed index read counts as 0 profiles, and the count is capped to the int range.
    return static_cast<int>(std::min<size_t>(records.size(), 0x7FFFFFFF));
}

bool ReadDirProfileFiles(const std::filesystem::path& folder, double* heights, double& spacing, int& count,
                         std::string& date, int maxPoints, Host& host, long long* samplesInFile) {
    const std::filesystem::path headerPath = FileNoCase(folder, "datafpc");
    std::string header;
    if (!ReadProfileFileBytes(headerPath, header)) return ReportOpenError(host, headerPath);
    DataSetHeader h;
    if (!DecodeDataSetHeader(header, h)) return false;
    // The date comes from the header file's modification time, and the current time is used when
    // that is unavailable.
    if (!FileDateText(headerPath, date)) CurrentDateText(date);

    const bool metric = h.unitFlag != 0;
    // The two float factors are multiplied in double; the product is scaled by 1000 (metric) or
    // 25400 (inch) at the end.
    const double spacingProduct = static_cast<double>(h.spacingFactor1) * static_cast<double>(h.spacingFactor2);
    // With the inch flag, each count is scaled by 0.0254 on top of heightPerCount.
    const double heightFactor = metric ? h.heightPerCount : h.heightPerCount * 0.0254;
    // The header's sample count is capped at maxPoints; a count of 0 or below gives 0, and the
    // read fails.
    const int n = LimitedPointCount(h.samples, maxPoints);
    if (n < 1) return false;
    // The uncapped count is handed back so the caller can report a cut.
    if (samplesInFile) *samplesInFile = h.samples;

    const std::filesystem::path samplesPath = FileNoCase(folder, "datafpc.p");
    std::string samples;
    if (!ReadProfileFileBytes(samplesPath, samples)) return ReportOpenError(host, samplesPath);
    // A samples file shorter than its header says is truncated: refused rather than padded with
    // whatever the buffer held before.
    ByteReader in(samples);
    // The length check comes before any read, so a short file writes no heights; the buffer must
    // hold n values.
    if (!ReadScaledInt16Samples(in, n, heightFactor, heights)) return false;
    // spacing and count are written only after the samples were read, so a failure leaves them as
    // they were.
    spacing = spacingProduct * (metric ? 1000.0 : 25400.0);
    count = n;
    return true;
}

bool ReadDirProfile(ProfileReadCall& call) {
    std::vector<std::string> records;
    // A null heights buffer is refused before the index is read.
    if (!call.heights || !ReadDirIndex(call.path, records)) return false;
    return ReadDataSet(call, records, call.recordIndex);
}

bool PickDirProfile(ProfileReadCall& call) {
    std::vector<std::string> records;
    if (!call.heights || !ReadDirIndex(call.path, records)) return false;
    // The chosen index goes through ReadDataSet's range check.
    const int chosen = SelectDataSet(call.context, records);
    return ReadDataSet(call, records, chosen);
}

} // namespace rg
