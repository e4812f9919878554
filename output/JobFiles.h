#pragma once
// The files of a job: the profile text files of each pass ("Ventalon Surface" format), the
// results file and the one-line status file for the caller. Every file is written through a
// temporary file and a rename, in Windows-1252. The output folder's files go into the folder as
// it was entered (OutputFolder.h), or, while it is not, by their paths.
#include "platform/core/HeldFile.h"
#include "platform/core/JobSpool.h"
#include "platform/core/OutputFolder.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rg {

class CRugolithDoc;
class ProfileFileCommitter;

inline constexpr const char* kCommandLineStatusFileName = "RugolithCommandLine-Status.txt";
inline constexpr const char* kResultsFilePrefix = "RESULTS.";
// The profile files' names before the job's extension, by pass.
inline constexpr const char* kPrimaryFilePrefix = "PRIMARY.";
inline constexpr const char* kRoughnessFilePrefix = "ROUGHNESS.";
inline constexpr const char* kWavinessFilePrefix = "WAVINESS.";
inline constexpr const char* kRoughnessRkFilePrefix = "ROUGHNESS_RK.";
inline constexpr const char* kPrimaryMotifFilePrefix = "PRIMARY_MOTIF.";
inline constexpr const char* kWavinessMotifFilePrefix = "MOTIF_W.";
inline constexpr const char* kRoughnessMotifFilePrefix = "MOTIF_R.";
// Every file a job may write into its output folder.
inline constexpr std::array<const char*, 8> kJobOutputFilePrefixes = {
    kResultsFilePrefix,   kPrimaryFilePrefix,      kRoughnessFilePrefix,     kWavinessFilePrefix,
    kRoughnessRkFilePrefix, kPrimaryMotifFilePrefix, kWavinessMotifFilePrefix, kRoughnessMotifFilePrefix};

// Point i (from 0): position (firstIndex + i) * spacing / 1000 mm, height heights[i] / 1000 mm;
// heights start at the profile's first valid point. False (and "<file>: <reason>" in error) when
// the file cannot be written. With a committer the file is made on the committer's thread, from
// the heights as they are until its AwaitFormatted, and finished (flushed and renamed into place)
// there; the committer reports a failure then.
bool WriteProfileText(const OutputFolder& folder, std::string_view prefix, std::string_view extension,
                      const double* heights, int count, double spacingUM, int firstIndex,
                      ProfileFileCommitter* committer = nullptr, std::string* error = nullptr);
// Positions x[i] as stored (mm), heights z[i] / 1000.
bool WriteProfileTextXY(const OutputFolder& folder, std::string_view prefix, std::string_view extension,
                        const double* x, const double* z, int count, ProfileFileCommitter* committer = nullptr,
                        std::string* error = nullptr);

// The profile files of the pass; creates the folder (one level) when it does not exist and is not
// entered. False at
// the first file that cannot be written (its name and the reason in error): a pass whose files
// are not all there has failed. With a committer the files are made and finished (flushed and
// renamed into place) by the committer; without one, before this returns.
bool WriteProfileFiles(const CRugolithDoc& doc, const OutputFolder& folder, int pass,
                       ProfileFileCommitter* committer = nullptr, std::string* error = nullptr);
// The parts of WriteProfileFiles, in the order it writes them: the file of the primary profile
// (final once the analysis has filtered it short-wave), the files of the mean line's profiles
// (waviness and roughness; final once the analysis has filtered the profiles), and the motif
// polylines of the motif pass (final once its parameters are computed). The first two create
// the folder; WriteFilteredProfileFiles writes both of them.
bool WritePrimaryProfileFile(const CRugolithDoc& doc, const OutputFolder& folder, int pass,
                             ProfileFileCommitter* committer = nullptr, std::string* error = nullptr);
bool WriteMeanLineProfileFiles(const CRugolithDoc& doc, const OutputFolder& folder, int pass,
                               ProfileFileCommitter* committer = nullptr, std::string* error = nullptr);
bool WriteFilteredProfileFiles(const CRugolithDoc& doc, const OutputFolder& folder, int pass,
                               ProfileFileCommitter* committer = nullptr, std::string* error = nullptr);
bool WriteMotifProfileFiles(const CRugolithDoc& doc, const OutputFolder& folder, int pass,
                            ProfileFileCommitter* committer = nullptr, std::string* error = nullptr);

std::filesystem::path ResultsFilePath(const CRugolithDoc& doc, const std::filesystem::path& folder);
// The time line "%d/%m/%Y %H:%M:%S", then the primary, roughness, waviness, Rk and motif lists.
// False, with no file under the name and the reason in error, when it cannot be written.
bool WriteResultsFile(const CRugolithDoc& doc, const OutputFolder& folder, std::string* error = nullptr);

// Replaces the status file in the current folder with the message (no line end). Skipped when
// the current folder cannot be read. A link planted at the name is replaced, never followed.
// When the file cannot be written the earlier status is removed, so that no caller takes an
// earlier job's message for this job's: false then, and the reason in error.
bool WriteCommandLineStatus(std::string_view message);
// The same in the given folder: the working folder of the job's caller (empty: the current one).
bool WriteCommandLineStatus(const std::filesystem::path& folder, std::string_view message, std::string* error = nullptr);
// The status file of the folder (empty: the current one); empty when the current folder cannot be read.
std::filesystem::path CommandLineStatusPath(const std::filesystem::path& folder);
// Gives the status file in the folder a job's final status when it still says that the job is
// being processed: the job ended, and its instance ended before it could write it. A status that
// another start has given the folder meanwhile stays. True when the file holds the status.
bool CompleteCommandLineStatus(const std::filesystem::path& folder, std::string_view finalStatus);
// Replaces the status file in the folder with the message only while it is the very file that
// `replaced` names, up to the moment the new one takes the name: a job's final status, or an
// instance's completion of it, never replaces the status that a start of the folder's next job
// gave it meanwhile (a new file, though it says "Processing INI file..." as well). declined is set
// when another file stood there (false returned, that one kept). With none to replace it is
// WriteCommandLineStatus. A write that fails otherwise removes the file it was to replace, as
// WriteCommandLineStatus does.
bool ReplaceCommandLineStatus(const std::filesystem::path& folder, std::string_view message,
                              const std::optional<FileIdentity>& replaced, bool& declined,
                              std::string* error = nullptr);
// Whether the status file in the folder is the very file `file` names, as it was, a file of this
// user, and holds exactly the message: a job need not write it again.
bool CommandLineStatusHolds(const std::filesystem::path& folder, const FileIdentity& file, std::string_view message);
// A job's status for a caller that has gone: it replaces only the file that the caller's start
// left (`left`), or, where it left none, takes the name only where no file has it yet. Another
// file there (or left.taken) is a later start's: it stays, left.taken is set and false returned.
// Written, left names the new file. A write that fails otherwise is as ReplaceCommandLineStatus's.
bool WriteLeftCommandLineStatus(const std::filesystem::path& folder, std::string_view message, CallerStatusFile& left,
                                std::string* error = nullptr);

} // namespace rg
