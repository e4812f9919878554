#include "app/CommandLine.h"

#include "importers/TextUtilities.h"

namespace rg {

std::string RebuildCommandLine(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) text += ' ';
        text += '"';
        text += argument;
        text += '"';
    }
    return text;
}

std::string RebuildCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
    return RebuildCommandLine(arguments);
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> pieces;
    if (!commandLine.empty()) SplitIntoTokens(commandLine, '"', pieces);
    return pieces;
}

StartMode ClassifyCommandLine(const std::vector<std::string>& pieces) {
    if (pieces.size() == 5) return StartMode::Job;
    if (pieces.size() == 1) return StartMode::OpenFile;
    return StartMode::Interactive;
}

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
        std::vector<std::string> items;
        SplitIntoTokens(parts[i + 1], ';', items);
        for (std::string item : items) {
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

} // namespace rg
