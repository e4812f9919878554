// The job instance's listener where its threads cannot be had.
#include "app/InstanceListener.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/AddressSpace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rg {
namespace {

// Under an address-space limit that leaves no room for a thread's stack, the listener says that
// it does not listen (its instance then gives up its registration) instead of ending the
// process; once the room is back, it listens.
TEST(InstanceListenerThreads, AListenerWithoutThreadsSaysSoAndListensOnceThereAreSome) {
    QTemporaryDir dir;
    const std::filesystem::path runtime = test::MakePrivateDir(dir);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        CInstanceChecker checker("RugolithListenerThreads", runtime);
        if (!checker.TakeStartupLock(5000) || !checker.RegisterJobInstance()) ::_exit(10);
        // Stacks larger than any the C library keeps from ended threads: a new thread needs room.
        pthread_attr_t attributes;
        ::pthread_attr_init(&attributes);
        ::pthread_attr_setstacksize(&attributes, std::size_t{64} << 20);
        ::pthread_setattr_default_np(&attributes);
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        const rlimit tight{test::AddressSpaceInUse() + (std::size_t{1} << 20), limit.rlim_max};
        ::setrlimit(RLIMIT_AS, &tight);
        InstanceListener listener(checker, {});
        const bool listenedShort = listener.Listening();
        const bool resumedShort = listener.Resume();
        ::setrlimit(RLIMIT_AS, &limit);
        const bool resumed = listener.Resume() && listener.Listening();
        listener.Stop();
        ::_exit(listenedShort ? 11 : resumedShort ? 12 : resumed ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no registration, 11/12: listening without room for a thread, "
                                         "13: not listening with room";
}

} // namespace
} // namespace rg
