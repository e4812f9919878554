#include "output/JobDriver.h"

#include "analysis/document/DocumentWorkspace.h"
#include "analysis/document/RugolithDoc.h"
#include "analysis/numeric/AsideFailure.h"
#include "importers/support/PathUtilities.h"
#include "importers/support/TextUtilities.h"
#include "output/JobFiles.h"
#include "output/JobLoadFailure.h"
#include "output/JobLog.h"
#include "output/JobNames.h"
#include "output/JobResults.h"
#include "output/JobSettings.h"
#include "output/LoadWritesWatch.h"
#include "output/ProfileFileCommitter.h"
#include "output/ini/IniFile.h"
#include "platform/core/FileIO.h"
#include "platform/core/Host.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rg {

namespace {

bool PassHasRequests(const CRugolithDoc& doc) {
    return doc.WorkingParameterCount > 0 || doc.SelectedHtpCount > 0 || doc.SelectedBearingRatioCount > 0;
}

// Bytes of the first and of the last UTF-8 character of the text.
std::string FirstCharacter(const std::string& s) {
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return s.substr(0, n);
}
std::string LastCharacter(const std::string& s) {
    size_t start = s.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    return s.substr(start);
}

// The files an earlier job wrote under this job's names would be read as this job's: a failing
// job writes no results, a pass not asked for no profile file, a motif that is not valid no motif
// file. Every one goes before the job reads its settings, so that whatever the job then does
// (a settings file mistyped among it), none of them passes for its own. A link at a name is
// removed, not followed; the job's own settings and data files are never removed. Only names in
// the folder as it was entered are looked at. A name that cannot be looked at or removed ends the
// job before it runs: "Could not remove <file>: <reason>" for the first of them; empty when none
// is left.
std::string RemoveEarlierOutputs(const OutputFolder& folder, const std::string& extension,
                                 const std::vector<std::string>& inputs) {
    if (!folder.IsEntered()) return {};
    std::vector<struct stat> own;
    for (const std::string& file : inputs)
        if (struct stat st {}; ::stat(file.c_str(), &st) == 0) own.push_back(st);
    const auto isInput = [&](const struct stat& st) {
        return std::any_of(own.begin(), own.end(), [&](const struct stat& file) {
            return file.st_dev == st.st_dev && file.st_ino == st.st_ino;
        });
    };
    for (const char* prefix : kJobOutputFilePrefixes) {
        const std::string name = folder.NameOf(prefix + extension);
        struct stat st {};
        const bool there = ::fstatat(folder.Descriptor(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!there && (errno == ENOENT || errno == ENOTDIR)) continue;
        if (there && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) continue;
        if (there && S_ISREG(st.st_mode) && isInput(st)) continue;
        if (there && (::unlinkat(folder.Descriptor(), name.c_str(), 0) == 0 || errno == ENOENT)) continue;
        std::string error;  // errno says why the name could not be looked at or removed
        SetErrnoError(&error, folder.PathOf(prefix + extension).string());
        return "Could not remove " + error;
    }
    return {};
}

void ClearJobLists(CRugolithDoc& doc) {
    doc.JobPrimaryResults.clear();
    doc.JobWavinessResults.clear();
    doc.JobRoughnessResults.clear();
    doc.JobRkResults.clear();
    doc.JobMotifResults.clear();
    doc.JobParameterNames.clear();
}

// The cause of a file that could not be written, for the event log.
void LogWriteFailure(const CRugolithDoc& doc, const std::string& error) {
    LogJobEvent(doc, "ERROR: Could not write " + error);
}

// The job's status for its caller, in the status file of the caller's folder. The last one given
// is what the caller is told with the outcome: taken from here, not read back from the file,
// which the next job from the same folder may already have marked as being processed. A failure
// comes with its cause where the job knows it, for the caller's standard error. The final status
// (a failure, or the success) is told to `ending` just before it is written. A job whose caller
// has gone writes only where its caller's start left its status (JobStatusFile).
class JobStatus {
public:
    JobStatus(const CRugolithDoc& doc, std::filesystem::path folder, const JobVerdictHandler* ending = nullptr,
              const JobStatusFile* file = nullptr)
        : doc_(doc), folder_(std::move(folder)), ending_(ending) {
        if (file) {
            left_ = file->left;
            callerGone_ = file->callerGone;
        }
    }
    // A status that cannot be written is logged with its cause, and the caller is told that cause.
    bool Write(std::string_view message) {
        std::string error;
        if (callerGone_) {
            if (WriteLeftCommandLineStatus(folder_, message, left_, &error) || LeftToLaterStart(message)) {
                Written(message);
                return true;
            }
            Failed(error);
            return false;
        }
        // What the caller's start wrote stays, unless it says something else.
        if ((left_.file && !left_.taken && CommandLineStatusHolds(folder_, *left_.file, message)) ||
            WriteCommandLineStatus(folder_, message, &error)) {
            Written(message);
            return true;
        }
        Failed(error);
        return false;
    }
    void Fail(std::string_view message, std::string cause) {
        cause_ = std::move(cause);
        Final(false, message);
    }
    // True when the success could be written.
    bool Succeed(std::string_view message) { return Final(true, message); }
    const std::string& Last() const { return last_; }
    const std::string& Cause() const { return cause_; }
    bool LeftToLaterStart() const { return callerGone_ && left_.taken; }
    bool NotWritten() const { return notWritten_; }

private:
    void Written(std::string_view message) {
        last_ = message;
        notWritten_ = false;
    }
    void Failed(const std::string& error) {
        notWritten_ = true;
        if (!error.empty()) LogWriteFailure(doc_, error);
        last_ = "ERROR: Could not write " + (error.empty() ? std::string(kCommandLineStatusFileName) : error);
    }
    // The status file is a later start's: the status goes to the event log (once it is final, or
    // whenever the event log is the only place left).
    bool LeftToLaterStart(std::string_view message) {
        if (!left_.taken) return false;
        if (!toldLeft_) {
            toldLeft_ = true;
            LogJobEvent(doc_, "The status file " + CommandLineStatusPath(folder_).string() +
                                      " was begun by a later job start from its folder: this job's status is not "
                                      "written there");
        }
        LogJobEvent(doc_, "Status: " + std::string(message));
        return true;
    }
    bool Final(bool succeeded, std::string_view message) {
        if (!ending_ || !*ending_) return Write(message);
        if (callerGone_) {
            (*ending_)({succeeded, std::string(message), cause_, left_.taken ? std::nullopt : left_.file, left_.taken});
            if (Write(message)) return true;
            (*ending_)({false, last_, cause_, std::nullopt});
            return false;
        }
        const std::filesystem::path path = CommandLineStatusPath(folder_);
        const std::optional<FileIdentity> replaced = path.empty() ? std::nullopt : RegularFileIdentity(path);
        (*ending_)({succeeded, std::string(message), cause_, replaced});
        std::string error;
        bool declined = false;
        if (ReplaceCommandLineStatus(folder_, message, replaced, declined, &error) || declined) {
            // Declined: another file stands there. The caller, which waited no longer, has written
            // the status from the job's recorded end, and a start of its next job may have
            // followed: that status stays.
            Written(message);
            return true;
        }
        Failed(error);
        // What the caller is told instead: the status could not be written.
        (*ending_)({false, last_, cause_, std::nullopt});
        return false;
    }

    const CRugolithDoc& doc_;
    std::filesystem::path folder_;
    const JobVerdictHandler* ending_;
    CallerStatusFile left_;
    bool callerGone_ = false;
    bool toldLeft_ = false;
    bool notWritten_ = false;
    std::string last_;
    std::string cause_;
};

// Why the job's own work could not go on for want of memory: "there is not enough memory <to do
// what>", and the limit the process runs under where it has one (ulimit -v), which the caller may
// raise.
std::string ShortOfMemoryCause(std::string_view doing) {
    std::string cause = "there is not enough memory " + std::string(doing);
    if (const std::size_t limit = AddressSpaceLimit(); limit > 0)
        cause += FormatC("; the program may use at most %llu MiB of address space",
                         static_cast<unsigned long long>(limit >> 20));
    return cause;
}

// A job's own work that failed by an exception: for want of memory, the memory status; for another
// cause, the status of a failed pass with the exception's words. What the stages held goes back to
// the system first, so that the status can be written.
void FailByException(CRugolithDoc& doc, JobStatus& status, const std::exception_ptr& failure) noexcept {
    try {
        doc.Workspace().ReleaseStageArrays();
        doc.ReleaseResultCurves();
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc&) {
            LogJobEvent(doc, "ERROR: Cannot process data file");
            status.Fail(kStatusShortOfMemory, ShortOfMemoryCause("to process the data file"));
        } catch (const std::exception& e) {
            LogJobEvent(doc, "ERROR: Cannot process data file");
            status.Fail(kStatusCouldNotProcess, e.what());
        }
    } catch (...) {
        // Not even the status could be had: the caller is told the job failed, without its words.
        std::fputs("Rugolith: the job ended for want of memory; its status could not be written\n", stderr);
    }
}

// Logs each profile file that the committer could not put in place since the last look (after
// waiting for all of them, when asked); the first of them ("Could not write <file>: <reason>"),
// empty when there was none.
std::string ProfileFilesUncommitted(const CRugolithDoc& doc, ProfileFileCommitter& committer, bool wait) {
    if (wait) committer.Finish();
    const std::vector<std::string> failures = committer.TakeFailures();
    for (const std::string& failure : failures) LogWriteFailure(doc, failure);
    return failures.empty() ? std::string() : "Could not write " + failures.front();
}

bool RunPass(CRugolithDoc& doc, const std::string& dataFile, OutputFolder& output, int pass, bool first,
             JobStatus& status, ProfileFileCommitter* committer);

// Runs the passes 0, 1, 3, 2; false when a pass failed.
bool RunPasses(CRugolithDoc& doc, CIniFile& file, const std::string& dataFile, OutputFolder& folder,
               JobStatus& status, ProfileFileCommitter& committer) {
    bool first = true;
    if (PassHasRequests(doc)) {
        if (!RunPass(doc, dataFile, folder, kJobPassStandard, first, status, &committer)) return false;
        first = false;
    }
    for (const int pass : {kJobPassWaviness, kJobPassRk, kJobPassMotif}) {
        if (!ReadJobSettings(doc, file, pass)) return false;
        if (!PassHasRequests(doc)) continue;
        if (!RunPass(doc, dataFile, folder, pass, first, status, &committer)) return false;
        first = false;
    }
    return true;
}

// A status that could not be given leaves another user's status file in place (in a shared
// folder this user may neither replace nor remove it): its caller would read that one as the
// job's. Why the job must not run then; empty when no such file stands at the name. (A status
// file of this user's own that stays, in a folder it can no longer write, is told to the caller
// as a status that could not be written.)
std::string StatusThatStays(const std::filesystem::path& folder) {
    const std::filesystem::path path = CommandLineStatusPath(folder);
    struct stat st {};
    if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid == ::geteuid())
        return {};
    return path.string() + ": another job's status stands there and cannot be replaced (the file belongs to "
                           "another user); the job is not run, so that no caller takes that status for this job's.";
}

// A relative argument of the caller's command line names a path in the caller's folder.
std::string InFolder(const std::filesystem::path& folder, const std::string& piece) {
    const std::filesystem::path path(piece);
    if (folder.empty() || path.is_absolute()) return piece;
    return (folder / path).string();
}

} // namespace

std::string JobOutputExtensionFor(const std::string& dataFile) {
    const std::string base = SplitPath(dataFile).name;
    if (base.empty()) return "XX";
    return FirstCharacter(base) + LastCharacter(base);
}

namespace {

// Sets one of the document's run switches for a scope.
class SwitchScope {
public:
    SwitchScope(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~SwitchScope() { flag_ = saved_; }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// The document's calls once an analysis has its primary profile, once it has filtered its
// profiles, and before it computes them again, for a scope.
class FilteredProfilesHook {
public:
    FilteredProfilesHook(CRugolithDoc& doc, std::function<void()> primary, std::function<void()> filtered,
                         std::function<void()> rewritten)
        : doc_(doc) {
        doc_.services.primaryFiltered = std::move(primary);
        doc_.services.profilesFiltered = std::move(filtered);
        doc_.services.profilesRewritten = std::move(rewritten);
    }
    ~FilteredProfilesHook() {
        doc_.services.primaryFiltered = nullptr;
        doc_.services.profilesFiltered = nullptr;
        doc_.services.profilesRewritten = nullptr;
    }
    FilteredProfilesHook(const FilteredProfilesHook&) = delete;
    FilteredProfilesHook& operator=(const FilteredProfilesHook&) = delete;

private:
    CRugolithDoc& doc_;
};

} // namespace

namespace {

bool RunPass(CRugolithDoc& doc, const std::string& dataFile, OutputFolder& output, int pass, bool first,
             JobStatus& status, ProfileFileCommitter* committer) {
    // While a pass analyses, nothing but its own results reads the bearing curves: they are built
    // only where a result asks for them, and the spectrum, which no result reads, is left out.
    // The closing analysis of the job computes both for the views.
    const SwitchScope curvesOnDemand(doc.BearingCurvesOnDemand, true);
    const SwitchScope noSpectrum(doc.SpectrumLeftOut, true);
    doc.ProfileType = 1;
    doc.ProfileAutoScale = true;
    doc.MotifRProfile = doc.MotifWProfile = false;
    doc.ShowOpeningProfile = doc.ShowClosingProfile = false;
    // What runs short of memory on this thread in the pass (its load, its analysis, its files)
    // fails the job with the memory status.
    const MemoryShortageScope memory;
    const auto fail = [&](std::string cause) {
        // The verdict ends the job: the files of earlier passes are in place (or known to be
        // missing) before it.
        if (committer) {
            const std::string unwritten = ProfileFilesUncommitted(doc, *committer, true);
            if (cause.empty()) cause = unwritten;
        }
        const bool shortOfMemory = memory.Noted() || (committer && committer->MemoryRanShort());
        if (shortOfMemory && cause.empty()) cause = ShortOfMemoryCause("to process the data file");
        status.Fail(shortOfMemory ? kStatusShortOfMemory : kStatusCouldNotProcess, std::move(cause));
        return false;
    };
    // A profile file of an earlier pass that could not be put in place has failed the job already.
    if (committer) {
        if (std::string unwritten = ProfileFilesUncommitted(doc, *committer, false); !unwritten.empty())
            return fail(std::move(unwritten));
    }
    // The profiles are the earlier pass's until the committer has made their files.
    if (committer) committer->AwaitFormatted();
    // Once the analysis has made them, the profiles are only read until the pass ends: the
    // committer makes their files on its thread, the primary profile's while the mean line is
    // computed, the others' while the parameters are.
    std::string error;
    bool primaryHandedOver = false, primaryHanded = true;
    bool filteredHandedOver = false, filteredHanded = true;
    const FilteredProfilesHook hook(
            doc,
            [&] {
                if (!committer || primaryHandedOver) return;
                primaryHandedOver = true;
                primaryHanded = output.Enter(&error) && WritePrimaryProfileFile(doc, output, pass, committer, &error);
            },
            [&] {
                if (!committer || filteredHandedOver || !primaryHanded) return;
                filteredHandedOver = true;
                filteredHanded = output.Enter(&error) && WriteMeanLineProfileFiles(doc, output, pass, committer, &error);
            },
            // The files handed over are made from the profiles as they were: they come out the same.
            [&] {
                if (committer) committer->AwaitFormatted();
            });
    if (first) {
        // A job's data file is always a profile: a settings file named there is refused. What the
        // readers say about it is its caller's cause, and goes to the event log as before.
        std::vector<std::string> said;
        {
            UnattendedTextHold hold(doc.GetHost());
            doc.LoadFile(dataFile, false);
            if (!doc.DataLoaded) said = hold.Take();
        }
        for (const std::string& text : said) doc.GetHost().Log(text);
        LogJobEvent(doc, doc.DataLoaded ? "Data loaded" : "Could not load data");
        if (!doc.DataLoaded) {
            const std::string failure = DataFileLoadFailure(dataFile);
            LogJobEvent(doc, "ERROR: Could not load data file " + failure);
            std::string cause = "the data file was not read: " +
                                (said.empty() ? failure : dataFile + ": " + LoadRefusalReason(said, dataFile));
            if (memory.Noted()) cause = ShortOfMemoryCause("to read the data file " + dataFile);
            return fail(std::move(cause));
        }
    } else {
        if (!doc.DataLoaded) return fail({});
        doc.RunAnalysis();
    }
    // An analysis short of memory has withdrawn what it computed.
    if (memory.Noted()) {
        LogJobEvent(doc, "ERROR: Cannot process data file");
        return fail(ShortOfMemoryCause("to analyse the data file"));
    }
    LogJobEvent(doc, "Writing profiles...");
    const bool written =
            output.Enter(&error) &&
            (primaryHandedOver ? primaryHanded : WritePrimaryProfileFile(doc, output, pass, committer, &error)) &&
            (filteredHandedOver ? filteredHanded : WriteMeanLineProfileFiles(doc, output, pass, committer, &error)) &&
            WriteMotifProfileFiles(doc, output, pass, committer, &error);
    if (!written) {
        LogWriteFailure(doc, error);
        return fail("Could not write " + error);
    }
    AppendResultLines(doc, pass);
    // The pass's results are taken: its curves go back to the system before the next pass.
    doc.ReleaseResultCurves();
    return true;
}

} // namespace

bool ProcessDataSet(CRugolithDoc& doc, const std::string& dataFile, const std::string& outputFolder, int pass,
                    bool first, const std::filesystem::path& statusFolder, ProfileFileCommitter* committer) {
    JobStatus status(doc, statusFolder);
    OutputFolder output(outputFolder);
    return RunPass(doc, dataFile, output, pass, first, status, committer);
}

std::filesystem::path JobOutputFolder(std::string_view commandLine, const std::filesystem::path& workingFolder) {
    std::vector<std::string> pieces;
    SplitIntoTokens(commandLine, '"', pieces);
    if (pieces.size() < 5) return {};
    return InFolder(workingFolder, pieces[4]);
}

std::string RemoveEarlierJobOutputs(std::string_view commandLine, const std::filesystem::path& workingFolder) {
    std::vector<std::string> pieces;
    SplitIntoTokens(commandLine, '"', pieces);
    if (pieces.size() < 5) return {};
    const std::string dataFile = InFolder(workingFolder, pieces[2]);
    OutputFolder output(InFolder(workingFolder, pieces[4]));
    if (std::string refusal; !output.EnterIfPresent(&refusal) && output.Refused()) return refusal;
    return RemoveEarlierOutputs(output, JobOutputExtensionFor(dataFile), {InFolder(workingFolder, pieces[0]), dataFile});
}

bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine) { return ProcessCommandLine(doc, commandLine, {}); }

bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder) {
    return ProcessCommandLine(doc, commandLine, workingFolder, AfterJob::AnalyseForViews);
}

namespace {

// The job up to its final status; true when its results were written. closing: whether the
// closing step follows (not after too few arguments or a job file without sections).
bool RunJob(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder,
            JobStatus& status, bool& closing) {
    closing = false;
    ClearJobLists(doc);
    std::vector<std::string> pieces;
    SplitIntoTokens(commandLine, '"', pieces);
    LogJobEvent(doc, "Command line arguments:");
    for (size_t i = 0; i < pieces.size(); ++i) LogJobEvent(doc, FormatC("%d: %s", static_cast<int>(i), pieces[i]));
    if (pieces.size() < 5) {
        LogJobEvent(doc, "Not enough command line arguements");
        status.Fail(kStatusNotEnoughArguments, {});
        return false;
    }
    closing = true;
    const std::string jobFile = InFolder(workingFolder, pieces[0]);
    const std::string dataFile = InFolder(workingFolder, pieces[2]);
    const std::string outputFolder = InFolder(workingFolder, pieces[4]);
    const std::string extension = JobOutputExtensionFor(dataFile);
    // Entered now, when it is there, and held: everything the job removes and writes there is in
    // this folder, whatever is put under its name meanwhile.
    OutputFolder output(outputFolder);
    if (std::string refusal; !output.EnterIfPresent(&refusal) && output.Refused()) {
        LogJobEvent(doc, "ERROR: " + refusal);
        status.Fail(kStatusCouldNotProcess, refusal);
        return false;
    }
    if (std::string unremoved = RemoveEarlierOutputs(output, extension, {jobFile, dataFile}); !unremoved.empty()) {
        LogJobEvent(doc, "ERROR: " + unremoved);
        status.Fail(kStatusCouldNotRemoveEarlier, std::move(unremoved));
        closing = false;
        return false;
    }

    bool written = false;
    if (!EqualsNoCase(SplitPath(jobFile).extension, ".INI")) {
        LogJobEvent(doc, "First command line argument was not an INI.");
        status.Fail(kStatusNotAnIni, jobFile + ": a job settings file has the extension .ini");
    } else {
        if (!status.Write(kStatusProcessingIni)) {
            if (std::string stays = StatusThatStays(workingFolder); !stays.empty()) {
                LogJobEvent(doc, "ERROR: " + stays);
                status.Fail(kStatusCouldNotProcess, std::move(stays));
                closing = false;
                return false;
            }
        }
        LogJobEvent(doc, "INI detected in command line. Reading settings...");
        CIniFile file(jobFile);
        std::vector<std::string> sections;
        file.GetSectionNames(sections);
        LogJobEvent(doc, FormatC("%d sections found in INI.", static_cast<int>(sections.size())));
        if (sections.empty()) {
            std::error_code ec;
            std::string cause = file.LoadError();
            if (!cause.empty()) LogJobEvent(doc, "ERROR: Could not read " + cause);
            else cause = jobFile + (std::filesystem::exists(jobFile, ec) ? ": the file has no section."
                                                                          : ": there is no such file.");
            status.Fail(kStatusNoSections, std::move(cause));
            closing = false;
            return false;
        }
        for (size_t i = 0; i < sections.size(); ++i)
            LogJobEvent(doc, FormatC("Section %d: %s...", static_cast<int>(i), sections[i]));

        if (!ReadJobSettings(doc, file, kJobPassStandard)) {
            LogJobEvent(doc, "Could not read settings from command line.");
            status.Fail(kStatusCouldNotReadIni, jobFile + ": its first section is [" + sections.front() +
                                                    "], not [Parameters].");
        } else {
            LogJobEvent(doc, "Settings successfully read from command line.");
            doc.CommandLineMode = true;
            LogJobEvent(doc, FormatC("OutputFolder: %s", outputFolder));
            LogJobEvent(doc, FormatC("Opening DataFile: %s...", dataFile));
            doc.JobOutputExtension = extension;
            LogJobEvent(doc, FormatC("OutputExtension: %s", doc.JobOutputExtension));

            ProfileFileCommitter committer;
            bool passed = RunPasses(doc, file, dataFile, output, status, committer);
            // Every profile file is in place before the results file or a verdict says the job is
            // over; one that is not fails the job as a pass that could not write it.
            if (std::string unwritten = ProfileFilesUncommitted(doc, committer, true); !unwritten.empty() && passed) {
                status.Fail(committer.MemoryRanShort() ? kStatusShortOfMemory : kStatusCouldNotProcess,
                            std::move(unwritten));
                passed = false;
            }
            if (passed) {
                LogJobEvent(doc, "Writing results...");
                std::string error;
                if (output.Enter(&error) && WriteResultsFile(doc, output, &error)) {
                    LogJobEvent(doc, "Output written...");
                    // A caller that cannot be told of the success does not learn of it.
                    written = status.Succeed(kStatusResultsWritten);
                } else {
                    LogWriteFailure(doc, error);
                    status.Fail(kStatusCouldNotWriteResults, "Could not write " + error);
                }
            } else {
                LogJobEvent(doc, "ERROR: Cannot process data file");
            }
        }
    }

    return written;
}

} // namespace

bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder,
                        AfterJob after) {
    return ProcessCommandLine(doc, commandLine, workingFolder, after, {});
}

bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder,
                        AfterJob after, const JobVerdictHandler& verdict, const JobVerdictHandler& ending) {
    return ProcessCommandLine(doc, commandLine, workingFolder, after, verdict, ending, nullptr);
}

bool ProcessCommandLine(CRugolithDoc& doc, std::string_view commandLine, const std::filesystem::path& workingFolder,
                        AfterJob after, const JobVerdictHandler& verdict, const JobVerdictHandler& ending,
                        const JobStatusFile* statusFile) {
    const CRugolithDoc::BusyScope busy(doc);
    // The passes and the closing analysis share the one profile the job loads, and no command
    // runs while the job keeps the document busy: what a pass leaves unchanged, the next reuses.
    const SwitchScope reuse(doc.ReuseUnchangedStages, true);
    JobStatus status(doc, workingFolder, &ending, statusFile);
    bool closing = true;
    bool written = false;
    try {
        written = RunJob(doc, commandLine, workingFolder, status, closing);
    } catch (...) {
        FailByException(doc, status, std::current_exception());
    }
    if (verdict)
        verdict({written, status.Last(), status.Cause(), std::nullopt, status.LeftToLaterStart(), status.NotWritten()});
    if (!closing) return written;
    // The closing analysis still runs unattended, so that nothing it reports can block the
    // job instance; the views are brought up to date afterwards.
    if (doc.DataLoaded && after == AfterJob::AnalyseForViews) doc.RunAnalysis();
    doc.CommandLineMode = false;
    if (doc.DataLoaded && after == AfterJob::AnalyseForViews) doc.GetHost().UpdateAllViews();
    return written;
}

} // namespace rg
