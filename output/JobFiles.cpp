/*
 * Writes a job's output files: profile text files, the results file and the caller's status file.
 * Profile lines are formatted into one reusable buffer and go through an AtomicFileWriter, either
 * at once or on a ProfileFileCommitter's thread, which then reads the document's arrays until its
 * AwaitFormatted. WriteProfileFiles writes the primary file, then the mean-line files, then the
 * motif files, and stops at the first failure. The status writers differ in which file at the
 * status name they may replace. WriteLeftCommandLineStatus keeps the caller's CallerStatusFile
 * current across calls: which file is the job's, and whether a later start has taken the name.
 */
#include "output/JobFiles.h"

#include "analysis/document/RugolithDoc.h"
#include "analysis/numeric/LargeArray.h"
#include "output/JobNames.h"
#include "output/JobStatusTexts.h"
#include "output/ProfileFileCommitter.h"
#include "platform/core/AtomicFileWriter.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/FixedDecimals.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rg {

namespace {

// Three header lines; NumPoints carries the count, so a profile of 0 points is the header alone.
std::string ProfileHeader(int count) { return "Ventalon Surface\n" + FormatC("NumPoints=%d\n", count) + "mm mm\n"; }

std::string OutputName(std::string_view prefix, std::string_view extension) {
    return std::string(prefix) + std::string(extension);
}

// Written as count <= max - first rather than first + count <= max so the sum cannot overflow int:
// first 10 accepts count up to kMaxProfilePoints - 10. Callers treat a range that fails this as
// "no file", not as an error.
bool InBuffer(int first, int count) { return first >= 0 && count >= 0 && count <= kMaxProfilePoints - first; }

bool NoProfile(const std::filesystem::path& path, std::string* error) {
    // EINVAL gives SetErrnoError a reason to put after the path; the result is always false.
    errno = EINVAL;
    SetErrnoError(error, path.string());
    return false;
}

// The header and one line "%.6lf %.6lf" per point, appended to the open writer: position (mm)
// and height / 1000 (mm). The lines are formatted into one buffer that is written out whenever it
// fills, rather than into a block the size of the file (fresh memory for every file); for a long
// profile it is one huge page, which costs one fault rather than one per 4 KiB. False when the
// file cannot be written; the writer then holds nothing.
template <class Position>
bool FormatProfileLines(AtomicFileWriter& writer, const double* heights, int count, Position position,
                        std::string* error) {
    const std::string header = ProfileHeader(count);
    // Room kept free before every line: two numbers at their widest, a space and a line end, so
    // WriteFixed6 never writes past the buffer.
    constexpr std::size_t kLongestLine = 2 * kFixed6MaxChars + 2;
    constexpr std::size_t kUsualLine = 40;  // two numbers below 10^4 with six decimals and a sign
    // 2 MiB caps the buffer; longer profiles are written in several appends.
    constexpr std::size_t kChunk = std::size_t{2} << 20;
    // A short file needs no more than its own size.
    const std::size_t size =
            std::min(kChunk, header.size() + static_cast<std::size_t>(count) * kUsualLine + kLongestLine);
    LargeArray<char> buffer;
    char* const text = buffer.Ensure(size);
    std::memcpy(text, header.data(), header.size());
    std::size_t used = header.size();
    for (int i = 0; i < count; ++i) {
        // Flushes and restarts at 0 when less than one widest line is left. Since size is at least
        // the header plus kLongestLine, the first line always fits after the header.
        if (size - used < kLongestLine) {
            if (!writer.Append(std::string_view(text, used), error)) return false;
            used = 0;
        }
        char* end = WriteFixed6(text + used, position(i));
        *end++ = ' ';
        end = WriteFixed6(end, heights[i] / 1000.0);
        *end++ = '\n';
        used = static_cast<std::size_t>(end - text);
    }
    // The rest, or the header alone when count is 0, goes out here; the caller commits or the
    // committer finishes the file.
    return writer.Append(std::string_view(text, used), error);
}

// Writes and commits the file here, or hands it to the committer, which makes it on its thread
// from the heights (and the positions' arrays) as they are until its AwaitFormatted.
template <class Position>
bool WriteProfileLines(const OutputFolder& folder, const std::string& name, const double* heights, int count,
                       Position position, ProfileFileCommitter* committer, std::string* error) {
    const std::filesystem::path path = folder.PathOf(name);
    if (committer != nullptr) {
        // The lambda keeps only the pointers and the position function, so heights (and x for XY
        // files) must stay unchanged until the committer's AwaitFormatted.
        committer->Format(
                path,
                [heights, count, position](AtomicFileWriter& writer, std::string* why) {
                    return FormatProfileLines(writer, heights, count, position, why);
                },
                folder.Descriptor());
        // Queued files report success here; error is left untouched and the committer reports
        // their failures.
        return true;
    }
    AtomicFileWriter writer;
    // Each step runs only if the one before succeeded, so a failed open or append never commits a
    // partial file.
    return writer.OpenIn(folder.Descriptor(), path, error) &&
           FormatProfileLines(writer, heights, count, position, error) && writer.Commit(error);
}

} // namespace

bool WriteProfileText(const OutputFolder& folder, std::string_view prefix, std::string_view extension,
                      const double* heights, int count, double spacingUM, int firstIndex,
                      ProfileFileCommitter* committer, std::string* error) {
    const std::string name = OutputName(prefix, extension);
    if (heights == nullptr || count < 0) return NoProfile(folder.PathOf(name), error);
    return WriteProfileLines(
            folder, name, heights, count,
            [firstIndex, spacingUM](int i) { return (firstIndex + i) * spacingUM / 1000.0; }, committer, error);
}

bool WriteProfileTextXY(const OutputFolder& folder, std::string_view prefix, std::string_view extension,
                        const double* x, const double* z, int count, ProfileFileCommitter* committer,
                        std::string* error) {
    const std::string name = OutputName(prefix, extension);
    if (x == nullptr || z == nullptr || count < 0) return NoProfile(folder.PathOf(name), error);
    return WriteProfileLines(folder, name, z, count, [x](int i) { return x[i]; }, committer, error);
}

namespace {

// A folder that was not there when the job entered it is made (one level) by its first file.
void CreateOutputFolder(const OutputFolder& folder) {
    std::error_code ec;
    // The error code is dropped: a folder that could not be made shows up as the open's error for
    // the first file.
    if (!folder.IsEntered() && !std::filesystem::exists(folder.Path(), ec))
        std::filesystem::create_directory(folder.Path(), ec);
}

} // namespace

bool WritePrimaryProfileFile(const CRugolithDoc& d, const OutputFolder& folder, int pass,
                             ProfileFileCommitter* committer, std::string* error) {
    // Only the standard and motif passes have a primary file; every other pass writes nothing here
    // and succeeds.
    const char* prefix = pass == kJobPassStandard ? kPrimaryFilePrefix
                         : pass == kJobPassMotif  ? kPrimaryMotifFilePrefix
                                                  : nullptr;
    if (prefix == nullptr) return true;
    CreateOutputFolder(folder);
    // A primary range outside the buffer skips the file and counts as success.
    return !InBuffer(d.PrimaryFirst, d.PrimaryCount) ||
           WriteProfileText(folder, prefix, d.JobOutputExtension, d.PrimaryProfile + d.PrimaryFirst, d.PrimaryCount,
                            d.FileSpacingUM, d.PrimaryFirst, committer, error);
}

bool WriteMeanLineProfileFiles(const CRugolithDoc& d, const OutputFolder& folder, int pass,
                               ProfileFileCommitter* committer, std::string* error) {
    const auto overRoughnessRange = [&](std::string_view prefix, const double* profile) {
        CreateOutputFolder(folder);
        return !InBuffer(d.RoughnessFirst, d.RoughnessCount) ||
               WriteProfileText(folder, prefix, d.JobOutputExtension, profile + d.RoughnessFirst, d.RoughnessCount,
                                d.FileSpacingUM, d.RoughnessFirst, committer, error);
    };
    // The Rk pass writes the same roughness profile as the standard pass, under its own prefix;
    // the motif pass has no mean-line files.
    switch (pass) {
    case kJobPassStandard: return overRoughnessRange(kRoughnessFilePrefix, d.RoughnessProfile);
    case kJobPassWaviness: return overRoughnessRange(kWavinessFilePrefix, d.WavinessProfile);
    case kJobPassRk: return overRoughnessRange(kRoughnessRkFilePrefix, d.RoughnessProfile);
    default: return true;
    }
}

bool WriteFilteredProfileFiles(const CRugolithDoc& d, const OutputFolder& folder, int pass,
                               ProfileFileCommitter* committer, std::string* error) {
    return WritePrimaryProfileFile(d, folder, pass, committer, error) &&
           WriteMeanLineProfileFiles(d, folder, pass, committer, error);
}

bool WriteMotifProfileFiles(const CRugolithDoc& d, const OutputFolder& folder, int pass,
                            ProfileFileCommitter* committer, std::string* error) {
    if (pass != kJobPassMotif) return true;
    const std::string& ext = d.JobOutputExtension;
    // A motif that is not valid has no file.
    const auto motif = [&](std::string_view prefix, const double* x, const double* z, int count, bool valid) {
        // Counts outside 0..kMaxProfilePoints skip the file as an invalid motif does, without an
        // error.
        return !valid || count < 0 || count > kMaxProfilePoints ||
               WriteProfileTextXY(folder, prefix, ext, x, z, count, committer, error);
    };
    // The roughness motif is written only when the waviness motif succeeded (or was skipped).
    return motif(kWavinessMotifFilePrefix, d.WavinessMotifX, d.WavinessMotifZ, d.WavinessMotifCount, d.WavinessMotifValid) &&
           motif(kRoughnessMotifFilePrefix, d.RoughnessMotifX, d.RoughnessMotifZ, d.RoughnessMotifCount, d.RoughnessMotifValid);
}

bool WriteProfileFiles(const CRugolithDoc& d, const OutputFolder& folder, int pass,
                       ProfileFileCommitter* committer, std::string* error) {
    return WriteFilteredProfileFiles(d, folder, pass, committer, error) &&
           WriteMotifProfileFiles(d, folder, pass, committer, error);
}

std::filesystem::path ResultsFilePath(const CRugolithDoc& doc, const std::filesystem::path& folder) {
    return folder / OutputName(kResultsFilePrefix, doc.JobOutputExtension);
}

bool WriteResultsFile(const CRugolithDoc& d, const OutputFolder& folder, std::string* error) {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    std::string text = FormatC("%02d/%02d/%04d %02d:%02d:%02d\n", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                               t.tm_min, t.tm_sec);
    // The lists are written in this fixed order after the time line, one line each with a line end
    // added.
    for (const auto* list : {&d.JobPrimaryResults, &d.JobRoughnessResults, &d.JobWavinessResults, &d.JobRkResults,
                             &d.JobMotifResults}) {
        for (const std::string& line : *list) {
            text += line;
            text += '\n';
        }
    }
    // The whole text is converted to Windows-1252 once and written atomically into the entered
    // folder.
    return WriteFileAtomicallyIn(folder.Descriptor(), ResultsFilePath(d, folder.Path()), Utf8ToWindows1252(text),
                                 error);
}

bool WriteCommandLineStatus(std::string_view message) { return WriteCommandLineStatus({}, message); }

std::filesystem::path CommandLineStatusPath(const std::filesystem::path& given) {
    std::error_code ec;
    // An empty folder means the current one; if it cannot be read, ec is set and no path is
    // returned.
    const std::filesystem::path folder = given.empty() ? std::filesystem::current_path(ec) : given;
    // Without the current folder the file would land in the root: no status then.
    if (ec || folder.empty()) return {};
    return folder / kCommandLineStatusFileName;
}

bool WriteCommandLineStatus(const std::filesystem::path& given, std::string_view message, std::string* error) {
    const std::filesystem::path path = CommandLineStatusPath(given);
    if (path.empty()) return false;
    if (WriteFileAtomically(path, Utf8ToWindows1252(message), error)) return true;
    ::unlink(path.c_str());  // a link at the name is removed, not followed
    return false;
}

bool CompleteCommandLineStatus(const std::filesystem::path& folder, std::string_view finalStatus) {
    const std::filesystem::path path = folder / kCommandLineStatusFileName;
    const std::string wanted = Utf8ToWindows1252(finalStatus);
    std::string held;
    // Only a bounded prefix is read, large enough to compare with the wanted text.
    if (!ReadFileBytesUpTo(path, held, std::max<std::size_t>(wanted.size(), 64))) return false;
    // Already holding the final status counts as done without a write.
    if (held == wanted) return true;
    // Only the exact "processing" text is replaced; any other status, such as another start's
    // final one, stays and false is returned.
    return held == kStatusProcessingIni && WriteCommandLineStatus(folder, finalStatus);
}

bool ReplaceCommandLineStatus(const std::filesystem::path& folder, std::string_view message,
                              const std::optional<FileIdentity>& replaced, bool& declined, std::string* error) {
    // Cleared on every call, so a caller sees it set only for this call's refusal.
    declined = false;
    const std::filesystem::path path = CommandLineStatusPath(folder);
    if (path.empty()) return false;
    AtomicFileWriter writer;
    if (writer.Open(path, error) && writer.Append(Utf8ToWindows1252(message), error) &&
        (replaced ? writer.CommitReplacing(*replaced, declined, error) : writer.Commit(error)))
        return true;
    // Another file held the name: it is neither replaced nor removed.
    if (declined) return false;
    // No earlier status passes for this one: the file it was to replace goes, while it is there.
    if (replaced && RegularFileIdentity(path) == replaced) ::unlink(path.c_str());
    return false;
}

bool CommandLineStatusHolds(const std::filesystem::path& folder, const FileIdentity& file, std::string_view message) {
    const std::filesystem::path path = CommandLineStatusPath(folder);
    HeldFile held;
    if (path.empty() || !held.Open(path) || !(held.Identity() == file)) return false;
    struct stat st {};
    // A file of another user never counts as the job's status, even with the same identity and
    // text.
    if (::fstat(held.Descriptor(), &st) != 0 || st.st_uid != ::getuid()) return false;
    const std::string wanted = Utf8ToWindows1252(message);
    // The size recorded in the identity must match before any byte is read.
    if (file.size != wanted.size()) return false;
    // One byte more than the message, so a longer file reads past it and fails: a 10-byte message
    // against a 12-byte file gives have 11.
    std::string bytes(wanted.size() + 1, '\0');
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(held.Descriptor(), bytes.data() + have, bytes.size() - have);
        // An interrupted read is retried; 0 (end of file) or an error ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        have += static_cast<std::size_t>(n);
    }
    // Unchanged confirms the file was not altered while it was read.
    return have == wanted.size() && bytes.compare(0, have, wanted) == 0 && held.Unchanged();
}

bool WriteLeftCommandLineStatus(const std::filesystem::path& folder, std::string_view message, CallerStatusFile& left,
                                std::string* error) {
    // Once a later start has the name, this job never writes there again.
    if (left.taken) return false;
    const std::filesystem::path path = CommandLineStatusPath(folder);
    if (path.empty()) return false;
    // The job's own file already holds the message: nothing is written and left stays as it is.
    if (left.file && CommandLineStatusHolds(folder, *left.file, message)) return true;
    bool declined = false;
    bool written = false;
    if (left.file) {
        written = ReplaceCommandLineStatus(folder, message, left.file, declined, error);
    } else {
        AtomicFileWriter writer;
        written = writer.Open(path, error) && writer.Append(Utf8ToWindows1252(message), error) &&
                  writer.CommitIfAbsent(declined, error);
    }
    if (declined) {
        // Set for good: every later call for this caller returns false at once.
        left.taken = true;
        return false;
    }
    // The file that now holds the job's status is the one it may write again; where the failed write
    // removed the earlier one, none is left.
    const std::optional<FileIdentity> now = RegularFileIdentity(path);
    // After a write, left names the new file; after a failure that removed the old one, it names
    // none. A failure that left the file in place keeps left as it was.
    if (written || !now) left.file = now;
    return written;
}

} // namespace rg
