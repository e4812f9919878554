/*
 * Carries out the text helpers the readers share: in-place trimming and replacing on std::string,
 * counting, and splitting into owned strings or views. The single-character splits share one
 * template, so the string and view forms drop empty runs alike. SplitDelimited instead keeps empty
 * middle pieces. ContainsNoCase finds candidate positions with memchr on the part's first letter
 * in both cases, and compares with EqualsNoCase only there.
 */
#include "importers/support/TextUtilities.h"

#include "platform/core/TextCase.h"

#include <algorithm>
#include <cstring>

namespace rg {

void TrimBuffer(std::string& text) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') ++start;
    text.erase(0, start);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // The cut at the line feed comes after the blank trims, so blanks before it survive: " a  b
    // \nc" keeps its trailing "c" through the trims, is cut to "a  b " and collapses to "a b ".
    const size_t lf = text.find('\n');
    if (lf != std::string::npos) text.resize(lf);
    std::string collapsed;
    collapsed.reserve(text.size());
    for (char c : text) {
        // A blank is dropped only when the last kept character is a blank, so each run shrinks to
        // one.
        if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
        collapsed.push_back(c);
    }
    text.swap(collapsed);
}

void TrimText(std::string& text) { TrimBuffer(text); }

// True when any character matched, even when newChar equals oldChar.
bool ReplaceCharFlag(std::string& text, char oldChar, char newChar) {
    bool replaced = false;
    for (char& c : text) {
        if (c == oldChar) {
            c = newChar;
            replaced = true;
        }
    }
    return replaced;
}

void ReplaceChar(std::string& text, char oldChar, char newChar) { ReplaceCharFlag(text, oldChar, newChar); }

int CountChar(std::string_view text, char c) {
    int n = 0;
    for (char t : text) n += t == c ? 1 : 0;
    return n;
}

void StripWhitespace(std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '\t' && c != '\n' && c != '\r' && c != ' ') kept.push_back(c);
    text.swap(kept);
}

namespace {

// Leading, trailing and repeated delimiters give no token: ",,a,,b," with ',' gives "a" and "b"
// and returns 2. Each token is built from a view of text, so the view form points into the
// caller's text.
template <class Token>
int SplitRuns(std::string_view text, char delimiter, std::vector<Token>& tokens) {
    tokens.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == delimiter) ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != delimiter) ++i;
        if (i > start) tokens.emplace_back(text.substr(start, i - start));
    }
    return static_cast<int>(tokens.size());
}

} // namespace

int SplitIntoTokens(std::string_view text, char delimiter, std::vector<std::string>& tokens) {
    return SplitRuns(text, delimiter, tokens);
}

int SplitIntoTokenViews(std::string_view text, char delimiter, std::vector<std::string_view>& tokens) {
    return SplitRuns(text, delimiter, tokens);
}

// The tokens are std::string copies, so they outlive the parameter they were cut from.
int SplitTextIntoTokens(std::string text, char delimiter, std::vector<std::string>& tokens) {
    return SplitIntoTokens(text, delimiter, tokens);
}

void SplitAtAnyOf(std::string text, std::string delimiters, std::vector<std::string>& pieces) {
    std::string_view rest(text);
    size_t at = rest.find_first_of(delimiters);
    while (at != std::string_view::npos) {
        if (at > 0) pieces.emplace_back(rest.substr(0, at));
        // Drops the piece and its delimiter; a delimiter at the start, or two in a row, give at 0
        // and no piece. pieces is appended to, never cleared.
        rest.remove_prefix(at + 1);
        at = rest.find_first_of(delimiters);
    }
    if (!rest.empty()) pieces.emplace_back(rest);
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) return true;
    if (part.size() > text.size()) return false;
    // Only the places that begin with the part's first letter in either case are compared, found
    // by memchr: a reader that looks for a key in a large file of numbers passes it at memory speed.
    const char upper = UpperAscii(part[0]);
    // For a first character that is no letter, lower equals upper, and the second search is
    // skipped.
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper - 'A' + 'a') : upper;
    const char* p = text.data();
    // Bounding each memchr by last keeps every compared window of part.size() bytes inside the
    // text; e.g. a text of 10 and a part of 3 search starts 0 to 7 only.
    const char* const last = text.data() + (text.size() - part.size()) + 1;  // the last start, plus one
    const auto next = [last](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<size_t>(last - from));
        return found ? static_cast<const char*>(found) : last;
    };
    const char* nextUpper = next(p, upper);
    const char* nextLower = lower == upper ? last : next(p, lower);
    // Each candidate is the nearer of the two hits, and only the cursor that found it moves on, so
    // every position starting with either case is tried once, in order.
    while (nextUpper < last || nextLower < last) {
        p = std::min(nextUpper, nextLower);
        if (EqualsNoCase(std::string_view(p, part.size()), part)) return true;
        if (p == nextUpper) nextUpper = next(p + 1, upper);
        if (p == nextLower) nextLower = next(p + 1, lower);
    }
    return false;
}

bool ContainsNoCaseText(std::string text, std::string_view part) { return ContainsNoCase(text, part); }

std::string WithoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

bool SplitDelimited(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts) {
    parts.clear();
    // An empty delimiter would match at every position, so the whole text is one piece.
    if (delimiter.empty()) {
        if (!text.empty()) parts.emplace_back(text);
        return !parts.empty();
    }
    // "a,,b," with "," gives "a", "" and "b": the loop ends when the text empties after the final
    // delimiter.
    while (!text.empty()) {
        const size_t at = text.find(delimiter);
        if (at == std::string_view::npos) {
            parts.emplace_back(text);
            break;
        }
        parts.emplace_back(text.substr(0, at));
        text.remove_prefix(at + delimiter.size());
    }
    return !parts.empty();
}

} // namespace rg
