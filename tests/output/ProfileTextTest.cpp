// The job's profile text files line by line against printf's "%.6lf %.6lf", with ordinary heights
// and with numbers so long that the formatting block has to grow.
#include "JobTestSupport.h"

#include "output/JobFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace rg {
namespace {

using namespace rg::test;

// The expected file of all but the last of the values.
std::string Expected(const std::vector<double>& x, const std::vector<double>& z) {
    std::string text = "Ventalon Surface\n" + FormatC("NumPoints=%d\n", static_cast<int>(z.size()) - 1) + "mm mm\n";
    for (std::size_t i = 0; i + 1 < z.size(); ++i) text += FormatC("%.6lf %.6lf\n", x[i], z[i] / 1000.0);
    return text;
}

TEST(ProfileText, LinesAreThoseOfPrintf) {
    const auto folder = FreshFolder("profile_text");
    struct Case {
        const char* what;
        int count;
        double big;  // every fifth height and position, 0 for none
    };
    for (const Case& c : {Case{"ordinary", 120000, 0.0}, Case{"long numbers", 3000, 1e300},
                          Case{"empty", 0, 0.0}}) {
        std::vector<double> x(c.count + 1), z(c.count + 1);  // one more: never a null array
        for (int i = 0; i < c.count; ++i) {
            x[i] = i * 0.0001;
            z[i] = 3.0 * std::sin(i * 0.01) - 0.0005 * i;
            if (c.big != 0.0 && i % 5 == 0) {
                x[i] = -c.big;
                z[i] = c.big;
            }
        }
        ASSERT_TRUE(WriteProfileTextXY(folder, "XY.", "Tt", x.data(), z.data(), c.count)) << c.what;
        EXPECT_EQ(ReadText(folder / "XY.Tt"), Expected(x, z)) << c.what;
        // The spaced form: position (first + i) × spacing / 1000.
        std::vector<double> spaced(c.count + 1);
        for (int i = 0; i < c.count; ++i) spaced[i] = (17 + i) * 0.1 / 1000.0;
        ASSERT_TRUE(WriteProfileText(folder, "P.", "Tt", z.data(), c.count, 0.1, 17)) << c.what;
        EXPECT_EQ(ReadText(folder / "P.Tt"), Expected(spaced, z)) << c.what;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
} // namespace rg
