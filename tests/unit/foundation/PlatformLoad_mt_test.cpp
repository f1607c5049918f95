// Many threads fetching interface objects while the back end is first loaded.
#include <atomic>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "AppMgr/BackendCall.h"
#include "AppMgr/Platform.h"
#include "ScriptableBackend.h"

namespace {

// Only the base-class construction argument changes; home(), backend() and the other helpers come
// from tb::BackendTest.
class PlatformLoadMtTest : public tb::BackendTest {
protected:
    PlatformLoadMtTest() : tb::BackendTest(false) {}
};

// 12 threads times 20 rounds makes 240 fetches, the count every expectation below checks.
constexpr int kThreads = 12;
constexpr int kRounds = 20;

template <class F>
void runTogether(F body)
{
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread checks in, then spins until go is set, so all bodies start together and
            // race on the first load.
            ++ready;
            while (!go.load()) std::this_thread::yield();
            body(t);
        });
    while (ready.load() < kThreads) std::this_thread::yield();
    // go is set only after all kThreads threads have checked in, so no thread gets a head start.
    go = true;
    for (auto& th : threads) th.join();
}

TEST_F(PlatformLoadMtTest, FirstLoadHappensOnceAndEveryObjectIsReleased)
{
    const std::string lib = home() + "/libYKVevOvuRud.so";
    ASSERT_TRUE(tb::copyFile(tb::testLibDir() + "/libtb_backend.so", lib));
    std::atomic<int> ok{0}, failed{0};
    runTogether([&](int t) {
        for (int i = 0; i < kRounds; ++i) {
            unsigned long pt = 0;
            int status = -1;
            std::string text, response, err;
            // (i + t) % 2 alternates the access mode, so both modes run at once; for example t=0,
            // i=0 gives write and t=1, i=0 gives read.
            YkIfacePtr<AdaptersInterface> obj(ykPlatformInterface<AdaptersInterface>(
                pt, status, text, (i + t) % 2 ? YK_ACCESS_READ : YK_ACCESS_WRITE));
            // The test back end answers with the path of the library that made the object, so a
            // match shows the object came from the copy in the home directory.
            if (obj && status == 0 && obj->executeGetStoredProcedure(0, "", response, err, nullptr) == 0 &&
                response == lib)
                ++ok;
            else
                ++failed;
        }
    });
    EXPECT_EQ(ok.load(), kThreads * kRounds);
    EXPECT_EQ(failed.load(), 0);

    std::ifstream in(home() + "/tb_backend.txt");
    std::ostringstream notes;
    notes << in.rdbuf();
    std::string text = notes.str();
    size_t loads = 0;
    // The back end writes one "loaded " note each time it is loaded, so exactly one such note
    // means the concurrent first fetches shared a single load.
    for (size_t p = text.find("loaded "); p != std::string::npos; p = text.find("loaded ", p + 1)) ++loads;
    EXPECT_EQ(loads, 1u) << text;

    // RTLD_NOLOAD returns a handle only if the library is already loaded, and loads nothing
    // itself; the dlclose below balances the reference this call adds.
    void* handle = dlopen(lib.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto counts = reinterpret_cast<void (*)(int*, int*)>(dlsym(handle, "tbBackendCounts"));
    ASSERT_NE(counts, nullptr);
    int created = 0, deleted = 0;
    counts(&created, &deleted);
    // Equal created and deleted counts of 240 show that YkIfacePtr released every object it was
    // handed.
    EXPECT_EQ(created, kThreads * kRounds);
    EXPECT_EQ(deleted, kThreads * kRounds);
    dlclose(handle);
}

TEST_F(PlatformLoadMtTest, ScriptableBackEndCountsEveryObjectUnderConcurrency)
{
    backend().install();
    std::atomic<int> ok{0};
    runTogether([&](int) {
        for (int i = 0; i < kRounds; ++i) {
            unsigned long pt = 0;
            int status = -1;
            std::string text;
            // The builder takes the platform type into pt, asks for read access, and passes the
            // object to the lambda; rc is 0 only when the fetch and the call both succeed.
            int rc = YkBackendCall<AdaptersInterface>(status, text).platformType(pt).read().run(
                [&](AdaptersInterface& a) {
                    std::string r, e;
                    return a.executeGetStoredProcedure(1, "", r, e, nullptr);
                });
            if (rc == 0) ++ok;
        }
    });
    EXPECT_EQ(ok.load(), kThreads * kRounds);
    EXPECT_EQ(backend().created(), kThreads * kRounds);
    EXPECT_EQ(backend().live(), 0);
    // One recorded call per run shows that no call was lost or doubled under concurrency.
    EXPECT_EQ(backend().calls().size(), size_t(kThreads * kRounds));
}

}  // namespace
