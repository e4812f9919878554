// Every reader of the directory-set, binary, XML, bracketed-header, table and axis formats loaded
// through the dispatcher from fixtures built from the layout tables: count, spacing, end heights,
// identification and date, and the states in which a file is refused.
#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

#include "importers/support/DateTexts.h"

#include <cmath>
#include <deque>

namespace rg {
namespace {

using test::ByteImage;
using test::LoadTarget;
using test::TempFolder;

// A second file written next to the loaded one before the load, such as the datafpc pair of a
// directory set or the calibration file of a PIP trace.
struct Companion {
    std::string name;  // relative to the loaded file's folder; folders are created
    std::string bytes;
};

// One row of the table: the bytes to load, the files beside them, and either the refusal or the
// count, spacing, end heights, identification and date that the load must leave in the LoadTarget.
struct LoadCase {
    const char* label;
    std::string fileName;
    std::string bytes;
    std::vector<Companion> companions = {};
    // When false, only the count of 0 and the optional message are checked; the remaining
    // expectations are ignored.
    bool accepted = true;
    int count = 0;
    double spacing = 0.0;
    double first = 0.0;
    double last = 0.0;
    // The LoadTarget starts with "previous identification", so nullptr checks that the reader left
    // that text untouched.
    const char* identification = nullptr;  // nullptr: the previous identification is kept
    std::string date = "@";                // "@": the loaded file's time; "@name": that file's time
    int recordIndex = -1;
    // The LoadTarget sizes its heights buffer to this limit, so a reader writing past it shows up
    // under the address sanitizer.
    int limit = 100;
    // Handed to the ScriptedHost as the answers to list choices, for example the record picked
    // from a .DIR index when recordIndex is -1.
    std::deque<int> choices = {};
    std::deque<Answer> answers = {};
    const char* message = nullptr;  // the one message shown, if any
    // Compared with context.note after an accepted load; an empty note means the load must not
    // report any cut or thinning.
    const char* note = "";          // what the load says it changed of the file (points cut)
};

// The first four members are set by aggregate initialization; every other member keeps its
// default, so a refused case expects no message unless Saying or a direct assignment adds one.
LoadCase Refused(const char* label, std::string fileName, std::string bytes, std::vector<Companion> companions = {}) {
    LoadCase c{label, std::move(fileName), std::move(bytes), std::move(companions)};
    c.accepted = false;
    return c;
}

// The case with the one message its refusal shows (after the file name).
LoadCase Saying(LoadCase c, const char* message) {
    // Checked as a prefix of the reader's text, so a message can stop before a part such as a path
    // that changes from run to run.
    c.message = message;
    return c;
}

// With times 0 or less the result is empty.
std::string Repeat(const std::string& text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += text;
    return s;
}

// Ten header lines after the txtpda token line.
std::string TxtpdaText(const std::string& firstLine, const std::string& values) {
    // The token line plus nine "header" lines makes ten lines before the values.
    return firstLine + "\n" + Repeat("header\n", 9) + values;
}

// Built fresh on each call, so every case gets its own copy of its bytes and companions.
std::vector<LoadCase> Cases() {
    using test::DataFpc;
    using test::DirIndex;
    using test::LittleEndianSamples;
    // Two records, so recordIndex 1 selects "Set B" and its files in d002, whose names are in a
    // different case from those in D001.
    const std::string dir = DirIndex({"Set A", "Set B"});
    const std::string samples3 = LittleEndianSamples<int16_t>({100, -50, 25});
    const std::string surfaceSamples = LittleEndianSamples<int16_t>({100, -100, 50});

    std::vector<LoadCase> cases;
    // Directory sets.
    {
        // For the expectations below, 3 samples of {100, -50, 25} at a height per count of 0.25
        // give 25.0 and 6.25, and the two spacing factors give 0.5 × 0.125 × 1000 = 62.5.
        LoadCase c{"DIR metric, record given", "set.dir", dir,
                   {{"D001/datafpc", DataFpc(1, 0.5f, 0.125f, 0.25f, 2)},
                    {"D001/datafpc.p", LittleEndianSamples<int16_t>({1, 2})},
                    {"d002/DATAFPC", DataFpc(1, 0.5f, 0.125f, 0.25f, 3)},
                    {"d002/DATAFPC.P", samples3}}};
        c.count = 3, c.spacing = 62.5, c.first = 25.0, c.last = 6.25, c.identification = "Set B";
        c.date = "@d002/DATAFPC", c.recordIndex = 1;
        cases.push_back(c);
        LoadCase pick = c;
        // With no record index the reader asks for a choice; answer 0 picks "Set A", whose two
        // samples {1, 2} give 0.25 and 0.5 at the same factor.
        pick.label = "DIR record chosen in the list", pick.recordIndex = -1, pick.choices = {0};
        pick.count = 2, pick.first = 0.25, pick.last = 0.5, pick.identification = "Set A", pick.date = "@D001/datafpc";
        cases.push_back(pick);
        LoadCase inch{"DIR inch set", "inch.DIR", DirIndex({"Inch"}),
                      {{"D001/datafpc", DataFpc(0, 1.0f, 0.0001f, 1.0f, 2)},
                       {"D001/datafpc.p", LittleEndianSamples<int16_t>({10, -20})}}};
        // Unit flag 0 is the inch case here: 1.0 × 0.0001 × 25400 gives the spacing 2.54, and 10 ×
        // 1.0 × 0.0254 gives the first height 0.254.
        inch.count = 2, inch.spacing = 1.0f * 0.0001f * 25400.0, inch.first = 0.254, inch.last = -0.508;
        inch.identification = "Inch", inch.date = "@D001/datafpc", inch.recordIndex = 0;
        cases.push_back(inch);
        LoadCase beyond = c;
        // With a limit of 2 only {100, -50} are kept, so the last height becomes -50 × 0.25 =
        // -12.5 while the spacing stays 62.5.
        beyond.label = "DIR count beyond the limit", beyond.limit = 2, beyond.count = 2, beyond.last = -12.5;
        beyond.note = "set.dir: profile cut to its first 2 of 3 points.";
        cases.push_back(beyond);
    }
    {
        // Each refused set has one record "Only", with a datafpc header and a sample file built
        // from the given bytes.
        auto set = [](const char* label, std::string header, std::string samples, int index = 0) {
            LoadCase c = Refused(label, "bad.dir", test::DirIndex({"Only"}),
                                 {{"D001/datafpc", std::move(header)}, {"D001/datafpc.p", std::move(samples)}});
            c.recordIndex = index;
            return c;
        };
        const std::string two = LittleEndianSamples<int16_t>({1, 2});
        // The header states 3 samples but the .p file holds two 16-bit values, and the message
        // names byte 2712 where DataFpc puts the count.
        cases.push_back(Saying(set("DIR truncated samples", DataFpc(1, 1, 1, 1, 3), two),
                               "D001/datafpc: the sample count at byte 2712 \"3\" is not the 2 samples the file holds."));
        cases.push_back(set("DIR negative spacing", DataFpc(1, -0.5f, 1, 1, 2), two));
        cases.push_back(set("DIR negative sample count", DataFpc(1, 1, 1, 1, -2), two));
        // The datafpc header is cut from 6154 to 6000 bytes, which ends it before the second
        // spacing factor at byte 2728.
        cases.push_back(set("DIR short header", DataFpc(1, 1, 1, 1, 2).substr(0, 6000), two));
        // Index 1 is past a one-record index.
        cases.push_back(set("DIR index past the records", DataFpc(1, 1, 1, 1, 2), two, 1));
        LoadCase missing = set("DIR data set missing", "", "", 0);
        // With no companions the record's folder is never created, so the open fails and the
        // message continues with the path.
        missing.companions.clear();
        missing.message = "Error opening: ";  // followed by the path
        cases.push_back(missing);
    }
    // "DIGITAL SURF" and VXF.
    {
        // The heights are samples times the height step: 100 × 0.0625 = 6.25 and 50 × 0.0625 =
        // 3.125; the comment and private blocks (20 and 7 bytes) sit between the header and the
        // samples.
        LoadCase c{"PRO binary 16-bit", "s.pro",
                   test::SurfaceProfile("DIGITAL SURF", 16, 3, 0.25f, 0.0625f, 20, 7, surfaceSamples)};
        c.count = 3, c.spacing = 0.25, c.first = 6.25, c.last = 3.125;
        cases.push_back(c);
        // A private length of -5 adds no bytes in SurfaceProfile, so the samples follow the header
        // directly; the heights are -4 × 0.5 and 70000 × 0.5.
        LoadCase w{"PRO binary 32-bit, lower-case magic", "s.PRO",
                   test::SurfaceProfile("digital surf", 32, 2, 2.0f, 0.5f, 0, -5, LittleEndianSamples<int32_t>({-4, 70000}))};
        w.count = 2, w.spacing = 2.0, w.first = -2.0, w.last = 35000.0;
        cases.push_back(w);
        cases.push_back(Saying(Refused("PRO binary truncated", "t.pro",
                                       test::SurfaceProfile("DIGITAL SURF", 16, 4, 1.0f, 1.0f, 0, 0, surfaceSamples)),
                               "the sample count at byte 108 \"4\" is not the 3 samples the file holds."));
        // The comment length field is overwritten with 0x7FFF (32767), far more than the bytes
        // left in the file.
        cases.push_back(Saying(Refused("PRO binary comment past the end", "t.pro",
                                       test::SurfaceProfile("DIGITAL SURF", 16, 3, 1.0f, 1.0f, 0, 0, surfaceSamples)
                                           .replace(334, 2, std::string("\xFF\x7F", 2))),
                               "the comment block length at byte 334 \"32767\" runs past the end of the file"));
        cases.push_back(Refused("PRO binary negative count", "t.pro",
                                test::SurfaceProfile("DIGITAL SURF", 16, -3, 1.0f, 1.0f, 0, 0, surfaceSamples)));
    }
    {
        test::VxfLayout v;
        // The spacing is given in mm, and the expected 500.0 is 0.5 × 1000.
        v.xSpacingMm = 0.5f;
        v.samples = {0.001f, 0.002f, 0.004f};
        // With c0 = 1 and the other calibration terms 0, each sample is read as it is: 0.001 gives
        // 1.0 and 0.004 gives 4.0.
        LoadCase c{"VXF identity calibration", "v.vxf", test::Vxf(v)};
        c.count = 3, c.spacing = 500.0, c.first = 1.0, c.last = 4.0;
        cases.push_back(c);
        test::VxfLayout many = v;
        many.samples = {0.001f, 0.002f, 0.003f, 0.004f, 0.005f, 0.006f};
        LoadCase limited{"VXF count beyond the limit", "v.vxf", test::Vxf(many)};
        limited.limit = 4, limited.count = 4, limited.spacing = 500.0, limited.first = 1.0, limited.last = 4.0;
        limited.note = "v.vxf: profile cut to its first 4 of 6 points.";
        cases.push_back(limited);
        test::VxfLayout shortHeader = v;
        // The header length at byte 0 is set to 1000, below 1200.
        shortHeader.headerBytes = 1000;
        cases.push_back(Saying(Refused("VXF header length 1000", "v.vxf", test::Vxf(shortHeader)),
                               "the header length at byte 0 \"1000\" is below 1200."));
        test::VxfLayout truncated = v;
        // The stated count of 5 is written at byte 1138 while only 3 floats follow the header.
        truncated.statedSamples = 5;
        cases.push_back(Saying(Refused("VXF truncated samples", "v.vxf", test::Vxf(truncated)),
                               "the sample count at byte 1138 \"5\" is not the 3 samples the file holds."));
        test::VxfLayout none = v;
        none.statedSamples = 0;
        cases.push_back(Refused("VXF without samples", "v.vxf", test::Vxf(none)));
    }
    // Binary instrument files.
    {
        const std::string floats = LittleEndianSamples<float>({2.0f, 4.0f, -2.0f, 6.0f});
        // Scale 0.5 halves the float samples: 2.0 gives 1.0 and the last, 6.0, gives 3.0.
        LoadCase c{"PCD heights", "p.pcd", test::Pcd(7, 4, 0, 0.5, 0.004, floats)};
        c.count = 4, c.spacing = 1.0, c.first = 1.0, c.last = 3.0;
        cases.push_back(c);
        // The 16-bit count at byte 36 is 0, so the count must come from the 32-bit field at byte
        // 114.
        LoadCase wide{"PCD count at offset 114", "p.PCD", test::Pcd(7, 0, 4, 0.5, 0.004, floats)};
        wide.count = 4, wide.spacing = 1.0, wide.first = 1.0, wide.last = 3.0;
        cases.push_back(wide);
        // The same bytes under a .prf name must get past the readers tried before the PCD one and
        // load with the same results.
        LoadCase prf = c;
        prf.label = "PCD as the third .PRF reader", prf.fileName = "p.prf";
        cases.push_back(prf);
        // The data is (x, z) float pairs, and z times K = 2.0 gives 3 × 2 = 6 and 7 × 2 = 14.
        LoadCase pairs{"PCD (x, z) pairs scaled by K", "pairs.pcd",
                       test::Pcd(20, 3, 0, 2.0, 1.0, LittleEndianSamples<float>({1000, 3, 2000, 5, 3000, 7}))};
        pairs.count = 3, pairs.spacing = 2.0, pairs.first = 6.0, pairs.last = 14.0;
        cases.push_back(pairs);
        LoadCase records{"PCD ten-byte records", "r.pcd",
                         test::Pcd(128, 3, 0, 9.0, 1.0, test::PcdRecords128({{0.5f, 0.25f}, {1.5f, 2.0f}, {1.0f, 1.0f}}))};
        // Type 128 reads ten-byte (x, z, word) records; z values 0.25 and 2.0 become 250 and 2000.
        records.count = 3, records.spacing = 500.0, records.first = 250.0, records.last = 2000.0;
        cases.push_back(records);
        LoadCase cutPcd = c;
        // A limit of 3 keeps {2, 4, -2}, so the last height is -2 × 0.5 = -1.0.
        cutPcd.label = "PCD count beyond the limit", cutPcd.limit = 3, cutPcd.count = 3, cutPcd.last = -1.0;
        cutPcd.note = "p.pcd: profile cut to its first 3 of 4 points.";
        cases.push_back(cutPcd);
        // Two ten-byte records follow the header where the 16-bit count says 4.
        cases.push_back(Saying(Refused("PCD ten-byte records truncated", "r.pcd",
                                       test::Pcd(128, 4, 0, 1.0, 1.0, test::PcdRecords128({{0.5f, 0.25f}, {1.5f, 2.0f}}))),
                               "the point count at byte 36 \"4\" is not the 2 samples the file holds."));
        cases.push_back(Refused("PCD without its signature", "n.pcd",
                                test::Pcd(7, 4, 0, 0.5, 0.004, floats).replace(0, 3, "XYZ")));
        cases.push_back(Refused("PCD count of zero", "z.pcd", test::Pcd(7, 0, 0, 0.5, 0.004, floats)));
    }
    {
        // Every point is x, z and, after a "CS ... no" line, 4 skipped bytes.
        ByteImage p;
        // Three points as (x, z) doubles, each followed by a 4-byte value that the reader skips
        // because of the "CS ... no" line.
        const double xz[] = {1000.0, 500.0, 2000.0, 1000.0, 3000.0, 2000.0};
        for (int i = 0; i < 3; ++i) p.Append(xz[2 * i]).Append(xz[2 * i + 1]).Append<int32_t>(-1);
        const std::string first = "HWP header\nCX A 3 nm 2\nCZ A 3 NM 2\nCS A 3 no\n";
        LoadCase c{"HWP points", "h.hwp", test::Hwp(first, "DATE 05.03.2024\nTIME 14:07:00\n", p.bytes())};
        // The date text joins the DATE and TIME values with " - ".
        c.count = 3, c.spacing = 2.0, c.first = 1.0, c.last = 4.0, c.date = "05.03.2024 - 14:07:00";
        cases.push_back(c);
        // Each point takes 8 + 8 + 4 = 20 bytes, so the first 40 bytes hold 2 points where CS
        // states 3.
        cases.push_back(Saying(Refused("HWP truncated points", "h.hwp",
                                       test::Hwp(first, "DATE d\n", p.bytes().substr(0, 40))),
                               "line 4: CS \"3\" is not the 2 samples the file holds."));
        // This file has a CX line but no CZ line.
        cases.push_back(Refused("HWP without a z axis", "h.hwp", test::Hwp("CX A 3 mm 1\n", "", p.bytes())));
    }
    {
        // The companion name is in upper case while the trace name is lower case, and the case
        // still loads.
        LoadCase c{"PIP binary with MBD", "trace.pip", test::PipBinary({100, 200, -100, 0}),
                   {{"TRACE.mbd", "80 0 2\n"}}};
        c.count = 4, c.spacing = 500.0, c.first = 1.0, c.last = 0.0;
        cases.push_back(c);
        // For the trace "part12.PIP" the case expects the companion "part1.MBD" to be found and
        // used.
        LoadCase t{"PIP text, range 3200 in inches", "part12.PIP", "3 counts\n10 a\n20 b\n-30 c\n",
                   {{"part1.MBD", "3200 0 1\n"}}};
        t.count = 3, t.spacing = 25400.0 / 3.0, t.first = 0.1, t.last = -0.3;
        cases.push_back(t);
        LoadCase cutPip = c;
        cutPip.label = "PIP binary beyond the limit", cutPip.limit = 3, cutPip.count = 3, cutPip.last = -1.0;
        cutPip.note = "trace.pip: profile cut to its first 3 of 4 points.";  // at the spacing of all four
        cases.push_back(cutPip);
        // PipBinary writes the count word after one byte and three words (byte 7), here 5 where
        // only two samples follow.
        cases.push_back(Saying(Refused("PIP binary truncated", "trace.pip", test::PipBinary({100, 200}, 5),
                                       {{"trace.MBD", "80 0 2\n"}}),
                               "the sample count at byte 7 \"5\" is not the 2 samples the file holds."));
        // No companion file is written, and the load is refused.
        cases.push_back(Refused("PIP without companion", "lone.pip", test::PipBinary({1, 2})));
    }
    {
        // Factor 0.25 scales the 16-bit samples, so 4 gives 1.0 and 12 gives 3.0; a spacing of 0.5
        // mm becomes 500.
        LoadCase c{"PDI traced profile", "t.pdi", test::Pdi("3", "0.5", "0.25", LittleEndianSamples<int16_t>({4, -8, 12}))};
        c.count = 3, c.spacing = 500.0, c.first = 1.0, c.last = 3.0;
        cases.push_back(c);
        LoadCase cutPdi = c;
        // With a limit of 2 only {4, -8} are kept, and the last height is -8 × 0.25 = -2.0.
        cutPdi.label = "PDI beyond the limit", cutPdi.limit = 2, cutPdi.count = 2, cutPdi.last = -2.0;
        cutPdi.note = "t.pdi: profile cut to its first 2 of 3 points.";
        cases.push_back(cutPdi);
        cases.push_back(Saying(Refused("PDI truncated samples", "t.pdi",
                                       test::Pdi("4", "0.5", "0.25", LittleEndianSamples<int16_t>({4, -8, 12}))),
                               "line 5: Points \"4\" is not the 3 samples the file holds."));
        // There is no traced-profile section and no data.
        cases.push_back(Refused("PDI without the section", "t.pdi", "[General]\nPoints=3\n"));
    }
    {
        const std::string samples = LittleEndianSamples<int16_t>({5, -5, 7});
        // A height factor of 1 / 0.0254 cancels the inch conversion so 5 reads back as 5.0, and
        // 0.0001 in gives the spacing 2.54; the identification is the text between '#' and the
        // next '|'.
        LoadCase c{"DAT with a P header", "p.dat",
                   test::PHeaderDat("P1", "39.37007874015748", "0.0001", 3, samples, "abcword #Probe 9|rest|")};
        c.count = 3, c.spacing = 2.54, c.first = 5.0, c.last = 7.0, c.identification = "Probe 9";
        cases.push_back(c);
        cases.push_back(Refused("DAT with a P header, negative count", "p.dat",
                                test::PHeaderDat("P1", "1", "0.0001", -3, samples, "")));
        cases.push_back(Saying(Refused("DAT with a P header, truncated", "p.dat",
                                       test::PHeaderDat("P1", "1", "0.0001", 4, samples, "")),
                               "the count after the spacing \"4\" is not the 3 samples the file holds."));
    }
    {
        // In the STR cases INT32_MIN marks a missing point.
        constexpr int32_t missing = INT32_MIN;
        // With exponent 6 the stored values come out unchanged, 10 and 30, and the missing middle
        // point does not refuse the file.
        LoadCase c{"STR with a missing point", "s.str", test::Str(6, 3, 0, 3000, 6, {10, missing, 30})};
        c.count = 3, c.spacing = 1000.0, c.first = 10.0, c.last = 30.0;
        cases.push_back(c);
        LoadCase cutStr = c;  // the missing point is filled from the kept ones; the spacing stays
        cutStr.label = "STR beyond the limit", cutStr.limit = 2, cutStr.count = 2, cutStr.last = 10.0;
        cutStr.note = "s.str: profile cut to its first 2 of 3 points.";
        cases.push_back(cutStr);
        // When every point is missing the load is refused, and the message counts them.
        LoadCase allMissing = Refused("STR all samples missing", "s.str", test::Str(6, 2, 0, 10, 9, {missing, missing}));
        allMissing.message = "Could not load s.str: 2 of its 2 points are not valid numbers (missing points).";
        cases.push_back(allMissing);
        cases.push_back(Saying(Refused("STR truncated", "s.str", test::Str(6, 3, 0, 10, 9, {1, 2})),
                               "the sample count at byte 16 \"3\" is not the 2 samples the file holds."));
        // A start position greater than the end position makes the file refused.
        cases.push_back(Refused("STR descending positions", "s.str", test::Str(6, 2, 10, 0, 9, {1, 2})));
    }
    // XML formats.
    {
        test::XmlProfileLayout x;
        // The records are not in x order, and the expected first height, 0.5, is the z of the
        // smallest x (0.0005 mm), so the load is checked to order points by x; the x step of 0.001
        // mm gives 1.0.
        x.points = test::EncodeBase64(test::PointRecords({{0.002, 0.001}, {0.001, 0.0005}, {0.003, -0.0005}}));
        LoadCase c{"XML profile points", "m.xml", test::XmlProfile(x)};
        c.count = 3, c.spacing = 1.0, c.first = 0.5, c.last = -0.5, c.identification = "Shaft 7";
        c.date = "2024-03-05 14:07";
        cases.push_back(c);
        test::XmlProfileLayout v = x;
        // "1.00" differs from the "100" the accepted case uses, and the file is refused.
        v.version = "1.00";
        LoadCase wrong = Refused("XML wrong version", "m.xml", test::XmlProfile(v));
        wrong.message = "Wrong file version.  Contact Brevanta";
        cases.push_back(wrong);
        // Only the first 300 characters are kept, so the XML does not close; the expected message
        // is the same version message.
        LoadCase broken = Refused("XML that does not parse", "m.xml", test::XmlProfile(x).substr(0, 300));
        broken.message = "Wrong file version.  Contact Brevanta";
        cases.push_back(broken);
        test::XmlProfileLayout bad = x;
        // The '=' padding in the middle of the text is the fifth character, which the message
        // names.
        bad.points = "AAAA==AAAA";
        cases.push_back(Saying(Refused("XML with bad Base64", "m.xml", test::XmlProfile(bad)),
                               "<ProfilePoints> \"=\" at character 5 is not a Base64 character."));
    }
    {
        test::NdsLayout n;
        // The NdsLayout defaults are the accepted case; each refusal below changes one of its
        // fields.
        LoadCase c{"NDS samples", "n.nds", test::Nds(n)};
        c.count = 2, c.spacing = 2.54, c.first = 25.9, c.last = -24.9, c.identification = "Bore 3";
        c.date = "5 Mar 2024 14:07";
        cases.push_back(c);
        test::NdsLayout noShift = n;
        noShift.withZeroShift = false;
        // The layout leaves out the ZeroShift element, and the file is refused.
        cases.push_back(Refused("NDS without ZeroShift", "n.nds", test::Nds(noShift)));
        test::NdsLayout noGain = n;
        noGain.gain = "0";
        cases.push_back(Saying(Refused("NDS with a gain of 0", "n.nds", test::Nds(noGain)),
                               "<Gain> \"0\" divides the heights by 0."));
    }
    // Bracketed headers and tables.
    {
        // LE=0.004 mm over NPT=4 points gives a spacing of 1.0, and the values are divided by
        // 1000, so 1000 gives 1.0 and 500 gives 0.5.
        LoadCase c{"txtpda", "a.txt", TxtpdaText("[TXTPDA] LE=0.004 DATE=05.03.24 TIME=14:07:00 NPT=4", "1000\n2000\n-1000\n500\n")};
        c.count = 4, c.spacing = 1.0, c.first = 1.0, c.last = 0.5, c.date = "05.03.24 - 14:07:00";
        c.identification = "a";  // left by the feature-data reader before it in the chain
        cases.push_back(c);
        // NPT=4 is stated but only two values follow.
        cases.push_back(Refused("txtpda truncated", "a.txt",
                                TxtpdaText("[txtpda] LE=0.004 DATE=05.03.24 TIME=14:07:00 NPT=4", "1000\n2000\n")));
        cases.push_back(Refused("txtpda short token", "a.txt", TxtpdaText("[txtpda] LE=1 D T NPT=2", "1\n2\n")));
    }
    {
        // LE=0.006 over NPT=3 gives a spacing of 2.0; the three values after the two extra tokens,
        // 3000 and 1500, give 3.0 and 1.5.
        LoadCase c{"qr4", "q.qr4",
                   "[qr4da0] v1 rest of line 1\nline 2\nline 3\nLE=0.006;x;y\nskipped\nDATE=05.03.24 TIME=14:07:00 "
                   "NPT=3 a b 3000 -6000 1500\n"};
        c.count = 3, c.spacing = 2.0, c.first = 3.0, c.last = 1.5, c.date = "05.03.24 - 14:07:00";
        cases.push_back(c);
    }
    {
        // The row with F= 1 is dropped, which leaves x = 0.001, 0.003, 0.004 mm: a span of 3 over
        // 2 intervals gives 1.5, and the identification joins the OBJECT words, with their spaces
        // folded, and NUMBER in brackets.
        const std::string text =
            "[PROFILE_HEADER]\nNO_TOT_POINTS=4\nDateTime=2024-03-05 14:07\nOBJECT= Shaft  12\nNUMBER=7\n"
            "[PROFILE_VALUES]\nX Z F\nX=0.001 Z= 0.002 F= 0\nX=0.002 Z= 0.004 F= 1\nX=0.003 Z= 0.006 F= 0\n"
            "X=0.004 Z= 0.001 F= 0\n";
        LoadCase c{"PROFILE_HEADER with a flagged row", "ph.txt", text};
        c.count = 3, c.spacing = 1.5, c.first = 2.0, c.last = 1.0, c.identification = "Shaft 12 (7)";
        c.date = "2024-03-05 14:07";
        cases.push_back(c);
        // Dropping the last 25 characters cuts into the last row, so fewer rows remain than
        // NO_TOT_POINTS.
        cases.push_back(Refused("PROFILE_HEADER truncated rows", "ph.txt", text.substr(0, text.size() - 25)));
    }
    {
        // LENGTH 0.006 over POINTS 6 gives a spacing of 1.0, and a limit of 4 keeps the values 1
        // to 4.
        LoadCase c{"Quendal count beyond the limit", "q.txt",
                   "[Quendal surface]\nNPRF=1 x LENGTH= 0.006 POINTS=6\n1 2 3 4 5 6\n"};
        c.limit = 4, c.count = 4, c.spacing = 1.0, c.first = 1.0, c.last = 4.0, c.identification = "q";
        c.note = "q.txt: profile cut to its first 4 of 6 points.";
        cases.push_back(c);
        cases.push_back(Refused("Quendal truncated", "q.txt", "[Quendal]\nNPRF=1 x LENGTH=0.006 POINTS=6\n1 2 3\n"));
    }
    {
        const std::string head = "[EXPORTHEADER]\nMEASSAMPLERATE=0.0005\nMEASINDEXEND=5\n";
        // Tokens 3 to 5 (counted from 1) are 30, -40 and 50, scaled by 0.001; MEASSAMPLERATE
        // 0.0005 gives a spacing of 0.5.
        LoadCase c{"PRA tokens 3 to 5", "e.pra", head + "MEASINDEXSTART=3\n[PROFIL]\n10 20 30 -40 50 60\n"};
        // The reader asks whether to invert, and the answer No keeps the signs as read; the
        // question is the one message expected.
        c.count = 3, c.spacing = 0.5, c.first = 0.03, c.last = 0.05, c.answers = {Answer::No};
        c.message = "PRA data loaded.  Do you want to invert?";
        cases.push_back(c);
        cases.push_back(Refused("PRA start equal to end", "e.pra",
                                "[EXPORTHEADER]\nMEASINDEXSTART=5\nMEASINDEXEND=5\n[PROFIL]\n1 2 3 4 5 6\n"));
        // A start of -1000000 lies before the first token, and the file is refused.
        cases.push_back(Refused("PRA negative start", "e.pra",
                                "[EXPORTHEADER]\nMEASINDEXSTART=-1000000\nMEASINDEXEND=5\n[PROFIL]\n1 2 3 4 5 6\n"));
        // Start 1 to end 5 needs five tokens, and only three follow.
        cases.push_back(Refused("PRA end past the file", "e.pra", head + "MEASINDEXSTART=1\n[PROFIL]\n1 2 3\n"));
    }
    {
        // Byte 0xB5 is the micro sign in Windows-1252; the commas are decimal commas, and the x
        // steps of 1.0 give the spacing.
        LoadCase c{"Z table in Windows-1252", "z.txt", "X[\xB5m]\tZ[\xB5m]\n\n1,5\t2,0\n2,5\t-1,0\n3,5\t4,0\n"};
        c.count = 3, c.spacing = 1.0, c.first = 2.0, c.last = 4.0, c.identification = "z";
        cases.push_back(c);
        // The head is the micro sign in UTF-8; the positions 1000 and 3000 give the spacing 2.0.
        LoadCase mm{"Z table without an x head", "z.txt", "pos\tZ [\xC2\xB5m]\n-\n1000\t1\n3000\t2\n"};
        mm.count = 2, mm.spacing = 2.0, mm.first = 1.0, mm.last = 2.0, mm.identification = "z";
        cases.push_back(mm);
        // A single point is refused, since at least two are needed.
        cases.push_back(Refused("Z table with one point", "z.txt", "X[\xB5m]\tZ[\xB5m]\n\n1\t2\n"));
    }
    {
        // A line that does not read is the end of the table when only such lines follow it, and
        // refuses the file when a row follows.
        LoadCase c{"DAT five-field table", "t.dat", "a,0.002,0.001,d,e\nb,0.001,0.002,d,e\nc,-0.001,0.003,d,e\nshort\n"};
        // The identification is the file name without its extension, "t".
        c.count = 3, c.spacing = 1.0, c.first = -2.0, c.last = 1.0, c.identification = "t";
        cases.push_back(c);
        LoadCase inner = Refused("DAT five-field table with a line that is no row", "t.dat",
                                 "a,0.002,0.001,d,e\nb,0.001,0.002,d,e\nshort\nc,-0.001,0.003,d,e\n");
        inner.message = "line 3: \"short\" is not a number.";
        cases.push_back(inner);
        LoadCase points{"DAT points list with spacing", "l.DAT", "points = 3\nspacing = 0.5\n1.5\n-2\n3\n"};
        // In this format the identification keeps the extension, "l.DAT".
        points.count = 3, points.spacing = 0.5, points.first = 1.5, points.last = 3.0, points.identification = "l.DAT";
        cases.push_back(points);
        LoadCase noSpacing{"DAT points list without spacing", "m.dat", "POINTS : 2\n4\n5\n"};
        // Without a spacing line the case expects 0.1.
        noSpacing.count = 2, noSpacing.spacing = 0.1, noSpacing.first = 4.0, noSpacing.last = 5.0;
        noSpacing.identification = "m.dat";
        cases.push_back(noSpacing);
        cases.push_back(Refused("DAT points list truncated", "n.dat", "points = 4\n1\n2\n"));
    }
    // Axis and column text.
    {
        // The rows are in y order after the load: z at y = 0.001, 0.002, 0.003 mm gives -2.0 …
        // 4.0; reading stops at END, so P4 is never read.
        LoadCase c{"YZ label table", "y.yz", "NAM=SHAFT,TYP=YZ\nP1,0.002,0.001\nP2,0.001,-0.002\nP3,0.003,0.004\nEND\nP4,9,9\n"};
        c.count = 3, c.spacing = 1.0, c.first = -2.0, c.last = 4.0;
        cases.push_back(c);
        LoadCase bad = Refused("YZ label table with a line that is no row", "y.yz",
                               "NAM=SHAFT,TYP=YZ\nP1,0.002,0.001\nP2,0.001,-0.002\nbad\nP3,0.003,0.004\nEND\n");
        bad.message = "line 4: \"bad\" is not a number.";
        cases.push_back(bad);
    }
    {
        LoadCase c{"HFM test plan", "h.hfm",
                   "Test Plan\tGear  7\nx\nPart\t Bore\nDate\t05.03.2024 \nskip\nskip\nNo\tX [mm]\tY [mm]\tZ [mm]\n"
                   "1 0.003 0.004 0.001 0\n2 0.006 0.008 0.002 0\n3 0.009 0.012 -0.001 1\n"};
        c.count = 3, c.spacing = 5.0, c.first = 1.0, c.last = -1.0, c.identification = "Gear 7: Bore", c.date = "05.03.2024";
        cases.push_back(c);
        // Nine rows are expected even though one row has VALID 0; the y values 0.5 and 2 become
        // 500 and 2000, and the "short" line after the last row ends the table.
        LoadCase csv{"HFM X;Y;valid table", "c.HFM",
                     "x;y;VALID\nunits\n0.001;0.5;1\n0.002;0.25;1\n0.003;-0.5;0\n0.004;1;1\n0.005;1;1\n"
                     "0.006;1;1\n0.007;1;1\n0.008;1;1\n0.009;2;1\nshort\n"};
        csv.count = 9, csv.spacing = 1.0, csv.first = 500.0, csv.last = 2000.0;
        cases.push_back(csv);
        LoadCase inner = Refused("HFM X;Y;valid table with a line that is no row", "c.HFM",
                                 "x;y;VALID\nunits\n0.001;0.5;1\n0.002;0.25;1\nshort\n0.003;-0.5;0\n0.004;1;1\n"
                                 "0.005;1;1\n0.006;1;1\n0.007;1;1\n0.008;1;1\n0.009;2;1\n");
        inner.message = "line 5: \"short\" is not a number.";
        cases.push_back(inner);
    }
    {
        // The x span of 0.002 in is 50.8, divided by the 3 pairs; 100 and -100 µin become 2.54 and
        // -2.54, and the date puts the time before the date.
        LoadCase c{"PRO unit pairs in inches", "u.pro", "header line\nt1 t2 05.03.2024 t4 14:07 in uin\n0 100\n0.001 200\n0.002 -100\n"};
        // The span of x over the number of pairs.
        c.count = 3, c.spacing = 50.8 / 3.0, c.first = 2.54, c.last = -2.54, c.date = "14:07 05.03.2024";
        cases.push_back(c);
        // "um" is not an x unit the reader accepts, and the file is refused.
        cases.push_back(Refused("PRO unit pairs with an unknown x unit", "u.pro", "h\nt1 t2 t3 t4 t5 um mm\n0 1\n1 2\n"));
    }
    {
        std::string values;
        for (int i = 0; i < 9; ++i) values += std::to_string(i) + "\n";
        LoadCase c{"SMD without x values, thinned", "g.smd",
                   "ISO 5436-2 SMD\nCX I 9 MM 1 D 0.5\nCZ A 9 MM 1 D\nDATE 05.03.2024\nTIME 14:07\n\x03\n" + values};
        // Nine values against a limit of 4 are thinned to one in 3, giving 0, 3 and 6 kept; the
        // spacing becomes 0.5 mm × 3 = 1500.
        c.limit = 4, c.count = 3, c.spacing = 1500.0, c.first = 0.0, c.last = 6.0, c.date = "05.03.2024 - 14:07";
        c.note = "g.smd: profile decimated to 3 of 9 points (one in 3 kept).";
        cases.push_back(c);
        LoadCase h{"SMD Hommelwerke with x values", "h.SMD",
                   "Hommelwerke SMD\nCX=A 3 MM 1 D\nCZ=A 3 NM 1 D\nDATE 05.03.2024 TIME 14:07\n\x03\n"
                   "2000 3000\n1000 1000\n3000 -2000\n"};
        h.count = 3, h.spacing = 1.0, h.first = 1.0, h.last = -2.0, h.date = "05.03.2024 - 14:07";
        cases.push_back(h);
        LoadCase a{"SMD Alicona", "a.smd",
                   "Alicona Imaging\nCX A 3 um 1 D 0.000002\nDATE 05.03.2024 TIME 14:07 INSTRUMENT_SERIAL x y 1.5 -2 3\n"};
        // The three heights come from the numbers after the serial tokens on the DATE line.
        a.count = 3, a.spacing = 2.0, a.first = 1.5, a.last = 3.0, a.date = "05.03.2024 - 14:07";
        cases.push_back(a);
        LoadCase noCx = Refused("SMD without CX", "n.smd", "SMD\nCZ A 2 MM 1 D\n");
        noCx.message = "Could not find CX info.";
        cases.push_back(noCx);
        LoadCase noTime = Refused("SMD without TIME", "n.smd", "SMD\nCX I 2 MM 1 D 1\nCZ A 2 MM 1 D\nDATE d\n");
        noTime.message = "Could not find TIME info.";
        cases.push_back(noTime);
        LoadCase noEnd = Refused("SMD without the block terminator", "n.smd",
                                 "SMD\nCX I 2 MM 1 D 1\nCZ A 2 MM 1 D\nDATE d\nTIME t\n1 2\n");
        // The numbers follow TIME with no \x03 line before them.
        noEnd.message = "Could not block #2 terminator.";
        cases.push_back(noEnd);
        // The header states 4 values, and only "1 2" follows the \x03.
        cases.push_back(Refused("SMD truncated", "n.smd", "SMD\nCX I 4 MM 1 D 1\nCZ A 4 MM 1 D\nDATE d\nTIME t\n\x03 1 2\n"));
    }
    return cases;
}

// Each case gets its own temporary folder and a LoadTarget sized to its own limit, so no case sees
// another's files or outputs.
TEST(InstrumentLoadTable, EveryFormatThroughTheDispatcher) {
    for (const LoadCase& c : Cases()) {
        // Every failure inside the loop is reported with the case label.
        SCOPED_TRACE(c.label);
        TempFolder dir;
        const auto path = dir.WriteQuick(c.fileName, c.bytes);
        for (const Companion& companion : c.companions) dir.WriteQuick(companion.name, companion.bytes);
        LoadTarget t(c.limit);
        t.fileName = c.fileName;
        // choiceAnswers and answers are set before the load, because the reader asks the host
        // during the load.
        t.host.choiceAnswers = c.choices;
        t.host.answers = c.answers;
        const bool ok = t.Load(path, c.recordIndex);
        EXPECT_EQ(ok, c.accepted);
        // When acceptance differs from the case, the other checks would only repeat the failure,
        // so the loop moves to the next case.
        if (ok != c.accepted) continue;
        if (c.message) {
            EXPECT_EQ(t.host.messages.size(), 1u);
            if (t.host.messages.size() == 1u) {
                EXPECT_EQ(t.ReaderText(0).rfind(c.message, 0), 0u) << t.ReaderText(0);
            }
        } else {
            // Each case without a message must show none at all; a stray warning fails the case
            // and is printed.
            EXPECT_TRUE(t.host.messages.empty()) << t.LastMessage();
        }
        // A refusal must leave the count at 0 whatever it wrote before.
        if (!c.accepted) {
            EXPECT_EQ(t.count, 0);
            continue;
        }
        EXPECT_EQ(t.context.note, c.note);
        EXPECT_EQ(t.count, c.count);
        // When the counts differ, heights[count - 1] would not be the expected point, so the
        // height checks are skipped.
        if (t.count != c.count) continue;
        // The tolerance is relative, 1e-9 of the expected spacing.
        EXPECT_NEAR(t.spacing, c.spacing, 1e-9 * std::fabs(c.spacing));
        // The height tolerance has an absolute floor of 1e-6, so expected values of 0, as in the
        // SMD case, still get a margin.
        EXPECT_NEAR(t.heights[0], c.first, 1e-6 * std::max(1.0, std::fabs(c.first)));
        EXPECT_NEAR(t.heights[static_cast<size_t>(c.count - 1)], c.last, 1e-6 * std::max(1.0, std::fabs(c.last)));
        EXPECT_EQ(t.identification, c.identification ? c.identification : "previous identification");
        std::string date = c.date;
        // "@" alone takes the date of the loaded file; "@name" takes that of the companion at that
        // path, such as D001/datafpc.
        if (!date.empty() && date[0] == '@')
            FileDateText(date.size() == 1 ? path : dir.path() / date.substr(1), date);
        EXPECT_EQ(t.date, date);
    }
}

} // namespace
} // namespace rg
