#pragma once
// The parameter results file: a comma-separated text file (Windows-1252) that gains one row per
// analysed profile, with two header lines and an empty line written when the file is created.
// Texts are quoted with their quotes doubled and line breaks turned into blanks, so that no
// identification or file name can break a row; a text that a spreadsheet would run as a formula
// (a leading "=", "+", "-", "@" or tab) gets a leading apostrophe inside its quotes.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rg {

class CRugolithDoc;

inline constexpr const char* kParameterFileFilter = "Comma Separated Values (*.csv)|*.csv|All Files (*.*)|*.*||";
inline constexpr const char* kParameterFileDefaultExtension = ".csv";

// Waits the given time; replaced by tests.
using WaitFunction = std::function<void(std::chrono::milliseconds)>;

// One text of a row or header as it stands between its quotes.
std::string CsvText(std::string_view text);

// The two header lines and the empty line, and one row, for the document's current tables
// (UTF-8; the file gets them in Windows-1252). The row's Settings text needs FilterText, so
// callers refresh it first (AppendParameterRow does).
std::string BuildParameterCsvHeader(const CRugolithDoc& doc);
std::string BuildParameterCsvRow(const CRugolithDoc& doc);
std::string BuildParameterSettingsText(const CRugolithDoc& doc);
// Whether the loaded profile's analysis got as far as results: one that stopped at its range
// (a region of too few points) computed nothing, and gives no row.
bool HasAnalysisResults(const CRugolithDoc& doc);

// The question asked before rows go to a file that exists and does not begin with the parameter
// header (a profile, say, that rows would make unreadable), and what the log says when nobody can
// be asked.
inline constexpr const char* kAppendToForeignFileFormat =
    "%s does not begin with the header of a parameter results file.\nAppend parameter rows to it anyway?";
inline constexpr const char* kForeignFileLeftAloneFormat =
    "%s does not begin with the header of a parameter results file: no parameter row was appended to it.";

// True when the file holds something and its first line (after a UTF-8 byte-order mark) does not
// begin with the header's four fixed columns; a file that does not exist, an empty one or one
// that cannot be read is not.
bool IsForeignToParameterRows(const std::string& path);

// Whether rows may be appended to path: always to a parameter results file or a new or empty
// one; to any other only when the user agrees (Yes; the answer is kept for that file in
// AgreedForeignParameterFile). Unattended nobody is asked: false, and the log says so.
bool MayAppendParameterRows(CRugolithDoc& doc, const std::string& path);

// True when another program that may write the file holds it: a write lock on it, or the lock
// file that office suites keep beside a file they have open (".~lock.<name>#", made by this
// program's user, root or the file's owner). A reader's lock, or a lock file that another user put
// in a shared folder, does not hold it. A file that does not exist or cannot be opened is not in
// use. With retry, a file in use is tried once more after 1500 ms.
bool IsFileInUse(const std::string& path, bool allowRetry, const WaitFunction& wait = {});

// Appends one row to the file at path, with its header block before it when the file's last
// header block is not the row's own (a new or empty file, another selection or other units). A file
// in use gets "<name><ext>:  File is in use - parameters not written."; a file that
// MayAppendParameterRows refuses is left alone, and so is every file while the analysis has no
// results ("<name><ext>:  No analysis results - parameters not written."); so is another user's
// file at the name, or one with a second name (a hard link), told as "<name><ext>:  File belongs
// to another user - parameters not written." or "...:  File has a second name (a hard link) -
// ..."; a file that cannot be
// written is reported too,
// and a failed write leaves the file as it was (a file that the failed write created is removed
// again, so that the next row brings the header). True when the row is in the file; otherwise
// error (when given) says why: "<path>: <the system's reason>".
bool AppendParameterRow(CRugolithDoc& doc, const std::string& path, const WaitFunction& wait = {},
                        std::string* error = nullptr);

// The Export Parameters command: a row to ParameterFile, when a profile is loaded.
void OnExportParameters(CRugolithDoc& doc);

// The Export Parameters As command. The chooser shows the save dialog (default extension
// ".csv", filter kParameterFileFilter) with the proposed path and returns the chosen one, or
// nothing on Cancel.
using ParameterFileChooser = std::function<std::optional<std::string>(const std::string& proposedPath)>;
void OnExportParametersAs(CRugolithDoc& doc, const ParameterFileChooser& choose);

} // namespace rg
