#pragma once
// Job mode: one command line names a job settings file, a data file and an output folder; the
// driver runs the standard, waviness, Rk and motif passes that the job file asks for over the
// one data file, writes the profile files of each pass and, when every pass succeeded, the
// results file. Progress goes to the event log (when logging is on) and to the status file.
#include "output/JobStatusTexts.h"
#include "platform/core/HeldFile.h"
#include "platform/core/JobSpool.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rg {

class CRugolithDoc;
class ProfileFileCommitter;

// Runs the whole job of the command line "\"<job>.ini\" \"<data file>\" \"<output folder>\""
// (split at double quotes; pieces 0, 2 and 4). True when the results file was written. A job
// whose first status cannot be written while another user's file stays at the status file's name
// (in a shared folder) ends before it reads its settings, its earlier outputs removed: its caller
// would otherwise read that file's status as the job's.
bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine);
// The same for a caller that worked in another folder (a job handed over by another start): its
// relative paths are taken from there and its status file goes there, as if it had run the job
// itself. An empty folder is the current one.
bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder);

// What the job does once its results are written: the closing analysis brings the document and
// its views up to date in normal mode; a document thrown away with the job (a run without a
// window) needs none, and its process then ends as soon as the results are in place.
enum class AfterJob { AnalyseForViews, Nothing };
bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder,
                        AfterJob after);

// A job's outcome for its caller: whether its results were written, the status it gave last
// (or, when that status could not be written, why not) and, for a failure, what caused it where
// the job knows ("the data file was not read: <file>: <reason>"), for the caller's standard error.
struct JobVerdict {
    bool succeeded = false;
    std::string status;
    std::string cause = {};
    // Told to `ending`: the status file that the final status is to replace (none: there is none).
    std::optional<FileIdentity> statusFile = {};
    // The job's caller had gone, and a later start from its folder had begun its own status there:
    // the job's status went to the event log only.
    bool statusLeftToLaterStart = false;
    // The job's last status could not be written: the status file does not tell its outcome.
    bool statusNotWritten = false;
};
using JobVerdictHandler = std::function<void(const JobVerdict&)>;
// The same, telling the verdict once, as soon as the job's status is final: before the closing
// analysis, which writes no file, so that a caller waiting for the job does not wait for it.
// ending hears the verdict just before the final status is written (again, should that write
// fail), so that a record of the job's end can precede the status. The final status then replaces
// only the status file that ending was told of: should the job stop in between for longer than its
// caller waits, the caller writes the status itself and may start its next job from the folder,
// whose status stays.
bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder,
                        AfterJob after, const JobVerdictHandler& verdict, const JobVerdictHandler& ending = {});

// The status file of the job's caller as the instance found it (JobSpool.h). A job run while its
// caller waits writes its status file as any job does, but leaves a status that the caller's
// start gave the file as it is. A job whose caller has gone (kept when its instance ended, run by
// a later one) writes its status only into the file its caller's start left, never over one that
// a later start from the same folder has begun: its status then goes to the event log, and the
// verdict says so.
struct JobStatusFile {
    CallerStatusFile left;
    bool callerGone = false;
};
bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder,
                        AfterJob after, const JobVerdictHandler& verdict, const JobVerdictHandler& ending,
                        const JobStatusFile* statusFile);

// One pass: the first pass that runs loads the data file, later ones re-run the analysis; then
// the pass's profile files and result lines. False when no profile is loaded. The status of a
// failure goes to the status file in statusFolder (empty: the current folder), after the
// committer (when given) finished the profile files of earlier passes.
bool ProcessDataSet(CRugolithDoc& doc, const std::string& dataFile, const std::string& outputFolder, int pass,
                    bool first, const std::filesystem::path& statusFolder = {},
                    ProfileFileCommitter* committer = nullptr);

// The output folder a job command line names, placed in its caller's working folder as the job
// places it; empty when the line has too few pieces.
std::filesystem::path JobOutputFolder(std::string_view commandLine, const std::filesystem::path& workingFolder);

// A job that cannot run at all (the program could not have the memory to start): the files an
// earlier job left under its names go all the same, as the job removes them first, so that none
// of them passes for its own. Why one could not be removed; empty otherwise.
std::string RemoveEarlierJobOutputs(std::string_view commandLine, const std::filesystem::path& workingFolder);

// The first and the last character of the data file's base name ("XX" when it has none).
std::string JobOutputExtensionFor(const std::string& dataFile);

} // namespace rg
