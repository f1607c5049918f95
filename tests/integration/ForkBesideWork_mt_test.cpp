// A fork from one thread while the others work never hangs the process or
// its child: threads create nodes (each with its post-create step), write
// properties, ask the back end's time zone and encipher, while another thread
// forks children that convert a local time, encipher and resolve a node
// through the library, then end.
//
// The work runs in a process of its own (this program run again, with only
// ForkChild.Run selected and its task in APPMGR_BACKEND_CHILD), which the
// test waits for a bounded time and kills when it has not ended: a process
// that deadlocks fails the test instead of stopping it. Each forked child
// ends by its alarm when it hangs, which counts as a failure.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/CustomCalendar.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "ForkBesideAllocations.h"
#include "ProcessChildren.h"
#include "YKPassword.h"
#include "YkLocalTime.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long the process forks beside its working threads (how much work it
// does), and how long a forked child and the whole process may take before
// they count as hung: bounds only a deadlock reaches, however slow the run.
constexpr auto kForking = std::chrono::seconds(2);
constexpr unsigned kChildAlarmSeconds = 30;
constexpr auto kProcessLimit = tb::kEventLimit;

// Exit codes of a forked child; one that hangs is ended by its alarm.
enum ChildStatus { kChildOk = 0, kTimeFailed = 10, kCipherFailed, kResolveFailed };

bool encipher(const char* text)
{
    YKPassword cipher;
    char out[512];
    unsigned long size = sizeof out;
    return cipher.encrypt(text, out, &size) == 1;
}

int childWork()
{
    std::tm local{};
    if (!ykLocalTime(std::time(nullptr), local)) return kTimeFailed;
    if (!encipher("child secret")) return kCipherFailed;
    ApplicationId seed(3, 7, 58, "seed", "bs", "sc");
    if (seed.getApplicationId(nullptr) != 0) return kResolveFailed;
    return kChildOk;
}

// One working thread: runs op until told to stop, counting what it did
// and what failed.
struct Worker {
    std::function<bool(int round)> op;
    std::atomic<int> done{0};
    std::atomic<int> failed{0};
};

// The work process (task "work").
TEST(ForkChild, Run)
{
    const char* task = std::getenv("APPMGR_BACKEND_CHILD");
    if (!task) GTEST_SKIP() << "runs only as a child process of the other tests";
    ASSERT_STREQ(task, "work");
    ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    _AppClientInfo rec;
    rec.clientName = "forking";
    std::string err;
    ASSERT_EQ(tb::clientIface()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    const unsigned long client = rec.clientId;
    ApplicationId seed(3, 7, 58, "seed", "bs", "sc");
    ASSERT_EQ(seed.createApplicationId(nullptr), 0) << seed.getErrorString();
    ASSERT_TRUE(encipher("first secret"));  // makes the key

    auto createNode = [](const std::string& name) {
        ApplicationId node(3, 7, 58, name, "bs", "sc");
        return node.createApplicationId(nullptr) == 0;
    };
    auto writeProperty = [client](int round) {
        ApplNativeProperty r("P" + std::to_string(round % 50), APPMGR_PROP_STRING, std::to_string(round), 0);
        std::string e;
        return tb::clientIface()->setProperties(client, {&r}, true, e, nullptr, nullptr) == 0;
    };
    auto askTimeZone = [](int) {
        AppTimeZone zone;
        TimeZoneInfo tz;
        return zone.getTimeZone(tz, nullptr) == 0;
    };
    std::vector<std::function<bool(int)>> ops = {
        [&](int round) { return createNode("a" + std::to_string(round)); },
        [&](int round) { return createNode("b" + std::to_string(round)); },
        writeProperty,
        askTimeZone,
        askTimeZone,
        [](int) { return encipher("thread secret"); },
        [](int) { return encipher("thread secret"); },
    };
    std::vector<Worker> workers(ops.size());
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (size_t i = 0; i < ops.size(); ++i) {
        workers[i].op = ops[i];
        threads.emplace_back([&w = workers[i], &stop] {
            for (int round = 0; !stop.load(); ++round) {
                if (!w.op(round)) ++w.failed;
                ++w.done;
            }
        });
    }
    // Every thread is at work before the first fork.
    for (const Worker& w : workers)
        while (w.done.load() == 0) std::this_thread::yield();

    int forks = 0;
    tb::ForkedChildren children;
    for (const auto end = Clock::now() + kForking; Clock::now() < end; ++forks)
        children.run(kChildAlarmSeconds, childWork);
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_GT(forks, 0);
    EXPECT_EQ(children.hung, 0) << "children that hung (ended by their alarm) of " << forks;
    EXPECT_EQ(children.failed, 0) << "children that failed of " << forks;
    for (size_t i = 0; i < workers.size(); ++i)
        EXPECT_EQ(workers[i].failed.load(), 0) << "thread " << i << " of " << workers[i].done.load() << " operations";
}

TEST(ForkBesideWork, NeitherTheProcessNorItsChildrenHang)
{
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    tb::TempHome home("appmgr-fork-work");
    const pid_t pid = tb::spawnChild("work", "ForkChild.Run");
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool ended = tb::waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, kProcessLimit);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the process did not end: a fork beside its working threads deadlocked it";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the work process failed (status " << status
                                                               << "); its messages are above";
}

}  // namespace
