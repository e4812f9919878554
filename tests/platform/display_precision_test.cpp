#include "platform/core/DisplayPrecision.h"

#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rg {
namespace {

TEST(DecimalsForFactor, CarryTheResolutionOfTheFirstUnit) {
    struct Case { int decimals; double factor; int expected; };
    const Case cases[] = {
        {3, 0.03937007874015748, 5},  // mm -> in
        {4, 0.03937007874015748, 6},
        {3, 39.37007874015748, 2},    // µm -> µin
        {0, 39.37007874015748, 0},    // never below 0
        {3, 2.54, 3},                 // counts per cm -> per inch
        {3, 0.0015500031000062, 6},   // mm² -> in²
        {2, 1.0, 2},                  // no unit
        {3, 0.001, 6},                // exact powers of ten gain exactly their exponent
        {3, 1000.0, 0},
        {3, 0.0, 3},                  // no factor: as given
        {3, std::numeric_limits<double>::quiet_NaN(), 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecimalsForFactor(c.decimals, c.factor), c.expected) << c.decimals << " x " << c.factor;
}

// The oracle: with the derived decimals, the inch text's last digit is never coarser than the
// metric text's last digit, for values across many magnitudes.
TEST(DecimalsForFactor, TheInchTextIsNeverCoarserThanTheMetricText) {
    for (double factor : {0.03937007874015748, 39.37007874015748, 2.54, 0.0015500031000062, 1550.0031000062002}) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            const int q = DecimalsForFactor(decimals, factor);
            const double metricStep = std::pow(10.0, -decimals);
            const double inchStepInMetric = std::pow(10.0, -q) / factor;
            EXPECT_LE(inchStepInMetric, metricStep * (1 + 1e-12)) << factor << " " << decimals;
            // and one decimal fewer would be coarser
            if (q > 0) {
                EXPECT_GT(std::pow(10.0, -(q - 1)) / factor, metricStep) << factor << " " << decimals;
            }
        }
    }
}

TEST(ImperialDecimals, NeverFewerThanTheGivenInchDecimals) {
    EXPECT_EQ(ImperialDecimals(2, 3, 0.03937007874015748), 5);  // Rsm: 0.113 mm is not "0.00 in"
    EXPECT_EQ(ImperialDecimals(2, 3, 39.37007874015748), 2);
    EXPECT_EQ(ImperialDecimals(4, 4, 1550.0031000062002), 4);
}

TEST(ShortestText, DropsConversionNoiseAndKeepsTheValue) {
    struct Case { double value; int digits; const char* text; };
    const Case cases[] = {
        {0.4999999999999, 12, "0.5"},
        {47.6000000000103, 12, "47.6"},
        {98.4251968503937, 6, "98.4252"},
        {98.4251968503937, 15, "98.4251968503937"},
        {0.1 + 0.2, 15, "0.3"},
        {2.5e-5, 6, "2.5e-005"},
        {1234567.0, 6, "1234567"},     // whole-number digits are never rounded away
        {-12.3456789, 6, "-12.3457"},
        {0.0, 6, "0"},
        {750000.0, 6, "750000"},
        {1e20, 6, "1e+020"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortestText(c.value, c.digits), c.text) << c.value;
}

TEST(ShortestText, ReadsBackToTheValueAtItsPrecision) {
    for (double v : {0.8, 0.0314960629921, 12.7, 3.0e-7, 123.456, 99.99999999, 1.0 / 3.0}) {
        for (int digits : {3, 6, 10, 15}) {
            const std::string text = ShortestText(v, digits);
            double back = 0.0;
            ASSERT_TRUE(ParseDouble(text, back)) << text;
            EXPECT_NEAR(back, v, std::fabs(v) * std::pow(10.0, 1 - digits)) << v << " " << digits;
        }
    }
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity(), 6), "inf");
}

} // namespace
} // namespace rg
