/*
 * Turns MFC-style filter texts into Qt's name filters and builds the file dialogs behind the
 * FileDialogs hooks. SplitFilter is the one parser: FilterPatterns, ConvertFilterToQt and the save
 * dialog all read its entries. QtFilterText must render an entry identically wherever it is
 * compared against the dialog's filter names. StartingIn wraps an existing set of hooks so that
 * each dialog resolves a bare or empty initial path against a folder fetched when it opens.
 */
#include "platform/qt/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include <filesystem>

namespace rg {

namespace {

struct FilterEntry {
    std::string description;
    std::vector<std::string> patterns;  // trimmed, empty ones dropped
};

// The description and pattern-list pairs of "desc|patterns|desc|patterns||".
std::vector<FilterEntry> SplitFilter(std::string_view mfcFilter) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs up to and including the size, so the empty piece after a final bar is kept:
    // "a|*.a||" splits into "a", "*.a", "" and "".
    while (start <= mfcFilter.size()) {
        const std::size_t bar = mfcFilter.find('|', start);
        if (bar == std::string_view::npos) {
            parts.push_back(mfcFilter.substr(start));
            break;
        }
        parts.push_back(mfcFilter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FilterEntry> entries;
    // Parts are taken in pairs, so an odd last part without a pattern list is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Two empty parts end the filter; any entries after them are ignored.
        if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
        FilterEntry entry{std::string(parts[i]), {}};
        std::string_view list = parts[i + 1];
        while (!list.empty()) {
            const std::size_t semicolon = list.find(';');
            std::string item(list.substr(0, semicolon));
            // A list without ';' is one item and ends the loop; "*.a; ;*.b" yields "*.a" and
            // "*.b".
            list = semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
            while (!item.empty() && item.front() == ' ') item.erase(item.begin());
            while (!item.empty() && item.back() == ' ') item.pop_back();
            if (!item.empty()) entry.patterns.push_back(std::move(item));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

std::vector<std::string> FilterPatterns(std::string_view mfcFilter) {
    std::vector<std::string> patterns;
    for (FilterEntry& entry : SplitFilter(mfcFilter))
        for (std::string& pattern : entry.patterns) patterns.push_back(std::move(pattern));
    return patterns;
}

namespace {

// One entry as Qt writes it: "desc (p1 p2)".
std::string QtFilterText(const FilterEntry& entry) {
    std::string description = entry.description;
    const std::size_t open = description.rfind('(');
    // A description that closes with its own pattern list, as in "Text (*.txt)", loses everything
    // from the last '(' onward; the blanks before it are stripped next.
    if (open != std::string::npos && !description.empty() && description.back() == ')') description.erase(open);
    while (!description.empty() && description.back() == ' ') description.pop_back();
    std::string list;
    for (const std::string& pattern : entry.patterns) {
        if (!list.empty()) list += ' ';
        // "*.*" becomes "*" so that names without a dot still match.
        list += pattern == "*.*" ? std::string("*") : pattern;
    }
    // An entry with no patterns lists "*".
    return description + " (" + (list.empty() ? std::string("*") : list) + ")";
}

// The extension an entry stands for: that of its first "*.ext" pattern ("" for "*.*").
QString EntryExtension(const FilterEntry& entry) {
    if (entry.patterns.empty()) return {};
    const std::string& first = entry.patterns.front();
    // Only a plain "*.ext" counts: "*.prf" gives "prf", while "*.*" and "*.p?f" give nothing.
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0 || first.find_first_of("*?", 2) != std::string::npos)
        return {};
    return QString::fromStdString(first.substr(2));
}

} // namespace

std::string ConvertFilterToQt(std::string_view mfcFilter) {
    std::string result;
    for (const FilterEntry& entry : SplitFilter(mfcFilter)) {
        if (!result.empty()) result += ";;";
        result += QtFilterText(entry);
    }
    return result;
}

std::string DialogStartPath(const std::string& path, const std::string& folder) {
    if (folder.empty()) return path;
    const std::filesystem::path p(path);
    if (p.is_absolute()) return path;
    // An empty path starts in the folder itself.
    if (path.empty()) return folder;
    return (std::filesystem::path(folder) / p).string();
}

FileDialogs StartingIn(FileDialogs d, std::function<std::string()> folder) {
    if (!folder) return d;
    // folder is called each time a wrapped dialog opens, not once here.
    const auto start = [folder](const std::string& path) { return DialogStartPath(path, folder()); };
    if (d.openFile)
        d.openFile = [inner = d.openFile, start](QWidget* parent, const QString& caption, const std::string& filter,
                                                 const std::string& initial) {
            return inner(parent, caption, filter, start(initial));
        };
    // Both save hooks get the same wrapping; an unset hook stays unset.
    for (auto* save : {&d.saveFile, &d.appendFile}) {
        if (!*save) continue;
        *save = [inner = *save, start](QWidget* parent, const QString& caption, const std::string& filter,
                                       const std::string& initial, const QString& suffix) {
            return inner(parent, caption, filter, start(initial), suffix);
        };
    }
    if (d.chooseFolder)
        d.chooseFolder = [inner = d.chooseFolder, start](QWidget* parent, const QString& caption,
                                                         const std::string& initial) {
            // A folder dialog is redirected only when no initial folder is given; a relative one
            // is passed on as it is.
            return inner(parent, caption, initial.empty() ? start(initial) : initial);
        };
    return d;
}


FileDialogs DefaultFileDialogs() {
    FileDialogs d;
    d.openFile = [](QWidget* parent, const QString& caption, const std::string& filter, const std::string& initial) {
        QFileDialog dialog(parent, caption, QString::fromStdString(initial),
                           QString::fromStdString(ConvertFilterToQt(filter)));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Cancel, or an accepted dialog with no selection, gives the empty string that callers
        // take as Cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
    const auto save = [](bool confirmOverwrite) {
        return [confirmOverwrite](QWidget* parent, const QString& caption, const std::string& filter,
                                  const std::string& initial, const QString& suffix) {
            QFileDialog dialog(parent, caption, QString::fromStdString(initial),
                               QString::fromStdString(ConvertFilterToQt(filter)));
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setDefaultSuffix(suffix);
            // saveFile asks before replacing an existing file; appendFile, built with false, does
            // not.
            dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
            if (!initial.empty()) dialog.selectFile(QString::fromStdString(initial));
            // The filter follows the proposed name, and a name typed without an extension takes
            // that of the filter picked (the dialog itself changes an extension that is typed).
            const std::vector<FilterEntry> entries = SplitFilter(filter);
            // The proposed extension is matched case-insensitively, so "Spectrum.CSV" selects an
            // entry whose first pattern is "*.csv"; the first matching entry wins.
            const QString proposedExtension = QFileInfo(QString::fromStdString(initial)).suffix();
            for (const FilterEntry& entry : entries) {
                if (!proposedExtension.isEmpty() &&
                    EntryExtension(entry).compare(proposedExtension, Qt::CaseInsensitive) == 0) {
                    dialog.selectNameFilter(QString::fromStdString(QtFilterText(entry)));
                    break;
                }
            }
            // The handler holds the dialog by reference, which stays valid because the connection
            // belongs to the dialog and ends with it; entries is copied in.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, entries, suffix](const QString& picked) {
                for (const FilterEntry& entry : entries) {
                    if (QString::fromStdString(QtFilterText(entry)) != picked) continue;
                    const QString extension = EntryExtension(entry);
                    // A picked filter without a plain extension, such as "*.*", restores the
                    // caller's default suffix.
                    dialog.setDefaultSuffix(extension.isEmpty() ? suffix : extension);
                }
            });
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
            return dialog.selectedFiles().first().toStdString();
        };
    };
    d.saveFile = save(true);
    d.appendFile = save(false);
    d.chooseFolder = [](QWidget* parent, const QString& caption, const std::string& initial) {
        // QFileDialog returns an empty string on Cancel, which matches the hook's contract.
        const QString folder = QFileDialog::getExistingDirectory(parent, caption, QString::fromStdString(initial));
        return folder.toStdString();
    };
    return d;
}

} // namespace rg
