#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

bool LoadVxf(LoadTarget& t, const std::filesystem::path& path, bool compensate) {
    return LoadProfileByExtension(path, t.fileName, t.heights.data(), t.spacing, t.count, t.identification, t.date,
                                  t.limit, t.tipRadius, t.tipApplied, compensate, -1, t.context);
}

TEST(VxfReader, TipRadiusIsReportedAndAppliedOnlyWhenAsked) {
    TempFolder dir;
    test::VxfLayout v;
    v.tipRadiusMm = 0.5f;
    v.xSpacingMm = 0.25f;
    v.samples = {0.0f, 0.125f, 0.0f, 0.125f, 0.0f};  // a zig-zag that a 500 µm tip cannot follow
    const auto path = dir.Write("tip.vxf", test::Vxf(v));
    LoadTarget plain(10), compensated(10);
    ASSERT_TRUE(LoadVxf(plain, path, false));
    ASSERT_TRUE(LoadVxf(compensated, path, true));
    EXPECT_EQ(plain.tipRadius, 0.5);
    EXPECT_FALSE(plain.tipApplied);
    EXPECT_EQ(compensated.tipRadius, 0.5);
    EXPECT_TRUE(compensated.tipApplied);
    EXPECT_EQ(plain.heights[1], 125.0);
    EXPECT_NE(compensated.heights[1], plain.heights[1]);
}

TEST(VxfReader, CalibrationPolynomials) {
    TempFolder dir;
    // Heights h = c1 s² grow as the square of the samples; the x correction −d1 h with d1 = 1
    // takes half of each step back when h grows by half a step per sample.
    struct Case {
        const char* label;
        float c0, c1, d1;
        std::vector<float> samples;
        double spacing;
        double last;
    } cases[] = {
        {"linear", 2.0f, 0.0f, 0.0f, {0.0f, 0.5f, 1.0f}, 1000.0, 2000.0},
        {"square", 0.0f, 1.0f, 0.0f, {0.0f, 2.0f, 3.0f}, 1000.0, 9000.0},
        {"x correction with inverted sign", 1.0f, 0.0f, 1.0f, {0.0f, 0.5f, 1.0f}, 500.0, 1000.0},
    };
    for (const Case& c : cases) {
        test::VxfLayout v;
        v.c0 = c.c0, v.c1 = c.c1, v.d1 = c.d1, v.xSpacingMm = 1.0f, v.samples = c.samples;
        LoadTarget t(10);
        ASSERT_TRUE(t.Load(dir.Write("c.vxf", test::Vxf(v)))) << c.label;
        EXPECT_DOUBLE_EQ(t.spacing, c.spacing) << c.label;
        EXPECT_DOUBLE_EQ(t.heights[static_cast<size_t>(t.count - 1)], c.last) << c.label;
    }
}

TEST(SurfaceProfileReader, ProfileFilesOfOtherFormatsGoOnDownTheChain) {
    TempFolder dir;
    // Not "DIGITAL SURF": the unit-pair text reader takes it.
    LoadTarget t(10);
    ASSERT_TRUE(t.Load(dir.Write("u.pro", "DIGITAL SURX\nt1 t2 t3 t4 t5 mm mm\n0 1\n0.001 2\n")));
    EXPECT_EQ(t.count, 2);
    EXPECT_DOUBLE_EQ(t.spacing, 0.5);  // the span of x over the number of pairs
}

} // namespace
} // namespace rg
