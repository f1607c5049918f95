// Application identity: where its operations stand in the virtual table,
// what the creation callback does on and off the Ruvadare and when it
// fails, and which listed node counts as the default subclient.
#include <stdexcept>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "NodeStore.h"
#include "ScriptableBackend.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"

// The only way anything can throw inside the creation callback is its
// objects' allocation.
#include "FailingAllocation.h"

namespace {

// Callers built against the class rely on this order.
TEST(ApplicationIdVirtualTable, OperationsStandInTheirOrder)
{
    using tb::tableEntry;
    using A = ApplicationId;
    using U = unsigned long;
    const std::vector<long> before = {
        tableEntry(&A::postCreateCallBack),
        tableEntry(&A::getAppIdInterface),
    };
    // The destructor takes two entries.
    const std::vector<long> after = {
        tableEntry(static_cast<A& (A::*)(const A&)>(&A::operator=)),
        tableEntry(&A::addPreCommand),
        tableEntry(&A::addPostCommand),
        tableEntry(&A::delPreCommand),
        tableEntry(&A::delPostCommand),
        tableEntry(&A::getPreCommand),
        tableEntry(&A::getPostCommand),
        tableEntry(&A::getBackupTime),
        tableEntry(&A::addBackupTime),
        tableEntry(static_cast<int (A::*)(int, void*)>(&A::removeBackupTime)),
        tableEntry(static_cast<int (A::*)(int, YKClearReason, void*)>(&A::removeBackupTime)),
        tableEntry(&A::getReasonForClearBackupTime),
        tableEntry(&A::setReasonForClearBackupTime),
        tableEntry(static_cast<int (A::*)(U&, void*)>(&A::getFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(const U&, void*)>(&A::setFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(void*)>(&A::incrementFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(U&, void*)>(&A::getNonFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(const U&, void*)>(&A::setNonFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(void*)>(&A::incrementNonFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(U, U&, void*)>(&A::getFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(U, const U&, void*)>(&A::setFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(U, void*)>(&A::incrementFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(U, U&, void*)>(&A::getNonFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(U, const U&, void*)>(&A::setNonFullBackupCycleNum)),
        tableEntry(static_cast<int (A::*)(U, void*)>(&A::incrementNonFullBackupCycleNum)),
        tableEntry(&A::getBackupJobId),
        tableEntry(&A::updateBackupJobId),
        tableEntry(&A::removeBackupJobId),
    };
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], long(i)) << "operation " << i;
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], long(before.size() + 2 + i)) << "operation " << i;
    // Plain members stay out of the table.
    EXPECT_EQ(tableEntry(static_cast<int (A::*)(int, YKClearReason, bool, void*)>(&A::removeBackupTime)), -1);
    EXPECT_EQ(tableEntry(&A::getApplicationId), -1);
    EXPECT_EQ(tableEntry(&A::getDefaultSubClient), -1);
}

// Shows the objects the node holds without resolving it.
struct Probe : ApplicationId {
    using ApplicationId::ApplicationId;
    bool holdsObjects() const { return subclient_ || backupSet_ || instance_ || appType_ || client_ || korvel_; }
    bool holdsAllObjects() const { return subclient_ && backupSet_ && instance_ && appType_ && client_ && korvel_; }
    bool resolved() const { return initialized; }
};

class CallbackTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        tb::BackendTest::SetUp();
        nodes.serve(backend());
        subclients.serve(backend());
        subclients.addSubclient({6, "sc", "GUID-6", 0x8});
        subclients.addSubclient({7, "other", "GUID-7", 0});
    }

    // Op 2 fills the ids the record lacks and calls back with level and
    // number, the way the back end does after it created the node.
    void createCallsBack(unsigned long level, int number, unsigned long subclientId = 6, unsigned long backupSetId = 5)
    {
        backend().on<AppIdInterface, 2>(
            [=](AppIdInfo& r, std::string& err, AppIdCallBack* cb, void* ctx) -> int {
                r.appId = 50;
                r.instanceId = 4;
                r.backupSetId = backupSetId;
                r.subclientId = subclientId;
                return cb->postCreateCallBack(number, err, ctx, level);
            });
    }

    size_t subclientWrites() { return backend().calls<SCInterface, 6>().size(); }

    tb::NodeStore nodes;
    tb::SubclientStore subclients;
};

TEST_F(CallbackTest, DefaultsOnlyOnTheRuvadareFromTheCreatedLevelDown)
{
    // Only the subclient step reaches the back end: its defaults for
    // number 5 write one property.
    // A subclient-policy node without a backup set has no subclient object.
    struct Case {
        unsigned long platform, level;
        unsigned long appTypeId, backupSetId;
        size_t writes;
    } cases[] = {
        {4, 5, 58, 5, 0},  // not the Ruvadare: objects only
        {1, 2, 58, 5, 0},  {1, 6, 58, 5, 0},  // no level of its own
        {1, 3, 58, 5, 1},  {1, 4, 58, 5, 1},  {1, 5, 58, 5, 1},
        {1, 5, 1030, 0, 0},  // no subclient object: the step is skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "platform " << c.platform << " level " << c.level << " agent type "
                                        << c.appTypeId);
        resetPlatformState();
        setPlatformType(c.platform);
        backend().reset();
        backend().install();
        subclients.serve(backend());
        createCallsBack(c.level, 5, 6, c.backupSetId);
        ApplicationId id(12, 2, c.appTypeId, "i", "b", "s");
        EXPECT_EQ(id.createApplicationId(nullptr), 0);
        EXPECT_EQ(subclientWrites(), c.writes);
        EXPECT_NE(id.getInstance(nullptr), nullptr);
        EXPECT_NE(id.getBackupSet(nullptr), nullptr);
        EXPECT_EQ(id.getSubclient(nullptr) != nullptr, c.backupSetId != 0);
        EXPECT_EQ(id.toString(nullptr), "12:50");
        EXPECT_EQ(backend().live(), 0);
    }
}

TEST_F(CallbackTest, AFailedDefaultStopsTheCreation)
{
    resetPlatformState();
    setPlatformType(1);
    backend().reset();
    backend().install();
    subclients.serve(backend());
    createCallsBack(4, 5);
    subclients.fail(6, 0x4321, "refused");
    Probe id(12, 2, 58, "i", "b", "s");
    EXPECT_EQ(id.createApplicationId(nullptr), 0x4321);
    EXPECT_EQ(id.getLastError(), 0x4321);
    // Not created: nothing it built for the node is kept, and it may try again.
    EXPECT_FALSE(id.holdsObjects());
    EXPECT_EQ(id.createApplicationId(nullptr), 0);
    EXPECT_TRUE(id.holdsObjects());
    EXPECT_EQ((backend().calls<AppIdInterface, 2>().size()), 2u);
}

TEST_F(CallbackTest, ExceptionsStayInsideTheCreation)
{
    // An allocation that fails inside the callback: caught there, logged,
    // and the back end removes the node it created.
    backend().on<AppIdInterface, 2>([this](AppIdInfo& r, std::string& err, AppIdCallBack* cb, void* ctx) -> int {
        r.appId = 60;
        r.subclientId = 6;
        nodes.add(r);
        tb::failNextAllocation = 1;
        int status = cb->postCreateCallBack(0, err, ctx, 5);
        tb::failNextAllocation = 0;
        if (status) nodes.nodes.erase(60);
        return status;
    });
    Probe id(12, 2, 58, "i", "b", "s");
    EXPECT_EQ(id.createApplicationId(nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_FALSE(id.holdsObjects());
    EXPECT_NE(logText().find("Unhandled exception occurred!"), std::string::npos);
    EXPECT_TRUE(nodes.nodes.empty());
    EXPECT_EQ(backend().live(), 0);

    // A back end that throws on its own: the same status, the object stays
    // usable and not created.
    backend().on<AppIdInterface, 2>(
        [](AppIdInfo&, std::string&, AppIdCallBack*, void*) -> int { throw std::runtime_error("broken"); });
    EXPECT_EQ(id.createApplicationId(nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(backend().live(), 0);
    EXPECT_EQ(id.getApplicationId(nullptr), YK_APPID_NOT_FOUND);
}

// An allocation that fails while a node's objects are built never leaves a
// builder: the slot stays empty and the failure is logged. A resolution
// that meets it answers YK_NEW_UNKNOWN_EXCEPTION with no objects and stays
// unresolved; a copy or an assignment stays unresolved with no objects, so
// that its getters resolve again.
TEST_F(CallbackTest, AnAllocationFailureWhileBuildingLeavesNoObjects)
{
    AppIdInfo n;
    n.korvelId = 12; n.clientId = 2; n.appTypeId = 33; n.instanceId = 1; n.backupSetId = 5; n.subclientId = 6;
    n.appId = 34;
    nodes.add(n);

    Probe single(n);
    tb::failNextAllocation = 1;
    single.buildSubclient(nullptr);
    EXPECT_FALSE(single.holdsObjects());
    EXPECT_NE(logText().find("Unhandled exception occurred!"), std::string::npos);
    single.buildSubclient(nullptr);
    EXPECT_TRUE(single.holdsObjects());

    // The resolution: the back end answers, then the build fails.
    backend().on<AppIdInterface, 3>([this](AppIdInfo& r, std::string&, void*) -> int {
        const int mode = r.accessMode;
        r = nodes.nodes.at(34);
        r.accessMode = mode;
        tb::failNextAllocation = 1;
        return 0;
    });
    Probe id(12ul, 34ul);
    EXPECT_EQ(id.getApplicationId(nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    tb::failNextAllocation = 0;
    EXPECT_FALSE(id.holdsObjects());
    EXPECT_FALSE(id.resolved());
    EXPECT_NE(logText().find("ApplicationId::buildAll"), std::string::npos);
    nodes.serve(backend());
    EXPECT_EQ(id.getApplicationId(nullptr), 0);
    EXPECT_TRUE(id.holdsAllObjects());

    // A copy and an assignment.
    tb::failNextAllocation = 1;
    Probe copy(id);
    EXPECT_FALSE(copy.holdsObjects());
    EXPECT_FALSE(copy.resolved());
    Probe target;
    tb::failNextAllocation = 1;
    target = id;
    EXPECT_FALSE(target.holdsObjects());
    EXPECT_FALSE(target.resolved());
    const size_t resolutions = backend().calls<AppIdInterface, 3>().size();
    EXPECT_NE(copy.getSubclient(nullptr), nullptr);
    EXPECT_TRUE(copy.holdsAllObjects());
    EXPECT_NE(target.getInstance(nullptr), nullptr);
    EXPECT_EQ((backend().calls<AppIdInterface, 3>().size()), resolutions + 2);
}

TEST_F(CallbackTest, DefaultSubclientSkipsNodesWithoutOne)
{
    // Nodes 40 and 43 are subclient policies without a backup set: no
    // subclient object.
    AppIdInfo n;
    n.korvelId = 12; n.clientId = 2; n.instanceId = 1;
    struct Node { unsigned long appId, appTypeId, backupSetId, subclientId; } stored[] = {
        {40, 1030, 0, 0}, {41, 33, 5, 7}, {42, 33, 5, 6}, {43, 1030, 0, 0}};
    for (const Node& s : stored) {
        n.appId = s.appId;
        n.appTypeId = s.appTypeId;
        n.backupSetId = s.backupSetId;
        n.subclientId = s.subclientId;
        nodes.add(n);
    }
    struct Case {
        std::list<std::string> texts;
        unsigned long found;
        int status;
    } cases[] = {
        {{"12:40", "12:41", "12:42"}, 6, 0},  // the default after two that are not
        {{"12:40", "12:43"}, 999, 0},          // none: untouched, no failure
        {{"12:41", "12:99", "12:40"}, 999, YK_APPID_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.size());
        backend().on<AdaptersInterface, 3>([&](std::list<std::string>& ids, std::string&, unsigned long,
                                               unsigned long, unsigned long, unsigned long, unsigned long, void*,
                                               bool) { ids = c.texts; });
        ApplicationId node(12, 2, 33, 1ul, 5ul, 6ul);
        Subclient out(999);
        EXPECT_EQ(node.getDefaultSubClient(out), c.status);
        EXPECT_EQ(out.getSubclientId(), c.found);
        EXPECT_EQ(node.getLastError(), 0);
    }
    // A subclient whose flags cannot be read is a failure, and the search
    // goes on.
    subclients.fail(2, 0x5555, "lookup failed");
    backend().on<AdaptersInterface, 3>([](std::list<std::string>& ids, std::string&, unsigned long, unsigned long,
                                          unsigned long, unsigned long, unsigned long, void*,
                                          bool) { ids = {"12:41", "12:42"}; });
    ApplicationId node(12, 2, 33, 1ul, 5ul, 6ul);
    Subclient out(999);
    EXPECT_EQ(node.getDefaultSubClient(out), 0x5555);
    EXPECT_EQ(out.getSubclientId(), 6u);
    EXPECT_NE(logText().find("Failed to determine if the subclient is default for appId [12:41] Error [lookup failed]"),
              std::string::npos);
}

}  // namespace
