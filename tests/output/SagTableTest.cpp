// The sag table against golden files worked out from closed-form sags (a parabola with one
// polynomial term, the same in inch display over 1 in by 0.1 in, and a zero curvature), its row
// count without a repeated last row, and its refusals: a spacing too small and a file that cannot
// be written, each with its message and no file left behind.
#include "output/SagTable.h"

#include "JobTestSupport.h"
#include "platform/core/ScriptedHost.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

using namespace rg::test;

std::string Golden(const std::string& name) { return ReadText(std::string(RUGOLITH_TEST_DATA) + "/output/sagtable/" + name); }

SagTableRequest Parabola(double c, double lengthMM, double spacingMM, int type, bool metric) {
    SagTableRequest r;
    r.lengthMM = lengthMM;
    r.spacingMM = spacingMM;
    r.type = type;
    r.metric = metric;
    r.design.CurvatureMM = c;
    r.design.ConicFactor = 0.0;
    r.conicCoefficient = -1.0;
    r.eccentricity = 1.0;
    return r;
}

TEST(SagTable, LayoutMatchesTheGoldenFiles) {
    SagTableRequest metric = Parabola(0.2, 1.0, 0.3, 0, true);
    metric.design.NumCoefficients = 4;
    metric.design.Coefficients[3] = 0.01;
    EXPECT_EQ(FormatSagTable(metric), Golden("metric-parabola.csv"));

    // 25.4 mm by 2.54 mm: ten steps that add up to a hair over L, yet one row at 1 in.
    EXPECT_EQ(FormatSagTable(Parabola(0.01, 25.4, 2.54, 0, false)), Golden("inch-parabola.csv"));

    SagTableRequest flat = Parabola(0.0, 0.5, 0.25, 1, true);
    flat.design.ConicFactor = 1.0;
    flat.conicCoefficient = flat.eccentricity = 0.0;
    flat.design.NumCoefficients = 2;
    flat.design.Coefficients[1] = 0.5;
    EXPECT_EQ(FormatSagTable(flat), Golden("zero-curvature.csv"));
}

TEST(SagTable, RowsRunFromTheStartToLEndingOnceAtL) {
    struct Case {
        double length, spacing;
        int type;
        long long rows;
    } cases[] = {
        {1.0, 0.3, 0, 5},  {1.0, 0.1, 0, 11},     {1.0, 0.1, 1, 21},   {10.0, 0.1, 1, 201},
        {25.4, 2.54, 0, 11}, {1.0, 2.0, 0, 2},    {0.0, 0.1, 0, -1},   {1.0, 0.0, 0, -1},
        {1.0, -0.1, 0, -1},  {1.0, 1e-300, 1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SagTableRowCount(c.length, c.spacing, c.type), c.rows) << c.length << " by " << c.spacing;
        if (c.rows < 1) continue;
        const std::vector<std::string> lines = SplitLines(FormatSagTable(Parabola(0.01, c.length, c.spacing, c.type, true)));
        const std::size_t header = 19;  // lines up to the X, Z heading without polynomial terms
        EXPECT_EQ(lines.size() - header, static_cast<std::size_t>(c.rows)) << c.length << " by " << c.spacing;
        EXPECT_EQ(lines.back().substr(0, 17), FormatC("%17.9lf", c.length));
        EXPECT_NE(lines[lines.size() - 2].substr(0, 17), lines.back().substr(0, 17));
    }
}

TEST(SagTable, WritesThroughTheProgressWindowAndRefusesWhatItCannotWrite) {
    const std::filesystem::path folder = FreshFolder("sag");
    ScriptedHost host;
    SagTableRequest r = Parabola(0.01, 10.0, 0.1, 1, true);
    r.path = folder / "SagTable.csv";
    host.cancelProgressAfterPumps = 3;  // Cancel only closes the window
    ASSERT_TRUE(WriteSagTable(host, r));
    EXPECT_EQ(ReadText(r.path), FormatSagTable(r));
    EXPECT_EQ(host.progressWindowsOpened, 1);
    EXPECT_TRUE(host.messages.empty());

    // A spacing that would write millions of rows is refused and the old table stays.
    SagTableRequest dense = r;
    dense.spacingMM = 1e-6;
    EXPECT_GT(SagTableRowCount(dense.lengthMM, dense.spacingMM, dense.type), kSagTableRowLimit);
    EXPECT_FALSE(WriteSagTable(host, dense));
    EXPECT_TRUE(host.Said(kSagTableTooManyRowsText));
    EXPECT_EQ(ReadText(r.path), FormatSagTable(r));

    SagTableRequest nowhere = r;
    nowhere.path = folder / "missing" / "Table.csv";
    EXPECT_FALSE(WriteSagTable(host, nowhere));
    EXPECT_TRUE(host.Said("Could not open: Table.csv for writing."));
    EXPECT_FALSE(std::filesystem::exists(nowhere.path));
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace rg
