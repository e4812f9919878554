#pragma once
// The start-up's reading of its command line. The start-up rules count the pieces between
// double quotes of one command-line text: five pieces (three quoted arguments separated by
// blanks) start or hand over a job, one piece opens that file, any other count is ignored.
// Linux hands the program its arguments already split, so the text is first rebuilt as the
// quoted form the rules expect.
#include <string>
#include <string_view>
#include <vector>

namespace rg {

enum class StartMode { Interactive, OpenFile, Job };

// Each argument after the program name in double quotes, separated by single blanks: three
// arguments give "\"a\" \"b\" \"c\"". No arguments give the empty text.
std::string RebuildCommandLine(int argc, const char* const* argv);
std::string RebuildCommandLine(const std::vector<std::string>& arguments);

// The pieces between double quotes, empty pieces dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// 5 pieces: job; 1: open that file; anything else: interactive.
StartMode ClassifyCommandLine(const std::vector<std::string>& pieces);

} // namespace rg
