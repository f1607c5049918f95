// Application identity: the id text, the roads of resolution, creation,
// removal and archive-group update, the creation callback, copies.
#include <climits>
#include <cstddef>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "NodeStore.h"
#include "ScriptableBackend.h"

namespace {

// Drives ApplicationId against a scripted back end that a NodeStore serves, starting from one
// stored node: korvel 12, app 34, agent type 33, archive groups data 8 and index 9. Each test
// builds an id from text, numbers or a record, runs resolution, creation, removal or an
// archive-group call, and checks the status, the error text and the calls recorded per interface
// slot. Across the tests the slots are 3 for resolution, 2 for creation, 4 for removal, 5 for the
// archive-group update and 6 for the per-job archive group. Most tests end by checking that
// backend().live() is zero, so no back-end objects are left alive.
const std::string kBad = "Bad Arguments used for constructing ApplicationId object.";

class IdentityTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that backend() is ready before the store is served on it.
        tb::BackendTest::SetUp();
        store.serve(backend());
        AppIdInfo n;
        // The archive groups set here reappear later: asking for kind 0 returns 9 and kind 1
        // returns 8.
        n.appId = 34; n.korvelId = 12; n.clientId = 2; n.appTypeId = 33; n.instanceId = 1;
        n.backupSetId = 5; n.subclientId = 6; n.dataArchiveGroupId = 8; n.indexArchiveGroupId = 9;
        n.instanceName = "inst"; n.backupSetName = "bs"; n.subclientName = "sc";
        store.add(n);
    }
    tb::NodeStore store;
};

TEST(AppIdInfoRecord, PlainRecordWithThirteenFieldsInOrder)
{
    static_assert(std::is_standard_layout_v<AppIdInfo>);
    EXPECT_EQ(offsetof(AppIdInfo, appId), 0u);
    EXPECT_LT(offsetof(AppIdInfo, subclientId), offsetof(AppIdInfo, instanceName));
    // Offsets in units of unsigned long: appId is at 0, korvelId at 3 and subclientId at 8, and
    // the three names follow the ids.
    EXPECT_EQ(offsetof(AppIdInfo, korvelId), 3 * sizeof(unsigned long));
    EXPECT_EQ(offsetof(AppIdInfo, subclientId), 8 * sizeof(unsigned long));
    EXPECT_LT(offsetof(AppIdInfo, subclientName), offsetof(AppIdInfo, accessMode));
}

TEST(AppIdInfoRecord, AccessModeFromFields)
{
    AppIdInfo r;
    r.setAccessMode();
    // An empty record gives mode 0. With all six ids from korvel to subclient set the mode is 6,
    // and each name set from the subclient upward lowers it by one, down to 3. Setting appId then
    // gives 2.
    EXPECT_EQ(r.accessMode, 0);
    r.korvelId = 1; r.clientId = 2; r.appTypeId = 3; r.instanceId = 4; r.backupSetId = 5; r.subclientId = 6;
    r.setAccessMode();
    EXPECT_EQ(r.accessMode, 6);
    r.subclientName = "s";
    r.setAccessMode();
    EXPECT_EQ(r.accessMode, 5);
    r.backupSetName = "b";
    r.setAccessMode();
    EXPECT_EQ(r.accessMode, 4);
    r.instanceName = "i";
    r.setAccessMode();
    EXPECT_EQ(r.accessMode, 3);
    r.appId = 9;
    r.setAccessMode();
    EXPECT_EQ(r.accessMode, 2);
}

TEST_F(IdentityTest, IdTextParse)
{
    // Each case holds the text, the expected status and error text, and the korvel and app ids
    // that remain after parsing. A bad side reads as 0 while the good side keeps its value, so
    // "0:34" keeps 34 and an overflowing app id leaves 0. "12-34" fails with an empty error
    // string.
    struct Case { const char* text; int status; const char* err; unsigned long korvel, app; } cases[] = {
        {"12:34", 0, "", 12, 34},
        {" 12: 34", 0, "", 12, 34},
        {"12-34", YK_APPID_BAD_ARGS, "", 0, 0},
        {"0:34", YK_APPID_BAD_ARGS, kBad.c_str(), 0, 34},
        {"12:0", YK_APPID_BAD_ARGS, kBad.c_str(), 12, 0},
        {"abc:5", YK_APPID_BAD_ARGS, kBad.c_str(), 0, 5},
        {"12:", YK_APPID_BAD_ARGS, kBad.c_str(), 12, 0},
        {"-12:34", YK_APPID_BAD_ARGS, kBad.c_str(), 0, 34},
        {"12:99999999999999999999", YK_APPID_BAD_ARGS, kBad.c_str(), 12, 0},
        // The whole text counts, not its first 32 characters.
        {"000000000000000000000000000012:34", 0, "", 12, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The back end is reset and served again so that each case counts only its own resolution
        // calls.
        backend().reset();
        store.serve(backend());
        ApplicationId id{std::string(c.text)};
        EXPECT_EQ(id.getApplicationId(nullptr), c.status);
        EXPECT_EQ(id.getLastError(), c.status);
        EXPECT_EQ(std::string(id.getErrorString()), c.err);
        EXPECT_EQ(id.getAppIdInfo()->korvelId, c.korvel);
        EXPECT_EQ(id.getAppIdInfo()->appId, c.app);
        EXPECT_EQ(backend().live(), 0);
        // A failed parse never reaches the back end; only a good text sends exactly one slot-3
        // call.
        EXPECT_EQ((backend().calls<AppIdInterface, 3>()).size(), c.status ? 0u : 1u);
        if (!c.status) {
            // Leading spaces and zeros are dropped, so every good case prints "12:34".
            EXPECT_EQ(id.toString(nullptr), "12:34");
        }
    }
}

TEST_F(IdentityTest, ResolutionReadsOnceAndBuildsObjects)
{
    // The names are given with surrounding spaces; the resolution still finds app 34.
    ApplicationId id(12, 2, 33, " inst ", "bs", "sc");
    EXPECT_EQ(id.getApplicationId(nullptr), 0);
    EXPECT_EQ(id.getApplicationId(nullptr), 0);
    auto calls = (backend().calls<AppIdInterface, 3>());
    // The second getApplicationId does not call again, because a resolved id answers from what it
    // already holds.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].allowLocalDb);
    EXPECT_EQ(id.getAppIdInfo()->appId, 34u);
    EXPECT_EQ(id.toString(nullptr), "12:34");
    EXPECT_NE(id.getSubclient(nullptr), nullptr);
    EXPECT_NE(id.getKorvel(nullptr), nullptr);
}

// Resolution, creation, removal and the archive-group update take the normal
// road (the interface switch is off here), only resolution reading the local
// database; the archive group for a job always asks the object's own getter.
TEST_F(IdentityTest, EachOperationTakesItsRoad)
{
    struct Case {
        const char* what;
        int slot;
        std::function<int()> run;
        bool normalRoad;
        bool allowLocalDb;
    };
    // The per-job lambda captures group by reference, so it must outlive the cases array.
    unsigned long group = 0;
    const Case cases[] = {
        {"resolve", 3, [] { return ApplicationId(12ul, 34ul).getApplicationId(nullptr); }, true, true},
        {"create", 2,
         [] { return ApplicationId(12, 2, 58, "newinst", "newbs", "newsc").createApplicationId(nullptr); }, true,
         false},
        {"update archive groups", 5,
         [] { return ApplicationId(12ul, 34ul).updateArchiveGroups(5, 9, nullptr, nullptr); }, true, false},
        {"archive group for a job", 6, [&] { return ApplicationId(12ul, 34ul).getArchiveGroup(group, 4, 2, 1, nullptr); },
         false, false},
        {"remove", 4, [] { return ApplicationId(12ul, 34ul).removeApplicationId(nullptr); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), 0);
        // The calls are looked up by interface type and slot number. The per-job archive group is
        // the only case whose call does not take the normal road.
        const std::vector<tb::Call> sent = backend().calls(AppIdInterfaceType, c.slot);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].normalRoad, c.normalRoad);
        if (c.normalRoad) {
            EXPECT_EQ(sent[0].allowLocalDb, c.allowLocalDb);
        }
        EXPECT_EQ(backend().live(), 0);
    }
}

TEST_F(IdentityTest, FallbackRepeatsThreeTimesThenStands)
{
    // The handler leaves the record unchanged and the back end answers the fallback status. One
    // call plus three repeats makes four, and after that the fallback status is returned.
    backend().on<AppIdInterface, 3>([](AppIdInfo&, std::string&, void*) {});
    backend().answer<AppIdInterface, 3>(YK_APPMGR_LQSDB_NET_FALLBACK);
    ApplicationId id(std::string("12:34"));
    EXPECT_EQ(id.getApplicationId(nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ((backend().calls<AppIdInterface, 3>()).size(), 4u);
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(IdentityTest, InstanceRuleBeforeTheCall)
{
    // Type 10 sends instance 1 in place of the 77 it was given, while 58, 64 and 106 send 77
    // unchanged.
    struct Case { unsigned long type; unsigned long sent; } cases[] = {{10, 1}, {58, 77}, {64, 77}, {106, 77}};
    for (const Case& c : cases) {
        backend().reset();
        unsigned long seen = 0;
        backend().on<AppIdInterface, 3>([&](AppIdInfo& r, std::string&, void*) { seen = r.instanceId; });
        ApplicationId id(12, 2, c.type, 77ul, 5ul, 6ul);
        id.getApplicationId(nullptr);
        EXPECT_EQ(seen, c.sent) << c.type;
    }
    // An id above 32 bits counts as available. The fixture's type 33 does not.
    EXPECT_TRUE(ApplicationId::isInstanceAvailable(1ul << 32));
    EXPECT_FALSE(ApplicationId::isInstanceAvailable(33));
}

TEST_F(IdentityTest, CreateCallsBackAndFailedCallbackRemovesNode)
{
    ApplicationId id(12, 2, 58, "newinst", "newbs", "newsc");
    EXPECT_EQ(id.createApplicationId(nullptr), 0);
    // Creation adds a second node to the store. A second create is refused with ALREADY_INIT and
    // sends no second call.
    EXPECT_EQ(store.nodes.size(), 2u);
    EXPECT_NE(id.getSubclient(nullptr), nullptr);
    EXPECT_EQ(id.createApplicationId(nullptr), YK_APPID_ALREADY_INIT);
    EXPECT_STREQ(id.getErrorString(), "Application Id already initialized.");
    EXPECT_EQ((backend().calls<AppIdInterface, 2>()).size(), 1u);

    EXPECT_EQ(id.removeApplicationId(nullptr), 0);
    EXPECT_EQ(store.nodes.size(), 1u);

    // A callback that fails: the back end drops the node, the objects go.
    backend().reset();
    store.serve(backend());
    // The handler sets subclient 99, runs the post-create callback with status 0, then returns
    // 0x1234. createApplicationId passes that code back and the record keeps 99.
    backend().on<AppIdInterface, 2>([](AppIdInfo& r, std::string& err, AppIdCallBack* cb, void* ctx) -> int {
        r.subclientId = 99;
        cb->postCreateCallBack(0, err, ctx, 5);
        return 0x1234;
    });
    ApplicationId failed(12, 2, 58, "x", "y", "z");
    EXPECT_EQ(failed.createApplicationId(nullptr), 0x1234);
    EXPECT_EQ(failed.getAppIdInfo()->subclientId, 99u);
    // Setting the record from itself rebuilds the objects; afterwards nothing may remain live.
    failed.setAppIdInfo(*failed.getAppIdInfo());
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(IdentityTest, CopiesOwnTheirObjects)
{
    // The source lives on the heap so that deleting it shows b and c own their own subclients. The
    // self-assignment c = c must leave c intact.
    auto* a = new ApplicationId(std::string("12:34"));
    ASSERT_EQ(a->getApplicationId(nullptr), 0);
    ApplicationId b(*a);
    ApplicationId c;
    c = *a;
    c = c;
    EXPECT_NE(b.getSubclient(nullptr), a->getSubclient(nullptr));
    EXPECT_NE(c.getSubclient(nullptr), a->getSubclient(nullptr));
    delete a;
    ASSERT_NE(b.getSubclient(nullptr), nullptr);
    // The subclient id 6 comes from the stored node.
    EXPECT_EQ(b.getSubclient(nullptr)->getSubclientId(), 6u);
    b.setAppIdInfo(*b.getAppIdInfo());
    EXPECT_EQ(b.toString(nullptr), "12:34");
}

TEST_F(IdentityTest, ArchiveGroupsByKindAndUpdate)
{
    ApplicationId id(12ul, 34ul);
    unsigned long g = 0;
    EXPECT_EQ(id.getArchiveGroup(g, 0, nullptr), 0);
    EXPECT_EQ(g, 9u);
    EXPECT_EQ(id.getArchiveGroup(g, 1, nullptr), 0);
    EXPECT_EQ(g, 8u);
    // Setting kind 1 to 20 changes only the stored data group; the index group stays 9.
    EXPECT_EQ(id.setArchiveGroup(1, 20, nullptr, nullptr), 0);
    EXPECT_EQ(store.nodes[34].dataArchiveGroupId, 20u);
    EXPECT_EQ(store.nodes[34].indexArchiveGroupId, 9u);

    ApplicationId missing(12ul, 35ul);
    // The lookup of the absent app 35 fails, but g still receives the id the object holds.
    EXPECT_EQ(missing.getAppId(g, nullptr), YK_APPID_NOT_FOUND);
    EXPECT_EQ(g, 35u);
}

TEST_F(IdentityTest, ArchiveGroupForJob)
{
    backend().on<AppIdInterface, 6>([](unsigned long& out, unsigned long, std::string&, void*) { out = 77; });
    ApplicationId id(12ul, 34ul);
    unsigned long g = 0;
    // With the third argument 1 the answer comes from the record (8) and no slot-6 call is sent.
    // With 2 the back end is asked and answers 77.
    EXPECT_EQ(id.getArchiveGroup(g, 4, 1, 1, nullptr), 0);
    EXPECT_EQ(g, 8u);
    EXPECT_TRUE((backend().calls<AppIdInterface, 6>()).empty());
    EXPECT_EQ(id.getArchiveGroup(g, 4, 2, 1, nullptr), 0);
    EXPECT_EQ(g, 77u);
    // A result the back end left all ones keeps the record's group.
    backend().on<AppIdInterface, 6>([](unsigned long&, unsigned long, std::string&, void*) {});
    // The handler leaves the output untouched, so the record's data group 8 is returned.
    EXPECT_EQ(id.getArchiveGroup(g, 4, 2, 1, nullptr), 0);
    EXPECT_EQ(g, 8u);
    // A failed resolution answers at once.
    ApplicationId missing(12ul, 35ul);
    EXPECT_EQ(missing.getArchiveGroup(g, 4, 2, 1, nullptr), YK_APPID_NOT_FOUND);
    // Only the two calls made for app 34 are counted; the unresolved id sends none.
    EXPECT_EQ((backend().calls<AppIdInterface, 6>()).size(), 2u);
}

TEST_F(IdentityTest, ForwardingAndIncrementalSupport)
{
    // A subclient-policy node without a backup set has no subclient.
    AppIdInfo n = store.nodes[34];
    // This copy of the stored node has type 1030 and no backup set, so no subclient is built for
    // it.
    n.appId = 40;
    n.appTypeId = 1030;
    n.backupSetId = 0;
    store.add(n);
    ApplicationId bare(12ul, 40ul);
    unsigned long v = 0;
    EXPECT_EQ(bare.getFullBackupCycleNum(v, nullptr), YK_SUBCLIENT_NOT_FOUND);
    EXPECT_STREQ(bare.getErrorString(), "the node has no subclient");

    ApplicationId missing(12ul, 35ul);
    EXPECT_EQ(missing.getFullBackupCycleNum(v, nullptr), YK_APPID_NOT_FOUND);

    // Types 81 and 4 have no incremental support, while 1 and 301 do.
    struct Case { unsigned long type; int supported; } cases[] = {{81, 0}, {4, 0}, {1, 1}, {301, 1}};
    for (const Case& c : cases) {
        AppIdInfo r;
        r.appTypeId = c.type;
        ApplicationId id(r);
        EXPECT_EQ(id.IsIncrementalSupported(), c.supported) << c.type;
    }
    bool avail = true;
    ApplicationId fs(12ul, 34ul);
    // The query succeeds with status 0 but reports the fixture's type 33 as having no instance.
    EXPECT_EQ(fs.isInstanceAvailable(avail, nullptr), 0);
    EXPECT_FALSE(avail);
}

}  // namespace

namespace {

TEST_F(IdentityTest, DefaultSubclientSearchGoesOnAfterAFailure)
{
    AppIdInfo n = store.nodes[34];
    n.appId = 41;
    store.add(n);
    backend().on<AdaptersInterface, 3>([](std::list<std::string>& ids, std::string&, unsigned long, unsigned long,
                                          unsigned long, unsigned long, unsigned long, void*, bool) {
        // The adapters call lists three ids. The first, 12:35, does not resolve, so the search
        // goes on to the other two.
        ids = {"12:35", "12:34", "12:41"};
    });
    ApplicationId node(12, 2, 33, 1ul, 5ul, 6ul);
    Subclient out(999);
    // All three ids are resolved, yet the search answers NOT_FOUND. out keeps 999, the last error
    // stays 0, and the failure on 12:35 is logged.
    EXPECT_EQ(node.getDefaultSubClient(out), YK_APPID_NOT_FOUND);
    EXPECT_EQ(node.getLastError(), 0);
    EXPECT_EQ((backend().calls<AppIdInterface, 3>().size()), 3u);
    EXPECT_EQ(out.getSubclientId(), 999u);
    EXPECT_NE(logText().find("Failed to get appId [12:35]"), std::string::npos);
}

}  // namespace
