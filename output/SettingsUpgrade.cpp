#include "output/SettingsFile.h"
#include "output/ini/IniFile.h"
#include "platform/core/TextCase.h"
#include "platform/core/FileIO.h"
#include "platform/core/Numbers.h"

#include <string>
#include <vector>

namespace rg {

namespace {

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}


// The key of a "key=value" line, or empty.
std::string_view KeyOf(std::string_view line) {
    const std::string_view body = Trim(line);
    if (body.empty() || body.front() == ';' || body.front() == '[') return {};
    const size_t eq = body.find('=');
    return eq == std::string_view::npos ? std::string_view() : Trim(body.substr(0, eq));
}

// The section name of a "[name]" line, or nothing.
bool SectionOf(std::string_view line, std::string_view& name) {
    const std::string_view body = Trim(line);
    if (body.empty() || body.front() != '[') return false;
    const size_t close = body.find(']');
    name = Trim(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return true;
}

} // namespace

bool UpgradeSettingsFile(const std::filesystem::path& path) {
    std::string bytes;
    if (!ReadFileBytesUpTo(path, bytes, kMaxIniFileBytes)) return false;

    std::vector<std::string> lines;
    for (size_t pos = 0; pos < bytes.size();) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }

    // Only keys are rewritten, never values that happen to hold the word (a folder named
    // "IniVersionBackup" stays as it is). Lines have no length limit.
    int selectionRefs = 0;
    bool versionInRugolith = false;
    int rugolithHeader = -1;
    std::string_view section;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (SectionOf(lines[i], name)) {
            section = name;
            if (rugolithHeader < 0 && EqualsNoCase(name, "RUGOLITH")) rugolithHeader = static_cast<int>(i);
            continue;
        }
        const std::string_view key = KeyOf(lines[i]);
        if (EqualsNoCase(key, "IniVersion")) {
            if (EqualsNoCase(section, "RUGOLITH")) versionInRugolith = true;
            lines[i] = "IniVersion=2.00";
        } else if (EqualsNoCase(key, "SelectionRef")) {
            const std::string value = lines[i].substr(lines[i].find('=') + 1);
            lines[i] = FormatC("SelectionRef%02d=", selectionRefs++) + value;
        }
    }
    // A file without a version line would be upgraded again at every load: give it one.
    if (!versionInRugolith) {
        if (rugolithHeader >= 0) {
            lines.insert(lines.begin() + rugolithHeader + 1, "IniVersion=2.00");
        } else {
            lines.insert(lines.begin(), {"[RUGOLITH]", "IniVersion=2.00"});
        }
    }

    std::string out;
    out.reserve(bytes.size() + 64);
    for (const auto& l : lines) {
        out += l;
        out += '\n';
    }
    return WriteFileAtomically(path, out);
}

} // namespace rg
