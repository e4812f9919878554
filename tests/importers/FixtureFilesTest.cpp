// The fixture files of the own-format and SDF readers (also the seeds of their fuzz target) load
// as their layouts say.
#include "ImportTestSupport.h"

namespace rg {
namespace {

using test::LoadTarget;

TEST(FixtureFiles, OwnFormatAndSdfFixturesLoad) {
    const std::filesystem::path data = std::filesystem::path(RUGOLITH_TEST_DATA) / "importers";
    struct Case {
        const char* file;
        int count;
        double spacing;
        double firstHeight;
        const char* identification;
    };
    const Case cases[] = {
        {"twk/writer_layout.twk", 6, 0.5, 0.125, "Shaft 7; bearing seat"},
        {"twk/mixed_case_crlf.twk", 4, 2.5, 1.0, "mixed case"},
        {"twk/windows1252_identification.twk", 3, 1.0, 1.5, "Welle \xC2\xB5 7"},
        {"twkh/columns.TWKH", 12, 1.0, -2.0, "column pair"},
        {"sdf/single_real.sdf", 5, 0.5, 1.0, "fixture"},
        {"sdf/single_integer.sdf", 5, 1.0, 3000.0, "fixture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LoadTarget t(1000);
        t.host.promptAnswers = {"2"};  // the column of the column file
        ASSERT_TRUE(t.Load(data / c.file));
        EXPECT_EQ(t.count, c.count);
        EXPECT_DOUBLE_EQ(t.spacing, c.spacing);
        EXPECT_DOUBLE_EQ(t.heights[0], c.firstHeight);
        EXPECT_EQ(t.identification, c.identification);
    }
}

} // namespace
} // namespace rg
