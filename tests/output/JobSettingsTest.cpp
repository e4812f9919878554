// Reading job files: name mapping, pass membership, limits, hybrid records, cut-offs and motif
// lengths, and the keys that must not reach outside their tables.
#include "JobTestSupport.h"

#include "analysis/document/RugolithDoc.h"
#include "output/JobNames.h"
#include "output/JobSettings.h"
#include "output/ini/IniFile.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

using namespace rg::test;

// Reader keeps one document for its whole life, so each Read builds on what earlier reads left,
// and a test can check what a refused or ignored key leaves unchanged. The folder is fresh per
// Reader and removed by the destructor.
struct Reader {
    std::filesystem::path folder = FreshFolder("settings");
    CRugolithDoc doc;
    // Each call overwrites the same Job.ini and returns ReadJobSettings' verdict; pass picks which
    // pass's keys, cut-offs and hybrid records are applied to doc.
    bool Read(const std::string& text, int pass) {
        const auto path = folder / "Job.ini";
        WriteText(path, text);
        CIniFile file(path);
        return ReadJobSettings(doc, file, pass);
    }
    const ParameterEntry& Param(const char* name) {
        // Looks up by catalogue name ("RzDIN", not the job's "Rz") and indexes with the result
        // directly, so the name must be in doc.Parameters.
        return doc.Parameters[FindParameterEntryByName(name, doc.Parameters.data(), doc.ParameterCount)];
    }
    ~Reader() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

TEST(JobNames, MappingMembershipAndKeyNames) {
    EXPECT_EQ(JobNameToParameterName("Rz"), "RzDIN");
    EXPECT_EQ(JobNameToParameterName("A2"), "Rvo");
    // Mapping is case-sensitive: an unknown name comes back unchanged.
    EXPECT_EQ(JobNameToParameterName("rz"), "rz");  // exact only
    EXPECT_EQ(ParameterNameToJobName("Rvo"), "CV");
    EXPECT_EQ(ParameterNameToJobName("Rpk*"), "Rpk_Star");
    EXPECT_EQ(ParameterNameToJobName("Ra"), "Ra");
    EXPECT_TRUE(IsRkParameter("rmr2"));
    EXPECT_FALSE(IsRkParameter("Rz"));
    EXPECT_TRUE(IsMotifParameter("wte"));
    // The base name is the key with its last "_suffix" cut off: "Rpk_Star_Max" keeps "Rpk_Star",
    // and "__" leaves nothing.
    EXPECT_EQ(JobKeyBaseName("Ra_Checked"), "Ra");
    EXPECT_EQ(JobKeyBaseName("Rpk_Star_Max"), "Rpk_Star");
    EXPECT_EQ(JobKeyBaseName(""), "");
    EXPECT_EQ(JobKeyBaseName("__"), "");
}

TEST(JobSettings, FirstSectionMustBeParameters) {
    Reader r;
    r.doc.LcCutoffMM = 1.234;
    // A read whose first section is not [Parameters] fails and sets nothing: the preset 1.234
    // survives. The last read shows the section name is matched without regard to case.
    EXPECT_FALSE(r.Read("[Options]\nFormOption=0\n[Parameters]\nRoughCutOffLength=1\n", 0));
    EXPECT_DOUBLE_EQ(r.doc.LcCutoffMM, 1.234);
    EXPECT_FALSE(r.Read("", 0));
    EXPECT_TRUE(r.Read("[parameters]\n", 0));
}

TEST(JobSettings, NamesRequestsAndLimitsOfThePass) {
    Reader r;
    // Pass 0 lists names in key order: Ra is listed though its -1 does not select it, Wa belongs
    // to another pass, lowercase "ra" matches nothing, and CV/A2 only count in pass 3.
    ASSERT_TRUE(r.Read("[Parameters]\nRz_Checked=1\nCV_Checked=1\nA2_Checked=1\nRa_Checked=-1\nRa_Max=2\n"
                       "Rq_Checked=1\nRq_Max=3\nRq_Min=1\nWa_Checked=1\nra_Checked=1\n",
                       0));
    EXPECT_EQ(r.doc.JobParameterNames, (std::vector<std::string>{"RzDIN", "Ra", "Rq"}));
    EXPECT_TRUE(r.Param("RzDIN").Selected);
    EXPECT_FALSE(r.Param("Ra").Selected);
    EXPECT_FALSE(r.Param("Wa").Selected);  // another pass
    EXPECT_TRUE(r.Param("Rq").Toleranced);  // UseMaxMinLimits absent: limits count
    EXPECT_TRUE(r.Param("Rq").BilateralTol);
    EXPECT_EQ(r.doc.WorkingParameterCount, 2);
    // Working parameters follow catalogue order, not key order: Rq before RzDIN.
    EXPECT_EQ(r.doc.WorkingParameters[0].Name, "Rq");  // catalogue order
    EXPECT_EQ(r.doc.WorkingParameters[1].Name, "RzDIN");

    // In pass 3 both CV and A2 map to Rvo, which is listed once; this pass leaves FilterType 2
    // with no filter key, as the RK row of the cut-off table does too.
    ASSERT_TRUE(r.Read("[Parameters]\nCV_Checked=1\nA2_Checked=1\n[Options]\nUseMaxMinLimits=0\n", 3));
    EXPECT_EQ(r.doc.JobParameterNames, (std::vector<std::string>{"Rvo"}));
    EXPECT_EQ(r.doc.FilterType, 2);
}

// One row per job text: the keys follow "[Parameters]", and lc, ls and filterType are what the
// document must hold after reading them in pass.
struct CutoffCase {
    const char* keys;
    int pass;
    double lc;
    double ls;
    int filterType;
};

TEST(JobSettings, CutoffsAndFilterPerPass) {
    const CutoffCase cases[] = {
        {"RoughCutOffLength=2\nRoughBandWidthRatio=2\n", 0, 0.8, 0.0025, 0},
        {"RoughCutOffLength=3\n", 0, 2.5, 7.0, 0},                          // no bandwidth: λs kept
        {"RoughCutOffLength=0\nRoughBandWidthRatio=3\nRoughFilter=6\n", 0, 0.08, 0.0008, 3},
        {"RoughCutOffLength=7\nRoughBandWidthRatio=2\nRoughFilter=5\n", 0, 9.0, 7.0, 1},  // outside the list
        {"RoughCutOffLength=4\nRoughBandWidthRatio=0\n", 0, 8.0, 0.25, 0},
        {"WavCutOffLength=3\nWavFilter=4\n", 1, 2.5, -99.9, 2},
        {"", 1, 0.8, -99.9, 0},
        {"RKCutOffLength=2\nRKBandWidthRatio=1\n", 3, 0.8, 0.008, 2},
        {"RoughCutOffLength=1\nRoughBandWidthRatio=1\nRoughFilter=6\n", 2, 0.25, 0.0025, 0},
    };
    for (const CutoffCase& c : cases) {
        SCOPED_TRACE(c.keys);
        Reader r;
        // Seeding 9.0 and 7.0 lets a row show which cut-off a read leaves alone: the index 7 row
        // keeps both, the row without a bandwidth keeps λs 7.0.
        r.doc.LcCutoffMM = 9.0;
        r.doc.LsCutoffMM = 7.0;
        ASSERT_TRUE(r.Read(std::string("[Parameters]\n") + c.keys, c.pass));
        EXPECT_DOUBLE_EQ(r.doc.LcCutoffMM, c.lc);
        EXPECT_DOUBLE_EQ(r.doc.LsCutoffMM, c.ls);
        EXPECT_EQ(r.doc.FilterType, c.filterType);
        // Every row, whatever its pass, leaves both types at 1.
        EXPECT_EQ(r.doc.FormRemovalType, 1);
        EXPECT_EQ(r.doc.ResidualType, 1);
    }
}

TEST(JobSettings, MotifLengths) {
    Reader r;
    ASSERT_TRUE(r.Read("[Parameters]\nABLength=2\n", 2));
    // ABLength=2 yields A 0.5 mm and B 2.5 mm.
    EXPECT_DOUBLE_EQ(r.doc.MotifAMM, 0.5);
    EXPECT_DOUBLE_EQ(r.doc.MotifBMM, 2.5);
    ASSERT_TRUE(r.Read("[Parameters]\nAB=0.1/0.5\n", 2));
    EXPECT_DOUBLE_EQ(r.doc.MotifAMM, 0.1);
    EXPECT_DOUBLE_EQ(r.doc.MotifBMM, 0.5);
    // The same document carries 0.1/0.5 through the ignored "1/2", "0.0/0.5" and ABLength=9, which
    // is why the A length still reads 0.1.
    ASSERT_TRUE(r.Read("[Parameters]\nAB=1/2\n", 2));     // five characters or fewer: ignored
    ASSERT_TRUE(r.Read("[Parameters]\nAB=0.0/0.5\n", 2));  // not a length: ignored
    EXPECT_DOUBLE_EQ(r.doc.MotifAMM, 0.1);
    ASSERT_TRUE(r.Read("[Parameters]\nABLength=9\n", 2));
    EXPECT_DOUBLE_EQ(r.doc.MotifAMM, 0.1);
}

TEST(JobSettings, HybridRecords) {
    Reader r;
    // Records are read from the section named "[Hybrid_2 records]" here and "[Hybrid_2]" in the
    // next test, never from "[Hybrids]"; MaxHybrids=50 sets the highest record number.
    std::string text = "[Parameters]\nRhsc_Checked=1\nMaxHybrids=50\n[Hybrids]\nHybrid_1_Label=1\nHybrid_1_Type=1\n"
                       "[Hybrid_2 records]\n"
                       "Hybrid_1_Label=0\nHybrid_1_Type=2\nHybrid_1_Mode=0\nHybrid_1_Val1=-0.3\nHybrid_1_Max=80\n"
                       "Hybrid_2_Label=0\nHybrid_2_Type=1\nHybrid_2_Mode=2\nHybrid_2_Val1=1.5\nHybrid_2_Val2=2\n"
                       "Hybrid_3_Label=1\nHybrid_3_Type=2\nHybrid_3_Val1=10\nHybrid_3_Val2=90\n"
                       "Hybrid_4_Label=2\nHybrid_4_Type=1\nHybrid_4_Mode=0\nHybrid_4_Val1=0.7\nHybrid_4_Max=5\n"
                       "Hybrid_5_Label=2\nHybrid_5_Type=2\nHybrid_5_Mode=0\nHybrid_5_Val1=0.9\n"
                       "Hybrid_6_Label=3\nHybrid_6_Type=2\nHybrid_6_Mode=1\nHybrid_6_Val2=2\n"
                       "Hybrid_7_Label=6\nHybrid_7_Type=1\nHybrid_7_Val1=20\n"
                       "Short=1\nHybrid_99_Label=0\nHybrid_99_Type=1\n";
    // Twelve more primary bearing-ratio records: only ten rows exist.
    for (int i = 10; i < 22; ++i) text += FormatC("Hybrid_%d_Label=0\nHybrid_%d_Type=1\nHybrid_%d_Mode=1\n", i, i, i);
    text += "[Options]\nUseMaxMinLimits=1\n";
    ASSERT_TRUE(r.Read(text, 0));

    const BearingRatioEntry& rr = r.doc.RoughnessBearingRatios[0];
    EXPECT_TRUE(rr.Selected && rr.MeanReferenced && rr.Toleranced && rr.BilateralTol);
    EXPECT_DOUBLE_EQ(rr.DepthUM, -0.3);
    EXPECT_DOUBLE_EQ(rr.MetricUpperTolLimit, 80.0);
    const BearingRatioEntry& pr = r.doc.PrimaryBearingRatios[0];
    EXPECT_FALSE(pr.MeanReferenced);
    EXPECT_DOUBLE_EQ(pr.OffsetPercent, 2.0);
    EXPECT_TRUE(r.doc.RoughnessHtps[0].Selected);
    EXPECT_DOUBLE_EQ(r.doc.RoughnessHtps[0].LowerPercent, 90.0);
    EXPECT_FALSE(r.doc.PrimaryHtps[0].Selected);  // "Hybrids" is ignored, label 6 is the motif pass's
    for (const auto& row : r.doc.PrimaryBearingRatios) EXPECT_TRUE(row.Selected);
    // Eleven: record 2 and records 10 to 21 all ask for primary rows, but only ten exist, plus
    // record 1's roughness row.
    EXPECT_EQ(r.doc.SelectedBearingRatioCount, 11);  // ten primary, one roughness
    EXPECT_EQ(r.doc.SelectedHtpCount, 1);

    EXPECT_TRUE(r.Param("Phsc").Selected);
    EXPECT_DOUBLE_EQ(r.doc.PrimaryHSCHeight, 0.7);
    EXPECT_DOUBLE_EQ(r.Param("Phsc").MetricUpperTolLimit, 5.0);
    // Record 5 would set this height, but Rhsc is already selected by its own key, so the record
    // is skipped.
    EXPECT_DOUBLE_EQ(r.doc.RoughnessHSCHeight, 0.0);  // Rhsc selected by its key: record skipped
    EXPECT_FALSE(r.Param("Rpc").Selected);             // not relative to the mean line

    // The same text read for pass 2 selects no bearing ratios; the one HTP comes from record 7,
    // label 6.
    ASSERT_TRUE(r.Read(text, 2));
    EXPECT_TRUE(r.doc.PrimaryHtps[0].Selected);
    EXPECT_DOUBLE_EQ(r.doc.PrimaryHtps[0].UpperPercent, 20.0);
    EXPECT_EQ(r.doc.SelectedBearingRatioCount, 0);
    EXPECT_EQ(r.doc.SelectedHtpCount, 1);
}

TEST(JobSettings, HybridRecordNumbersAtTheEndsOfTheIntRange) {
    Reader r;
    // The lowest int counts as record 1, anything beyond the last record as record 50.
    ASSERT_TRUE(r.Read("[Parameters]\nMaxHybrids=50\n[Hybrid_2]\n"
                       "Hybrid_-2147483648_Label=1\nHybrid_-2147483648_Type=2\nHybrid_-2147483648_Val1=7\n"
                       "Hybrid_99999999999_Label=0\nHybrid_99999999999_Type=1\nHybrid_2147483647_Val1=1.5\n",
                       0));
    EXPECT_TRUE(r.doc.RoughnessHtps[0].Selected);
    EXPECT_DOUBLE_EQ(r.doc.RoughnessHtps[0].UpperPercent, 7.0);
    EXPECT_TRUE(r.doc.PrimaryBearingRatios[0].Selected);
    EXPECT_DOUBLE_EQ(r.doc.PrimaryBearingRatios[0].DepthUM, 1.5);
    EXPECT_EQ(r.doc.SelectedHtpCount, 1);
    EXPECT_EQ(r.doc.SelectedBearingRatioCount, 1);
}

} // namespace
} // namespace rg
