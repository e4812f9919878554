// The File menu's Save and export commands: what each asks, which file it writes (read back by
// the program's readers), and that Cancel, missing data or a failed write change nothing.
#include "tests/app/commands/CommandsTestSupport.h"
#include "tests/importers/ImportTestSupport.h"

#include "output/AsphereResidualExport.h"
#include "output/ProfileFileWriters.h"
#include "platform/core/Numbers.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace rg::test {
namespace {

// True when the temporary folder has no entries at all; the tests use it to show that a Cancel or
// a refused dialog wrote no file, not even a partial one.
bool FolderNamesEmpty(const std::filesystem::path& folder) { return std::filesystem::is_empty(folder); }

// Reads the whole file into a string that starts empty; the result of ReadFileBytes is not
// checked, so a missing file shows up as a failed comparison in the caller.
std::string Bytes(const std::filesystem::path& p) {
    std::string bytes;
    ReadFileBytes(p, bytes);
    return bytes;
}

// Each test builds its own fixture, so the temporary folder starts empty and the request log
// starts with no entries.
struct ExportFixture : CommandFixture {
    TempFolder folder;
    // Appended in call order by the dialog that Answer installs; tests check its size to count how
    // often the save dialog opened, and clear it between commands.
    std::vector<SaveFileRequest> requests;
    // The save dialog answers the given name in the folder (empty: Cancel) and records the request.
    void Answer(const std::string& name) {
        // The name is captured by value, so a later Answer replaces the dialog's reply; a name
        // holding a separator, such as "file/inside.sdf", points below a subfolder.
        dialogs.saveFile = [this, name](const SaveFileRequest& r) -> std::optional<std::string> {
            requests.push_back(r);
            if (name.empty()) return std::nullopt;
            return (folder.path() / name).string();
        };
    }
    // The full path in the temporary folder that the tests compare with the document's fields and
    // read back through LoadTarget.
    std::string In(const std::string& name) const { return (folder.path() / name).string(); }
};

TEST(SaveCommand, TheChosenExtensionPicksTheFormatAndTheFileReadsBack) {
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"DATA.Sdf", "DATA.sdf"}, {"profile.pr", "profile.pr"}, {"shaft.PRF", "shaft.prf"},
                 {"part.txt", "part.twk"}, {"plain", "plain.twk"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A fresh fixture per case, so each save starts from a newly loaded document and an empty
        // folder.
        ExportFixture f;
        ASSERT_TRUE(f.Load());
        // Taken before the save because the save rewrites FilePath, and the proposed name is
        // derived from the old path.
        const std::string before = f.doc->FilePath;
        f.Answer(c.chosen);
        ASSERT_TRUE(f.commands.Execute(ids::kFileSave));
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].filter, kProfileFileFilter);
        EXPECT_EQ(f.requests[0].defaultExtension, ".twk");
        // The name proposed carries the extension of the format it would be written in.
        EXPECT_EQ(f.requests[0].proposedPath, ProfileFilePath(before, ProfileFileFormatOf(before)));
        EXPECT_FALSE(f.requests[0].askBeforeReplacing) << "the command asks, about the file it writes";
        // FilePath becomes the path actually written, for example the chosen "part.txt" becomes
        // ".../part.twk".
        EXPECT_EQ(f.doc->FilePath, f.In(c.written));
        EXPECT_EQ(f.doc->FileName, c.chosen);  // the name chosen, not the one written
        LoadTarget back;
        // The file is read back by the program's reader; on failure LastMessage tells why.
        ASSERT_TRUE(back.Load(f.In(c.written))) << back.LastMessage();
        ASSERT_EQ(back.count, kPoints);
        EXPECT_NEAR(back.spacing, kSpacingUM, 1e-9);
        // Checks every 97th height (0, 97, 194, ...) against the raw profile within 1e-5, a wider
        // tolerance than the one used for the spacing.
        for (int i = 0; i < kPoints; i += 97) ASSERT_NEAR(back.heights[i], f.doc->RawProfile[i], 1e-5) << i;
    }
}

// The chosen "part.txt" is written as "part.twk", which already exists, so the command itself must
// ask about part.twk because the dialog was told not to ask.
TEST(SaveCommand, AnExistingFileUnderTheForcedNameIsAskedAboutAgain) {
    ExportFixture f;
    ASSERT_TRUE(f.Load());
    const auto old = f.folder.Write("part.twk", "older profile\n");
    const std::string before = f.doc->FilePath;
    f.Answer("part.txt");
    // Queued answers are used by the next question in order, so the first save hears No.
    f.host.answers.push_back(Answer::No);
    f.commands.Execute(ids::kFileSave);
    EXPECT_TRUE(f.host.Said(old.string() + " already exists.\nDo you want to replace it?"));
    // No leaves the old bytes and the document's path as they were.
    EXPECT_EQ(Bytes(old), "older profile\n");
    EXPECT_EQ(f.doc->FilePath, before);
    f.host.answers.push_back(Answer::Yes);
    f.commands.Execute(ids::kFileSave);
    // rfind with position 0 is a starts-with test: after Yes the file begins with the own format's
    // header line.
    EXPECT_EQ(Bytes(old).rfind("Tarnwick_Data 1.0\n", 0), 0u);
    // The chosen name is the one written: one question, about it.
    f.host.messages.clear();
    f.Answer("part.twk");
    f.commands.Execute(ids::kFileSave);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, old.string() + " already exists.\nDo you want to replace it?");
}

TEST(SaveCommand, AProfileReadFromAnotherFormatIsProposedUnderTheNameItWouldBeWrittenTo) {
    struct Case { const char* loaded; const char* proposed; } cases[] = {
        {"/data/ground_R.csv", "/data/ground_R.twk"}, {"/data/trace.PRF", "/data/trace.prf"},
        {"/data/lens.sdf", "/data/lens.sdf"}, {"/data/noext", "/data/noext.twk"}};
    for (const Case& c : cases) {
        ExportFixture f;
        ASSERT_TRUE(f.Load());
        // Setting FilePath directly stands in for having read the profile from that file, without
        // any loading.
        f.doc->FilePath = c.loaded;
        // Cancelling means only the proposed path is observed and nothing is written.
        f.Answer("");
        f.commands.Execute(ids::kFileSave);
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].proposedPath, c.proposed) << c.loaded;
    }
}

TEST(SaveCommand, AFailedWriteSaysSoAndKeepsTheDocumentsNames) {
    ExportFixture f;
    ASSERT_TRUE(f.Load());
    // A plain file named "file" makes "file/inside.sdf" unwritable, because its parent is not a
    // folder.
    f.folder.Write("file", "x");
    // Both names are kept before the save so they can be compared after the failed write.
    const std::string path = f.doc->FilePath, name = f.doc->FileName;
    f.Answer("file/inside.sdf");
    f.commands.Execute(ids::kFileSave);
    EXPECT_TRUE(f.host.Said("Could not write file."));
    EXPECT_EQ(f.doc->FilePath, path);
    EXPECT_EQ(f.doc->FileName, name);
}

// The own format keeps 253 characters of the identification: Save says when it keeps fewer than
// the profile has, and only then.
TEST(SaveCommand, AnIdentificationTooLongForTheOwnFormatIsShortenedWithAWord) {
    // The limit itself, one past it and far past it; only the two longer ones must produce a
    // message.
    for (std::size_t length : {253u, 254u, 600u}) {
        SCOPED_TRACE(length);
        ExportFixture f;
        ASSERT_TRUE(f.Load());
        f.doc->Identification = std::string(length, 'i');
        f.Answer("long.twk");
        // Cleared so only messages from this save are counted, not any left by loading.
        f.host.messages.clear();
        f.commands.Execute(ids::kFileSave);
        LoadTarget back;
        ASSERT_TRUE(back.Load(f.In("long.twk"))) << back.LastMessage();
        // The read-back identification is min(length, 253) characters, for example 600 becomes
        // 253.
        EXPECT_EQ(back.identification, std::string(std::min<std::size_t>(length, 253), 'i'));
        if (length <= 253) {
            EXPECT_TRUE(f.host.messages.empty());
        } else {
            ASSERT_EQ(f.host.messages.size(), 1u);
            EXPECT_EQ(f.host.messages[0].text,
                      f.In("long.twk") + FormatC(" keeps the first 253 of the identification's %d characters.",
                                                 static_cast<int>(length)));
        }
        // The SDF file's ten characters are that format's own; nothing is said about them.
        f.Answer("long.sdf");
        f.host.messages.clear();
        f.commands.Execute(ids::kFileSave);
        EXPECT_TRUE(f.host.messages.empty());
    }
}

TEST(SaveCommand, CancelOrNoDataChangesNothing) {
    ExportFixture f;
    // Before any load there is no data, so the menu greys Save.
    EXPECT_FALSE(f.commands.Update(ids::kFileSave).enabled);
    f.Answer("never.twk");
    // Executed anyway, to show that the command itself refuses without data and not only the menu
    // state.
    f.commands.Execute(ids::kFileSave);
    EXPECT_TRUE(f.requests.empty());  // no data: no dialog
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.commands.Update(ids::kFileSave).enabled);
    const std::string path = f.doc->FilePath;
    // This time the dialog opens and is cancelled.
    f.Answer("");
    f.commands.Execute(ids::kFileSave);
    EXPECT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.doc->FilePath, path);
    // The folder stays empty: Cancel leaves no file behind.
    EXPECT_TRUE(FolderNamesEmpty(f.folder.path()));
}

TEST(ProfileExportCommands, TheDialogShowsTheProfileAndItsLimitSetsTheStep) {
    ExportFixture f;
    ASSERT_TRUE(f.Load());
    // Precondition: loading produced filtered profiles to export.
    ASSERT_TRUE(f.doc->ProfilesFiltered);
    f.Answer("primary.csv");
    ProfileExportDialogData shown;
    // Records what the point dialog showed, then answers with reduce on and a limit of 300 points.
    f.dialogs.profileExport = [&](ProfileExportDialogData& d) {
        shown = d;
        d.reduce = 1;
        d.maximumPoints = 300;
        return true;
    };
    f.commands.Execute(ids::kExportPrimaryProfile);
    ASSERT_EQ(f.requests.size(), 1u);
    // The proposed name has no folder and no extension; the dialog supplies ".csv".
    EXPECT_EQ(f.requests[0].proposedPath, "ProfileExport");
    EXPECT_EQ(f.requests[0].defaultExtension, ".csv");
    // The chosen name is stored before the point dialog is shown and is used as its heading.
    EXPECT_EQ(f.doc->ProfileExportName, f.In("primary.csv"));
    EXPECT_EQ(shown.heading, "primary.csv");
    EXPECT_EQ(shown.sourceCount, f.doc->PrimaryCount);
    // The limit starts at the full primary count, with reduce off.
    EXPECT_EQ(shown.maximumPoints, f.doc->PrimaryCount);
    EXPECT_EQ(shown.sourceSpacing, FormatC("%.3lf", f.doc->WorkingSpacingUM));
    EXPECT_EQ(shown.spacingUnit, "µm");
    EXPECT_EQ(shown.reduce, 0);

    // ProfileExportStep gives the stride for the limit; the file holds every step-th point of
    // PrimaryFirst..PrimaryLast inclusive, hence the +1, at step times the spacing (with indices
    // 0..8 and a step of 3, 8/3 + 1 = 3 points: 0, 3 and 6).
    const int step = ProfileExportStep(f.doc->PrimaryCount, 300);
    LoadTarget back;
    ASSERT_TRUE(back.Load(f.In("primary.csv")));
    EXPECT_EQ(back.count, (f.doc->PrimaryLast - f.doc->PrimaryFirst) / step + 1);
    EXPECT_NEAR(back.spacing, f.doc->WorkingSpacingUM * step, 1e-6);
}

TEST(ProfileExportCommands, TheWavinessOffersModAndCancelWritesNothing) {
    ExportFixture f;
    ASSERT_TRUE(f.Load());
    f.Answer("wave.mod");
    f.commands.Execute(ids::kExportWavinessProfile);  // the point dialog is cancelled
    ASSERT_EQ(f.requests.size(), 1u);
    EXPECT_EQ(f.requests[0].filter, kWavinessExportFilter);
    EXPECT_EQ(f.doc->ProfileExportName, f.In("wave.mod"));  // the chosen name stays
    // Cancel at the point dialog writes nothing even though a file name was chosen.
    EXPECT_TRUE(FolderNamesEmpty(f.folder.path()));
    // Accepting the dialog with the values it was given.
    f.dialogs.profileExport = [](ProfileExportDialogData&) { return true; };
    f.commands.Execute(ids::kExportWavinessProfile);
    // Starts-with check on the waviness file's first two lines.
    EXPECT_EQ(Bytes(f.In("wave.mod")).rfind("1 2\nRUGO_  0.000000e+000 MOD\n", 0), 0u);
    // A profile that was not computed: no dialog at all.
    f.doc->OpeningEnvelopeValid = false;
    // Cleared so the empty check covers only the next command.
    f.requests.clear();
    f.commands.Execute(ids::kExportOpeningProfile);
    EXPECT_TRUE(f.requests.empty());
    // The same validity flag greys the command in the menu.
    EXPECT_FALSE(f.commands.Update(ids::kExportOpeningProfile).enabled);
}

TEST(CurveExportCommands, EachRemembersItsFileAndWritesItsCurve) {
    struct Case {
        int id;
        // Pointer to the document member that remembers the command's file; the two ADF commands
        // share AdfExportFile and the two BRC commands share BrcExportFile.
        std::string CRugolithDoc::*field;
        const char* heading;
    } cases[] = {
        {ids::kExportPrimaryAdf, &CRugolithDoc::AdfExportFile, "\"Primary ADF\", \"Height\"\n"},
        {ids::kExportRoughnessAdf, &CRugolithDoc::AdfExportFile, "\"Roughness ADF\", \"Height\"\n"},
        {ids::kExportPrimaryBrc, &CRugolithDoc::BrcExportFile, "\"Primary BRC\", \"Height\"\n"},
        {ids::kExportRoughnessBrc, &CRugolithDoc::BrcExportFile, "\"Roughness BRC\", \"Height\"\n"},
        {ids::kExportRoughnessProbability, &CRugolithDoc::ProbabilityExportFile, "\"Roughness Probability\""},
        {ids::kExportSpectrum, &CRugolithDoc::SpectrumExportFile, "\"Wavelengths\", \"Mean to Peak Amplitude\"\n"},
    };
    // One fixture for all cases, so a command sharing a field with the case before it is proposed
    // the file that case just wrote, as Roughness ADF is proposed Primary ADF's file.
    ExportFixture f;
    ASSERT_TRUE(f.Load());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(f.commands.Update(c.id).enabled);
        // Read through the member pointer before the command runs, to compare it with the name the
        // dialog was offered.
        const std::string proposed = f.doc.get()->*c.field;
        f.requests.clear();
        // Each command writes a file named after its id, so no case overwrites another's file.
        f.Answer(std::to_string(c.id) + ".csv");
        f.commands.Execute(c.id);
        ASSERT_EQ(f.requests.size(), 1u);
        EXPECT_EQ(f.requests[0].proposedPath, proposed);
        EXPECT_EQ(f.requests[0].filter, kCurveExportFilter);
        EXPECT_EQ(f.doc.get()->*c.field, f.In(std::to_string(c.id) + ".csv"));
        // The heading only has to appear somewhere in the file.
        EXPECT_NE(Bytes(f.In(std::to_string(c.id) + ".csv")).find(c.heading), std::string::npos);
    }
    // Without a valid spectrum its export is greyed.
    f.doc->SpectrumValid = false;
    EXPECT_FALSE(f.commands.Update(ids::kExportSpectrum).enabled);
}

TEST(AsphereResidualCommand, TheDialogsValuesAreKeptAndTheChosenTypeIsWritten) {
    ExportFixture f;
    ASSERT_TRUE(f.Load());
    // After a plain load no asphere form was applied, so the command is greyed and running it
    // opens no dialog.
    EXPECT_FALSE(f.commands.Update(ids::kExportAsphereResiduals).enabled);  // no asphere removed
    f.commands.Execute(ids::kExportAsphereResiduals);
    EXPECT_EQ(f.dialogs.calls, 0);
    f.doc->AppliedFormType = 6;  // as after an asphere removal: the vertex in the middle
    // The vertex is the middle index of the roughness range converted to mm: with indices 0..8000
    // at 1 µm, 4000 µm / 1000 = 4 mm.
    f.doc->AsphereXMM = (f.doc->RoughnessFirst + f.doc->RoughnessLast) / 2.0 * f.doc->FileSpacingUM / 1000.0;
    ASSERT_TRUE(f.commands.Update(ids::kExportAsphereResiduals).enabled);

    AsphereResidualExportDialogData shown;
    // Records the values offered, then answers with new values for every field.
    f.dialogs.asphereResiduals = [&](AsphereResidualExportDialogData& d) {
        shown = d;
        d.profile = 1;
        d.lengthMM = 1.0;
        d.spacingMM = 0.25;
        d.padding = 1;
        d.fileType = 3;
        d.fileName = f.In("res.cmm");
        d.comment = "new comment";
        return true;
    };
    f.commands.Execute(ids::kExportAsphereResiduals);
    // The values offered are the document's defaults.
    EXPECT_EQ(shown.profile, 0);
    EXPECT_EQ(shown.fileName, "AsphericResiduals.csv");
    EXPECT_EQ(shown.comment, "sm_win=.01");
    // Profile choice 1 is stored as AsphereResidualUseWaviness being false.
    EXPECT_FALSE(f.doc->AsphereResidualUseWaviness);
    EXPECT_EQ(f.doc->AspResidualFileType, 3);
    EXPECT_EQ(f.doc->AsphereMODFileComment, "new comment");
    // Starts-with check of the header that file type 3 writes.
    EXPECT_EQ(Bytes(f.In("res.cmm")).rfind("Tolbrenik\nmm\n9\n", 0), 0u);

    // Cancel keeps every value.
    f.dialogs.asphereResiduals = [](AsphereResidualExportDialogData& d) {
        // Changed inside the dialog but answered with Cancel.
        d.lengthMM = 99;
        return false;
    };
    f.commands.Execute(ids::kExportAsphereResiduals);
    // The length stays at the 1.0 taken from the accepted dialog, not 99.
    EXPECT_EQ(f.doc->AspResidualLengthMM, 1.0);
}

TEST(ParameterExportCommands, ExportParametersAppendsAndExportParametersAsChoosesTheFileFirst) {
    ExportFixture f;
    // Export Parameters needs data and a file, while Export Parameters As is offered even before
    // loading.
    EXPECT_FALSE(f.commands.Update(ids::kExportParameters).enabled);
    EXPECT_TRUE(f.commands.Update(ids::kExportParametersAs).enabled);
    ASSERT_TRUE(f.Load());
    // Setting the file directly skips the chooser.
    f.doc->ParameterFile = f.In("rows.csv");
    f.commands.Execute(ids::kExportParameters);
    // The second run appends a row to the same file.
    f.commands.Execute(ids::kExportParameters);
    const std::string two = Bytes(f.In("rows.csv"));
    EXPECT_EQ(two.rfind("\"Time\", \"Source\"", 0), 0u);
    EXPECT_EQ(std::count(two.begin(), two.end(), '\n'), 5);  // two header lines, an empty one, two rows

    // The chooser's answer; while set, the dialog returns this path.
    f.dialogs.parameterFile = f.In("other.csv");
    // Yes to the question whether to export the current results now.
    f.host.answers.push_back(Answer::Yes);
    f.commands.Execute(ids::kExportParametersAs);
    EXPECT_EQ(f.doc->ParameterFile, f.In("other.csv"));
    // ParameterFile holds the full path, CurrentParameterFile only the file name.
    EXPECT_EQ(f.doc->CurrentParameterFile, "other.csv");
    EXPECT_TRUE(f.host.Said("Export current results?"));
    EXPECT_TRUE(std::filesystem::exists(f.In("other.csv")));
    // With no answer set, the chooser cancels.
    f.dialogs.parameterFile.reset();
    f.commands.Execute(ids::kExportParametersAs);  // Cancel
    EXPECT_EQ(f.doc->ParameterFile, f.In("other.csv"));
}

// A region of too few points stops the analysis ("Insufficient data for region calculation."):
// Export Parameters then appends no row of blanks, and says why; once the region fits, it does.
TEST(ParameterExportCommands, AnAnalysisStoppedAtItsRegionExportsNoRow) {
    ExportFixture f;
    ASSERT_TRUE(f.Load());
    f.doc->ParameterFile = f.In("rows.csv");
    f.commands.Execute(ids::kExportParameters);
    // The file with its header and a single row, kept for a byte-for-byte comparison.
    const std::string one = Bytes(f.In("rows.csv"));
    f.doc->RegionActive = true;
    f.doc->RegionType = 1;
    f.doc->RegionStartMM = 1.0;
    f.doc->RegionLengthMM = 0.02;  // 20 points
    f.doc->RunAnalysis();
    ASSERT_TRUE(f.host.Said("Insufficient data for region calculation."));
    f.commands.Execute(ids::kExportParameters);
    // Not one byte is added while the analysis is stopped.
    EXPECT_EQ(Bytes(f.In("rows.csv")), one);
    EXPECT_TRUE(f.host.Said("rows.csv:  No analysis results - parameters not written."));
    // A 5 mm region fits, so the analysis runs and the next export appends a row.
    f.doc->RegionLengthMM = 5.0;
    f.doc->RunAnalysis();
    f.commands.Execute(ids::kExportParameters);
    EXPECT_GT(Bytes(f.In("rows.csv")).size(), one.size());
}

} // namespace
} // namespace rg::test
