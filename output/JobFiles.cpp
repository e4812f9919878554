#include "output/JobFiles.h"

#include "analysis/document/RugolithDoc.h"
#include "output/JobNames.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <charconv>
#include <ctime>

namespace rg {

namespace {

void AppendFixed6(std::string& out, double value) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (r.ec == std::errc()) out.append(buf, r.ptr);
    else out += FormatC("%.6lf", value);
}

std::string ProfileHeader(int count) { return "Ventalon Surface\n" + FormatC("NumPoints=%d\n", count) + "mm mm\n"; }

std::filesystem::path OutputPath(const std::filesystem::path& folder, std::string_view prefix,
                                 std::string_view extension) {
    return folder / (std::string(prefix) + std::string(extension));
}

bool InBuffer(int first, int count) { return first >= 0 && count >= 0 && count <= kMaxProfilePoints - first; }

} // namespace

bool WriteProfileText(const std::filesystem::path& folder, std::string_view prefix, std::string_view extension,
                      const double* heights, int count, double spacingUM, int firstIndex) {
    if (heights == nullptr || count < 0) return false;
    std::string text = ProfileHeader(count);
    text.reserve(text.size() + static_cast<size_t>(count) * 24);
    for (int i = 0; i < count; ++i) {
        AppendFixed6(text, (firstIndex + i) * spacingUM / 1000.0);
        text.push_back(' ');
        AppendFixed6(text, heights[i] / 1000.0);
        text.push_back('\n');
    }
    return WriteFileAtomically(OutputPath(folder, prefix, extension), text);
}

bool WriteProfileTextXY(const std::filesystem::path& folder, std::string_view prefix, std::string_view extension,
                        const double* x, const double* z, int count) {
    if (x == nullptr || z == nullptr || count < 0) return false;
    std::string text = ProfileHeader(count);
    text.reserve(text.size() + static_cast<size_t>(count) * 24);
    for (int i = 0; i < count; ++i) {
        AppendFixed6(text, x[i]);
        text.push_back(' ');
        AppendFixed6(text, z[i] / 1000.0);
        text.push_back('\n');
    }
    return WriteFileAtomically(OutputPath(folder, prefix, extension), text);
}

void WriteProfileFiles(const CRugolithDoc& d, const std::filesystem::path& folder, int pass) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directory(folder, ec);
    const std::string& ext = d.JobOutputExtension;
    const double spacing = d.FileSpacingUM;
    const auto primary = [&](std::string_view prefix) {
        if (InBuffer(d.PrimaryFirst, d.PrimaryCount))
            WriteProfileText(folder, prefix, ext, d.PrimaryProfile + d.PrimaryFirst, d.PrimaryCount, spacing,
                             d.PrimaryFirst);
    };
    const auto overRoughnessRange = [&](std::string_view prefix, const double* profile) {
        if (InBuffer(d.RoughnessFirst, d.RoughnessCount))
            WriteProfileText(folder, prefix, ext, profile + d.RoughnessFirst, d.RoughnessCount, spacing,
                             d.RoughnessFirst);
    };
    const auto motif = [&](std::string_view prefix, const double* x, const double* z, int count, bool valid) {
        if (valid && count >= 0 && count <= kMaxProfilePoints) WriteProfileTextXY(folder, prefix, ext, x, z, count);
    };
    switch (pass) {
    case kJobPassStandard:
        primary("PRIMARY.");
        overRoughnessRange("ROUGHNESS.", d.RoughnessProfile);
        break;
    case kJobPassWaviness:
        overRoughnessRange("WAVINESS.", d.WavinessProfile);
        break;
    case kJobPassRk:
        overRoughnessRange("ROUGHNESS_RK.", d.RoughnessProfile);
        break;
    case kJobPassMotif:
        primary("PRIMARY_MOTIF.");
        motif("MOTIF_W.", d.WavinessMotifX, d.WavinessMotifZ, d.WavinessMotifCount, d.WavinessMotifValid);
        motif("MOTIF_R.", d.RoughnessMotifX, d.RoughnessMotifZ, d.RoughnessMotifCount, d.RoughnessMotifValid);
        break;
    default: break;
    }
}

std::filesystem::path ResultsFilePath(const CRugolithDoc& doc, const std::filesystem::path& folder) {
    return OutputPath(folder, kResultsFilePrefix, doc.JobOutputExtension);
}

bool WriteResultsFile(const CRugolithDoc& d, const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::string text = FormatC("%02d/%02d/%04d %02d:%02d:%02d\n", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                               t.tm_min, t.tm_sec);
    for (const auto* list : {&d.JobPrimaryResults, &d.JobRoughnessResults, &d.JobWavinessResults, &d.JobRkResults,
                             &d.JobMotifResults}) {
        for (const std::string& line : *list) {
            text += line;
            text += '\n';
        }
    }
    return WriteFileAtomically(ResultsFilePath(d, folder), Utf8ToWindows1252(text));
}

void WriteCommandLineStatus(std::string_view message) { WriteCommandLineStatus({}, message); }

void WriteCommandLineStatus(const std::filesystem::path& given, std::string_view message) {
    std::error_code ec;
    const std::filesystem::path folder = given.empty() ? std::filesystem::current_path(ec) : given;
    // Without the current folder the file would land in the root: no status then.
    if (ec || folder.empty()) return;
    WriteFileAtomically(folder / kCommandLineStatusFileName, Utf8ToWindows1252(message));
}

} // namespace rg
