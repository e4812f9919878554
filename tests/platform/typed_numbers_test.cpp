// The one rule for numbers the user types: the whole text is one finite number, a decimal comma
// between digits being the decimal mark; anything left over refuses it. And the checked prompt
// that asks again, with the reason, until a text is taken.
#include "platform/core/ScriptedHost.h"
#include "platform/core/TypedNumbers.h"

#include <gtest/gtest.h>

namespace rg {
namespace {

TEST(TypedNumbers, TheWholeTextIsOneNumberWithAPointOrAComma) {
    const std::pair<const char*, double> taken[] = {
        {"3.5", 3.5},      {"3,5", 3.5},     {" 0,002 ", 0.002}, {"-0,25", -0.25}, {"+1,5", 1.5},
        {"1,5e-3", 1.5e-3}, {"2", 2.0},       {"1e3", 1000.0},    {".5", 0.5},     {"1,234", 1.234},
        {"0,0", 0.0},      {"\t7\n", 7.0},
    };
    for (const auto& [text, expected] : taken) {
        double v = -1.0;
        EXPECT_TRUE(ParseTypedNumber(text, v)) << text;
        EXPECT_DOUBLE_EQ(v, expected) << text;
    }
    for (const char* refused : {"", " ", "abc", "2mm", "3,5,1", "1.234,5", "1,234.5", ",5", "5,", "1 5", "1, 5",
                                "nan", "inf", "-inf", "1e999", "0x10", "+-1", "--1", "1,5e", "3.5.1", "1;5"}) {
        double v = 7.0;
        EXPECT_FALSE(ParseTypedNumber(refused, v)) << refused;
        EXPECT_EQ(v, 7.0) << refused;
    }
}

TEST(TypedNumbers, IntegersAreWholeAndWithinTheIntRange) {
    int v = 0;
    EXPECT_TRUE(ParseTypedInteger(" -12 ", v));
    EXPECT_EQ(v, -12);
    for (const char* refused : {"", "1,0", "1.0", "2nd", "99999999999", "1e2"}) {
        v = 5;
        EXPECT_FALSE(ParseTypedInteger(refused, v)) << refused;
        EXPECT_EQ(v, 5);
    }
}

TEST(TypedNumbers, RefusalsNameWhatTheRuleWants) {
    EXPECT_EQ(TypedNumberRefusal("1,5"), "");
    EXPECT_EQ(TypedNumberRefusal("-1,5"), "");
    EXPECT_EQ(TypedNumberRefusal("1,5mm"), kEnterNumberText);
    EXPECT_EQ(TypedNumberRefusal("0,5", TypedNumberRule::AboveZero), "");
    EXPECT_EQ(TypedNumberRefusal("0", TypedNumberRule::AboveZero), kEnterNumberAboveZeroText);
    EXPECT_EQ(TypedNumberRefusal("x", TypedNumberRule::AboveZero), kEnterNumberAboveZeroText);
    EXPECT_EQ(TypedIntegerRefusal("3"), "");
    EXPECT_EQ(TypedIntegerRefusal("3,0"), kEnterIntegerText);
}

// The host asks again after each refusal, with what was typed and the reason (not prefixed with
// the file a load is about); Cancel after a refusal gives nothing; unattended nothing is asked.
TEST(TypedNumbers, TheCheckedPromptAsksAgainUntilANumberIsTaken) {
    ScriptedHost host;
    const MessageSubject subject(host, "part.csv");
    host.promptAnswers = {std::string("2mm"), std::string("0"), std::string("2,5")};
    EXPECT_EQ(PromptTypedNumber(host, "Length (mm):", "1", TypedNumberRule::AboveZero), std::optional<double>(2.5));
    EXPECT_EQ(host.prompts.size(), 3u);
    ASSERT_EQ(host.messages.size(), 2u);
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.text, kEnterNumberAboveZeroText);
        EXPECT_EQ(m.icon, Icon::Warning);
    }

    host.messages.clear();
    host.promptAnswers = {std::string("two"), std::nullopt};
    EXPECT_EQ(PromptTypedInteger(host, "Column:", "1"), std::nullopt);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kEnterIntegerText);

    host.SetUnattendedPredicate([] { return true; });
    const size_t asked = host.prompts.size();
    host.promptAnswers = {std::string("3")};
    EXPECT_EQ(PromptTypedNumber(host, "Length (mm):", "1"), std::nullopt);
    EXPECT_EQ(host.prompts.size(), asked);
}

} // namespace
} // namespace rg
