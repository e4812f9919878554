/*
 * Tests the extension dispatcher. The first tests check the real profile extension table: each
 * extension's reader chain in order, the separate chain used when a record index is given, the
 * options that shared readers carry, and the open-file filter text. The routing tests copy that
 * table and swap every reader for a spy bound by name to a slot. This lets LoadProfileByExtension
 * be watched trying readers in order, stopping at the first that accepts, passing on the record
 * index, and then checking and rewriting the result. The last tests build small route tables by
 * hand to check cut and decimation notes, and that a refusal naming its cause ends the chain with
 * exactly one message.
 */
#include "ImportTestSupport.h"

#include "importers/support/PointListOutput.h"
#include "importers/support/WholeRecords.h"

#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <limits>
#include <map>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// One expected table row. readersForRecord is the chain expected when the record index is zero or
// more.
struct ExpectedRoute {
    const char* extension;
    std::vector<std::string> readers;
    std::vector<std::string> readersForRecord;  // empty: same as readers
};

// Each extension with its readers in the order they must be tried.
const std::vector<ExpectedRoute>& Expected() {
    // Rows are in table order, because the test compares row i with table entry i. ".XLS" and
    // ".RTF" expect empty chains, so loading them tries no reader.
    static const std::vector<ExpectedRoute> routes = {
        {".PRF", {"ReadProfileViewFile", "ReadPrfFile", "ReadPcdFile", "ReadRecordsProfile"}, {}},
        {".RUF", {"ReadRufFile"}, {}},
        {".QR4", {"ReadQr4File"}, {}},
        {".MOD", {"ReadModFile"}, {}},
        {".PR", {"ReadPrFile"}, {}},
        {".NDS", {"ReadNdsFile"}, {}},
        {".VXF", {"ReadVxfFile"}, {}},
        {".XLS", {}, {}},
        {".ZPX", {"ReadZpxFile"}, {}},
        {".PCD", {"ReadPcdFile"}, {}},
        {".PDI", {"ReadTracedProfileFile"}, {}},
        {".XML", {"ReadXmlProfileFile"}, {}},
        {".MES", {"ReadMesFile"}, {}},
        {".RST", {"ReadRstFile"}, {}},
        {".RTF", {}, {}},
        {".STR", {"ReadStrFile"}, {}},
        {".SIP", {"ReadSipFile"}, {}},
        {".IST", {"ReadIstFile"}, {}},
        {".TX1", {"ReadTxLengthFile"}, {}},
        {".TX2", {"ReadTxLengthFile"}, {}},
        {".TXT",
         {"ReadHeaderCsvFile", "ReadCellViewFile", "ReadS1c1File", "ReadPointCountFile", "ReadMmSemicolonFile",
          "ReadFeatureDataFile", "ReadLinearContourFile", "ReadZxTextFile", "ReadTxtpdaFile", "ReadXyzuvwrFile",
          "ReadEvalLengthFile", "ReadProfileHeaderFile", "ReadProfilesOfFileText", "ReadQuendalTextFile",
          "ReadPaFile", "ReadDateTimeMmFile", "ReadProfilePlotDataFile", "ReadLtScanFile", "ReadDistanceUmFile",
          "ReadCommaPairsFile", "ReadTabPairsFile", "ReadDecimalCommaFile", "ReadXactFile", "ReadRadiusFile",
          "ReadThreeColumnFile", "ReadGenericTextFile"},
         {}},
        {".YNZ", {"ReadYnzFile"}, {}},
        {".RSF", {"ReadFeatureDataFile"}, {}},
        {".OUT", {"ReadFeatureDataFile"}, {}},
        {".NC", {"ReadNcFile"}, {}},
        {".DAT",
         {"ReadPHeaderDatFile", "ReadDatWithHdrFile", "ReadFeatureDataFile", "ReadCommaPairsFile",
          "ReadUnitKeywordFile", "ReadPointsSpacingFile", "ReadDatCsvFile"},
         {"ReadUnitKeywordFile"}},
        {".DIR", {"PickDirProfile"}, {"ReadDirProfile"}},
        {".HFM", {"ReadHfmTestPlanFile", "ReadHfmCsvFile"}, {}},
        {".HWP", {"ReadHwpFile"}, {}},
        {".PIP", {"ReadPipFile"}, {}},
        {".PRO", {"ReadProBinaryFile", "ReadProFile", "ReadProFallbackFile"}, {}},
        {".ASC", {"ReadAscFileFormatFile", "ReadAscTwoColumnFile", "ReadAscThreeColumnFile"}, {}},
        {".SDF", {"ReadSdfProfile"}, {}},
        {".TWK", {"ReadTwkProfile"}, {}},
        {".TWKH", {"ReadTwkhProfile"}, {}},
        {".PRA", {"ReadPraFile"}, {}},
        {".TEN", {"ReadVentaroTenProfile"}, {"ReadVentaroTenProfileAt"}},
        {".SIX", {"ReadVentaroTenProfile"}, {"ReadVentaroTenProfileAt"}},
        {".STP", {"ReadVentaroProfile"}, {}},
        {".HDR", {"ReadHdrFile"}, {}},
        {".CSV", {"ImportCsvProfile"}, {}},
        {".XY", {"ReadXyFile"}, {}},
        {".YZ", {"ReadYzFile"}, {}},
        {".SMD", {"ReadSmdFile", "ReadSmdAliconaFile"}, {}},
    };
    return routes;
}

// Reader names of a chain. A null list gives an empty vector, so it compares equal to an expected
// chain with no readers.
std::vector<std::string> Names(const std::vector<ReaderEntry>* entries) {
    std::vector<std::string> names;
    if (entries)
        for (const ReaderEntry& e : *entries) names.emplace_back(e.name);
    return names;
}

TEST(Dispatcher, TableHoldsEveryExtensionWithItsReadersInOrder) {
    const auto& table = ProfileExtensionTable();
    ASSERT_EQ(table.size(), 44u);
    ASSERT_EQ(Expected().size(), 44u);
    for (size_t i = 0; i < table.size(); ++i) {
        const ExpectedRoute& e = Expected()[i];
        EXPECT_EQ(table[i].extension, e.extension);
        // -1 asks for the chain without a record. 3 stands for any record index of zero or more,
        // which must give readersForRecord when that list is not empty.
        EXPECT_EQ(Names(ReadersForExtension(table, e.extension, -1)), e.readers) << e.extension;
        const auto& withIndex = e.readersForRecord.empty() ? e.readers : e.readersForRecord;
        EXPECT_EQ(Names(ReadersForExtension(table, e.extension, 3)), withIndex) << e.extension;
    }
}

TEST(Dispatcher, ReaderOptionsOfTheSharedReaders) {
    const auto& table = ProfileExtensionTable();
    // Returns the entry with this name in the chain chosen for ext and index, or nullptr when the
    // chain has no such name.
    auto find = [&](const char* ext, int index, const char* name) -> const ReaderEntry* {
        for (const ReaderEntry& e : *ReadersForExtension(table, ext, index))
            if (e.name == name) return &e;
        return nullptr;
    };
    // ReadCommaPairsFile appears under both ".TXT" and ".DAT" with different height factors, so
    // options belong to each table entry, not to the reader function.
    EXPECT_EQ(find(".TXT", -1, "ReadCommaPairsFile")->options.heightFactor, 1.0);
    EXPECT_EQ(find(".DAT", -1, "ReadCommaPairsFile")->options.heightFactor, 1000.0);
    EXPECT_FALSE(find(".TXT", -1, "ReadDistanceUmFile")->options.hasSeparator);
    EXPECT_FALSE(find(".TXT", -1, "ReadTabPairsFile")->options.hasSeparator);
    EXPECT_TRUE(find(".TXT", -1, "ReadFeatureDataFile")->options.stylusForm);
    EXPECT_TRUE(find(".TXT", -1, "ReadThreeColumnFile")->options.stylusForm);
    EXPECT_TRUE(find(".RSF", -1, "ReadFeatureDataFile")->options.stylusForm);
    EXPECT_TRUE(find(".DAT", -1, "ReadFeatureDataFile")->options.stylusForm);
}

TEST(Dispatcher, OpenFileFilterText) {
    const std::string patterns =
        "*.prf;*.ruf;*.qr4;*.mod;*.pr;*.nds;*.vxf;*.xls;*.zpx;*.pcd;*.pdi;*.xml;*.mes;*.rst;*.rtf;*.str;*.sip;"
        "*.ist;*.tx1;*.tx2;*.txt;*.ynz;*.rsf;*.out;*.nc;*.dat;*.dir;*.hfm;*.hwp;*.pip;*.pro;*.asc;*.sdf;*.twk;"
        "*.twkh;*.pra;*.ten;*.six;*.stp;*.hdr;*.csv;*.xy;*.yz;*.smd";
    // Patterns follow table order in lower case. They are given once inside the description and
    // once as the filter, and "All Files" comes last.
    EXPECT_EQ(BuildOpenFileFilter(), "Profile Files (" + patterns + ")|" + patterns + "|All Files (*.*)|*.*||");
}

// Spy readers: each records its name and then does what the test asks of it.
struct Spy {
    // Names of the spies called, in call order, for comparison with an expected chain.
    static inline std::vector<std::string> calls;
    // accepts[name] makes an unlisted name map to false, so by default every spy refuses.
    static inline std::map<std::string, bool> accepts;
    // spacing, count and height are what an accepting spy writes into the call.
    static inline double spacing = 1.0;
    static inline int count = 5;
    static inline double height = 1.0;
    // recordIndex seen by the latest spy call.
    static inline int lastRecordIndex = -99;
};

// A spy bound to a name through a small table of slots.
constexpr int kSlots = 96;
// Name of the reader each slot stands for, filled in by BuildSpyRoutes.
std::string g_slotNames[kSlots];
// A plain function pointer carries no data, so each slot N needs its own instantiation to know
// which name it records.
template <int N>
bool SpyRead(ProfileReadCall& call) {
    Spy::calls.push_back(g_slotNames[N]);
    Spy::lastRecordIndex = call.recordIndex;
    if (!Spy::accepts[g_slotNames[N]]) {
        // The count of 99 left behind lets the tests check that the dispatcher clears outputs
        // after a refusal; the routing test expects count 0.
        call.count = 99;  // a refusing reader may leave outputs behind
        return false;
    }
    call.spacing = Spy::spacing;
    call.count = Spy::count;
    // Writing stops at maxPoints, so a stated count of 101 against a capacity of 100 writes 100
    // heights but still reports 101.
    for (int i = 0; i < Spy::count && i < call.maxPoints; ++i) call.heights[i] = Spy::height;
    // The commas give the dispatcher's comma-to-semicolon rule something to rewrite.
    call.identification = "a,b,c";
    call.date = "1,2";
    call.tipRadius = 0.002;
    return true;
}

template <int... I>
constexpr std::array<ProfileReader, sizeof...(I)> MakeSpies(std::integer_sequence<int, I...>) {
    // Expands to {&SpyRead<0>, ..., &SpyRead<95>}, one spy per slot.
    return {&SpyRead<I>...};
}

std::vector<ExtensionRoute> BuildSpyRoutes() {
    // Built once, because the function pointers never change.
    static const auto spies = MakeSpies(std::make_integer_sequence<int, kSlots>{});
    // A copy of the real table, so extension order, chains and options stay as they are and only
    // the read pointers change.
    std::vector<ExtensionRoute> routes = ProfileExtensionTable();
    std::map<std::string, int> slotOf;
    for (ExtensionRoute& r : routes) {
        // Both chains share the name map, so a name in either chain keeps one slot.
        for (auto* list : {&r.readers, &r.readersForRecord}) {
            for (ReaderEntry& e : *list) {
                const std::string name(e.name);
                if (!slotOf.count(name)) {
                    // Slots are handed out in first-seen order: the four ".PRF" readers take slots
                    // 0 to 3.
                    const int slot = static_cast<int>(slotOf.size());
                    // Past 96 names the test fails, and the entry keeps its real reader.
                    if (slot >= kSlots) ADD_FAILURE() << "more reader names than spy slots";
                    if (slot >= kSlots) continue;
                    slotOf[name] = slot;
                    g_slotNames[slot] = name;
                }
                e.read = spies[static_cast<size_t>(slotOf[name])];
            }
        }
    }
    return routes;
}

class DispatcherRouting : public ::testing::Test {
protected:
    // The Spy state is static and outlives each test, so it is reset before each one.
    void SetUp() override {
        Spy::calls.clear();
        Spy::accepts.clear();
        Spy::spacing = 1.0;
        Spy::count = 5;
        Spy::height = 1.0;
        routes = BuildSpyRoutes();
    }
    // The "/nowhere/" path names no real file. Spies never open files, so only the name steers the
    // dispatcher.
    bool Load(const std::string& name, int recordIndex = -1) {
        return LoadProfileByExtension(routes, "/nowhere/" + name, t.fileName, t.heights.data(), t.spacing, t.count,
                                      t.identification, t.date, t.limit, t.tipRadius, t.tipApplied, false,
                                      recordIndex, t.context);
    }
    std::vector<ExtensionRoute> routes;
    // Room for 100 heights: a count of 100 is accepted below and 101 refused.
    LoadTarget t{100};
};

TEST_F(DispatcherRouting, EveryExtensionTriesItsChainInOrder) {
    for (const ExpectedRoute& e : Expected()) {
        for (int index : {-1, 2}) {
            Spy::calls.clear();
            std::string ext = e.extension;
            // Loads "profile.prf" and the like, so the test also covers lower-case extensions.
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // No spy accepts, so the whole chain must be tried and the load must fail.
            EXPECT_FALSE(Load("profile" + ext, index));
            const auto& expected = (index >= 0 && !e.readersForRecord.empty()) ? e.readersForRecord : e.readers;
            EXPECT_EQ(Spy::calls, expected) << e.extension << " index " << index;
            EXPECT_EQ(t.count, 0);
        }
    }
}

TEST_F(DispatcherRouting, CaseOfNameAndExtensionDoesNotMatter) {
    for (const char* name : {"PROFILE.prf", "profile.PRF", "Profile.Prf"}) {
        Spy::calls.clear();
        Load(name);
        // 4 is the length of the ".PRF" chain.
        EXPECT_EQ(Spy::calls.size(), 4u) << name;
        EXPECT_EQ(Spy::calls.front(), "ReadProfileViewFile");
    }
}

// Only the whole last extension matches. ".twkh" does not fall back to ".twk", "a.as" is no prefix
// match for ".asc", and "a.twk.bak" ends in an extension outside the table.
TEST_F(DispatcherRouting, WholeExtensionDecides) {
    Load("a.twkh");
    EXPECT_EQ(Spy::calls, std::vector<std::string>{"ReadTwkhProfile"});
    Spy::calls.clear();
    EXPECT_FALSE(Load("noextension"));
    EXPECT_FALSE(Load("a.as"));
    EXPECT_FALSE(Load("a.twk.bak"));
    EXPECT_TRUE(Spy::calls.empty());
}

TEST_F(DispatcherRouting, FirstAcceptingReaderEndsTheChain) {
    Spy::accepts["ReadProFile"] = true;
    EXPECT_TRUE(Load("x.pro"));
    // ReadProBinaryFile refuses first, and ReadProFallbackFile is never reached.
    EXPECT_EQ(Spy::calls, (std::vector<std::string>{"ReadProBinaryFile", "ReadProFile"}));
    Spy::calls.clear();
    Spy::accepts["ReadProBinaryFile"] = true;
    EXPECT_TRUE(Load("x.pro"));
    EXPECT_EQ(Spy::calls, std::vector<std::string>{"ReadProBinaryFile"});
}

TEST_F(DispatcherRouting, RecordIndexReachesTheReader) {
    Spy::accepts["ReadUnitKeywordFile"] = true;
    // With index 4, ".DAT" uses its record chain, which holds only ReadUnitKeywordFile.
    EXPECT_TRUE(Load("x.dat", 4));
    EXPECT_EQ(Spy::calls, std::vector<std::string>{"ReadUnitKeywordFile"});
    EXPECT_EQ(Spy::lastRecordIndex, 4);
}

TEST_F(DispatcherRouting, CommasBecomeSemicolonsAndTipIsReset) {
    Spy::accepts["ReadTwkProfile"] = true;
    EXPECT_TRUE(Load("x.twk"));
    // The spy wrote "a,b,c" and "1,2"; the dispatcher stored them with semicolons.
    EXPECT_EQ(t.identification, "a;b;c");
    EXPECT_EQ(t.date, "1;2");
    EXPECT_EQ(t.count, 5);
    // A reader without tip data leaves the no-radius value, whatever the last file had.
    t.tipRadius = 0.7;
    t.tipApplied = true;
    Spy::accepts.clear();
    // ".XLS" has no readers, so no reader sets the tip. The load still resets it to -1 and not
    // applied.
    EXPECT_FALSE(Load("x.xls"));
    EXPECT_EQ(t.tipRadius, -1.0);
    EXPECT_FALSE(t.tipApplied);
    EXPECT_TRUE(t.host.messages.empty());
}

TEST_F(DispatcherRouting, UnusableProfilesAreRefusedAfterTheCommaRule) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double spacing; int count; double height; };
    // Refused cases are spacing zero, negative, NaN or infinite, counts 0, 1, negative or above
    // the capacity of 100, and NaN or infinite heights.
    const Case cases[] = {{0.0, 5, 1}, {-1.0, 5, 1}, {nan, 5, 1}, {inf, 5, 1}, {1.0, 0, 1},
                          {1.0, 1, 1}, {1.0, -3, 1}, {1.0, 101, 1}, {1.0, 5, nan}, {1.0, 5, inf}};
    Spy::accepts["ReadSdfProfile"] = true;
    for (const Case& c : cases) {
        Spy::spacing = c.spacing;
        Spy::count = c.count;
        Spy::height = c.height;
        t.identification = "x";
        EXPECT_FALSE(Load("x.sdf")) << c.spacing << " " << c.count << " " << c.height;
        // The identification is rewritten even when the profile is refused, so the comma rule runs
        // before the check.
        EXPECT_EQ(t.identification, "a;b;c");
        EXPECT_EQ(t.count, 0);
    }
    // The smallest accepted edge: a count equal to the capacity, with negative heights allowed.
    Spy::spacing = 0.5;
    Spy::count = 100;
    Spy::height = -3.0;
    EXPECT_TRUE(Load("x.sdf"));
    EXPECT_EQ(t.count, 100);
}

TEST(Dispatcher, ReadersNotBuiltYetRefuseSilently) {
    TempFolder dir;
    LoadTarget t(100);
    // A first byte other than "0" or "1" is no PRF variant: the PRF reader passes it on silently.
    for (const char* name : {"a.prf", "a.txt", "a.dat", "a.xls", "a.rtf", "a.csv"}) {
        // Per the comment above, a first byte of "2" is no PRF variant. The same text is written
        // under each extension, and every real chain must refuse it without a message.
        const auto p = dir.Write(name, "2 1\n3 4\n5 6\n");
        EXPECT_FALSE(t.Load(p)) << name;
    }
    EXPECT_TRUE(t.host.messages.empty());
}

// Readers of a chain of their own: one that finds points that are not numbers, one that takes
// any file, one that takes none.
bool FindsInvalidPoints(ProfileReadCall& call) { return RefuseInvalidPoints(call, 2, 7); }
// Accepts anything as three points with heights 0, 1 and 2 at spacing 1.
bool TakesAnyFile(ProfileReadCall& call) {
    for (int i = 0; i < 3; ++i) call.heights[i] = i;
    call.count = 3;
    call.spacing = 1.0;
    return true;
}
bool TakesNoFile(ProfileReadCall&) { return false; }

bool CutsKnowingTheTotal(ProfileReadCall& call) {
    NotePointLimit(call, 1500000, 3);
    return TakesAnyFile(call);
}
bool CutsWithoutCounting(ProfileReadCall& call) {
    NoteCutAtLimit(call, 3);
    return TakesAnyFile(call);
}
bool Decimates(ProfileReadCall& call) {
    NotePointLimit(call, 7, 3, 3);
    return TakesAnyFile(call);
}
// The cut note of a refusing reader must not survive: the ".NEXT" case expects an empty note after
// TakesAnyFile accepts.
bool CutsThenRefuses(ProfileReadCall& call) {
    NotePointLimit(call, 9, 3);
    return false;
}

TEST(Dispatcher, ACutOrDecimatedProfileIsLoggedAndNoted) {
    const std::vector<ExtensionRoute> routes = {
        {".CUT", {{"CutsKnowingTheTotal", &CutsKnowingTheTotal}}, {}},
        {".RUN", {{"CutsWithoutCounting", &CutsWithoutCounting}}, {}},
        {".DEC", {{"Decimates", &Decimates}}, {}},
        {".NEXT", {{"CutsThenRefuses", &CutsThenRefuses}, {"TakesAnyFile", &TakesAnyFile}}, {}},
    };
    struct Case {
        const char* name;
        const char* note;
    } cases[] = {
        {"a.cut", "a.cut: profile cut to its first 3 of 1500000 points."},
        {"b.run", "b.run: profile cut to its first 3 points."},
        {"c.dec", "c.dec: profile decimated to 3 of 7 points (one in 3 kept)."},
        {"d.next", ""},  // the reader that took the file cut nothing
    };
    for (const Case& c : cases) {
        LoadTarget t(10);
        std::vector<std::string> logged;
        // Notes go to the unattended log, not to host messages.
        t.host.SetUnattendedLog([&](const std::string& text) { logged.push_back(text); });
        ASSERT_TRUE(LoadProfileByExtension(routes, std::string("/nowhere/") + c.name, t.fileName, t.heights.data(),
                                           t.spacing, t.count, t.identification, t.date, t.limit, t.tipRadius,
                                           t.tipApplied, false, -1, t.context))
            << c.name;
        EXPECT_EQ(t.context.note, c.note);
        EXPECT_TRUE(t.host.messages.empty());
        // An empty note means nothing was logged.
        EXPECT_EQ(logged, *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{}) << c.name;
    }
}

bool RefusesALine(ProfileReadCall& call) {
    const std::string_view text = "1\n2\nn/a\n4\n";
    return RefuseNotANumber(call, text, text.substr(4, 3));
}

// A reader that found its layout and a fault in it is the answer of the load: a later reader of
// the chain, which would take the file otherwise, is not tried.
TEST(Dispatcher, ARefusalForItsCauseEndsTheSearch) {
    const std::vector<ExtensionRoute> routes = {
        {".ONE", {{"FindsInvalidPoints", &FindsInvalidPoints}, {"TakesAnyFile", &TakesAnyFile}}, {}},
        {".TWO", {{"FindsInvalidPoints", &FindsInvalidPoints}, {"TakesNoFile", &TakesNoFile}}, {}},
        {".THREE", {{"RefusesALine", &RefusesALine}, {"TakesAnyFile", &TakesAnyFile}}, {}},
        {".FOUR", {{"TakesNoFile", &TakesNoFile}, {"TakesAnyFile", &TakesAnyFile}}, {}},
    };
    auto load = [&](LoadTarget& t, const char* name) {
        return LoadProfileByExtension(routes, std::string("/nowhere/") + name, t.fileName, t.heights.data(), t.spacing,
                                      t.count, t.identification, t.date, t.limit, t.tipRadius, t.tipApplied, false, -1,
                                      t.context);
    };
    // FindsInvalidPoints refuses with a cause, so neither the accepting TakesAnyFile in ".ONE" nor
    // TakesNoFile in ".TWO" changes the result; both loads give the same single message.
    for (const char* name : {"a.one", "b.two"}) {
        LoadTarget refused(10);
        EXPECT_FALSE(load(refused, name));
        EXPECT_EQ(refused.count, 0);
        ASSERT_EQ(refused.host.messages.size(), 1u);
        EXPECT_EQ(refused.host.messages[0].text,
                  std::string("Could not load ") + name + ": 2 of its 7 points are not valid numbers (missing points).");
    }
    LoadTarget line(10);
    EXPECT_FALSE(load(line, "c.three"));
    ASSERT_EQ(line.host.messages.size(), 1u);
    EXPECT_EQ(line.host.messages[0].text, "c.three: line 3: \"n/a\" is not a number.");
    // The next load starts without the finding of this one; a silent refusal still hands on.
    EXPECT_TRUE(load(line, "d.four"));
    EXPECT_EQ(line.count, 3);
    EXPECT_EQ(line.host.messages.size(), 1u);
}

} // namespace
} // namespace rg
