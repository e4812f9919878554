#include "platform/qt/FileDialogs.h"

#include <QFileDialog>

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
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
        FilterEntry entry{std::string(parts[i]), {}};
        std::string_view list = parts[i + 1];
        while (!list.empty()) {
            const std::size_t semicolon = list.find(';');
            std::string item(list.substr(0, semicolon));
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

std::string ConvertFilterToQt(std::string_view mfcFilter) {
    std::string result;
    for (const FilterEntry& entry : SplitFilter(mfcFilter)) {
        std::string description = entry.description;
        const std::size_t open = description.rfind('(');
        if (open != std::string::npos && !description.empty() && description.back() == ')') description.erase(open);
        while (!description.empty() && description.back() == ' ') description.pop_back();
        std::string list;
        for (const std::string& pattern : entry.patterns) {
            if (!list.empty()) list += ' ';
            list += pattern == "*.*" ? std::string("*") : pattern;
        }
        if (!result.empty()) result += ";;";
        result += description + " (" + (list.empty() ? std::string("*") : list) + ")";
    }
    return result;
}


FileDialogs DefaultFileDialogs() {
    FileDialogs d;
    d.openFile = [](QWidget* parent, const QString& caption, const std::string& filter, const std::string& initial) {
        QFileDialog dialog(parent, caption, QString::fromStdString(initial),
                           QString::fromStdString(ConvertFilterToQt(filter)));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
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
            dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
            if (!initial.empty()) dialog.selectFile(QString::fromStdString(initial));
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::string();
            return dialog.selectedFiles().first().toStdString();
        };
    };
    d.saveFile = save(true);
    d.appendFile = save(false);
    d.chooseFolder = [](QWidget* parent, const QString& caption, const std::string& initial) {
        const QString folder = QFileDialog::getExistingDirectory(parent, caption, QString::fromStdString(initial));
        return folder.toStdString();
    };
    return d;
}

} // namespace rg
