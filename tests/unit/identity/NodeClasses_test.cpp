// The node factories: which class each of the six levels of a node gets for
// every agent-type id, and which levels stay empty when the node lacks the
// level's id. Building reads nothing from the back end, so no back end is
// installed here.
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/AppTypeIds.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/Client.h"
#include "AppMgr/Korvel.h"

namespace {

template <class T>
T* raw(T* p)
{
    return p;
}
template <class T>
T* raw(const std::unique_ptr<T>& p)
{
    return p.get();
}

// Builds the node's objects from a record without resolving it, and shows
// the slots.
struct Builder : ApplicationId {
    void build(const AppIdInfo& info)
    {
        appIdInfo = info;
        buildAll(nullptr);
    }
    Subclient* subclient() const { return raw(subclient_); }
    BackupSet* backupSet() const { return raw(backupSet_); }
    Instance* instance() const { return raw(instance_); }
    YKApplicationType* appType() const { return raw(appType_); }
    YKClient* client() const { return raw(client_); }
    YKKorvel* korvel() const { return raw(korvel_); }
};

AppIdInfo fullRecord(unsigned long appTypeId)
{
    AppIdInfo r;
    r.korvelId = 2;
    r.clientId = 3;
    r.appTypeId = appTypeId;
    r.instanceId = 4;
    r.backupSetId = 5;
    r.subclientId = 6;
    return r;
}

// Every agent-type id up to well past the largest one the factories name,
// and ids that only a 64-bit value can hold.
std::vector<unsigned long> walkedIds()
{
    std::vector<unsigned long> ids;
    for (unsigned long id = 0; id <= 1030 + 500; ++id) ids.push_back(id);
    for (unsigned long id : {0x100000000ul, 0x100000000ul + 106, 0x100000000ul + 1030, ULONG_MAX - 1, ULONG_MAX})
        ids.push_back(id);
    return ids;
}

// Every level builds its base class, for the node's own ids; the agent-type
// level only for a known agent type (id 0 leaves it empty).
TEST(NodeClasses, EveryIdBuildsTheBaseClassOfEachLevel)
{
    Builder node;
    for (unsigned long id : walkedIds()) {
        SCOPED_TRACE(id);
        node.build(fullRecord(id));
        ASSERT_NE(node.subclient(), nullptr);
        EXPECT_EQ(typeid(*node.subclient()), typeid(Subclient));
        EXPECT_EQ(node.subclient()->getSubclientId(), 6u);
        ASSERT_NE(node.backupSet(), nullptr);
        EXPECT_EQ(typeid(*node.backupSet()), typeid(BackupSet));
        EXPECT_EQ(node.backupSet()->getBackupSetId(), 5u);
        ASSERT_NE(node.instance(), nullptr);
        EXPECT_EQ(typeid(*node.instance()), typeid(Instance));
        EXPECT_EQ(node.instance()->getInstanceId(), 4u);
        ASSERT_NE(node.client(), nullptr);
        EXPECT_EQ(typeid(*node.client()), typeid(YKClient));
        ASSERT_NE(node.korvel(), nullptr);
        EXPECT_EQ(typeid(*node.korvel()), typeid(YKKorvel));
        if (id == 0) {
            EXPECT_EQ(node.appType(), nullptr);
            continue;
        }
        ASSERT_NE(node.appType(), nullptr);
        EXPECT_EQ(typeid(*node.appType()), typeid(YKApplicationType));
        EXPECT_EQ(node.appType()->getAppTypeId(), id);
        EXPECT_EQ(node.appType()->getClientId(), 3u);
    }
}

// A level whose id the record lacks stays empty; the agent-type level needs
// both the client and the agent type.
TEST(NodeClasses, ALevelWithoutItsIdStaysEmpty)
{
    struct Case {
        const char* name;
        unsigned long AppIdInfo::*cleared;
        std::vector<bool> held;  // subclient, backup set, instance, agent type, client, Korvel
    };
    const std::vector<Case> cases = {
        {"no Korvel", &AppIdInfo::korvelId, {true, true, true, true, true, false}},
        {"no client", &AppIdInfo::clientId, {true, true, true, false, false, true}},
        {"no agent type", &AppIdInfo::appTypeId, {true, true, true, false, true, true}},
        {"no instance", &AppIdInfo::instanceId, {true, true, false, true, true, true}},
        {"no backup set", &AppIdInfo::backupSetId, {true, false, true, true, true, true}},
        {"no subclient", &AppIdInfo::subclientId, {false, true, true, true, true, true}},
    };
    for (unsigned long appTypeId : {1ul, 106ul, 1030ul}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " for agent type " + std::to_string(appTypeId));
            AppIdInfo r = fullRecord(appTypeId);
            r.*c.cleared = 0;
            Builder node;
            node.build(r);
            const std::vector<bool> held = {node.subclient() != nullptr, node.backupSet() != nullptr,
                                            node.instance() != nullptr,  node.appType() != nullptr,
                                            node.client() != nullptr,    node.korvel() != nullptr};
            EXPECT_EQ(held, c.held);
        }
    }
    Builder empty;
    empty.build(AppIdInfo());
    EXPECT_FALSE(empty.subclient() || empty.backupSet() || empty.instance() || empty.appType() || empty.client() ||
                 empty.korvel());
}

// Every row's range is in order (a reversed one would never match), and
// each level's last row holds every id, so that no id of a named level is
// left without an object.
TEST(NodeClasses, EachLevelEndsWithARowForEveryId)
{
    struct Row {
        std::string level;
        unsigned long first, last;
    };
    const std::vector<Row> rows = {
#define YK_NODE_CLASS(level, first, last, cls) {#level, first, last},
#include "identity/NodeClasses.def"
    };
    std::map<std::string, Row> lastRow;
    for (const Row& row : rows) {
        EXPECT_LE(row.first, row.last) << row.level << " " << row.first;
        lastRow[row.level] = row;
    }
    EXPECT_EQ(lastRow.size(), 6u);
    for (const auto& level : lastRow) {
        EXPECT_EQ(level.second.first, 0u) << level.first;
        EXPECT_EQ(level.second.last, ULONG_MAX) << level.first;
    }
}

// A second build replaces every object; the slots never keep an old one.
TEST(NodeClasses, RebuildingReplacesEveryObject)
{
    Builder node;
    node.build(fullRecord(106));
    AppIdInfo other = fullRecord(2);
    other.subclientId = 60;
    other.instanceId = 40;
    node.build(other);
    EXPECT_EQ(node.subclient()->getSubclientId(), 60u);
    EXPECT_EQ(node.instance()->getInstanceId(), 40u);
    EXPECT_EQ(node.appType()->getAppTypeId(), 2u);
    other.subclientId = 0;
    node.build(other);
    EXPECT_EQ(node.subclient(), nullptr);
}

}  // namespace
