// Readers that keep the first points of a file longer than the profile buffer stop reading there:
// the profile and the cut note are those of the first points, whatever follows them.
#include "TextChainSupport.h"

#include "platform/core/Numbers.h"

#include <algorithm>
#include <cstdio>

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// Pairs of decimal-comma words in mm, as the decimal-comma .TXT layout writes them: x in steps
// of 0.5 µm, heights of a few µm.
std::string DecimalCommaRows(int from, int to) {
    std::string text;
    text.reserve(static_cast<size_t>(to - from) * 20);
    char row[48];
    for (int i = from; i < to; ++i) {
        const int h = (i % 1000) * 7919 % 1000 - 500;  // the same as i * 7919 mod 1000, without overflow
        const int n = std::snprintf(row, sizeof row, "%d,%04d %s0,00%04d\n", i / 2000, (i % 2000) * 5, h < 0 ? "-" : "",
                                    h < 0 ? -h : h);
        text.append(row, static_cast<size_t>(n));
    }
    return text;
}

struct Load {
    bool ok = false;
    std::string reader, note;
    int count = 0;
    double spacing = 0.0;
    std::vector<double> heights;
};

Load LoadText(TempFolder& dir, const char* name, const std::string& text) {
    LoadTarget t;
    Load out;
    out.ok = test::TracedLoad(t, dir.WriteQuick(name, text));
    out.reader = test::g_acceptedReader;
    out.note = t.context.note;
    out.count = t.count;
    out.spacing = t.spacing;
    out.heights.assign(t.heights.begin(), t.heights.begin() + std::max(t.count, 0));
    return out;
}

TEST(PointLimitStop, ADecimalCommaFileBeyondTheBufferKeepsItsFirstPoints) {
    const int kept = kMaxProfilePoints;
    TempFolder dir;
    const std::string head = DecimalCommaRows(0, kept);
    const Load exact = LoadText(dir, "exact.txt", head);
    ASSERT_TRUE(exact.ok);
    EXPECT_EQ(exact.reader, "ReadDecimalCommaFile");
    EXPECT_EQ(exact.count, kept);
    EXPECT_EQ(exact.note, "");

    // More rows, and past them a word without a decimal comma that would refuse the file within
    // the buffer: nothing beyond the kept points is read.
    const Load longer = LoadText(dir, "longer.txt", head + DecimalCommaRows(kept, kept + 5) + "1 2\n" +
                                                        DecimalCommaRows(kept + 5, kept + 10));
    ASSERT_TRUE(longer.ok);
    EXPECT_EQ(longer.reader, "ReadDecimalCommaFile");
    EXPECT_EQ(longer.count, kept);
    EXPECT_EQ(longer.spacing, exact.spacing);
    EXPECT_EQ(longer.heights, exact.heights);
    EXPECT_EQ(longer.note, "longer.txt: profile cut to its first 750000 points.");

    // Within the buffer the same word refuses the file.
    EXPECT_NE(LoadText(dir, "refused.txt", DecimalCommaRows(0, 20) + "1 2\n" + DecimalCommaRows(20, 40)).reader,
              "ReadDecimalCommaFile");
}

// The two-sided scan's keys are matched trimmed, blank runs as one and in any letter case; lines
// of other data pass without a point.
TEST(PointLimitStop, TwoSidedScanKeysAreFoundAmongOtherLines) {
    TempFolder dir;
    std::string text = "1,2,3\n  lt_scan   hits ,0,1\nLEFT_FORM HITS,1,1\n x,1,2\nLeft_Pinhole_Scan2 Hits,2,1\n";
    text += "\tRT_SCAN HITS,9,9\nR,5,5\nright_form hits,3,2\n  RIGHT_PNHL_SCAN  HITS,4,2\nrt_scan hits,5,2\n";
    LoadTarget t(100);
    t.host.answers = {Answer::No};
    ASSERT_TRUE(test::TracedLoad(t, dir.WriteQuick("scan.txt", text)));
    EXPECT_EQ(test::g_acceptedReader, "ReadLtScanFile");
    // Left x 0, 1, 2 mm and right x 3, 4, 5 mm: six points 1 mm apart, no filler.
    ASSERT_EQ(t.count, 6);
    EXPECT_NEAR(t.spacing, 1000.0, 1e-9);
    EXPECT_NEAR(t.heights[0], -1000.0, 1e-9);
    EXPECT_NEAR(t.heights[5], 2000.0, 1e-9);
}

} // namespace
} // namespace rg
