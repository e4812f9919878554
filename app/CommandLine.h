#pragma once
// The start-up's reading of its command line. The start-up rules count the pieces between
// double quotes of one command-line text: five pieces (three quoted arguments separated by
// blanks) start or hand over a job, one piece opens that file, any other count is ignored.
// Linux hands the program its arguments already split, so the text is first rebuilt as the
// quoted form the rules expect.
#include <filesystem>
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

// The arguments after the program name.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);
// Three arguments are a job start (job settings file, data file, output folder). One that holds
// a double quote or is empty would split the quoted command line into other pieces, so that
// another file or folder would be used, or no job at all: such a start is refused. The reason,
// naming the argument ("the data file argument is empty"); empty when the start is no job or a
// sound one.
std::string JobArgumentsRefusal(const std::vector<std::string>& arguments);
bool IsRefusedJobStart(const std::vector<std::string>& arguments);
// The command line of a start. A job's arguments are made absolute against the caller's working
// folder first, so that a job instance that takes it over uses the caller's files.
std::string StartCommandLine(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder);

} // namespace rg
