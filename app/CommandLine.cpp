/*
 * Turns the program's arguments into the quoted command-line text and back into pieces, and
 * classifies a start by its piece count. It also refuses job starts whose arguments would not
 * survive that round trip. StartCommandLine ties these together: it checks a three-argument job,
 * makes its paths absolute against the working folder and quotes them.
 */
#include "app/CommandLine.h"

#include "importers/support/TextUtilities.h"

namespace rg {

// No escaping is done, so an argument holding a double quote changes the pieces the split finds;
// JobArgumentsRefusal refuses such a job.
std::string RebuildCommandLine(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        if (!text.empty()) text += ' ';
        text += '"';
        text += argument;
        text += '"';
    }
    return text;
}

std::string RebuildCommandLine(int argc, const char* const* argv) {
    return RebuildCommandLine(ProgramArguments(argc, argv));
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> pieces;
    // The empty text gives no pieces, so a start without arguments classifies as interactive.
    if (!commandLine.empty()) SplitIntoTokens(commandLine, '"', pieces);
    return pieces;
}

StartMode ClassifyCommandLine(const std::vector<std::string>& pieces) {
    // The blanks between quoted arguments count as pieces: "a" "b" "c" splits into a, blank, b,
    // blank, c, which is five.
    if (pieces.size() == 5) return StartMode::Job;
    if (pieces.size() == 1) return StartMode::OpenFile;
    return StartMode::Interactive;
}

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // The loop stops at the first null entry as well as at argc, and a null argv gives no
    // arguments.
    for (int i = 1; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

std::string JobArgumentsRefusal(const std::vector<std::string>& arguments) {
    // Only a three-argument start is checked; any other count is no job and gives no reason.
    if (arguments.size() != 3) return {};
    static const char* const kNames[] = {"job settings file", "data file", "output folder"};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string name = std::string("the ") + kNames[i] + " argument";
        if (arguments[i].empty()) return name + " is empty";
        if (arguments[i].find('"') != std::string::npos) return name + " contains a double quote";
    }
    return {};
}

bool IsRefusedJobStart(const std::vector<std::string>& arguments) { return !JobArgumentsRefusal(arguments).empty(); }

std::string StartCommandLine(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder) {
    // A start that is not a sound job, or that has no folder to resolve against, is quoted as it
    // stands.
    if (arguments.size() != 3 || IsRefusedJobStart(arguments) || workingFolder.empty()) return RebuildCommandLine(arguments);
    std::vector<std::string> absolute;
    for (const std::string& a : arguments) {
        const std::filesystem::path p(a);
        // Relative paths are joined to the caller's folder; absolute ones are kept as given.
        absolute.push_back(p.is_absolute() ? a : (workingFolder / p).string());
    }
    return RebuildCommandLine(absolute);
}

} // namespace rg
