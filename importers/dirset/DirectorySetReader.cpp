#include "importers/dirset/DirectorySetReader.h"

#include "importers/support/ByteReader.h"
#include "importers/support/DateTexts.h"
#include "importers/support/FieldNumbers.h"
#include "importers/support/ImporterDialogs.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/PointListOutput.h"
#include "importers/support/TextFile.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextCase.h"

#include <algorithm>
#include <cstring>

namespace rg {

namespace {

constexpr size_t kIndexHeaderBytes = 14;
constexpr size_t kIndexRecordBytes = 18;
constexpr size_t kDataHeaderBytes = 6154;

struct DataSetHeader {
    int16_t unitFlag = 0;  // 0 inch, anything else metric
    float spacingFactor1 = 0.0f;
    float heightPerCount = 0.0f;
    int32_t samples = 0;
    float spacingFactor2 = 0.0f;
};

bool DecodeDataSetHeader(std::string_view bytes, DataSetHeader& h) {
    return bytes.size() >= kDataHeaderBytes && ReadLittleEndian(bytes, 0, h.unitFlag) &&
           ReadLittleEndian(bytes, 2, h.spacingFactor1) && ReadLittleEndian(bytes, 100, h.heightPerCount) &&
           ReadLittleEndian(bytes, 2712, h.samples) && ReadLittleEndian(bytes, 2728, h.spacingFactor2);
}

// The file of the folder with that name in any case, else the name as built (for the message).
std::filesystem::path FileNoCase(const std::filesystem::path& folder, const std::string& name) {
    const auto found = FindSiblingNoCase(folder, name);
    return found ? *found : folder / name;
}

bool ReportOpenError(Host& host, const std::filesystem::path& path) {
    host.Show(FormatC("Error opening: %s", path.string()));
    return false;
}

// The bytes of a .DIR index; false when it cannot be read or is shorter than its header.
bool ReadIndexBytes(const std::filesystem::path& path, std::string& bytes) {
    return ReadProfileFileBytes(path, bytes) && bytes.size() >= kIndexHeaderBytes;
}

// Complete records after the header (a last record shorter than 18 bytes is not one).
size_t RecordCount(std::string_view bytes) { return (bytes.size() - kIndexHeaderBytes) / kIndexRecordBytes; }

std::string RecordText(std::string_view bytes, size_t index) {
    const char* record = bytes.data() + kIndexHeaderBytes + index * kIndexRecordBytes;
    return DecodeFileText(std::string_view(record, strnlen(record, kIndexRecordBytes)));
}

// The data-set number (1 for "D001") of a folder name in the form the index's records use; 0 for
// any other name.
int DataSetNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 10 || (name[0] != 'D' && name[0] != 'd')) return 0;
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number > 0 && EqualsNoCase(DirDataSetFolderName(number - 1), name) ? number : 0;
}

bool ReadDataSet(ProfileReadCall& call, const std::string& record, int index) {
    const std::filesystem::path indexFolder = SplitPath(call.path).folder;
    const std::string name = DirDataSetFolderName(index);
    const auto found = FindSubfolderNoCase(indexFolder, name);
    const std::filesystem::path folder = found ? *found : indexFolder / name;
    long long samples = 0;
    if (!ReadDirProfileFiles(call, folder, &samples)) return false;
    if (samples > call.count) NotePointLimit(call, samples, call.count);
    call.identification = record;
    return true;
}

} // namespace

std::string DirDataSetFolderName(int recordIndex) { return FormatC("D%03d", recordIndex + 1); }

bool ReadDirIndex(const std::filesystem::path& path, std::vector<std::string>& records) {
    records.clear();
    std::string bytes;
    if (!ReadIndexBytes(path, bytes)) return false;
    const size_t n = RecordCount(bytes);
    records.reserve(n);
    for (size_t i = 0; i < n; ++i) records.push_back(RecordText(bytes, i));
    return true;
}

int PresentDirDataSets(const std::filesystem::path& indexPath, int listed) {
    const std::string folder = SplitPath(indexPath).folder;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder), ec);
    if (ec) return 0;
    int last = 0;
    for (const auto& entry : it) {
        const int number = DataSetNumber(entry.path().filename().string());
        if (number <= last || number > listed || !entry.is_directory(ec)) continue;
        if (FindSiblingNoCase(entry.path(), "datafpc")) last = number;
    }
    return last;
}

int CountDirProfiles(const std::filesystem::path& path) {
    std::string bytes;
    if (!ReadIndexBytes(path, bytes)) return 0;
    const int listed = static_cast<int>(std::min<size_t>(RecordCount(bytes), 0x7FFFFFFF));
    return PresentDirDataSets(path, listed);
}

bool ReadDirProfileFiles(ProfileReadCall& call, const std::filesystem::path& folder, long long* samplesInFile) {
    Host& host = call.host();
    const std::filesystem::path headerPath = FileNoCase(folder, "datafpc");
    std::string header;
    if (!ReadProfileFileBytes(headerPath, header)) return ReportOpenError(host, headerPath);
    DataSetHeader h;
    if (!DecodeDataSetHeader(header, h)) return false;
    if (!FileDateText(headerPath, call.date)) CurrentDateText(call.date);
    // The header's fields are named with its folder, which the user looks for beside the index.
    const std::string in = folder.filename().string() + "/" + headerPath.filename().string() + ": ";
    const std::string first = in + "the first spacing factor at byte 2", second = in + "the second spacing factor at byte 2728",
                      perCount = in + "the height per count at byte 100", samplesField = in + "the sample count at byte 2712";
    if (!FiniteOrRefuse(call, FieldAt{first}, h.spacingFactor1) || !FiniteOrRefuse(call, FieldAt{second}, h.spacingFactor2) ||
        !FiniteOrRefuse(call, FieldAt{perCount}, h.heightPerCount))
        return false;

    const bool metric = h.unitFlag != 0;
    const double spacingProduct = static_cast<double>(h.spacingFactor1) * static_cast<double>(h.spacingFactor2);
    const double heightFactor = metric ? h.heightPerCount : h.heightPerCount * 0.0254;
    if (h.samples < 1) return false;
    if (samplesInFile) *samplesInFile = h.samples;

    const std::filesystem::path samplesPath = FileNoCase(folder, "datafpc.p");
    std::string samples;
    if (!ReadProfileFileBytes(samplesPath, samples)) return ReportOpenError(host, samplesPath);
    // A samples file shorter or longer than its header says does not hold that profile: refused
    // rather than padded with whatever the buffer held before, or cut.
    if (!CountHeldOrRefuse(call, FieldAt{samplesField}, h.samples, samples.size(), 2)) return false;
    const int n = LimitedPointCount(h.samples, call.maxPoints);
    ByteReader bytes(samples);
    if (!ReadScaledInt16Samples(bytes, n, heightFactor, call.heights)) return false;
    call.spacing = spacingProduct * (metric ? 1000.0 : 25400.0);
    call.count = n;
    return true;
}

bool ReadDirProfile(ProfileReadCall& call) {
    std::string bytes;
    if (!call.heights || !ReadIndexBytes(call.path, bytes)) return false;
    // Only the record asked for is decoded: a batch reads every record of a long index in turn.
    const int index = call.recordIndex;
    if (index < 0 || static_cast<size_t>(index) >= RecordCount(bytes)) return false;
    return ReadDataSet(call, RecordText(bytes, static_cast<size_t>(index)), index);
}

bool PickDirProfile(ProfileReadCall& call) {
    std::vector<std::string> records;
    if (!call.heights || !ReadDirIndex(call.path, records) || records.empty()) return false;
    // The list ends with the last data set that is there; with none, the first record's read
    // names the data set that is missing.
    const int present = PresentDirDataSets(call.path, static_cast<int>(std::min<size_t>(records.size(), 0x7FFFFFFF)));
    if (present == 0) return ReadDataSet(call, records[0], 0);
    records.resize(static_cast<size_t>(present));
    const int chosen = SelectDataSet(call.context, records);
    if (chosen < 0 || chosen >= present) return false;
    return ReadDataSet(call, records[static_cast<size_t>(chosen)], chosen);
}

} // namespace rg
