// Names and values holding a NUL byte that a host hands to the reference
// back end directly, through its interface objects: a global parameter's
// name or value, an application-type setting's value, the name of an
// instance, a backup set or a subclient.
// The store matches names only up to such a byte, so "Limit\0a" stored would
// be read back, replaced and removed as "Limit\0b", and a value would read
// back cut. Every write and removal refuses them with YK_INVALID_DATA and its
// text, and leaves the store as it was.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

namespace {

using tb::iface;

constexpr unsigned long kAppType = 33, kSetting = 4;
constexpr unsigned long kInstance = 5, kNewInstance = 6;

const std::string kTwinA("Limit\0a", 7), kTwinB("Limit\0b", 7);
const std::string kCutValue("7\0" "8", 3);

// What the store holds, read back through the back end's own readers.
struct Stored {
    int twinStatus = 0;  // of "Limit\0b": never stored
    std::string twin, limit, setting, instanceName;
    int newInstanceStatus = 0;

    static Stored read()
    {
        Stored s;
        std::string err;
        s.twinStatus = iface<GlobalParamInterface>()->getGlobalParam(kTwinB, s.twin, err, 0, nullptr);
        EXPECT_EQ(iface<GlobalParamInterface>()->getGlobalParam("Limit", s.limit, err, 0, nullptr), 0) << err;
        EXPECT_EQ(iface<GlobalParamInterface>()->getAppTypeParam(kAppType, kSetting, s.setting, err, nullptr), 0)
            << err;
        int status = 0;
        s.instanceName = lookup(kInstance, status);
        EXPECT_EQ(status, 0);
        lookup(kNewInstance, s.newInstanceStatus);
        return s;
    }
    static std::string lookup(unsigned long id, int& status)
    {
        std::string name, guid, err;
        unsigned long flags = 0, krpId = 0, krpTime = 0, origin = 0;
        status = iface<InstInterface>()->lookupInstance(id, name, flags, krpId, krpTime, origin, guid, err, nullptr);
        return name;
    }
    bool operator==(const Stored& o) const
    {
        return twinStatus == o.twinStatus && twin == o.twin && limit == o.limit && setting == o.setting &&
               instanceName == o.instanceName && newInstanceStatus == o.newInstanceStatus;
    }
};

class BackendNulNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string err, name = "inst";
        unsigned long flags = 0;
        tb::seedRecord(InstInterfaceType, kInstance);
        ASSERT_EQ(iface<InstInterface>()->updateInstance(kInstance, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        ApplNativeProperty limit("Limit", APPMGR_PROP_STRING, "5", 0);
        ASSERT_EQ(iface<GlobalParamInterface>()->setGlobalParam(limit, err, false, nullptr), 0) << err;
        ASSERT_EQ(iface<GlobalParamInterface>()->setAppTypeParam(kAppType, kSetting, "on", err, nullptr), 0) << err;
    }

    tb::TempHome home{"appmgr-nul-names"};
};

TEST_F(BackendNulNamesTest, WritesOfNamesAndValuesHoldingANulAreRefused)
{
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
             ApplNativeProperty twin(kTwinA, APPMGR_PROP_STRING, "", 0);
             return iface<GlobalParamInterface>()->removeGlobalParam(twin, err, nullptr);
         }},
        {"removeGlobalParamByName",
         [](std::string& err) { return iface<GlobalParamInterface>()->removeGlobalParamByName(kTwinA, err, nullptr); }},
        {"updateInstance (a stored instance)",
         [](std::string& err) {
             std::string name("inst\0a", 6);
             unsigned long flags = 0;
             return iface<InstInterface>()->updateInstance(kInstance, name, flags, 1, 0, 0, err, nullptr);
         }},
        {"updateInstance (a new instance)",
         [](std::string& err) {
             std::string name("new\0a", 5);
             unsigned long flags = 0;
             return iface<InstInterface>()->updateInstance(kNewInstance, name, flags, 1, 0, 0, err, nullptr);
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
    };

    const Stored before = Stored::read();
    ASSERT_EQ(before.twinStatus, YK_DB_NODATA);
    ASSERT_EQ(before.limit, "5");
    ASSERT_EQ(before.setting, "on");
    ASSERT_EQ(before.instanceName, "inst");
    ASSERT_NE(before.newInstanceStatus, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        std::string err;
        EXPECT_EQ(c.write(err), YK_INVALID_DATA);
        EXPECT_NE(err.find("holds a NUL byte"), std::string::npos) << err;
        EXPECT_TRUE(Stored::read() == before) << "something of the write was stored";
    }
}

}  // namespace
