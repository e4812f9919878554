// The load path: the dispatcher call, the settings-file branch, refusal of bad profiles, and the
// steps after a successful load.
#include "DocTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace rg {
namespace {

using testing::DocFixture;

// Compared word for word with the one line a job run's log receives when FilterType 99 forces the
// waviness fallback, so the document's wording cannot change without this test failing.
constexpr const char* kWavinessMessage = "Waviness Not Computed - using Primary as Waviness";

// The request must carry the addresses of the document's own fields, not copies, so the reader
// writes straight into the document; the checks below compare pointers, not contents.
TEST(LoadPath, HandsTheDispatcherTheDocumentsBuffersAndSettings) {
    DocFixture f;
    f.MakeProfile(200);
    f.doc->CompTipRadiusWhenAvailble = false;
    f.doc->RecordIndex = 3;
    f.doc->TipRadiusMM = 0.002;
    f.doc->TipApplied = true;
    ASSERT_TRUE(f.Load("/data/some dir/part 1.prf"));
    const ProfileLoadRequest& r = f.lastRequest;
    EXPECT_EQ(r.path, "/data/some dir/part 1.prf");
    EXPECT_EQ(r.fileName, &f.doc->FileName);
    EXPECT_EQ(r.heights, f.doc->RawProfile);
    EXPECT_EQ(r.spacingUM, &f.doc->FileSpacingUM);
    EXPECT_EQ(r.count, &f.doc->PointCount);
    EXPECT_EQ(r.identification, &f.doc->Identification);
    EXPECT_EQ(r.dateText, &f.doc->DateText);
    // The buffer limit handed to the reader; the "count above the buffer" case below reports one
    // point more (750001) and must be refused.
    EXPECT_EQ(r.maxPoints, 750000);
    EXPECT_EQ(r.tipRadiusMM, &f.doc->TipRadiusMM);
    EXPECT_EQ(r.tipApplied, &f.doc->TipApplied);
    // Follows CompTipRadiusWhenAvailble, switched off above.
    EXPECT_FALSE(r.compensateTip);
    EXPECT_EQ(r.recordIndex, 3);
    EXPECT_EQ(r.note, &f.doc->LoadNote);
    // Although TipRadiusMM was set to 0.002 above, the loader sees -1, so the document clears the
    // tip radius before it calls the reader.
    EXPECT_EQ(f.tipRadiusSeenByLoader, -1.0);  // reset before every attempt
    EXPECT_EQ(f.doc->FilePath, "/data/some dir/part 1.prf");
    // The name is the last path component with its spaces kept.
    EXPECT_EQ(f.doc->FileName, "part 1.prf");
    EXPECT_EQ(f.doc->Identification, "fake profile");
}

TEST(LoadPath, SuccessfulLoadAnalysesAndUpdatesTheViews) {
    DocFixture f;
    f.MakeProfile(300);
    f.doc->ExclusionActive = true;
    f.doc->ProfileViewReset = f.doc->SpectrumViewReset = false;
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(f.doc->DataLoaded);
    // A successful load switches off any exclusion left over from before.
    EXPECT_FALSE(f.doc->ExclusionActive);
    EXPECT_TRUE(f.doc->FormRemoved);
    EXPECT_TRUE(f.doc->ProfilesFiltered);
    EXPECT_TRUE(f.doc->ProfileViewReset);
    EXPECT_TRUE(f.doc->SpectrumViewReset);
    EXPECT_EQ(f.doc->PointCount, 300);
    // One view update per load, and the wait cursor is released as often as it was taken.
    EXPECT_EQ(f.host.viewUpdates, 1);
    EXPECT_EQ(f.host.waitCursorDepth, 0);
}

// No caching by path: the reader, the analysis and the view update each run again on the second
// load.
TEST(LoadPath, LoadingTheSamePathTwiceRunsTheWholeRoadTwice) {
    DocFixture f;
    f.MakeProfile(300);
    f.doc->FilterType = 99;  // the waviness fallback and its message
    ASSERT_TRUE(f.Load());
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.loaderCalls, 2);
    EXPECT_EQ(f.host.viewUpdates, 2);
    EXPECT_EQ(f.host.messages.size(), 2u);  // the waviness message of each analysis
}

// At 10 µm spacing, 49 points still count as a short profile and 50 is the first that does not.
TEST(LoadPath, ShortProfileBoundary) {
    struct Case { int points; bool shortProfile; };
    for (const Case c : {Case{49, true}, Case{50, false}}) {
        DocFixture f;
        f.MakeProfile(c.points, 10.0);
        ASSERT_TRUE(f.Load()) << c.points;
        EXPECT_EQ(f.doc->ShortProfile, c.shortProfile) << c.points;
    }
}

TEST(LoadPath, SettingsFileBranchInAnyCase) {
    for (const char* path : {"/cfg/setup.ini", "/cfg/setup.INI", "/cfg/Setup.Ini"}) {
        DocFixture f;
        f.MakeProfile(300);
        // A profile is loaded first, so the settings load has a filled document to empty.
        ASSERT_TRUE(f.Load());
        std::string readPath;
        // The settings reader is installed only after the profile load, so readPath records just
        // the .ini path.
        f.doc->services.loadSettingsFile = [&](const std::string& p) {
            readPath = p;
            return true;
        };
        const int updatesBefore = f.host.viewUpdates;
        const std::size_t messagesBefore = f.host.messages.size();
        EXPECT_TRUE(f.doc->LoadFile(path)) << path;
        EXPECT_EQ(readPath, path);
        // The single call is the profile load above; the .ini path never reaches the profile
        // reader, and the document is left empty with one view update.
        EXPECT_EQ(f.loaderCalls, 1) << "no profile load for a settings file";
        EXPECT_FALSE(f.doc->DataLoaded);
        EXPECT_EQ(f.doc->PointCount, 0);
        EXPECT_FALSE(f.doc->FormRemoved);
        EXPECT_EQ(f.host.messages.size(), messagesBefore) << "no analysis ran";
        EXPECT_EQ(f.host.viewUpdates, updatesBefore + 1);
    }
}

// Passing false refuses a settings file outright: neither the settings reader nor the profile
// reader runs.
TEST(LoadPath, SettingsFileRefusedWhereTheRoadDoesNotAcceptOne) {
    DocFixture f;
    bool read = false;
    f.doc->services.loadSettingsFile = [&](const std::string&) { return read = true; };
    EXPECT_FALSE(f.doc->LoadFile("/watched/dropped.ini", false));
    EXPECT_FALSE(read);
    EXPECT_EQ(f.loaderCalls, 0);
}

// Only a name ending in ".ini", in any case, is a settings file; a bare "INI" or ".inix" goes to
// the profile reader.
TEST(LoadPath, NamesThatOnlyLookLikeSettingsFilesAreProfiles) {
    for (const char* path : {"/data/setup.ini.prf", "/data/INI", "/data/x.inix"}) {
        DocFixture f;
        f.MakeProfile(300);
        EXPECT_TRUE(f.doc->LoadFile(path)) << path;
        EXPECT_EQ(f.loaderCalls, 1) << path;
    }
}

// With no loadSettingsFile service installed, a settings path fails instead of falling through to
// the profile reader.
TEST(LoadPath, MissingSettingsReaderFailsTheSettingsLoad) {
    DocFixture f;
    EXPECT_FALSE(f.doc->LoadFile("/cfg/setup.ini"));
}

// The first load succeeds and posts the waviness message; the second is refused, which clears the
// results and the tip radius (back to -1) without a view update.
TEST(LoadPath, FailedLoadLeavesTheDocumentEmpty) {
    DocFixture f;
    f.MakeProfile(300);
    f.doc->FilterType = 99;  // the waviness fallback and its message
    ASSERT_TRUE(f.Load());
    f.profile.accept = false;
    const int updates = f.host.viewUpdates;
    EXPECT_FALSE(f.Load());
    EXPECT_FALSE(f.doc->DataLoaded);
    EXPECT_FALSE(f.doc->FormRemoved);
    EXPECT_FALSE(f.doc->ProfilesFiltered);
    EXPECT_EQ(f.doc->PointCount, 0);
    EXPECT_EQ(f.doc->TipRadiusMM, -1.0);
    EXPECT_EQ(f.host.viewUpdates, updates);
    ASSERT_EQ(f.host.messages.size(), 2u) << "the waviness message, then the unread file";
    EXPECT_EQ(f.host.messages[1].text, UnreadFileMessage("/data/profile.prf"));
}

// A refusal the reader explained (a message, a question, a window of its own) gets nothing more;
// one it kept to itself gets the document's message, which names the file.
TEST(LoadPath, ASilentRefusalIsReportedOnceWithTheFilesName) {
    // reader acts on the host the way a real reader might before refusing; shown is the exact list
    // of message texts expected afterwards.
    struct Case {
        const char* what;
        std::function<void(Host&)> reader;
        std::vector<std::string> shown;
    };
    const std::string path = "/data/ground_R.csv";
    const Case cases[] = {
        {"silent", [](Host&) {}, {UnreadFileMessage(path)}},
        {"its own message", [](Host& h) { h.Show("Invalid 'DATE:' designator."); }, {"Invalid 'DATE:' designator."}},
        {"a list the user cancelled", [](Host& h) { h.ChooseItem("Pick", "", {"a", "b"}, 0); }, {}},
        {"a window of its own", [](Host& h) { h.NoteDialogShown(); }, {}},
    };
    for (const Case& c : cases) {
        DocFixture f;
        // Every case's reader refuses after doing its part, so only what it showed decides whether
        // the document adds its own message.
        f.doc->services.loadProfileByExtension = [&](const ProfileLoadRequest&) {
            c.reader(f.doc->GetHost());
            return false;
        };
        // Answers the list case with -1, a cancel; the other cases never ask, so the answer goes
        // unused.
        f.host.choiceAnswers.push_back(-1);
        EXPECT_FALSE(f.doc->LoadFile(path)) << c.what;
        std::vector<std::string> shown;
        for (const auto& m : f.host.messages) shown.push_back(m.text);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
    // Pins the exact wording of the document's message for an unread file.
    EXPECT_EQ(UnreadFileMessage(path), "The file \"/data/ground_R.csv\" was not read: no profile layout was recognised.");
}

// Mode 0 is SilentMode, mode 1 CommandLineMode; in both the refusal reaches the log and never the
// host's messages.
TEST(LoadPath, UnattendedTheUnreadFileGoesToTheLog) {
    for (int mode = 0; mode < 2; ++mode) {
        DocFixture f;
        std::vector<std::string> logged;
        f.host.SetUnattendedLog([&](const std::string& t) { logged.push_back(t); });
        (mode == 0 ? f.doc->SilentMode : f.doc->CommandLineMode) = true;
        f.profile.accept = false;
        EXPECT_FALSE(f.Load());
        EXPECT_TRUE(f.host.messages.empty()) << mode;
        EXPECT_EQ(logged, std::vector<std::string>{UnreadFileMessage("/data/profile.prf")}) << mode;
    }
}

TEST(LoadPath, FailedLoadLeavesNoHeadingOfTheLastFile) {
    DocFixture f;
    f.MakeProfile(300);
    ASSERT_TRUE(f.Load("/data/first.prf"));
    // Written by hand to stand for the date an earlier file left.
    f.doc->DateText = "12-Jan-2020  10:11:12";
    ASSERT_EQ(f.doc->Identification, "fake profile");
    // A refusal by the reader and a profile the document itself refuses.
    for (int kind = 0; kind < 2; ++kind) {
        f.doc->Identification = "fake profile";
        f.doc->DateText = "12-Jan-2020  10:11:12";
        // Kind 0: the reader refuses. The NaN written then stays in the heights, so in kind 1 the
        // reader accepts and the document itself refuses the profile.
        f.profile.accept = kind != 0;
        if (kind == 0) f.profile.heights[5] = std::numeric_limits<double>::quiet_NaN();
        EXPECT_FALSE(f.Load("/data/second.prf")) << kind;
        // The user's text, as in an empty document at the start.
        EXPECT_EQ(f.doc->Identification, "Rugolith") << kind;
        EXPECT_EQ(f.doc->DateText, "") << kind;
    }
}

TEST(LoadPath, TheLoadersNoteLastsUntilTheNextLoad) {
    DocFixture f;
    f.MakeProfile(300);
    // The fixture's own reader is kept so the wrapper can chain to it.
    auto loader = f.doc->services.loadProfileByExtension;
    std::string note = "p.prf: profile cut to its first 300 of 600 points.";
    f.doc->services.loadProfileByExtension = [&](const ProfileLoadRequest& r) {
        // Every attempt must begin with an empty note, whatever the last load left.
        EXPECT_TRUE(r.note->empty());
        *r.note = note;
        return loader(r);
    };
    ASSERT_TRUE(f.Load());
    EXPECT_EQ(f.doc->LoadNote, note);
    note.clear();
    ASSERT_TRUE(f.Load());
    // A load whose reader writes nothing leaves no note from the previous load.
    EXPECT_EQ(f.doc->LoadNote, "");
    note = "left by a refused load";
    f.profile.accept = false;
    EXPECT_FALSE(f.Load());
    // The wrapper wrote a note, but a refused load leaves LoadNote empty.
    EXPECT_EQ(f.doc->LoadNote, "");
}

// A document built without services has no profile reader, so every load fails.
TEST(LoadPath, NoLoaderMeansNoProfile) {
    CRugolithDoc doc;
    EXPECT_FALSE(doc.LoadFile("/data/a.prf"));
    EXPECT_FALSE(doc.DataLoaded);
}

TEST(LoadPath, BadProfilesFromTheLoaderAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        int points;
        // Set only in the two count cases, where the fake reader's reported count differs from the
        // heights it holds.
        std::optional<int> reportedCount;
        double spacing;
        // -1 leaves every height as MakeProfile made it.
        int badIndex;
        double badValue;
    };
    const Case cases[] = {
        {"NaN height", 300, std::nullopt, 10.0, 150, nan},
        {"infinite height", 300, std::nullopt, 10.0, 299, -inf},
        {"count above the buffer", 10, 750001, 10.0, -1, 0.0},
        {"negative count", 10, -5, 10.0, -1, 0.0},
        {"one point", 1, std::nullopt, 10.0, -1, 0.0},
        {"no points", 0, std::nullopt, 10.0, -1, 0.0},
        {"zero spacing", 300, std::nullopt, 0.0, -1, 0.0},
        {"negative spacing", 300, std::nullopt, -1.0, -1, 0.0},
        {"NaN spacing", 300, std::nullopt, nan, -1, 0.0},
        {"infinite spacing", 300, std::nullopt, inf, -1, 0.0},
    };
    for (const Case& c : cases) {
        DocFixture f;
        f.MakeProfile(c.points, c.spacing);
        f.profile.reportedCount = c.reportedCount;
        if (c.badIndex >= 0) f.profile.heights[c.badIndex] = c.badValue;
        EXPECT_FALSE(f.Load()) << c.what;
        EXPECT_FALSE(f.doc->DataLoaded) << c.what;
        EXPECT_EQ(f.doc->PointCount, 0) << c.what;
        EXPECT_FALSE(f.doc->FormRemoved) << c.what;
        // Exactly one message each time, the unread-file text, even in the cases where the reader
        // itself accepted.
        ASSERT_EQ(f.host.messages.size(), 1u) << c.what;
        EXPECT_EQ(f.host.messages[0].text, UnreadFileMessage("/data/profile.prf")) << c.what;
    }
}

// Two points are the fewest accepted: the one-point case above is refused, and two are still
// filtered.
TEST(LoadPath, TwoPointsAreAccepted) {
    DocFixture f;
    f.MakeProfile(2);
    EXPECT_TRUE(f.Load());
    EXPECT_TRUE(f.doc->DataLoaded);
    EXPECT_TRUE(f.doc->ProfilesFiltered);
}

// Mode 0 is SilentMode and mode 1 CommandLineMode; neither updates the views, shows messages or
// takes the wait cursor.
TEST(LoadPath, SilentAndJobRunsNeitherShowNorUpdate) {
    for (int mode = 0; mode < 2; ++mode) {
        DocFixture f;
        std::vector<std::string> logged;
        f.host.SetUnattendedLog([&](const std::string& t) { logged.push_back(t); });
        f.MakeProfile(300);
        f.doc->FilterType = 99;  // the waviness fallback and its message
        if (mode == 0) f.doc->SilentMode = true;
        else f.doc->CommandLineMode = true;
        ASSERT_TRUE(f.Load());
        EXPECT_EQ(f.host.viewUpdates, 0) << mode;
        EXPECT_TRUE(f.host.messages.empty()) << mode;
        EXPECT_EQ(f.host.waitCursorDepth, 0) << mode;
        if (mode == 1) {
            // A job run keeps the waviness note, in its log.
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0], kWavinessMessage);
        } else {
            EXPECT_TRUE(logged.empty());
        }
    }
}

// The second parameter is not used here; the test only records which file each row is appended to.
TEST(LoadPath, AutomaticExportAppendsOneRowToTheParameterFile) {
    DocFixture f;
    std::vector<std::string> rows;
    f.doc->services.appendParameterRow = [&](const std::string& p, std::string*) {
        rows.push_back(p);
        return true;
    };
    f.MakeProfile(300);
    ASSERT_TRUE(f.Load());
    // With AutoExport off, a successful load appends nothing.
    EXPECT_TRUE(rows.empty());
    f.doc->AutoExport = true;
    f.doc->ParameterFile = "/out/results.csv";
    ASSERT_TRUE(f.Load());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "/out/results.csv");
    f.profile.accept = false;
    EXPECT_FALSE(f.Load());
    EXPECT_EQ(rows.size(), 1u) << "no row for a failed load";
}

TEST(LoadPath, CentralDiscardShownOnlyForInteractiveClearApertureAsphere) {
    struct Case { int formType; bool clearAperture; bool silent; bool shown; };
    // Each case is {form type, clear aperture, silent, shown}: only form type 6 with the clear
    // aperture on and not silent shows the central-discard view.
    const Case cases[] = {{6, true, false, true}, {6, false, false, false}, {1, true, false, false}, {6, true, true, false}};
    for (const Case& c : cases) {
        DocFixture f;
        int shown = 0;
        f.doc->services.showCentralDiscard = [&] { ++shown; };
        f.doc->FormRemovalType = c.formType;
        f.doc->AsphereUseClearAperture = c.clearAperture;
        f.doc->AsphereClearApertureDiameterMM = 2.0;
        f.doc->SilentMode = c.silent;
        f.MakeProfile(1000);
        ASSERT_TRUE(f.Load());
        EXPECT_EQ(shown, c.shown ? 1 : 0) << c.formType << c.clearAperture << c.silent;
    }
}

TEST(LoadPath, BusyWhileLoadingAndAnalysing) {
    DocFixture f;
    f.MakeProfile(300);
    bool busyInLoader = false;
    auto loader = f.doc->services.loadProfileByExtension;
    f.doc->services.loadProfileByExtension = [&](const ProfileLoadRequest& r) {
        // Records the busy state while the reader runs, inside LoadFile.
        busyInLoader = f.doc->IsBusy();
        return loader(r);
    };
    EXPECT_FALSE(f.doc->IsBusy());
    ASSERT_TRUE(f.Load());
    EXPECT_TRUE(busyInLoader);
    EXPECT_FALSE(f.doc->IsBusy());
    {
        // The outer scope keeps the document busy across RunAnalysis: the analysis ending does not
        // clear a busy state taken outside it.
        const CRugolithDoc::BusyScope batch(*f.doc);
        EXPECT_TRUE(f.doc->IsBusy());
        f.doc->RunAnalysis();
        EXPECT_TRUE(f.doc->IsBusy());
    }
    EXPECT_FALSE(f.doc->IsBusy());
}

TEST(LoadPath, StoringIsRefused) {
    DocFixture f;
    // Storing fails with one message, its caption the application name.
    f.doc->RefuseStore();
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Serialized storing not available.");
    EXPECT_EQ(f.host.messages[0].caption, "Rugolith");
}

TEST(UnitCommands, UpdateTheViewsOnlyOnAChange) {
    DocFixture f;
    // Metric is already on, so the command changes nothing and updates no view; only a real switch
    // of units counts.
    f.doc->OnMetric();
    EXPECT_EQ(f.host.viewUpdates, 0);
    EXPECT_TRUE(f.doc->OnUpdateMetric().checked);
    EXPECT_FALSE(f.doc->OnUpdateImperial().checked);
    f.doc->OnImperial();
    EXPECT_FALSE(f.doc->Metric);
    EXPECT_EQ(f.host.viewUpdates, 1);
    EXPECT_TRUE(f.doc->OnUpdateImperial().checked);
    EXPECT_FALSE(f.doc->OnUpdateMetric().checked);
    f.doc->OnImperial();
    EXPECT_EQ(f.host.viewUpdates, 1);
    f.doc->OnMetric();
    EXPECT_TRUE(f.doc->Metric);
    EXPECT_EQ(f.host.viewUpdates, 2);
}

TEST(ResetResults, ClearsResultsButNotSettingsOrViewRequests) {
    DocFixture f;
    f.MakeProfile(300);
    ASSERT_TRUE(f.Load());
    f.doc->WorkingParameters[5].Computed = true;
    f.doc->PrimaryHtps[2].Computed = true;
    f.doc->SweepRa7.Valid = true;
    f.doc->MotifValid[3] = true;
    f.doc->RxqDone = true;
    f.doc->RziCount = 5;
    // A setting, not a result: it must survive ResetResults.
    f.doc->LcCutoffMM = 2.5;
    f.doc->ResetResults();
    EXPECT_FALSE(f.doc->DataLoaded || f.doc->FormRemoved || f.doc->ProfilesFiltered || f.doc->WavinessAvailable);
    EXPECT_FALSE(f.doc->WorkingParameters[5].Computed);
    EXPECT_FALSE(f.doc->PrimaryHtps[2].Computed);
    EXPECT_FALSE(f.doc->SweepRa7.Valid);
    EXPECT_FALSE(f.doc->MotifValid[3]);
    EXPECT_FALSE(f.doc->RxqDone);
    EXPECT_EQ(f.doc->RziCount, 0);
    EXPECT_FALSE(f.doc->RawHighestPeak.Valid);
    EXPECT_EQ(f.doc->RawHighestPeak.Value, 0.0);
    EXPECT_EQ(f.doc->PointCount, 0);
    // Spacing and x extents go back to defaults (1 µm, 10 mm) rather than keeping the last
    // profile's values.
    EXPECT_EQ(f.doc->WorkingSpacingUM, 1.0);
    EXPECT_EQ(f.doc->ProfileXMaxMM, 10.0);
    EXPECT_EQ(f.doc->DisplayXMaxMM, 10.0);
    EXPECT_EQ(f.doc->LcCutoffMM, 2.5);
    // The reset asks the profile view to reset as well.
    EXPECT_TRUE(f.doc->ProfileViewReset);
}

} // namespace
} // namespace rg

namespace rg {
namespace {

// Which identification a load leaves, whatever came before: the file's own (its reader's, which
// may be the file's name), else the text the user set (the settings default "Rugolith" until
// one is typed or read); never the text an earlier file gave.
TEST(LoadPath, AFileWithoutIdentificationShowsTheUsersTextWhateverCameBefore) {
    DocFixture f;
    f.MakeProfile(300);
    // What the wrapped reader reports as the file's identification; empty stands for a format that
    // has none.
    std::string given;  // what the next reader finds in its file; empty: the format has none
    const auto reader = f.doc->services.loadProfileByExtension;
    f.doc->services.loadProfileByExtension = [&](const ProfileLoadRequest& r) {
        // The document clears Identification before every reader call, so no earlier file's text
        // can survive a format that has none.
        EXPECT_EQ(*r.identification, "") << "the reader starts from nothing";
        const bool ok = reader(r);
        *r.identification = given;
        return ok;
    };
    struct Step {
        const char* typed;  // set as the Heading dialog does before the load, when given
        const char* file;
        const char* inFile;
        const char* expected;
    };
    const Step steps[] = {
        {nullptr, "/d/b.csv", "", "Rugolith"},
        {nullptr, "/d/a.twk", "FIRST-PART", "FIRST-PART"},
        {nullptr, "/d/b.csv", "", "Rugolith"},  // as at the start of the session
        {nullptr, "/d/c.csv", "", "Rugolith"},
        {"Lot 4, bench 2", "/d/d.csv", "", "Lot 4, bench 2"},
        {nullptr, "/d/e.csv", "", "Lot 4, bench 2"},
        {nullptr, "/d/f.twk", "SECOND", "SECOND"},
        {nullptr, "/d/g.csv", "", "Lot 4, bench 2"},
        {nullptr, "/d/h.asc", "h.asc", "h.asc"},  // a reader that names the profile after its file
        {nullptr, "/d/g.csv", "", "Lot 4, bench 2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.file);
        // Sets both fields as the Heading dialog would, before the load.
        if (s.typed) f.doc->Identification = f.doc->UserIdentification = s.typed;
        given = s.inFile;
        ASSERT_TRUE(f.Load(s.file));
        EXPECT_EQ(f.doc->Identification, s.expected);
        EXPECT_EQ(f.doc->UserIdentification, s.typed ? s.typed : f.doc->UserIdentification);
    }
    // A refused file leaves no file's text: the user's shows.
    f.profile.accept = false;
    // A refused file falls back to the user's text, even when that text was typed after the last
    // good load (661–663).
    EXPECT_FALSE(f.Load("/d/i.csv"));
    EXPECT_EQ(f.doc->Identification, "Lot 4, bench 2");
    f.doc->Identification = f.doc->UserIdentification = "typed";
    EXPECT_FALSE(f.Load("/d/j.csv"));
    EXPECT_EQ(f.doc->Identification, "typed");
}

} // namespace
} // namespace rg
