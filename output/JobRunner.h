#pragma once
// A job run in a process of its own, without a window: the program started with exactly three
// arguments (job settings file, data file, output folder).
#include <filesystem>
#include <string>
#include <vector>

namespace rg {

// The job command line as the job driver takes it: each argument in double quotes, separated by
// single blanks, so that splitting at the quotes gives the five pieces.
std::string QuoteJobArguments(const std::vector<std::string>& arguments);

// Runs the job of the three arguments on a fresh, silent document whose settings come from the
// settings file (when one exists there). 0 when the results file was written, 1 when the job
// failed, 2 when the arguments cannot form a job command line.
int RunJobArguments(const std::vector<std::string>& arguments, const std::filesystem::path& settingsFile);

// RunJobArguments with argv[1..] and the program's default settings file.
int RunStandaloneJob(int argc, const char* const* argv);

} // namespace rg
