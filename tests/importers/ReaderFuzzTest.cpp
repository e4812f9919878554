// The mutation loop over the own-format and SDF fixtures.
#include "FuzzSupport.h"

namespace rg {
namespace {

using test::FuzzFixture;

std::vector<FuzzFixture> Fixtures() {
    std::string columns;
    // Rows such as "3\t6.5\t-3" for i = 3, fourteen in all, given as the .TWKd companion of the
    // .TWKH header.
    for (int i = 0; i < 14; ++i) columns += std::to_string(i) + "\t" + std::to_string(2 * i) + ".5\t-" + std::to_string(i) + "\n";
    const std::string sdfHeader =
        "aNIST-1.0\nManufacID   = fuzz\nCreateDate  = 010120240000\nModDate     = 010120240000\n";
    // Each fixture's last two fields name a companion file and its bytes; only the .TWKH fixture
    // has one. The three SDF fixtures share one header and differ in DataType (7 and 5) and in
    // profile count (1 and 3).
    return {
        {"f.twk",
         "Tarnwick_Data 1.0\nIDENTIFICATION: fuzz, one\nDATE: 1 Jan 2024 - 00:00:00\nSPACING_UM: 0.500000\n"
         "NUMBER_OF_POINTS: 6\nPROFILE_UM:\n    1.000000\n   -2.500000\n    3.250000\n    0.000000\n"
         "   12.000000\n   -0.125000\n",
         nullptr, ""},
        {"f.TWKH",
         "Tarnwick_Data 1.0\nIDENTIFICATION: fuzz\nDATE: d\nSPACING_UM: 1.0\nNUMBER_OF_POINTS: 12\n",
         "f.TWKd", columns},
        {"f.sdf",
         sdfHeader + "NumPoints   = 5\nNumProfiles = 1\nXscale      = 1.000000e-06\nYscale      = 1.000000\n"
                     "Zscale      = 1.000000e-06\nZresolution = -1\nCompression = 0\nDataType    = 7\n"
                     "CheckType   = 0\n*\n1.0\n2.0\n-3.0\n4.5\n5\n",
         nullptr, ""},
        {"i.sdf",
         sdfHeader + "NumPoints   = 5\nNumProfiles = 1\nXscale      = 1.000000e-06\nYscale      = 1.000000\n"
                     "Zscale      = 1.000000e-06\nZresolution = -1\nCompression = 0\nDataType    = 5\n"
                     "CheckType   = 0\n*\n10 -20 30 40 50\n",
         nullptr, ""},
        {"m.sdf",
         sdfHeader + "NumPoints   = 4\nNumProfiles = 3\nXscale      = 2e-6\nYscale      = 3e-6\n"
                     "Zscale      = 1e-6\nZresolution = 1e-9\nCompression = 0\nDataType    = 7\n"
                     "CheckType   = 0\n*\n1 2 3 4\n5 6 7 8\n9 10 11 12\n",
         nullptr, ""},
    };
}

TEST(ReaderFuzz, MutatedFixturesLoadSafely) {
    constexpr int kRuns = 5000;
    // 20240315 is passed as the seed, and no other settings are given.
    const test::FuzzRun run = test::RunMutationFuzz(Fixtures(), 20240315, kRuns);
    EXPECT_EQ(run.runs, kRuns);
    EXPECT_GT(run.accepted, 0);  // the mutations leave many files readable: the loop reaches the data
    RecordProperty("runs", run.runs);
}

} // namespace
} // namespace rg
