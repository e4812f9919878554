// The single job instance with real processes of the built program.
#include "app/CommandLine.h"
#include "app/JobQueue.h"
#include "app/StartUp.h"
#include "output/JobDriver.h"
#include "output/JobFiles.h"
#include "platform/core/FileIO.h"
#include "platform/core/InstanceChecker.h"
#include "platform/core/JobSpool.h"
#include "platform/core/Numbers.h"
#include "platform/core/SocketAddress.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/WaitUntil.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rg {
namespace {

const char* const kProgram = RUGOLITH_BUILD_DIR "/app/rugolith";
// The hand-over limit in the tests that let it pass; the instance then gives a sign of life at
// least six times within it, however loaded the machine.
constexpr int kShortLimitMs = 2000;
// What a caller whose instance was lost is told of its job kept in the spool.
const char* const kKeptText = "the job is kept and runs when this job instance goes on or the next one starts: "
                              "do not start it again";

class InstanceProcessTest : public test::QtTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << "the program is not built: " << kProgram;
        folder = test::MakePrivateDir(dir);
        trace = folder / "trace.txt";
    }
    void TearDown() override {
        for (auto& p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        processes.clear();
        QtTest::TearDown();
    }
    // The environment of every start: the runtime folder, no display, the trace.
    QProcessEnvironment Environment(bool exitWhenIdle) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("RUGOLITH_JOB_TRACE", QString::fromStdString(trace.string()));
        if (exitWhenIdle) env.insert("RUGOLITH_JOB_EXIT_WHEN_IDLE", "1");
        else env.remove("RUGOLITH_JOB_EXIT_WHEN_IDLE");
        return env;
    }
    QProcess* Launch(const QStringList& args, bool exitWhenIdle, const std::filesystem::path& workingFolder = {},
                     const QProcessEnvironment* environment = nullptr) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment ? *environment : Environment(exitWhenIdle));
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Jobs write their status file where they run: keep it out of the source tree.
        p->setWorkingDirectory(QString::fromStdString((workingFolder.empty() ? folder : workingFolder).string()));
        p->start(QString::fromUtf8(kProgram), args);
        EXPECT_TRUE(p->waitForStarted(test::kWaitDeadlineMs));
        processes.push_back(std::move(p));
        return processes.back().get();
    }
    using Variables = std::vector<std::pair<QString, QString>>;
    // A start whose standard error the test reads (a caller that hands its job over), with these
    // variables added to its environment.
    QProcess* LaunchCaller(const QStringList& args, const std::filesystem::path& workingFolder,
                           const Variables& variables = {}, bool exitWhenIdle = false) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = Environment(exitWhenIdle);
        for (const auto& [name, value] : variables) env.insert(name, value);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QString::fromStdString(workingFolder.string()));
        p->start(QString::fromUtf8(kProgram), args);
        EXPECT_TRUE(p->waitForStarted(test::kWaitDeadlineMs));
        processes.push_back(std::move(p));
        return processes.back().get();
    }
    // A caller that gives up on a silent instance after kShortLimitMs.
    static Variables ShortLimit() { return {{"RUGOLITH_HANDOVER_LIMIT_MS", QString::number(kShortLimitMs)}}; }
    // An instance that gives signs of life for callers with the short limit.
    static Variables ShortLimit(Variables more) {
        more.emplace_back("RUGOLITH_HANDOVER_LIMIT_MS", QString::number(kShortLimitMs));
        return more;
    }
    // An instance whose writes into the folder wait until ReleaseWrites (a hung file system there).
    Variables HoldWritesIn(const std::filesystem::path& held) {
        EXPECT_TRUE(WriteFileAtomically(HoldFile(), "held"));
        return {{"LD_PRELOAD", RUGOLITH_HOLD_WRITES},
                {"RUGOLITH_TEST_HOLD_IN", QString::fromStdString(held.string())},
                {"RUGOLITH_TEST_HOLD_WHILE", QString::fromStdString(HoldFile().string())}};
    }
    void ReleaseWrites() const { std::filesystem::remove(HoldFile()); }
    // An instance that stops itself just before the call (StopAtPreload.cpp), only once the file
    // armed exists when it is given.
    static Variables StopAt(const std::string& call, const std::filesystem::path& armed = {}) {
        Variables stop = {{"LD_PRELOAD", RUGOLITH_HOLD_WRITES}, {"RUGOLITH_TEST_STOP_AT", QString::fromStdString(call)}};
        if (!armed.empty()) stop.emplace_back("RUGOLITH_TEST_STOP_ARMED", QString::fromStdString(armed.string()));
        return stop;
    }
    static Variables Joined(Variables first, const Variables& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
    // The arguments of a start in a caller's folder that StaleCallerFolder made.
    static QStringList CallerArgs() { return {"job.ini", "data.twk", "out"}; }
    // A job instance started in its own folder with these variables, once its own job has ended;
    // null when it did not end.
    QProcess* InstanceAfterItsOwnJob(const std::filesystem::path& own, const Variables& variables = {}) {
        const int ended = CountPrefixed(TraceLines(), "end ");
        QProcess* instance = LaunchCaller(CallerArgs(), own, variables);
        return WaitForTrace("end ", ended + 1, test::kWaitDeadlineMs) ? instance : nullptr;
    }
    std::filesystem::path SpoolFolder() const {
        return CInstanceChecker(kInstanceCheckerName, folder / "rugolith").SpoolFolder();
    }
    // The runs begun of the job that a start in the caller's folder hands over with job.ini,
    // data.twk and out.
    int BeginsOf(const std::filesystem::path& caller) const {
        const std::string job = "\"" + (caller / "job.ini").string() + "\"";
        int n = 0;
        for (const auto& l : TraceLines()) n += l.rfind("begin ", 0) == 0 && l.find(job) != std::string::npos;
        return n;
    }
    // The file that stands at the path (its inode and modification time): a file written again is
    // another one.
    static std::pair<ino_t, long long> FileIdentity(const std::filesystem::path& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return {0, 0};
        return {st.st_ino, static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    }
    // A caller with the short limit whose job is taken and waits behind the instance's first job,
    // which is held in its writes into its output folder until ReleaseWrites.
    struct QueueBehindAHeldJob {
        QProcess* instance = nullptr;
        QProcess* start = nullptr;
        std::filesystem::path own, caller;
    };
    // limit: the hand-over limit of the instance and the caller.
    QueueBehindAHeldJob StartQueueBehindAHeldJob(const Variables& limit = ShortLimit()) {
        QueueBehindAHeldJob queue;
        queue.own = StaleCallerFolder("own", true);
        queue.instance = LaunchCaller({"job.ini", "data.twk", "out"}, queue.own, Joined(limit, HoldWritesIn(queue.own / "out")));
        EXPECT_TRUE(WaitForTrace("begin ", 1, test::kWaitDeadlineMs));
        queue.caller = StaleCallerFolder("caller", true);
        QProcess* start = LaunchCaller({"job.ini", "data.twk", "out"}, queue.caller, limit);
        if (WaitForRecordedJob(queue.caller)) queue.start = start;
        return queue;
    }
    std::filesystem::path HoldFile() const { return folder / "writes held"; }
    // A caller's folder that cannot be written, holding what fill puts there and an earlier job's
    // success status: a read-only file system of its own (root writes everywhere else), or a
    // folder without write permission. Empty, with why, when it cannot be made.
    std::filesystem::path ReadOnlyCallerFolder(test::SmallFileSystem& disk, std::string& why,
                                               const std::function<void(const std::filesystem::path&)>& fill) const {
        const bool root = ::geteuid() == 0;
        if (root && !disk.Mounted()) {
            why = "root writes everywhere, and " + disk.Why();
            return {};
        }
        const std::filesystem::path readOnly = root ? disk.path() : folder / "read-only";
        std::filesystem::create_directories(readOnly);
        fill(readOnly);
        EXPECT_TRUE(WriteFileAtomically(readOnly / kCommandLineStatusFileName, kStatusResultsWritten));
        if (root && !disk.MakeReadOnly()) {
            why = disk.Why();
            return {};
        }
        if (!root)
            std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                         std::filesystem::perm_options::replace);
        return readOnly;
    }
    // Waits for the duration while each start goes on; false when one of them ended.
    static bool AllStillRunningAfter(const std::vector<QProcess*>& starts, int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until) {
            for (QProcess* p : starts)
                if (p->state() != QProcess::Running || p->waitForFinished(0)) return false;
            QThread::msleep(50);
        }
        return true;
    }
    // Everything the process wrote on standard error so far (waiting for the text, when given).
    static std::string ErrorText(QProcess* p, std::string* seen, const std::string& waitFor = {}) {
        test::WaitUntil([&] {
            p->waitForReadyRead(20);
            *seen += p->readAllStandardError().toStdString();
            return waitFor.empty() || seen->find(waitFor) != std::string::npos;
        });
        return *seen;
    }
    // A caller's folder holding an earlier job's success status and results, a job file asking
    // for Pt and, unless the data is to be missing, a short sine profile.
    std::filesystem::path StaleCallerFolder(const std::string& name, bool withData) {
        const std::filesystem::path f = folder / name;
        std::filesystem::create_directories(f / "out");
        EXPECT_TRUE(WriteFileAtomically(f / kCommandLineStatusFileName, kStatusResultsWritten));
        EXPECT_TRUE(WriteFileAtomically(f / "out" / "RESULTS.da", "stale results\n"));
        EXPECT_TRUE(WriteFileAtomically(f / "job.ini", "[Parameters]\nPt_Checked=1\n"));
        if (withData) WriteSineProfile(f / "data.twk", 4000, 1.0);
        return f;
    }
    // The long job an instance is kept busy with.
    void WriteSlowJob() {
        ASSERT_TRUE(WriteFileAtomically(folder / "slow.ini",
                                        "[Parameters]\nRa_Checked=1\nRoughFilter=6\nRoughCutOffLength=2\n"
                                        "Rk_Checked=1\nRKCutOffLength=2\n"));
        WriteSineProfile(folder / "slow.twk", 400000, 1.0);
    }
    bool WaitForFileText(const std::filesystem::path& path, const std::string& text, int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (Read(path) == text) return true;
            QThread::msleep(10);
        }
        return false;
    }
    QStringList JobArgs(const std::string& tag) const {
        return {QString::fromStdString((folder / (tag + ".ini")).string()),
                QString::fromStdString((folder / (tag + " data.twk")).string()),
                QString::fromStdString((folder / "out").string())};
    }
    // The bundled example job under the names JobArgs gives, so that the job succeeds.
    QStringList RealJobArgs(const std::string& tag) const {
        const std::filesystem::path examples(RUGOLITH_EXAMPLES);
        std::filesystem::copy_file(examples / "ExampleJob.ini", folder / (tag + ".ini"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(examples / "Example.twk", folder / (tag + " data.twk"),
                                   std::filesystem::copy_options::overwrite_existing);
        return JobArgs(tag);
    }
    std::vector<std::string> TraceLines() const {
        std::string bytes;
        ReadFileBytes(trace, bytes);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < bytes.size()) {
            const std::size_t end = bytes.find('\n', start);
            lines.push_back(bytes.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
    // The job a start in the caller's folder hands over with the arguments job.ini, data.twk and
    // out is recorded in the job spool to run.
    bool WaitForRecordedJob(const std::filesystem::path& caller, int ms = test::kWaitDeadlineMs) const {
        const std::filesystem::path spool = CInstanceChecker(kInstanceCheckerName, folder / "rugolith").SpoolFolder();
        const JobHandOver job{caller.string(), StartCommandLine({"job.ini", "data.twk", "out"}, caller)};
        return test::WaitUntil([&] { return SpoolHoldsJob(spool, job); }, ms, 20);
    }
    bool WaitForRegistration(int ms) {
        CInstanceChecker probe(kInstanceCheckerName, folder / "rugolith");
        return test::WaitUntil([&] { return probe.IsJobInstanceRegistered(); }, ms, 50);
    }
    // Whether the process has a library of this name mapped.
    static bool MapsLibrary(qint64 pid, const std::string& name) {
        std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.find(name) != std::string::npos) return true;
        return false;
    }
    // Whether the process is stopped (by a signal).
    static bool IsStopped(qint64 pid) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        const std::size_t after = text.rfind(')');
        return after != std::string::npos && after + 2 < text.size() && text[after + 2] == 'T';
    }
    static int CountPrefixed(const std::vector<std::string>& lines, const std::string& prefix) {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
    static int CountBegins(const std::vector<std::string>& lines) { return CountPrefixed(lines, "begin "); }
    // The process id of a "begin <pid> <line>" or "end <pid>" trace line.
    static std::string PidOf(const std::string& line) {
        const std::size_t at = line.find(' ') + 1;
        return line.substr(at, line.find(' ', at) - at);
    }
    // The trace's jobs ran one at a time, each ended by the process that began it; the processes
    // that ran them.
    static std::set<std::string> JobsRanOneAtATime(const std::vector<std::string>& lines) {
        EXPECT_EQ(lines.size() % 2, 0u);
        std::set<std::string> instances;
        for (size_t i = 0; i + 1 < lines.size(); i += 2) {
            EXPECT_EQ(lines[i].rfind("begin ", 0), 0u) << lines[i];
            EXPECT_EQ(lines[i + 1].rfind("end ", 0), 0u) << lines[i + 1];
            EXPECT_EQ(PidOf(lines[i + 1]), PidOf(lines[i])) << lines[i + 1];
            instances.insert(PidOf(lines[i]));
        }
        return instances;
    }

    // A profile in the program's own format: a sine of the given amplitude (µm), 0.5 µm apart.
    static void WriteSineProfile(const std::filesystem::path& path, int count, double amplitude) {
        std::string text = FormatC("Tarnwick_Data 1.0\nIDENTIFICATION: sine\nDATE: 1 Jan 2026 - 00:00:00\n"
                                   "SPACING_UM: 0.5\nNUMBER_OF_POINTS: %d\nPROFILE_UM:\n",
                                   count);
        text.reserve(text.size() + static_cast<size_t>(count) * 13);
        for (int i = 0; i < count; ++i) text += FormatC("%12.6lf\n", amplitude * std::sin(i * 2.0 * M_PI / 400.0));
        ASSERT_TRUE(WriteFileAtomically(path, text));
    }
    static std::string Read(const std::filesystem::path& path) {
        std::string bytes;
        ReadFileBytes(path, bytes);
        return bytes;
    }
    // The value of "<name> = <value> um" in a results file; NaN when it is not there.
    static double ResultValue(const std::filesystem::path& results, const std::string& name) {
        const std::string text = Read(results);
        const std::size_t at = text.find("\n" + name + " = ");
        if (at == std::string::npos) return std::nan("");
        double value = std::nan("");
        ParseDouble(text.substr(at + name.size() + 4, text.find(' ', at + name.size() + 4) - (at + name.size() + 4)),
                    value);
        return value;
    }
    bool WaitForTrace(const std::string& prefix, int count, int ms) {
        return test::WaitUntil(
            [&] {
                int n = 0;
                for (const auto& l : TraceLines()) n += l.rfind(prefix, 0) == 0;
                return n >= count;
            },
            ms, 20);
    }

    QTemporaryDir dir;
    std::filesystem::path folder, trace;
    std::vector<std::unique_ptr<QProcess>> processes;
};

// Two job starts at once, each in a folder of its own: usually the first becomes the job instance
// and runs the second's job too; on a loaded machine the second may start only after that
// instance ran dry and ended, and then becomes the next one. Either way each job runs once, never
// beside the other, and each caller reads its own outcome.
TEST_F(InstanceProcessTest, TwoJobStartsAtOnceRunEachJobOnceOneAtATime) {
    const QStringList oneArgs = RealJobArgs("one"), twoArgs = RealJobArgs("two");
    const std::filesystem::path oneFolder = folder / "caller one", twoFolder = folder / "caller two";
    std::filesystem::create_directory(oneFolder);
    std::filesystem::create_directory(twoFolder);
    QProcess* a = Launch(oneArgs, true, oneFolder);
    QProcess* b = Launch(twoArgs, true, twoFolder);
    const std::set<std::string> starts = {std::to_string(a->processId()), std::to_string(b->processId())};
    ASSERT_TRUE(a->waitForFinished(60000));
    ASSERT_TRUE(b->waitForFinished(60000));
    EXPECT_EQ(a->exitCode(), 0);
    EXPECT_EQ(b->exitCode(), 0);
    EXPECT_EQ(Read(oneFolder / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(Read(twoFolder / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "RESULTS.oa"));
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "RESULTS.ta"));
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 4u) << (lines.empty() ? "" : lines[0]);
    const std::set<std::string> instances = JobsRanOneAtATime(lines);
    for (const std::string& pid : instances) EXPECT_EQ(starts.count(pid), 1u) << pid;
    if (instances.size() > 1) std::printf("note: each start ran its own job, one after the other\n");
    const bool oneFirst = lines[0].find("one.ini") != std::string::npos;
    EXPECT_NE(lines[oneFirst ? 0 : 2].find("one.ini"), std::string::npos);
    EXPECT_NE(lines[oneFirst ? 2 : 0].find("two.ini"), std::string::npos);
    // The job line arrives quoted, as the job processor splits it.
    EXPECT_NE(lines[0].find("\" \""), std::string::npos);
    EXPECT_FALSE(WaitForRegistration(0));  // the instance ended its registration
}

TEST_F(InstanceProcessTest, AnInteractiveInstanceNeverReceivesAJob) {
    QProcess* interactive = Launch({}, false);
    // The interactive start is under way before the job start: it loads the window system once
    // it holds the start-up lock.
    ASSERT_TRUE(test::WaitUntil([&] { return MapsLibrary(interactive->processId(), "libqoffscreen"); }));
    QProcess* job = Launch(JobArgs("solo"), true);
    ASSERT_TRUE(job->waitForFinished(30000));
    const auto lines = TraceLines();
    ASSERT_EQ(CountBegins(lines), 1);
    const std::string pid = std::to_string(job->processId() ? job->processId() : -1);
    // The job start became a job instance of its own and ran the job itself.
    EXPECT_NE(lines[0].find("solo.ini"), std::string::npos);
    EXPECT_EQ(interactive->state(), QProcess::Running);
    const std::string interactivePid = std::to_string(interactive->processId());
    EXPECT_EQ(lines[0].find("begin " + interactivePid + " "), std::string::npos);
}

TEST_F(InstanceProcessTest, OversizedAndMalformedMessagesAreRefused) {
    QProcess* instance = Launch(JobArgs("first"), false);
    ASSERT_TRUE(WaitForRegistration(test::kWaitDeadlineMs));
    CInstanceChecker probe(kInstanceCheckerName, folder / "rugolith");
    ASSERT_TRUE(probe.IsJobInstanceRegistered());
    auto sendRaw = [&](const std::string& bytes) {
        // The way the program reaches a socket whose path is too long for an address.
        SocketAddress address;
        std::string error;
        ASSERT_TRUE(address.Set(probe.SocketPath(), &error)) << error;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::connect(fd, address.Get(), address.Size()), 0) << std::strerror(errno);
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        char answer = 0;
        timeval tv{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::recv(fd, &answer, 1, 0);
        ::close(fd);
    };
    sendRaw("XXXX\x05\x00\x00\x00hello");                               // wrong tag
    sendRaw(std::string("RGJ1\xff\xff\xff\x00", 8) + std::string(100, 'a'));  // length beyond the limit
    sendRaw(std::string("RGJ1\x05\x00\x00\x00he\0lo", 13));               // NUL inside
    EXPECT_FALSE(probe.HandOverCommandLine(std::string(kMaxInstanceMessageBytes + 1, 'x'), 5000));
    // The instance is still there and takes a good line.
    const std::string good = "\"" + (folder / "good.ini").string() + "\" \"" + (folder / "good.twk").string() + "\" \"" +
                             (folder / "out").string() + "\"";
    ASSERT_TRUE(probe.HandOverCommandLine(good, 10000));
    // Wait for the good job to end (the job driver runs it, failing on the missing files).
    test::WaitUntil([&] { return CountBegins(TraceLines()) == 2 && TraceLines().back().rfind("end ", 0) == 0; },
                    test::kWaitDeadlineMs, 50);
    const auto lines = TraceLines();
    EXPECT_EQ(CountBegins(lines), 2);
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("hello"), std::string::npos);
        EXPECT_EQ(l.find("aaaa"), std::string::npos);
    }
    EXPECT_NE(lines.back().find("end "), std::string::npos);
    EXPECT_EQ(instance->state(), QProcess::Running);
}

// Several callers, each in a folder of its own with the same relative arguments, start at once:
// the job instance runs every job, and each job reads its own caller's files and leaves its
// results and its status with that caller.
TEST_F(InstanceProcessTest, RelativeArgumentsOfEveryCallerStayInItsFolder) {
    const int callers = 5;
    std::vector<std::filesystem::path> folders;
    for (int i = 0; i < callers; ++i) {
        folders.push_back(folder / ("caller " + std::to_string(i)));
        std::filesystem::create_directory(folders.back());
        ASSERT_TRUE(WriteFileAtomically(folders.back() / "job.ini", "[Parameters]\nPt_Checked=1\n"));
        WriteSineProfile(folders.back() / "data.twk", 4000, 1.0 + i);
    }
    std::vector<QProcess*> started;
    for (const auto& f : folders) started.push_back(Launch({"job.ini", "data.twk", "out"}, true, f));
    for (QProcess* p : started) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << "every job was taken and ran";
    }
    const auto lines = TraceLines();
    ASSERT_EQ(CountBegins(lines), callers);
    // The jobs ran one at a time, each ended by the instance that began it. Usually one instance
    // runs them all; on a loaded machine a caller may start only after the instance ran dry and
    // ended, and then becomes the next instance.
    ASSERT_EQ(lines.size(), 2u * callers);
    const std::set<std::string> instances = JobsRanOneAtATime(lines);
    if (instances.size() > 1) std::printf("note: %zu instances ran the jobs one after the other\n", instances.size());
    // Pt grows with the amplitude of the sine: each folder's results are of its own data.
    const double pt0 = ResultValue(folders[0] / "out" / "RESULTS.da", "Pt");
    ASSERT_GT(pt0, 1.0);
    for (int i = 0; i < callers; ++i) {
        SCOPED_TRACE(folders[static_cast<size_t>(i)].string());
        EXPECT_EQ(Read(folders[static_cast<size_t>(i)] / kCommandLineStatusFileName), kStatusResultsWritten);
        EXPECT_NEAR(ResultValue(folders[static_cast<size_t>(i)] / "out" / "RESULTS.da", "Pt") / pt0, 1.0 + i, 0.01);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
}

// A caller hands its job to an instance that is busy with a long job: the instance takes it at
// once (the caller does not wait for the running job), and runs it once, afterwards.
TEST_F(InstanceProcessTest, AHandOverIsTakenAtOnceWhileAJobRuns) {
    ASSERT_TRUE(WriteFileAtomically(folder / "slow.ini",
                                    "[Parameters]\nRa_Checked=1\nRoughFilter=6\nRoughCutOffLength=2\n"
                                    "Rk_Checked=1\nRKCutOffLength=2\n"));
    WriteSineProfile(folder / "slow.twk", 400000, 1.0);
    QProcess* instance = Launch({"slow.ini", "slow.twk", "out"}, true);
    ASSERT_TRUE(WaitForTrace("begin ", 1, test::kWaitDeadlineMs));
    CInstanceChecker caller(kInstanceCheckerName, folder / "rugolith");
    const std::string line = "\"" + (folder / "late.ini").string() + "\" \"" + (folder / "late.twk").string() +
                             "\" \"" + (folder / "out").string() + "\"";
    std::string error;
    // However long a loaded machine makes the answer take, it comes while the long job runs.
    EXPECT_TRUE(caller.HandOverJob({folder.string(), line}, test::kWaitDeadlineMs, &error)) << error;
    EXPECT_FALSE(WaitForTrace("end ", 1, 0)) << "the long job ended before the hand-over was answered";
    ASSERT_TRUE(instance->waitForFinished(60000));
    const auto lines = TraceLines();
    EXPECT_EQ(CountBegins(lines), 2) << "the job that was taken ran, once";
    JobsRanOneAtATime(lines);
    EXPECT_NE(lines[lines.size() - 2].find("late.ini"), std::string::npos) << "after the long job";
}

// Callers whose jobs a busy instance took (they ended with 0) lose nothing when the instance is
// killed: the next job-mode start runs every job it had taken, in the order taken, each with
// its own caller's files, and leaves each status with its caller.
TEST_F(InstanceProcessTest, AcceptedJobsSurviveAKilledInstance) {
    const int callers = 11;
    ASSERT_TRUE(WriteFileAtomically(folder / "slow.ini",
                                    "[Parameters]\nRa_Checked=1\nRoughFilter=6\nRoughCutOffLength=2\n"
                                    "Rk_Checked=1\nRKCutOffLength=2\n"));
    WriteSineProfile(folder / "slow.twk", 400000, 1.0);
    std::vector<std::filesystem::path> folders;
    for (int i = 0; i <= callers; ++i) {  // the last one is the next start's own job
        folders.push_back(folder / ("caller " + std::to_string(i)));
        std::filesystem::create_directory(folders.back());
        ASSERT_TRUE(WriteFileAtomically(folders.back() / "job.ini", "[Parameters]\nPt_Checked=1\n"));
        WriteSineProfile(folders.back() / "data.twk", 4000, 1.0 + i);
    }
    QProcess* busy = Launch({"slow.ini", "slow.twk", "out"}, false);
    ASSERT_TRUE(WaitForTrace("begin ", 1, test::kWaitDeadlineMs));
    // Each caller hands over what a start in its folder with relative arguments sends; its
    // start would end with 0 once the instance answered that it took the job.
    CInstanceChecker handOver(kInstanceCheckerName, folder / "rugolith");
    for (int i = 0; i < callers; ++i) {
        const std::filesystem::path& f = folders[static_cast<size_t>(i)];
        std::string error;
        ASSERT_TRUE(handOver.HandOverJob({f.string(), StartCommandLine({"job.ini", "data.twk", "out"}, f)}, 5000, &error))
            << "caller " << i << ": " << error;
    }
    const auto beforeKill = TraceLines();
    const int endedBeforeKill = static_cast<int>(std::count_if(
        beforeKill.begin(), beforeKill.end(), [](const std::string& l) { return l.rfind("end ", 0) == 0; }));
    busy->kill();
    ASSERT_TRUE(busy->waitForFinished(test::kWaitDeadlineMs));
    if (endedBeforeKill > 0) std::printf("note: %d jobs ended before the instance was killed\n", endedBeforeKill);
    const std::filesystem::path spoolFolder = handOver.SpoolFolder();
    {
        // The killed instance's record: the job it was running counts one run begun.
        JobSpool spool;
        ASSERT_TRUE(spool.Open(spoolFolder, 0)) << "the killed instance let go of its spool";
        const std::vector<SpooledJob> left = spool.Recover();
        ASSERT_EQ(left.size(), static_cast<size_t>(callers + 1 - endedBeforeKill));
        if (endedBeforeKill == 0) {
            EXPECT_NE(left[0].job.commandLine.find("slow.ini"), std::string::npos);
            EXPECT_EQ(left[0].attempts, 1);
            for (size_t i = 1; i < left.size(); ++i) EXPECT_EQ(left[i].attempts, 0);
        }
    }

    QProcess* next = Launch({"job.ini", "data.twk", "out"}, true, folders.back());
    ASSERT_TRUE(next->waitForFinished(60000));
    EXPECT_EQ(next->exitCode(), 0);

    int lost = 0;
    for (int i = 0; i < callers; ++i)
        lost += Read(folders[static_cast<size_t>(i)] / kCommandLineStatusFileName) != kStatusResultsWritten;
    std::printf("accepted jobs lost with the killed instance: %d of %d\n", lost, callers);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(Read(folder / kCommandLineStatusFileName), kStatusResultsWritten) << "the killed instance's own job";
    const double pt0 = ResultValue(folders[0] / "out" / "RESULTS.da", "Pt");
    for (int i = 0; i <= callers; ++i) {
        SCOPED_TRACE(folders[static_cast<size_t>(i)].string());
        EXPECT_EQ(Read(folders[static_cast<size_t>(i)] / kCommandLineStatusFileName), kStatusResultsWritten);
        EXPECT_NEAR(ResultValue(folders[static_cast<size_t>(i)] / "out" / "RESULTS.da", "Pt") / pt0, 1.0 + i, 0.01);
    }
    // The next start ran what was left in the order it was taken, then its own job.
    std::vector<int> order;
    for (const auto& l : TraceLines()) {
        if (l.rfind("begin ", 0) != 0 || l.find("slow.ini") != std::string::npos) continue;
        for (int i = 0; i <= callers; ++i)
            if (l.find("caller " + std::to_string(i) + "/") != std::string::npos) order.push_back(i);
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    EXPECT_EQ(order.size(), static_cast<size_t>(callers + 1)) << "each job ran once";
    EXPECT_TRUE(std::filesystem::is_empty(spoolFolder)) << "every job done is gone from the spool";
}

// Each refusal names its own cause, on standard error and in the status file.
TEST_F(InstanceProcessTest, ArgumentsThatCannotBeQuotedAreRefusedAndTheStartEnds) {
    struct Case {
        QStringList args;
        const char* status;
        const char* says;
    };
    const std::vector<Case> starts = {
        {{"job\".ini", "data.twk", "out"}, kStatusQuoteInArgument, "the job settings file argument contains a double quote"},
        {{"job.ini", "", "out"}, kStatusEmptyArgument, "the data file argument is empty"},
        {{"job.ini", "data.twk", "o\"ut"}, kStatusQuoteInArgument, "the output folder argument contains a double quote"}};
    for (const Case& c : starts) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        std::filesystem::remove(folder / kCommandLineStatusFileName);
        QProcess* p = LaunchCaller(c.args, folder);
        ASSERT_TRUE(p->waitForFinished(test::kWaitDeadlineMs)) << "the start ends";
        EXPECT_EQ(p->exitCode(), kRefusedStartExitCode);
        EXPECT_EQ(Read(folder / kCommandLineStatusFileName), c.status);
        const std::string error = p->readAllStandardError().toStdString();
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find(c.status == kStatusEmptyArgument ? "double quote" : "empty"), std::string::npos) << error;
    }
    EXPECT_EQ(CountBegins(TraceLines()), 0);
    EXPECT_FALSE(WaitForRegistration(0));
}

// The program file hands a job over on its own: a copy without the desktop program beside it
// still hands over (so no start that is handed over loads the window system), and a start that
// must become the job instance there fails and says so.
TEST_F(InstanceProcessTest, AJobIsHandedOverWithoutTheDesktopProgram) {
    const std::filesystem::path alone = folder / "alone";
    std::filesystem::create_directories(alone);
    std::filesystem::copy_file(kProgram, alone / "rugolith");
    const QString program = QString::fromStdString((alone / "rugolith").string());
    auto instance = std::make_unique<CInstanceChecker>(kInstanceCheckerName, folder / "rugolith");
    ASSERT_TRUE(instance->TakeStartupLock(5000));
    ASSERT_TRUE(instance->RegisterJobInstance());

    QProcess start;
    start.setProcessEnvironment(Environment(true));
    start.setWorkingDirectory(QString::fromStdString(folder.string()));
    start.start(program, JobArgs("handed"));
    ASSERT_TRUE(start.waitForStarted(test::kWaitDeadlineMs));
    JobHandOver job;
    int connection = -1;
    CInstanceChecker::ReceiveResult received = CInstanceChecker::ReceiveResult::NothingPending;
    test::WaitUntil(
        [&] {
            received = instance->ReceiveJob(job, 100, nullptr, {}, &connection);
            return received == CInstanceChecker::ReceiveResult::Received;
        },
        test::kWaitDeadlineMs, 50);
    EXPECT_EQ(received, CInstanceChecker::ReceiveResult::Received);
    ASSERT_GE(connection, 0);
    // The start waits for its job's outcome.
    EXPECT_FALSE(start.waitForFinished(200));
    EXPECT_TRUE(SendJobOutcome(connection, true, kStatusResultsWritten));
    ::close(connection);
    ASSERT_TRUE(start.waitForFinished(test::kWaitDeadlineMs));
    EXPECT_EQ(start.exitCode(), 0);
    EXPECT_NE(job.commandLine.find((folder / "handed data.twk").string()), std::string::npos) << job.commandLine;

    instance.reset();  // no job instance: this start would have to become one
    QProcess lone;
    lone.setProcessEnvironment(Environment(true));
    lone.setWorkingDirectory(QString::fromStdString(folder.string()));
    lone.start(program, JobArgs("handed"));
    ASSERT_TRUE(lone.waitForFinished(test::kWaitDeadlineMs));
    EXPECT_EQ(lone.exitCode(), 1);
    EXPECT_NE(lone.readAllStandardError().toStdString().find("rugolith-desktop"), std::string::npos);
    EXPECT_EQ(CountBegins(TraceLines()), 0);
}

// A job-only run whose job fails says so by its exit status (one whose job succeeds ends with 0,
// as the first test shows), and names the status and its cause on standard error: a missing job
// settings file, and a data file that does not read.
TEST_F(InstanceProcessTest, AJobOnlyRunEndsWithItsJobsOutcome) {
    struct Case {
        QStringList args;
        const char* status;
        std::string cause;
    };
    const std::filesystem::path noJob = folder / "no job", noData = folder / "no data";
    std::filesystem::create_directories(noJob);
    std::filesystem::create_directories(noData);
    ASSERT_TRUE(WriteFileAtomically(noData / "job.ini", "[Parameters]\nPt_Checked=1\n"));
    // Side by side: one of them may hand its job to the other.
    const std::vector<std::pair<std::filesystem::path, Case>> cases = {
        {noJob, {{"missing.ini", "data.twk", "out"}, kStatusNoSections, (noJob / "missing.ini").string() +
                                                                            ": there is no such file."}},
        {noData, {{"job.ini", "nothing.twk", "out"}, kStatusCouldNotProcess,
                  "the data file was not read: " + (noData / "nothing.twk").string() + ": there is no such file."}}};
    std::vector<QProcess*> starts;
    for (const auto& [where, c] : cases) starts.push_back(LaunchCaller(c.args, where, {}, true));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [where, c] = cases[i];
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(starts[i]->waitForFinished(test::kWaitDeadlineMs));
        EXPECT_EQ(starts[i]->exitCode(), 1);
        EXPECT_EQ(Read(where / kCommandLineStatusFileName), c.status);
        const std::string error = starts[i]->readAllStandardError().toStdString();
        EXPECT_NE(error.find(std::string("the job ended with an error: ") + c.status), std::string::npos) << error;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
}

// Callers hand their jobs to an instance busy with a long job, each into a folder that holds an
// earlier job's success status and results: each start ends only once its own job has ended,
// behind the job before it, and what the caller reads the moment its start ends is that job's
// outcome; a job that fails ends its start with a non-zero status that names the reason.
TEST_F(InstanceProcessTest, AHandedOverStartEndsWithItsOwnJobsOutcome) {
    WriteSlowJob();
    QProcess* instance = Launch({"slow.ini", "slow.twk", "out"}, false);
    ASSERT_TRUE(WaitForTrace("begin ", 1, 20000));
    const std::filesystem::path good = StaleCallerFolder("good", true), failing = StaleCallerFolder("failing", false);
    QProcess* goodStart = LaunchCaller({"job.ini", "data.twk", "out"}, good);
    QProcess* failingStart = LaunchCaller({"job.ini", "data.twk", "out"}, failing);

    ASSERT_TRUE(goodStart->waitForFinished(60000));
    const std::string goodStatus = Read(good / kCommandLineStatusFileName);
    const std::string goodResults = Read(good / "out" / "RESULTS.da");
    EXPECT_EQ(goodStart->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(goodStart->exitCode(), 0) << goodStart->readAllStandardError().toStdString();
    EXPECT_EQ(goodStatus, kStatusResultsWritten);
    EXPECT_NE(goodResults.find("\nPt = "), std::string::npos) << goodResults;
    // Its own job ran after the long job: the instance writes a job's end into its trace after
    // the caller was answered, so the trace is read once it holds the good job's end.
    const std::string goodLine = (good / "job.ini").string();
    std::vector<std::string> lines;
    ASSERT_TRUE(test::WaitUntil([&] {
        lines = TraceLines();
        const auto begin = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& l) { return l.find(goodLine) != std::string::npos; });
        return begin != lines.end() && begin + 1 != lines.end();
    }));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find("slow.ini"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("end ", 0), 0u) << lines[1];
    EXPECT_EQ(std::find_if(lines.begin(), lines.begin() + 2,
                           [&](const std::string& l) { return l.find(goodLine) != std::string::npos; }),
              lines.begin() + 2)
        << "the long job before it had ended";

    ASSERT_TRUE(failingStart->waitForFinished(60000));
    const std::string failingStatus = Read(failing / kCommandLineStatusFileName);
    const std::string failingError = failingStart->readAllStandardError().toStdString();
    EXPECT_NE(failingStart->exitCode(), 0);
    EXPECT_EQ(failingStatus, kStatusCouldNotProcess);
    EXPECT_NE(failingError.find(failingStatus), std::string::npos) << failingError;
    EXPECT_NE(failingError.find((failing / "data.twk").string() + ": there is no such file."), std::string::npos)
        << "the cause: " << failingError;
    EXPECT_FALSE(std::filesystem::exists(failing / "out" / "RESULTS.da")) << "no earlier results stand as its own";
    EXPECT_EQ(instance->state(), QProcess::Running);
}

// A job instance with a display brings its views up to date after each job; its callers do not
// wait for that. The instance is held in its closing update of each caller's job until the
// caller's start has ended: the good caller has read its own success by then, and the failing one
// was told its job's own status, though the next job from its folder is taken meanwhile.
TEST_F(InstanceProcessTest, ACallersStartEndsBeforeTheInstancesClosingUpdate) {
    const std::filesystem::path own = StaleCallerFolder("own", true), good = StaleCallerFolder("good", true),
                                failing = StaleCallerFolder("failing", true);
    // Its profile files cannot be written where a file stands at the output folder's name.
    std::filesystem::remove_all(failing / "out");
    ASSERT_TRUE(WriteFileAtomically(failing / "out", "a file where the output folder should be"));
    QProcess* goodStart = nullptr;
    QProcess* failingStart = nullptr;
    bool goodEndedFirst = false, failingEndedFirst = false, goodHeld = false, failingHeld = false;
    std::string goodStatus;
    const auto endedWithin = [](QProcess* p) {
        return p->state() == QProcess::NotRunning || p->waitForFinished(test::kWaitDeadlineMs);
    };
    const auto heldUntilTheCallerEnded = [&](CRugolithApp& app) {
        const std::string caller = std::filesystem::path(app.Document().FilePath).parent_path().filename().string();
        if (caller == "good" && !std::exchange(goodHeld, true)) {
            goodEndedFirst = endedWithin(goodStart);
            goodStatus = Read(good / kCommandLineStatusFileName);
        } else if (caller == "failing" && !std::exchange(failingHeld, true)) {
            failingEndedFirst = endedWithin(failingStart);
            CInstanceChecker next(kInstanceCheckerName, folder / "rugolith");
            std::string error;
            EXPECT_TRUE(next.HandOverJob({failing.string(), StartCommandLine({"job.ini", "data.twk", "out"}, failing)},
                                         test::kWaitDeadlineMs, &error))
                << error;
        }
    };
    const int ended = test::RunJobOnlyStart(
            StartCommandLine({"job.ini", "data.twk", "out"}, own), folder / "rugolith", own, folder,
            [&](CRugolithApp& app) {
                app.GuiHost().SetUpdateAllViews([&] {
                    if (app.Document().DataLoaded) heldUntilTheCallerEnded(app);
                    app.MainFrame()->UpdateAllViews();
                });
                goodStart = LaunchCaller({"job.ini", "data.twk", "out"}, good);
                failingStart = LaunchCaller({"job.ini", "data.twk", "out"}, failing);
                EXPECT_TRUE(test::WaitUntil([&] { return app.Listener()->WaitingCount() == 2; }));
            });
    EXPECT_EQ(ended, 0);
    ASSERT_NE(goodStart, nullptr);
    EXPECT_TRUE(goodEndedFirst) << "the good caller waited for the closing update";
    EXPECT_EQ(goodStart->exitCode(), 0);
    EXPECT_EQ(goodStatus, kStatusResultsWritten);
    EXPECT_TRUE(failingEndedFirst) << "the failing caller waited for the closing update";
    EXPECT_EQ(failingStart->exitCode(), kJobFailedExitCode);
    const std::string error = failingStart->readAllStandardError().toStdString();
    EXPECT_NE(error.find(std::string("the job ended with an error: ") + kStatusCouldNotProcess), std::string::npos)
            << error;
}

// The instance is killed while a caller waits for its job: the job stays in the spool for the
// next instance, and the start ends non-zero and says so.
TEST_F(InstanceProcessTest, AKilledInstanceLeavesTheWaitingJobInTheSpool) {
    WriteSlowJob();
    QProcess* instance = Launch({"slow.ini", "slow.twk", "out"}, false);
    ASSERT_TRUE(WaitForTrace("begin ", 1, 20000));
    const std::filesystem::path caller = StaleCallerFolder("caller", true);
    QProcess* start = LaunchCaller({"job.ini", "data.twk", "out"}, caller);
    // Taken: the job is recorded in the spool to run.
    ASSERT_TRUE(WaitForRecordedJob(caller));
    instance->kill();
    ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
    ASSERT_TRUE(start->waitForFinished(60000));
    const std::string error = start->readAllStandardError().toStdString();
    if (WaitForTrace("end ", 1, 0)) GTEST_SKIP() << "the long job ended before the kill";
    EXPECT_EQ(start->exitCode(), kInstanceLostExitCode) << error;
    EXPECT_NE(error.find(kKeptText), std::string::npos) << error;
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusProcessingIni) << "no earlier outcome stands as its own";
    JobSpool spool;
    ASSERT_TRUE(spool.Open(CInstanceChecker(kInstanceCheckerName, folder / "rugolith").SpoolFolder(), 5000));
    int kept = 0;
    for (const SpooledJob& left : spool.Recover()) kept += left.job.workingFolder == caller.string();
    EXPECT_EQ(kept, 1);
}

// The first job-mode start registers and stays open: its caller cannot wait for it to end and
// reads the status file instead, which from the registration on never shows the earlier job's
// success; the instance then takes the next job.
TEST_F(InstanceProcessTest, TheFirstJobStartStaysOpenAndItsCallerReadsItsStatus) {
    const std::filesystem::path first = StaleCallerFolder("first", false);
    QProcess* instance = Launch({"job.ini", "data.twk", "out"}, false, first);
    ASSERT_TRUE(WaitForRegistration(30000));
    EXPECT_NE(Read(first / kCommandLineStatusFileName), kStatusResultsWritten) << "no earlier outcome once taken";
    EXPECT_TRUE(WaitForFileText(first / kCommandLineStatusFileName, kStatusCouldNotProcess, 30000));
    EXPECT_EQ(instance->state(), QProcess::Running);

    const std::filesystem::path next = StaleCallerFolder("next", true);
    std::filesystem::remove(next / kCommandLineStatusFileName);
    QProcess* start = LaunchCaller({"job.ini", "data.twk", "out"}, next);
    ASSERT_TRUE(start->waitForFinished(60000));
    EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
    EXPECT_EQ(Read(next / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(instance->state(), QProcess::Running);
}

// An instance that ends after the job reached it and before it answered: a caller whose job it
// had recorded is told that the job is kept and will run (not that it was refused); one whose
// job it had not recorded is told that it was not handed over.
TEST_F(InstanceProcessTest, AnInstanceThatEndsBeforeItAnswersLeavesItsCallerTheTruth) {
    struct Case {
        bool recorded;
        int exitCode;
        const char* says;
    };
    for (const Case& c : {Case{true, kInstanceLostExitCode, kKeptText},
                          Case{false, kNotHandedOverExitCode, "could not be handed over"}}) {
        SCOPED_TRACE(c.recorded ? "recorded" : "not recorded");
        auto instance = std::make_unique<CInstanceChecker>(kInstanceCheckerName, folder / "rugolith");
        ASSERT_TRUE(instance->TakeStartupLock(5000));
        ASSERT_TRUE(instance->RegisterJobInstance());
        auto spool = std::make_unique<JobSpool>();
        ASSERT_TRUE(spool->Open(instance->SpoolFolder(), 5000));
        const std::filesystem::path caller = StaleCallerFolder(c.recorded ? "recorded" : "unrecorded", true);
        QProcess* start = LaunchCaller({"job.ini", "data.twk", "out"}, caller);
        // Takes the message as the instance would (past the start's probe, which sends nothing),
        // records it or not, and ends without an answer.
        int fd = -1;
        JobHandOver job;
        for (int attempt = 0; attempt < 10 && fd < 0; ++attempt) {
            pollfd p{instance->ListeningSocket(), POLLIN, 0};
            ASSERT_EQ(::poll(&p, 1, 30000), 1);
            fd = ::accept(instance->ListeningSocket(), nullptr, nullptr);
            ASSERT_GE(fd, 0);
            std::string bytes;
            std::size_t consumed = 0;
            char buffer[4096];
            while (DecodeJobHandOver(bytes, job, consumed) == MessageStatus::Incomplete) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                bytes.append(buffer, static_cast<size_t>(n));
            }
            if (consumed == 0) {
                ::close(fd);
                fd = -1;
            }
        }
        ASSERT_GE(fd, 0);
        if (c.recorded) {
            EXPECT_NE(spool->Add(job), 0u);
        }
        spool.reset();
        instance.reset();
        ::close(fd);
        ASSERT_TRUE(start->waitForFinished(60000));
        const std::string error = start->readAllStandardError().toStdString();
        EXPECT_EQ(start->exitCode(), c.exitCode) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find("refused"), std::string::npos) << error;
        std::filesystem::remove_all(CInstanceChecker(kInstanceCheckerName, folder / "rugolith").SpoolFolder());
    }
}

// The instance is stopped just before, then just after it records a caller's job, until the
// caller's limit has passed: the caller whose job was not recorded yet is told that it does not
// run, and it never runs, though the instance goes on with its message in hand; the caller whose
// job was recorded is told that it is kept, and it runs once the instance goes on.
TEST_F(InstanceProcessTest, AnInstanceStoppedAroundTheRecordingOfAJobTellsItsCallerTheTruth) {
    struct Case {
        const char* point;
        std::string call;  // the call the instance stops before
        bool runs;
    };
    // Its whole message is in (the caller has had a sign of life): the job's entry is written next.
    // The job is recorded: "taken" is sent next.
    for (const Case& c : {Case{"before recording", "open " + (SpoolFolder() / "*").string(), false},
                          Case{"after recording", "send A", true}}) {
        SCOPED_TRACE(c.point);
        const std::filesystem::path armed = folder / (std::string("armed ") + c.point);
        QProcess* instance = InstanceAfterItsOwnJob(StaleCallerFolder(std::string("own ") + c.point, true),
                                                    ShortLimit(StopAt(c.call, armed)));
        ASSERT_NE(instance, nullptr) << "the instance's own job has ended";
        ASSERT_TRUE(WriteFileAtomically(armed, ""));
        const std::filesystem::path caller = StaleCallerFolder(std::string("caller ") + c.point, true);
        QProcess* start = LaunchCaller({"job.ini", "data.twk", "out"}, caller, ShortLimit());
        ASSERT_TRUE(test::WaitUntil([&] { return IsStopped(instance->processId()); })) << "stopped at its point";
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs)) << "the caller gives up on the stopped instance";
        const std::string error = start->readAllStandardError().toStdString();
        const std::string status = Read(caller / kCommandLineStatusFileName);
        ASSERT_EQ(::kill(static_cast<pid_t>(instance->processId()), SIGCONT), 0);
        if (c.runs) {
            EXPECT_EQ(start->exitCode(), kInstanceLostExitCode) << error;
            EXPECT_NE(error.find(kKeptText), std::string::npos) << error;
            EXPECT_EQ(status, kStatusProcessingIni);
            EXPECT_TRUE(WaitForFileText(caller / kCommandLineStatusFileName, kStatusResultsWritten, test::kWaitDeadlineMs))
                << "the kept job runs once the instance goes on";
            EXPECT_NE(Read(caller / "out" / "RESULTS.da").find("\nPt = "), std::string::npos);
        } else {
            EXPECT_EQ(start->exitCode(), kNotHandedOverExitCode) << error;
            EXPECT_NE(error.find("it does not run"), std::string::npos) << error;
            EXPECT_EQ(status, kStatusNotHandedOver);
            std::string said;
            EXPECT_NE(ErrorText(instance, &said, "its caller gave up before it was recorded").find("refused"),
                      std::string::npos)
                << said;
            for (const auto& line : TraceLines()) EXPECT_EQ(line.find(caller.string()), std::string::npos) << line;
            EXPECT_EQ(Read(caller / "out" / "RESULTS.da"), "stale results\n") << "nothing of the job ran";
            EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusNotHandedOver);
        }
        EXPECT_EQ(instance->state(), QProcess::Running);
        instance->kill();
        ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
    }
}

// A caller behind a queue that lasts longer than its limit waits as long as signs of life come,
// and gets its own job's outcome: the instance's first job is held in its writes for one and a half
// limits after the caller's job was taken.
TEST_F(InstanceProcessTest, ACallerBehindAQueueLongerThanItsLimitGetsItsOwnOutcome) {
    QueueBehindAHeldJob queue = StartQueueBehindAHeldJob();
    ASSERT_NE(queue.start, nullptr);
    QProcess* instance = queue.instance;
    QProcess* start = queue.start;
    const std::filesystem::path& own = queue.own;
    const std::filesystem::path& caller = queue.caller;
    EXPECT_TRUE(AllStillRunningAfter({start}, 3 * kShortLimitMs / 2)) << start->readAllStandardError().toStdString();
    EXPECT_EQ(Read(own / kCommandLineStatusFileName), kStatusProcessingIni) << "the job before it was held meanwhile";
    ReleaseWrites();
    ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
    EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_NE(Read(caller / "out" / "RESULTS.da").find("\nPt = "), std::string::npos);
    EXPECT_EQ(instance->state(), QProcess::Running);
}

// An instance that stops (SIGSTOP) while a caller's job waits is given up after the caller's
// limit: the caller is told that the job is kept and must not be started again, and the job runs
// once the same instance goes on.
TEST_F(InstanceProcessTest, AStoppedInstanceIsGivenUpAfterTheLimitAndRunsTheJobWhenItGoesOn) {
    QueueBehindAHeldJob queue = StartQueueBehindAHeldJob();
    ASSERT_NE(queue.start, nullptr);
    QProcess* instance = queue.instance;
    QProcess* start = queue.start;
    const std::filesystem::path& caller = queue.caller;
    const auto pid = static_cast<pid_t>(instance->processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs)) << "a silent instance is given up";
    const std::string error = start->readAllStandardError().toStdString();
    EXPECT_EQ(start->exitCode(), kInstanceLostExitCode) << error;
    EXPECT_NE(error.find("no sign of life from the job instance for 2 s"), std::string::npos) << error;
    EXPECT_NE(error.find(kKeptText), std::string::npos) << error;
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusProcessingIni);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ReleaseWrites();
    EXPECT_TRUE(WaitForFileText(caller / kCommandLineStatusFileName, kStatusResultsWritten, test::kWaitDeadlineMs));
    EXPECT_NE(Read(caller / "out" / "RESULTS.da").find("\nPt = "), std::string::npos);
    EXPECT_EQ(CountBegins(TraceLines()), 2) << "the kept job ran once";
}

// A job kept when its instance was killed, while it waited or while it ran, is run by the next
// instance. When that instance is the next start from the kept job's folder, the status file that
// start began there stays as it is until its own job's outcome replaces it: the kept job's outcome
// never stands in it (its results stand in its output folder, and the new instance says on its
// standard error where the status went). An instance started from another folder gives the kept
// job's outcome to the status file its caller left.
TEST_F(InstanceProcessTest, AKeptJobsOutcomeNeverReplacesTheStatusOfALaterStartFromItsFolder) {
    struct Case {
        const char* name;
        bool began;          // the kept job ran when its instance was killed
        bool fromItsFolder;  // the next start is made in the kept job's folder
    };
    for (const Case& c : {Case{"waiting", false, true}, Case{"running", true, true},
                          Case{"running, next elsewhere", true, false}}) {
        SCOPED_TRACE(c.name);
        const std::string tag = c.name;
        const std::filesystem::path own = StaleCallerFolder("own " + tag, true);
        const std::filesystem::path caller = StaleCallerFolder("caller " + tag, true);
        const int begun = CountBegins(TraceLines()), ended = CountPrefixed(TraceLines(), "end ");
        // Held in its writes: the instance's own job, or the caller's once the own one has ended.
        QProcess* instance = LaunchCaller(CallerArgs(), own, ShortLimit(HoldWritesIn(c.began ? caller / "out" : own / "out")));
        if (c.began) ASSERT_TRUE(WaitForTrace("end ", ended + 1, test::kWaitDeadlineMs)) << "its own job has ended";
        else ASSERT_TRUE(WaitForTrace("begin ", begun + 1, test::kWaitDeadlineMs)) << "its own job runs, held";
        QProcess* kept = LaunchCaller(CallerArgs(), caller, ShortLimit());
        ASSERT_TRUE(WaitForRecordedJob(caller));
        if (c.began) ASSERT_TRUE(WaitForTrace("begin ", begun + 2, test::kWaitDeadlineMs)) << "the caller's job runs, held";
        instance->kill();
        ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        ASSERT_TRUE(kept->waitForFinished(test::kWaitDeadlineMs));
        const std::string keptError = kept->readAllStandardError().toStdString();
        EXPECT_EQ(kept->exitCode(), kInstanceLostExitCode) << keptError;
        EXPECT_NE(keptError.find(kKeptText), std::string::npos) << keptError;
        EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusProcessingIni);
        ReleaseWrites();
        // An earlier job's results stand in both output folders.
        ASSERT_TRUE(WriteFileAtomically(caller / "out" / "RESULTS.da", "stale results\n"));
        const std::filesystem::path next = c.fromItsFolder ? caller : StaleCallerFolder("next " + tag, true);
        std::filesystem::create_directories(next / "outB");
        ASSERT_TRUE(WriteFileAtomically(next / "outB" / "RESULTS.da", "stale results\n"));

        // The next start stops once it runs the kept job, before that job removes the earlier
        // results, and its own job is held in its writes.
        const std::filesystem::path holding = folder / ("holding " + tag);
        QProcess* start = LaunchCaller(
                {"job.ini", "data.twk", "outB"}, next,
                Joined(StopAt("unlink " + (caller / "out" / "RESULTS.da").string()),
                       Joined(HoldWritesIn(next / "outB"), {{"RUGOLITH_TEST_HOLDING", QString::fromStdString(holding.string())}})));
        const auto pid = static_cast<pid_t>(start->processId());
        ASSERT_TRUE(test::WaitUntil([&] { return IsStopped(pid); })) << "stopped as the kept job begins";
        const std::filesystem::path nextStatus = next / kCommandLineStatusFileName;
        EXPECT_EQ(Read(nextStatus), kStatusProcessingIni);
        const auto begunThere = FileIdentity(nextStatus);
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(holding); })) << "its own job runs, held";
        EXPECT_NE(Read(caller / "out" / "RESULTS.da").find("\nPt = "), std::string::npos) << "the kept job ran";
        if (c.fromItsFolder) {
            EXPECT_EQ(Read(nextStatus), kStatusProcessingIni);
            EXPECT_EQ(FileIdentity(nextStatus), begunThere) << "the status file the start began is its own";
            std::string said;
            EXPECT_NE(ErrorText(start, &said, "is a later job start's").find(kStatusResultsWritten), std::string::npos)
                << said;
        } else {
            EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusResultsWritten) << "the kept job's own status file";
            EXPECT_EQ(Read(nextStatus), kStatusProcessingIni);
        }
        EXPECT_EQ(Read(next / "outB" / "RESULTS.da").find("\nPt = "), std::string::npos) << "its own job is to come";
        ReleaseWrites();
        EXPECT_TRUE(WaitForFileText(nextStatus, kStatusResultsWritten, test::kWaitDeadlineMs));
        EXPECT_NE(Read(next / "outB" / "RESULTS.da").find("\nPt = "), std::string::npos);
        EXPECT_EQ(BeginsOf(caller), (c.began ? 2 : 1) + (c.fromItsFolder ? 1 : 0)) << "the kept job ran once more";
        start->kill();
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
        std::filesystem::remove_all(SpoolFolder());
    }
}

// The instance's writes into one caller's folder hang (a stalled file system) while that
// caller's job runs: every other caller's job is taken meanwhile, no caller gives up however long
// the hang lasts, and every job runs once the writes go on.
TEST_F(InstanceProcessTest, AHungWriteIntoOneCallersFolderDelaysNoOtherCaller) {
    const std::filesystem::path own = StaleCallerFolder("own", true), slow = StaleCallerFolder("slow", true);
    QProcess* instance = LaunchCaller({"job.ini", "data.twk", "out"}, own, ShortLimit(HoldWritesIn(slow)));
    ASSERT_TRUE(WaitForTrace("end ", 1, test::kWaitDeadlineMs)) << "the instance's own job has ended";
    std::vector<QProcess*> starts = {LaunchCaller({"job.ini", "data.twk", "out"}, slow, ShortLimit())};
    ASSERT_TRUE(WaitForTrace("begin ", 2, test::kWaitDeadlineMs)) << "the slow caller's job runs, held";
    std::vector<std::filesystem::path> others;
    for (int i = 0; i < 3; ++i) {
        others.push_back(StaleCallerFolder("other " + std::to_string(i), true));
        starts.push_back(LaunchCaller({"job.ini", "data.twk", "out"}, others.back(), ShortLimit()));
    }
    for (const auto& other : others) EXPECT_TRUE(WaitForRecordedJob(other)) << other << " is taken";
    EXPECT_TRUE(AllStillRunningAfter(starts, 3 * kShortLimitMs / 2)) << "a caller gave up on a live instance";
    ReleaseWrites();
    for (QProcess* start : starts) {
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
        EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
    }
    for (const auto& f : others) EXPECT_EQ(Read(f / kCommandLineStatusFileName), kStatusResultsWritten) << f;
    EXPECT_EQ(Read(slow / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(instance->state(), QProcess::Running);
}

// A job start from a folder that no longer exists cannot place its relative arguments or its
// status file: it is refused, with and without a job instance, and nothing of it runs (before,
// the instance took the arguments as its own folder's and ran that folder's job).
TEST_F(InstanceProcessTest, AJobStartFromADeletedFolderIsRefused) {
    const std::filesystem::path own = StaleCallerFolder("own", true);
    QProcess* instance = LaunchCaller({"job.ini", "data.twk", "out"}, own);
    ASSERT_TRUE(WaitForTrace("end ", 1, test::kWaitDeadlineMs)) << "the instance's own job has ended";
    for (const bool withInstance : {true, false}) {
        SCOPED_TRACE(withInstance ? "handed over" : "no instance");
        if (!withInstance) {
            instance->kill();
            ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        }
        const std::filesystem::path gone = folder / "gone";
        std::filesystem::create_directories(gone);
        QProcess start;
        start.setProcessEnvironment(Environment(true));
        start.setWorkingDirectory(QString::fromStdString(own.string()));
        // The start's current folder is removed under it, as another program might.
        start.start("/bin/sh", {"-c", "cd \"$1\" && rmdir \"$1\" && exec \"$2\" job.ini data.twk out", "sh",
                                QString::fromStdString(gone.string()), QString::fromUtf8(kProgram)});
        ASSERT_TRUE(start.waitForFinished(test::kWaitDeadlineMs));
        const std::string error = start.readAllStandardError().toStdString();
        EXPECT_EQ(start.exitCode(), kRefusedStartExitCode) << error;
        EXPECT_NE(error.find("the current folder cannot be named"), std::string::npos) << error;
        EXPECT_EQ(CountBegins(TraceLines()), 1) << "only the instance's own job ran";
    }
    EXPECT_FALSE(WaitForRegistration(0)) << "the refused start did not become a job instance";
}

// A status file that cannot be written is said on the caller's standard error, for the first
// job-mode start (its own caller) as for a start that hands its job over; both end with 1.
TEST_F(InstanceProcessTest, AStatusFileThatCannotBeWrittenIsSaidOnStandardError) {
    test::SmallFileSystem disk("1m");
    std::string why;
    const std::filesystem::path readOnly = ReadOnlyCallerFolder(disk, why, [](const std::filesystem::path& f) {
        const std::filesystem::path examples(RUGOLITH_EXAMPLES);
        std::filesystem::copy_file(examples / "ExampleJob.ini", f / "job.ini");
        std::filesystem::copy_file(examples / "Example.twk", f / "data.twk");
    });
    if (readOnly.empty()) GTEST_SKIP() << why;
    const QString out = QString::fromStdString((folder / "out").string());
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over" : "first start");
        QProcess* instance = nullptr;
        if (handedOver) {
            instance = Launch(RealJobArgs("instance"), false);
            ASSERT_TRUE(WaitForRegistration(test::kWaitDeadlineMs));
        }
        QProcess* start = LaunchCaller({"job.ini", "data.twk", out}, readOnly, {}, true);
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
        const std::string error = start->readAllStandardError().toStdString();
        EXPECT_EQ(start->exitCode(), kJobFailedExitCode) << error;
        EXPECT_NE(error.find("Could not write " + (readOnly / kCommandLineStatusFileName).string()), std::string::npos)
            << error;
        if (instance) instance->kill();
    }
    if (::geteuid() != 0) std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

// The first job start from a folder where its status cannot be written (a full disk, where the
// status it begins with may still take the place of the earlier one; a read-only one) does not
// stay open as the job instance: its caller, who would read that file, would have nothing to read.
// It runs its job and ends with its exit status and standard error saying why, and the next start
// becomes the instance.
TEST_F(InstanceProcessTest, AFirstStartWhoseStatusCannotBeWrittenRunsItsJobAndEnds) {
    const std::filesystem::path examples(RUGOLITH_EXAMPLES);
    const auto fill = [&](const std::filesystem::path& f) {
        std::filesystem::copy_file(examples / "ExampleJob.ini", f / "job.ini");
        std::filesystem::copy_file(examples / "Example.twk", f / "data.twk");
    };
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "read-only");
        test::SmallFileSystem disk("1m");
        std::filesystem::path there;
        std::string why;
        if (full && disk.Mounted()) {
            there = disk.path();
            fill(there);
            ASSERT_TRUE(WriteFileAtomically(there / kCommandLineStatusFileName, kStatusResultsWritten));
            disk.Fill();
        } else if (full) {
            why = disk.Why();
        } else {
            there = ReadOnlyCallerFolder(disk, why, fill);
        }
        if (there.empty()) {
            std::printf("skipped: %s\n", why.c_str());
            continue;
        }
        const std::filesystem::path out = folder / (full ? "out full" : "out read-only");
        QProcess* start = LaunchCaller({"job.ini", "data.twk", QString::fromStdString(out.string())}, there);
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs)) << "it does not stay open";
        const std::string error = start->readAllStandardError().toStdString();
        EXPECT_EQ(start->exitCode(), kJobFailedExitCode) << error;
        const std::string status = (there / kCommandLineStatusFileName).string();
        EXPECT_NE(error.find("without staying open as the job instance"), std::string::npos) << error;
        EXPECT_NE(error.find("the job ended with an error: ERROR: Could not write " + status), std::string::npos) << error;
        // Read-only, the earlier job's status stays: standard error says it is not this job's.
        if (full) EXPECT_NE(Read(there / kCommandLineStatusFileName), kStatusResultsWritten) << "no earlier job's status";
        EXPECT_NE(Read(out / "RESULTS.da").find("Ra = "), std::string::npos) << "its job ran";
        if (::geteuid() != 0 && !full) std::filesystem::permissions(there, std::filesystem::perms::owner_all);
    }
    // Nothing is left registered: the next start becomes the instance.
    const std::filesystem::path next = StaleCallerFolder("next", true);
    std::filesystem::remove(next / kCommandLineStatusFileName);
    QProcess* instance = LaunchCaller(CallerArgs(), next);
    EXPECT_TRUE(WaitForFileText(next / kCommandLineStatusFileName, kStatusResultsWritten, test::kWaitDeadlineMs));
    EXPECT_TRUE(WaitForRegistration(test::kWaitDeadlineMs));
    EXPECT_EQ(instance->state(), QProcess::Running);
}

// A caller whose status file cannot be written (its folder read-only, an earlier job's success in
// it) and whose job is not handed over, or is kept when its instance is killed, says on standard
// error that the status file could not be written: the earlier job's status there is not its own.
TEST_F(InstanceProcessTest, ACallerWhoseStatusFileCannotBeWrittenSaysSoWhateverBecomesOfItsJob) {
    test::SmallFileSystem disk("1m");
    std::string why;
    const std::filesystem::path readOnly = ReadOnlyCallerFolder(disk, why, [](const std::filesystem::path& f) {
        ASSERT_TRUE(WriteFileAtomically(f / "job.ini", "[Parameters]\nPt_Checked=1\n"));
        WriteSineProfile(f / "data.twk", 4000, 1.0);
    });
    if (readOnly.empty()) GTEST_SKIP() << why;
    const QString out = QString::fromStdString((folder / "out").string());
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "kept" : "not handed over");
        const std::filesystem::path own = StaleCallerFolder(taken ? "own kept" : "own not handed over", true);
        QProcess* instance = InstanceAfterItsOwnJob(own, ShortLimit(HoldWritesIn(folder / "out")));
        ASSERT_NE(instance, nullptr) << "the instance's own job has ended";
        const auto pid = static_cast<pid_t>(instance->processId());
        if (!taken) {
            ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        }
        const int begun = CountBegins(TraceLines());
        QProcess* start = LaunchCaller({"job.ini", "data.twk", out}, readOnly, ShortLimit());
        if (taken) {
            ASSERT_TRUE(WaitForTrace("begin ", begun + 1, test::kWaitDeadlineMs)) << "the job runs, held in its writes";
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
        }
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
        const std::string error = start->readAllStandardError().toStdString();
        EXPECT_EQ(start->exitCode(), taken ? kInstanceLostExitCode : kNotHandedOverExitCode) << error;
        EXPECT_NE(error.find("the status file " + (readOnly / kCommandLineStatusFileName).string() +
                             " could not be written"),
                  std::string::npos)
            << error;
        if (!taken) {
            ASSERT_EQ(::kill(pid, SIGCONT), 0);
        }
        instance->kill();
        ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        ReleaseWrites();
        std::filesystem::remove_all(SpoolFolder());
    }
    if (::geteuid() != 0) std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

// The instance is killed, or stops for longer than its caller's limit, while the caller's own job
// runs: the caller is told that the job is kept, and the job runs to its end: in the next
// instance after the kill, in the same one once it goes on after the stop.
TEST_F(InstanceProcessTest, ACallerWhoseJobRunsWhenItsInstanceIsLostIsToldTheJobIsKept) {
    const QStringList args = CallerArgs();
    for (const bool killed : {true, false}) {
        const std::string tag = killed ? "killed" : "stopped";
        SCOPED_TRACE(tag);
        const std::filesystem::path caller = StaleCallerFolder("caller " + tag, true);
        QProcess* instance = InstanceAfterItsOwnJob(StaleCallerFolder("own " + tag, true), ShortLimit(HoldWritesIn(caller / "out")));
        ASSERT_NE(instance, nullptr) << "the instance's own job has ended";
        QProcess* start = LaunchCaller(args, caller, ShortLimit());
        ASSERT_TRUE(test::WaitUntil([&] { return BeginsOf(caller) == 1; })) << "the caller's job runs, held in its writes";
        const auto pid = static_cast<pid_t>(instance->processId());
        ASSERT_EQ(::kill(pid, killed ? SIGKILL : SIGSTOP), 0);
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
        const std::string error = start->readAllStandardError().toStdString();
        EXPECT_EQ(start->exitCode(), kInstanceLostExitCode) << error;
        EXPECT_NE(error.find(kKeptText), std::string::npos) << error;
        EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusProcessingIni);
        ReleaseWrites();
        if (killed) {
            ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
            QProcess* next = LaunchCaller(args, StaleCallerFolder("next", true), {}, true);
            ASSERT_TRUE(next->waitForFinished(test::kWaitDeadlineMs));
            EXPECT_EQ(next->exitCode(), 0);
        } else {
            ASSERT_EQ(::kill(pid, SIGCONT), 0);
        }
        EXPECT_TRUE(WaitForFileText(caller / kCommandLineStatusFileName, kStatusResultsWritten, test::kWaitDeadlineMs));
        EXPECT_NE(Read(caller / "out" / "RESULTS.da").find("\nPt = "), std::string::npos);
        EXPECT_EQ(BeginsOf(caller), killed ? 2 : 1) << "begun again only after the run that was killed";
        if (!killed) {
            instance->kill();
            ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        }
    }
}

// The instance is killed in each of three runs of a caller's job: the caller is told after the
// first that the job is kept, the next two instances take it up again, and the one after them
// gives it up: it is not begun a fourth time, and the caller's status file says why.
TEST_F(InstanceProcessTest, AJobKilledInEachOfThreeRunsIsGivenUpAndItsCallerToldSo) {
    const QStringList args = CallerArgs();
    const std::filesystem::path caller = StaleCallerFolder("caller", true);
    QProcess* instance = InstanceAfterItsOwnJob(StaleCallerFolder("own 0", true), ShortLimit(HoldWritesIn(caller / "out")));
    ASSERT_NE(instance, nullptr) << "the instance's own job has ended";
    QProcess* start = LaunchCaller(args, caller, ShortLimit());
    std::vector<std::filesystem::path> owns;
    for (int run = 1; run <= kMaxJobAttempts; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(test::WaitUntil([&] { return BeginsOf(caller) == run; })) << "the job runs, held in its writes";
        instance->kill();
        ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        if (run == 1) {
            ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
            const std::string error = start->readAllStandardError().toStdString();
            EXPECT_EQ(start->exitCode(), kInstanceLostExitCode) << error;
            EXPECT_NE(error.find(kKeptText), std::string::npos) << error;
        }
        owns.push_back(StaleCallerFolder("own " + std::to_string(run), true));
        // The next job start becomes the next instance and takes the job up first.
        instance = LaunchCaller(args, owns.back(), run < kMaxJobAttempts ? ShortLimit(HoldWritesIn(caller / "out"))
                                                                          : ShortLimit(),
                                run == kMaxJobAttempts);
    }
    ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
    const std::string said = instance->readAllStandardError().toStdString();
    EXPECT_EQ(instance->exitCode(), 0) << said;
    EXPECT_NE(said.find("not run again"), std::string::npos) << said;
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusJobGivenUp);
    EXPECT_EQ(BeginsOf(caller), kMaxJobAttempts);
    for (const auto& own : owns) EXPECT_EQ(Read(own / kCommandLineStatusFileName), kStatusResultsWritten) << own;
    ReleaseWrites();
}

// The instance is killed, or stops for longer than its caller's limit, after the caller's job wrote
// its final status: before the caller was told the job's outcome, or before the job's entry in the
// spool went. The caller is told the job's own outcome, and no instance runs the job again.
TEST_F(InstanceProcessTest, AJobThatEndedBeforeItsEntryWentIsNotRunAgain) {
    const QStringList args = CallerArgs();
    struct Point {
        const char* name;
        std::string call;  // the call the instance stops before
    };
    // The outcome's message begins with its tag, "S" for a success.
    const Point points[] = {{"before its caller is told", "send S*"},
                            {"before its entry goes", "unlink " + (SpoolFolder() / "*.job").string()}};
    for (const auto& [point, call] : points)
    for (const bool killed : {true, false}) {
        const std::string tag = std::string(point) + (killed ? " killed" : " stopped");
        SCOPED_TRACE(tag);
        const std::filesystem::path caller = StaleCallerFolder("caller " + tag, true);
        const std::filesystem::path armed = folder / ("armed " + tag);
        QProcess* instance =
            InstanceAfterItsOwnJob(StaleCallerFolder("own " + tag, true), ShortLimit(StopAt(call, armed)));
        ASSERT_NE(instance, nullptr) << "the instance's own job has ended";
        const int ended = CountPrefixed(TraceLines(), "end ");
        ASSERT_TRUE(WriteFileAtomically(armed, ""));
        QProcess* start = LaunchCaller(args, caller, ShortLimit());
        const auto pid = static_cast<pid_t>(instance->processId());
        ASSERT_TRUE(test::WaitUntil([&] { return IsStopped(pid); })) << "stopped at its point";
        EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusResultsWritten) << "the job's status is final";
        const auto results = FileIdentity(caller / "out" / "RESULTS.da");
        if (killed) {
            ASSERT_EQ(::kill(pid, SIGKILL), 0);
            ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        }
        ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
        const std::string error = start->readAllStandardError().toStdString();
        EXPECT_EQ(start->exitCode(), 0) << error;
        if (killed) {
            QProcess* next = LaunchCaller(args, StaleCallerFolder("next " + tag, true), {}, true);
            ASSERT_TRUE(next->waitForFinished(test::kWaitDeadlineMs));
            EXPECT_EQ(next->exitCode(), 0);
        } else {
            ASSERT_EQ(::kill(pid, SIGCONT), 0);
            EXPECT_TRUE(WaitForTrace("end ", ended + 1, test::kWaitDeadlineMs));
        }
        EXPECT_EQ(BeginsOf(caller), 1) << "the job ran once";
        EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusResultsWritten);
        EXPECT_EQ(FileIdentity(caller / "out" / "RESULTS.da"), results) << "its results are its one run's";
        int entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(SpoolFolder()))
            entries += e.path().extension() == ".job";
        EXPECT_EQ(entries, 0) << "every job done is gone from the spool";
        if (!killed) {
            instance->kill();
            ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        }
    }
}

// An instance is killed after a caller's job ended, before the job's entry went; the caller, told
// its outcome, starts its next job in the same folder just as an instance started from another
// folder takes up what the spool holds. The ended job's outcome is not given to the folder's next
// job: while that job waits, and when its own instance is then lost too, the status file says that
// it is being processed, and it ends with its own outcome.
TEST_F(InstanceProcessTest, AnEndedJobTakenUpFromTheSpoolLeavesItsFoldersNextJobItsOwnStatus) {
    const QStringList args = CallerArgs();
    const std::filesystem::path caller = StaleCallerFolder("caller", true);
    const std::filesystem::path firstArmed = folder / "armed first", nextArmed = folder / "armed next";
    QProcess* first = InstanceAfterItsOwnJob(StaleCallerFolder("first own", true),
                                             ShortLimit(StopAt("unlink " + (SpoolFolder() / "*.job").string(), firstArmed)));
    ASSERT_NE(first, nullptr) << "the first instance's own job has ended";
    ASSERT_TRUE(WriteFileAtomically(firstArmed, ""));
    QProcess* ended = LaunchCaller(args, caller, ShortLimit());
    ASSERT_TRUE(test::WaitUntil([&] { return IsStopped(first->processId()); })) << "stopped as the job's entry is to go";
    first->kill();
    ASSERT_TRUE(first->waitForFinished(test::kWaitDeadlineMs));
    ASSERT_TRUE(ended->waitForFinished(test::kWaitDeadlineMs));
    EXPECT_EQ(ended->exitCode(), 0) << ended->readAllStandardError().toStdString();

    // The next instance stops as it records its own job, holding the start-up lock, and then runs
    // that job held in its writes, so that the caller's next job waits behind it.
    const std::filesystem::path other = StaleCallerFolder("other own", true);
    ASSERT_TRUE(WriteFileAtomically(nextArmed, ""));
    QProcess* next = LaunchCaller(args, other, ShortLimit(Joined(StopAt("open " + (SpoolFolder() / "*").string(), nextArmed),
                                                                 HoldWritesIn(other / "out"))));
    ASSERT_TRUE(test::WaitUntil([&] { return IsStopped(next->processId()); })) << "stopped as it records its own job";
    QProcess* again = LaunchCaller(args, caller, ShortLimit());
    ASSERT_TRUE(WaitForFileText(caller / kCommandLineStatusFileName, kStatusProcessingIni, test::kWaitDeadlineMs));
    ASSERT_EQ(::kill(static_cast<pid_t>(next->processId()), SIGCONT), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return BeginsOf(other) == 1; })) << "the next instance runs its own job";
    ASSERT_TRUE(WaitForRecordedJob(caller)) << "the caller's next job waits behind it";
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusProcessingIni) << "while the caller's next job waits";
    next->kill();
    ASSERT_TRUE(next->waitForFinished(test::kWaitDeadlineMs));
    ASSERT_TRUE(again->waitForFinished(test::kWaitDeadlineMs));
    const std::string error = again->readAllStandardError().toStdString();
    EXPECT_EQ(again->exitCode(), kInstanceLostExitCode) << error;
    EXPECT_NE(error.find(kKeptText), std::string::npos) << error;
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusProcessingIni) << "the kept job's outcome is to come";
    ReleaseWrites();
    QProcess* last = LaunchCaller(args, StaleCallerFolder("last own", true), {}, true);
    ASSERT_TRUE(last->waitForFinished(test::kWaitDeadlineMs));
    EXPECT_EQ(last->exitCode(), 0) << last->readAllStandardError().toStdString();
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusResultsWritten);
    EXPECT_EQ(BeginsOf(caller), 2) << "each of the caller's two jobs ran once";
}

// The instance stops for longer than its caller's limit after it recorded the end of the caller's
// job and before it wrote the job's final status. The caller, told the job's outcome from the
// spool, starts its next job in the same folder, which the stopped instance cannot take. Once the
// instance goes on, the ended job's status does not replace the one that the next start gave the
// folder: its "not handed over" stays true.
TEST_F(InstanceProcessTest, AnInstanceStoppedBeforeAJobsFinalStatusLeavesTheFoldersNextStatus) {
    const QStringList args = CallerArgs();
    const std::filesystem::path caller = StaleCallerFolder("caller", true);
    const std::filesystem::path armed = folder / "armed", holding = folder / "holding";
    const Variables stop = StopAt("open " + (caller / ".").string() + kCommandLineStatusFileName + ".*", armed);
    QProcess* instance = InstanceAfterItsOwnJob(
        StaleCallerFolder("own", true),
        ShortLimit(Joined(Joined(stop, HoldWritesIn(caller / "out")),
                          {{"RUGOLITH_TEST_HOLDING", QString::fromStdString(holding.string())}})));
    ASSERT_NE(instance, nullptr) << "the instance's own job has ended";
    const int ended = CountPrefixed(TraceLines(), "end ");
    QProcess* start = LaunchCaller(args, caller, ShortLimit());
    ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(holding); }))
        << "the job runs, past its first status, held in its writes";
    ASSERT_TRUE(WriteFileAtomically(armed, ""));
    ReleaseWrites();
    const auto pid = static_cast<pid_t>(instance->processId());
    ASSERT_TRUE(test::WaitUntil([&] { return IsStopped(pid); })) << "stopped as it writes the job's final status";
    ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
    EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusResultsWritten);
    QProcess* next = LaunchCaller(args, caller, ShortLimit());
    ASSERT_TRUE(next->waitForFinished(test::kWaitDeadlineMs));
    const std::string error = next->readAllStandardError().toStdString();
    EXPECT_EQ(next->exitCode(), kNotHandedOverExitCode) << error;
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_TRUE(WaitForTrace("end ", ended + 1, test::kWaitDeadlineMs)) << "the instance ends the job";
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusNotHandedOver) << "the next start's status stays";
    EXPECT_EQ(BeginsOf(caller), 1) << "the next job never ran";
    instance->kill();
    ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
}

// An earlier job's files stand in an output folder where nothing can be removed (a read-only
// file system): the job does not run and ends with an error that names the first of them, so that
// no start is told of a success while an earlier job's file stands under its names.
TEST_F(InstanceProcessTest, EarlierOutputsThatCannotBeRemovedFailTheJobAndAreNamed) {
    test::SmallFileSystem disk("1m");
    if (::geteuid() == 0 && !disk.Mounted()) GTEST_SKIP() << "root writes everywhere, and " << disk.Why();
    const std::filesystem::path out = ::geteuid() == 0 ? disk.path() : folder / "read-only out";
    std::filesystem::create_directories(out);
    for (const char* prefix : {kResultsFilePrefix, kWavinessMotifFilePrefix})
        ASSERT_TRUE(WriteFileAtomically(out / (std::string(prefix) + "da"), "earlier\n"));
    if (::geteuid() == 0) {
        if (!disk.MakeReadOnly()) GTEST_SKIP() << disk.Why();
    } else {
        std::filesystem::permissions(out, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::replace);
    }
    const std::filesystem::path caller = StaleCallerFolder("caller", true);
    QProcess* start = LaunchCaller({"job.ini", "data.twk", QString::fromStdString(out.string())}, caller, {}, true);
    ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs));
    const std::string error = start->readAllStandardError().toStdString();
    EXPECT_EQ(start->exitCode(), kJobFailedExitCode) << error;
    EXPECT_NE(error.find("Could not remove " + (out / "RESULTS.da").string()), std::string::npos) << error;
    EXPECT_EQ(Read(caller / kCommandLineStatusFileName), kStatusCouldNotRemoveEarlier);
    EXPECT_NE(error.find(kStatusCouldNotRemoveEarlier), std::string::npos) << error;
    if (::geteuid() != 0) std::filesystem::permissions(out, std::filesystem::perms::owner_all);
}

// The program files hold no test's entry point: no environment can stop or steer a production
// line's instance (the tests reach their moments through libraries they preload).
TEST_F(InstanceProcessTest, TheProgramFilesHoldNoTestEntryPoint) {
    for (const std::string name : {"rugolith", "rugolith-desktop"}) {
        std::ifstream file(RUGOLITH_BUILD_DIR "/app/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("RUGOLITH_TEST_"), std::string::npos) << name;
    }
}

// A hand-over limit shorter than the signs of life can serve is taken as the shortest they serve:
// a caller and an instance given 50 ms wait behind a held job for as long as it is held, and the
// caller gets its own job's outcome.
TEST_F(InstanceProcessTest, ALimitTooShortForTheSignsOfLifeGivesUpNoLiveInstance) {
    const Variables tiny = {{"RUGOLITH_HANDOVER_LIMIT_MS", "50"}};
    QueueBehindAHeldJob queue = StartQueueBehindAHeldJob(tiny);
    ASSERT_NE(queue.start, nullptr);
    EXPECT_TRUE(AllStillRunningAfter({queue.start}, 2 * kMinHandOverLimitMs)) << queue.start->readAllStandardError().toStdString();
    ReleaseWrites();
    ASSERT_TRUE(queue.start->waitForFinished(test::kWaitDeadlineMs));
    EXPECT_EQ(queue.start->exitCode(), 0) << queue.start->readAllStandardError().toStdString();
    EXPECT_EQ(Read(queue.caller / kCommandLineStatusFileName), kStatusResultsWritten);
}

// A caller's current folder hangs (a stalled network share) as the caller writes its status there:
// no other start waits for it, whether the held caller hands its job over or would become the job
// instance, and its own job runs once the folder goes on.
TEST_F(InstanceProcessTest, ACallerWhoseFolderHangsDelaysNoOtherStart) {
    const QStringList args = CallerArgs();
    for (const bool withInstance : {true, false}) {
        const std::string tag = withInstance ? "handed over" : "first start";
        SCOPED_TRACE(tag);
        QProcess* instance = nullptr;
        if (withInstance) {
            instance = InstanceAfterItsOwnJob(StaleCallerFolder("own " + tag, true));
            ASSERT_NE(instance, nullptr) << "the instance's own job has ended";
        }
        const std::filesystem::path held = StaleCallerFolder("held " + tag, true);
        const std::filesystem::path other = StaleCallerFolder("other " + tag, true);
        std::filesystem::remove(other / kCommandLineStatusFileName);  // its job's success is to come
        const std::filesystem::path holding = folder / ("holding " + tag);
        QProcess* slow = LaunchCaller(args, held, Joined(HoldWritesIn(held), {{"RUGOLITH_TEST_HOLDING",
                                                                                QString::fromStdString(holding.string())}}));
        ASSERT_TRUE(test::WaitUntil([&] { return std::filesystem::exists(holding); })) << "held in its folder";
        QProcess* start = LaunchCaller(args, other);
        if (withInstance) {
            ASSERT_TRUE(start->waitForFinished(test::kWaitDeadlineMs)) << "the other start waited for the held one";
            EXPECT_EQ(start->exitCode(), 0) << start->readAllStandardError().toStdString();
        } else {
            // It becomes the job instance, and runs its own job.
            ASSERT_TRUE(WaitForFileText(other / kCommandLineStatusFileName, kStatusResultsWritten, test::kWaitDeadlineMs))
                << "the other start waited for the held one";
            instance = start;
        }
        EXPECT_EQ(Read(other / kCommandLineStatusFileName), kStatusResultsWritten);
        EXPECT_EQ(slow->state(), QProcess::Running) << "still held";
        ReleaseWrites();
        ASSERT_TRUE(slow->waitForFinished(test::kWaitDeadlineMs));
        EXPECT_EQ(slow->exitCode(), 0) << slow->readAllStandardError().toStdString();
        EXPECT_EQ(Read(held / kCommandLineStatusFileName), kStatusResultsWritten);
        if (instance) {
            instance->kill();
            ASSERT_TRUE(instance->waitForFinished(test::kWaitDeadlineMs));
        }
    }
}

} // namespace
} // namespace rg
