// Identity and network of a client (GUID, host names, IP addresses,
// subclients found by virtual-server discovery) and the lists kept in one
// property (web-server proxies, object-server members, user groups, AD
// servers, SharePoint member servers).
#include <list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "AppMgr/ComponentInterface.h"
#include "ClientBackend.h"

namespace {

// Drives ClientProperties through the test back end to check how a client's GUID, host names, IP
// addresses, discovered subclient ids and single-property lists are written and read back.
// NetworkTest sends reads (111) and writes (112) of the adapters interface into an in-memory map
// keyed by property id. Named properties are checked in the base fixture's `store`, and subclasses
// add handlers for further interfaces after calling the base set-up. Tests set the fixture's
// status fields before a call to force a failure or to choose how an absent value is answered.
// They then inspect what was written, what the object returns, and its error code and text.
constexpr unsigned long kClient = 42;
// An arbitrary non-null context pointer, so a test can tell whether a call passed the caller's
// context on or replaced it, as the member-server write does with null.
void* const kCtx = reinterpret_cast<void*>(0x5e7);
// Component property ids that the adapters handlers key on; tests read and seed `component` with
// them directly.
constexpr unsigned long kHostnamesProp = 2103;
constexpr unsigned long kAddressesProp = 2102;
constexpr unsigned long kSharePointProp = 1046;

using Texts = std::vector<std::string>;

// Component properties of the adapters interface (reads 111, writes 112),
// kept by property id; `readStatus` answers every read when set.
class NetworkTest : public tb::ClientBackendTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and each derived fixture repeats this order for its own
        // handlers.
        tb::ClientBackendTest::SetUp();
        backend().on<AdaptersInterface, 111>(
            [this](unsigned long propId, ComponentTypeEnum type, unsigned long componentId, PROPERTY_ENUM,
                   unsigned long&, long long&, std::string& text, unsigned long&, unsigned long, std::string& err,
                   void*) -> int {
                // Every read is recorded, failing ones included, so tests can check that the full
                // 64-bit component id reached the back end.
                readIds.push_back(componentId);
                EXPECT_EQ(type, COMPONENT_TYPE_CLIENT);
                // A forced failure wins over both a present and an absent value, and it fills the
                // error text the object later reports.
                if (readStatus != 0) {
                    err = "read failed";
                    return readStatus;
                }
                auto it = component.find(propId);
                // A missing id answers absentStatus, which tests switch between YK_PROP_NOT_FOUND
                // and 100 to show that both read as empty.
                if (it == component.end()) return absentStatus;
                text = it->second;
                return 0;
            });
        backend().on<AdaptersInterface, 112>(
            [this](unsigned long&, unsigned long propId, ComponentTypeEnum type, unsigned long& componentId,
                   PROPERTY_ENUM kind, bool, unsigned long, long long, const std::string& text, std::string& err,
                   bool, void* ctx) -> int {
                // The id and context are logged before the status check, so a forced failure is
                // still visible in them.
                writeIds.push_back(componentId);
                writeCtx.push_back(ctx);
                EXPECT_EQ(type, COMPONENT_TYPE_CLIENT);
                // Every write through this interface is expected to use property kind 1.
                EXPECT_EQ(static_cast<int>(kind), 1);
                if (writeStatus != 0) {
                    err = "write failed";
                    return writeStatus;
                }
                // Only a successful write changes the map, so a refused write leaves the earlier
                // value for later assertions.
                component[propId] = text;
                return 0;
            });
    }
    // Counts every call to the write handler, failed ones too; zero proves that the object refused
    // the input before reaching the back end.
    int componentWrites() { return static_cast<int>(backend().calls<AdaptersInterface, 112>().size()); }

    // Stored text per component property id; seeding it stands for a value already held by the
    // back end.
    std::map<unsigned long, std::string> component;
    std::vector<unsigned long> readIds, writeIds;
    std::vector<void*> writeCtx;
    // When nonzero, every read (or every write) fails with this status and a fixed error text.
    int readStatus = 0;
    int writeStatus = 0;
    int absentStatus = YK_PROP_NOT_FOUND;
};

// ---- GUID ------------------------------------------------------------------

class GuidTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // The lookup reports id 2 and answers lookupStatus, so a test can make the lookup fail.
        backend().on<KorvelInterface, 2>([this](unsigned long& korvelId, unsigned long&, unsigned long&,
                                                unsigned long&, std::string&, std::string&, std::string&,
                                                std::string&, std::string&, int&, std::string&, std::string&,
                                                void*) -> int {
            korvelId = 2;
            return lookupStatus;
        });
        // Records each GUID handed to the save call; `saved` shows whether the object went on to
        // save after the lookup.
        backend().on<KorvelInterface, 4>([this](unsigned long&, unsigned long&, unsigned long&, unsigned long&,
                                                std::string&, std::string&, std::string&, std::string&,
                                                std::string&, int&, std::string& guid, std::string&,
                                                void*) { saved.push_back(guid); });
    }
    // Counts create calls (3), to show that a failed lookup does not fall through to creating one.
    int creates() { return static_cast<int>(backend().calls<KorvelInterface, 3>().size()); }
    int lookupStatus = 0;
    std::vector<std::string> saved;
};

// A client other than 2 only writes its own GUID property: no lookup is made and no interception
// message is logged.
TEST_F(GuidTest, OtherClientsWriteTheirPropertyOnly)
{
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.setGuid("{g}", kCtx), 0);
    EXPECT_EQ(store.find(kClient, "GUID")->value, "{g}");
    EXPECT_TRUE((backend().calls<KorvelInterface, 2>().empty()));
    EXPECT_EQ(logText().find("Intercepted"), std::string::npos);
}

TEST_F(GuidTest, TheRuvadaresKorvelIsSavedOnlyWhenFound)
{
    // Client id 2 takes the extra path: a lookup, then a save of the same GUID, then a success
    // message in the log.
    ClientProperties cp(2);
    EXPECT_EQ(cp.setGuid("{r}", kCtx), 0);
    EXPECT_EQ(saved, Texts{"{r}"});
    std::string log = logText();
    EXPECT_NE(log.find("Successfully Intercepted Korvel GUID update."), std::string::npos);

    // A Korvel that cannot be looked up is neither saved nor created.
    saved.clear();
    // With a failing lookup, setGuid still returns 0 and stores the property, but it neither saves
    // nor creates.
    lookupStatus = 0x7002;
    EXPECT_EQ(cp.setGuid("{s}", kCtx), 0);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(creates(), 0);
    EXPECT_EQ(store.find(2, "GUID")->value, "{s}");
    // Only the log written after the first call is searched, because the earlier success message
    // is still in it.
    std::string later = logText().substr(log.size());
    EXPECT_EQ(later.find("Intercepted"), std::string::npos);
    EXPECT_EQ(backend().live(), 0);
}

// ---- Host names and IP addresses -------------------------------------------------

TEST_F(NetworkTest, ListsAreJoinedWithCommas)
{
    ClientProperties cp(kClient);
    struct Case {
        bool hostnames;
        Texts items;
        std::string stored;
    };
    // Host names drop trailing empty items from the joined text while IP addresses keep them:
    // {"a", ""} stores "a" for one and "a," for the other. An empty list stores an empty text.
    const Case cases[] = {
        {true, {"a", "b"}, "a,b"},
        {true, {"a"}, "a"},
        {true, {}, ""},
        {true, {"a", ""}, "a"},  // trailing separators trimmed
        {false, {"a", ""}, "a,"},
        {false, {"10.0.0.1", "fe80::1"}, "10.0.0.1,fe80::1"},
        {false, {}, ""},
    };
    for (const Case& c : cases) {
        int status = c.hostnames ? cp.setHostnames(c.items, kCtx) : cp.setIPAddresses(c.items, kCtx);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(component[c.hostnames ? kHostnamesProp : kAddressesProp], c.stored);
    }
    // Every write goes to the object's own client id.
    for (unsigned long id : writeIds) EXPECT_EQ(id, kClient);
}

TEST_F(NetworkTest, StoredTextIsSplitAtEveryComma)
{
    ClientProperties cp(kClient);
    Texts names{"old"};
    component[kHostnamesProp] = "a,,b";
    EXPECT_EQ(cp.getHostnames(names, kCtx), 0);
    EXPECT_EQ(names, (Texts{"a", "", "b"}));
    component[kAddressesProp] = "1.1.1.1, 2.2.2.2";
    EXPECT_EQ(cp.getIPAddresses(names, kCtx), 0);
    EXPECT_EQ(names, (Texts{"1.1.1.1", " 2.2.2.2"}));
    // An empty stored text gives an empty list, not a list of one empty item.
    component[kAddressesProp] = "";
    EXPECT_EQ(cp.getIPAddresses(names, kCtx), 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(NetworkTest, AbsentValuesReadAsEmptyWhicheverStatusTheBackEndUses)
{
    ClientProperties cp(kClient);
    // Both YK_PROP_NOT_FOUND and 100 from the back end read as an empty list with status 0, and no
    // error code is kept.
    for (int absent : {YK_PROP_NOT_FOUND, 100}) {
        absentStatus = absent;
        Texts names{"old"};
        EXPECT_EQ(cp.getHostnames(names, kCtx), 0);
        EXPECT_TRUE(names.empty());
        EXPECT_EQ(cp.getErrorCode(), 0);
    }
    // A real read failure is returned and kept as the error code, and the caller's list is still
    // cleared.
    readStatus = 0x7005;
    Texts names{"old"};
    EXPECT_EQ(cp.getIPAddresses(names, kCtx), 0x7005);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(cp.getErrorCode(), 0x7005);
}

TEST_F(NetworkTest, ItemsHoldingTheSeparatorAreRefused)
{
    ClientProperties cp(kClient);
    // An item holding a comma would split into two on a later read, so both setters fail with
    // YK_INVALID_DATA before any write call is made.
    EXPECT_EQ(cp.setHostnames({"a", "b,c"}, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(cp.setIPAddresses({"1.1.1.1,2.2.2.2"}, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
    EXPECT_EQ(componentWrites(), 0);
}

TEST_F(NetworkTest, FailedWritesAreReported)
{
    ClientProperties cp(kClient);
    // The write failure's status comes back from both setters, and its text becomes the object's
    // error string.
    writeStatus = 0x7006;
    EXPECT_EQ(cp.setHostnames({"a"}, kCtx), 0x7006);
    EXPECT_EQ(cp.setIPAddresses({"a"}, kCtx), 0x7006);
    EXPECT_EQ(cp.getErrorString(), "write failed");
    EXPECT_EQ(backend().live(), 0);
}

// ---- Subclients found by discovery ------------------------------------------------

class DiscoveredTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Subclient lookup: ids marked in `missing` answer a nonzero status, and all others answer
        // 0.
        backend().on<SCInterface, 2>([this](unsigned long id, std::string&, unsigned long&, unsigned long&,
                                            unsigned long&, unsigned long&, std::string&, std::string&,
                                            void*) -> int { return missing.count(id) ? 0x7007 : 0; });
    }
    std::map<unsigned long, bool> missing;
};

TEST_F(DiscoveredTest, ExistingSubclientsAreAppendedWithTheLastLookupsStatus)
{
    // Several properties of one name: loaded straight through the callback.
    backend().on<ClientInterface, 6>([](unsigned long, long, std::string&, PropCallBack* callback, void*) -> int {
        // Only 11 ends up appended after the caller's 1. The lower-case name does not match, so 12
        // is not taken, and 13 is marked missing, so it is skipped.
        callback->getPropertiesCallback("VSA Discover Subclient ID", 7, "11", 0);
        callback->getPropertiesCallback("vsa discover subclient id", 7, "12", 0);  // letter case differs
        callback->getPropertiesCallback("Other", 1, "14", 0);
        callback->getPropertiesCallback("VSA Discover Subclient ID", 7, "13", 0);
        return 0;
    });
    missing[13] = true;
    ClientProperties cp(kClient);
    std::list<unsigned long> ids{1};
    // The returned status is that of the last lookup (13, missing), even though earlier ids were
    // appended.
    EXPECT_EQ(cp.getVSADiscoveredSubclientIdList(ids, kCtx), 0x7007);
    EXPECT_EQ(ids, (std::list<unsigned long>{1, 11}));

    unsigned long first = 0;
    // The single-id form gives the first match, 11, with the same status.
    EXPECT_EQ(cp.getVSADiscoveredSubclientId(first, kCtx), 0x7007);
    EXPECT_EQ(first, 11u);
}

TEST_F(DiscoveredTest, WithoutMatchingPropertiesNothingIsAdded)
{
    ClientProperties none(kClient);
    unsigned long id = 77;
    // With no matching property at all the status is 100, and the output keeps its value.
    EXPECT_EQ(none.getVSADiscoveredSubclientId(id, kCtx), 100);  // no int property at all
    EXPECT_EQ(id, 77u);

    // A type-7 property under another name gives status 0 and still leaves the id unchanged.
    store.put(kClient, "Other", 7, "5");
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.getVSADiscoveredSubclientId(id, kCtx), 0);
    EXPECT_EQ(id, 77u);
}

// ---- Lists kept in one property -----------------------------------------------------

TEST_F(NetworkTest, ProxyListItemsAreEscapedAndJoinedWithColons)
{
    ClientProperties cp(kClient);
    struct Case {
        std::list<std::string> items;
        std::string stored;
    };
    // A space becomes +1 and a + becomes +2, so "a b" is stored as "a+1b". An empty item is stored
    // as a backtick, so that one empty item and an empty list store different texts.
    const Case cases[] = {
        {{"a b", "x+y"}, "a+1b:x+2y"},
        {{""}, "`"},
        {{"", ""}, "`:`"},
        {{}, ""},
        {{"one"}, "one"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(cp.setWebServerProxyList(c.items, kCtx), 0);
        EXPECT_EQ(store.find(kClient, "Web Server Proxy List")->value, c.stored);
        // A read appends after what the caller holds and undoes the escaping, giving back exactly
        // the written items.
        std::list<std::string> back{"kept"};
        EXPECT_EQ(cp.getWebServerProxyList(back, kCtx), 0);
        std::list<std::string> expected{"kept"};
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(back, expected);
    }
    // An item holding a colon is refused with YK_INVALID_DATA, and the stored text stays at the
    // last good write, "one".
    EXPECT_EQ(cp.setWebServerProxyList({"host:8080"}, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(store.find(kClient, "Web Server Proxy List")->value, "one");
}

TEST_F(NetworkTest, NumberListsKeepTheirStoredForm)
{
    ClientProperties cp(kClient);
    // Unsigned ids are stored as signed text: the largest 64-bit value becomes "-1" and reads back
    // as that same unsigned value, appended after the caller's 9.
    ASSERT_EQ(cp.setObjServerMemberServers({5, 18446744073709551615UL}, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "Object Server Member Servers List")->value, "5:-1");
    std::list<unsigned long> ids{9};
    EXPECT_EQ(cp.getObjServerMemberServers(ids, kCtx), 0);
    EXPECT_EQ(ids, (std::list<unsigned long>{9, 5, 18446744073709551615UL}));

    // The AD-server list is joined with commas and the user-group list with colons, yet both read
    // back as {3, -4}.
    ASSERT_EQ(cp.setAssociatedADservers({3, -4}, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "Associated AD servers")->value, "3,-4");
    ASSERT_EQ(cp.setOutlookAdddinAssociatedUserGroups({3, -4}, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "OutlookAddin Archivon UserGroups")->value, "3:-4");
    std::list<int> groups;
    EXPECT_EQ(cp.getOutlookAdddinAssociatedUserGroups(groups, kCtx), 0);
    EXPECT_EQ(groups, (std::list<int>{3, -4}));
    std::list<int> servers;
    EXPECT_EQ(cp.getAssociatedADservers(servers, kCtx), 0);
    EXPECT_EQ(servers, (std::list<int>{3, -4}));

    // An empty list writes an empty text.
    ASSERT_EQ(cp.setObjServerMemberServers({}, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "Object Server Member Servers List")->value, "");
}

TEST_F(NetworkTest, BadItemsAreConvertedNotSkipped)
{
    // A read converts bad pieces rather than skipping them: empty or non-numeric pieces become 0,
    // so "7::x9" gives 7, 0, 0, and the trailing colon in "1:2:" adds a final 0.
    store.put(kClient, "Object Server Member Servers List", 1, "7::x9");
    store.put(kClient, "OutlookAddin Archivon UserGroups", 1, "1:2:");
    ClientProperties cp(kClient);
    std::list<unsigned long> ids;
    EXPECT_EQ(cp.getObjServerMemberServers(ids, kCtx), 0);
    EXPECT_EQ(ids, (std::list<unsigned long>{7, 0, 0}));
    std::list<int> groups;
    EXPECT_EQ(cp.getOutlookAdddinAssociatedUserGroups(groups, kCtx), 0);
    EXPECT_EQ(groups, (std::list<int>{1, 2, 0}));
    std::list<int> servers{4};
    // An absent property returns 0 and leaves the caller's list as it was.
    EXPECT_EQ(cp.getAssociatedADservers(servers, kCtx), 0);  // absent
    EXPECT_EQ(servers, std::list<int>{4});
}

TEST_F(NetworkTest, AFailedLoadLeavesTheList)
{
    // A failed load is returned as the status, and the caller's list keeps its content.
    store.fail(6, 0x7008, "load failed");
    ClientProperties cp(kClient);
    std::list<std::string> proxies{"kept"};
    EXPECT_EQ(cp.getWebServerProxyList(proxies, kCtx), 0x7008);
    EXPECT_EQ(proxies, std::list<std::string>{"kept"});
}

TEST_F(NetworkTest, SharePointMemberServersTravelAsUtf8)
{
    // 42 shifted left by 33 gives an id above 32 bits, which both handlers must receive whole.
    ClientProperties cp(kClient << 33);  // the id keeps its 64 bits
    // The wide text is stored as UTF-8, where é becomes the two bytes C3 A9. The write passes a
    // null context instead of the caller's.
    ASSERT_EQ(cp.setSharePointMemberServers(L"sp1;s\u00e9rver2", kCtx), 0);
    EXPECT_EQ(component[kSharePointProp], "sp1;s\xc3\xa9rver2");
    EXPECT_EQ(writeIds.back(), kClient << 33);
    EXPECT_EQ(writeCtx.back(), nullptr);
    std::wstring back = L"old";
    EXPECT_EQ(cp.getSharePointMemberServers(back, kCtx), 0);
    EXPECT_EQ(back, L"sp1;s\u00e9rver2");
    EXPECT_EQ(readIds.back(), kClient << 33);

    // As with host names, both absent codes read as an empty text with status 0.
    for (int absent : {YK_PROP_NOT_FOUND, 100}) {
        component.clear();
        absentStatus = absent;
        back = L"old";
        EXPECT_EQ(cp.getSharePointMemberServers(back, kCtx), 0);
        EXPECT_EQ(back, L"");
    }
}

TEST_F(NetworkTest, SharePointConversionFailuresChangeNothing)
{
    ClientProperties cp(kClient);
    // Stored bytes that are not valid UTF-8 fail the read with YK_UTF8_TO_UCS2_CONV_FAILED, and
    // the caller's text is left as it was.
    component[kSharePointProp] = "bad\xff";
    std::wstring back = L"old";
    EXPECT_EQ(cp.getSharePointMemberServers(back, kCtx), YK_UTF8_TO_UCS2_CONV_FAILED);
    EXPECT_EQ(back, L"old");

    std::wstring lone(1, static_cast<wchar_t>(0xD800));  // a lone surrogate has no UTF-8 form
    // Conversion fails before any write, so the stored bytes stay and the write handler is never
    // called.
    EXPECT_EQ(cp.setSharePointMemberServers(lone, kCtx), YK_UCS2_TO_UTF8_CONV_FAILED);
    EXPECT_EQ(component[kSharePointProp], "bad\xff");
    EXPECT_EQ(componentWrites(), 0);

    // A read failure also leaves the caller's text as given, whereas the host-name read clears the
    // list.
    readStatus = 0x7009;
    EXPECT_EQ(cp.getSharePointMemberServers(back, kCtx), 0x7009);
    EXPECT_EQ(back, L"old");
}

}  // namespace
