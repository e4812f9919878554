/*
 * Tests CInstanceChecker, which lets the starts of one user meet through a start-up lock file and
 * a Unix socket in a private runtime folder. Forked children or threads play the competing starts
 * and clients. A start takes the lock; one start registers as the job instance and listens, which
 * also releases the lock. Later starts take the lock, find the registration and hand over a
 * command line or a job, which the instance accepts through ReceiveCommandLine, AcceptConnection
 * or ReceiveJob and may answer with signs of life, taken, refused and an outcome. The tests also
 * cover message checks, the peer user check, hand-over limits and how the runtime folder is chosen
 * from XDG_RUNTIME_DIR or the home folder.
 */
#include "platform/core/InstanceChecker.h"
#include "platform/core/RuntimeFolder.h"

#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace rg {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test gets a fresh base from mkdtemp; `folder_` names a "run" folder under it that SetUp
// does not create.
class InstanceCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; it makes
        // the folder with mode 0700.
        char pattern[] = "/tmp/rg_instance_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        base_ = pattern;
        folder_ = base_ / "run";
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps teardown from throwing when removal partly fails.
        fs::remove_all(base_, ec);
    }

    // Runs the function in a child process; its result is the child's exit code.
    static pid_t RunChild(const std::function<int()>& body) {
        // The child ends with _exit, so it runs neither the parent's destructors nor gtest's exit
        // handlers, and it does not flush a second copy of stdio buffers. A thrown exception
        // leaves exit code 99.
        const pid_t pid = ::fork();
        if (pid == 0) {
            int rc = 99;
            try { rc = body(); } catch (...) {}
            ::_exit(rc);
        }
        return pid;
    }
    static int WaitChild(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid) return -1;
        // -1 means waitpid failed and -2 means the child did not exit normally, for example when
        // killed by a signal; both differ from the codes the test bodies return.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    }

    static void AppendLine(const fs::path& path, const std::string& line) {
        // O_APPEND with a single write per line makes each line from concurrent children land
        // whole at the end of the file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const std::string text = line + "\n";
        if (fd >= 0) { (void)!::write(fd, text.data(), text.size()); ::close(fd); }
    }

    // Accepts connections on the registered checker until `count` command lines arrived.
    static std::vector<std::string> Collect(CInstanceChecker& checker, size_t count, std::chrono::milliseconds limit,
                                            int* refused = nullptr) {
        // Polls the listening socket 50 ms at a time until `count` lines arrive, the deadline
        // passes or, when counted, a refusal comes. It returns whatever arrived, and callers check
        // both contents and size.
        std::vector<std::string> lines;
        const auto end = std::chrono::steady_clock::now() + limit;
        // A refusal ends the wait too, when the caller counts them.
        while (lines.size() < count && !(refused && *refused > 0) && std::chrono::steady_clock::now() < end) {
            pollfd p{checker.ListeningSocket(), POLLIN, 0};
            // On a poll timeout or error the loop tries again until the deadline.
            if (::poll(&p, 1, 50) <= 0) continue;
            std::string line;
            const auto r = checker.ReceiveCommandLine(line);
            if (r == CInstanceChecker::ReceiveResult::Received) lines.push_back(line);
            else if (r == CInstanceChecker::ReceiveResult::Refused && refused) ++*refused;
        }
        return lines;
    }

    fs::path base_;
    fs::path folder_;
};

// Each of three children enters the lock, writes E<id>, holds it for 150 ms and writes L<id>. If
// the lock did not exclude the others, lines would interleave, for example E0 E1 L0 L1.
TEST_F(InstanceCheckerTest, ConcurrentStartsSerialiseOnTheStartupLock) {
    const fs::path log = base_ / "log.txt";
    std::vector<pid_t> children;
    for (int id = 0; id < 3; ++id) {
        children.push_back(RunChild([&, id] {
            CInstanceChecker checker("test", folder_);
            // 20 s leaves ample room for waiting out the other two 150 ms holds.
            if (!checker.TakeStartupLock(20000)) return 2;
            AppendLine(log, "E" + std::to_string(id));
            std::this_thread::sleep_for(150ms);
            AppendLine(log, "L" + std::to_string(id));
            checker.ReleaseStartupLock();
            return 0;
        }));
    }
    for (const pid_t pid : children) EXPECT_EQ(WaitChild(pid), 0);

    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    std::set<char> seen;
    for (size_t i = 0; i < lines.size(); i += 2) {
        // Every start leaves before the next one enters.
        EXPECT_EQ(lines[i][0], 'E');
        // The line after each E must be the L with the same id, so no other start got in between.
        EXPECT_EQ(lines[i + 1], "L" + lines[i].substr(1));
        seen.insert(lines[i][1]);
    }
    // Three distinct ids mean each child entered exactly once.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InstanceCheckerTest, LockWaitTimesOutAndDiesWithItsHolder) {
    // `ready` tells the parent that the holder has the lock; `leave` lets the parent tell the
    // holder to die.
    int ready[2], leave[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(leave), 0);
    const pid_t holder = RunChild([&] {
        CInstanceChecker checker("test", folder_);
        if (!checker.TakeStartupLock(1000)) return 2;
        (void)!::write(ready[1], "x", 1);
        char go = 0;
        (void)!::read(leave[0], &go, 1);
        ::_exit(0); // dies holding the lock: the kernel must drop it
    });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);

    CInstanceChecker checker("test", folder_);
    const auto start = std::chrono::steady_clock::now();
    // The 100 ms wait must fail, must really wait at least 100 ms, and must leave nothing held.
    EXPECT_FALSE(checker.TakeStartupLock(100));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 100ms);
    EXPECT_FALSE(checker.HoldsStartupLock());

    (void)!::write(leave[1], "x", 1);
    // Once told to leave, the holder dies with the lock still taken; this take can succeed only if
    // the lock was dropped with the process.
    EXPECT_TRUE(checker.TakeStartupLock(30000));
    EXPECT_EQ(WaitChild(holder), 0);
    // Only the parent's ends are closed here; the child's copies went away when it exited.
    for (const int fd : {ready[0], ready[1], leave[0], leave[1]}) ::close(fd);
}

TEST_F(InstanceCheckerTest, JobInstanceReceivesTheCommandLinesOfTwoClients) {
    CInstanceChecker instance("test", folder_);
    EXPECT_FALSE(instance.IsJobInstanceRegistered());
    // Registration is done under the start-up lock, the same order a real start uses.
    ASSERT_TRUE(instance.TakeStartupLock(1000));
    ASSERT_TRUE(instance.RegisterJobInstance());
    EXPECT_FALSE(instance.HoldsStartupLock()) << "registration releases the start-up lock";
    EXPECT_GE(instance.ListeningSocket(), 0);

    std::vector<pid_t> clients;
    for (int i = 0; i < 2; ++i) {
        clients.push_back(RunChild([&, i] {
            CInstanceChecker client("test", folder_);
            // Clients take the lock before asking about registration. They never release it by
            // hand; the other client gets in once this child exits, since the earlier test shows
            // the lock dies with its holder.
            if (!client.TakeStartupLock(10000)) return 4;
            if (!client.IsJobInstanceRegistered()) return 3;
            // Quotes and the space inside "out folder" show that the line arrives byte for byte.
            const std::string line = "\"job.ini\" \"data" + std::to_string(i) + ".prf\" \"out folder\"";
            return client.HandOverCommandLine(line, 10000) ? 0 : 1;
        }));
    }
    const std::vector<std::string> lines = Collect(instance, 2, 30s);
    for (const pid_t pid : clients) EXPECT_EQ(WaitChild(pid), 0);
    // A set is compared because the order in which the two clients arrive is not fixed.
    const std::set<std::string> got(lines.begin(), lines.end());
    EXPECT_EQ(got, (std::set<std::string>{"\"job.ini\" \"data0.prf\" \"out folder\"",
                                          "\"job.ini\" \"data1.prf\" \"out folder\""}));
}

TEST_F(InstanceCheckerTest, MalformedTruncatedAndOversizedMessagesAreRefused) {
    CInstanceChecker instance("test", folder_);
    ASSERT_TRUE(instance.RegisterJobInstance());
    const fs::path socketPath = instance.SocketPath();

    // Hand-built header: the tag followed by a four-byte length, low byte first, declaring one
    // byte more than kMaxInstanceMessageBytes, with no body after it.
    std::string oversized = "RGJ1";
    const std::uint32_t big = static_cast<std::uint32_t>(kMaxInstanceMessageBytes + 1);
    for (int i = 0; i < 4; ++i) oversized.push_back(static_cast<char>((big >> (8 * i)) & 0xFF));
    // The length-taking string constructor keeps the embedded NUL, which a plain char* constructor
    // would cut off.
    std::string withNul = EncodeInstanceMessage(std::string("a\0b", 3));
    // Only the first 30 bytes of a message carrying 100 payload bytes are sent, so the header
    // promises more than arrives.
    std::string truncated = EncodeInstanceMessage(std::string(100, 'x')).substr(0, 30);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"wrong tag", "XXXX" + EncodeInstanceMessage("abc").substr(4)},
        {"oversized", oversized},
        {"NUL byte", withNul},
        {"truncated", truncated},
    };
    for (const auto& [what, message] : cases) {
        SCOPED_TRACE(what);
        const std::string& bytes = message;  // clang 14 lets no lambda capture a structured binding
        const pid_t client = RunChild([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The zeroed address plus a copy limited to one byte less than sun_path keeps the path
            // terminated.
            std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
            // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would
            // kill the child.
            if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size())) return 3;
            ::shutdown(fd, SHUT_WR);
            char answer = 0;
            const ssize_t n = ::recv(fd, &answer, 1, 0);
            // The child exits 0 only if the single byte it reads back is 'R'.
            return n == 1 && answer == 'R' ? 0 : 1;
        });
        int refused = 0;
        const auto lines = Collect(instance, 1, 30s, &refused);
        EXPECT_TRUE(lines.empty());
        // Each bad message must give exactly one refusal and no line.
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(WaitChild(client), 0) << "the sender is told its message was refused";
    }

    // The instance still takes a good command line afterwards.
    const pid_t good = RunChild([&] {
        CInstanceChecker client("test", folder_);
        return client.HandOverCommandLine("\"a\" \"b\" \"c\"", 5000) ? 0 : 1;
    });
    const auto lines = Collect(instance, 1, 30s);
    EXPECT_EQ(lines, std::vector<std::string>{"\"a\" \"b\" \"c\""});
    EXPECT_EQ(WaitChild(good), 0);
}

TEST_F(InstanceCheckerTest, HandOverFailsWithoutInstanceAndRefusesOverlongLines) {
    CInstanceChecker client("test", folder_);
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    // No instance is registered, so the call must fail long before its 30 s limit and must say
    // why.
    EXPECT_FALSE(client.HandOverCommandLine("\"a\" \"b\" \"c\"", 30000, &error));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "nobody listening fails without waiting 30 s";
    EXPECT_FALSE(error.empty());
    // A line one byte over the maximum is refused without any listener being needed.
    EXPECT_FALSE(client.HandOverCommandLine(std::string(kMaxInstanceMessageBytes + 1, 'x'), 1000));
}

TEST_F(InstanceCheckerTest, StaleRegistrationIsReplacedAndALiveOneIsNot) {
    // The child registers and then skips all clean-up, leaving the socket file behind.
    const pid_t dead = RunChild([&] {
        CInstanceChecker instance("test", folder_);
        if (!instance.RegisterJobInstance()) return 1;
        ::_exit(0); // no clean-up: the socket file stays behind
    });
    ASSERT_EQ(WaitChild(dead), 0);
    CInstanceChecker probe("test", folder_);
    struct stat st {};
    ASSERT_EQ(::lstat(probe.SocketPath().c_str(), &st), 0);
    // The socket file exists, yet no registration is reported: a file with nobody behind it does
    // not count.
    EXPECT_FALSE(probe.IsJobInstanceRegistered());

    {
        CInstanceChecker instance("test", folder_);
        // A new instance takes over the place of the stale file.
        ASSERT_TRUE(instance.RegisterJobInstance());
        EXPECT_TRUE(probe.IsJobInstanceRegistered());
        CInstanceChecker second("test", folder_);
        EXPECT_FALSE(second.RegisterJobInstance()) << "one job instance only";
    }
    // The ending instance removes its registration.
    EXPECT_NE(::lstat(probe.SocketPath().c_str(), &st), 0);
    EXPECT_FALSE(probe.IsJobInstanceRegistered());
}

TEST(InstanceCheckerPeer, OnlyTheSameUserIsAccepted) {
    const uid_t us = ::getuid();
    // The first field is the peer's pid and the second its uid, as the later checks on `peer.pid`
    // and `peer.uid` show.
    EXPECT_TRUE(IsPeerSameUser(PeerCredential{1234, us, 0}, us));
    EXPECT_FALSE(IsPeerSameUser(PeerCredential{1234, us + 1, 0}, us));
    // A peer running as uid 0 is refused too when the uid does not match.
    EXPECT_FALSE(IsPeerSameUser(PeerCredential{1234, 0, 0}, 1000));
    // A pid of 0 is refused even when the uid matches.
    EXPECT_FALSE(IsPeerSameUser(PeerCredential{0, us, 0}, us)) << "no process behind the credential";

    int pair[2];
    // Both ends of the pair belong to this process, so the credential read from one end must carry
    // our own uid and pid.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    PeerCredential peer;
    ASSERT_TRUE(GetPeerCredential(pair[0], peer));
    EXPECT_EQ(peer.uid, us);
    EXPECT_EQ(peer.pid, ::getpid());
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST_F(InstanceCheckerTest, RuntimeFolderMustBeAPrivateFolderOfOurs) {
    // A missing folder is created private, with exactly mode 0700.
    ASSERT_TRUE(PrepareRuntimeFolder(folder_));
    struct stat st {};
    ASSERT_EQ(::stat(folder_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const fs::path wide = base_ / "wide";
    // mkdir's mode is reduced by the umask; the chmod sets 0755 exactly so that the narrowing can
    // be seen.
    ASSERT_EQ(::mkdir(wide.c_str(), 0755), 0);
    ::chmod(wide.c_str(), 0755);
    EXPECT_TRUE(PrepareRuntimeFolder(wide));
    ASSERT_EQ(::stat(wide.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "our own folder is narrowed";

    const fs::path link = base_ / "link";
    // The link points at a valid private folder, but it is still refused, and a checker given that
    // path cannot take the lock.
    fs::create_directory_symlink(folder_, link);
    EXPECT_FALSE(PrepareRuntimeFolder(link)) << "a link planted at the name is refused";
    CInstanceChecker viaLink("test", link);
    EXPECT_FALSE(viaLink.TakeStartupLock(100));

    const fs::path file = base_ / "file";
    std::ofstream(file) << "x";
    // A regular file at the name is refused as well.
    EXPECT_FALSE(PrepareRuntimeFolder(file));

    CInstanceChecker named(kInstanceCheckerName, folder_);
    ASSERT_TRUE(named.TakeStartupLock(100));
    // The names come from kInstanceCheckerName alone, so every start builds the same lock and
    // socket paths inside the folder.
    EXPECT_EQ(named.LockPath().filename(), "CInstanceChecker_Rugolith.lock");
    EXPECT_EQ(named.SocketPath().filename(), "CInstanceChecker_Rugolith_CInstanceChecker_MMF.sock");
}

TEST(InstanceRuntimeFolder, UsesXdgRuntimeDirWhenItIsPrivate) {
    char pattern[] = "/tmp/rg_xdg_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string xdg = pattern;
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
    fs::path folder;
    // The folder from mkdtemp is private and ours, so it is accepted, and the runtime folder is
    // its "rugolith" subfolder.
    EXPECT_TRUE(GetUserRuntimeFolder(folder));
    EXPECT_EQ(folder, fs::path(xdg) / "rugolith");
    // The environment is put back so that later tests see what they started with.
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1); else ::unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    fs::remove_all(xdg, ec);
}

} // namespace
} // namespace rg

namespace rg {
namespace {

// Before "taken" a sender waits while signs of life come, however long recording takes, and a
// refusal after them is a refusal; an instance silent before its first byte leaves the job's fate
// to the spool (Unanswered). The outcome carries the job's cause after its status.
// The hand-over limit a setting gives stays within what the signs of life serve: a limit shorter
// than the shortest is taken as the shortest, and the signs come at least six times within every
// limit, so that no caller gives up on a live, idle instance.
TEST(InstanceHandOverLimit, KeepsWithinWhatTheSignsOfLifeServe) {
    // A setting's text paired with the limit it must yield.
    struct Case {
        const char* text;
        int limit;
    };
    // Unset, empty, zero, negative, trailing text, an overflowing number and anything above
    // 86400000 fall back to kHandOverTimeoutMs. Values from 1 to 999 rise to kMinHandOverLimitMs,
    // while 1000, 2000 and 86400000 are kept.
    for (const Case& c : {Case{nullptr, kHandOverTimeoutMs}, Case{"", kHandOverTimeoutMs}, Case{"2000", 2000},
                          Case{"50", kMinHandOverLimitMs}, Case{"1", kMinHandOverLimitMs},
                          Case{"999", kMinHandOverLimitMs}, Case{"1000", 1000}, Case{"86400000", 86400000},
                          Case{"86400001", kHandOverTimeoutMs}, Case{"0", kHandOverTimeoutMs},
                          Case{"-5", kHandOverTimeoutMs}, Case{"2 s", kHandOverTimeoutMs},
                          Case{"99999999999999999999", kHandOverTimeoutMs}}) {
        SCOPED_TRACE(c.text ? c.text : "unset");
        EXPECT_EQ(HandOverLimitFrom(c.text), c.limit);
    }
    // Every limit up to 10000 is tried, then every 97th up to 100000, which keeps the loop short.
    for (int limit = 1; limit <= 100000; limit += limit < 10000 ? 1 : 97) {
        const int interval = JobAliveIntervalFor(limit);
        ASSERT_GE(interval, 100) << limit;
        ASSERT_LE(interval, kJobAliveIntervalMs) << limit;
        // Below the minimum the bound is the minimum itself: for a limit of 1, six intervals must
        // fit within kMinHandOverLimitMs.
        ASSERT_LE(6 * interval, std::max(limit, kMinHandOverLimitMs)) << limit;
    }
}

TEST_F(InstanceCheckerTest, SignsOfLifeBeforeTheAnswerKeepTheSenderWaiting) {
    CInstanceChecker instance("test", folder_);
    ASSERT_TRUE(instance.RegisterJobInstance());
    // The same 1.5 s serves as the hand-over limit and as the silence limit.
    constexpr int kLimitMs = 1500;
    enum class Instance { TakesLate, RefusesLate, Silent };
    for (const Instance behaviour : {Instance::TakesLate, Instance::RefusesLate, Instance::Silent}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        HandOverResult result;
        std::thread sender([&] {
            CInstanceChecker client("test", folder_);
            // A thread rather than a child process, so that `result` can be read after the join.
            result = client.HandOverJobAndWait({"/caller", "\"a\" \"b\" \"c\"", NewHandOverToken()}, kLimitMs, kLimitMs);
        });
        int connection = -1;
        // Up to 400 polls of 50 ms each, about 20 s, for the sender's connection to arrive.
        for (int i = 0; i < 400 && connection < 0; ++i) {
            pollfd p{instance.ListeningSocket(), POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            bool refused = false;
            connection = instance.AcceptConnection(refused);
        }
        ASSERT_GE(connection, 0);
        JobMessageReader reader;
        // The whole job message is read before answering, with a poll of up to 100 ms between
        // partial reads.
        while (reader.Read(connection) == JobMessageReader::State::Reading) {
            pollfd p{connection, POLLIN, 0};
            ::poll(&p, 1, 100);
        }
        if (behaviour != Instance::Silent) {
            // Longer than the limit in all before the answer.
            for (int i = 0; i < 8; ++i) {
                EXPECT_TRUE(SendJobAlive(connection));
                std::this_thread::sleep_for(std::chrono::milliseconds(kLimitMs / 4));
            }
            if (behaviour == Instance::TakesLate) {
                EXPECT_TRUE(SendJobTaken(connection));
                // A failure is reported with a status and a cause, and the sender must return them
                // separately.
                EXPECT_TRUE(SendJobOutcome(connection, false, "ERROR: Could not process data set.", "the data file was not read"));
                ::close(connection);
            } else {
                // A refusal that follows signs of life is still a refusal, reported as NotTaken.
                SendJobRefused(connection);
            }
        }
        sender.join();
        // In the silent case the connection is closed only after the sender has given up, so its
        // outcome comes from the silence and not from a closed socket.
        if (behaviour == Instance::Silent) ::close(connection);
        switch (behaviour) {
        case Instance::TakesLate:
            EXPECT_EQ(result.outcome, JobOutcome::Failed) << result.error;
            EXPECT_EQ(result.status, "ERROR: Could not process data set.");
            EXPECT_EQ(result.cause, "the data file was not read");
            break;
        case Instance::RefusesLate: EXPECT_EQ(result.outcome, JobOutcome::NotTaken) << result.error; break;
        case Instance::Silent:
            EXPECT_EQ(result.outcome, JobOutcome::Unanswered);
            EXPECT_NE(result.error.find("no sign of life"), std::string::npos) << result.error;
            break;
        }
    }
}

TEST_F(InstanceCheckerTest, TheSenderLearnsWhetherItsJobWasTaken) {
    CInstanceChecker instance("test", folder_);
    ASSERT_TRUE(instance.RegisterJobInstance());
    // Waits up to 200 polls of 50 ms for a connection, then lets ReceiveJob read it with a
    // callback that counts offers and returns `accept`. NothingPending means no sender ever
    // arrived.
    const auto receive = [&](bool accept, JobHandOver& job, int& offered) {
        for (int i = 0; i < 200; ++i) {
            pollfd p{instance.ListeningSocket(), POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            return instance.ReceiveJob(job, 2000, nullptr, [&](const JobHandOver&) { ++offered; return accept; });
        }
        return CInstanceChecker::ReceiveResult::NothingPending;
    };
    for (const bool accept : {true, false}) {
        const pid_t sender = RunChild([&] {
            CInstanceChecker client("test", folder_);
            // HandOverJob returns true only when the job was accepted, and the child's exit code
            // carries that back.
            return client.HandOverJob({"/caller", "\"a\" \"b\" \"c\""}, 10000) ? 0 : 1;
        });
        JobHandOver job;
        int offered = 0;
        EXPECT_EQ(receive(accept, job, offered),
                  accept ? CInstanceChecker::ReceiveResult::Received : CInstanceChecker::ReceiveResult::Refused);
        EXPECT_EQ(offered, 1);
        EXPECT_EQ(WaitChild(sender), accept ? 0 : 1);
        if (accept) {
            EXPECT_EQ(job.workingFolder, "/caller");
        }
    }
    // A sender that has given up is gone before its job is looked at: the job is not offered.
    const pid_t quitter = RunChild([&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, instance.SocketPath().c_str(), sizeof address.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return 2;
        const std::string bytes = EncodeJobHandOver({"/caller", "\"q\" \"r\" \"s\""});
        if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size())) return 3;
        ::close(fd);
        return 0;
    });
    // Waiting for the child to exit first makes sure the connection is already closed when
    // ReceiveJob reads it.
    ASSERT_EQ(WaitChild(quitter), 0);
    JobHandOver job;
    int offered = 0;
    EXPECT_EQ(receive(true, job, offered), CInstanceChecker::ReceiveResult::Refused);
    EXPECT_EQ(offered, 0);
}

// After "taken" the sender waits for the job's outcome as long as signs of life come, longer
// than its silence limit in all; an instance that goes silent is given up after that limit.
TEST_F(InstanceCheckerTest, TheSenderWaitsForTheOutcomeWhileTheInstanceLives) {
    CInstanceChecker instance("test", folder_);
    ASSERT_TRUE(instance.RegisterJobInstance());
    constexpr int kSilenceMs = 1500;
    for (const bool alive : {true, false}) {
        SCOPED_TRACE(alive ? "alive" : "silent");
        HandOverResult result;
        std::thread sender([&] {
            CInstanceChecker client("test", folder_);
            result = client.HandOverJobAndWait({"/caller", "\"a\" \"b\" \"c\""}, 10000, kSilenceMs);
        });
        int connection = -1;
        JobHandOver job;
        for (int i = 0; i < 400 && connection < 0; ++i) {
            pollfd p{instance.ListeningSocket(), POLLIN, 0};
            // With an empty callback and an out-parameter for the connection, the job is accepted
            // and the connection stays open for the test to answer on.
            if (::poll(&p, 1, 50) > 0) instance.ReceiveJob(job, 2000, nullptr, {}, &connection);
        }
        ASSERT_GE(connection, 0);
        if (alive) {
            // Signs go out every 250 ms for 2 s, longer than the 1.5 s silence limit.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSilenceMs + 500);
            while (std::chrono::steady_clock::now() < until) {
                EXPECT_TRUE(SendJobAlive(connection));
                std::this_thread::sleep_for(250ms);
            }
            EXPECT_TRUE(SendJobOutcome(connection, false, "ERROR: Could not process data set."));
        }
        // In the silent case nothing follows the acceptance, so the sender gives up after the
        // silence limit and reports a lost instance rather than Unanswered.
        sender.join();
        ::close(connection);
        if (alive) {
            EXPECT_EQ(result.outcome, JobOutcome::Failed);
            EXPECT_EQ(result.status, "ERROR: Could not process data set.");
        } else {
            EXPECT_EQ(result.outcome, JobOutcome::InstanceLost);
            EXPECT_NE(result.error.find("no sign of life"), std::string::npos) << result.error;
        }
    }
}

// Without XDG_RUNTIME_DIR the runtime folder is made in the user's own home, never under a name
// in the shared temporary folder that another user could create first.
TEST_F(InstanceCheckerTest, FallbackRuntimeFolderLivesInThePrivateHome) {
    const char* oldXdg = std::getenv("XDG_RUNTIME_DIR");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    const fs::path home = base_ / "home";
    ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
    ::setenv("HOME", home.c_str(), 1);

    fs::path folder;
    ASSERT_TRUE(GetUserRuntimeFolder(folder));
    EXPECT_EQ(folder.parent_path(), home / ".rugolith");
    // The runtime folder's name must start with "run-".
    EXPECT_EQ(folder.filename().string().rfind("run-", 0), 0u) << folder;
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A checker given no folder uses the user's runtime folder, and its lock file must land there.
    CInstanceChecker checker("test");
    EXPECT_EQ(checker.TryTakeStartupLock(100), CInstanceChecker::LockResult::Taken);
    EXPECT_EQ(checker.LockPath().parent_path(), folder);

    // A home that others may write into gives no runtime folder at all, and a lock that fails
    // at once instead of one that is waited for.
    const fs::path shared = base_ / "shared";
    // mkdir is reduced by the umask, so chmod sets 0777 exactly.
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ::chmod(shared.c_str(), 0777);
    ::setenv("HOME", shared.c_str(), 1);
    EXPECT_FALSE(GetUserRuntimeFolder(folder));
    // A refused home is left untouched: no ".rugolith" folder is created in it.
    EXPECT_FALSE(fs::exists(shared / ".rugolith"));
    CInstanceChecker homeless("test");
    std::string error;
    // With no runtime folder the take fails at once, even with a wait of -1, and says why.
    EXPECT_EQ(homeless.TryTakeStartupLock(-1, &error), CInstanceChecker::LockResult::Failed);
    EXPECT_FALSE(error.empty());

    // XDG_RUNTIME_DIR was removed above, so only a saved value needs to be put back.
    if (oldXdg) ::setenv("XDG_RUNTIME_DIR", savedXdg.c_str(), 1);
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

// A runtime folder that is set but refused is named with why, rather than taken for one that is
// not set, when the home folder cannot stand in for it either.
TEST_F(InstanceCheckerTest, ARefusedRuntimeFolderIsNamedWithItsCause) {
    const char* oldXdg = std::getenv("XDG_RUNTIME_DIR");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    const fs::path shared = base_ / "shared-home";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ::chmod(shared.c_str(), 0777);
    ::setenv("HOME", shared.c_str(), 1);
    struct Case {
        const char* name;
        mode_t mode;        // of the folder made at XDG_RUNTIME_DIR; 0: none made
        bool otherUsers;    // it belongs to another user
        const char* cause;
    };
    const Case cases[] = {
        {"open to others", 0777, false, "may be written by other users"},
        {"another user's", 0700, true, "belongs to another user"},
        {"missing", 0, false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherUsers && !test::CanActAsOtherUser()) continue;  // only root can give a folder away
        // Each case gets its own folder name, so no case sees a folder left by another.
        const fs::path xdg = base_ / (std::string("xdg-") + std::to_string(c.mode) + (c.otherUsers ? "-other" : ""));
        if (c.mode != 0) {
            ASSERT_EQ(::mkdir(xdg.c_str(), c.mode), 0);
            ::chmod(xdg.c_str(), c.mode);
            if (c.otherUsers) {
                ASSERT_EQ(::chown(xdg.c_str(), test::kOtherUser, test::kOtherUser), 0);
            }
        }
        ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
        fs::path folder;
        std::string error;
        EXPECT_FALSE(GetUserRuntimeFolder(folder, &error));
        // The message must name the refused folder with its cause, must not call it unset, and
        // must also say why the home folder cannot stand in.
        EXPECT_NE(error.find("XDG_RUNTIME_DIR (" + xdg.string() + ") " + c.cause), std::string::npos) << error;
        EXPECT_EQ(error.find("not set"), std::string::npos) << error;
        EXPECT_NE(error.find("the home folder is not private"), std::string::npos) << error;
    }
    if (oldXdg) ::setenv("XDG_RUNTIME_DIR", savedXdg.c_str(), 1); else ::unsetenv("XDG_RUNTIME_DIR");
    if (oldHome) ::setenv("HOME", savedHome.c_str(), 1); else ::unsetenv("HOME");
}

} // namespace
} // namespace rg

namespace rg {
namespace {

// A runtime folder deep enough that the socket's path does not fit a socket address: the
// start-up lock and the registration work all the same.
TEST_F(InstanceCheckerTest, ALongRuntimeFolderKeepsTheLockAndTheRegistration) {
    // An 80-character folder name makes the socket path at least as long as sun_path, which the
    // assertion below checks.
    const fs::path xdg = base_ / std::string(80, 'x');
    ASSERT_EQ(::mkdir(xdg.c_str(), 0700), 0);
    // The destructor restores XDG_RUNTIME_DIR even when an assertion ends the test early.
    struct ScopedXdg {
        explicit ScopedXdg(const fs::path& xdg) : had(std::getenv("XDG_RUNTIME_DIR") != nullptr),
                                                  saved(had ? std::getenv("XDG_RUNTIME_DIR") : "") {
            ::setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
        }
        ~ScopedXdg() { if (had) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1); else ::unsetenv("XDG_RUNTIME_DIR"); }
        bool had;
        std::string saved;
    } scopedXdg(xdg);
    {
        CInstanceChecker instance(kInstanceCheckerName);
        ASSERT_EQ(instance.TryTakeStartupLock(100), CInstanceChecker::LockResult::Taken);
        EXPECT_GE(instance.SocketPath().string().size(), sizeof(sockaddr_un::sun_path));
        const pid_t blocked = RunChild([] {
            CInstanceChecker other(kInstanceCheckerName);
            // The parent holds the lock, so this take must end as TimedOut rather than Failed; the
            // long path does not break the lock.
            return other.TryTakeStartupLock(50) == CInstanceChecker::LockResult::TimedOut ? 0 : 1;
        });
        EXPECT_EQ(WaitChild(blocked), 0) << "a second start waits for the lock";
        std::string error;
        // Registration must succeed even though the socket path does not fit a socket address.
        ASSERT_TRUE(instance.RegisterJobInstance(&error)) << error;
        const pid_t caller = RunChild([] {
            CInstanceChecker other(kInstanceCheckerName);
            // The lock is free again because the instance's registration released it.
            if (!other.TakeStartupLock(5000)) return 2;
            if (!other.IsJobInstanceRegistered()) return 3;
            return other.HandOverCommandLine("\"a.ini\" \"b.twk\" \"out\"", 5000) ? 0 : 1;
        });
        const std::vector<std::string> lines = Collect(instance, 1, 30s);
        EXPECT_EQ(WaitChild(caller), 0);
        EXPECT_EQ(lines, (std::vector<std::string>{"\"a.ini\" \"b.twk\" \"out\""}));
    }
}

} // namespace
} // namespace rg
