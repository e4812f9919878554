// The CSV importer family beyond the fixture table: the sniff order, the questions and what they
// remember, the unit rules, the grid choices and the refusals with their messages.
#include "ImportTestSupport.h"

#include "importers/csv/CsvFields.h"
#include "importers/csv/CsvReaders.h"
#include "importers/support/ImporterDialogs.h"
#include "platform/core/Numbers.h"

#include <cmath>
#include <cstring>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

TEST(CsvSniff, FirstMatchingRuleChoosesTheReader) {
    struct Case {
        const char* line1;
        const char* line2;
        const char* reader;
    } cases[] = {
        {"FILE: and File:\n", "", "ReadXzdCsv"},
        {"x FILE:;y\n", "", "ReadXzdCsv"},
        {"The Halvemark scan\n", "", "ReadHalvemarkAreaCsv"},
        {"\n", "LDBELE: one\n", "ReadLdbeleCsv"},
        {" \n", "LDBELE: one\n", ""},  // line 1 is not empty
        {"Tarnwick_Data 1.0\n", "", "ReadTwkProfile"},
        {"Time/Date,x\n", "", "ReadTimeDateCsv"},
        {"\"File:\", \"a\"\n", "", "ReadProfileCsv"},
        {"Comment,mm\n", "", "ReadUnitPairCsv"},  // any "mm", even inside a word
        {"um,um\n", "", "ReadUnitPairCsv"},
        {"um, um\n", "", "ReadUnitPairCsv"},
        {"X,Z (mm)\n", "", "ReadUnitPairCsv"},  // the unit rule comes first
        {"X,Z\n", "um,um\n", "ReadXzUnitsCsv"},
        {"file:\n", "", ""},  // every test is case-sensitive
        {"0.1,0.2\n", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CsvReaderForLines(c.line1, c.line2), c.reader) << c.line1;
}

TEST(CsvSniff, OnlyTheFirst254CharactersAreLineOne) {
    TempFolder dir;
    // "FILE:" beyond character 254 lands in "line 2": no rule, and no trial reader takes it.
    LoadTarget t(64);
    EXPECT_FALSE(t.Load(dir.Write("long.csv", std::string(260, 'a') + "FILE:,x\n1,2\n")));
    // A word, a comma and "mm": the unit-pair reader refuses it, and nothing else is tried.
    std::string bytes = "Comment,mm\n";
    for (int i = 0; i < 12; ++i) bytes += std::to_string(i) + ";" + std::to_string(i) + "\n";
    LoadTarget u(64);
    EXPECT_FALSE(u.Load(dir.Write("unit.csv", bytes)));
    EXPECT_TRUE(u.host.messages.empty());
}

// Answers the profile length question from a list and records what it showed.
class LengthAnswers final : public ImporterDialogs {
public:
    std::vector<ProfileLengthChoice> answers;
    std::vector<ProfileLengthChoice> shown;
    std::optional<std::string> PickProfile(const std::vector<std::string>&, int) override { return std::nullopt; }
    int SelectDataSet(const std::vector<std::string>&) override { return -1; }
    bool AskProfileLength(ProfileLengthChoice& choice) override {
        shown.push_back(choice);
        if (answers.empty()) return false;
        choice = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    bool ChooseAreaToProfile(const AreaToProfileRequest&, AreaToProfileChoice&) override { return false; }
};

std::string MitutoyoFile(const char* units, double xStep) {
    std::string f = std::string("Mitutoyo\nTitle,T\nRevision,1\nx\n") + units + "\na\nb\nc\n4\n";
    for (int i = 0; i < 4; ++i) f += std::to_string(i * xStep) + "," + std::to_string(i + 1) + ",1\n";
    return f;
}

TEST(MitutoyoCsv, ProfileLengthIsAskedUntilItIsAboveZero) {
    TempFolder dir;
    const auto metric = dir.Write("m.csv", MitutoyoFile("mm,um", 0.0));
    LoadTarget t(64);
    LengthAnswers answers;
    t.context.dialogs = &answers;
    answers.answers = {{0.0, 0}, {0.25, 1}};
    ASSERT_TRUE(t.Load(metric));
    EXPECT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.LastMessage(), "Invalid profile length!");
    ASSERT_EQ(answers.shown.size(), 2u);
    EXPECT_DOUBLE_EQ(answers.shown[0].length, 4.8);  // the stored length in full
    EXPECT_EQ(answers.shown[0].unit, 0);
    EXPECT_DOUBLE_EQ(t.state.lastProfileLengthMM, 6.35);  // 0.25 in
    EXPECT_DOUBLE_EQ(t.spacing, 6.35 * 1000.0 / 4);

    // Inch data: the stored length shown in inches; Cancel refuses.
    const auto inch = dir.Write("i.csv", MitutoyoFile("INCH,UINCH", 0.0));
    LengthAnswers cancel;
    t.context.dialogs = &cancel;
    EXPECT_FALSE(t.Load(inch));
    ASSERT_EQ(cancel.shown.size(), 1u);
    EXPECT_NEAR(cancel.shown[0].length, 6.35 / 25.4, 1e-15);
    EXPECT_EQ(cancel.shown[0].unit, 1);

    // Unattended nothing is asked: the length the dialog would show is taken and logged.
    LoadTarget quiet(64);
    LengthAnswers never;
    quiet.context.dialogs = &never;
    quiet.RunUnattended();
    ASSERT_TRUE(quiet.Load(metric));
    EXPECT_TRUE(never.shown.empty());
    EXPECT_DOUBLE_EQ(quiet.spacing, 4.8 * 1000.0 / 4);
    quiet.state.lastProfileLengthMM = 6.35;
    ASSERT_TRUE(quiet.Load(inch));
    EXPECT_NEAR(quiet.spacing, 6.35 * 1000.0 / 4, 1e-9);
    EXPECT_TRUE(quiet.host.messages.empty());
    EXPECT_EQ(quiet.logged, (std::vector<std::string>{"Unattended load: the profile length 4.800 mm was taken.",
                                                      "Unattended load: the profile length 0.2500 in was taken."}));

    // With a usable x column the spacing follows it, not the previous file's.
    LoadTarget withX(64);
    withX.spacing = 123.0;
    ASSERT_TRUE(withX.Load(dir.Write("x.csv", MitutoyoFile("mm,um", 0.001))));
    EXPECT_NEAR(withX.spacing, 1.0, 1e-12);
    LoadTarget bad(64);
    EXPECT_FALSE(bad.Load(dir.Write("b.csv", MitutoyoFile("mm,nm", 0.0))));
    EXPECT_EQ(bad.LastMessage(), "Invalid data units.");
}

TEST(LdbeleCsv, ThePickOffersTheElementLoadedLast) {
    TempFolder dir;
    std::string file = "\n";
    for (int e = 1; e <= 3; ++e) {
        file += "LDBELE: element " + std::to_string(e) + "\nlabels\n";
        for (int i = 0; i < 6; ++i) file += std::to_string(e) + ".0," + std::to_string(i * 0.01) + ",a,b,c\n";
        file += "\n";
    }
    const auto a = dir.Write("a.csv", file);
    const auto b = dir.Write("b.csv", file);
    LoadTarget t(64);
    t.host.choiceAnswers = {1};
    ASSERT_TRUE(t.Load(a));
    EXPECT_DOUBLE_EQ(t.heights[0], 2000.0);
    EXPECT_EQ(t.state.lastElementIndex, 1);
    // ChooseItem answers its initial index when unscripted: the preselection.
    ASSERT_TRUE(t.Load(a));
    EXPECT_DOUBLE_EQ(t.heights[0], 2000.0);
    ASSERT_TRUE(t.Load(b));
    EXPECT_DOUBLE_EQ(t.heights[0], 1000.0);
    t.host.choiceAnswers = {-1};
    EXPECT_FALSE(t.Load(a));

    // Fewer than five points in the element refuses it.
    LoadTarget few(64);
    EXPECT_FALSE(few.Load(dir.Write("f.csv", "\nLDBELE: x\nl\n1,0,a,b,c\n1,1,a,b,c\n1,2,a,b,c\n1,3,a,b,c\n")));
}

std::string Grid(const std::string& pixels) {
    return "Halvemark,\n" + pixels +
           "\nx-resolution = 2 (um), y-resolution = 3 (um), z-resolution = 0.5 (um)\nlabels\n"
           "1,2,3\n4,5,7\n0,0,9\n";
}

TEST(HalvemarkCsv, ChoicesOfTheGrid) {
    TempFolder dir;
    const auto path = dir.Write("g.csv", Grid("x-pixels = 3, y-pixels = 3"));
    AreaToProfileRequest seen;
    AreaToProfileChoice answer;
    LoadTarget t(64);
    t.context.chooseAreaToProfile = [&](Host&, const AreaToProfileRequest& r, AreaToProfileChoice& c) {
        seen = r;
        EXPECT_EQ(c.mode, 2);  // single profile in x offered first
        c = answer;
        return true;
    };
    answer = {3, 0, 0};  // single profile in y, column 0: brought into 1 … nx
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(seen.heading, "Input File: g.csv");
    EXPECT_EQ(seen.numberOfPoints, 3);
    EXPECT_EQ(seen.numberOfProfiles, 3);
    EXPECT_DOUBLE_EQ(seen.zScaleUm, 2.0);
    EXPECT_DOUBLE_EQ(seen.zResolutionUm, 0.5);
    EXPECT_EQ(t.count, 3);
    EXPECT_DOUBLE_EQ(t.heights[1], 2.0);
    EXPECT_DOUBLE_EQ(t.spacing, 3.0);

    answer = {2, 9, 0};  // single profile in x, row 9 of 3: the last row
    ASSERT_TRUE(t.Load(path));
    EXPECT_DOUBLE_EQ(t.heights[2], 4.5);
    EXPECT_DOUBLE_EQ(t.spacing, 2.0);

    answer = {0, 1, 1};  // rows chained, each levelled on its own
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(t.count, 9);
    EXPECT_NEAR(t.heights[0], 0.0, 1e-12);  // 1, 2, 3 is a straight line
    EXPECT_NEAR(t.heights[4], -1.0 / 6, 1e-12);  // 2, 2.5, 3.5 about its line

    answer = {1, 1, 1};  // columns chained; a cancel after the first keeps its points
    t.host.cancelProgressAfterPumps = 1;
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(t.count, 3);
    EXPECT_DOUBLE_EQ(t.heights[1], 2.0);
    t.host.cancelProgressAfterPumps = -1;
    ASSERT_TRUE(t.Load(path));
    EXPECT_EQ(t.count, 9);

    // A header promising far more than the file holds reads what is there.
    LoadTarget huge(64);
    huge.context.chooseAreaToProfile = t.context.chooseAreaToProfile;
    answer = {1, 1, 1};
    ASSERT_TRUE(huge.Load(dir.Write("h.csv", Grid("x-pixels = 2000000000, y-pixels = 2000000000"))));
    EXPECT_EQ(huge.count, 9);

    // Short fields refuse the file; a spacing not in (um) has its message.
    LoadTarget shortField(64);
    EXPECT_FALSE(shortField.Load(dir.Write("s.csv", Grid("x-pixels =, y-pixels = 3"))));
    LoadTarget units(64);
    std::string mm = Grid("x-pixels = 3, y-pixels = 3");
    mm.replace(mm.find("(um)"), 4, "(mm)");
    EXPECT_FALSE(units.Load(dir.Write("u.csv", mm)));
    EXPECT_EQ(units.LastMessage(), "Spacing not expressed as (um).");
    // Unattended: the single profile in x, row 1, and the log says so.
    LoadTarget quiet(64);
    quiet.RunUnattended();
    ASSERT_TRUE(quiet.Load(path));
    EXPECT_EQ(quiet.count, 3);
    EXPECT_DOUBLE_EQ(quiet.heights[2], 1.5);
    EXPECT_DOUBLE_EQ(quiet.spacing, 2.0);
    EXPECT_TRUE(quiet.host.messages.empty());
    EXPECT_EQ(quiet.logged,
              std::vector<std::string>{"Unattended load: the single profile in X direction, row 1, was taken."});
}

std::string Xzd(const std::string& axes, const std::string& unit, const std::string& pitch) {
    std::string f = "FILE:,x\nDATAAXIS:," + axes + "\nDATAUNIT:," + unit + "\nXPITCH:," + pitch + "\nDATANUM:,2\n";
    return f + (axes.size() > 3 ? "1,0,2.0,0\n2,1,4.0,0\n" : "1,2.0,0\n2,4.0,0\n");
}

// Files of more points than the buffer holds keep the first ones and say so; a length that the
// file states for all its points is spread over all of them, not over those kept.
TEST(CsvPointLimit, CutProfilesSaySoAndKeepTheirSpacing) {
    TempFolder dir;
    AreaToProfileChoice answer;
    const AreaToProfileChooser choose = [&](Host&, const AreaToProfileRequest&, AreaToProfileChoice& c) {
        c = answer;
        return true;
    };
    const auto grid = dir.Write("g.csv", Grid("x-pixels = 3, y-pixels = 3"));
    struct GridCase {
        AreaToProfileChoice choice;
        int limit, count;
        const char* note;
    } gridCases[] = {
        {{2, 1, 1}, 2, 2, "g.csv: profile cut to its first 2 of 3 points."},
        {{3, 1, 1}, 2, 2, "g.csv: profile cut to its first 2 of 3 points."},
        {{0, 1, 1}, 4, 4, "g.csv: profile cut to its first 4 of 9 points."},
        {{1, 1, 1}, 4, 4, "g.csv: profile cut to its first 4 of 9 points."},
        {{0, 1, 1}, 9, 9, ""},
        {{1, 1, 1}, 9, 9, ""},
    };
    for (const GridCase& c : gridCases) {
        LoadTarget t(c.limit);
        t.context.chooseAreaToProfile = choose;
        answer = c.choice;
        ASSERT_TRUE(t.Load(grid)) << c.choice.mode;
        EXPECT_EQ(t.count, c.count) << c.choice.mode;
        EXPECT_EQ(t.context.note, c.note) << c.choice.mode << " " << c.limit;
    }

    LoadTarget mitutoyo(3);
    mitutoyo.RunUnattended();  // the stored length, 4.8 mm, for the file's four points
    ASSERT_TRUE(mitutoyo.Load(dir.Write("m.csv", MitutoyoFile("mm,um", 0.0))));
    EXPECT_EQ(mitutoyo.count, 3);
    EXPECT_DOUBLE_EQ(mitutoyo.spacing, 4.8 * 1000.0 / 4);
    EXPECT_EQ(mitutoyo.context.note, "m.csv: profile cut to its first 3 of 4 points.");

    LoadTarget pairs(2);
    ASSERT_TRUE(pairs.Load(dir.Write("p.csv", "um,um\nx\n0,1\n1,2\n2,3\n")));
    EXPECT_EQ(pairs.count, 2);
    EXPECT_EQ(pairs.context.note, "p.csv: profile cut to its first 2 points.");
    LoadTarget fits(3);
    ASSERT_TRUE(fits.Load(dir.path() / "p.csv"));
    EXPECT_EQ(fits.context.note, "");
}

TEST(XzdCsv, UnitTextsDecideTheFactors) {
    struct Case {
        std::string axes, unit;
        double heightFirst, spacing;
    } cases[] = {
        {"X,Z,D", "mm,um", 2.0, 2.0},
        {"X,Z,D", "MM,UM,", 2.0, 2.0},
        {"X,Z,D", "mm,mm,", 2000.0, 2.0},
        {"X,Z,D", "um,um", 2.0, 0.002},
        {"X,Z,D", "inch,uinch", 2.0 * 0.0254, 0.002 * 25400},
        {"X,Z,D", "uin,uin", 2.0 * 0.0254, 0.002 * 25400 * 1e-6},
        {"Z,D", "uinch,", 2.0 * 0.0254, 0.002 * 25400},
        {"z,d", "um,", 2.0, 2.0},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        LoadTarget t(64);
        ASSERT_TRUE(t.Load(dir.Write("x.csv", Xzd(c.axes, c.unit, "0.002")))) << c.unit;
        EXPECT_NEAR(t.heights[0], c.heightFirst, 1e-12) << c.unit;
        EXPECT_NEAR(t.spacing, c.spacing, 1e-12) << c.unit;
    }
    struct Refusal {
        std::string bytes;
        const char* message;
    } refusals[] = {
        {Xzd("X,Z,D", "mm,nm", "1"), "Invalid data units."},
        {Xzd("Z,D", "mm,", "1"), "Invalid data units."},
        {Xzd("X,Y,D", "mm,um", "1"), "Invalid format. XZD data required."},
        {"FILE:,x\nTitle,t\n", "Unexpected end of file."},
        {"FILE:,x\nDATAAXIS:,Z,D\nDATAUNIT:,um,\n", "Unexpected end of file."},
    };
    for (const Refusal& r : refusals) {
        LoadTarget t(64);
        EXPECT_FALSE(t.Load(dir.Write("r.csv", r.bytes))) << r.bytes;
        EXPECT_EQ(t.LastMessage(), r.message) << r.bytes;
    }
}

// A host that records the initial texts of its prompts and answers from a list.
class PromptHost final : public Host {
public:
    std::vector<std::string> initial;
    std::vector<std::optional<std::string>> answers;

protected:
    Answer DoMessage(const std::string&, Buttons, Icon, const std::string&) override { return Answer::Ok; }
    std::optional<std::string> DoPromptText(const std::string&, const std::string& value, const std::string&) override {
        initial.push_back(value);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    int DoChooseItem(const std::string&, const std::string&, const std::vector<std::string>&, int) override { return -1; }
    void DoSetWaitCursor(bool) override {}
    std::unique_ptr<ProgressWindow> DoCreateProgress() override { return std::make_unique<NullProgressWindow>(); }
    void DoUpdateAllViews() override {}
};

struct PromptLoad {
    PromptHost host;
    ImporterState state;
    ImportContext context{host, state, {}};
    std::vector<double> heights = std::vector<double>(64);
    std::string fileName = "f", identification, date;
    double spacing = 0, tipRadius = 0;
    int count = 0;
    bool tipApplied = false;
    bool Load(const std::filesystem::path& p) {
        return LoadProfileByExtension(p, fileName, heights.data(), spacing, count, identification, date, 64,
                                      tipRadius, tipApplied, false, -1, context);
    }
};

std::string ReadFixture(const char* name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(RUGOLITH_TEST_DATA) + "/importers/csv/" + name, bytes));
    return bytes;
}

TEST(CsvPrompts, DefaultsShowTheStoredValueInFullAndKeepIt) {
    TempFolder dir;
    const auto out1 = dir.Write("o.csv", ReadFixture("out1.csv"));
    PromptLoad load;
    load.state.lastPointSpacingUM = 0.25;
    load.host.answers = {std::string("0.25")};  // OK on the shown default
    ASSERT_TRUE(load.Load(out1));
    EXPECT_EQ(load.host.initial.back(), "0.25");
    EXPECT_DOUBLE_EQ(load.spacing, 0.25);
    load.state.lastPointSpacingUM = 0.1 + 0.2;  // shown with every digit it needs
    load.host.answers = {std::nullopt};
    ASSERT_TRUE(load.Load(out1));
    double shown = 0.0;
    ASSERT_TRUE(ParseDouble(load.host.initial.back(), shown));
    EXPECT_EQ(shown, 0.1 + 0.2);
    load.host.answers = {std::string("0"), std::string("10")};  // not above 0: refused, asked again
    ASSERT_TRUE(load.Load(out1));
    EXPECT_DOUBLE_EQ(load.spacing, 10.0);
    EXPECT_DOUBLE_EQ(load.state.lastPointSpacingUM, 10.0);
    load.state.lastPointSpacingUM = 0.5;
    load.host.answers = {std::nullopt};  // Cancel keeps the stored spacing
    ASSERT_TRUE(load.Load(out1));
    EXPECT_DOUBLE_EQ(load.spacing, 0.5);
    load.host.SetUnattendedPredicate([] { return true; });
    const size_t asked = load.host.initial.size();
    ASSERT_TRUE(load.Load(out1));  // unattended: the stored spacing, nothing asked
    EXPECT_DOUBLE_EQ(load.spacing, 0.5);
    EXPECT_EQ(load.host.initial.size(), asked);

    const auto counted = dir.Write("c.csv", ReadFixture("counted.csv"));
    PromptLoad trace;
    trace.state.lastProfileLengthMM = 0.0125;
    trace.host.answers = {std::string("0.0125")};
    ASSERT_TRUE(trace.Load(counted));
    EXPECT_EQ(trace.host.initial.back(), "0.0125");
    EXPECT_DOUBLE_EQ(trace.spacing, 12.5 / 4);
    trace.host.answers = {std::nullopt};
    EXPECT_FALSE(trace.Load(counted));
}

TEST(CsvFields, ALongFieldIsCutAndTheReadGoesOn) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;  // every field read until the end
    } cases[] = {
        {std::string(254, 'a') + ",b\n", {std::string(254, 'a'), "b"}},
        // The 255th character is dropped; the rest of the field comes as the next one.
        {std::string(254, 'a') + "XYZ,b\n", {std::string(254, 'a'), "YZ", "b"}},
        {std::string(254, 'a') + "X\nb\n", {std::string(254, 'a'), "", "b"}},
        {std::string(600, 'a') + ",b", {std::string(254, 'a'), std::string(254, 'a'), std::string(90, 'a'), "b"}},
    };
    for (const Case& c : cases) {
        CsvCursor in(c.text);
        std::vector<std::string> got;
        std::string field;
        while (in.Next(field)) got.push_back(field);
        EXPECT_EQ(got, c.fields) << c.text.substr(254);
    }
    const std::string text = std::string(254, 'a') + "X,b";
    TextScanner in(text);
    std::string field;
    EXPECT_EQ(ReadCsvField(in, field), FieldEnd::Cut);
    EXPECT_EQ(field, std::string(254, 'a'));
}

// A header field over 254 characters is cut and the reader goes on; only a cut field that the
// reader takes as a number refuses the file.
TEST(CsvFields, LongHeaderFieldsDoNotRefuseTheFile) {
    TempFolder dir;
    const std::string note(340, 'n');
    struct Case {
        const char* fixture;
        const char* find;       // replaced by replacement
        std::string replacement;
        bool loads;
        const char* identification;
        int count;
    } cases[] = {
        {"mitutoyo_x.csv", "Mitutoyo SJ export", note, true, "Mitutoyo CSV data", 3},
        {"xzd_comma.csv", "Revised Date", "Note," + note + "\nRevised Date", true, "Gear flank", 5},
        {"own.csv", "\"Least squares line; Gaussian filter\"", "\"" + note + "\"", true, "Ground shaft", 5},
        // The identification is the cut field: blank, quote and 252 characters, unquoted.
        {"own.csv", "\"Ground shaft\"", "\"" + std::string(300, 'g') + "\"", true, nullptr, 5},
        // A long number in a row is read whole: the number written.
        {"own.csv", "0.250000", "0.25" + std::string(296, '0'), true, "Ground shaft", 5},
        {"mitutoyo_x.csv", "0.0001,200.0", "0.0001" + std::string(300, '0') + ",200.0", true, "Mitutoyo CSV data", 3},
        {"xzd_comma.csv", "-1.0", "-1." + std::string(300, '0'), true, "Gear flank", 5},
    };
    for (const Case& c : cases) {
        std::string bytes = ReadFixture(c.fixture);
        const size_t at = bytes.find(c.find);
        ASSERT_NE(at, std::string::npos) << c.find;
        bytes.replace(at, std::strlen(c.find), c.replacement);
        LoadTarget t(64);
        EXPECT_EQ(t.Load(dir.Write(std::string("long_") + c.fixture, bytes)), c.loads) << c.fixture << " " << c.find;
        if (!c.loads) continue;
        EXPECT_EQ(t.count, c.count) << c.fixture;
        EXPECT_EQ(t.identification, c.identification ? std::string(c.identification) : std::string(252, 'g'));
        EXPECT_TRUE(t.host.messages.empty()) << c.fixture;
    }
}

TEST(CsvFields, OwnCsvUnitsAndAFileCutShort) {
    TempFolder dir;
    LoadTarget t(64);
    std::string own = ReadFixture("own.csv");
    own.replace(own.find("\"Ground shaft\""), 14, std::string(253, 'g'));
    ASSERT_TRUE(t.Load(dir.Write("own.csv", own)));
    EXPECT_EQ(t.identification, std::string(253, 'g'));

    // Heights in millimetres, and a file cut short.
    std::string mm = ReadFixture("own.csv");
    mm.replace(mm.find("\"mm\", \"um\""), 10, "\"mm\", \"mm\"");
    ASSERT_TRUE(t.Load(dir.Write("mm.csv", mm)));
    EXPECT_DOUBLE_EQ(t.heights[0], 1000.0);
    const std::string cut = ReadFixture("own.csv");
    EXPECT_FALSE(t.Load(dir.Write("cut.csv", cut.substr(0, cut.find("0.003000")))));
}

TEST(RufFile, MetricDataRequired) {
    TempFolder dir;
    LoadTarget t(64);
    EXPECT_FALSE(t.Load(dir.Write("r.ruf", "Roughness Data\na\nb\nc\nX (in) Z (uin)\n-\n0 1\n1 2\n")));
    EXPECT_EQ(t.LastMessage(), "Metric data required.");
    LoadTarget other(64);
    EXPECT_FALSE(other.Load(dir.Write("o.ruf", "Waviness\n")));
    EXPECT_TRUE(other.host.messages.empty());
}

} // namespace
} // namespace rg
