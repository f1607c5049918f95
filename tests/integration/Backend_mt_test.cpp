// The reference back end used by several threads of one process at once,
// loaded through the real dynamic-loading road from a temporary home.
#include <unistd.h>

#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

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

TEST(BackendThreads, ThreadsWritingAndReadingAtOnceLoseNothing)
{
    TempHome home;
    ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    _AppClientInfo rec;
    rec.clientName = "threads";
    std::string err;
    ASSERT_EQ(clientIface()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    const unsigned long client = rec.clientId;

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

}  // namespace
