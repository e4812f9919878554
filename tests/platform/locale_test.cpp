#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace rg {
namespace {

// Restores the C locale however the test ends.
struct LocaleGuard {
    ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

TEST(Locale, NumbersStayInTheCLocaleUnderACommaDecimalLocale) {
    LocaleGuard guard;
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    // The environment really uses a comma now: plain printf follows it.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5");

    EXPECT_EQ(FormatC("%.3f", 1.5), "1.500");
    EXPECT_EQ(FormatC("%e", 1.0), "1.000000e+000");
    EXPECT_EQ(FormatC("%g;%g", 0.25, 1234567.0), "0.25;1.23457e+006");
    EXPECT_EQ(FormatC("%.*lf", 2, -0.126), "-0.13");
    EXPECT_EQ(FormatC("%d", 1234567), "1234567");  // no thousands grouping either
    EXPECT_EQ(ShortestDouble(2.5), "2.5");

    double v = 0.0;
    EXPECT_TRUE(ParseDouble("1.5", v));
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(ParseDouble("1,5", v));
    EXPECT_EQ(AtoF("2.75mm"), 2.75);
    EXPECT_EQ(AtoF("2,75"), 2.0);
    EXPECT_EQ(AtoI("12,5"), 12);
}

} // namespace
} // namespace rg
