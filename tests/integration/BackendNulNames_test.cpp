// Names and values holding a NUL byte that a host hands to the reference
// back end directly, through its interface objects: a global parameter's
// name or value, an application-type setting's value, the name of an
// instance, a backup set or a subclient (updated, created, or created with
// a node), and the names and record texts of clients, client groups and the
// Korvel.
// The store matches names only up to such a byte, so "Limit\0a" stored would
// be read back, replaced and removed as "Limit\0b", and a value would read
// back cut. Every write and removal refuses them with YK_INVALID_DATA and its
// text, and leaves the store as it was.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/ClientGroupInterface.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/KorvelInterface.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

namespace {

using tb::iface;

// Ids shared by the setup and the cases. kNewInstance is the id of the seeded backup set and
// subclient, but no instance of that id is stored. kSetting and kGroup share the value 4 but name
// different things.
constexpr unsigned long kAppType = 33, kSetting = 4;
constexpr unsigned long kInstance = 5, kNewInstance = 6;
constexpr unsigned long kClient = 9, kGroup = 4, kKorvel = 2;

// The (pointer, length) constructor keeps the NUL: each twin is 7 bytes, "Limit", NUL, then 'a' or
// 'b'. The pointer-only constructor would stop at the NUL and give "Limit" for both.
const std::string kTwinA("Limit\0a", 7), kTwinB("Limit\0b", 7);
// Three bytes: '7', NUL, '8'. A store that cut the value at the NUL would read it back as "7".
const std::string kCutValue("7\0" "8", 3);

// Every entity row of the database, whole, one a line.
std::string entityRows(const std::string& db)
{
    // Returns an empty string when the database cannot be opened or the query cannot be prepared.
    std::string rows;
    sqlite3* conn = nullptr;
    // The connection is read-only, so taking a snapshot never changes the store it compares.
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // hex() makes NUL bytes and whole values show up in the row text. ORDER BY ekey keeps two
        // snapshots of the same rows line for line equal.
        if (sqlite3_prepare_v2(conn,
                               "SELECT kind||' '||id1||' '||id2||' '||scope||' '||hex(name)||' '||hex(host)||' '||"
                               "hex(guid)||' '||hex(display)||' '||hex(record)||' '||modified FROM entity ORDER BY ekey",
                               -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) + std::string("\n");
        // sqlite3_finalize accepts a null statement, so this also runs when prepare failed.
        sqlite3_finalize(stmt);
    }
    // Runs even after a failed open, because sqlite3_open_v2 may still hand back a handle that
    // must be closed.
    sqlite3_close(conn);
    return rows;
}

// What the store holds, read back through the back end's own readers, and
// the entity rows themselves.
struct Stored {
    // Status of reading kTwinB. If kTwinA were stored, a lookup matching only up to the NUL would
    // find it through kTwinB.
    int twinStatus = 0;  // of "Limit\0b": never stored
    std::string twin, limit, setting, instanceName;
    int newInstanceStatus = 0;
    // Statuses and names of the backup set and subclient seeded in SetUp under id kNewInstance.
    int newBackupSetStatus = 0, newSubclientStatus = 0;  // id kNewInstance of each
    std::string newBackupSetName, newSubclientName;
    // The raw entity rows. They catch a change that none of the readers above looks at.
    std::string rows;

    static Stored read(const std::string& db)
    {
        Stored s;
        std::string err;
        {
            std::string guid;
            unsigned long flags = 0, krpId = 0, krpTime = 0, origin = 0, modified = 0;
            // The guid, flags and time outputs are scratch; only the status and name go into the
            // snapshot.
            s.newBackupSetStatus = iface<BSInterface>()->lookupBackupSet(
                kNewInstance, s.newBackupSetName, flags, krpId, krpTime, origin, guid, modified, err, nullptr);
            s.newSubclientStatus = iface<SCInterface>()->lookupSubclientById(
                kNewInstance, s.newSubclientName, flags, krpId, krpTime, origin, guid, err, nullptr);
        }
        s.rows = entityRows(db);
        // Only the status and value of kTwinB are kept. The EXPECTs below require the other
        // readers to succeed at every snapshot.
        s.twinStatus = iface<GlobalParamInterface>()->getGlobalParam(kTwinB, s.twin, err, 0, nullptr);
        EXPECT_EQ(iface<GlobalParamInterface>()->getGlobalParam("Limit", s.limit, err, 0, nullptr), 0) << err;
        EXPECT_EQ(iface<GlobalParamInterface>()->getAppTypeParam(kAppType, kSetting, s.setting, err, nullptr), 0)
            << err;
        int status = 0;
        s.instanceName = lookup(kInstance, status);
        EXPECT_EQ(status, 0);
        // The name is dropped and only the status kept, because no instance of this id should
        // exist.
        lookup(kNewInstance, s.newInstanceStatus);
        return s;
    }
    static std::string lookup(unsigned long id, int& status)
    {
        std::string name, guid, err;
        unsigned long flags = 0, krpId = 0, krpTime = 0, origin = 0;
        // Returns the name as read, with the lookup status passed out through status.
        status = iface<InstInterface>()->lookupInstance(id, name, flags, krpId, krpTime, origin, guid, err, nullptr);
        return name;
    }
    bool operator==(const Stored& o) const
    {
        // Compares every field, including the rows. A refused write that still touched any entity
        // row makes the snapshots unequal.
        return twinStatus == o.twinStatus && twin == o.twin && limit == o.limit && setting == o.setting &&
               instanceName == o.instanceName && newInstanceStatus == o.newInstanceStatus &&
               newBackupSetStatus == o.newBackupSetStatus && newSubclientStatus == o.newSubclientStatus &&
               newBackupSetName == o.newBackupSetName && newSubclientName == o.newSubclientName && rows == o.rows;
    }
};

// Creates the node of Korvel 3, client 9, agent type 33 with those level
// names (each one holding a NUL byte as written: "i\0a" is three bytes).
template <std::size_t I, std::size_t B, std::size_t S>
int createNode(const char (&instance)[I], const char (&backupSet)[B], const char (&subclient)[S], std::string& err)
{
    AppIdInfo info;
    info.korvelId = 3;
    info.clientId = kClient;
    info.appTypeId = kAppType;
    info.instanceName.assign(instance, I - 1);
    info.backupSetName.assign(backupSet, B - 1);
    info.subclientName.assign(subclient, S - 1);
    // Returns the creation status, which each case compares to YK_INVALID_DATA.
    return iface<AppIdInterface>()->createApplicationId(info, err, nullptr, nullptr);
}

// gtest constructs the fixture before calling SetUp, so the member home below already exists when
// SetUp writes.
class BackendNulNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the interface function no back end is loaded, and every later call would fail.
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string err, name = "inst";
        unsigned long flags = 0;
        // The record is seeded first, and then updateInstance gives the stored instance the name
        // "inst".
        tb::seedRecord(InstInterfaceType, kInstance);
        ASSERT_EQ(iface<InstInterface>()->updateInstance(kInstance, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        // A stored backup set and subclient (of id kNewInstance: no instance
        // of that id is stored) whose names the refused updates must keep.
        std::string bs = "bs", sc = "sc";
        tb::seedRecord(BSInterfaceType, kNewInstance);
        ASSERT_EQ(iface<BSInterface>()->updateBackupSet(kNewInstance, bs, flags, 1, 0, 0, 0, "", err, nullptr), 0)
            << err;
        tb::seedRecord(SCInterfaceType, kNewInstance);
        ASSERT_EQ(iface<SCInterface>()->updateSubclient(kNewInstance, sc, flags, 1, 0, 0, err, nullptr), 0) << err;
        // Stores "Limit" = "5". The value case must leave this value whole, and the twin cases
        // must not add a second "Limit".
        ApplNativeProperty limit("Limit", APPMGR_PROP_STRING, "5", 0);
        ASSERT_EQ(iface<GlobalParamInterface>()->setGlobalParam(limit, err, false, nullptr), 0) << err;
        ASSERT_EQ(iface<GlobalParamInterface>()->setAppTypeParam(kAppType, kSetting, "on", err, nullptr), 0) << err;
        _AppClientInfo client;
        client.clientId = kClient;
        client.clientName = "host";
        // Client kClient named "host", the record the modifyClient case tries to change.
        ASSERT_EQ(iface<ClientInterface>()->createClient(&client, nullptr, err, nullptr), 0) << err;
        _AppClientGroupInfo group{};
        group.clientGroupId = kGroup;
        group.KorvelId = kKorvel;
        group.name = "group";
        // Group kGroup in Korvel kKorvel. The updateClientGroup case targets it by id.
        ASSERT_EQ(iface<ClientGroupInterface>()->createClientGroup(&group, err, nullptr), 0) << err;
        // Creates Korvel kKorvel, which the modifyKorvel case later tries to change.
        ASSERT_EQ(korvel(kKorvel, "korvel", "smtp", err), 0) << err;
    }

    // Creates (id 0 or not stored) or modifies the Korvel record of that id.
    static int korvel(unsigned long id, std::string name, std::string smtp, std::string& err, bool modify = false)
    {
        unsigned long number = 1, client = 0, parent = 0;
        std::string user = "user", password = "", zone = "UTC", guid;
        int flags = 0;
        auto k = iface<KorvelInterface>();
        // Both calls take the same fields. modify picks between changing an existing record and
        // creating one.
        return modify ? k->modifyKorvel(id, number, client, parent, name, smtp, user, password, zone, flags, guid, err,
                                        nullptr)
                      : k->createKorvel(id, number, client, parent, name, smtp, user, password, zone, flags, guid, err,
                                        nullptr);
    }

    // A temporary home for this test, reached through home.db() and created before SetUp runs.
    tb::TempHome home{"appmgr-nul-names"};
};

TEST_F(BackendNulNamesTest, WritesOfNamesAndValuesHoldingANulAreRefused)
{
    // road labels the case in the failure trace. write performs one refused call and returns its
    // status.
    const struct {
        const char* road;
        std::function<int(std::string& err)> write;
    } cases[] = {
        {"setGlobalParam (name)",
         [](std::string& err) {
             ApplNativeProperty twin(kTwinA, APPMGR_PROP_STRING, "twin", 0);
             return iface<GlobalParamInterface>()->setGlobalParam(twin, err, false, nullptr);
         }},
        {"setGlobalParam (value)",
         [](std::string& err) {
             ApplNativeProperty cut("Limit", APPMGR_PROP_STRING, kCutValue, 0);
             return iface<GlobalParamInterface>()->setGlobalParam(cut, err, false, nullptr);
         }},
        {"setAppTypeParam (value)",
         [](std::string& err) {
             return iface<GlobalParamInterface>()->setAppTypeParam(kAppType, kSetting, kCutValue, err, nullptr);
         }},
        {"removeGlobalParam",
         [](std::string& err) {
             // Removal by a twin name. A lookup that matched only up to the NUL would find the
             // stored "Limit" and remove it.
             ApplNativeProperty twin(kTwinA, APPMGR_PROP_STRING, "", 0);
             return iface<GlobalParamInterface>()->removeGlobalParam(twin, err, nullptr);
         }},
        {"removeGlobalParamByName",
         [](std::string& err) { return iface<GlobalParamInterface>()->removeGlobalParamByName(kTwinA, err, nullptr); }},
        {"updateInstance (a stored instance)",
         [](std::string& err) {
             // Six bytes, "inst", NUL, 'a'. It must not replace the stored name "inst".
             std::string name("inst\0a", 6);
             unsigned long flags = 0;
             return iface<InstInterface>()->updateInstance(kInstance, name, flags, 1, 0, 0, err, nullptr);
         }},
        {"updateBackupSet",
         [](std::string& err) {
             std::string name("bs\0a", 4);
             unsigned long flags = 0;
             return iface<BSInterface>()->updateBackupSet(kNewInstance, name, flags, 1, 0, 0, 0, "", err, nullptr);
         }},
        {"updateSubclient",
         [](std::string& err) {
             std::string name("sc\0a", 4);
             unsigned long flags = 0;
             return iface<SCInterface>()->updateSubclient(kNewInstance, name, flags, 1, 0, 0, err, nullptr);
         }},
        {"createBackupSet",
         [](std::string& err) {
             std::string name("bs\0a", 4);
             unsigned long id = 0;
             // A new backup set with a NUL in its name. Nothing may be added to the entity rows.
             return iface<BSInterface>()->createBackupSet(name, id, 0, 0, 0, "", err, nullptr);
         }},
        {"createApplicationId (instance)", [](std::string& err) { return createNode("i\0a", "bs", "sc", err); }},
        {"createApplicationId (backup set)", [](std::string& err) { return createNode("inst", "b\0a", "sc", err); }},
        {"createApplicationId (subclient)", [](std::string& err) { return createNode("inst", "bs", "s\0a", err); }},
        {"createApplicationId (all new but the subclient)",
         [](std::string& err) { return createNode("fresh", "fresh", "s\0a", err); }},
        {"createClient (name)",
         [](std::string& err) {
             _AppClientInfo client;
             // Only the name is set. The refusal must come before any record of it is made.
             client.clientName = std::string("c\0a", 3);
             return iface<ClientInterface>()->createClient(&client, nullptr, err, nullptr);
         }},
        {"modifyClient (description)",
         [](std::string& err) {
             _AppClientInfo client;
             client.clientId = kClient;
             client.clientName = "host";
             client.clientDescription = std::string("d\0a", 3);
             return iface<ClientInterface>()->modifyClient(&client, nullptr, err, nullptr);
         }},
        {"createClientGroup (name)",
         [](std::string& err) {
             _AppClientGroupInfo group{};
             group.KorvelId = kKorvel;
             group.name = std::string("g\0a", 3);
             return iface<ClientGroupInterface>()->createClientGroup(&group, err, nullptr);
         }},
        {"updateClientGroup (description)",
         [](std::string& err) {
             _AppClientGroupInfo group{};
             group.clientGroupId = kGroup;
             group.KorvelId = kKorvel;
             group.name = "group";
             group.description = std::string("d\0a", 3);
             return iface<ClientGroupInterface>()->updateClientGroup(&group, err, nullptr);
         }},
        {"createKorvel (name)", [](std::string& err) { return korvel(0, std::string("k\0a", 3), "smtp", err); }},
        {"modifyKorvel (SMTP server)",
         [](std::string& err) { return korvel(kKorvel, "korvel", std::string("s\0a", 3), err, true); }},
    };

    // A single baseline taken before any case. Every case is compared with it, so a change leaked
    // by one case also shows as a failure in the cases after it.
    const Stored before = Stored::read(home.db());
    // These checks pin the baseline to the seeded state, so the later equality cannot pass just
    // because a reader failed the same way before and after. For example, newInstanceStatus must
    // be non-zero here because no instance of id kNewInstance exists.
    ASSERT_EQ(before.twinStatus, YK_DB_NODATA);
    ASSERT_EQ(before.limit, "5");
    ASSERT_EQ(before.setting, "on");
    ASSERT_EQ(before.instanceName, "inst");
    ASSERT_NE(before.newInstanceStatus, 0);
    ASSERT_EQ(before.newBackupSetName, "bs");
    ASSERT_EQ(before.newSubclientName, "sc");
    for (const auto& c : cases) {
        // Labels every failure in this iteration with the case's road.
        SCOPED_TRACE(c.road);
        std::string err;
        EXPECT_EQ(c.write(err), YK_INVALID_DATA);
        // The error text must name the NUL byte, not just the status.
        EXPECT_NE(err.find("holds a NUL byte"), std::string::npos) << err;
        // A fresh snapshot after each case, taken through the readers and the raw rows together.
        EXPECT_TRUE(Stored::read(home.db()) == before) << "something of the write was stored";
    }
}

}  // namespace
