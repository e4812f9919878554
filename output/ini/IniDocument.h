#pragma once
// An INI file held in memory with the lookup rules of the Windows private-profile functions:
// section and key names match without regard to ASCII case, the first section and the first key
// of a name win, blanks around the name, around "=" and around the value are trimmed, one pair of
// matching quotes around a value is stripped, and lines starting with ";" are comments.
// The file is parsed once; reads are served from memory and writes change the lines in place, so
// lines that are not touched keep their bytes. Serialize gives the whole text ("\n" line ends).
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rg {

class IniDocument {
public:
    IniDocument() = default;

    // Replaces the content by the parsed text (CR LF and LF line ends both accepted).
    void Parse(std::string_view text);
    std::string Serialize() const;
    bool Empty() const { return preamble_.empty() && sections_.empty(); }

    // The value of the first key of that name in the first section of that name, or nothing.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;

    // Whether a section/key/value can be stored so that it reads back as itself without touching
    // any other line: no line breaks or NUL anywhere, no "]" in a section name, no "=" in a key,
    // no key starting with "[" or ";", names not empty and without blanks at either end.
    static bool IsStorableSection(std::string_view section);
    static bool IsStorableKey(std::string_view key);
    static bool IsStorableValue(std::string_view value);

    // Sets the key (appended to the end of its section, the section appended to the end of the
    // file when missing). A value with blanks at either end or within matching quotes is written
    // inside one more pair of double quotes, so that it reads back unchanged. False, nothing changed, when the names or the value are not storable.
    // `changed` tells whether the text of the file changed.
    bool Set(std::string_view section, std::string_view key, std::string_view value, bool* changed = nullptr);

    // Section names in file order (every header, duplicates included, as the system lists them).
    std::vector<std::string> SectionNames() const;
    // Key names of the first section of that name, in file order, trimmed; comments, lines
    // without "=" and lines starting with "=" are left out.
    std::vector<std::string> KeyNames(std::string_view section) const;

private:
    struct Line {
        std::string raw;    // the line as in the file, without its line end
        std::string key;    // trimmed key name; empty for blank lines, comments and lines without "="
        std::string value;  // trimmed value with quotes stripped
    };
    struct Section {
        std::string header;  // the raw header line
        std::string name;
        std::vector<Line> lines;
        std::unordered_map<std::string, size_t> firstKey;  // lower-case key -> index in lines
    };

    static std::string Lower(std::string_view text);
    static Line ParseKeyLine(std::string raw);
    static std::string ValueOf(std::string_view afterEquals);
    void IndexSection(size_t index);
    const Section* FindSection(std::string_view name) const;

    std::vector<std::string> preamble_;  // lines before the first section: no key is found there
    std::vector<Section> sections_;
    std::unordered_map<std::string, size_t> firstSection_;  // lower-case name -> index
};

} // namespace rg
