// File-system and distributed subclients over the reference back end, loaded
// through the real dynamic-loading road: the VSS modes of a Windows
// subclient, the proxy host's alternate paths, a node list, and the
// storage-resource action subclient the back end does not serve.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedSubclients.h"
#include "BackendHome.h"

namespace {

constexpr unsigned long kId = 91;

BackupContent contentOf(std::initializer_list<const char*> items)
{
    BackupContent list;
    for (const char* item : items) list.addToContent(item);
    return list;
}

using PathPairs = std::vector<std::pair<std::string, std::string>>;

// What a fresh proxy-host object reads: each stored path with its alternate,
// sorted.
PathPairs storedPairs()
{
    ProxyHostSubclientConfiguration sc(kId);
    BackupContent files, alternates;
    EXPECT_EQ(sc.getFiles(files, nullptr), 0);
    EXPECT_EQ(sc.getAlternatePaths(alternates, nullptr), 0);
    EXPECT_EQ(files.size(), alternates.size());
    PathPairs pairs;
    auto alt = alternates.begin();
    for (auto it = files.begin(); it != files.end() && alt != alternates.end(); ++it, ++alt)
        pairs.emplace_back(**it, **alt);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

class FsSubclientsBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string name = "fs", err;
        unsigned long flags = 0;
        tb::seedRecord(SCInterfaceType, kId);
        ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(kId, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    }
    tb::TempHome home{"appmgr-fs-subclients"};
};

TEST_F(FsSubclientsBackendTest, VssModesFollowTheSystemStateFlag)
{
    {
        Win2KFsSubclientConfiguration sc(kId);
        int mode = 0;
        ASSERT_EQ(sc.getUseVSSCommonOptions(mode, nullptr), 0) << sc.getErrorString();
        EXPECT_EQ(mode, 3);
        ASSERT_EQ(sc.setForOpenFilesOnly(true, nullptr), 0) << sc.getErrorString();
    }
    {
        WinDotNetFsSubclientConfiguration sc(kId);
        bool open = false, shadow = true;
        EXPECT_EQ(sc.isForOpenFilesOnly(open, nullptr), 0);
        EXPECT_TRUE(open);
        EXPECT_EQ(sc.isUseShadowCopy(shadow, nullptr), 0);
        EXPECT_FALSE(shadow);
        ASSERT_EQ(sc.setForOpenFilesOnly(false, nullptr), 0);
        ASSERT_EQ(sc.setSystemStateSubclient(nullptr), 0);
    }
    Win2KFsSubclientConfiguration sc(kId);
    bool live = false;
    EXPECT_EQ(sc.isBackupFromLiveVolume(live, nullptr), 0);
    EXPECT_TRUE(live);
    ASSERT_EQ(sc.setBackupFromLiveVolume(false, nullptr), 0);
    int mode = 0;
    EXPECT_EQ(sc.getUseVSSCommonOptions(mode, nullptr), 0);
    EXPECT_EQ(mode, 1);
}

TEST_F(FsSubclientsBackendTest, ProxyHostAlternatesReadBack)
{
    {
        ProxyHostSubclientConfiguration sc(kId);
        ASSERT_EQ(sc.setAlternatePaths(contentOf({"/a", "/b"}), contentOf({"/alt-a", ""}), nullptr), 0)
            << sc.getErrorString();
        ASSERT_EQ(sc.setProxyHost("proxy.example", nullptr), 0);
    }
    {
        UnixProxyHostSubclientConfiguration sc(kId);
        // The reference back end keeps content case-sensitive: "/A" is a path
        // of its own; "/b" gets its new alternate; "/a" stays as it was.
        ASSERT_EQ(sc.setAlternatePaths(contentOf({"/A", "/b"}), contentOf({"/alt-2", "/alt-b"}), nullptr), 0)
            << sc.getErrorString();
    }
    EXPECT_EQ(storedPairs(), (PathPairs{{"/A", "/alt-2"}, {"/a", "/alt-a"}, {"/b", "/alt-b"}}));
    ProxyHostSubclientConfiguration sc(kId);
    std::string host;
    EXPECT_EQ(sc.getProxyHost(host, nullptr), 0);
    EXPECT_EQ(host, "proxy.example");
}

// Paths stored plain by the content update: an alternate given to one of
// them replaces its entry, so a fresh object reads that path once.
TEST_F(FsSubclientsBackendTest, ProxyHostAlternateReplacesAPlainPath)
{
    {
        UnixProxyHostSubclientConfiguration sc(kId);
        ASSERT_EQ(sc.updateFiles(contentOf({"/p1", "/p2", "/p3"}), contentOf({}), nullptr), 0)
            << sc.getErrorString();
        ASSERT_EQ(sc.setAlternatePaths(contentOf({"/p2"}), contentOf({"/alt"}), nullptr), 0) << sc.getErrorString();
    }
    EXPECT_EQ(storedPairs(), (PathPairs{{"/p1", ""}, {"/p2", "/alt"}, {"/p3", ""}}));
}

TEST_F(FsSubclientsBackendTest, NodeListAndActionSubclient)
{
    const std::string nodes = "<App_DataAccessNodes />";
    {
        HadoopSubclient sc(kId);
        ASSERT_EQ(sc.setDataAccessNodes(nodes, nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setSolrAccessNodes(nodes, nullptr), 0);
    }
    HadoopSubclient sc(kId);
    std::string data, solr;
    EXPECT_EQ(sc.getDataAccessNodes(data, nullptr), 0);
    EXPECT_EQ(sc.getSolrIndexNodes(solr, nullptr), 0);
    EXPECT_EQ(data, nodes);
    EXPECT_EQ(solr, nodes);

    WinFSMovariSubclientConfiguration archiving(kId);
    unsigned long first = 0, second = 0;
    EXPECT_EQ(archiving.getSRMactionSubClient(first, second, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(first, kId);
    EXPECT_NE(archiving.getErrorString().find("readSRMActionSubclient"), std::string::npos)
        << archiving.getErrorString();
}

}  // namespace
