// The single job instance with real processes of the built program.
#include "platform/core/FileIO.h"
#include "platform/core/InstanceChecker.h"
#include "tests/app/AppTestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rg {
namespace {

const char* const kProgram = RUGOLITH_BUILD_DIR "/app/rugolith";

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
    QProcess* Launch(const QStringList& args, bool exitWhenIdle) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("RUGOLITH_JOB_TRACE", QString::fromStdString(trace.string()));
        if (exitWhenIdle) env.insert("RUGOLITH_JOB_EXIT_WHEN_IDLE", "1");
        else env.remove("RUGOLITH_JOB_EXIT_WHEN_IDLE");
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Jobs write their status file where they run: keep it out of the source tree.
        p->setWorkingDirectory(QString::fromStdString(folder.string()));
        p->start(QString::fromUtf8(kProgram), args);
        EXPECT_TRUE(p->waitForStarted(5000));
        processes.push_back(std::move(p));
        return processes.back().get();
    }
    QStringList JobArgs(const std::string& tag) const {
        return {QString::fromStdString((folder / (tag + ".ini")).string()),
                QString::fromStdString((folder / (tag + " data.twk")).string()),
                QString::fromStdString((folder / "out").string())};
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
    bool WaitForRegistration(int ms) {
        CInstanceChecker probe(kInstanceCheckerName, folder / "rugolith");
        for (int waited = 0; waited < ms; waited += 50) {
            if (probe.IsJobInstanceRegistered()) return true;
            QThread::msleep(50);
        }
        return false;
    }
    static int CountBegins(const std::vector<std::string>& lines) {
        int n = 0;
        for (const auto& l : lines) n += l.rfind("begin ", 0) == 0;
        return n;
    }

    QTemporaryDir dir;
    std::filesystem::path folder, trace;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(InstanceProcessTest, TwoJobStartsAtOnceGiveOneInstanceRunningBoth) {
    QProcess* a = Launch(JobArgs("one"), true);
    QProcess* b = Launch(JobArgs("two"), true);
    ASSERT_TRUE(a->waitForFinished(30000));
    ASSERT_TRUE(b->waitForFinished(30000));
    EXPECT_EQ(a->exitCode(), 0);
    EXPECT_EQ(b->exitCode(), 0);
    const auto lines = TraceLines();
    ASSERT_EQ(lines.size(), 4u) << (lines.empty() ? "" : lines[0]);
    // begin, end, begin, end: one after the other, by one process.
    ASSERT_EQ(lines[0].rfind("begin ", 0), 0u);
    ASSERT_EQ(lines[1].rfind("end ", 0), 0u);
    ASSERT_EQ(lines[2].rfind("begin ", 0), 0u);
    ASSERT_EQ(lines[3].rfind("end ", 0), 0u);
    const std::string pid0 = lines[0].substr(6, lines[0].find(' ', 6) - 6);
    const std::string pid2 = lines[2].substr(6, lines[2].find(' ', 6) - 6);
    EXPECT_EQ(pid0, pid2);
    const bool oneFirst = lines[0].find("one.ini") != std::string::npos;
    EXPECT_NE(lines[oneFirst ? 2 : 0].find("two.ini"), std::string::npos);
    // The job line arrives quoted, as the job processor splits it.
    EXPECT_NE(lines[0].find("\" \""), std::string::npos);
    EXPECT_FALSE(WaitForRegistration(0));  // the instance ended its registration
}

TEST_F(InstanceProcessTest, AnInteractiveInstanceNeverReceivesAJob) {
    QProcess* interactive = Launch({}, false);
    QThread::msleep(300);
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
    ASSERT_TRUE(WaitForRegistration(15000));
    CInstanceChecker probe(kInstanceCheckerName, folder / "rugolith");
    ASSERT_TRUE(probe.IsJobInstanceRegistered());
    auto sendRaw = [&](const std::string& bytes) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, probe.SocketPath().c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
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
    for (int i = 0; i < 200 && !(CountBegins(TraceLines()) == 2 && TraceLines().back().rfind("end ", 0) == 0); ++i)
        QThread::msleep(50);
    const auto lines = TraceLines();
    EXPECT_EQ(CountBegins(lines), 2);
    for (const auto& l : lines) {
        EXPECT_EQ(l.find("hello"), std::string::npos);
        EXPECT_EQ(l.find("aaaa"), std::string::npos);
    }
    EXPECT_NE(lines.back().find("end "), std::string::npos);
    EXPECT_EQ(instance->state(), QProcess::Running);
}

} // namespace
} // namespace rg
