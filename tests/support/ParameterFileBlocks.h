#pragma once
// A parameter results file taken apart as a spreadsheet reads it: each header block (the names
// line, the units line and the empty line) with the rows that stand under it, every line split
// into its fields (quotes removed, doubled quotes made single, the blank after each comma
// dropped). Bytes stay as the file has them (Windows-1252).
#include <string>
#include <vector>

namespace rg::test {

struct ParameterFileBlock {
    std::vector<std::string> names;
    std::vector<std::string> units;
    std::vector<std::vector<std::string>> rows;
};

inline std::vector<std::string> SplitParameterFileFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
            if (i + 1 < line.size() && line[i + 1] == ' ') ++i;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

inline std::vector<ParameterFileBlock> ReadParameterFileBlocks(const std::string& text) {
    static const std::string kHeaderStart = "\"Time\", \"Source\", \"Identification\", \"Settings\"";
    std::vector<ParameterFileBlock> blocks;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        if (line.rfind(kHeaderStart, 0) == 0) {
            blocks.push_back({SplitParameterFileFields(line),
                              i + 1 < lines.size() ? SplitParameterFileFields(lines[i + 1]) : std::vector<std::string>{},
                              {}});
            ++i;
            continue;
        }
        if (blocks.empty()) blocks.emplace_back();  // rows under no header at all
        blocks.back().rows.push_back(SplitParameterFileFields(line));
    }
    return blocks;
}

// The field under the column of that name in the row (the first such column); empty when the
// block has no such column.
inline std::string FieldUnder(const ParameterFileBlock& block, const std::vector<std::string>& row,
                              const std::string& name) {
    for (std::size_t i = 0; i < block.names.size() && i < row.size(); ++i)
        if (block.names[i] == name) return row[i];
    return {};
}

// The unit item of the column of that name; empty when there is none.
inline std::string UnitUnder(const ParameterFileBlock& block, const std::string& name) {
    for (std::size_t i = 0; i < block.names.size() && i < block.units.size(); ++i)
        if (block.names[i] == name) return block.units[i];
    return {};
}

} // namespace rg::test
