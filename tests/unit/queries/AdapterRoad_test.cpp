// The road of the adapters-interface operations, driven by the rows of
// AppMgr/AdapterOps.def.
#include <gtest/gtest.h>

#include "AppMgr/adapters.h"
#include "ScriptableBackend.h"

namespace {

// Reaches the road directly with a few representative rows.
class RoadProbe : public AdaptersBase {
public:
    // Row 3: (1,0), the object's text, repeats.
    int applications(std::list<std::string>& appIds, void* ctx)
    {
        // Row 3 keeps its text on the object, so no text pointer is given. appIds, passed after
        // the operation, is the output that the road cuts back to the caller's entries before each
        // repeat.
        return adaptersOp<3>(nullptr, ctx, [&](AdaptersInterface& i, std::string& text, void* c) {
            return i.getApplications(appIds, text, 1, 2, 3, 4, 5, c, false);
        }, appIds);
    }
    // Row 29: the caller's text for fetch and operation.
    int hostNames(std::list<unsigned long>& ids, std::list<std::string>& names, std::string& err, void* ctx)
    {
        // Passing &err sends both a failed fetch and a failed operation to the caller's string,
        // and the object's own text stays empty.
        return adaptersOp<29>(&err, ctx, [&](AdaptersInterface& i, std::string& text, void* c) {
            return i.getAllClientNetHostName(7, ids, names, text, c);
        });
    }
    // Row 30: the fetch the object's text, the operation a dropped one.
    int maList(std::string& list, void* ctx)
    {
        // No text pointer is given: row 30 keeps a fetch failure in the object's text and discards
        // the operation's text.
        return adaptersOp<30>(nullptr, ctx, [&](AdaptersInterface& i, std::string& text, void* c) {
            return i.getMAList(9, list, text, c);
        });
    }
    // Row 127: a dropped text for both, no context.
    int sourcePaths(std::list<std::string>& paths)
    {
        // The operation takes no context, so nullptr goes in and the lambda ignores the one handed
        // down.
        return adaptersOp<127>(nullptr, nullptr, [&](AdaptersInterface& i, std::string& text, void*) {
            return i.getAllRQXSourcePathsByClient(5, paths, text);
        });
    }
};

class AdapterRoadTest : public tb::BackendTest {};

// Drives one row through fallback answers and checks how often the road repeats, what it returns,
// and what is left in the output list.
TEST_F(AdapterRoadTest, RepeatIsBoundedAndCutsTheOutputBack)
{
    struct Case {
        int fallbacks;       // answers of 0xa00018 before 0
        int expectStatus;
        int expectCalls;
    };
    // With 3 fallbacks the answers run fallback, fallback, fallback, 0, which gives four calls and
    // status 0. With 10 fallbacks the repeats run out first, so the fallback code comes back after
    // 1 + YK_MAX_NET_FALLBACK_REPEATS calls.
    const Case cases[] = {
        {0, 0, 1},
        {1, 0, 2},
        {3, 0, 4},
        {10, YK_APPMGR_LQSDB_NET_FALLBACK, 1 + YK_MAX_NET_FALLBACK_REPEATS},
    };
    int ctx = 0;
    for (const Case& c : cases) {
        backend().reset();
        // Each fallback carries its own numbered text, so the error text left afterwards names the
        // attempt that produced it.
        for (int i = 0; i < c.fallbacks; ++i)
            backend().answer<AdaptersInterface, 3>(YK_APPMGR_LQSDB_NET_FALLBACK, "attempt " + std::to_string(i + 1));
        backend().answer<AdaptersInterface, 3>(0);
        int attempt = 0;
        // The handler runs on every call and appends an entry numbered by attempt, so the final
        // list shows whose output survived.
        backend().on<AdaptersInterface, 3>([&](std::list<std::string>& ids, std::string&, unsigned long,
                                               unsigned long, unsigned long, unsigned long, unsigned long, void*,
                                               bool) { ids.push_back("2:" + std::to_string(++attempt)); });
        RoadProbe probe;
        std::list<std::string> appIds{"2:caller"};
        EXPECT_EQ(probe.applications(appIds, &ctx), c.expectStatus) << c.fallbacks;
        auto calls = backend().calls<AdaptersInterface, 3>();
        ASSERT_EQ(int(calls.size()), c.expectCalls);
        // Only the first call goes the normal road with the local database allowed. Every repeat
        // goes direct.
        EXPECT_TRUE(calls[0].normalRoad);
        EXPECT_TRUE(calls[0].allowLocalDb);
        for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_FALSE(calls[i].normalRoad) << "repeats go direct";
        for (const tb::Call& call : calls) EXPECT_EQ(call.ctx, &ctx);
        // The caller's entry stays; of the attempts only the last one's.
        EXPECT_EQ(appIds, (std::list<std::string>{"2:caller", "2:" + std::to_string(c.expectCalls)}));
        // A repeat that ends in 0 leaves no fallback text on the object. One that gives up keeps
        // the text of its last attempt.
        if (c.expectStatus == YK_APPMGR_LQSDB_NET_FALLBACK)
            EXPECT_EQ(probe.getErrorString(), "attempt " + std::to_string(c.expectCalls));
        else
            EXPECT_EQ(probe.getErrorString(), "");
        // live() must read 0, so every interface the road fetched, on repeats too, has been
        // released.
        EXPECT_EQ(backend().live(), 0);
    }
}

TEST_F(AdapterRoadTest, RepeatWhoseRefetchFailsReturnsTheFetchFailure)
{
    backend().answer<AdaptersInterface, 3>(YK_APPMGR_LQSDB_NET_FALLBACK);
    RoadProbe probe;
    std::list<std::string> appIds;
    backend().on<AdaptersInterface, 3>([&](std::list<std::string>&, std::string&, unsigned long, unsigned long,
                                           unsigned long, unsigned long, unsigned long, void*, bool) {
        // Clearing the platform's interface function during the first call makes the repeat's
        // fetch fail, so the fetch failure is returned instead of the fallback code.
        PlatformInfoSingleton::setLibInterfaceFunction(nullptr);
    });
    EXPECT_EQ(probe.applications(appIds, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(probe.getErrorString(), "get Interface failed");
}

TEST_F(AdapterRoadTest, RowsChooseTheErrorText)
{
    // Caller's text: a failed fetch and a failed operation write there.
    {
        RoadProbe probe;
        std::list<unsigned long> ids;
        std::list<std::string> names;
        std::string err;
        backend().answer<AdaptersInterface, 29>(0x55, "no hosts");
        EXPECT_EQ(probe.hostNames(ids, names, err, nullptr), 0x55);
        EXPECT_EQ(err, "no hosts");
        EXPECT_EQ(probe.getErrorString(), "");
        // serve(false) makes the fetch fail. The code is still stored as the object's status even
        // though the text goes to the caller.
        backend().serve(AdaptersInterfaceType, false);
        err.clear();
        EXPECT_EQ(probe.hostNames(ids, names, err, nullptr), YK_GET_INTERFACE_FAILED);
        EXPECT_EQ(err, "get Interface failed");
        EXPECT_EQ(probe.getStatus(), YK_GET_INTERFACE_FAILED);
        EXPECT_EQ(probe.getErrorString(), "");
        backend().serve(AdaptersInterfaceType, true);
    }
    // Operation text dropped, fetch text the object's.
    {
        RoadProbe probe;
        std::string list;
        // Row 30 discards the operation's text, so this scripted text ends up nowhere.
        backend().answer<AdaptersInterface, 30>(0x66, "dropped");
        EXPECT_EQ(probe.maList(list, nullptr), 0x66);
        EXPECT_EQ(probe.getErrorString(), "");
        backend().serve(AdaptersInterfaceType, false);
        EXPECT_EQ(probe.maList(list, nullptr), YK_GET_INTERFACE_FAILED);
        EXPECT_EQ(probe.getErrorString(), "get Interface failed");
        backend().serve(AdaptersInterfaceType, true);
    }
    // Dropped text for both.
    {
        RoadProbe probe;
        std::list<std::string> paths;
        // With both texts dropped, the failure shows only in the return value and the stored
        // status.
        backend().serve(AdaptersInterfaceType, false);
        EXPECT_EQ(probe.sourcePaths(paths), YK_GET_INTERFACE_FAILED);
        EXPECT_EQ(probe.getErrorString(), "");
        EXPECT_EQ(probe.getStatus(), YK_GET_INTERFACE_FAILED);
    }
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(AdapterRoadTest, DisabledSwitchFetchesThroughTheObjectsGetter)
{
    // With the switch set, no call is on the normal road, not even the first, yet the fallback is
    // still repeated once.
    setAppMgrGetInterfaceDisabled(true);
    RoadProbe probe;
    std::list<std::string> appIds;
    backend().answer<AdaptersInterface, 3>(YK_APPMGR_LQSDB_NET_FALLBACK);
    backend().answer<AdaptersInterface, 3>(0);
    EXPECT_EQ(probe.applications(appIds, nullptr), 0);
    auto calls = backend().calls<AdaptersInterface, 3>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].normalRoad);
    EXPECT_FALSE(calls[1].normalRoad);
}

}  // namespace
