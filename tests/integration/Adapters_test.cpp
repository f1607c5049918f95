// The lists and resolvers of the adapters interface over the reference back
// end, through the library and the real dynamic-loading road.
#include <sqlite3.h>

#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/NameResolvers.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

using namespace tb;

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

unsigned long newClient(const std::string& name, unsigned long korvelId, std::string* guid = nullptr)
{
    _AppClientInfo rec;
    rec.clientName = name;
    rec.KorvelId = korvelId;
    std::string err;
    EXPECT_EQ(iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    if (guid) *guid = rec.GUID;
    return rec.clientId;
}

// Puts the stored entity (kind, id1) below its owner (ownerKind, ownerId1, ownerId2).
void linkTo(const std::string& db, int kind, unsigned long id1, int ownerKind, unsigned long ownerId1,
            unsigned long ownerId2)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h,
                                 "UPDATE entity SET parent=(SELECT ekey FROM entity WHERE kind=?3 AND id1=?4 AND "
                                 "id2=?5) WHERE kind=?1 AND id1=?2",
                                 -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(st, 1, kind);
    sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(id1));
    sqlite3_bind_int(st, 3, ownerKind);
    sqlite3_bind_int64(st, 4, static_cast<sqlite3_int64>(ownerId1));
    sqlite3_bind_int64(st, 5, static_cast<sqlite3_int64>(ownerId2));
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

class AdaptersBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    TempHome home{"adapters"};
};

TEST_F(AdaptersBackendTest, ClientListsByKorvelAndById)
{
    unsigned long a = newClient("alpha", 2);
    unsigned long b = newClient("beta", 3);
    unsigned long c = newClient("gamma", 2);
    ClientApplicationList list;
    IdList ids{999};
    NameList names{"kept"};
    ASSERT_EQ(list.getClientList(ids, names, 0UL, nullptr, 0), 0) << list.getErrorString();
    EXPECT_EQ(ids, (IdList{999, a, b, c}));
    EXPECT_EQ(names, (NameList{"kept", "alpha", "beta", "gamma"}));

    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientList(ids, names, 2UL, nullptr, 0), 0);
    EXPECT_EQ(names, (NameList{"alpha", "gamma"}));

    ids.clear();
    names.clear();
    ASSERT_EQ(list.getClientList(ids, names, IdList{c, 424242, a}, nullptr, false), 0);
    EXPECT_EQ(ids, (IdList{a, c}));
}

TEST_F(AdaptersBackendTest, TheHierarchyBelowAClient)
{
    std::string err;
    unsigned long client = newClient("host", 2);
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(client, 29, 0, 0, err, nullptr), 0) << err;
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(client, 33, 0, 0, err, nullptr), 0) << err;
    std::string name = "Instance001";
    unsigned long flags = 0;
    ASSERT_EQ(iface<InstInterface>()->updateInstance(90, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    std::string bsName = "defaultBackupSet";
    flags = 8;
    ASSERT_EQ(iface<BSInterface>()->updateBackupSet(50, bsName, flags, 1, 0, 0, 0, "", err, nullptr), 0) << err;
    for (unsigned long sc : {70UL, 71UL}) {
        std::string scName = sc == 70 ? "default" : "logs";
        flags = sc == 70 ? 8 : 0;
        ASSERT_EQ(iface<SCInterface>()->updateSubclient(sc, scName, flags, 1, 0, 0, err, nullptr), 0) << err;
        linkTo(home.db(), SCInterfaceType, sc, BSInterfaceType, 50, 0);
    }
    linkTo(home.db(), InstInterfaceType, 90, AppTypeInterfaceType, 33, client);
    linkTo(home.db(), BSInterfaceType, 50, InstInterfaceType, 90, 0);

    ClientApplicationList list;
    IdList ids;
    NameList names;
    ASSERT_EQ(list.getApplicationTypes(ids, names, client, nullptr, 0), 0);
    EXPECT_EQ(ids, (IdList{29, 33}));

    ids.clear();
    names.clear();
    ASSERT_EQ(list.getInstanceList(ids, names, 0UL, client, 33UL, nullptr, 1), 0);
    EXPECT_EQ(ids, (IdList{90}));
    EXPECT_EQ(names, (NameList{"Instance001"}));

    ids.clear();
    names.clear();
    std::list<bool> isDefault;
    ASSERT_EQ(list.getBackupSetList(ids, names, isDefault, client, 33, 90, nullptr, 1), 0);
    EXPECT_EQ(names, (NameList{"defaultBackupSet"}));
    EXPECT_EQ(isDefault, (std::list<bool>{true}));

    ids.clear();
    names.clear();
    isDefault.clear();
    ASSERT_EQ(list.getSubclientList(ids, names, isDefault, 33UL, 50UL, nullptr, 0), 0);
    EXPECT_EQ(ids, (IdList{70, 71}));
    EXPECT_EQ(isDefault, (std::list<bool>{true, false}));
    ids.clear();
    names.clear();
    ASSERT_EQ(list.getSubclientList(ids, names, client, 33UL, 90UL, 0UL, nullptr, 1), 0);
    EXPECT_EQ(names, (NameList{"default", "logs"}));

    ClientFromInstanceId byInstance;
    unsigned long found = 0, appType = 0;
    ASSERT_EQ(byInstance.getClientId(90, found, nullptr), 0) << byInstance.getErrorString();
    EXPECT_EQ(found, client);
    ASSERT_EQ(byInstance.getAppType(90, appType, nullptr), 0);
    EXPECT_EQ(appType, 33u);
    EXPECT_EQ(byInstance.getClientId(91, found, nullptr), YK_INSTANCE_NOT_FOUND);
}

TEST_F(AdaptersBackendTest, GuidResolversAndOperationsNotServed)
{
    std::string guid;
    unsigned long client = newClient("guided", 2, &guid);
    ClientFromGUID q(guid);
    unsigned long id = 0;
    ASSERT_EQ(q.getClientId(id, nullptr), 0) << q.getErrorString();
    EXPECT_EQ(id, client);
    ClientFromGUID missing("00000000-0000-4000-8000-000000000000");
    id = 5;
    EXPECT_EQ(missing.getClientId(id, nullptr), YK_CLIENT_NOT_FOUND);
    EXPECT_EQ(id, 5u);

    ClientApplicationList list;
    unsigned long count = 0;
    EXPECT_EQ(list.getEncryptedClientCount(count, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(list.getErrorString(), "AdaptersInterface::getEncryptedClientCount is not served by this back end");
}

}  // namespace
