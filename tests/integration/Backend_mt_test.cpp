// The reference back end used by several threads of one process at once,
// loaded through the real dynamic-loading road from a temporary home.
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "ForkBesideAllocations.h"
#include "ProcessChildren.h"

namespace {

// This program's temporary homes.
struct TempHome : tb::TempHome {
    TempHome() : tb::TempHome("appmgr-backend-mt") {}
};
using tb::clientIface;

class Count : public PropCallBack {
public:
    int getPropertiesCallback(const std::string&, unsigned long, const std::string&, unsigned long) override
    {
        ++count;
        return 0;
    }
    size_t count = 0;
};

// A new client of the back end loaded from the current home; 0 when it
// cannot be made.
unsigned long createClient(const std::string& name)
{
    EXPECT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    if (!PlatformInfoSingleton::getLibInterfaceFunction()) return 0;
    _AppClientInfo rec;
    rec.clientName = name;
    std::string err;
    EXPECT_EQ(clientIface()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

TEST(BackendThreads, ThreadsWritingAndReadingAtOnceLoseNothing)
{
    TempHome home;
    const unsigned long client = createClient("threads");
    ASSERT_NE(client, 0u);
    std::string err;

    constexpr int kThreads = 6, kWrites = 40;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWrites; ++i) {
                ApplNativeProperty r("T" + std::to_string(t) + "-" + std::to_string(i), APPMGR_PROP_STRING,
                                     std::to_string(i), 0);
                std::string e;
                if (clientIface()->setProperties(client, {&r}, true, e, nullptr, nullptr) != 0) ++failures[t];
                Count got;
                if (clientIface()->getProperties(client, 0, e, &got, nullptr) != 0) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
    Count all;
    ASSERT_EQ(clientIface()->getProperties(client, 0, err, &all, nullptr), 0);
    EXPECT_EQ(all.count, static_cast<size_t>(kThreads * kWrites));
}

// A fork while other threads use the back end waits for the operation in
// progress, and parent and child both go on using it: the child with a
// connection of its own.
TEST(BackendThreads, AForkWhileThreadsWriteLeavesParentAndChildWorking)
{
    // The writing threads allocate between their operations, and the child
    // allocates as it opens its connection.
    SKIP_FORK_BESIDE_ALLOCATING_THREADS();
    TempHome home;
    const unsigned long client = createClient("forking");
    ASSERT_NE(client, 0u);
    std::string err;
    auto write = [client](const std::string& name) {
        ApplNativeProperty r(name, APPMGR_PROP_STRING, "v", 0);
        std::string e;
        return clientIface()->setProperties(client, {&r}, true, e, nullptr, nullptr);
    };

    constexpr int kThreads = 3, kWrites = 60, kForks = 8;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWrites; ++i)
                if (write("T" + std::to_string(t) + "-" + std::to_string(i)) != 0) ++failures[t];
        });
    for (int f = 0; f < kForks; ++f) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child ends at once, without the exit handlers of a process
        // whose other threads it does not have.
        if (pid == 0) ::syscall(SYS_exit_group, write("child-" + std::to_string(f)) == 0 ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << f << ": " << status;
    }
    for (auto& th : threads) th.join();
    for (int f : failures) EXPECT_EQ(f, 0);
    Count all;
    ASSERT_EQ(clientIface()->getProperties(client, 0, err, &all, nullptr), 0) << err;
    EXPECT_EQ(all.count, static_cast<size_t>(kThreads * kWrites + kForks));
}

// Two threads creating the same node: the second waits for the first one's
// post-create step, then is handed that node (the step succeeded) or creates
// the node afresh (it failed). The node the second was handed stays, and so
// does the first one's after a step that succeeded.
TEST(BackendThreads, ASecondCreatorWaitsForTheFirstOnesPostCreateStep)
{
    TempHome home;
    ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    struct Answering : ApplicationId {
        using ApplicationId::ApplicationId;
        int answer = 0;
        std::thread other;
        std::string seen;
        std::atomic<bool> done{false};
        int otherStatus = -1;
        unsigned long handed = 0;
        int postCreateCallBack(int, std::string, void*, unsigned long) override
        {
            other = std::thread([this] {
                ApplicationId same(3, 7, 58, getAppIdInfo()->instanceName, "bs", "sc");
                otherStatus = same.createApplicationId(nullptr);
                handed = same.getAppIdInfo()->appId;
                done = true;
            });
            // Answers once the other thread has been handed the node (which
            // it must not be) or has found this creator at work and waits
            // for it (it made the file YK_NODE_CREATION_SEEN names).
            EXPECT_TRUE(tb::waitFor([&] { return done || tb::exists(seen); })) << "the other did not wait";
            return answer;
        }
    };
    for (int answer : {0, 0x4242}) {
        SCOPED_TRACE(answer);
        const std::string instance = "inst-" + std::to_string(answer);
        Answering first(3, 7, 58, instance, "bs", "sc");
        first.answer = answer;
        first.seen = home.dir() + "/seen-" + instance;
        ::setenv("YK_NODE_CREATION_SEEN", first.seen.c_str(), 1);
        EXPECT_EQ(first.createApplicationId(nullptr), answer);
        first.other.join();
        ::unsetenv("YK_NODE_CREATION_SEEN");
        EXPECT_EQ(first.otherStatus, 0);
        const unsigned long handed = first.handed;
        EXPECT_EQ(handed == first.getAppIdInfo()->appId, answer == 0);

        ApplicationId now(3, 7, 58, instance, "bs", "sc");
        ASSERT_EQ(now.getApplicationId(nullptr), 0) << now.getErrorString();
        EXPECT_EQ(now.getAppIdInfo()->appId, handed);
    }
}

}  // namespace
