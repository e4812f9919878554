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

std::string QtPatternList(std::string_view patterns) {
    std::vector<std::string> items;
    SplitIntoTokens(patterns, ';', items);
    std::string list;
    for (std::string item : items) {
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (item.empty()) continue;
        if (item == "*.*") item = "*";
        if (!list.empty()) list += ' ';
        list += item;
    }
    return list.empty() ? std::string("*") : list;
}

} // namespace

std::string ConvertFilterToQt(std::string_view mfcFilter) {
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
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description(parts[i]);
        if (description.empty() && parts[i + 1].empty()) break;  // the closing "||"
        const std::size_t open = description.rfind('(');
        if (open != std::string::npos && !description.empty() && description.back() == ')') description.erase(open);
        while (!description.empty() && description.back() == ' ') description.pop_back();
        if (!result.empty()) result += ";;";
        result += description + " (" + QtPatternList(parts[i + 1]) + ")";
    }
    return result;
}

} // namespace rg
