// What reading a text file may cost: the file's size once. A file larger than any profile needs
// is refused before it is read; a large companion column file is not turned into a string per
// line. Each load runs in a child process whose address space is limited to what the load may
// cost, so a reader that copies the text, or keeps a string per line, fails there.
#include "ImportTestSupport.h"

#include "importers/support/TextFile.h"
#include "importers/support/TextReaderSupport.h"
#include "platform/core/Numbers.h"
#include "tests/support/AddressSpace.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define RG_ADDRESS_SPACE_LIMITS 0  // the sanitizer reserves address space far beyond any limit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RG_ADDRESS_SPACE_LIMITS 0
#endif
#endif
#ifndef RG_ADDRESS_SPACE_LIMITS
#define RG_ADDRESS_SPACE_LIMITS 1
#endif

namespace rg {
namespace {

using test::LoadTarget;
using test::AddressSpaceInUse;
using test::TempFolder;

// Runs the load in a child whose address space may grow by at most `allowance` bytes; the
// child's exit code: 0 refused, 1 loaded, anything else a crash (out of memory included).
int LoadWithin(const std::function<bool()>& load, std::size_t allowance) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit limit{AddressSpaceInUse() + allowance, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        bool loaded = false;
        try {
            loaded = load();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(loaded ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

std::filesystem::path SparseFile(const TempFolder& dir, const std::string& name, off_t size) {
    const auto p = dir.path() / name;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return p;
}

TEST(TextMemory, AFileLargerThanAnyProfileNeedsIsRefusedUnread) {
    if (!RG_ADDRESS_SPACE_LIMITS) GTEST_SKIP() << "address-space limits do not work under the address sanitizer";
    TempFolder dir;
    // 2 GB of zero bytes (a sparse file: no disk space) under a text profile's name.
    const auto big = SparseFile(dir, "zeros.twk", off_t{2} << 30);
    LoadTarget t;
    EXPECT_EQ(LoadWithin([&] { return t.Load(big); }, 256u << 20), 0);
    std::string text = "stale";
    EXPECT_FALSE(ReadTextFile(big, text));
    EXPECT_TRUE(text.empty());
    // Just at the limit a file is read; one byte more is refused.
    const auto edge = dir.Write("edge.txt", std::string(1000, 'x'));
    EXPECT_TRUE(ReadTextFile(edge, text, 1000));
    EXPECT_FALSE(ReadTextFile(edge, text, 999));
}

TEST(TextMemory, ALargeColumnFileCostsItsSizeOnce) {
    if (!RG_ADDRESS_SPACE_LIMITS) GTEST_SKIP() << "address-space limits do not work under the address sanitizer";
    TempFolder dir;
    // 3 million short lines (about 24 MB): a string per line would cost four times that.
    std::string columns;
    const int lines = 3'000'000;
    columns.reserve(static_cast<size_t>(lines) * 8);
    for (int i = 0; i < lines; ++i) columns += (i % 10 == 0) ? "1\t2.5\n" : "3\t-4\n";
    dir.WriteQuick("big.TWKd", columns);
    const auto header = dir.Write("big.TWKH", "Tarnwick_Data 1.0\nIDENTIFICATION: big\nDATE: d\nSPACING_UM: 1.0\n"
                                              "NUMBER_OF_POINTS: 750000\n");
    LoadTarget t;
    t.host.promptAnswers = {"2"};
    const std::size_t allowance = columns.size() + (64u << 20);  // the text and room for the program's own
    EXPECT_EQ(LoadWithin([&] { return t.Load(header) && t.count == 750000 && t.heights[10] == 2.5; }, allowance), 1);
}

TEST(TextMemory, TextModeAndDecodingInPlaceMatchTheCopyingForms) {
    for (const std::string& bytes : {std::string("a\r\nb\rc\r\n\r\n"), std::string("\r\n\r\r\n\x1A\r\n"),
                                    std::string("caf\xE9\r\n\x1Atail"), std::string("\r"), std::string()}) {
        std::string inPlace = bytes;
        ApplyTextModeInPlace(inPlace);
        EXPECT_EQ(inPlace, ApplyTextMode(bytes));
    }
    TempFolder dir;
    std::string text;
    ASSERT_TRUE(ReadTextFile(dir.Write("latin.txt", "\xB5m\r\n5 \xB0\r\n\x1A ignored"), text));
    EXPECT_EQ(text, "\xC2\xB5m\n5 \xC2\xB0\n");
}

// Text mode byte by byte as its rule says: the byte-order mark at the start dropped, the text cut
// at the first byte 0x1A, and of every carriage return that a line feed follows only the line
// feed kept.
std::string TextModeByItsRule(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    bytes = bytes.substr(0, bytes.find('\x1A'));
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text.push_back(bytes[i]);
    return text;
}

// Texts of every mix of line ends (CR LF, LF, a carriage return alone, at the start, the end,
// doubled, and before a pair) and of lines long and short, in place as by the rule.
TEST(TextMemory, TextModeDropsTheCarriageReturnOfEveryPairAndOfNoOtherLineEnd) {
    std::vector<std::string> texts = {"\r\n", "\r\r\n", "\r\n\r", "\n\r\n\r\r", "x\r\r\r\n\n\r\ny", "\xEF\xBB\xBF\r\na",
                                      "a\r\nb\x1A\r\n", std::string(1000, 'a') + "\r\n" + std::string(3, '\r') + "\n"};
    std::uint64_t state = 3;
    const auto next = [&state](std::uint64_t n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % n;
    };
    const char* pieces[] = {"\r\n", "\r\n", "\n", "\r", "0,5;1,25", "x", "", "\r\r\n", "\x1A"};
    for (int i = 0; i < 20000; ++i) {
        std::string t = next(10) == 0 ? "\xEF\xBB\xBF" : "";
        const int n = static_cast<int>(next(24));
        for (int k = 0; k < n; ++k) t += pieces[next(next(50) == 0 ? 9 : 8)];
        if (next(8) == 0) t += std::string(next(200), 'a');
        texts.push_back(t);
    }
    for (const std::string& t : texts) {
        std::string inPlace = t;
        ApplyTextModeInPlace(inPlace);
        ASSERT_EQ(inPlace, TextModeByItsRule(t)) << testing::PrintToString(t);
    }
}

// The readers of one load share one read of the file: the text where it equals the bytes is
// the same buffer; where text mode changes it, the bytes are read again for a binary reader.
TEST(TextMemory, TheReadersOfALoadShareOneRead) {
    TempFolder dir;
    for (const bool windows : {false, true}) {
        const std::string bytes = windows ? std::string("a\r\nb\r\n") : std::string("a\nb\n");
        const auto path = dir.Write(windows ? "w.txt" : "u.txt", bytes);
        LoadTarget t(4);
        ProfileReadCall call{path,  t.fileName, t.heights.data(), t.spacing,    t.count, t.identification, t.date,
                             t.limit, false,    t.tipRadius,      t.tipApplied, -1,      t.context,        {}};
        LoadTextCache cache;
        call.textCache = &cache;
        std::string own;
        std::string_view view;
        ASSERT_TRUE(ReadReaderBytes(call, own, view));
        EXPECT_EQ(view, bytes);
        EXPECT_EQ(view.data(), cache.data.data());
        ASSERT_TRUE(ReadReaderText(call, own, view));
        EXPECT_EQ(view, "a\nb\n");
        EXPECT_EQ(view.data(), cache.data.data());
        std::string_view again;
        ASSERT_TRUE(ReadReaderBytes(call, own, again));
        EXPECT_EQ(again, bytes) << windows;
        EXPECT_EQ(again.data() == cache.data.data(), !windows);
        std::vector<std::string_view> lines;
        ASSERT_TRUE(ReadReaderLines(call, own, lines));
        EXPECT_EQ(lines, (std::vector<std::string_view>{"a\n", "b\n"}));
        ASSERT_TRUE(ReadReaderLines(call, own, lines, 1));
        EXPECT_EQ(lines.size(), 1u);
        // Another file through the same cache is read anew.
        call.path = dir.Write("other.txt", "c\n");
        ASSERT_TRUE(ReadReaderText(call, own, view));
        EXPECT_EQ(view, "c\n");
    }
}

// Memory prepared at the start for the file it opens takes that file in the next load, which reads
// the same heights as a load without it and uses it up; a pipe is never prepared for (nor waited on).
TEST(TextMemory, MemoryPreparedForTheOpenedFileServesItsLoadOnce) {
    TempFolder dir;
    std::string text = "aNIST-1.0\nManufacID   = p\nCreateDate  = 050320241407\nModDate     = 050320241407\n"
                       "NumPoints   = 5000\nNumProfiles = 1\nXscale      = 5.0E-07\nYscale      = 0.0\n"
                       "Zscale      = 1.0E-06\nZresolution = -1.0\nCompression = 0\nDataType    = 7\n"
                       "CheckType   = 0\n*\n";
    for (int i = 0; i < 5000; ++i) text += FormatC("%.6f\n", std::sin(i * 0.01) * 3.0);
    const auto path = dir.Write("p.sdf", text);
    LoadTarget plain, prepared;
    ASSERT_TRUE(plain.Load(path));
    PrepareFileMemory(prepared.state, path);
    EXPECT_GE(prepared.state.preparedFileMemory.capacity(), text.size());
    ASSERT_TRUE(prepared.Load(path));
    EXPECT_EQ(prepared.state.preparedFileMemory.capacity(), std::string().capacity()) << "used up by the load";
    ASSERT_EQ(prepared.count, 5000);
    EXPECT_EQ(prepared.count, plain.count);
    EXPECT_EQ(prepared.heights, plain.heights);
    EXPECT_EQ(prepared.spacing, plain.spacing);

    const auto fifo = dir.path() / "pipe.sdf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ImporterState state;
    PrepareFileMemory(state, fifo);  // returns at once: a pipe has no size to read ahead
    EXPECT_EQ(state.preparedFileMemory.capacity(), std::string().capacity());
}

TEST(TextMemory, TooManyLinesForOneStringEachAreRefused) {
    TempFolder dir;
    std::vector<std::string> lines = {"kept"};
    const auto p = dir.WriteQuick("many.txt", std::string(kMaxTextLines + 1, '\n'));
    EXPECT_FALSE(ReadAllLines(p, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"kept"});
    // The first lines of the same file are still there to look at.
    EXPECT_TRUE(ReadFirstLines(p, lines, 2));
    EXPECT_EQ(lines.size(), 3u);
}

} // namespace
} // namespace rg
