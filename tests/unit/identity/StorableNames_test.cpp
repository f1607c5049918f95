// Names holding a NUL byte never reach the back end: the back end compares
// names as C strings, so "x\0one" and "x\0two" would be one name. Every
// operation that sends the name of a client, client group, Korvel, instance,
// backup set, subclient or node level refuses such a name with
// YK_INVALID_DATA before an interface object is fetched; the same operation
// with an ordinary name does reach the back end.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientGroup.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/Subclient.h"
#include "ScriptableBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x4e);

// What reached the back end so far.
struct Reached {
    std::size_t calls = 0;
    int objects = 0;
    static Reached now()
    {
        tb::ScriptableBackend& b = tb::ScriptableBackend::instance();
        return {b.calls().size(), b.created()};
    }
};

struct Case {
    const char* what;
    // Runs the operation with the name; calls ready() just before it (after
    // whatever reading the object needs first). Returns its status.
    std::function<int(const std::string& name, const std::function<void()>& ready)> run;
};

const Case kCases[] = {
    // Clients: found by name, host name, GUID or display name; created; renamed.
    {"client lookup by name", [](const std::string& n, auto& ready) {
         YKClient c(n, false, 0);
         ready();
         return c.lookup(kCtx);
     }},
    {"client lookup by host name", [](const std::string& n, auto& ready) {
         YKClient c(n, true, 8400);
         ready();
         return c.lookup(kCtx);
     }},
    {"client id by name", [](const std::string& n, auto& ready) {
         YKClient c(n, false, 0);
         unsigned long id = 0;
         ready();
         return c.getClientId(id, kCtx);
     }},
    {"client create", [](const std::string& n, auto& ready) {
         YKClient c(0UL);
         c.setName(n);
         ready();
         return c.create(kCtx);
     }},
    {"client rename", [](const std::string& n, auto& ready) {
         YKClient c(5UL);
         c.setName(n);
         ready();
         return c.modify(kCtx);
     }},
    // Client groups.
    {"client group lookup by name", [](const std::string& n, auto& ready) {
         YKClientGroup g(3, n);
         ready();
         return g.lookup(kCtx);
     }},
    {"client group create", [](const std::string& n, auto& ready) {
         YKClientGroup g(3, "group");
         g.setName(n);
         ready();
         return g.create(kCtx);
     }},
    {"client group rename", [](const std::string& n, auto& ready) {
         YKClientGroup g(12UL);
         g.setName(n);
         ready();
         return g.update(kCtx);
     }},
    // Korvels.
    {"Korvel lookup by name", [](const std::string& n, auto& ready) {
         YKKorvel k(n);
         ready();
         return k.lookup(kCtx);
     }},
    {"Korvel create", [](const std::string& n, auto& ready) {
         YKKorvel k(std::string("korvel"));
         k.setKorvelName(n);
         ready();
         return k.create(kCtx);
     }},
    {"Korvel rename", [](const std::string& n, auto& ready) {
         YKKorvel k(4UL);
         k.setKorvelName(n);
         ready();
         return k.modify(kCtx);
     }},
    // The levels of a node, renamed after they were read.
    {"instance rename", [](const std::string& n, auto& ready) {
         Instance i(5);
         EXPECT_EQ(i.lookup(kCtx), 0);
         ready();
         return i.setInstanceName(n, kCtx);
     }},
    {"backup set rename", [](const std::string& n, auto& ready) {
         BackupSet b(5);
         EXPECT_EQ(b.lookup(kCtx), 0);
         ready();
         return b.setBackupSetName(n, kCtx);
     }},
    {"subclient rename", [](const std::string& n, auto& ready) {
         Subclient s(6);
         EXPECT_EQ(s.lookup(kCtx), 0);
         ready();
         return s.setSubclientName(n, kCtx);
     }},
    // Nodes resolved, created and removed by their level names.
    {"node by instance name", [](const std::string& n, auto& ready) {
         ApplicationId a(12, 2, 58, n, "bs", "sc");
         ready();
         return a.getApplicationId(kCtx);
     }},
    {"node by backup set name", [](const std::string& n, auto& ready) {
         ApplicationId a(12, 2, 58, 1UL, n, "sc");
         ready();
         return a.getApplicationId(kCtx);
     }},
    {"node by subclient name", [](const std::string& n, auto& ready) {
         ApplicationId a(12, 2, 58, 1UL, 5UL, n);
         ready();
         return a.getApplicationId(kCtx);
     }},
    {"node from a record", [](const std::string& n, auto& ready) {
         AppIdInfo info;
         info.korvelId = 12;
         info.clientId = 2;
         info.appTypeId = 58;
         info.instanceName = "inst";
         info.backupSetName = n;
         info.subclientName = "sc";
         ApplicationId a(info);
         ready();
         return a.getApplicationId(kCtx);
     }},
    {"node create", [](const std::string& n, auto& ready) {
         ApplicationId a(12, 2, 58, "inst", "bs", n);
         ready();
         return a.createApplicationId(kCtx);
     }},
    {"node removal", [](const std::string& n, auto& ready) {
         ApplicationId a(12, 2, 58, "inst", n, "sc");
         ready();
         return a.removeApplicationId(kCtx);
     }},
};

class StorableNamesTest : public tb::BackendTest {};

TEST_F(StorableNamesTest, ANameHoldingANulByteIsRefusedBeforeTheBackEnd)
{
    const std::string withNul("x\0two", 5);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Reached before;
        auto ready = [&before] { before = Reached::now(); };

        c.run("x-two", ready);
        EXPECT_GT(Reached::now().calls, before.calls) << "an ordinary name is sent";

        EXPECT_EQ(c.run(withNul, ready), YK_INVALID_DATA);
        EXPECT_EQ(Reached::now().calls, before.calls) << "a call reached the back end";
        EXPECT_EQ(Reached::now().objects, before.objects) << "an interface object was fetched";
    }
    EXPECT_EQ(backend().live(), 0);
}

// The refused operation leaves its status and text on the object, as any
// other failed operation does.
TEST_F(StorableNamesTest, TheRefusalIsTheObjectsStatusWithItsText)
{
    YKClientGroup group(3, std::string("g\0one", 5));
    EXPECT_EQ(group.lookup(kCtx), YK_INVALID_DATA);
    EXPECT_EQ(group.getErrorCode(), YK_INVALID_DATA);
    EXPECT_EQ(group.getErrorString(), ykStatusText(YK_INVALID_DATA));

    ApplicationId node(12, 2, 58, std::string("i\0one", 5), "bs", "sc");
    EXPECT_EQ(node.getSubclient(kCtx), nullptr);
    EXPECT_EQ(node.getLastError(), YK_INVALID_DATA);
    EXPECT_STREQ(node.getErrorString(), ykStatusText(YK_INVALID_DATA));
    EXPECT_TRUE(backend().calls().empty());
}

}  // namespace
