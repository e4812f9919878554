// The Ventaro 6/10 readers: the compacted directory and its list texts, the pick and its memory,
// the counters, header checks and unattended loads.
#include "FormatBuilders.h"
#include "ImportTestSupport.h"

#include "importers/support/ImporterDialogs.h"
#include "importers/binary/VentaroReader.h"

#include <algorithm>
#include <limits>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;
using test::VentaroFile;

// Records what the pick shows and answers with the entry at a position.
class VentaroPickRecorder final : public ImporterDialogs {
public:
    // Copies of what the last PickProfile call received, kept for the tests to inspect after a
    // load.
    std::vector<std::string> entries;
    // Holds -2 until a pick is shown.
    int preselect = -2;
    int picks = 0;
    int answer = 0;  // -1: Cancel
    std::optional<std::string> PickProfile(const std::vector<std::string>& e, int p) override {
        entries = e;
        preselect = p;
        ++picks;
        // Any answer outside the list, not only -1, returns no entry, which the load takes as
        // Cancel.
        if (answer < 0 || answer >= static_cast<int>(e.size())) return std::nullopt;
        return e[static_cast<size_t>(answer)];
    }
    // The other dialogs decline at once.
    int SelectDataSet(const std::vector<std::string>&) override { return -1; }
    bool AskProfileLength(ProfileLengthChoice&) override { return false; }
    bool ChooseAreaToProfile(const AreaToProfileRequest&, AreaToProfileChoice&) override { return false; }
};

// Every slot gets F 0.25, length 4 and scale 2, so the tests expect a spacing of 0.25 × 4 × 1000
// over one less than the sample count, and heights of samples over 2; the identification repeats
// the description so a load shows which slot it read.
VentaroFile::Slot MakeSlot(const std::string& description, std::vector<std::int16_t> samples) {
    VentaroFile::Slot s;
    s.description = description;
    s.second = "second";
    s.identification = description;
    s.date = "10.10.2020";
    s.f = 0.25f;
    s.length = 4;
    s.scale = 2.0f;
    s.samples = std::move(samples);
    return s;
}

// The middle slot is marked deleted, so the directory lists two entries, first and third, and
// listed position 1 is slot 2.
VentaroFile ThreeSlots(const ventaro::Layout& layout) {
    VentaroFile f;
    f.layout = &layout;
    f.slots = {MakeSlot("first", {2, 4, 6}), MakeSlot("second", {8, 10}), MakeSlot("third", {20, 22, 24, 26})};
    f.slots[1].deleted = true;
    return f;
}

// Wires the recorder in as the load's dialogs; limit is the point limit handed to LoadTarget, and
// record -1 leaves the choice to the pick.
struct VentaroLoad {
    explicit VentaroLoad(int limit = 4096) : t(limit) { t.context.dialogs = &pick; }
    bool Load(const std::filesystem::path& path, int record = -1) { return t.Load(path, record); }
    VentaroPickRecorder pick;
    LoadTarget t;
};

TEST(VentaroReader, DeletedEntriesDropOutOfTheNumberedList) {
    TempFolder dir;
    const auto path = dir.Write("d.stp", ThreeSlots(ventaro::kStp).Bytes());
    VentaroLoad v;
    v.pick.answer = 1;
    ASSERT_TRUE(v.Load(path));
    ASSERT_EQ(v.pick.entries.size(), 2u);
    // The listed description is padded with blanks to 62 characters: "third" plus 57.
    const std::string description = std::string("third") + std::string(57, ' ');
    EXPECT_EQ(v.pick.entries[1], " 2: \t" + description + " \tsecond ");
    EXPECT_EQ(v.pick.entries[0].substr(0, 10), " 1: \tfirst");
    // The second listed entry is slot 2.
    EXPECT_EQ(v.t.count, 4);
    // The first sample 20 over the scale 2 gives 10; four samples over a length of 0.25 × 4 × 1000
    // give three steps of 1000/3.
    EXPECT_DOUBLE_EQ(v.t.heights[0], 10.0);
    EXPECT_DOUBLE_EQ(v.t.spacing, 1000.0 / 3.0);
    EXPECT_EQ(v.t.identification, "third");
}

TEST(VentaroReader, ThePickRemembersTheEntryOfTheSameFile) {
    TempFolder dir;
    const auto first = dir.Write("a.ten", ThreeSlots(ventaro::kTen).Bytes());
    const auto other = dir.Write("b.ten", ThreeSlots(ventaro::kTen).Bytes());
    ImporterState state;
    auto load = [&](const std::filesystem::path& p, int answer) {
        VentaroLoad v;
        // The state is copied in before and out after each load, as it would persist between
        // loads.
        v.t.context.state = state;
        v.pick.answer = answer;
        const bool ok = v.Load(p);
        state = v.t.context.state;
        return std::make_pair(ok, v.pick.preselect);
    };
    // A file met for the first time is offered with entry 0 preselected, and the pick of 1 is
    // remembered for that path.
    EXPECT_EQ(load(first, 1), std::make_pair(true, 0));
    EXPECT_EQ(load(first, 0), std::make_pair(true, 1));   // offered again with the entry chosen
    EXPECT_EQ(load(other, 1), std::make_pair(true, 0));   // another file starts at the first
    EXPECT_EQ(load(other, -1), std::make_pair(false, 1)); // Cancel reads nothing
    EXPECT_EQ(state.lastStpPick.path, "");                // each variant keeps its own memory
}

TEST(VentaroReader, CountersCountTheCompactedDirectory) {
    TempFolder dir;
    EXPECT_EQ(CountStpProfiles(dir.Write("c.stp", ThreeSlots(ventaro::kStp).Bytes())), 2);
    EXPECT_EQ(CountTenProfiles(dir.Write("c.ten", ThreeSlots(ventaro::kTen).Bytes())), 2);

    // Every entry reads as 'A' and none is the end mark; one is marked deleted, so the count is
    // the whole directory less that one.
    std::string noMark(ventaro::DirectoryBytes(ventaro::kStp), 'A');
    noMark[5 * ventaro::kEntryBytes] = static_cast<char>(ventaro::kDeletedEntry);
    EXPECT_EQ(CountStpProfiles(dir.Write("full.stp", noMark)), 69);
    std::string tenFull(ventaro::DirectoryBytes(ventaro::kTen), 'A');
    // With no entry deleted the whole ten directory counts.
    EXPECT_EQ(CountTenProfiles(dir.Write("full.ten", tenFull)), 66);

    std::string empty = noMark;
    // The end mark in the first entry empties the directory even though entries follow it.
    empty[0] = static_cast<char>(ventaro::kEndOfDirectory);
    EXPECT_EQ(CountStpProfiles(dir.Write("empty.stp", empty)), 0);
    // A file cut short of its directory and a file that does not exist both count 0.
    EXPECT_EQ(CountStpProfiles(dir.Write("short.stp", noMark.substr(0, 5599))), 0);
    EXPECT_EQ(CountStpProfiles(dir.path() / "missing.stp"), 0);

    // An empty directory offers nothing and loads nothing.
    VentaroLoad v;
    EXPECT_FALSE(v.Load(dir.Write("e.stp", empty)));
    EXPECT_EQ(v.pick.picks, 0);
}

TEST(VentaroReader, HeadersThatCannotHoldAProfileAreRefused) {
    TempFolder dir;
    struct Case {
        const char* what;
        void (*change)(VentaroFile::Slot&);
        const char* message = "";  // the one message, or none
    } cases[] = {
        {"one sample", [](VentaroFile::Slot& s) { s.samples = {5}; }},
        {"negative count", [](VentaroFile::Slot& s) { s.samplesField = -3; }},
        {"more samples than the slot holds", [](VentaroFile::Slot& s) { s.samplesField = 1990; }},
        {"scale 0", [](VentaroFile::Slot& s) { s.scale = 0.0f; },
         "the scale at byte 6486 \"0\" cannot divide the samples."},
        {"scale nan", [](VentaroFile::Slot& s) { s.scale = std::numeric_limits<float>::quiet_NaN(); },
         "the scale at byte 6486 \"nan\" is not a finite number."},
        {"F infinite", [](VentaroFile::Slot& s) { s.f = std::numeric_limits<float>::infinity(); },
         "F at byte 6482 \"inf\" is not a finite number."},
    };
    // Each case changes one header field of a lone valid slot, and each must be refused.
    for (const Case& c : cases) {
        VentaroFile f;
        f.slots = {MakeSlot("only", {1, 2, 3})};
        c.change(f.slots[0]);
        VentaroLoad v;
        EXPECT_FALSE(v.Load(dir.Write("h.stp", f.Bytes()))) << c.what;
        // A case with an empty message must be refused without any message.
        EXPECT_EQ(v.t.host.messages.size(), *c.message ? 1u : 0u) << c.what;
        EXPECT_EQ(v.t.LastMessage(), c.message) << c.what;
    }
    // Samples cut off by the end of the file.
    VentaroFile f;
    f.slots = {MakeSlot("only", {1, 2, 3})};
    const std::string bytes = f.Bytes();
    VentaroLoad cut;
    // The cut leaves only 4 bytes of the first slot's samples, two of its three 16-bit values.
    EXPECT_FALSE(cut.Load(dir.Write("cut.stp", bytes.substr(0, ventaro::kStp.slotSize + ventaro::kSamplesOffset + 4))));
    // The largest count that fits.
    f.slots[0].samples.assign(ventaro::SlotSampleRoom(ventaro::kStp), 7);
    VentaroLoad room;
    ASSERT_TRUE(room.Load(dir.Write("room.stp", f.Bytes())));
    EXPECT_EQ(room.t.count, 1989);
}

TEST(VentaroReader, PointLimitDateAndUnits) {
    TempFolder dir;
    VentaroFile f;
    f.slots = {MakeSlot("limited", {2, 4, 6, 8, 10}), MakeSlot("inch", {3937, 0, 7874})};
    f.slots[0].date = "2024-03-02 11:22:33 x";
    f.slots[1].unitFlag = 1;
    const auto path = dir.Write("u.stp", f.Bytes());
    // A limit of 3 keeps the first 3 of 5 samples and leaves a note naming both counts.
    VentaroLoad limited(3);
    ASSERT_TRUE(limited.Load(path, 0));
    EXPECT_EQ(limited.t.count, 3);
    EXPECT_DOUBLE_EQ(limited.t.spacing, 250.0);  // from the header's count, not the limit
    EXPECT_EQ(limited.t.context.note, "u.stp: profile cut to its first 3 of 5 points.");
    EXPECT_EQ(limited.t.date, "2024-03-02 11:22:33 x");
    VentaroLoad inch;
    ASSERT_TRUE(inch.Load(path, 1));
    // With the unit flag set the spacing is multiplied by 25.4, while heights are divided by 39.37
    // after the scale: 3937 / 2 / 39.37 = 50.
    EXPECT_DOUBLE_EQ(inch.t.spacing, 0.25 * 4 * 1000.0 / 2 * 25.4);
    EXPECT_NEAR(inch.t.heights[0], 3937 / (2.0 * 39.37), 1e-9);
}

TEST(VentaroReader, TheDateIsTheWholeTextOfItsField) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"12/01/2020 10:11:12", "12/01/2020 10:11:12"},  // the time stays whole
        {"02.03.2024", "02.03.2024"},                    // a plain date stays a date
        {"  2024-03-02 11:22:33 ", "2024-03-02 11:22:33"},
        {"", ""},
    };
    TempFolder dir;
    // One file holds one slot per case, and record i reads case i.
    VentaroFile f;
    for (const Case& c : cases) {
        f.slots.push_back(MakeSlot("dated", {1, 2}));
        f.slots.back().date = c.stored;
    }
    const auto path = dir.Write("dates.stp", f.Bytes());
    for (size_t i = 0; i < std::size(cases); ++i) {
        VentaroLoad v;
        ASSERT_TRUE(v.Load(path, static_cast<int>(i))) << cases[i].stored;
        EXPECT_EQ(v.t.date, cases[i].shown) << cases[i].stored;
    }
}

TEST(VentaroReader, AGivenRecordIsReadWithoutAskingAndUnattendedLoadsTakeTheFirst) {
    TempFolder dir;
    const auto stp = dir.Write("r.stp", ThreeSlots(ventaro::kStp).Bytes());
    const auto six = dir.Write("r.six", ThreeSlots(ventaro::kTen).Bytes());
    // The .six file is written with the ten layout, and both files must behave alike.
    for (const auto& path : {stp, six}) {
        VentaroLoad v;
        // A given record counts listed entries, so record 1 is the third slot, and no pick is
        // shown.
        ASSERT_TRUE(v.Load(path, 1)) << path;
        EXPECT_EQ(v.t.identification, "third");
        EXPECT_EQ(v.pick.picks, 0);
        VentaroLoad out;
        // With two listed entries, record 2 is out of range and loads nothing.
        EXPECT_FALSE(out.Load(path, 2));

        // Unattended the first listed profile is taken without asking, and the log says so.
        VentaroLoad unattended;
        unattended.t.RunUnattended();
        ASSERT_TRUE(unattended.Load(path));
        EXPECT_EQ(unattended.t.identification, "first");
        EXPECT_EQ(unattended.pick.picks, 0);
        EXPECT_TRUE(unattended.t.host.choices.empty());
        EXPECT_TRUE(unattended.t.host.messages.empty());
        // The log names the taken entry by its listed number, description and second field.
        EXPECT_EQ(unattended.t.logged,
                  std::vector<std::string>{"Unattended load: the first profile of the file was taken (1: first second)."});
        // A given record still wins over the unattended first choice.
        EXPECT_TRUE(unattended.Load(path, 1));
        EXPECT_EQ(unattended.t.identification, "third");
    }
}

} // namespace
} // namespace rg
