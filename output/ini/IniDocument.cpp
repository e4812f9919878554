/*
 * Parses INI text into a preamble and a list of sections, each holding its raw lines with the
 * trimmed key and unquoted value taken from them. Two lower-case indexes sit on top: one maps a
 * section name to the first section of that name, and one in each section maps a key name to its
 * first line. Parse fills everything and indexes each section once its lines are complete; Get and
 * KeyNames read through the indexes, and Set rewrites or inserts one line while keeping them in
 * step. Serialize joins the preamble, headers and raw lines with "\n", so lines Set never touched
 * return byte for byte, except that a CR before LF is dropped and a last line without a line end
 * gains one.
 */
#include "output/ini/IniDocument.h"

namespace rg {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view t) {
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    return t;
}

bool HasLineBreakOrNul(std::string_view t) {
    // The explicit length 3 puts the NUL in the set; the literal alone would end at that NUL.
    return t.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsBlankLine(std::string_view raw) { return Trim(raw).empty(); }

// A value that the reader would trim or unquote is written inside one more pair of quotes, which
// the reader (ours and the system's) strips again, so it reads back as it was written.
std::string StoredValue(std::string_view value) {
    // Example: " a" becomes "\" a\"", which ValueOf trims and unquotes back to " a"; "'x'" becomes
    // "\"'x'\"", read back as "'x'"; "a" is stored as it is.
    const bool trimmed = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (!trimmed && !quoted) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

} // namespace

// Only ASCII letters are folded; bytes of other characters stay as they are, so such names match
// only when they are identical.
std::string IniDocument::Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string IniDocument::ValueOf(std::string_view afterEquals) {
    std::string_view v = Trim(afterEquals);
    // Quotes are stripped only when both ends carry the same quote character; a lone "\"" stays as
    // it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v.remove_prefix(1);
        v.remove_suffix(1);
    }
    return std::string(v);
}

IniDocument::Line IniDocument::ParseKeyLine(std::string raw) {
    Line line;
    const std::string_view body = Trim(raw);
    // Comments, lines without "=" and lines whose "=" comes first once trimmed (" =x") keep an
    // empty key, so they are never indexed or listed.
    if (!body.empty() && body.front() != ';') {
        const size_t eq = body.find('=');
        if (eq != std::string_view::npos && eq > 0) {
            line.key = std::string(Trim(body.substr(0, eq)));
            line.value = ValueOf(body.substr(eq + 1));
        }
    }
    line.raw = std::move(raw);
    return line;
}

void IniDocument::IndexSection(size_t index) {
    Section& s = sections_[index];
    s.firstKey.clear();
    for (size_t i = 0; i < s.lines.size(); ++i) {
        // emplace keeps an existing entry, so the first line of a repeated key (in any case) wins.
        if (!s.lines[i].key.empty()) s.firstKey.emplace(Lower(s.lines[i].key), i);
    }
    // A later header with the same name still keeps its own Section, but lookups never reach it.
    firstSection_.emplace(Lower(s.name), index);
}

void IniDocument::Parse(std::string_view text) {
    preamble_.clear();
    sections_.clear();
    firstSection_.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // Only the CR that comes just before the LF is dropped, so CR LF text serializes with bare
        // LF ends.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        pos = last ? text.size() : end + 1;

        const std::string_view body = Trim(raw);
        if (!body.empty() && body.front() == '[') {
            // The previous section is indexed only now, once all its lines have been read.
            if (!sections_.empty()) IndexSection(sections_.size() - 1);
            Section s;
            s.header = std::string(raw);
            const size_t close = body.find(']');
            // The name is the trimmed text between "[" and the first "]", or to the end of the
            // line when there is no "]". Example: "[ Main ] ;x" gives "Main", and "[]" gives an
            // empty name.
            s.name = std::string(Trim(body.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            sections_.push_back(std::move(s));
        } else if (sections_.empty()) {
            preamble_.emplace_back(raw);
        } else {
            sections_.back().lines.push_back(ParseKeyLine(std::string(raw)));
        }
    }
    if (!sections_.empty()) IndexSection(sections_.size() - 1);
}

std::string IniDocument::Serialize() const {
    size_t size = 0;
    for (const auto& l : preamble_) size += l.size() + 1;
    for (const auto& s : sections_) {
        size += s.header.size() + 1;
        for (const auto& l : s.lines) size += l.raw.size() + 1;
    }
    std::string out;
    // The size is counted first so the output is built without regrowing.
    out.reserve(size);
    for (const auto& l : preamble_) { out += l; out += '\n'; }
    for (const auto& s : sections_) {
        out += s.header;
        out += '\n';
        for (const auto& l : s.lines) { out += l.raw; out += '\n'; }
    }
    return out;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    const auto it = firstSection_.find(Lower(name));
    // The pointer refers into sections_, so it is valid only until Set appends a section.
    return it == firstSection_.end() ? nullptr : &sections_[it->second];
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    const auto it = s->firstKey.find(Lower(key));
    if (it == s->firstKey.end()) return std::nullopt;
    return s->lines[it->second].value;
}

bool IniDocument::IsStorableSection(std::string_view section) {
    return !section.empty() && Trim(section).size() == section.size() && !HasLineBreakOrNul(section) &&
           section.find(']') == std::string_view::npos;
}

bool IniDocument::IsStorableKey(std::string_view key) {
    return !key.empty() && Trim(key).size() == key.size() && !HasLineBreakOrNul(key) &&
           key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

bool IniDocument::IsStorableValue(std::string_view value) { return !HasLineBreakOrNul(value); }

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value, bool* changed) {
    if (changed) *changed = false;
    // Every check runs before any change, so a refused call leaves the document as it was.
    if (!IsStorableSection(section) || !IsStorableKey(key) || !IsStorableValue(value)) return false;

    const std::string sectionLower = Lower(section);
    auto found = firstSection_.find(sectionLower);
    size_t si;
    if (found == firstSection_.end()) {
        Section s;
        // A new section gets a made-up header and an empty key index, and is registered at once so
        // that a later Set finds it.
        s.header = "[" + std::string(section) + "]";
        s.name = std::string(section);
        sections_.push_back(std::move(s));
        si = sections_.size() - 1;
        firstSection_.emplace(sectionLower, si);
    } else {
        si = found->second;
    }
    Section& s = sections_[si];

    const std::string keyLower = Lower(key);
    const auto k = s.firstKey.find(keyLower);
    if (k != s.firstKey.end()) {
        Line& line = s.lines[k->second];
        // The stored spelling of the key is kept. A line is rewritten whenever its text differs,
        // so "Key = v" set to "v" becomes "Key=v" and counts as changed.
        std::string raw = line.key + "=" + StoredValue(value);
        if (raw != line.raw) {
            line = ParseKeyLine(std::move(raw));
            if (changed) *changed = true;
        }
        return true;
    }

    // A new key goes after the last line of its section that is not blank, so that the blank
    // lines separating it from the next section stay where they are.
    size_t at = s.lines.size();
    while (at > 0 && IsBlankLine(s.lines[at - 1].raw)) --at;
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), ParseKeyLine(std::string(key) + "=" + StoredValue(value)));
    // Indexes at or after the insertion point move up by one; when the line was appended at the
    // end, no index points past it and the loop is skipped.
    if (at + 1 < s.lines.size()) {
        for (auto& entry : s.firstKey) {
            if (entry.second >= at) ++entry.second;
        }
    }
    s.firstKey.emplace(keyLower, at);
    if (changed) *changed = true;
    return true;
}

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    names.reserve(sections_.size());
    // The names come from sections_, not from the index, so repeated headers are listed each time.
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const Section* s = FindSection(section);
    if (!s) return names;
    for (const auto& l : s->lines) {
        // A key repeated within the section is listed once for each of its lines.
        if (!l.key.empty()) names.push_back(l.key);
    }
    return names;
}

} // namespace rg
