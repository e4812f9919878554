// The messages between a job start and the job instance: what is encoded is decoded whole, and
// only well-formed messages of at most the limit are.
#include "platform/core/InstanceMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rg {
namespace {

// Encoding is checked by decoding the same bytes again. The cases then map each kind of bad input
// to the status the decoder must give.
TEST(InstanceMessage, DecodesOnlyWellFormedMessages) {
    const std::string good = EncodeInstanceMessage("\"x\" \"y\" \"z\"");
    std::string text;
    size_t consumed = 0;
    EXPECT_EQ(DecodeInstanceMessage(good, text, consumed), MessageStatus::Complete);
    EXPECT_EQ(text, "\"x\" \"y\" \"z\"");
    EXPECT_EQ(consumed, good.size());
    // Bytes after a whole message are left unread, so consumed still equals the encoded size and
    // the caller can decode the tail as the next message.
    EXPECT_EQ(DecodeInstanceMessage(good + "tail", text, consumed), MessageStatus::Complete);
    EXPECT_EQ(consumed, good.size());

    struct Case { std::string bytes; MessageStatus status; };
    // Keeps the four leading bytes of a real encoding and sets the four bytes after them all to
    // 0xFF. The decoder must report TooLarge from this header alone, without waiting for a body it
    // would never accept.
    std::string maxHeader = EncodeInstanceMessage("").substr(0, 4);
    maxHeader += std::string("\xff\xff\xff\xff", 4);
    // A prefix that is too short to judge is Incomplete. A prefix that already mismatches, like
    // "RX", is Malformed at once, and so is an embedded NUL in the text.
    const std::vector<Case> cases = {
        {"", MessageStatus::Incomplete},
        {"RG", MessageStatus::Incomplete},
        {good.substr(0, 7), MessageStatus::Incomplete},
        {good.substr(0, good.size() - 1), MessageStatus::Incomplete},
        {"RX", MessageStatus::Malformed},
        {"GET / HTTP/1.0\r\n", MessageStatus::Malformed},
        {EncodeInstanceMessage(std::string("a\0", 2)), MessageStatus::Malformed},
        {maxHeader, MessageStatus::TooLarge},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(DecodeInstanceMessage(cases[i].bytes, text, consumed), cases[i].status) << "case " << i;
    }
    // These two lines check the limit at its edge: exactly kMaxInstanceMessageBytes of text
    // decodes, and one byte more is TooLarge.
    const std::string limit(kMaxInstanceMessageBytes, 'q');
    EXPECT_EQ(DecodeInstanceMessage(EncodeInstanceMessage(limit), text, consumed), MessageStatus::Complete);
    EXPECT_EQ(DecodeInstanceMessage(EncodeInstanceMessage(limit + "q"), text, consumed), MessageStatus::TooLarge);
}

TEST(InstanceMessage, JobsCarryTheCallersWorkingFolder) {
    const JobHandOver job{"/home/me/run 7", "\"job.ini\" \"data.twk\" \"out\""};
    const std::string bytes = EncodeJobHandOver(job);
    JobHandOver back;
    size_t consumed = 0;
    ASSERT_EQ(DecodeJobHandOver(bytes, back, consumed), MessageStatus::Complete);
    EXPECT_EQ(back.workingFolder, job.workingFolder);
    EXPECT_EQ(back.commandLine, job.commandLine);
    EXPECT_EQ(consumed, bytes.size());
    // An older caller's message has no folder.
    ASSERT_EQ(DecodeJobHandOver(EncodeInstanceMessage("\"a\" \"b\" \"c\""), back, consumed), MessageStatus::Complete);
    EXPECT_EQ(back.workingFolder, "");
    EXPECT_EQ(back.commandLine, "\"a\" \"b\" \"c\"");

    // Builds an "RGJ2" header by hand. It writes the total length and then the folder length, each
    // as four bytes with the low byte first.
    const auto withLengths = [](std::uint32_t total, std::uint32_t folder, const std::string& rest) {
        std::string b = "RGJ2";
        for (const std::uint32_t v : {total, folder})
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return b + rest;
    };
    struct Case { std::string bytes; MessageStatus status; };
    // In the first case, total 11 covers the 4-byte folder length plus the 7 bytes "/a/b/cx": the
    // folder is "/a/b/c" and the command is "x". A folder length of 8 needs more than the 7 bytes
    // left. A length of 0xFFFFFFFF must be refused without overflowing the sum. Total 2 leaves
    // less than the 4 bytes the folder length needs.
    const std::vector<Case> cases = {
        {withLengths(11, 6, "/a/b/cx"), MessageStatus::Complete},
        {withLengths(11, 8, "/a/b/cx"), MessageStatus::Malformed},  // the folder would run past the message
        {withLengths(11, 0xFFFFFFFF, "/a/b/cx"), MessageStatus::Malformed},
        {withLengths(2, 0, "").substr(0, 10), MessageStatus::Malformed},  // no room for the folder length
        {EncodeJobHandOver({std::string("a\0b", 3), "x"}), MessageStatus::Malformed},
        {EncodeJobHandOver({"/a", std::string("x\0y", 3)}), MessageStatus::Malformed},
        {"RGJ3" + EncodeInstanceMessage("x").substr(4), MessageStatus::Malformed},
        {EncodeJobHandOver(job).substr(0, 12), MessageStatus::Incomplete},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(DecodeJobHandOver(cases[i].bytes, back, consumed), cases[i].status) << "case " << i;
}

// A hand-over names itself by a token of its own, which only a token's digits can spell.
TEST(InstanceMessage, HandOversCarryTheirToken) {
    const std::string token = NewHandOverToken();
    EXPECT_TRUE(IsHandOverToken(token)) << token;
    // Each call makes a new token, so two calls in a row differ.
    EXPECT_NE(NewHandOverToken(), token);
    const JobHandOver job{"/home/me/run 7", "\"job.ini\" \"data.twk\" \"out\"", token};
    const std::string bytes = EncodeJobHandOver(job);
    // A hand-over with a token is tagged "RGJ3", and one without a token keeps "RGJ2".
    EXPECT_EQ(bytes.substr(0, 4), "RGJ3");
    JobHandOver back;
    size_t consumed = 0;
    ASSERT_EQ(DecodeJobHandOver(bytes, back, consumed), MessageStatus::Complete);
    EXPECT_EQ(back.token, token);
    EXPECT_EQ(back.workingFolder, job.workingFolder);
    EXPECT_EQ(back.commandLine, job.commandLine);
    EXPECT_EQ(consumed, bytes.size());
    // The token fills the 32 bytes starting at offset 8. Each replacement keeps that length and
    // changes only which characters are used, so any failure comes from the characters alone.
    for (const std::string& bad : {std::string(32, 'g'), std::string(31, 'a') + "/", token.substr(0, 31) + "A"}) {
        std::string forged = bytes;
        forged.replace(8, 32, bad);
        EXPECT_EQ(DecodeJobHandOver(forged, back, consumed), MessageStatus::Malformed) << bad;
    }
    // Without a token, the message of the callers before it.
    EXPECT_EQ(EncodeJobHandOver({job.workingFolder, job.commandLine}).substr(0, 4), "RGJ2");
}

} // namespace
} // namespace rg
