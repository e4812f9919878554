#pragma once
#include "platform/core/TextCase.h"
// Trimming, character and token helpers shared by the readers, the start-up's command line, the
// job-file reader and the PR writer. Texts are plain data throughout: nothing here uses a text
// as a format. Case folding is ASCII only.
#include <string>
#include <string_view>
#include <vector>

namespace rg {

// Leading blanks, trailing blanks, cut at the first line feed, runs of blanks to one — in this
// order, so "abc  \n" keeps one trailing blank. Only the blank (32) counts; tabs stay.
void TrimBuffer(std::string& text);
void TrimText(std::string& text);

bool ReplaceCharFlag(std::string& text, char oldChar, char newChar);
void ReplaceChar(std::string& text, char oldChar, char newChar);
int CountChar(std::string_view text, char c);
// Removes every tab, line feed, carriage return and blank.
void StripWhitespace(std::string& text);

// Empties tokens, then appends every maximal run between delimiters (no empty tokens).
int SplitIntoTokens(std::string_view text, char delimiter, std::vector<std::string>& tokens);
int SplitTextIntoTokens(std::string text, char delimiter, std::vector<std::string>& tokens);
// The same as views into the text (no copies; valid as long as the text is).
int SplitIntoTokenViews(std::string_view text, char delimiter, std::vector<std::string_view>& tokens);
// Appends every non-empty piece between characters of the set.
void SplitAtAnyOf(std::string text, std::string delimiters, std::vector<std::string>& pieces);
// Empties parts, then appends every piece between delimiters, empty middle pieces included (no
// empty piece after a final delimiter); true when at least one piece was appended.
bool SplitDelimited(std::string_view text, std::string_view delimiter, std::vector<std::string>& parts);

// An empty part is always contained.
bool ContainsNoCase(std::string_view text, std::string_view part);
bool ContainsNoCaseText(std::string text, std::string_view part);

// The line without the line feeds and carriage returns at its end.
std::string WithoutLineEnd(std::string line);

} // namespace rg
