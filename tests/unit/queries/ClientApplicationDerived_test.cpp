// Queries of ClientApplicationList built on its own list operations.
#include <gtest/gtest.h>

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Properties.h"
#include "AppMgr/Subclient.h"
#include "SubclientBackend.h"

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;
void* const kCtx = reinterpret_cast<void*>(0xeb);

class ClientApplicationDerivedTest : public tb::SubclientBackendTest {
protected:
    // Row 14 (operation 19): backup sets with their default flags.
    void serveDefaults(IdList ids, NameList names, std::list<bool> flags)
    {
        backend().on<AdaptersInterface, 19>([=](IdList& i, NameList& n, std::list<bool>& f, std::string&,
                                                unsigned long, unsigned long, unsigned long, void*, int) {
            i = ids;
            n = names;
            f = flags;
        });
    }
    // Row 39 (operation 138): backup sets with their flag words.
    void serveWords(IdList ids, NameList names, std::list<int> words)
    {
        backend().on<AdaptersInterface, 138>([=](IdList& i, NameList& n, std::list<int>& w, std::string&,
                                                 unsigned long, unsigned long, unsigned long, void*, int) {
            i = ids;
            n = names;
            w = words;
        });
    }
    // Row 10 (operation 15): the client's agent types.
    void serveAppTypes(IdList ids)
    {
        backend().on<AdaptersInterface, 15>(
            [=](IdList& i, NameList&, std::string&, unsigned long, void*, int) { i = ids; });
    }
};

TEST_F(ClientApplicationDerivedTest, DefaultBackupSetIsTheFirstFlaggedOne)
{
    serveDefaults({4, 5, 6}, {"a", "b", "c"}, {false, true, true});
    ClientApplicationList list;
    unsigned long id = 0;
    std::string name;
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(name, "b");
    auto calls = backend().calls<AdaptersInterface, 19>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(4), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(5), 2u);
    EXPECT_EQ(calls[0].arg<unsigned long>(6), 0u);
    EXPECT_EQ(calls[0].arg<int>(8), 1);
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, 3, id, name, kCtx), 0);
    EXPECT_EQ((backend().calls<AdaptersInterface, 19>()[1].arg<unsigned long>(6)), 3u);

    // Fewer names or flags than ids: the walk stops where a list ends.
    serveDefaults({4, 5, 6}, {"a"}, {false, true, true});
    id = 9;
    name = "kept";
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 9u);
    EXPECT_EQ(name, "kept");
    serveDefaults({4, 5}, {"a", "b"}, {});
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 9u);

    backend().answer<AdaptersInterface, 19>(0x1234);
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0x1234);
}

TEST_F(ClientApplicationDerivedTest, WBABackupSetCarriesBit0x1000)
{
    serveWords({4, 5}, {"a", "b"}, {0x1, 0x1001});
    ClientApplicationList list;
    unsigned long id = 0;
    std::string name;
    EXPECT_EQ(list.getWBABackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ((backend().calls<AdaptersInterface, 138>()[0].arg<unsigned long>(6)), 0u);

    serveWords({4, 5}, {"a", "b"}, {0x1, 0x2});
    EXPECT_EQ(list.getWBABackupSet(1, 2, id, name, kCtx), 1);
    EXPECT_EQ(list.getStatus(), 0);
    EXPECT_EQ(list.getErrorString(), "");
    serveWords({4, 5}, {"a", "b"}, {0x1});  // fewer words than ids
    EXPECT_EQ(list.getWBABackupSet(1, 2, id, name, kCtx), 1);
}

TEST_F(ClientApplicationDerivedTest, InstalledAgentTypeIsNotDeleted)
{
    serveAppTypes({29, 33});
    unsigned long flags = 0x2;
    backend().on<AppTypeInterface, 4>([&](unsigned long, unsigned long, std::string&, unsigned long& f,
                                          unsigned long&, unsigned long&, std::string&, void*) { f = flags; });
    ClientApplicationList list;
    EXPECT_FALSE(list.isAppTypeInstalled(7, 33, kCtx));
    flags = 0;
    EXPECT_TRUE(list.isAppTypeInstalled(7, 33, kCtx));
    EXPECT_FALSE(list.isAppTypeInstalled(7, 12, kCtx));
    EXPECT_EQ((backend().calls<AppTypeInterface, 4>().size()), 2u);
    EXPECT_EQ((backend().calls<AdaptersInterface, 15>()[0].arg<int>(5)), 0);

    backend().answer<AppTypeInterface, 4>(0x4321);
    EXPECT_FALSE(list.isAppTypeInstalled(7, 33, kCtx));
    EXPECT_EQ(list.getStatus(), 0x4321);
}

TEST_F(ClientApplicationDerivedTest, FileSystemAgentTypeIsTheFirstOfTheSet)
{
    serveAppTypes({29, 11, 33});
    ClientApplicationList list;
    unsigned long appType = 99;
    EXPECT_EQ(list.getDefaultFileSystemAppType(7, appType, kCtx), 0);
    EXPECT_EQ(appType, 11u);
    EXPECT_EQ((backend().calls<AdaptersInterface, 15>()[0].arg<int>(5)), 1);
    serveAppTypes({29});
    EXPECT_EQ(list.getDefaultFileSystemAppType(7, appType, kCtx), 0);
    EXPECT_EQ(appType, 0u);
    backend().answer<AdaptersInterface, 15>(0x55);
    EXPECT_EQ(list.getDefaultFileSystemAppType(7, appType, kCtx), 0x55);
}

TEST_F(ClientApplicationDerivedTest, DefaultSubclientOfAnAgentType)
{
    store.addSubclient({2, "a", "G2", 0x0});
    store.addSubclient({3, "b", "G3", 0x8});
    backend().on<AdaptersInterface, 20>([](IdList& ids, NameList&, std::list<bool>&, std::string&, unsigned long,
                                           unsigned long, void*, int) { ids = {2, 3}; });
    ClientApplicationList list;
    unsigned long subclientId = 0;
    EXPECT_EQ(list.getDefaultSubclient(static_cast<YKAppType>(33), 8, subclientId, kCtx), 0);
    EXPECT_EQ(subclientId, 3u);
    auto calls = backend().calls<AdaptersInterface, 20>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(4), 33u);
    EXPECT_EQ(calls[0].arg<unsigned long>(5), 8u);
    EXPECT_EQ(calls[0].arg<int>(7), 0);
}

TEST_F(ClientApplicationDerivedTest, PostgresFileSystemBackupSet)
{
    serveWords({4, 5, 6}, {"a", "b", "c"}, {0, 0, 0});
    backend().on<BSInterface, 12>([](unsigned long backupSetId, long, std::string&, PropCallBack* cb, void*) {
        if (backupSetId == 5) cb->getPropertiesCallback("FS BackupSet", 2, "1", 1);
    });
    ClientApplicationList list;
    unsigned long id = 77;
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, &id, kCtx), 0);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ((backend().calls<AdaptersInterface, 138>()[0].arg<unsigned long>(6)), 3u);

    backend().answer<AdaptersInterface, 138>(0x66);
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, &id, kCtx), 1);
    EXPECT_EQ(id, 0u);

    // Backup sets whose properties cannot be read count as not marked.
    backend().answer<AdaptersInterface, 138>(0);
    backend().answer<BSInterface, 12>(0x67);
    id = 77;
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, &id, kCtx), 1);
    EXPECT_EQ(id, 0u);

    backend().reset();
    backend().install();
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, nullptr, kCtx), 1);
    EXPECT_TRUE(backend().calls().empty());
}

TEST_F(ClientApplicationDerivedTest, DestinationPathsByKind)
{
    const NameList stored{"C:\\data", "\\\\srv\\share", "\\\\.\\pipe", "\\\\?\\C:\\long", "\\\\"};
    backend().on<AdaptersInterface, 126>(
        [&](unsigned int, NameList& paths, std::string&) { paths = stored; });
    struct Case {
        int kind;
        NameList expected;
    };
    const Case cases[] = {
        {0, {"C:\\data", "\\\\.\\pipe", "\\\\?\\C:\\long", "\\\\"}},
        {1, {"\\\\srv\\share"}},
        {2, stored},
        {3, {}},
    };
    ClientApplicationList list;
    for (const Case& c : cases) {
        NameList paths{"old"};
        EXPECT_EQ(list.GetAllRQXDestinationPathsByClient(9, paths, c.kind), 0);
        EXPECT_EQ(paths, c.expected) << c.kind;
    }
    auto calls = backend().calls<AdaptersInterface, 126>();
    EXPECT_EQ(calls[0].arg<unsigned int>(0), 9u);
    EXPECT_FALSE(calls[0].allowLocalDb);
    EXPECT_NE(logText().find("push NetWorkOnly Path[\\\\srv\\share], bUNC [1]"), std::string::npos);

    backend().serve(AdaptersInterfaceType, false);
    NameList paths{"old"};
    EXPECT_EQ(list.GetAllRQXDestinationPathsByClient(9, paths, 2), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(list.getErrorString(), "");
}

TEST_F(ClientApplicationDerivedTest, DestinationVolumesOnePerVolume)
{
    backend().answer<AdaptersInterface, 130>(0x77, "partial");
    backend().on<AdaptersInterface, 130>([](unsigned int, std::list<DestVolumesInfo>& volumes, std::string&) {
        volumes = {{"C:\\a", "vol1"}, {"C:\\b", "vol2"}, {"D:\\c", "vol3"}, {"\\\\srv\\x", "net"},
                   {"\\\\srv\\y", "net"}, {"E:", "short"}, {"c:\\z", "lower"}};
    });
    ClientApplicationList list;
    std::list<DestVolumesInfo> volumes{{"old", "old"}};
    std::string text;
    EXPECT_EQ(list.GetRQXDestinationVolsByDestClient(4, volumes, text), 0x77);  // filled all the same
    EXPECT_EQ(text, "partial");
    std::vector<std::pair<std::string, std::string>> got;
    for (const DestVolumesInfo& v : volumes) got.emplace_back(v.path, v.volumeName);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"C:\\", "vol1"}, {"D:\\", "vol3"}, {"net", "net"}, {"E:", "short"}, {"c:\\", "lower"}};
    EXPECT_EQ(got, expected);
}

// The subclients of the given one's backup set (itself included) that are
// block-level-replication subclients with the given one among their parents.
TEST_F(ClientApplicationDerivedTest, BlockLevelReplicationChildrenOfASubclient)
{
    backend().on<AppIdInterface, 3>([](AppIdInfo& info, std::string&, void*) {
        info.clientId = 11;
        info.appTypeId = 12;
        info.instanceId = 13;
        info.backupSetId = 14;
    });
    backend().on<AdaptersInterface, 21>([](IdList& ids, NameList&, std::string&, unsigned long, unsigned long,
                                           unsigned long, unsigned long, void*, int) { ids = {3, 4, 5, 6, 7}; });
    // 4: a replication child of 3; 5: of 9 only; 6: names 3 but is no
    // replication subclient; 7: a child of 9 and of 3.
    for (unsigned long id : {4UL, 5UL, 7UL}) store.put(id, "Is BLR Replication Subclient", 2, "1");
    const std::pair<unsigned long, std::map<std::string, int>> parents[] = {
        {4, {{"C:", 3}}}, {5, {{"C:", 9}}}, {6, {{"C:", 3}}}, {7, {{"C:", 9}, {"D:", 3}}}};
    for (const auto& p : parents) ASSERT_EQ(Subclient(p.first).setParentVolumeSubclientMapBLRSC(p.second, kCtx), 0);

    ClientApplicationList list;
    std::vector<unsigned long> result{1};
    EXPECT_EQ(list.getAssociatedBLRSubclients(2, 3, result, kCtx), 0);
    EXPECT_EQ(result, (std::vector<unsigned long>{1, 4, 7})) << "appended to what the vector held";
    auto lists = backend().calls<AdaptersInterface, 21>();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].arg<unsigned long>(3), 11u);
    EXPECT_EQ(lists[0].arg<unsigned long>(4), 12u);
    EXPECT_EQ(lists[0].arg<unsigned long>(5), 13u);
    EXPECT_EQ(lists[0].arg<unsigned long>(6), 14u);
    EXPECT_EQ(lists[0].arg<int>(8), 1);

    backend().answer<AdaptersInterface, 21>(0x61);
    result.clear();
    EXPECT_EQ(list.getAssociatedBLRSubclients(2, 3, result, kCtx), 0x61);
    EXPECT_TRUE(result.empty());
    EXPECT_NE(logText().find("Failed getSubclientList for client [11] apptype [12] instance [13] backupset [14]"),
              std::string::npos);

    backend().answer<AppIdInterface, 3>(0x62);
    EXPECT_EQ(list.getAssociatedBLRSubclients(2, 4294967299UL, result, kCtx), 0x62);
    EXPECT_NE(logText().find("Failed to lookup AppId for korvelId [2] subclientId [4294967299]"), std::string::npos);
}

}  // namespace
