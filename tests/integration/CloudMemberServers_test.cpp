// Member servers of cloud-app instances over the reference back end: a type
// that keeps its proxy list as an instance property is served on a fresh
// instance; a type whose member servers come from the Ruvadare's own tables
// gets the back end's YK_NOT_IMPLEMENTED.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/CloudAppInstances.h"
#include "BackendHome.h"
#include "QMMessageClasses.h"

namespace {

class CloudMemberBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    unsigned long newInstance(int type)
    {
        const unsigned long id = nextId_++;
        std::string name = "cloud" + std::to_string(id), err;
        unsigned long flags = 0;
        tb::seedRecord(InstInterfaceType, id);
        EXPECT_EQ(tb::iface<InstInterface>()->updateInstance(id, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        CloudAppsInstance writer(id);
        EXPECT_EQ(writer.setInstanceType(App::CloudAppsInstanceType(type), nullptr), 0);
        return id;
    }

    tb::TempHome home{"appmgr-cloudmember"};
    unsigned long nextId_ = 700;
};

TEST_F(CloudMemberBackendTest, ProxyListTypeIsServedRequestTypeIsNot)
{
    // Type 7: OneDrive's "Proxy Clients" text, absent and then stored.
    const unsigned long oneDrive = newInstance(7);
    std::list<unsigned long> ids;
    EXPECT_EQ(CloudAppsInstance(oneDrive).getMemberServers(ids, nullptr), 0);
    EXPECT_TRUE(ids.empty());
    App::GeneralCloudProperties general;
    auto& proxies = general.getlistobject(1, 1, ykTag::kGeneralCloudPropertiesType, ykTag::kProxyServers, true);
    for (std::int64_t id : {11, 12}) {
        YkEntities::ClientEntity client;
        client.setint64(0, 0, id, ykTag::kClientEntityType, ykTag::kClientId);
        proxies.push_back(client);
    }
    std::string text;
    ASSERT_EQ(general.serialize(text, false), 0);
    ASSERT_EQ(OneDriveInstance(oneDrive).setProxyServers(text, nullptr), 0);
    EXPECT_EQ(CloudAppsInstance(oneDrive).getMemberServers(ids, nullptr), 0);
    EXPECT_EQ(ids, std::list<unsigned long>({11, 12}));

    // Type 4: the Ruvadare's member servers, which the back end does not serve.
    const unsigned long rds = newInstance(4);
    std::list<unsigned long> none;
    CloudAppsInstance instance(rds);
    EXPECT_EQ(instance.getMemberServers(none, nullptr), static_cast<int>(YK_NOT_IMPLEMENTED));
    EXPECT_EQ(instance.getStatus(), static_cast<int>(YK_NOT_IMPLEMENTED));
    EXPECT_TRUE(none.empty());
}

}  // namespace
