// Application-id removal: the order of the four passes, and how failures
// are recorded while the passes go on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "AppMgr/AppIdInfo.h"
#include "AppMgr/RemoveAppIdHelper.h"
#include "NodeStore.h"
#include "ScriptableBackend.h"

namespace {

constexpr unsigned long kKorvel = 1;
// The handlers report this flag value for a default subclient or backup set, and 0 otherwise.
constexpr unsigned long kDefaultFlag = 8;

class RemoveAppIdHelperTest : public tb::BackendTest {
public:  // the cases of a table arrange these
    tb::NodeStore store;
    std::map<unsigned long, unsigned long> subclientFlags, backupSetFlags;
    std::set<unsigned long> failingSubclients, failingRemovals;
    std::list<std::string> extraTexts;  // listed, but not stored
    std::vector<unsigned long> removed;  // app ids, in the order of removal

    void SetUp() override
    {
        tb::BackendTest::SetUp();
        serveAll();
    }
    void serveAll()
    {
        store.serve(backend());
        backend().on<AdaptersInterface, 3>([this](std::list<std::string>& ids, std::string&, unsigned long,
                                                  unsigned long, unsigned long, unsigned long, unsigned long, void*,
                                                  bool) {
            // Stored nodes come out of the std::map in ascending app id as "korvel:appId",
            // followed by the texts that are listed but not stored.
            for (const auto& [id, node] : store.nodes) ids.push_back(std::to_string(node.korvelId) + ":" + std::to_string(id));
            for (const std::string& t : extraTexts) ids.push_back(t);
        });
        // A failing removal returns 0x4004 before anything is recorded. Any other removal is
        // recorded and then erased, and it answers YK_APPID_NOT_FOUND if the node was not stored.
        backend().on<AppIdInterface, 4>([this](AppIdInfo& r, std::string& err, void*) -> int {
            if (failingRemovals.count(r.appId)) {
                err = "locked";
                return 0x4004;
            }
            removed.push_back(r.appId);
            return store.nodes.erase(r.appId) ? 0 : YK_APPID_NOT_FOUND;
        });
        backend().on<SCInterface, 2>([this](unsigned long id, std::string&, unsigned long& flags, unsigned long&,
                                            unsigned long&, unsigned long&, std::string&, std::string& err,
                                            void*) -> int {
            if (failingSubclients.count(id)) {
                err = "subclient gone";
                return 0x7001;
            }
            // operator[] gives 0 for an unknown id, so such a subclient reads as not default.
            flags = subclientFlags[id];
            return 0;
        });
        backend().on<BSInterface, 2>([this](unsigned long id, std::string&, unsigned long& flags, unsigned long&,
                                            unsigned long&, unsigned long&, std::string&, unsigned long&,
                                            std::string&, void*) {
            flags = backupSetFlags[id];
            return 0;
        });
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0);
        tb::BackendTest::TearDown();
    }

    // A node whose subclient and backup set are (or are not) the defaults;
    // subclient 0 names a node without a subclient.
    void addNode(unsigned long appId, unsigned long subclientId, bool defaultSubclient, unsigned long backupSetId,
                 bool defaultBackupSet)
    {
        AppIdInfo n;
        n.appId = appId;
        n.korvelId = kKorvel;
        n.clientId = 2;
        n.appTypeId = 33;
        n.instanceId = 4;
        n.backupSetId = backupSetId;
        n.subclientId = subclientId;
        store.add(n);
        subclientFlags[subclientId] = defaultSubclient ? kDefaultFlag : 0;
        backupSetFlags[backupSetId] = defaultBackupSet ? kDefaultFlag : 0;
    }
    static std::string text(unsigned long appId) { return "1:" + std::to_string(appId); }
};

TEST_F(RemoveAppIdHelperTest, DefaultsGoLastInTheirPassesOrder)
{
    addNode(10, 100, true, 200, true);    // default subclient of the default backup set
    addNode(11, 101, false, 200, true);   // ordinary subclient of the default backup set
    addNode(12, 102, true, 201, false);   // default subclient of an ordinary backup set
    addNode(13, 103, false, 201, false);  // ordinary subclient of an ordinary backup set
    // The helper overwrites count with the number removed (99 becomes 4) but only appends to
    // failed, so "earlier" survives.
    std::list<std::string> failed{"earlier"};
    unsigned long count = 99;
    int ctx = 0;
    EXPECT_EQ(RemoveAppIdHelper()(failed, count, kKorvel, 2, 33, 4, &ctx), 0);
    // Listed as 10-13, the nodes are removed in pass order: first ordinary subclients of ordinary
    // backup sets (13), then default subclients of ordinary sets (12), then ordinary subclients of
    // the default set (11), and last the default subclient of the default set (10).
    EXPECT_EQ(removed, (std::vector<unsigned long>{13, 12, 11, 10}));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(failed, std::list<std::string>{"earlier"});
    // The listing names the node; no call gets the caller's context.
    auto listing = backend().calls<AdaptersInterface, 3>();
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0].arg<unsigned long>(2), kKorvel);
    // The listing carries the Korvel id and instance 4, with 0 as argument 6 and false as argument
    // 8.
    EXPECT_EQ(listing[0].arg<unsigned long>(5), 4u);
    EXPECT_EQ(listing[0].arg<unsigned long>(6), 0u);
    EXPECT_FALSE(listing[0].arg<bool>(8));
    // &ctx is passed in, yet every backend call records a null context.
    for (const tb::Call& c : backend().calls()) EXPECT_EQ(c.ctx, nullptr) << c.name;
}

TEST_F(RemoveAppIdHelperTest, FailuresAreRecordedAndThePassesGoOn)
{
    struct Case {
        const char* name;
        std::function<void(RemoveAppIdHelperTest&)> arrange;
        int expected;
        std::list<std::string> failed;
        std::vector<unsigned long> removed;
    } cases[] = {
        {"never resolves", [](RemoveAppIdHelperTest& t) { t.extraTexts = {"1:99"}; }, YK_APPID_NOT_FOUND,
         {"1:99", "1:99", "1:99", "1:99"}, {13, 14}},
        {"subclient check fails", [](RemoveAppIdHelperTest& t) { t.failingSubclients = {103}; }, 0x7001,
         {"1:13"}, {14, 13}},
        {"removal fails once", [](RemoveAppIdHelperTest& t) { t.failingRemovals = {13}; }, 0x4004, {"1:13"}, {14}},
        // A subclient-policy node without a backup set has no subclient object.
        {"no subclient object",
         [](RemoveAppIdHelperTest& t) {
             t.store.nodes[13].appTypeId = 1030;
             t.store.nodes[13].backupSetId = 0;
         },
         YK_APPMGR_GENERIC_ERROR, {"1:13"}, {14, 13}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        backend().reset();
        // A fresh store and handlers are needed after the reset, because the handlers were
        // installed on the backend.
        store = tb::NodeStore();
        serveAll();
        extraTexts.clear();
        failingSubclients.clear();
        failingRemovals.clear();
        removed.clear();
        addNode(13, 103, false, 201, false);
        addNode(14, 104, false, 201, false);
        k.arrange(*this);
        std::list<std::string> failed;
        unsigned long count = 0;
        EXPECT_EQ(RemoveAppIdHelper()(failed, count, kKorvel, 2, 33, 4, nullptr), k.expected);
        EXPECT_EQ(failed, k.failed);
        EXPECT_EQ(removed, k.removed);
        // count matches the removals that succeeded, so failed ones are not counted.
        EXPECT_EQ(count, k.removed.size());
    }
    // Both messages come from earlier cases, so the log still holds text written before the later
    // backend().reset() calls.
    const std::string log = logText();
    EXPECT_NE(log.find("Failed to get appId [1:99] Error ["), std::string::npos);
    EXPECT_NE(log.find("Failed to determine if the subclient is default for appId [1:13] Error ["), std::string::npos);
}

TEST_F(RemoveAppIdHelperTest, AnEmptyOrUnlistableNodeChangesNothing)
{
    std::list<std::string> failed{"earlier"};
    unsigned long count = 7;
    // With nothing stored, the call returns 0, count is reset from 7 to 0, and failed is left as
    // it was.
    EXPECT_EQ(RemoveAppIdHelper()(failed, count, kKorvel, 2, 33, 4, nullptr), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(failed, std::list<std::string>{"earlier"});

    addNode(13, 103, false, 201, false);
    backend().on<AdaptersInterface, 3>([](std::list<std::string>& ids, std::string&, unsigned long, unsigned long,
                                          unsigned long, unsigned long, unsigned long, void*, bool) {
        ids.push_back("1:13");
        return 0x55;
    });
    count = 7;
    // The listing fails with 0x55 after appending "1:13". The status is returned, count stays 7
    // and nothing is removed, so the listed ids are not used.
    EXPECT_EQ(RemoveAppIdHelper()(failed, count, kKorvel, 2, 33, 4, nullptr), 0x55);
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(failed, std::list<std::string>{"earlier"});
    EXPECT_TRUE(removed.empty());
}

}  // namespace
