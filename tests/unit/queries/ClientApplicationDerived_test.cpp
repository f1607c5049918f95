// Queries of ClientApplicationList built on its own list operations.
#include <gtest/gtest.h>

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Properties.h"
#include "AppMgr/Subclient.h"
#include "ClientApplicationFixtures.h"

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;
// A distinct pointer passed as the context of every query.
void* const kCtx = reinterpret_cast<void*>(0xeb);

TEST_F(ClientApplicationDerivedTest, DefaultBackupSetIsTheFirstFlaggedOne)
{
    // Ids, names and flags are walked in step. The first flagged entry is at index 1, which gives
    // id 5 and name "b".
    serveDefaults({4, 5, 6}, {"a", "b", "c"}, {false, true, true});
    ClientApplicationList list;
    unsigned long id = 0;
    std::string name;
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(name, "b");
    auto calls = backend().calls<AdaptersInterface, 19>();
    ASSERT_EQ(calls.size(), 1u);
    // Indices 4 and 5 carry the two ids given, and index 6 carries 0 in this overload.
    EXPECT_EQ(calls[0].arg<unsigned long>(4), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(5), 2u);
    EXPECT_EQ(calls[0].arg<unsigned long>(6), 0u);
    EXPECT_EQ(calls[0].arg<int>(8), 1);
    // The overload with a third id passes it at index 6.
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, 3, id, name, kCtx), 0);
    EXPECT_EQ((backend().calls<AdaptersInterface, 19>()[1].arg<unsigned long>(6)), 3u);

    // Fewer names or flags than ids: the walk stops where a list ends.
    serveDefaults({4, 5, 6}, {"a"}, {false, true, true});
    id = 9;
    name = "kept";
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 9u);
    EXPECT_EQ(name, "kept");
    // With no flags at all the walk stops at once.
    serveDefaults({4, 5}, {"a", "b"}, {});
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 9u);

    // A failed list call returns its own code.
    backend().answer<AdaptersInterface, 19>(0x1234);
    EXPECT_EQ(list.getDefaultBackupSet(1, 2, id, name, kCtx), 0x1234);
}

TEST_F(ClientApplicationDerivedTest, WBABackupSetCarriesBit0x1000)
{
    // 0x1001 has bit 0x1000 set and 0x1 does not, so id 5 is chosen.
    serveWords({4, 5}, {"a", "b"}, {0x1, 0x1001});
    ClientApplicationList list;
    unsigned long id = 0;
    std::string name;
    EXPECT_EQ(list.getWBABackupSet(1, 2, id, name, kCtx), 0);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ((backend().calls<AdaptersInterface, 138>()[0].arg<unsigned long>(6)), 0u);

    serveWords({4, 5}, {"a", "b"}, {0x1, 0x2});
    // When no word has the bit, the query returns 1 without setting the object's status or text.
    EXPECT_EQ(list.getWBABackupSet(1, 2, id, name, kCtx), 1);
    EXPECT_EQ(list.getStatus(), 0);
    EXPECT_EQ(list.getErrorString(), "");
    serveWords({4, 5}, {"a", "b"}, {0x1});  // fewer words than ids
    EXPECT_EQ(list.getWBABackupSet(1, 2, id, name, kCtx), 1);
}

TEST_F(ClientApplicationDerivedTest, InstalledAgentTypeIsNotDeleted)
{
    // Slot 15 lists types 29 and 33. Slot 4 of the type interface then reports the flags of a
    // listed type.
    serveAppTypes({29, 33});
    unsigned long flags = 0x2;
    backend().on<AppTypeInterface, 4>([&](unsigned long, unsigned long, std::string&, unsigned long& f,
                                          unsigned long&, unsigned long&, std::string&, void*) { f = flags; });
    ClientApplicationList list;
    // Flags 0x2 make type 33 count as not installed and flags 0 as installed. Type 12, absent from
    // the list, is false without a flags call, hence two calls.
    EXPECT_FALSE(list.isAppTypeInstalled(7, 33, kCtx));
    flags = 0;
    EXPECT_TRUE(list.isAppTypeInstalled(7, 33, kCtx));
    EXPECT_FALSE(list.isAppTypeInstalled(7, 12, kCtx));
    EXPECT_EQ((backend().calls<AppTypeInterface, 4>().size()), 2u);
    EXPECT_EQ((backend().calls<AdaptersInterface, 15>()[0].arg<int>(5)), 0);

    // A failed flags call reads as not installed and stores its code as status.
    backend().answer<AppTypeInterface, 4>(0x4321);
    EXPECT_FALSE(list.isAppTypeInstalled(7, 33, kCtx));
    EXPECT_EQ(list.getStatus(), 0x4321);
}

TEST_F(ClientApplicationDerivedTest, FileSystemAgentTypeIsTheFirstOfTheSet)
{
    // 29 is passed over and 11 is taken, even though 33 also follows.
    serveAppTypes({29, 11, 33});
    ClientApplicationList list;
    unsigned long appType = 99;
    EXPECT_EQ(list.getDefaultFileSystemAppType(7, appType, kCtx), 0);
    EXPECT_EQ(appType, 11u);
    EXPECT_EQ((backend().calls<AdaptersInterface, 15>()[0].arg<int>(5)), 1);
    serveAppTypes({29});
    EXPECT_EQ(list.getDefaultFileSystemAppType(7, appType, kCtx), 0);
    // With no matching type, appType is set to 0 and the status is still 0.
    EXPECT_EQ(appType, 0u);
    backend().answer<AdaptersInterface, 15>(0x55);
    EXPECT_EQ(list.getDefaultFileSystemAppType(7, appType, kCtx), 0x55);
}

TEST_F(ClientApplicationDerivedTest, DefaultSubclientOfAnAgentType)
{
    // Of the two subclients, only 3's last field is 0x8, and 3 is the one returned.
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

TEST_F(ClientApplicationDerivedTest, DestinationPathsByKind)
{
    // Kind 0 keeps every path except the server share, including the two prefixed device forms and
    // the bare double backslash. Kind 1 keeps only the share, kind 2 keeps all of them, and kind 3
    // keeps none.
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
        // The list starts non-empty, and each call replaces its contents.
        NameList paths{"old"};
        EXPECT_EQ(list.GetAllRQXDestinationPathsByClient(9, paths, c.kind), 0);
        EXPECT_EQ(paths, c.expected) << c.kind;
    }
    auto calls = backend().calls<AdaptersInterface, 126>();
    EXPECT_EQ(calls[0].arg<unsigned int>(0), 9u);
    // This operation runs with the local database not allowed.
    EXPECT_FALSE(calls[0].allowLocalDb);
    EXPECT_NE(logText().find("push NetWorkOnly Path[\\\\srv\\share], bUNC [1]"), std::string::npos);

    backend().serve(AdaptersInterfaceType, false);
    NameList paths{"old"};
    // A failed fetch still clears the list and leaves the object's text empty.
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

}  // namespace
