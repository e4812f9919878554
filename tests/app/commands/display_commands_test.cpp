// Display and heading commands: each changes its setting, redraws (never re-analyses) and shows
// its check mark and enablement.
#include "tests/app/commands/CommandsTestSupport.h"

#include "output/ParameterCsv.h"
#include "platform/core/FileIO.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <unistd.h>

namespace rg::test {
namespace {

// Pairs a command id with the value it must write to its field. The ids are used as the command
// ids, with no named constants.
struct ValueCase {
    int id;
    int value;
};

TEST(DisplayCommands, ProfileAndCurveTypesSetTheirValueCheckTheirItemAndRedrawOnlyOnChange) {
    const ValueCase profile[] = {{32790, 0}, {32791, 1}, {32792, 2}, {32887, 3}, {32793, 4}, {32809, 5}, {32851, 6}};
    const ValueCase curve[] = {{32807, 0}, {32806, 1}, {32808, 2}, {32838, 3}};
    CommandFixture f;
    // Runs each command twice from a state where its value is not yet set. If the command's value
    // equals start, the field starts at start + 1; otherwise it starts at start. For example, with
    // start 1 the command for value 1 begins from 2, and the others begin from 1. That way the
    // first Execute always changes the field and must redraw once.
    const auto run = [&](const ValueCase* cases, std::size_t n, int& field, int start) {
        for (std::size_t k = 0; k < n; ++k) {
            const ValueCase& c = cases[k];
            SCOPED_TRACE(c.id);
            field = c.value == start ? start + 1 : start;
            f.host.viewUpdates = 0;
            ASSERT_TRUE(f.commands.Execute(c.id));
            EXPECT_EQ(field, c.value);
            EXPECT_EQ(f.host.viewUpdates, 1);
            EXPECT_TRUE(f.commands.Execute(c.id));  // the item already in force: no redraw
            EXPECT_EQ(f.host.viewUpdates, 1);
            // Only the command just run shows a check mark; every other command in its group is
            // unchecked.
            for (std::size_t j = 0; j < n; ++j) EXPECT_EQ(f.commands.Update(cases[j].id).checked, j == k);
        }
    };
    run(profile, std::size(profile), f.doc->ProfileType, 1);
    run(curve, std::size(curve), f.doc->BrcAdfType, 2);
}

TEST(DisplayCommands, SwitchesFlipTheirFieldWithCheckMarkAndRkLinesOnlyForRoughness) {
    CommandFixture f;
    CRugolithDoc& d = *f.doc;
    // Each command must toggle its own bool. Running it twice restores the original value, so the
    // loop leaves the document as it found it.
    const std::pair<int, bool*> switches[] = {{32803, &d.ShowFilterTrans},   {32818, &d.ShowRkLines},
                                              {32842, &d.ShowClosingProfile}, {32871, &d.ShowOpeningProfile},
                                              {32875, &d.MotifRProfile},      {32876, &d.MotifWProfile}};
    for (const auto& [id, field] : switches) {
        SCOPED_TRACE(id);
        const bool before = *field;
        f.host.viewUpdates = 0;
        EXPECT_TRUE(f.commands.Execute(id));
        EXPECT_EQ(*field, !before);
        EXPECT_EQ(f.commands.Update(id).checked, !before);
        EXPECT_EQ(f.host.viewUpdates, 1);
        f.commands.Execute(id);
        EXPECT_EQ(*field, before);
    }
    // The Rk-lines switch is enabled only for ProfileType 4, while the filter-transmission switch
    // is enabled for every type from 0 to 6.
    for (int type = 0; type <= 6; ++type) {
        d.ProfileType = type;
        EXPECT_EQ(f.commands.Update(ids::kShowRkLines).enabled, type == 4) << type;
        EXPECT_TRUE(f.commands.Update(ids::kShowFilterTransmission).enabled);
    }
}

TEST(DisplayCommands, ColumnsDecreaseStopsAtOneAndIncreaseHasNoLimit) {
    CommandFixture f;
    f.doc->ParameterColumns = 2;
    // Going from 2 down to 1 disables Decrease, and a further Decrease leaves the value at 1.
    f.commands.Execute(ids::kDecreaseColumns);
    EXPECT_EQ(f.doc->ParameterColumns, 1);
    EXPECT_FALSE(f.commands.Update(ids::kDecreaseColumns).enabled);
    f.commands.Execute(ids::kDecreaseColumns);
    EXPECT_EQ(f.doc->ParameterColumns, 1);
    // Twenty increases from 1 give 21, and Increase stays enabled with no upper limit.
    for (int i = 0; i < 20; ++i) f.commands.Execute(ids::kIncreaseColumns);
    EXPECT_EQ(f.doc->ParameterColumns, 21);
    EXPECT_TRUE(f.commands.Update(ids::kIncreaseColumns).enabled);
    EXPECT_TRUE(f.commands.Update(ids::kDecreaseColumns).enabled);
    // At INT_MAX, Increase leaves the value as it is instead of wrapping around.
    f.doc->ParameterColumns = INT_MAX;  // no overflow at the end of the range
    f.commands.Execute(ids::kIncreaseColumns);
    EXPECT_EQ(f.doc->ParameterColumns, INT_MAX);
}

TEST(DisplayCommands, HeadingPromptsStoreTheAnswerAndCancelChangesNothing) {
    struct Case {
        int id;
        const char* prompt;
        std::string CRugolithDoc::*field;
    };
    const Case cases[] = {{32780, "Enter the new identification:", &CRugolithDoc::Identification},
                          {32817, "Enter the company name:", &CRugolithDoc::CompanyName}};
    for (const Case& c : cases) {
        CommandFixture f;
        f.doc.get()->*c.field = "old";
        // The Cancel still asks the host, which is why two prompts are recorded after the second
        // run.
        f.commands.Execute(c.id);  // no scripted answer: Cancel
        EXPECT_EQ(f.doc.get()->*c.field, "old");
        EXPECT_EQ(f.host.viewUpdates, 0);
        // Commas and quotes are stored verbatim; the heading text is not parsed.
        f.host.promptAnswers.push_back(std::string("Part 7, \"lot\" 3"));
        f.commands.Execute(c.id);
        EXPECT_EQ(f.doc.get()->*c.field, "Part 7, \"lot\" 3");
        ASSERT_EQ(f.host.prompts.size(), 2u);
        EXPECT_EQ(f.host.prompts[1], c.prompt);
        EXPECT_EQ(f.host.viewUpdates, 1);
    }
}

// A text typed in Identification or Heading is the user's: it labels the profile at once and every
// later file without an identification of its own. OK on the file's own text, untouched, makes
// it nobody's text.
TEST(DisplayCommands, ATypedIdentificationIsTheUsersAndAnUntouchedOneIsNot) {
    CommandFixture f;
    std::string given = "PART-A";
    // Wraps the loader so that each load reports the identification held in given, checking how
    // the document chooses between a file's identification and a user-typed one.
    f.doc->services.loadProfileByExtension = [&, load = f.doc->services.loadProfileByExtension](const ProfileLoadRequest& r) {
        const bool ok = load(r);
        *r.identification = given;
        return ok;
    };
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->Identification, "PART-A");
    f.dialogs.heading = [](HeadingDialogData& d) {
        // Pressing OK without changing the identification field does not make the loaded "PART-A"
        // the user's text, so a later file without one falls back to "Rugolith".
        d.companyName = "ACME";  // the identification left as shown
        return true;
    };
    f.commands.Execute(ids::kHeading);
    given.clear();
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->Identification, "Rugolith");

    // A typed identification labels the current profile at once. A file with its own
    // identification ("PART-B") still wins, and a file without one gets "Bench 3" back.
    f.host.promptAnswers.push_back(std::string("Bench 3"));
    f.commands.Execute(ids::kIdentification);
    EXPECT_EQ(f.doc->Identification, "Bench 3");
    given = "PART-B";
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->Identification, "PART-B");
    given.clear();
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->Identification, "Bench 3");

    f.dialogs.heading = [](HeadingDialogData& d) {
        // An identification typed in the Heading dialog is stored as the user's identification, so
        // it outlasts the "PART-C" load and labels the next file that has none.
        d.identification = "Bench 4";
        return true;
    };
    f.commands.Execute(ids::kHeading);
    EXPECT_EQ(f.doc->UserIdentification, "Bench 4");
    given = "PART-C";
    ASSERT_TRUE(f.Load());
    given.clear();
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->Identification, "Bench 4");
}

TEST(DisplayCommands, LogoAndHeadingReloadThePictureAfterOkOnly) {
    CommandFixture f;
    std::vector<std::string> loads;
    // Records each picture load, so the test can check that a load happens only after OK.
    f.doc->services.loadLogoPicture = [&](const std::string& p) { loads.push_back(p); };
    f.doc->LogoFile = "/old/logo.jpg";
    // An empty chooser answer acts as Cancel: the path is kept and nothing is loaded.
    f.commands.Execute(ids::kLogoFile);  // chooser cancelled
    EXPECT_EQ(f.doc->LogoFile, "/old/logo.jpg");
    EXPECT_TRUE(loads.empty());
    f.dialogs.logoFile = "/new/logo.bmp";
    f.commands.Execute(ids::kLogoFile);
    EXPECT_EQ(f.doc->LogoFile, "/new/logo.bmp");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], "/new/logo.bmp");

    f.commands.Execute(ids::kHeading);  // cancelled
    EXPECT_EQ(loads.size(), 1u);
    // The dialog opens with the logo path stored by the previous command.
    f.dialogs.heading = [](HeadingDialogData& d) {
        EXPECT_EQ(d.logoFile, "/new/logo.bmp");
        d.companyName = "ACME";
        d.identification = "Shaft 12";
        // The picture is loaded from the new path even though the file does not exist.
        d.logoFile = "/gone/missing.jpg";
        d.dateText = "1 Jan 2027";
        return true;
    };
    f.host.viewUpdates = 0;
    f.commands.Execute(ids::kHeading);
    EXPECT_EQ(f.doc->CompanyName, "ACME");
    EXPECT_EQ(f.doc->Identification, "Shaft 12");
    EXPECT_EQ(f.doc->DateText, "1 Jan 2027");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1], "/gone/missing.jpg");
    EXPECT_EQ(f.host.viewUpdates, 1);
}

// Counts newline characters, so a last line without a newline is not counted. Returns -1 when the
// file cannot be read, which fails any count expectation.
int CountLines(const std::filesystem::path& p) {
    std::string bytes;
    if (!ReadFileBytes(p, bytes)) return -1;
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
}

TEST(DisplayCommands, AutoExportAsksForTheFileAppendsOnYesAndSwitchesOffWithoutQuestions) {
    // Uses a temp directory named with the process id so that concurrent test runs do not share
    // the file, and it is removed at the start and at the end.
    const auto dir = std::filesystem::temp_directory_path() / ("rg_cmds_autoexport_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto csv = dir / "results.csv";

    CommandFixture f;
    ASSERT_TRUE(f.Load());
    // No file is chosen, so the switch stays off and no question is asked.
    f.commands.Execute(ids::kAutoExportAfterLoading);  // save dialog cancelled
    EXPECT_FALSE(f.doc->AutoExport);
    EXPECT_TRUE(f.host.messages.empty());

    f.dialogs.parameterFile = csv.string();
    f.host.answers.push_back(Answer::Yes);
    f.commands.Execute(ids::kAutoExportAfterLoading);
    EXPECT_TRUE(f.doc->AutoExport);
    EXPECT_TRUE(f.commands.Update(ids::kAutoExportAfterLoading).checked);
    EXPECT_EQ(f.doc->ParameterFile, csv.string());
    // The current file is stored as its file name only, while ParameterFile keeps the full path.
    EXPECT_EQ(f.doc->CurrentParameterFile, "results.csv");
    EXPECT_TRUE(f.host.Said("Export current results?"));
    const int linesAfterFirst = CountLines(csv);
    EXPECT_GE(linesAfterFirst, 4);  // two header lines, an empty line and one row

    const auto asked = f.host.messages.size();
    // Turning the switch off asks nothing and writes nothing.
    f.commands.Execute(ids::kAutoExportAfterLoading);
    EXPECT_FALSE(f.doc->AutoExport);
    EXPECT_EQ(f.host.messages.size(), asked);

    // After No the switch is on, but the current results are not appended.
    f.host.answers.push_back(Answer::No);  // No: switched on, nothing appended
    f.commands.Execute(ids::kAutoExportAfterLoading);
    EXPECT_TRUE(f.doc->AutoExport);
    EXPECT_EQ(CountLines(csv), linesAfterFirst);
    std::filesystem::remove_all(dir);
}

// A chosen file that exists and is no parameter results file (a profile, say) is asked about
// before anything is switched on or appended: No leaves it, the file and the parameter file as
// they were; Yes appends to it, now and after each load.
TEST(DisplayCommands, AutoExportAsksBeforeAppendingToAFileThatIsNoParameterFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("rg_cmds_foreign_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto profile = dir / "part.twk";
    const std::string content = "Tarnwick_Data 1.0\nIDENTIFICATION: part\n";
    {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(profile, content, &error)) << error;
    }
    const std::string question =
        profile.string() + " does not begin with the header of a parameter results file.\nAppend parameter rows to it anyway?";

    CommandFixture f;
    // Uses the real row writer, so the lines counted below are the ones actually appended to the
    // file.
    f.doc->services.appendParameterRow = [&f](const std::string& path, std::string* error) {
        return AppendParameterRow(*f.doc, path, {}, error);
    };
    ASSERT_TRUE(f.Load());
    const std::string before = f.doc->ParameterFile;
    f.dialogs.parameterFile = profile.string();
    // The first question is about the foreign file. No ends the command there, before the export
    // question, and leaves the switch, the parameter file and the file's contents as they were.
    f.host.answers.push_back(Answer::No);
    f.commands.Execute(ids::kAutoExportAfterLoading);
    EXPECT_TRUE(f.host.Said(question));
    EXPECT_FALSE(f.host.Said("Export current results?"));
    EXPECT_FALSE(f.doc->AutoExport);
    EXPECT_EQ(f.doc->ParameterFile, before);
    EXPECT_EQ(CountLines(profile), 2);

    f.host.messages.clear();
    // The first Yes accepts the foreign file and the second Yes accepts exporting the current
    // results, so one header block and one row are appended: 2 + 4 + 1 lines.
    f.host.answers = {Answer::Yes, Answer::Yes};
    f.commands.Execute(ids::kAutoExportAfterLoading);
    EXPECT_TRUE(f.host.Said(question));
    EXPECT_TRUE(f.doc->AutoExport);
    // The file's own two lines, then the row under a header of its own: an empty line, the two
    // header lines and the empty line after them.
    EXPECT_EQ(CountLines(profile), 2 + 4 + 1);
    f.host.messages.clear();
    // A load with automatic export on appends one more row without asking anything again.
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.host.messages.empty());
    EXPECT_EQ(CountLines(profile), 2 + 4 + 2);
    std::filesystem::remove_all(dir);
}

// With no profile loaded there are no results to export, so the switch turns on without a
// question.
TEST(DisplayCommands, AutoExportWithoutProfileDoesNotAsk) {
    CommandFixture f;
    f.dialogs.parameterFile = "/nowhere/x.csv";
    f.commands.Execute(ids::kAutoExportAfterLoading);
    EXPECT_TRUE(f.doc->AutoExport);
    EXPECT_TRUE(f.host.messages.empty());
}

TEST(DisplayCommands, NewEmptiesTheProfileAndKeepsTheSettings) {
    CommandFixture f;
    ASSERT_TRUE(f.Load());
    // Changed before New so the test can show that New keeps settings while it empties the profile
    // and clears every computed result.
    f.doc->LcCutoffMM = 2.5;
    f.commands.Execute(ids::kFileNew);
    EXPECT_EQ(f.doc->PointCount, 0);
    EXPECT_FALSE(f.doc->DataLoaded);
    EXPECT_FALSE(f.doc->ProfilesFiltered);
    EXPECT_DOUBLE_EQ(f.doc->LcCutoffMM, 2.5);
    EXPECT_EQ(f.host.viewUpdates, 1);
    for (int i = 0; i < f.doc->WorkingParameterCount; ++i) EXPECT_FALSE(f.doc->WorkingParameters[i].Computed);
}

TEST(DisplayCommands, CopyDisplayGoesToTheShellAndIsLeftToTheFrameWithoutOne) {
    CommandFixture f;
    // Copying goes to the fixture's view, and the command returns the view's result.
    EXPECT_TRUE(f.commands.Execute(ids::kCopyDisplay));
    EXPECT_EQ(f.view.copies, 1);
    f.view.copyResult = false;
    EXPECT_FALSE(f.commands.Execute(ids::kCopyDisplay));
    // Commands built without a view return false, leaving the copy to the frame.
    DocumentCommands bare(*f.doc);
    EXPECT_FALSE(bare.Execute(ids::kCopyDisplay));
}

} // namespace
} // namespace rg::test
