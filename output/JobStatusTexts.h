#pragma once
// The texts a job writes to its status file (RugolithCommandLine-Status.txt) as it goes.
namespace rg {

inline constexpr const char* kStatusProcessingIni = "Processing INI file...";
inline constexpr const char* kStatusCouldNotReadIni = "ERROR: Could not read INI settings";
inline constexpr const char* kStatusCouldNotProcess = "ERROR: Could not process data set.";
inline constexpr const char* kStatusResultsWritten = "File processed.  Results written.";
// The job's own work (reading the data file, an analysis, a profile file, the results) could not
// have the memory it needs: no results file is written.
inline constexpr const char* kStatusShortOfMemory = "ERROR: Not enough memory to process data set.";
// Failures that would otherwise leave an earlier job's status in place.
inline constexpr const char* kStatusNotEnoughArguments = "ERROR: Not enough command line arguments";
inline constexpr const char* kStatusNotAnIni = "ERROR: First command line argument was not an INI.";
inline constexpr const char* kStatusNoSections = "ERROR: No sections found in INI.";
inline constexpr const char* kStatusCouldNotWriteResults = "ERROR: Could not write results file.";
inline constexpr const char* kStatusCouldNotRemoveEarlier = "ERROR: Could not remove the output files of an earlier job.";
inline constexpr const char* kStatusQuoteInArgument = "ERROR: Command line arguments must not contain double quotes";
inline constexpr const char* kStatusEmptyArgument = "ERROR: Command line arguments must not be empty";

} // namespace rg
