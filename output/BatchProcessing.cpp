/*
 * Drives the Batch Processing command. RunBatchProcessing copies the dialog into the document,
 * checks the source folder and the results file, counts the profiles the filter's patterns find,
 * then hands each listed file to a BatchRun in order. BatchRun turns a file into one Profile call
 * per record. Each call loads through env.open with doc.RecordIndex set, then writes an image and
 * exports, and keeps the counts and entries that BatchRunSummary turns into the closing message.
 * RunSwitches holds the document busy, silent and auto-exporting for the whole loop, and
 * BatchTitles gives each file a name not taken earlier in the run.
 */
#include "output/BatchProcessing.h"

#include "analysis/document/RugolithDoc.h"
#include "importers/support/PathUtilities.h"
#include "output/FolderFiles.h"
#include "output/LoadWritesWatch.h"
#include "output/ParameterCsv.h"
#include "platform/core/Host.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace rg {

namespace {

namespace fs = std::filesystem;

// Which profile counter a pattern selects; a Plain file is loaded once as a whole.
enum class RecordKind { Plain, Ten, Stp, Dir, Dat };

// Compared with case, as the filter writes them.
RecordKind KindOfPattern(const std::string& pattern) {
    // "*.six" and "*.ten" share one counter; any pattern not listed, including another case such
    // as "*.TEN", is Plain.
    if (pattern == "*.six" || pattern == "*.ten") return RecordKind::Ten;
    if (pattern == "*.stp") return RecordKind::Stp;
    if (pattern == "*.dir") return RecordKind::Dir;
    if (pattern == "*.dat") return RecordKind::Dat;
    return RecordKind::Plain;
}

// Returns null both for Plain and for a kind whose std::function is empty, so callers test one
// pointer to tell a counted file from a plain one; the pointer refers into c.
const std::function<int(const fs::path&)>* CounterOf(RecordKind kind, const ProfileCounters& c) {
    const std::function<int(const fs::path&)>* counter = nullptr;
    switch (kind) {
    case RecordKind::Ten: counter = &c.ten; break;
    case RecordKind::Stp: counter = &c.stp; break;
    case RecordKind::Dir: counter = &c.dir; break;
    case RecordKind::Dat: counter = &c.unitKeyword; break;
    case RecordKind::Plain: break;
    }
    return counter && *counter ? counter : nullptr;
}

// Profiles of one file; a file whose counter is not there yet counts as one plain profile.
int ProfilesOf(const BatchFile& file, const ProfileCounters& counters) {
    // A negative count is raised to zero, so a file with no profile adds nothing to the total
    // rather than subtracting from it.
    const auto* counter = CounterOf(KindOfPattern(file.pattern), counters);
    return counter ? std::max(0, (*counter)(file.path)) : 1;
}

// A .dat beside its .hdr (any case) is read through the header file.
bool ReadThroughHeader(const fs::path& dat) { return FindCompanionNoCase(dat, ".hdr").has_value(); }

// Folders travel with a trailing separator so that a name can be appended directly, as
// BatchImagePathOfTitle does.
std::string FolderText(const fs::path& folder) { return WithTrailingSeparator(folder.string()); }

// The settings of the run leave the document however the run ends.
class RunSwitches {
public:
    explicit RunSwitches(CRugolithDoc& doc) : doc_(doc), busy_(doc) {
        doc_.AutoExport = true;
        doc_.SilentMode = true;
    }
    ~RunSwitches() {
        // Both end off whatever they were before: the run owns them while it lasts.
        doc_.AutoExport = false;
        doc_.SilentMode = false;
        // RecordIndex is reset as well, so an open after the run does not inherit the last record
        // number set for a multi-profile file.
        doc_.RecordIndex = -1;
    }
    // A copy would run the destructor a second time and switch the run's settings off early.
    RunSwitches(const RunSwitches&) = delete;
    RunSwitches& operator=(const RunSwitches&) = delete;

private:
    CRugolithDoc& doc_;
    CRugolithDoc::BusyScope busy_;
};

// The state of one pass over the files: running counts, the refused and unwritten entries, the
// titles given so far and what was written. Visit takes the listed files one at a time in order,
// since each title depends on the earlier ones.
class BatchRun {
public:
    BatchRun(CRugolithDoc& doc, const BatchEnvironment& env, ProgressWindow& progress, int total,
             std::string resultsFolder)
        : doc_(doc), env_(env), progress_(progress), total_(total), resultsFolder_(std::move(resultsFolder)) {}

    void Visit(const BatchFile& file) {
        progress_.SetMessage(file.path.stem().string());
        const RecordKind kind = KindOfPattern(file.pattern);
        const auto* counter = CounterOf(kind, env_.counters);
        // A .dat with a header companion is skipped only when a unit-keyword counter exists, and
        // before Take, so it claims no title and adds no attempt.
        if (kind == RecordKind::Dat && counter && ReadThroughHeader(file.path)) return;
        title_ = titles_.Take(file.path);
        // Example: "A.six" then "a.ten" both have stems that fold to "a", so the second gets
        // "a.ten" and the pair is kept for the summary.
        if (title_ != file.path.stem().string()) written_.renamed.emplace_back(file.path.filename().string(), title_);
        if (!counter) {
            // Record -1 loads the file whole, and image record -1 names its image "<title>.bmp".
            Profile(file.path, -1, -1);
            return;
        }
        const int n = (*counter)(file.path);
        // A counted file with no profile is one attempt and one refusal; the loop below then runs
        // zero times.
        if (n < 1) {
            ++attempted_;
            Refuse(file.path, -1, "no profile was found in it.");
        }
        // Reset before and after the records so that no record index outlives this file.
        doc_.RecordIndex = -1;
        for (int i = 0; i < n; ++i) {
            // A .dat of one profile is read as a whole; its image still carries "=00".
            const int record = kind == RecordKind::Dat && n == 1 ? -1 : i;
            // Example: a .dat with n == 1 loads record -1 but names its image "<title>=00.bmp"; a
            // .ten with n == 3 loads records 0, 1 and 2.
            Profile(file.path, record, i);
        }
        doc_.RecordIndex = -1;
    }

    const std::vector<BatchRefusal>& Refused() const { return refused_; }
    const std::vector<BatchRefusal>& Unwritten() const { return unwritten_; }
    int Attempted() const { return attempted_; }
    int Loaded() const { return loaded_; }
    const BatchWritten& Written() const { return written_; }

private:
    // record goes to doc.RecordIndex for the open, imageRecord only into the image name. Every
    // call counts one attempt and advances the progress, whether or not the load succeeds.
    void Profile(const fs::path& path, int record, int imageRecord) {
        doc_.RecordIndex = record;
        ++attempted_;
        bool loaded = false;
        std::vector<std::string> reasons;
        std::vector<std::string> unwritten;  // what the profile was to write and did not
        {
            // What the readers say about a file they refuse is logged once, with the file's name.
            UnattendedTextHold hold(doc_.GetHost());
            // The watch sees the parameter rows the load appended; rows are counted either way,
            // but a write failure is kept only for a load that succeeded.
            const LoadWritesWatch writes(doc_);
            // An empty open counts as a refused load.
            loaded = env_.open && env_.open(path.string());
            // The readers' held messages become the refusal's reasons only when the load fails.
            if (!loaded) reasons = hold.Take();
            if (loaded && !writes.Failure().empty()) unwritten.push_back(writes.Failure());
            written_.rows += writes.Written();
        }
        if (loaded) {
            ++loaded_;
            std::string why;
            // An image needs both the document setting and a renderer; a failure without a reason
            // still yields an entry naming the image path.
            if (doc_.BatchSaveImages && env_.renderBitmap) {
                const std::string image = BatchImagePathOfTitle(resultsFolder_, title_, imageRecord);
                if (env_.renderBitmap(image, &why)) ++written_.images;
                else unwritten.push_back(why.empty() ? image + ": not written" : why);
            }
            // Cleared so that an export failure without a reason does not carry the image's text.
            why.clear();
            if (doc_.BatchExportProfiles && env_.exportProfiles) {
                // The suffix is what Take added after the stem, since every title starts with the
                // file's stem: title "a.ten (2)" with stem "a" gives ".ten (2)"; a plain title
                // gives "".
                if (env_.exportProfiles(title_.substr(path.stem().string().size()), &why)) ++written_.exports;
                else unwritten.push_back(why.empty() ? "the profile exports: not written" : why);
            }
            // All of one profile's write failures become a single unwritten entry.
            if (!unwritten.empty()) NotWritten(path, record, unwritten);
        } else {
            // A refused file gets no picture of the empty view and no exports.
            Refuse(path, record, LoadRefusalReason(reasons, path.string()));
        }
        ++done_;
        // The folder may have gained files since they were counted.
        progress_.SetPos(std::clamp(total_ > 0 ? done_ * 100 / total_ : 100, 0, 100));
        progress_.PumpMessages();
    }

    // The file's entry at the end of the run; the run is silent, so the line goes to the event log.
    BatchRefusal Note(const fs::path& path, int record, const std::string& what, std::string reason) {
        BatchRefusal entry{path.filename().string(), std::move(reason)};
        if (record >= 0) entry.file += FormatC(", profile %d", record + 1);
        doc_.GetHost().Show(what + path.string() + (record >= 0 ? FormatC(" (profile %d)", record + 1) : std::string()) +
                            ": " + entry.reason);
        return entry;
    }
    void Refuse(const fs::path& path, int record, std::string reason) {
        refused_.push_back(Note(path, record, "Batch processing did not read ", std::move(reason)));
    }
    void NotWritten(const fs::path& path, int record, const std::vector<std::string>& what) {
        std::string reason;
        // The texts are joined with "; ", in the order they were gathered.
        for (const std::string& text : what) reason += (reason.empty() ? "" : "; ") + text;
        unwritten_.push_back(Note(path, record, "Batch processing could not write the results of ", reason));
    }

    CRugolithDoc& doc_;
    const BatchEnvironment& env_;
    ProgressWindow& progress_;
    int total_;
    std::string resultsFolder_;
    int done_ = 0;
    int attempted_ = 0;
    int loaded_ = 0;
    std::vector<BatchRefusal> refused_;
    std::vector<BatchRefusal> unwritten_;
    BatchTitles titles_;
    std::string title_;  // of the file visited
    BatchWritten written_;
};

// The source and export folders default to the folder of the open document's file; of the flags,
// only saveImages is read from the document, and the others keep their defaults.
BatchProcessingDialogData FillBatchDialog(const CRugolithDoc& doc) {
    BatchProcessingDialogData d;
    d.sourceFolder = FolderOfPath(doc.FilePath);
    d.exportFolder = d.sourceFolder;
    d.resultsFile = doc.ParameterFile;
    d.saveImages = doc.BatchSaveImages;
    return d;
}

// resultsFile is passed on its own because RunBatchProcessing has already made a relative name
// absolute against the source folder.
void TakeBatchDialog(const BatchProcessingDialogData& d, const std::string& resultsFile, CRugolithDoc& doc) {
    doc.BatchSaveImages = d.saveImages;
    doc.ParameterFile = resultsFile;
    doc.CurrentParameterFile = fs::path(resultsFile).filename().string();
    doc.BatchAllPoints = d.reduce == 0;
    doc.BatchExportDirect = d.exportDirect;
    doc.BatchExportFormSuppressed = d.exportFormSuppressed;
    doc.BatchExportPrimary = d.exportPrimary;
    doc.BatchExportWaviness = d.exportWaviness;
    doc.BatchExportRoughness = d.exportRoughness;
    doc.BatchExportClosing = d.exportClosing;
    doc.BatchExportOpening = d.exportOpening;
    // On when any profile kind is chosen; Profile tests it before calling exportProfiles.
    doc.BatchExportProfiles = d.exportDirect || d.exportFormSuppressed || d.exportPrimary || d.exportWaviness ||
                              d.exportRoughness || d.exportClosing || d.exportOpening;
    doc.BatchMaxPoints = d.maxPoints;
    doc.BatchExportFolder = d.exportFolder;
}

} // namespace

// Example: "Profiles (*.ten;*.stp)" gives "*.ten;*.stp"; with no parentheses, or ")" before "(",
// the list is empty and the run finds no files.
std::string PatternListOfFilter(std::string_view filter) {
    const size_t open = filter.find('(');
    const size_t close = filter.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    return std::string(filter.substr(open + 1, close - open - 1));
}

std::vector<std::string> SplitPatternList(std::string_view list) {
    std::vector<std::string> patterns;
    size_t start = 0;
    // "<=" lets the loop see the empty tail after a trailing ";" and handles an empty list; empty
    // items are dropped. Example: "*.ten; *.stp;*.ten" yields "*.ten" and "*.stp".
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string_view::npos) end = list.size();
        std::string item(list.substr(start, end - start));
        if (!item.empty() && item.front() == ' ') item.erase(0, 1);
        if (!item.empty() && std::find(patterns.begin(), patterns.end(), item) == patterns.end() &&
            static_cast<int>(patterns.size()) < kBatchPatternCapacity)
            patterns.push_back(std::move(item));
        start = end + 1;
    }
    return patterns;
}

std::vector<BatchFile> ListBatchFiles(const fs::path& folder, std::string_view patternList) {
    std::vector<BatchFile> files;
    for (const std::string& pattern : SplitPatternList(patternList))
        for (fs::path& match : FilesMatching(folder, pattern)) files.push_back({std::move(match), pattern});
    return files;
}

int CountBatchFiles(const fs::path& folder, std::string_view patternList, const ProfileCounters& counters) {
    int total = 0;
    for (const BatchFile& file : ListBatchFiles(folder, patternList)) total += ProfilesOf(file, counters);
    return total;
}

namespace {

// The first entries by name with their reasons, and how many more there are.
std::string ListedEntries(const std::vector<BatchRefusal>& entries) {
    std::string text;
    // At most kBatchRefusalsListed entries are named; the rest are only counted.
    const std::size_t shown = std::min<std::size_t>(entries.size(), kBatchRefusalsListed);
    for (std::size_t i = 0; i < shown; ++i) text += "\n" + entries[i].file + ": " + entries[i].reason;
    if (entries.size() > shown) text += FormatC("\n... and %d more.", static_cast<int>(entries.size() - shown));
    return text;
}

// What was written where, and the files named apart.
std::string WrittenText(const BatchWritten& w, int loaded) {
    std::string text = FormatC("Batch processing: %d profile%s read; %d parameter row%s appended to %s.", loaded,
                               loaded == 1 ? "" : "s", w.rows, w.rows == 1 ? "" : "s", w.resultsFile);
    if (w.images > 0) text += FormatC("\n%d image%s written to %s.", w.images, w.images == 1 ? "" : "s", w.imageFolder);
    if (w.exports > 0)
        text += FormatC("\nThe profile exports of %d profile%s written to %s.", w.exports, w.exports == 1 ? "" : "s",
                        w.exportFolder);
    // The renamed files are listed only when images or exports were written, since only those
    // files carry the titles.
    if (!w.renamed.empty() && (w.images > 0 || w.exports > 0)) {
        text += "\nNamed apart from an earlier file of the same base name:";
        const std::size_t shown = std::min<std::size_t>(w.renamed.size(), kBatchRefusalsListed);
        for (std::size_t i = 0; i < shown; ++i)
            text += "\n" + w.renamed[i].first + " as \"" + w.renamed[i].second + "\"";
        if (w.renamed.size() > shown) text += FormatC("\n... and %d more.", static_cast<int>(w.renamed.size() - shown));
    }
    return text;
}

} // namespace

// Example: "A.ten", then "a.ten", then "a.TEN" become "A", "a.ten" and "a.TEN (2)", because the
// names are compared after folding to lower case.
std::string BatchTitles::Take(const fs::path& file) {
    const auto folded = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const auto free = [&](const std::string& name) {
        return std::find(taken_.begin(), taken_.end(), folded(name)) == taken_.end();
    };
    std::string title = file.stem().string();
    if (!free(title)) title = file.filename().string();
    for (int k = 2; !free(title); ++k) title = file.filename().string() + FormatC(" (%d)", k);
    // Stored folded, so later comparisons ignore case.
    taken_.push_back(folded(title));
    return title;
}

std::string BatchRunSummary(const std::vector<BatchRefusal>& refused, int attempted,
                            const std::vector<BatchRefusal>& unwritten, int loaded, bool logged,
                            const BatchWritten* written) {
    std::string text;
    // The denominator is at least the number refused, so the text never reads "3 of 2".
    if (!refused.empty())
        text = FormatC("Batch processing: %d of %d files could not be read.\n", static_cast<int>(refused.size()),
                       std::max(attempted, static_cast<int>(refused.size()))) +
               ListedEntries(refused);
    if (!unwritten.empty())
        text += (text.empty() ? "" : "\n\n") +
                FormatC("Batch processing: the results of %d of %d profiles could not all be written.\n",
                        static_cast<int>(unwritten.size()), std::max(loaded, static_cast<int>(unwritten.size()))) +
                ListedEntries(unwritten);
    // Taken before the written part is added, so the event-log hint follows only refusals or write
    // failures.
    const bool trouble = !text.empty();
    if (written) text += (text.empty() ? "" : "\n\n") + WrittenText(*written, loaded);
    if (logged && trouble) text += "\n\nThe event log names every file with its reason.";
    return text;
}

std::string BatchImagePath(const std::string& resultsFolder, const fs::path& file, int record) {
    return BatchImagePathOfTitle(resultsFolder, file.stem().string(), record);
}

std::string BatchImagePathOfTitle(const std::string& resultsFolder, const std::string& title, int record) {
    // Example: ("C:/r/", "a", 3) gives "C:/r/a=03.bmp"; record -1 gives "C:/r/a.bmp".
    if (record < 0) return FormatC("%s%s.bmp", resultsFolder, title);
    return FormatC("%s%s=%02d.bmp", resultsFolder, title, record);
}

void RunBatchProcessing(CRugolithDoc& doc, const BatchEnvironment& env) {
    // A busy document or a missing dialog ends the command before anything is asked.
    if (doc.IsBusy() || !env.setup) return;
    Host& host = doc.GetHost();
    BatchProcessingDialogData d = FillBatchDialog(doc);
    if (!env.setup(d)) return;

    const fs::path source = d.sourceFolder;
    fs::path results = d.resultsFile;
    if (!results.empty() && results.is_relative()) results = source / results;
    // Taken before the checks below, so the dialog's choices stay in the document even when the
    // run stops there.
    TakeBatchDialog(d, results.string(), doc);

    std::error_code ec;
    // The error_code overload keeps a folder that cannot be examined from throwing; it is reported
    // as missing.
    if (!source.is_absolute() || !fs::is_directory(source, ec)) {
        host.Show(kBatchMissingSourceText + d.sourceFolder);
        return;
    }
    if (results.empty()) {
        host.Show(kBatchNoResultsFileText);
        return;
    }
    const std::string patterns = PatternListOfFilter(doc.OpenFileFilter);
    const int total = CountBatchFiles(source, patterns, env.counters);
    if (total <= 0) {
        host.Show("No profiles to process were found in the folder:\n" + FolderText(source));
        return;
    }
    if (FileExists(results)) {
        // With no existingResults callback, an existing results file is appended to.
        const ExistingResults choice = env.existingResults ? env.existingResults(results.string()) : ExistingResults::Append;
        if (choice == ExistingResults::Cancel) return;
        if (choice == ExistingResults::Delete && (!fs::remove(results, ec) || ec)) {
            host.Show("The results file could not be deleted:\n" + results.string());
            return;
        }
        // Asked before the run, which asks nobody.
        if (choice == ExistingResults::Append && !MayAppendParameterRows(doc, results.string())) return;
    }

    const std::unique_ptr<ProgressWindow> progress = host.CreateProgress();
    // If the progress window cannot open, no file is read.
    if (!progress->Open(kBatchProgressCaption, "")) return;
    progress->PumpMessages();
    std::vector<BatchRefusal> refused, unwritten;
    int attempted = 0, loaded = 0;
    BatchWritten written;
    {
        const RunSwitches switches(doc);
        // Images go to the folder of the results file.
        BatchRun run(doc, env, *progress, total, FolderText(results.parent_path()));
        for (const BatchFile& file : ListBatchFiles(source, patterns)) {
            // Closing the progress window stops the run after the file being visited.
            if (!progress->IsOpen()) break;
            run.Visit(file);
        }
        if (progress->IsOpen()) progress->OnCancel();
        refused = run.Refused();
        unwritten = run.Unwritten();
        attempted = run.Attempted();
        loaded = run.Loaded();
        written = run.Written();
    }
    // Filled after the run, from the final paths and the document's export folder.
    written.resultsFile = results.string();
    written.imageFolder = FolderText(results.parent_path());
    written.exportFolder = doc.BatchExportFolder;
    host.UpdateAllViews();
    // Out of the silent run: a box, unless the host is unattended for another reason.
    const std::string summary =
            BatchRunSummary(refused, attempted, unwritten, loaded, doc.LogEventsWhenAutoLoading, &written);
    // Warning when any file was refused or any result went unwritten.
    host.Show(summary, refused.empty() && unwritten.empty() ? Icon::Information : Icon::Warning);
}

} // namespace rg
