// A length prompt says why it does not take a value and asks again with what was typed; the
// parameter file dialogs say which of the two they are.
#include "tests/app/commands/CommandsTestSupport.h"

#include "platform/core/TypedNumbers.h"
#include "resources/CommandIds.h"

#include <gtest/gtest.h>

namespace rg::test {
namespace {

// A host that records the value each prompt opens with and answers from a script.
struct OpeningValueHost final : Host {
    std::vector<std::string> opened;
    std::deque<std::string> typed;
    std::vector<std::string> said;
    Answer DoMessage(const std::string& text, Buttons, Icon, const std::string&) override {
        said.push_back(text);
        return Answer::Ok;
    }
    std::optional<std::string> DoPromptText(const std::string&, const std::string& v, const std::string&) override {
        opened.push_back(v);
        if (typed.empty()) return std::nullopt;
        std::string t = typed.front();
        typed.pop_front();
        return t;
    }
    int DoChooseItem(const std::string&, const std::string&, const std::vector<std::string>&, int) override { return -1; }
    void DoSetWaitCursor(bool) override {}
    std::unique_ptr<ProgressWindow> DoCreateProgress() override { return std::make_unique<NullProgressWindow>(); }
    void DoUpdateAllViews() override {}
};

TEST(LengthPromptRefusal, EachRefusedTextIsExplainedAndAskedAgainUntilOneIsTaken) {
    const int commands[] = {ids::kClosingBallRadius, ids::kOpeningBallRadius, ids::kWsegWindowWidth,
                            ids::kWpxEdgeWidth, ids::kAsphereSlopeWindow};
    for (int id : commands) {
        SCOPED_TRACE(id);
        OpeningValueHost host;
        CRugolithDoc doc;
        doc.SetHost(&host);
        DocumentCommands c(doc);
        doc.ClosingRadiusForWvoid = doc.OpeningRadiusForWcvx = doc.WindowWidthForWseg = doc.WxpEndRegionsMM =
            doc.AsphereSlopeWindowMM = 1.0;
        host.typed = {"abc", "0", "-3", "inf", "2.5"};
        c.Execute(id);
        // The prompt came back after every refusal, showing what had been typed.
        ASSERT_EQ(host.opened.size(), 5u);
        EXPECT_EQ(host.opened[1], "abc");
        EXPECT_EQ(host.opened[2], "0");
        EXPECT_EQ(host.opened[4], "inf");
        ASSERT_EQ(host.said.size(), 4u);
        for (const std::string& s : host.said) EXPECT_EQ(s, kEnterNumberAboveZeroText);
        const double stored = id == ids::kClosingBallRadius   ? doc.ClosingRadiusForWvoid
                              : id == ids::kOpeningBallRadius ? doc.OpeningRadiusForWcvx
                              : id == ids::kWsegWindowWidth   ? doc.WindowWidthForWseg
                              : id == ids::kWpxEdgeWidth      ? doc.WxpEndRegionsMM
                                                              : doc.AsphereSlopeWindowMM;
        EXPECT_DOUBLE_EQ(stored, 2.5);
        doc.SetHost(nullptr);
    }
}

// The whole text is the number, with a decimal point or a decimal comma; a number followed by
// anything ("3mm") is refused, not read as its start.
TEST(LengthPromptRefusal, TheWholeTextIsReadADecimalCommaIncluded) {
    OpeningValueHost host;
    CRugolithDoc doc;
    doc.SetHost(&host);
    DocumentCommands c(doc);
    doc.ClosingRadiusForWvoid = 1.0;
    host.typed = {"3mm", "3,5,1", "1.234,5", "3,5"};
    c.Execute(ids::kClosingBallRadius);
    EXPECT_EQ(host.opened.size(), 4u);
    EXPECT_EQ(host.said, std::vector<std::string>(3, kEnterNumberAboveZeroText));
    EXPECT_DOUBLE_EQ(doc.ClosingRadiusForWvoid, 3.5);
    doc.SetHost(nullptr);
}

TEST(LengthPromptRefusal, CancelAfterARefusalKeepsTheValue) {
    OpeningValueHost host;
    CRugolithDoc doc;
    doc.SetHost(&host);
    DocumentCommands c(doc);
    doc.ClosingRadiusForWvoid = 5.0;
    doc.ClosingEnvelopeValid = true;
    host.typed = {"-1"};
    c.Execute(ids::kClosingBallRadius);  // refused, then Cancel
    EXPECT_EQ(host.opened.size(), 2u);
    EXPECT_DOUBLE_EQ(doc.ClosingRadiusForWvoid, 5.0);
    EXPECT_TRUE(doc.ClosingEnvelopeValid);
    doc.SetHost(nullptr);
}

TEST(PositiveNumberRefusalRule, TakesWholePositiveNumbersWithAPointOrAComma) {
    for (const char* taken : {"2.5", " 0.8", "1e-3", "0,8", "1,5e-3 "})
        EXPECT_EQ(TypedNumberRefusal(taken, TypedNumberRule::AboveZero), "") << taken;
    for (const char* refused : {"", "abc", "0", "-0.5", "nan", "inf", "-inf", "0.0e5", "3mm", "0,0", "1,2,3"})
        EXPECT_EQ(TypedNumberRefusal(refused, TypedNumberRule::AboveZero), kEnterNumberAboveZeroText) << refused;
}

// Dialogs that note which of the two parameter file choosers a command asked.
struct ChooserDialogs final : CommandDialogs {
    std::vector<std::string> asked;
    std::optional<std::string> ChooseParameterFile(const std::string&) override {
        asked.push_back("auto export");
        return std::nullopt;
    }
    std::optional<std::string> ChooseParameterExportFile(const std::string&) override {
        asked.push_back("export as");
        return std::nullopt;
    }
};

TEST(ParameterFileChoosers, ExportParametersAsAndAutoExportAskTheirOwnDialog) {
    ScriptedHost host;
    CRugolithDoc doc;
    doc.SetHost(&host);
    ChooserDialogs dialogs;
    DocumentCommands c(doc, &dialogs);
    c.Execute(ids::kExportParametersAs);
    c.Execute(ids::kAutoExportAfterLoading);
    EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"export as", "auto export"}));
    doc.SetHost(nullptr);
}

} // namespace
} // namespace rg::test
