// Tests that fork() while other threads of the test allocate memory.
//
// Neither sanitizer of this tool chain keeps its own allocator's locks across
// fork(): a child can hang in its first allocation when another thread of the
// parent was inside the allocator at the fork (the address sanitizer's
// allocator; the thread sanitizer's block metadata), whatever the library
// does. Such tests run in the plain build, which builds and runs the
// concurrency programs for that reason.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define YK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define YK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define YK_THREAD_SANITIZER 1
#endif
#endif

#if defined(YK_ADDRESS_SANITIZER) || defined(YK_THREAD_SANITIZER)
#define SKIP_FORK_BESIDE_ALLOCATING_THREADS()                                                    \
    GTEST_SKIP() << "the sanitizer's allocator keeps no lock across fork(): a child may hang " \
                    "in it when another thread allocated at the fork"
#else
#define SKIP_FORK_BESIDE_ALLOCATING_THREADS() (void)0
#endif

namespace tb {

// The children a test forked beside its working threads: how many hung
// (ended by their alarm) and how many failed otherwise.
struct ForkedChildren {
    int hung = 0;
    int failed = 0;

    // Forks a child that ends with work()'s answer (0: success), or by its
    // alarm after alarmSeconds when it hangs; waits for it and counts it.
    template <class Work>
    void run(unsigned alarmSeconds, Work&& work)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::alarm(alarmSeconds);
            ::_exit(work());
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
            ++failed;
        else if (WIFSIGNALED(status))
            ++hung;
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            ++failed;
    }
};

}  // namespace tb
