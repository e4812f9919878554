// "X;Y" files of the .TXT chain in every form their pairs come in: decimal points and commas,
// numbers hard to round (long mantissas, 2^53 and beyond, subnormals, exponents, leading zeros,
// signs), every line end, several pairs a line, and the faults a file may hold (a word, a second
// mark, a field too many or missing, a footer, a file cut in its last number). Each file loads
// through the chain as the build before its pairs were read in one walk with decimal commas read
// it: accepted or refused alike, by the same reader, to the same bits, with the same messages.
//
// Only the standard library and the notation helpers are used, so that an earlier build can load
// the same files (scripts/record-earlier-readings.sh with the suite SemicolonPairFiles).
#include "NotationReading.h"
#include "TextChainSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace rg {
namespace {

class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next(std::uint64_t n) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state_ >> 33) % n;
    }
    std::string Digits(int n, bool zeros = false) {
        std::string d;
        for (int i = 0; i < n; ++i) d += static_cast<char>('0' + (zeros ? 0 : Next(10)));
        return d;
    }

private:
    std::uint64_t state_;
};

// A height as a file may write it, with the decimal mark given ("," or "."), in one of the forms
// that are hard to read to the right bits. (Every draw is a statement of its own: the order in
// which the operands of one expression are drawn is the compiler's.)
std::string HardNumber(Generator& g, char mark) {
    const std::string m(1, mark);
    const char* signs[] = {"", "-", "", "+"};
    std::string t = signs[g.Next(4)];
    switch (g.Next(11)) {
        case 0:
            t += g.Digits(1 + static_cast<int>(g.Next(3)));
            t += m;
            t += g.Digits(1 + static_cast<int>(g.Next(9)));
            return t;
        case 1: {  // long mantissas on both sides of 19 digits and of 2^53
            const int n = 14 + static_cast<int>(g.Next(9));
            const int before = 1 + static_cast<int>(g.Next(static_cast<std::uint64_t>(n - 1)));
            std::string d = std::to_string(1 + g.Next(9));
            d += g.Digits(n - 1);
            return t + d.substr(0, static_cast<size_t>(before)) + m + d.substr(static_cast<size_t>(before));
        }
        case 2: {  // exponents of one to three digits ("e-007" as the files' printf writes them)
            const std::uint64_t most = g.Next(4) == 0 ? 300 : 20;
            std::string e = std::to_string(g.Next(most));
            if (g.Next(2)) e.insert(0, 3 - std::min<size_t>(e.size(), 3), '0');
            t += g.Digits(1);
            t += m;
            t += g.Digits(6);
            t += g.Next(2) ? "e" : "E";
            t += g.Next(2) ? "-" : "+";
            return t + e;
        }
        case 3:
            t += g.Digits(1 + static_cast<int>(g.Next(6)), true);
            t += g.Digits(2);
            t += m;
            t += g.Digits(3);
            return t;
        case 4: return t + g.Digits(1 + static_cast<int>(g.Next(5)));
        case 5: {  // subnormals and the edges of the range
            const char* edges[] = {"4,9406564584124654e-324", "2,4703282292062328e-324", "2,2250738585072011e-308",
                                   "1,7976931348623157e300", "1,0e-400", "2,4703282292062327e-324"};
            std::string e = edges[g.Next(6)];
            if (g.Next(3) == 0) e = "0," + std::string(300 + g.Next(30), '0') + "49406564584124654";
            for (char& c : e) c = c == ',' ? mark : c;
            return t + e;
        }
        case 6: {  // 2^53 and the ties beside it
            const std::string ties[] = {"9007199254740992",          "9007199254740993",
                                        "9007199254740995",          "4503599627370496" + m + "5",
                                        "4503599627370497" + m + "5", "0" + m + "1000000000000000055511151231257827"};
            std::string tie = ties[g.Next(6)];
            if (tie.find(mark) == std::string::npos && g.Next(2)) tie.insert(1 + g.Next(tie.size() - 1), m);
            return t + tie;
        }
        case 7: return t + "0" + m + std::string(1 + g.Next(12), '0');
        default:  // as instruments write them
            t += g.Digits(1);
            t += m;
            t += g.Digits(9);
            return t;
    }
}

// The x of point i (spacing 0.5 µm in the file's unit), short as instruments write it or long.
std::string XText(Generator& g, int i, char mark, int unitDigits) {
    const long long whole = static_cast<long long>(i) * 5;
    std::string digits = std::to_string(whole);
    if (unitDigits == 0) return digits;
    if (digits.size() <= static_cast<size_t>(unitDigits)) digits.insert(0, static_cast<size_t>(unitDigits) + 1 - digits.size(), '0');
    std::string x = digits.substr(0, digits.size() - static_cast<size_t>(unitDigits)) + mark +
                    digits.substr(digits.size() - static_cast<size_t>(unitDigits));
    if (g.Next(12) == 0) x += std::string(g.Next(14), '0');  // trailing zeros
    if (g.Next(25) == 0) x = "0000" + x;
    return x;
}

struct PairFile {
    std::string name;
    std::string bytes;
};

// The faults a file may hold in place of one pair, or after the last.
const std::vector<std::string>& Faults() {
    static const std::vector<std::string> faults = {
        "abc",       "1,234.5;2",  "1.234,5;2", "1,2,3;4",   ";5",         "5;",         "1,5;2,5;", "1;2;3",
        "+-1;2",     "1,5e;2",     "nan;1",     "1;inf",     "1e400;1",    "1,5;-",      ",5;1",     "5,;1",
        "1,5 ;2",    "1,5;;2",     "End",       "x;y",       "1,5;2,5mm",  "\xC2\xB5m",  "#note",    "1,5;2,5\x1A" "9;9",
        "1,5\t;2,5", "0x1;2",      "1,5;2,5e+", "1;2 end 3;4", "-;-",      "1,5;2.5"};
    return faults;
}

std::vector<PairFile> SemicolonPairFiles() {
    std::vector<PairFile> files;
    Generator g(67);
    const char* units[] = {"mm;mm", "um;um", "nm;nm", "\xC2\xB5m;\xC2\xB5m", "\xB5m;\xB5m", "cm;cm"};
    const int unitDigits[] = {4, 1, 0, 1, 1, 4};
    for (int f = 0; f < 2400; ++f) {
        const int unit = g.Next(12) == 0 ? static_cast<int>(g.Next(6)) : static_cast<int>(g.Next(3));
        const char mark = g.Next(3) == 0 ? '.' : ',';
        const bool mixedMarks = g.Next(10) == 0;
        const char* ends[] = {"\r\n", "\n", "\r\n", "\r", " ", "\t"};
        const int end = static_cast<int>(g.Next(g.Next(4) == 0 ? 6 : 3));
        const bool mixedEnds = g.Next(8) == 0;
        std::string t = g.Next(15) == 0 ? "\xEF\xBB\xBF" : "";
        // The header ends its line as the pairs do, or, where blanks part the pairs, with a line feed or not.
        t += g.Next(10) == 0 ? "x;y " : "X;Y ";
        t += units[unit];
        t += end < 4 ? ends[end] : g.Next(2) ? "\n" : " ";
        const int points = 2 + static_cast<int>(g.Next(g.Next(10) == 0 ? 400 : 40));
        const bool faulty = g.Next(2) == 0;
        const int faultAt = faulty ? static_cast<int>(g.Next(static_cast<std::uint64_t>(points) + 1)) : -1;
        const std::string& fault = Faults()[g.Next(Faults().size())];
        for (int i = 0; i <= points; ++i) {
            if (i == faultAt) {
                t += fault;
                t += i == points && g.Next(2) ? "" : ends[end];  // a fault at the very end, cut or not
                if (i < points && g.Next(5) == 0) t += ends[end];  // a blank line after it
            }
            if (i == points) break;
            const char m = mixedMarks && g.Next(2) ? (mark == ',' ? '.' : ',') : mark;
            t += XText(g, i, m, unitDigits[unit]);
            t += ";";
            t += HardNumber(g, m);
            if (i + 1 == points && g.Next(6) == 0) break;  // no line end after the last pair
            t += mixedEnds ? ends[g.Next(6)] : ends[end];
            if (g.Next(40) == 0) t += ends[end];  // a blank line among the pairs
        }
        if (g.Next(20) == 0) t += "\x1A" + std::string("junk;1");
        files.push_back({"pairs-" + std::to_string(f) + ".txt", std::move(t)});
    }
    return files;
}

std::uint64_t TextDigest(const std::vector<std::string>& texts) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const std::string& s : texts)
        for (const char c : s + '\n') {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ULL;
        }
    return h;
}

// "<name> <accepted> <count> <spacing as %a> <digest of the heights> <reader> <messages> <digest
// of their texts>"
std::string PairReadingLine(const std::string& name, const notation::Reading& r, const std::string& reader) {
    char line[512];
    std::snprintf(line, sizeof line, "%s %d %d %a %016llx %s %zu %016llx", name.c_str(), r.accepted ? 1 : 0, r.count,
                  r.spacing, static_cast<unsigned long long>(notation::HeightsDigest(r.heights)),
                  reader.empty() ? "-" : reader.c_str(), r.messages.size(),
                  static_cast<unsigned long long>(TextDigest(r.messages)));
    return line;
}

struct LoadedPairFile {
    std::string line;
    std::vector<std::string> messages;
};

// Every file loaded once through the traced chains, by name.
const std::map<std::string, LoadedPairFile>& LoadedPairFiles() {
    static const std::map<std::string, LoadedPairFile> loaded = [] {
        test::TempFolder dir;
        std::map<std::string, LoadedPairFile> all;
        for (PairFile& f : SemicolonPairFiles()) {
            notation::Written w;
            w.name = f.name;
            w.files.push_back({f.name, std::move(f.bytes)});
            test::g_acceptedReader.clear();
            const notation::Reading r = notation::LoadWritten(w, dir.path(), &test::TracedRoutes());
            all[f.name] = {PairReadingLine(f.name, r, test::g_acceptedReader), r.messages};
        }
        return all;
    }();
    return loaded;
}

TEST(SemicolonPairFiles, EveryFileReadsAsTheBuildBeforeOneWalkCommaPairsReadIt) {
    const std::filesystem::path record =
        std::filesystem::path(RUGOLITH_TEST_DATA) / "importers" / "notations" / "before-one-walk-comma-pairs.txt";
    std::ifstream in(record);
    ASSERT_TRUE(in) << record;
    std::map<std::string, std::string> earlier;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') earlier[line.substr(0, line.find(' '))] = line;
    const auto& now = LoadedPairFiles();
    ASSERT_EQ(earlier.size(), now.size()) << "record the earlier readings again";
    int accepted = 0, refusedForCause = 0;
    for (const auto& [name, loaded] : now) {
        const auto it = earlier.find(name);
        ASSERT_NE(it, earlier.end()) << name;
        std::string said;
        for (const std::string& m : loaded.messages) said += "\n    said: " + m;
        EXPECT_EQ(loaded.line, it->second) << said;
        accepted += loaded.line.find(" 1 ") == name.size() ? 1 : 0;
        refusedForCause += loaded.line.find(" 0 ") == name.size() && !loaded.messages.empty() ? 1 : 0;
    }
    // Both kinds are there in numbers.
    EXPECT_GT(accepted, 1200);
    EXPECT_GT(refusedForCause, 900);
}

// Writes this build's readings to the file named by RUGOLITH_NOTATION_READINGS; run by
// scripts/record-earlier-readings.sh in a checkout of the build to be recorded.
TEST(SemicolonPairFiles, DISABLED_RecordTheReadingsOfThisBuild) {
    const char* target = std::getenv("RUGOLITH_NOTATION_READINGS");
    if (!target) GTEST_SKIP() << "RUGOLITH_NOTATION_READINGS names no file";
    std::ofstream out(target, std::ios::trunc);
    out << "# <file> <accepted> <count> <spacing> <digest of the heights> <reader> <messages> <digest of them>\n";
    for (const auto& [name, loaded] : LoadedPairFiles()) out << loaded.line << "\n";
    EXPECT_TRUE(out.good());
}

} // namespace
} // namespace rg
