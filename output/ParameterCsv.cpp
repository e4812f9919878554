#include "output/ParameterCsv.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/TextUtilities.h"
#include "platform/core/Codec.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rg {

namespace {

constexpr double kMicroInchPerUM = 39.37007874015748;
constexpr double kInchPerMM = 0.03937007874015748;
constexpr auto kInUseRetryWait = std::chrono::milliseconds(1500);
// The header's first line begins with the four fixed columns, whatever is selected.
constexpr std::string_view kFixedColumnNames = "\"Time\", \"Source\", \"Identification\", \"Settings\"";

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted += CsvText(text);
    quoted += '"';
    return quoted;
}

bool SixDecimals(const std::string& name) {
    static constexpr std::string_view kNames[] = {"Pm0", "Rm0", "Pm2", "Rm2", "Pm4", "Rm4", "Rsm", "Psm"};
    if (!name.empty() && name[0] == 'A') return true;
    for (std::string_view n : kNames)
        if (EqualsNoCase(name, n)) return true;
    return false;
}

// The height-like option of a column: "(%.2lf µm)" or "(%.1lf µin)".
std::string HeightItem(const CRugolithDoc& d, double heightUM, int imperialDecimals) {
    return d.Metric ? FormatC(", \"(%.2lf µm)\"", heightUM)
                    : FormatC(", \"(%.*lf µin)\"", imperialDecimals, heightUM * kMicroInchPerUM);
}

std::string LevelItem(const CRugolithDoc& d, double levelUM) {
    return d.Metric ? FormatC(", \"(%.2lf µm) #/cm\"", levelUM)
                    : FormatC(", \"(%.1lf µin) #/in\"", levelUM * kMicroInchPerUM);
}

std::string DiscriminationItem(double heightPercent, double lengthPercent, const char* unit) {
    return FormatC(", \"(z: %.0lf %%    l: %.0lf %%) (%s)\"", heightPercent, lengthPercent, unit);
}

std::string ParameterUnitItem(const CRugolithDoc& d, const ParameterEntry& e) {
    const std::string& n = e.Name;
    const auto is = [&](std::string_view name) { return EqualsNoCase(n, name); };
    if (is("Pvc")) return HeightItem(d, d.PrimaryVCHeight, 1);
    if (is("Rvc")) return HeightItem(d, d.RoughnessVCHeight, 1);
    if (is("Phsc")) return HeightItem(d, d.PrimaryHSCHeight, 1);
    if (is("Rhsc")) return HeightItem(d, d.RoughnessHSCHeight, 2);
    if (is("Ppc")) return LevelItem(d, d.PrimaryPcLevel);
    if (is("Rpc")) return LevelItem(d, d.RoughnessPcLevel);
    if (is("Wpc")) return LevelItem(d, d.WavinessPcLevel);
    const char* lengthUnit = d.Metric ? "mm" : "in";
    const char* heightUnit = d.Metric ? "µm" : "µin";
    if (is("Psm")) return DiscriminationItem(d.PsmPzPercent, d.PsmSamplingLengthPercent, lengthUnit);
    if (is("Wsm")) return DiscriminationItem(d.WsmWzPercent, d.WsmSamplingLengthPercent, lengthUnit);
    if (is("Rsm")) return DiscriminationItem(d.RsmRzPercent, d.RsmSamplingLengthPercent, lengthUnit);
    // Wc and Rc are annotated with the Wsm and Rsm discriminations, as the file has always had.
    if (is("Wc")) return DiscriminationItem(d.WsmWzPercent, d.WsmSamplingLengthPercent, heightUnit);
    if (is("Rc")) return DiscriminationItem(d.RsmRzPercent, d.RsmSamplingLengthPercent, heightUnit);
    return ", " + Quoted(d.Metric ? e.MetricUnit : e.InchUnit);
}

std::string BearingRatioUnitItem(const CRugolithDoc& d, const BearingRatioEntry& row) {
    const double f = d.Metric ? 1.0 : kMicroInchPerUM;
    if (row.MeanReferenced) {
        const char sign = row.DepthUM >= 0.0 ? '+' : '-';
        return d.Metric ? FormatC(", (Mean %c %.2lf µm)", sign, std::fabs(row.DepthUM))
                        : FormatC(", (Mean %c %.lf µin)", sign, std::fabs(row.DepthUM) * f);
    }
    return d.Metric ? FormatC(", \"(%.2lf µm  %.1lf %%)\"", row.DepthUM, row.OffsetPercent)
                    : FormatC(", \"(%.2lf µin  %.1lf %%)\"", row.DepthUM * f, row.OffsetPercent);
}

// Opens for appending without following a link at the name; only a plain file is written, and
// only one of this program's user with one name (else notOwn says why, and -1).
int OpenForAppend(const std::string& path, std::string& notOwn) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    notOwn = NotOwnSoleFileReason(st);
    if (!notOwn.empty()) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Writes all bytes and flushes them to the disk; on failure the file is cut back to its old
// length so that no half row stays, nor a row that is reported as not written (a failed flush
// may have left it in the file). errno tells the failure.
bool AppendAll(int fd, std::string_view bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (WriteAllBytes(fd, bytes) && (::fsync(fd) == 0 || errno == EINVAL)) return true;
    const int reason = errno;
    if (::ftruncate(fd, st.st_size) != 0) {}
    errno = reason;
    return false;
}

// Only a program that may write the file holds it: a write lock needs a descriptor open for
// writing, while a read lock can be taken by whoever may read the file. The lock file that office
// suites keep beside a file they have open counts when its maker is this program's user, root or
// the file's owner: in a folder that others share, anybody could put one there.
bool HeldByOtherProgram(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock probe {};
    probe.l_type = F_RDLCK;  // met only by a write lock
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    bool locked = false;
    if (::fcntl(fd, F_OFD_GETLK, &probe) == 0) locked = probe.l_type != F_UNLCK;
    struct stat file {};
    const bool known = ::fstat(fd, &file) == 0;
    ::close(fd);
    if (locked) return true;
    const std::filesystem::path p(path);
    std::string officeName = ".~lock.";
    officeName += p.filename().string();
    officeName += '#';
    struct stat st {};
    return known && ::lstat((p.parent_path() / officeName).c_str(), &st) == 0 &&
           (st.st_uid == ::geteuid() || st.st_uid == 0 || st.st_uid == file.st_uid);
}

void SleepFor(std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }

bool ReadAt(int fd, off_t at, std::size_t size, std::string& bytes) {
    bytes.resize(size);
    std::size_t have = 0;
    while (have < size) {
        const ssize_t n = ::pread(fd, bytes.data() + have, size - have, at + static_cast<off_t>(have));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        have += static_cast<std::size_t>(n);
    }
    return true;
}

// The offset of the file's last line that begins a header (the fixed column names at the start of
// the file, after a UTF-8 byte-order mark, or after a line feed); -1 when it has none or cannot be
// read. Read backwards in blocks, so that a long file costs a look at its end only.
off_t LastHeaderLine(int fd, off_t size) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    static const std::string kAfterLineFeed = "\n" + std::string(kFixedColumnNames);
    constexpr off_t kBlock = 1 << 16;
    std::string window, block;
    off_t windowStart = size;
    while (windowStart > 0) {
        const off_t from = std::max<off_t>(0, windowStart - kBlock);
        if (!ReadAt(fd, from, static_cast<std::size_t>(windowStart - from), block)) return -1;
        // What was looked at already stays only as far as a header line can reach back into it.
        block.append(window, 0, std::min(window.size(), kAfterLineFeed.size()));
        window.swap(block);
        windowStart = from;
        const std::size_t at = window.rfind(kAfterLineFeed);
        if (at != std::string::npos) return from + static_cast<off_t>(at) + 1;
    }
    std::string_view first = window;
    const off_t skipped = first.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    first.remove_prefix(static_cast<std::size_t>(skipped));
    return first.substr(0, kFixedColumnNames.size()) == kFixedColumnNames ? skipped : -1;
}

// How the file being appended to ends: whether its last rows stand under exactly these header
// lines (names and units, each with its line end, in the file's encoding), and what a header block
// of the row's own needs before it to begin a line after an empty one. The file at path is read
// through a descriptor of its own that must be the file appended to; one that cannot be read
// counts as a file whose last header is another.
struct FileEnd {
    bool underHeader = false;
    std::string beforeHeader;
};
FileEnd LookAtEnd(const std::string& path, int appendFd, std::string_view headerLines) {
    struct stat written {};
    if (::fstat(appendFd, &written) != 0) return {false, "\n"};
    if (written.st_size == 0) return {};
    FileEnd end{false, "\n"};
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return end;
    struct stat read {};
    std::string bytes;
    if (::fstat(fd, &read) == 0 && read.st_dev == written.st_dev && read.st_ino == written.st_ino &&
        ReadAt(fd, read.st_size - 1, 1, bytes)) {
        if (bytes != "\n") end.beforeHeader = "\n\n";
        const off_t at = LastHeaderLine(fd, read.st_size);
        end.underHeader = at >= 0 && read.st_size - at >= static_cast<off_t>(headerLines.size()) &&
                          ReadAt(fd, at, headerLines.size(), bytes) && bytes == headerLines;
    }
    ::close(fd);
    return end;
}

std::string NameAndExtension(const std::string& path) {
    const PathParts parts = SplitPath(path);
    return parts.name + parts.extension;
}

} // namespace

std::string CsvText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' || text[0] == '\t'))
        out.push_back('\'');
    for (char c : text) {
        if (c == '"') out += "\"\"";
        else if (c == '\r' || c == '\n') out.push_back(' ');
        else out.push_back(c);
    }
    return out;
}

std::string BuildParameterCsvHeader(const CRugolithDoc& d) {
    std::string names(kFixedColumnNames);
    std::string units = "\"   \", \"     \", \"             \", \"       \"";
    const int rows = std::clamp(d.WorkingParameterCount, 0, kParameterCapacity);
    for (int i = 0; i < rows; ++i) {
        const ParameterEntry& e = d.WorkingParameters[i];
        if (!e.Selected) continue;
        names += ", " + Quoted(e.Name);
        units += ParameterUnitItem(d, e);
    }
    for (const BearingRatioEntry& row : d.PrimaryBearingRatios) {
        if (!row.Selected) continue;
        names += d.PrimaryAsTpa ? ", \"Tpa\"" : ", \"Pmr\"";
        units += BearingRatioUnitItem(d, row);
    }
    for (const BearingRatioEntry& row : d.RoughnessBearingRatios) {
        if (!row.Selected) continue;
        names += d.RoughnessAsTpi ? ", \"Tpi\"" : ", \"Rmr\"";
        units += BearingRatioUnitItem(d, row);
    }
    for (const auto* table : {&d.PrimaryHtps, &d.RoughnessHtps}) {
        for (const HtpEntry& row : *table) {
            if (!row.Selected) continue;
            names += table == &d.PrimaryHtps ? ", \"Phtp\"" : ", \"Rhtp\"";
            units += FormatC(", \"(%.1lf %%  %.1lf %%)\"", row.UpperPercent, row.LowerPercent);
        }
    }
    return names + "\n" + units + "\n\n";
}

bool HasAnalysisResults(const CRugolithDoc& d) { return d.DataLoaded && d.ProfilesFiltered; }

std::string BuildParameterSettingsText(const CRugolithDoc& d) {
    const double lt = d.PointCount * d.FileSpacingUM / 1000.0;
    // The evaluated length: the roughness stretch, without the filter's and the user's end
    // discards, once the profiles are filtered.
    const int evaluated = d.ProfilesFiltered && d.RoughnessCount > 0 ? d.RoughnessCount : d.EvalCount;
    const double ln = evaluated * d.WorkingSpacingUM / 1000.0;
    // The file's columns have fixed decimals in either unit, so that rows of one file compare.
    return d.Metric ? FormatC("LT %.1lf mm / Ln %.2lf mm / %s", lt, ln, d.FilterText)
                    : FormatC("LT %.2lf in / Ln %.3lf in / %s", lt * kInchPerMM, ln * kInchPerMM, d.FilterText);
}

std::string BuildParameterCsvRow(const CRugolithDoc& d) {
    // Appended piece by piece (the compiler warns of a copy it imagines in "..." + text).
    std::string row(1, '"');
    row += CsvText(d.DateText);
    row += "  \", \"";
    row += CsvText(d.FileName);
    row += "    \", \"";
    row += CsvText(d.Identification);
    row += "            \", \"";
    row += CsvText(BuildParameterSettingsText(d));
    row += "      \"";
    constexpr const char* kBlank = ", \" \"";
    const int rows = std::clamp(d.WorkingParameterCount, 0, kParameterCapacity);
    for (int i = 0; i < rows; ++i) {
        const ParameterEntry& e = d.WorkingParameters[i];
        if (!e.Selected) continue;
        if (!e.Computed) {
            row += kBlank;
            continue;
        }
        row += FormatC(", %.*lf", SixDecimals(e.Name) ? 6 : 3, d.Metric ? e.Value : e.Value * e.InchFactor);
    }
    for (const auto* table : {&d.PrimaryBearingRatios, &d.RoughnessBearingRatios}) {
        for (const BearingRatioEntry& r : *table) {
            if (!r.Selected) continue;
            row += r.Computed ? FormatC(", %.2lf", r.Value) : std::string(kBlank);
        }
    }
    for (const auto* table : {&d.PrimaryHtps, &d.RoughnessHtps}) {
        for (const HtpEntry& r : *table) {
            if (!r.Selected) continue;
            row += r.Computed ? FormatC(", %.3lf", d.Metric ? r.Value : r.Value * kMicroInchPerUM)
                              : std::string(kBlank);
        }
    }
    return row + "\n";
}

bool IsForeignToParameterRows(const std::string& path) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // A link or a special file is not written at all (OpenForAppend): nothing to ask.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string head;
    if (!ReadFileHead(path, head, kByteOrderMark.size() + kFixedColumnNames.size())) return false;
    std::string_view first = head;
    if (first.substr(0, kByteOrderMark.size()) == kByteOrderMark) first.remove_prefix(kByteOrderMark.size());
    return !head.empty() && first.substr(0, kFixedColumnNames.size()) != kFixedColumnNames;
}

bool MayAppendParameterRows(CRugolithDoc& doc, const std::string& path) {
    if (path == doc.AgreedForeignParameterFile || !IsForeignToParameterRows(path)) return true;
    Host& host = doc.GetHost();
    if (host.Unattended()) {
        host.Show(FormatC(kForeignFileLeftAloneFormat, path));
        return false;
    }
    if (!host.AskYesNo(FormatC(kAppendToForeignFileFormat, path), false)) return false;
    doc.AgreedForeignParameterFile = path;
    return true;
}

bool IsFileInUse(const std::string& path, bool allowRetry, const WaitFunction& wait) {
    if (!HeldByOtherProgram(path)) return false;
    if (!allowRetry) return true;
    if (wait) wait(kInUseRetryWait);
    else SleepFor(kInUseRetryWait);
    return HeldByOtherProgram(path);
}

bool AppendParameterRow(CRugolithDoc& doc, const std::string& path, const WaitFunction& wait, std::string* error) {
    Host& host = doc.GetHost();
    if (IsFileInUse(path, doc.AutoExport, wait)) {
        if (error) *error = path + ": in use by another program";
        host.Show(FormatC("%s:  File is in use - parameters not written.", NameAndExtension(path)));
        return false;
    }
    if (!MayAppendParameterRows(doc, path)) {
        if (error) *error = path + ": no parameter results file; no row appended";
        return false;
    }
    if (!HasAnalysisResults(doc)) {
        if (error) *error = path + ": the analysis computed no results; no row appended";
        host.Show(FormatC("%s:  No analysis results - parameters not written.", NameAndExtension(path)));
        return false;
    }
    struct stat st {};
    const bool existed = ::lstat(path.c_str(), &st) == 0;
    const WaitCursorScope cursor(host, !doc.SilentMode);

    std::string notOwn;
    const int fd = OpenForAppend(path, notOwn);
    if (fd < 0 && !notOwn.empty()) {
        // Another user's file, or a second name of one elsewhere: no row of ours goes into it.
        if (error) *error = path + ": " + notOwn;
        host.Show(FormatC(notOwn == kSecondNameReason ? "%s:  File has a second name (a hard link) - parameters not written."
                                 : "%s:  File belongs to another user - parameters not written.",
                          NameAndExtension(path)));
        return false;
    }
    if (fd < 0) {
        SetErrnoError(error, path);
        host.Show(FormatC("%s:  File could not be opened - parameters not written.", NameAndExtension(path)));
        return false;
    }
    doc.DescribeFormAndFilter();
    // A row never stands under a header that is not its own: where the file's last header block
    // names other columns or units (another selection, the other units, other row settings), or
    // the file has none, the row's own header block goes before it.
    const std::string header = Utf8ToWindows1252(BuildParameterCsvHeader(doc));
    const std::string_view headerLines = std::string_view(header).substr(0, header.size() - 1);
    const FileEnd end = LookAtEnd(path, fd, headerLines);
    std::string text = end.underHeader ? std::string() : end.beforeHeader + header;
    text += Utf8ToWindows1252(BuildParameterCsvRow(doc));
    const bool written = AppendAll(fd, text);
    if (!written) {
        SetErrnoError(error, path);
        // An empty file of our making would take the next row without a header.
        if (!existed) ::unlink(path.c_str());
    }
    ::close(fd);
    if (!written) host.Show(FormatC("%s:  File could not be written - parameters not written.", NameAndExtension(path)));
    return written;
}

void OnExportParameters(CRugolithDoc& doc) {
    if (!doc.DataLoaded) return;
    auto progress = doc.GetHost().CreateProgress();
    progress->Open("", "Exporting results...");
    progress->SetPos(50);
    AppendParameterRow(doc, doc.ParameterFile);
    progress->SetPos(100);
    progress->OnCancel();
}

void OnExportParametersAs(CRugolithDoc& doc, const ParameterFileChooser& choose) {
    if (!choose) return;
    const std::optional<std::string> chosen = choose(doc.ParameterFile);
    if (!chosen || chosen->empty()) return;
    doc.ParameterFile = *chosen;
    doc.CurrentParameterFile = NameAndExtension(*chosen);
    if (doc.DataLoaded && doc.GetHost().AskYesNo("Export current results?", false))
        AppendParameterRow(doc, doc.ParameterFile);
}

} // namespace rg
