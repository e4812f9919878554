#pragma once
// Batch processing: every profile file of one folder is loaded through the normal open road with
// the current settings, so that automatic export appends its row of parameters to the results
// file; optionally a bitmap of the profile view and CSV exports of chosen profile kinds follow
// each profile. Files holding several profiles are visited record by record.
//
// Paths stay absolute throughout: the run never changes the process's working folder, so relative
// settings, the event log and a later job are not moved by it. A relative results file is taken
// in the source folder, where the run would otherwise have put it.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rg {

class CRugolithDoc;

inline constexpr const char* kBatchProgressCaption = "Batch processing...";
inline constexpr int kBatchPatternCapacity = 100;
inline constexpr int kBatchDefaultMaxPoints = 999999;
// What the run and its dialog say about paths they cannot use (the path follows).
inline const std::string kBatchMissingSourceText = "The folder to process does not exist:\n";
inline const std::string kBatchMissingResultsFolderText = "The folder of the results file does not exist:\n";
inline const std::string kBatchMissingExportFolderText = "The folder of the profile exports does not exist:\n";
inline constexpr const char* kBatchNoResultsFileText = "Please choose the file to export the results to.";

// The members of the Batch Processing dialog.
struct BatchProcessingDialogData {
    std::string sourceFolder;   // "Load all files from"
    std::string resultsFile;    // the parameter results file
    std::string exportFolder;   // folder of the profile exports
    bool saveImages = false;
    bool exportClosing = false;
    bool exportDirect = false;
    bool exportFormSuppressed = false;
    bool exportOpening = false;
    bool exportPrimary = false;
    bool exportRoughness = false;
    bool exportWaviness = false;
    int reduce = 0;             // 0 all points, 1 a reduced number
    int maxPoints = kBatchDefaultMaxPoints;
};

// What to do with a results file that exists already.
enum class ExistingResults { Append, Delete, Cancel };

// The number of profiles in a multi-profile file; empty members count as plain files.
struct ProfileCounters {
    std::function<int(const std::filesystem::path&)> ten;          // "*.six", "*.ten"
    std::function<int(const std::filesystem::path&)> stp;          // "*.stp"
    std::function<int(const std::filesystem::path&)> dir;          // "*.dir"
    std::function<int(const std::filesystem::path&)> unitKeyword;  // "*.dat"
};
// The readers' own counters, as far as they are built.
ProfileCounters ReaderProfileCounters();

// The pattern list of an open-file filter: its text between the first "(" and the first ")".
std::string PatternListOfFilter(std::string_view filter);
// The list split at ";" with one leading blank dropped per item; a pattern equal (with case) to
// an earlier one is left out, and at most 100 are kept.
std::vector<std::string> SplitPatternList(std::string_view list);

// One file of the run, with the pattern that found it.
struct BatchFile {
    std::filesystem::path path;
    std::string pattern;
};
// The files of the folder, pattern by pattern, each pattern's matches in name order.
std::vector<BatchFile> ListBatchFiles(const std::filesystem::path& folder, std::string_view patternList);

// The number of profiles the run visits in the folder (a .dat read through its .hdr is counted
// all the same).
int CountBatchFiles(const std::filesystem::path& folder, std::string_view patternList, const ProfileCounters& counters);

// The bitmap of one profile: "<results folder><title>.bmp", or "<title>=NN.bmp" for a record of a
// multi-profile file (record < 0: none). The title is the file's base name (the first form), or
// the name the run gave the file apart from an earlier one of the same base name.
std::string BatchImagePath(const std::string& resultsFolder, const std::filesystem::path& file, int record);
std::string BatchImagePathOfTitle(const std::string& resultsFolder, const std::string& title, int record);

// The names a run gives its files' images and exports: a file's base name, unless an earlier file
// of the run has it (compared without case, as some file systems do): then its whole name, and
// " (2)", " (3)"... after that while that is taken too.
class BatchTitles {
public:
    std::string Take(const std::filesystem::path& file);

private:
    std::vector<std::string> taken_;  // folded to lower case
};

// A file (or one profile of a multi-profile file) that the run could not read, or whose results
// it could not all write, and why.
struct BatchRefusal {
    std::string file;    // its name, with the profile's number in a multi-profile file
    std::string reason;  // what the readers said or the load path's own message; for results not
                         // written, each file that was not with the system's reason
};
// What a run wrote, and where.
struct BatchWritten {
    int rows = 0;     // parameter rows appended to resultsFile
    int images = 0;   // bitmaps, in imageFolder
    int exports = 0;  // profiles whose exports were all written, in exportFolder
    std::string resultsFile, imageFolder, exportFolder;
    // The files named apart from an earlier one of the same base name: file name, the name given.
    std::vector<std::pair<std::string, std::string>> renamed;
};
// The end of a run: how many of the files it tried were refused and how many of the profiles it
// read did not get all their results written, the first ones of each by name with their reasons;
// then (when given) what it wrote where, and the files it named apart; and where the rest are when
// the event log is written. Empty when there is nothing to say.
inline constexpr std::size_t kBatchRefusalsListed = 10;
std::string BatchRunSummary(const std::vector<BatchRefusal>& refused, int attempted,
                            const std::vector<BatchRefusal>& unwritten, int loaded, bool logged,
                            const BatchWritten* written = nullptr);

// What the command borrows from the shell.
struct BatchEnvironment {
    std::function<bool(BatchProcessingDialogData&)> setup;               // the dialog; false on Cancel
    std::function<ExistingResults(const std::string& path)> existingResults;  // empty: Append
    std::function<bool(const std::string& path)> open;                   // the open road (RecordIndex set)
    // Writes the profile view's bitmap; empty when there is no profile view. False, with the
    // file and the reason, when it could not be written.
    std::function<bool(const std::string& imagePath, std::string* error)> renderBitmap;
    // The profile exports of the loaded profile (RecordIndex names its record); empty: none.
    // nameSuffix follows the base name in their names: empty, or what names the file apart from
    // an earlier one of the same base name (BatchTitles). False, with the file and the reason,
    // when one of them could not be written.
    std::function<bool(const std::string& nameSuffix, std::string* error)> exportProfiles;
    ProfileCounters counters = ReaderProfileCounters();
};

// The Batch Processing command. Each file the readers refuse is logged with its reason (the run
// is silent, so the text goes to the event log when that is kept), gets no bitmap and no exports,
// and the end of the run says how many were refused. A profile whose parameter row, bitmap or
// exports could not be written is logged with the file and the system's reason, and counted at
// the end as well. The end says, too, what was written where, and which files were named apart
// from an earlier one of the same base name, so that no file's image or exports replace another's.
void RunBatchProcessing(CRugolithDoc& doc, const BatchEnvironment& env);

} // namespace rg
