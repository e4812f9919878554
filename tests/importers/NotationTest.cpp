// Every reader's layout written in every notation a lab meets: each file is read right (the
// count, the spacing and every height as written) or refused, and a file whose heights include
// one that is no number is refused for its cause; none is read as other numbers with success.
// A file that the readers read right before commas counted as decimal marks reads the same now.
// The same for every field that the binary and structured readers take: each file is read right
// or refused with a message that names the field or its line and the text it holds.
#include "FieldFiles.h"
#include "NotationReading.h"
#include "TextChainSupport.h"
#include "platform/core/Numbers.h"

#include <cstdlib>
#include <regex>

namespace rg {
namespace {

using notation::Expect;
using notation::Reading;
using notation::Written;

// The two causes a refusal names: the line and its text (in the file that holds it), with what is
// wrong with it ("is not a number", a value beyond the count the file states, a count that is no
// whole number), or the missing points of the file loaded.
bool NamesItsCause(const Written& w, const std::vector<std::string>& messages) {
    const auto escaped = [](const std::string& name) { return std::regex_replace(name, std::regex("[.]"), "\\."); };
    std::string files;
    for (const notation::File& f : w.files) files += (files.empty() ? "" : "|") + escaped(f.name);
    const std::regex line("^(" + files + R"(): line [0-9]+: ([^"]+ )?".*" [a-z][^"]*\.$)");
    const std::regex missing("^Could not load " + escaped(w.files[0].name) +
                             R"(: [0-9]+ of its [0-9]+ points are not valid numbers \(missing points\)\.$)");
    for (const std::string& m : messages)
        if (std::regex_match(m, line) || std::regex_match(m, missing)) return true;
    return false;
}

// ", height <i> is <read> for <written>" for the first height read otherwise than written, if any.
std::string FirstHeightThatDiffers(const Written& w, const Reading& r) {
    for (int i = 0; i < std::min(r.count, w.count); ++i) {
        const double read = r.heights[static_cast<size_t>(i)], written = w.heights[static_cast<size_t>(i)];
        if (std::fabs(read - written) > 1e-9 * std::max(1.0, std::fabs(written)))
            return FormatC(", height %d is %.9g for %.9g", i, read, written);
    }
    return {};
}

std::string Describe(const Written& w, const Reading& r, const std::string& reader) {
    std::string d = w.name + " (" + notation::ExpectName(w.expect) + "): ";
    if (!r.accepted) {
        d += "refused";
    } else {
        d += "read by " + reader + FormatC(" as %d points at %.9g um", r.count, r.spacing);
        d += FormatC(" (written: %d at %.9g um)", w.count, w.spacing);
        d += FirstHeightThatDiffers(w, r);
    }
    for (const std::string& m : r.messages) d += "\n    said: " + m;
    return d;
}

// Every written file with its reading and the reader that took it, loaded once for all the tests
// (the files' bytes are dropped once read).
struct LoadedFile {
    Written written;
    Reading reading;
    std::string reader;
};

const std::vector<LoadedFile>& LoadedFiles() {
    static const std::vector<LoadedFile> loaded = [] {
        test::TempFolder dir;
        std::vector<LoadedFile> all;
        for (Written& w : notation::AllWritten()) {
            test::g_acceptedReader.clear();
            Reading r = notation::LoadWritten(w, dir.path(), &test::TracedRoutes());
            for (notation::File& f : w.files) std::string().swap(f.bytes);
            all.push_back({std::move(w), std::move(r), test::g_acceptedReader});
        }
        return all;
    }();
    return loaded;
}

TEST(Notations, EveryFileIsReadRightOrRefusedAndAValueThatIsNoNumberNamesItsCause) {
    std::vector<std::string> wrong;
    int files = 0;
    for (const LoadedFile& loaded : LoadedFiles()) {
        ++files;
        const Written& w = loaded.written;
        const Reading& r = loaded.reading;
        const bool right = notation::ReadRight(w, r);
        bool ok = false;
        switch (w.expect) {
        case Expect::Read: ok = right; break;
        case Expect::Refuse: ok = !r.accepted; break;
        case Expect::RefuseForCause: ok = !r.accepted && NamesItsCause(w, r.messages); break;
        case Expect::ReadOrRefuse: ok = right || !r.accepted; break;
        case Expect::ReadOrRefuseForCause: ok = right || (!r.accepted && NamesItsCause(w, r.messages)); break;
        }
        if (!ok) wrong.push_back(Describe(w, r, loaded.reader));
    }
    EXPECT_GT(files, 2500);
    std::string all;
    for (const std::string& d : wrong) all += d + "\n";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << files << " files:\n" << all;
}

std::filesystem::path RecordedReadingsPath(const char* name) {
    return std::filesystem::path(RUGOLITH_TEST_DATA) / "importers" / "notations" / name;
}

// What an earlier build read right of the loaded files it still reads, to the last bit. The
// record was made by that build (scripts/record-earlier-readings.sh); returns the number of files
// compared. writtenOf gives a loaded file's written file.
template <class Loaded, class WrittenOf>
int ExpectTheSameReadingsOfWhatWasReadRight(const std::filesystem::path& record, const std::vector<Loaded>& all,
                                            WrittenOf writtenOf) {
    const auto earlier = notation::ReadRecordedReadings(record);
    EXPECT_FALSE(earlier.empty()) << record;
    int compared = 0;
    for (const Loaded& loaded : all) {
        const Written& w = writtenOf(loaded);
        const auto it = earlier.find(w.name);
        if (it == earlier.end()) {
            ADD_FAILURE() << w.name << " is not in " << record.filename() << ": record the earlier readings again";
            continue;
        }
        if (!it->second.right) continue;
        ++compared;
        EXPECT_EQ(notation::ReadingLine(w, loaded.reading), it->second.line);
    }
    return compared;
}

int ExpectTheSameReadingsOfWhatWasReadRight(const std::filesystem::path& record) {
    return ExpectTheSameReadingsOfWhatWasReadRight(record, LoadedFiles(),
                                                   [](const LoadedFile& l) -> const Written& { return l.written; });
}

// The build before the decimal-comma rule.
TEST(Notations, WhatTheReadersReadRightBeforeDecimalCommasTheyReadTheSameNow) {
    EXPECT_GT(ExpectTheSameReadingsOfWhatWasReadRight(RecordedReadingsPath("before-decimal-commas.txt")), 1200);
}

// The build before a count that a file states bounded its values, and its lines were read whole.
TEST(Notations, WhatTheReadersReadRightBeforeStatedCountsTheyReadTheSameNow) {
    EXPECT_GT(ExpectTheSameReadingsOfWhatWasReadRight(RecordedReadingsPath("before-counted-values.txt")), 1400);
}

// The build before every field of the binary and structured formats was read whole, a word among
// the values of one line refused the file and the values after a blank line counted.
TEST(Notations, WhatTheReadersReadRightBeforeWholeFieldsTheyReadTheSameNow) {
    EXPECT_GT(ExpectTheSameReadingsOfWhatWasReadRight(RecordedReadingsPath("before-whole-fields.txt")), 1650);
}

// Writes this build's readings to the file named by RUGOLITH_NOTATION_READINGS; run by
// scripts/record-earlier-readings.sh in a checkout of the build to be recorded.
TEST(Notations, DISABLED_RecordTheReadingsOfThisBuild) {
    const char* target = std::getenv("RUGOLITH_NOTATION_READINGS");
    if (!target) GTEST_SKIP() << "RUGOLITH_NOTATION_READINGS names no file";
    std::ofstream out(target, std::ios::trunc);
    out << "# <file> <read right> <accepted> <count> <spacing> <digest of the heights>\n";
    for (const LoadedFile& loaded : LoadedFiles()) out << notation::ReadingLine(loaded.written, loaded.reading) << "\n";
    EXPECT_TRUE(out.good());
}

// The binary and structured formats' fields.

struct LoadedFieldFile {
    fields::Written written;
    notation::Reading reading;
};

// Every written file loaded once for all the tests (its bytes dropped once read).
const std::vector<LoadedFieldFile>& LoadedFieldFiles() {
    static const std::vector<LoadedFieldFile> loaded = [] {
        test::TempFolder dir;
        std::vector<LoadedFieldFile> all;
        for (fields::Written& w : fields::AllWritten()) {
            notation::Reading r = notation::LoadWritten(w.file, dir.path());
            for (notation::File& f : w.file.files) std::string().swap(f.bytes);
            all.push_back({std::move(w), std::move(r)});
        }
        return all;
    }();
    return loaded;
}

// One message of the load holds every text of the cause (the field or its line, the text).
bool NamesTheField(const fields::Written& w, const notation::Reading& r) {
    for (const std::string& m : r.messages) {
        bool all = true;
        for (const std::string& part : w.cause) all = all && m.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string DescribeField(const LoadedFieldFile& loaded) {
    const notation::Written& w = loaded.written.file;
    const notation::Reading& r = loaded.reading;
    std::string d = w.name + " (" + notation::ExpectName(w.expect) + "): ";
    if (!r.accepted) {
        d += "refused";
    } else {
        d += FormatC("read as %d points at %.9g um (written: %d at %.9g um)", r.count, r.spacing, w.count, w.spacing);
        d += FirstHeightThatDiffers(w, r);
    }
    if (!loaded.written.cause.empty()) {
        d += "; the cause names";
        for (const std::string& c : loaded.written.cause) d += " [" + c + "]";
    }
    for (const std::string& m : r.messages) d += "\n    said: " + m;
    return d;
}

TEST(FieldNotations, EveryFieldIsReadRightOrRefusedNamingTheFieldAndItsText) {
    using notation::Expect;
    std::vector<std::string> wrong;
    int files = 0;
    for (const LoadedFieldFile& loaded : LoadedFieldFiles()) {
        ++files;
        const notation::Written& w = loaded.written.file;
        const notation::Reading& r = loaded.reading;
        const bool right = notation::ReadRight(w, r);
        bool ok = false;
        switch (w.expect) {
        case Expect::Read: ok = right; break;
        case Expect::Refuse: ok = !r.accepted; break;
        case Expect::RefuseForCause: ok = !r.accepted && NamesTheField(loaded.written, r); break;
        case Expect::ReadOrRefuse: ok = right || !r.accepted; break;
        case Expect::ReadOrRefuseForCause: ok = right || (!r.accepted && NamesTheField(loaded.written, r)); break;
        }
        if (!ok) wrong.push_back(DescribeField(loaded));
    }
    EXPECT_GT(files, 200);
    std::string all;
    for (const std::string& d : wrong) all += d + "\n";
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << files << " files:\n" << all;
}

// What the build before every field was read whole read right it still reads, to the last bit.
TEST(FieldNotations, WhatTheReadersReadRightBeforeTheyReadTheSameNow) {
    const int compared = ExpectTheSameReadingsOfWhatWasReadRight(
        RecordedReadingsPath("fields-before-whole-fields.txt"), LoadedFieldFiles(),
        [](const LoadedFieldFile& l) -> const Written& { return l.written.file; });
    EXPECT_GT(compared, 25);  // every layout as written, and the fields a decimal comma left right
}

// Writes this build's readings to the file named by RUGOLITH_NOTATION_READINGS; run by
// scripts/record-earlier-readings.sh in a checkout of the build to be recorded.
TEST(FieldNotations, DISABLED_RecordTheReadingsOfThisBuild) {
    const char* target = std::getenv("RUGOLITH_NOTATION_READINGS");
    if (!target) GTEST_SKIP() << "RUGOLITH_NOTATION_READINGS names no file";
    std::ofstream out(target, std::ios::trunc);
    out << "# <file> <read right> <accepted> <count> <spacing> <digest of the heights>\n";
    for (const LoadedFieldFile& loaded : LoadedFieldFiles())
        out << notation::ReadingLine(loaded.written.file, loaded.reading) << "\n";
    EXPECT_TRUE(out.good());
}

} // namespace
} // namespace rg
