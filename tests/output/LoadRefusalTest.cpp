// A refused file is named with its cause, through the document's load as the program wires it:
// no such file, an empty file, an extension no reader takes, a layout not recognised, points that
// are not numbers, and a reader's own message; an unattended load's cause names it no second time.
#include "analysis/document/RugolithDoc.h"
#include "output/DocumentWiring.h"
#include "output/LoadWritesWatch.h"
#include "platform/core/Numbers.h"
#include "platform/core/ScriptedHost.h"
#include "importers/ProfileDispatcher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rg {
namespace {

std::string Twk(const std::string& heights, int count) {
    return "Tarnwick_Data 1.0\nIDENTIFICATION: PART-7\nDATE: 14 Dec 2026 - 10:30:00\nSPACING_UM: 0.5\n" +
           FormatC("NUMBER_OF_POINTS: %d\nPROFILE_UM:\n", count) + heights;
}

// A document wired to the real readers as the program wires it.
struct RefusalDocument {
    RefusalDocument() {
        doc.SetHost(&host);
        ConnectDocumentServices(doc, *state);
    }
    ~RefusalDocument() { doc.SetHost(nullptr); }
    ScriptedHost host;
    CRugolithDoc doc;
    std::shared_ptr<ImporterState> state = MakeImporterState();
};

struct RefusalCase {
    const char* file;      // written into the folder, unless missing
    const char* contents;  // nullptr: the file does not exist
    std::string expected;  // %s: the full path, %n: the file name
};

TEST(LoadRefusals, EachRefusalNamesTheFileAndItsCause) {
    const std::string unread = "The file \"%s\" was not read: ";
    const std::vector<RefusalCase> cases = {
        {"gone.prf", nullptr, unread + "there is no such file."},
        {"empty.txt", "", unread + "the file is empty."},
        {"empty.csv", "", unread + "the file is empty."},
        {"empty.sdf", "", unread + "the file is empty."},
        {"trace.abc", "0 1\n1 2\n", unread + "no reader takes files with the extension \".abc\"."},
        {"sheet.xls", "0 1\n1 2\n", unread + "no reader takes files with the extension \".xls\"."},
        {"trace", "0 1\n1 2\n", unread + "no reader takes files without an extension."},
        {"words.csv", "hello world\nnothing here\n", unread + "no profile layout was recognised."},
        {"nan.twk", "", "Could not load %n: 2 of its 4 points are not valid numbers (missing points)."},
        {"word.twk", "", "Could not load %n: 1 of its 4 points are not valid numbers (missing points)."},
        {"pairs.csv", "0.0;1\n0.1;nan\n0.2;2\n0.3;nan\n",
         "Could not load %n: 2 of its 4 points are not valid numbers (missing points)."},
        {"cut.twk", "", "%n: Unexpected end of file."},
        {"bad.twk", "Tarnwick_Data 2.0\n", "%n: Invalid file revision."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempFolder dir;
        RefusalDocument wired;
        ScriptedHost& host = wired.host;
        CRugolithDoc& doc = wired.doc;
        std::string contents = c.contents ? c.contents : "";
        const std::string name = c.file;
        if (name == "nan.twk") contents = Twk("1.0\nnan\n2.0\n-nan\n", 4);
        if (name == "word.twk") contents = Twk("1.0\n2.0\nabc\n3.0\n", 4);
        if (name == "cut.twk") contents = Twk("1.0\n2.0\n", 4);
        const std::filesystem::path path = c.contents || name.find(".twk") != std::string::npos
                                               ? dir.WriteQuick(c.file, contents)
                                               : dir.path() / c.file;
        doc.FileName = "earlier.twk";
        EXPECT_FALSE(doc.LoadFile(path.string()));

        std::string expected = c.expected;
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"%s", path.string()}, {"%n", name}})
            if (const size_t at = expected.find(mark); at != std::string::npos) expected.replace(at, 2, text);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, expected);
        // An unattended load names the file beside its cause (auto-loading's status line, a
        // batch's list of refusals, a job's cause): the cause names it no second time.
        const std::string reason = LoadRefusalReason({host.messages[0].text}, path.string());
        EXPECT_EQ(reason.find(name), std::string::npos) << reason;
        EXPECT_TRUE(expected.ends_with(reason)) << reason;
        // Nothing above the empty panes names the unread file (or the one before it).
        EXPECT_EQ(doc.FileName, "");
        EXPECT_EQ(doc.Identification, "Rugolith");  // no file gave it
        EXPECT_FALSE(doc.DataLoaded);
    }
}

// A FIFO at a profile's name (planted in a shared folder) is refused by every reader without
// waiting for a writer that never comes.
TEST(LoadRefusals, AFifoAtAProfilesNameIsRefusedWithoutWaiting) {
    test::TempFolder dir;
    RefusalDocument wired;
    for (const ExtensionRoute& route : ProfileExtensionTable()) {
        const std::string extension(route.extension);
        SCOPED_TRACE(extension);
        const std::filesystem::path fifo = dir / ("pipe" + extension);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
        std::atomic<bool> done{false};
        bool loaded = true;
        std::thread load([&] {
            loaded = wired.doc.LoadFile(fifo.string(), false);
            done = true;
        });
        const bool returned = test::WaitUntil([&] { return done.load(); });
        // A reader stuck in the FIFO's open is let go by a writer that writes nothing.
        const int writer = returned ? -1 : ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        load.join();
        EXPECT_TRUE(returned) << "a reader waited in the FIFO's open";
        EXPECT_FALSE(loaded);
        std::filesystem::remove(fifo);
    }
}

} // namespace
} // namespace rg
