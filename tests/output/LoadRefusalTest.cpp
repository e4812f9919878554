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
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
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
        {"word.twk", "", "%n: line 9: \"abc\" is not a number."},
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

// What cannot be a profile file is named for what it is before any reader looks at it, and is
// never opened (closing a device can act on it): a folder, a pipe, a socket, a device, and a
// file far larger than any profile file (sparse, so that it costs the disk nothing).
TEST(LoadRefusals, ASpecialFileIsNamedForWhatItIsWithoutBeingOpened) {
    struct Case {
        const char* name;
        std::function<bool(const std::filesystem::path&)> make;
        std::string cause;
    };
    const std::vector<Case> cases = {
        {"folder.twk", [](const std::filesystem::path& p) { return ::mkdir(p.c_str(), 0755) == 0; },
         "it is a folder, not a file."},
        {"pipe.twk", [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         "it is a pipe (FIFO), not a file."},
        {"socket.prf",
         [](const std::filesystem::path& p) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (p.string().size() >= sizeof address.sun_path) return false;
             std::strcpy(address.sun_path, p.c_str());
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             if (fd >= 0) ::close(fd);
             return bound;
         },
         "it is a socket, not a file."},
        // A device of its own (the numbers of /dev/null), so that no other program opens it.
        {"device.twk", [](const std::filesystem::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
         "it is a device, not a file."},
        {"huge.twk",
         [](const std::filesystem::path& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
             const bool sized = fd >= 0 && ::ftruncate(fd, off_t{8} << 30) == 0;
             if (fd >= 0) ::close(fd);
             return sized;
         },
         "it holds 8589934592 bytes, more than any profile file (at most 536870912 bytes)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        RefusalDocument wired;
        const std::filesystem::path path = dir / c.name;
        if (!c.make(path)) {
            ASSERT_EQ(std::string(c.name), "device.twk") << "could not be made";
            continue;  // only root makes devices
        }
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
        EXPECT_FALSE(wired.doc.LoadFile(path.string()));
        ASSERT_EQ(wired.host.messages.size(), 1u);
        EXPECT_EQ(wired.host.messages[0].text, "The file \"" + path.string() + "\" was not read: " + c.cause);
        alignas(inotify_event) char events[4096];
        EXPECT_LE(::read(watch, events, sizeof events), 0) << "it was opened";
        ::close(watch);
    }
}

} // namespace
} // namespace rg
