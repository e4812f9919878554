/*
 * Tests the command-line helpers and the file-dialog start folder. Argument lists are rebuilt into
 * one quoted line, split back into pieces and classified into a start mode. Job starts get
 * relative paths made absolute against a folder and refuse arguments that cannot be quoted.
 * Bar-separated filter strings become Qt's filter form. StartingIn wraps a FileDialogs set so each
 * dialog asks for its starting folder when it opens.
 */
#include "app/CommandLine.h"
#include "platform/qt/FileDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rg {
namespace {

// The split keeps the blank between two quoted arguments as a piece of its own, so n arguments
// give 2n−1 pieces (3 → 5). In these cases five pieces classify as a job, one piece opens a file,
// and any other count stays interactive.
TEST(CommandLine, RebuiltArgumentsSplitIntoTheStartModes) {
    struct Case {
        std::vector<std::string> args;
        StartMode mode;
        std::size_t pieces;
    };
    const Case cases[] = {
        {{}, StartMode::Interactive, 0},
        {{"/data/my profile.prf"}, StartMode::OpenFile, 1},  // blanks do not split, only quotes
        {{"a.ini", "b.prf"}, StartMode::Interactive, 3},
        {{"job.ini", "/data/x y.prf", "/out"}, StartMode::Job, 5},
        {{"a", "b", "c", "d"}, StartMode::Interactive, 7},
    };
    for (const Case& c : cases) {
        const std::string line = RebuildCommandLine(c.args);
        const auto pieces = SplitCommandLine(line);
        EXPECT_EQ(pieces.size(), c.pieces) << line;
        EXPECT_EQ(ClassifyCommandLine(pieces), c.mode) << line;
    }
    // The odd indices are the separating blanks, and the blank inside the path stays within piece
    // 2, so only quotes decide where the line splits.
    const auto job = SplitCommandLine(RebuildCommandLine({"job.ini", "/data/x y.prf", "/out"}));
    ASSERT_EQ(job.size(), 5u);
    EXPECT_EQ(job[0], "job.ini");
    EXPECT_EQ(job[1], " ");
    EXPECT_EQ(job[2], "/data/x y.prf");
    EXPECT_EQ(job[4], "/out");
}

// Text without quotes stays one piece even with a blank in it, so it opens a file. The argv form
// skips argv[0] and quotes each argument that remains.
TEST(CommandLine, RawTextRules) {
    // A trailing blank after the last quote is a sixth piece: not a job.
    EXPECT_EQ(ClassifyCommandLine(SplitCommandLine("\"a\" \"b\" \"c\" ")), StartMode::Interactive);
    EXPECT_EQ(ClassifyCommandLine(SplitCommandLine("C:\\data\\a b.prf")), StartMode::OpenFile);
    EXPECT_EQ(ClassifyCommandLine(SplitCommandLine("\"\"")), StartMode::Interactive);
    const char* argv[] = {"rugolith", "x.prf", nullptr};
    EXPECT_EQ(RebuildCommandLine(2, argv), "\"x.prf\"");
}

// Relative job paths get the folder prepended without normalising "../", and absolute ones are
// kept. A job argument that is empty or holds a quote is refused. Lists that are not three
// arguments are never refused here and are quoted as given, quotes and empty strings included.
TEST(CommandLine, JobArgumentsAreMadeAbsoluteAndUnquotableOnesRefused) {
    struct Case {
        std::vector<std::string> args;
        bool refused;
        std::string line;  // the start's command line in the folder /home/me/run
    };
    const std::vector<Case> cases = {
        {{"job.ini", "data.twk", "out"}, false, "\"/home/me/run/job.ini\" \"/home/me/run/data.twk\" \"/home/me/run/out\""},
        {{"/jobs/a b.ini", "../d.twk", "/out"}, false, "\"/jobs/a b.ini\" \"/home/me/run/../d.twk\" \"/out\""},
        {{"job\".ini", "data.twk", "out"}, true, ""},
        {{"job.ini", "", "out"}, true, ""},
        {{"job.ini", "data.twk", "\""}, true, ""},
        {{"one file.prf"}, false, "\"one file.prf\""},  // not a job: left as it is
        {{"a\"b"}, false, "\"a\"b\""},
        {{"", "x"}, false, "\"\" \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        EXPECT_EQ(IsRefusedJobStart(c.args), c.refused);
        if (!c.refused) {
            EXPECT_EQ(StartCommandLine(c.args, "/home/me/run"), c.line);
        }
    }
    // The absolute line built for a job still splits into five pieces and classifies as a job.
    const auto pieces = SplitCommandLine(StartCommandLine({"job.ini", "data.twk", "out"}, "/home/me/run"));
    EXPECT_EQ(ClassifyCommandLine(pieces), StartMode::Job);
    // argv[0] is dropped and empty arguments are kept in place.
    const char* argv[] = {"rugolith", "a", "", "c", nullptr};
    EXPECT_EQ(ProgramArguments(4, argv), (std::vector<std::string>{"a", "", "c"}));
}

// Each description|pattern pair becomes "description (patterns)" joined by ";;". A ';' between
// patterns turns into a blank and *.* into *. A description without parentheses gains them ("Text"
// → "Text (*.txt)").
TEST(CommandLine, FilterConvertsToQtForm) {
    EXPECT_EQ(ConvertFilterToQt("Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||"),
              "Initialization Files (*.ini);;All Files (*)");
    EXPECT_EQ(ConvertFilterToQt("Profile Files (*.prf;*.twk)|*.prf;*.twk|All Files (*.*)|*.*||"),
              "Profile Files (*.prf *.twk);;All Files (*)");
    EXPECT_EQ(ConvertFilterToQt("Text|*.txt||"), "Text (*.txt)");
    EXPECT_EQ(ConvertFilterToQt(""), "");
}

// A dialog whose path names no folder starts in the one given; a full path stays as it is, and
// without a folder nothing changes (the dialog then opens where Qt puts it).
TEST(FileDialogStart, APathWithoutAFolderStartsInTheOneGiven) {
    // A bare file name is joined to the folder, an empty path becomes the folder itself, and a
    // full path or an empty folder leaves the path unchanged.
    struct Case { const char* path; const char* folder; const char* start; } cases[] = {
        {"", "/data/profiles", "/data/profiles"},
        {"Spectrum.csv", "/data/profiles", "/data/profiles/Spectrum.csv"},
        {"/out/params.csv", "/data/profiles", "/out/params.csv"},
        {"Spectrum.csv", "", "Spectrum.csv"},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogStartPath(c.path, c.folder), c.start) << c.path;

    std::string folder = "/first";
    std::vector<std::string> seen;
    FileDialogs d;
    // Each stub records the initial path it was given and returns an empty result, so only the
    // starting paths are compared.
    d.openFile = [&](QWidget*, const QString&, const std::string&, const std::string& initial) {
        seen.push_back(initial);
        return std::string();
    };
    d.chooseFolder = [&](QWidget*, const QString&, const std::string& initial) {
        seen.push_back(initial);
        return std::string();
    };
    // The folder callback captures folder by reference, so the value it returns is read again at
    // each opening, not once when wrapping.
    const FileDialogs started = StartingIn(d, [&folder] { return folder; });
    started.openFile(nullptr, {}, {}, "");
    folder = "/second";  // asked again at every opening
    started.openFile(nullptr, {}, {}, "x.prf");
    // An empty initial path for chooseFolder becomes the current folder, "/second".
    started.chooseFolder(nullptr, {}, "");
    started.chooseFolder(nullptr, {}, "/kept/");
    EXPECT_EQ(seen, (std::vector<std::string>{"/first", "/second/x.prf", "/second", "/kept/"}));
    // saveFile was never set on d, so the wrapped set leaves it as an empty std::function.
    EXPECT_FALSE(started.saveFile) << "a dialog not given stays missing";
}

} // namespace
} // namespace rg
