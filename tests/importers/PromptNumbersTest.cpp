// The readers' one-line prompts read the whole text as a number, a decimal comma as the decimal
// mark; any other text is refused with its message and the prompt is asked again with what was
// typed, until a number is taken or the prompt is cancelled.
#include "ImportTestSupport.h"
#include "InstrumentFixtures.h"
#include "TextChainSupport.h"

#include "importers/support/ImporterDialogs.h"
#include "platform/core/FileIO.h"

namespace rg {
namespace {

using test::LoadTarget;
using test::TempFolder;

// Reads the fixture from the test data's importers folder; a failed read counts as a test failure
// and the test goes on with whatever bytes it got.
std::string Fixture(const char* relative) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(RUGOLITH_TEST_DATA) + "/importers/" + relative, bytes));
    return bytes;
}

// The texts the host showed, in order.
std::vector<std::string> Said(const LoadTarget& t) {
    // Keeps only each message's text, so a test compares what was said without its caption.
    std::vector<std::string> texts;
    for (const auto& m : t.host.messages) texts.push_back(m.text);
    return texts;
}

TEST(PromptNumbers, TheTraceLengthTakesADecimalCommaAndRefusesTheRest) {
    TempFolder dir;
    const auto path = dir.Write("c.csv", Fixture("csv/counted.csv"));  // 4 heights
    LoadTarget t(64);
    // The answer 0,6 is taken as 0.6, and the expected spacing 600/4 = 150 is that length in µm
    // over the file's 4 heights.
    t.host.promptAnswers = {std::string("0,6")};
    ASSERT_TRUE(t.Load(path));
    EXPECT_DOUBLE_EQ(t.spacing, 600.0 / 4);
    EXPECT_EQ(t.host.prompts.size(), 1u);
    EXPECT_TRUE(t.host.messages.empty());

    LoadTarget refused(64);
    // "abc", "0" and "0.6mm" are each refused with one message, three in all, while " 0,6 " with
    // spaces around it is taken on the fourth prompt.
    refused.host.promptAnswers = {std::string("abc"), std::string("0"), std::string("0.6mm"), std::string(" 0,6 ")};
    ASSERT_TRUE(refused.Load(path));
    EXPECT_DOUBLE_EQ(refused.spacing, 600.0 / 4);
    EXPECT_EQ(refused.host.prompts.size(), 4u);
    EXPECT_EQ(Said(refused), (std::vector<std::string>(3, "Please enter a number above 0.")));

    LoadTarget cancelled(64);
    // Cancelling after a refused answer makes the whole load fail.
    cancelled.host.promptAnswers = {std::string("abc"), std::nullopt};
    EXPECT_FALSE(cancelled.Load(path));
    EXPECT_EQ(cancelled.host.prompts.size(), 2u);
}

TEST(PromptNumbers, ThePointSpacingTakesADecimalComma) {
    TempFolder dir;
    const auto path = dir.Write("o.csv", Fixture("csv/out1.csv"));
    LoadTarget t(64);
    // "2,5x" is refused once; the taken 2.5 is also kept in the state as the last point spacing.
    t.host.promptAnswers = {std::string("2,5x"), std::string("2,5")};
    ASSERT_TRUE(t.Load(path));
    EXPECT_DOUBLE_EQ(t.spacing, 2.5);
    EXPECT_DOUBLE_EQ(t.state.lastPointSpacingUM, 2.5);
    EXPECT_EQ(Said(t), std::vector<std::string>{"Please enter a number above 0."});
}

TEST(PromptNumbers, TheTipRadiusTakesADecimalComma) {
    TempFolder dir;
    const auto path = test::CopyFixture(dir, "txt/three_column.txt");
    // Loads the three-column file with the given answers and returns only the loaded heights, so
    // that loads can be compared; the prompt count shows how many answers were used.
    const auto heightsFor = [&](std::vector<std::optional<std::string>> answers, size_t prompts) {
        LoadTarget t(100);
        t.host.promptAnswers.assign(answers.begin(), answers.end());
        EXPECT_TRUE(test::TracedLoad(t, path, true));
        EXPECT_EQ(t.host.prompts.size(), prompts);
        return std::vector<double>(t.heights.begin(), t.heights.begin() + t.count);
    };
    // A point as decimal mark gives the reference heights; the comma, and the comma after a
    // refused "2mm", must give the same heights, and a radius of 0 must not.
    const std::vector<double> point = heightsFor({std::string("0.002")}, 1);
    EXPECT_EQ(heightsFor({std::string("0,002")}, 1), point);
    EXPECT_EQ(heightsFor({std::string("2mm"), std::string("0,002")}, 2), point);
    EXPECT_NE(heightsFor({std::string("0")}, 1), point) << "the radius changes the profile";
}

TEST(PromptNumbers, TheGainFactorTakesADecimalComma) {
    TempFolder dir;
    dir.Write("g.MBD", "5 0 1\n");
    const auto path = dir.Write("g.pip", test::PipBinary({10, 20}));
    LoadTarget t(10);
    // The expected first height of 5.0 from the raw values 10 and 20 rests on 0,5 being read as
    // 0.5; this prompt's refusal text has no "above 0".
    t.host.promptAnswers = {std::string("x0,5"), std::string("0,5")};
    ASSERT_TRUE(t.Load(path));
    EXPECT_DOUBLE_EQ(t.heights[0], 5.0);
    EXPECT_EQ(Said(t), std::vector<std::string>{"Please enter a number."});
}

TEST(PromptNumbers, TheProfileLengthTakesADecimalComma) {
    ScriptedHost host;
    // The choice answer 1 becomes the unit, and the length 12.5 set beforehand is replaced by the
    // second answer once "1,25in" is refused.
    host.choiceAnswers = {1};
    host.promptAnswers = {std::string("1,25in"), std::string("1,25")};
    ProfileLengthChoice choice{12.5, 0};
    ASSERT_TRUE(AskProfileLengthThroughHost(host, choice));
    EXPECT_DOUBLE_EQ(choice.length, 1.25);
    EXPECT_EQ(choice.unit, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please enter a number.");
    EXPECT_EQ(host.messages[0].caption, "Profile Length");
}

} // namespace
} // namespace rg
