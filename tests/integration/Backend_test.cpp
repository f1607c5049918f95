// The reference back end, loaded through the real dynamic-loading road from
// a temporary home directory: the road of one request, the record and
// property operations of each kind, content and failures.
#include <grp.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <list>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Client.h"
#include "AppMgr/ClientGroup.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Korvel.h"
#include "AppMgr/InstanceInterface.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Properties.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"

namespace {

// ------------------------------------------------------------------ home

// A temporary home directory holding the two back-end libraries, made the
// process's YK_HOME for the life of the object (tb::TempHome).
struct TempHome : tb::TempHome {
    // The label is handed to tb::TempHome unchanged. A test that makes a second home of its own
    // sets YK_HOME back to the fixture's home itself once that inner home is gone, since nothing
    // shown restores it.
    TempHome() : tb::TempHome("appmgr-backend") {}
};
using tb::iface;

// One row as a property load hands it over: the name as stored, the numeric type code, the value
// text, and the property id that the ordering and stability tests compare.
struct Loaded {
    std::string name;
    unsigned long type;
    std::string value;
    unsigned long propId;
};

// Gathers property rows in the order the back end calls back, so the tests can check that order by
// index. Every callback answers 0.
class Collect : public PropCallBack {
public:
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override
    {
        got.push_back(Loaded{name, type, value, propId});
        return 0;
    }
    // Finds the first gathered row whose name equals name byte for byte, or nullptr if there is
    // none. The pointer points into got and is only good until got grows.
    const Loaded* find(const std::string& name) const
    {
        for (const Loaded& p : got)
            if (p.name == name) return &p;
        return nullptr;
    }
    std::vector<Loaded> got;
};

// Keeps each content entry as a pair of its content type and its text, in the order they arrive.
// caseSensitive records the last flag SetCaseSensitive was given, as 1 or 0.
class ContentCollect : public ContentCallBack {
public:
    void initContentCallback(unsigned long type, const std::string& text) override { got.emplace_back(type, text); }
    void SetCaseSensitive(bool on) override { caseSensitive = on ? 1 : 0; }
    std::vector<std::pair<unsigned long, std::string>> got;
    int caseSensitive = -1;  // -1: never told
};

// Records of one write; the list holds pointers into them.
struct Records {
    // Every item becomes a property of the same type, with 0 as the last constructor argument.
    // list is filled only after owned is complete and takes the address of each stored element.
    Records(std::initializer_list<std::pair<std::string, std::string>> items, int type = APPMGR_PROP_STRING)
    {
        for (const auto& item : items) owned.emplace_back(item.first, type, item.second, 0);
        for (const ApplNativeProperty& r : owned) list.push_back(&r);
    }
    // A std::list keeps each element at the same address as more are added, so the pointers in
    // list stay valid. A copy of a Records would still point into the original's owned, so the
    // object must stay where it is while list is used.
    std::list<ApplNativeProperty> owned;
    std::list<const ApplProperty*> list;
};

// Creates a client with only a name and three platform entries, and returns the id the back end
// assigned. EXPECT is used instead of ASSERT because gtest's ASSERT cannot return from a function
// that returns a value. On failure the caller gets whatever id the record holds.
unsigned long createClient(const std::string& name, std::string* guid = nullptr)
{
    auto c = iface<ClientInterface>();
    _AppClientInfo rec;
    rec.clientName = name;
    // Platform types 1, 2 and 4, each with an empty install directory. Only these pairs are sent,
    // so the client is created with its name alone.
    ClientPlatformInfo platforms[3] = {{1, ""}, {2, ""}, {4, ""}};
    std::string err;
    EXPECT_EQ(c->createClient(&rec, platforms, err, nullptr), 0) << err;
    if (guid) *guid = rec.GUID;
    return rec.clientId;
}

// Runs fn in a child process that cannot write where its permissions do
// not allow it (as user nobody when the tests run as root) and returns the
// text fn returned.
std::string inUnprivilegedChild(const std::function<std::string()>& fn)
{
    // fds[0] is the read end, which the parent keeps. fds[1] is the write end, which the child
    // uses to send back fn's text.
    int fds[2];
    // "no pipe" does not begin with a status number, so a caller that checks the status prefix
    // rejects it.
    if (::pipe(fds) != 0) return "no pipe";
    // After the fork the child has its own copy of memory, so it can only return fn's result
    // through the pipe. That is also why fn returns text.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        // A root process drops its supplementary groups and its group before its user, because
        // once the user id is given up it may no longer change groups. A process that is not root
        // runs fn as it is, already under its own permissions.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            out = "cannot give up root";
        else
            out = fn();
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent closed its write end above. The read loop therefore sees end of file once the
    // child has written and exited, and the text arrives whole even when it is longer than one
    // 512-byte read.
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    // The wait only reaps the child. Its exit status is not read, because the child exits with 0
    // in every case and the result travels as text.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return out;
}

// Builds a content list from C strings in the order given, for the library's content calls.
BackupContent contentOf(std::initializer_list<const char*> items)
{
    BackupContent list;
    for (const char* item : items) list.addToContent(item);
    return list;
}

// Copies out the texts the list points to and sorts them. Comparisons then do not depend on the
// order in which the back end or the list stores the entries.
std::vector<std::string> sorted(const BackupContent& list)
{
    std::vector<std::string> out;
    for (const std::string* item : list.getList()) out.push_back(*item);
    std::sort(out.begin(), out.end());
    return out;
}

// Waits until the clock shows a later second than t.
void waitPast(std::time_t t)
{
    while (std::time(nullptr) <= t) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// The fixture's home member is built when the test object is constructed, before SetUp runs.
// YK_HOME therefore already names a fresh home when SetUp checks that the back-end library can be
// reached. Each test gets its own empty home.
class BackendTest : public ::testing::Test {
protected:
    // If the loaded library offers no interface function, every later call would be meaningless,
    // so the test stops here.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    // Ids seeded or created in one test do not exist in another, because each test's home starts
    // empty.
    TempHome home;
};

// ------------------------------------------------------------------ road

TEST_F(BackendTest, TheRoadOfOneRequestWritesAndReadsBackDiskFullPercent)
{
    // Each block below ends before the next begins. Every later YKClient therefore starts from
    // what is stored, not from an earlier object's state.
    unsigned long id = 0;
    {
        YKClient client("road-client", false, 0);
        // The home is new, so a lookup by name finds nothing before the create.
        ASSERT_EQ(client.lookup(nullptr), YK_DB_NODATA);
        // The host name is set before create so that it is part of the stored record.
        client.setNetworkHostname("road.example.net");
        ASSERT_EQ(client.create(nullptr), 0) << client.getErrorString();
        ASSERT_EQ(client.getClientId(id, nullptr), 0);
        ASSERT_NE(id, 0u);
    }
    {
        // Built from the id alone, so everything it reports has to come from the database.
        YKClient client(id);
        // A client without properties: the load finds nothing, so the first
        // call hands out no object; the next hands out the one it made.
        ClientProperties* props = client.getClientProperties(nullptr);
        EXPECT_EQ(props, nullptr);
        EXPECT_EQ(client.getErrorCode(), YK_DB_NODATA);
        props = client.getClientProperties(nullptr);
        ASSERT_NE(props, nullptr);
        int value = 0;
        // 90 is the default this call passes. The property does not exist yet, so the call
        // succeeds and gives back that default.
        EXPECT_EQ(props->getPropertyByType<int>(value, "DiskFullPercent", APPMGR_PROP_INT, 90, nullptr, true), 0);
        EXPECT_EQ(value, 90);  // the default while absent
        // This stores 93, which differs from the default. A later reload can therefore only see 93
        // if the write reached the database.
        ASSERT_EQ(props->setPropertyByType<int>(93, "DiskFullPercent", APPMGR_PROP_INT, nullptr), 0)
            << props->getErrorString();
    }
    // A third object, built after the writing one is gone, reads 93. That shows the value went
    // through the back end rather than staying in one object's cache.
    YKClient fresh(id);
    ClientProperties* props = fresh.getClientProperties(nullptr);
    ASSERT_NE(props, nullptr) << fresh.getErrorString();
    int value = 0;
    EXPECT_EQ(props->getPropertyByType<int>(value, "DiskFullPercent", APPMGR_PROP_INT, 90, nullptr, true), 0);
    EXPECT_EQ(value, 93);
}

// --------------------------------------------------------------- records

TEST_F(BackendTest, ClientRecordRoundTripsAndIsFoundByEachIdentifyingField)
{
    // The values are chosen to catch storage mistakes. Negative numbers check that signed fields
    // keep their sign. statusFlags has both its top and bottom bits set, so the full 64-bit value
    // must survive. The description holds a newline.
    _AppClientInfo rec;
    rec.KorvelId = 2;
    rec.KRPid = 3;
    rec.KRPtime = 4;
    rec.operatingSystemId = -5;
    rec.YKDPort = 8400;
    rec.evtMgrPort = 8401;
    rec.clientSkewTime = -60;
    rec.statusFlags = 0x8000000000000001UL;
    rec.releaseId = 16;
    rec.clientName = "alpha";
    rec.netHostName = "alpha.example.net";
    rec.ZSHostName = "ruvadare.example.net";
    rec.password = "enc:1234";
    rec.clientDescription = "line one\nline two";
    rec.jobResultDirectory = "/var/jobs";
    rec.spaceCheckFlags = 7;
    rec.origKRId = -3;
    rec.GUID = "11111111-2222-3333-4444-555555555555";
    rec.specialClientFlags = 9;
    rec.displayName = "Alpha Display";
    // The three platforms have distinct install directories, the middle one empty. The lookups
    // below can then check that each entry comes back in its own slot.
    ClientPlatformInfo platforms[3] = {{1, "/opt/yk"}, {2, ""}, {4, "C:\\yk"}};
    std::string err;
    ASSERT_EQ(iface<ClientInterface>()->createClient(&rec, platforms, err, nullptr), 0) << err;
    ASSERT_NE(rec.clientId, 0u);

    // Each case fills only the fields one kind of lookup identifies a client by, in an otherwise
    // empty record. It then expects the lookup to fill in all the rest.
    struct Case {
        const char* what;
        void (*identify)(_AppClientInfo&, const _AppClientInfo&);
    } cases[] = {
        {"id", [](_AppClientInfo& r, const _AppClientInfo& s) { r.clientId = s.clientId; }},
        {"name, any case", [](_AppClientInfo& r, const _AppClientInfo&) { r.clientName = "ALPHA"; }},
        {"host and port", [](_AppClientInfo& r, const _AppClientInfo& s) { r.netHostName = s.netHostName; r.YKDPort = 8400; }},
        {"host alone", [](_AppClientInfo& r, const _AppClientInfo& s) { r.netHostName = s.netHostName; }},
        {"GUID", [](_AppClientInfo& r, const _AppClientInfo& s) { r.GUID = s.GUID; }},
        {"display name", [](_AppClientInfo& r, const _AppClientInfo& s) { r.displayName = s.displayName; }},
    };
    // Every case must find the same stored client and give back the same complete record,
    // whichever field it searched by.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so values filled in by an earlier lookup cannot make a
        // later one look successful.
        _AppClientInfo got;
        c.identify(got, rec);
        ClientPlatformInfo gotPlatforms[3];
        ASSERT_EQ(iface<ClientInterface>()->lookupClient(&got, gotPlatforms, err, nullptr), 0) << err;
        EXPECT_EQ(got.clientId, rec.clientId);
        EXPECT_EQ(got.operatingSystemId, -5);
        EXPECT_EQ(got.clientSkewTime, -60);
        EXPECT_EQ(got.statusFlags, rec.statusFlags);
        // The name lookup searched for "ALPHA", yet the stored spelling "alpha" is what comes
        // back.
        EXPECT_EQ(got.clientName, "alpha");
        EXPECT_EQ(got.clientDescription, rec.clientDescription);
        EXPECT_EQ(got.password, rec.password);
        EXPECT_EQ(got.origKRId, -3);
        EXPECT_EQ(got.GUID, rec.GUID);
        EXPECT_EQ(got.displayName, rec.displayName);
        // Slot 0 keeps the directory it was given. Slot 2 keeps both its type 4 and its directory,
        // which shows the entries are matched to their platforms on the way back.
        EXPECT_EQ(gotPlatforms[0].installDirectory, "/opt/yk");
        EXPECT_EQ(gotPlatforms[2].platformType, 4u);
        EXPECT_EQ(gotPlatforms[2].installDirectory, "C:\\yk");
    }

    // Host with the wrong port, unknown names: no rows, client id left 0.
    _AppClientInfo missing;
    // The host is right but the port is 1, not the stored 8400, so the lookup finds nothing. In
    // the "host alone" case above, where no port was set, the same host found the client.
    missing.netHostName = rec.netHostName;
    missing.YKDPort = 1;
    EXPECT_EQ(iface<ClientInterface>()->lookupClient(&missing, nullptr, err, nullptr), YK_DB_NODATA);
    EXPECT_EQ(missing.clientId, 0u);
    EXPECT_NE(err.find("not found"), std::string::npos) << err;

    // A second client of the same name is refused; modify and remove work by id.
    _AppClientInfo twin;
    // "Alpha" differs from the stored "alpha" only in case and is refused, so name uniqueness
    // ignores case just as the name lookup does.
    twin.clientName = "Alpha";
    EXPECT_EQ(iface<ClientInterface>()->createClient(&twin, nullptr, err, nullptr), YK_APPMGR_GENERIC_ERROR);
    rec.clientDescription = "changed";
    // modifyClient finds the record by its id, which createClient filled in, and stores the
    // changed description.
    ASSERT_EQ(iface<ClientInterface>()->modifyClient(&rec, platforms, err, nullptr), 0) << err;
    _AppClientInfo again;
    again.clientId = rec.clientId;
    ASSERT_EQ(iface<ClientInterface>()->lookupClient(&again, nullptr, err, nullptr), 0);
    EXPECT_EQ(again.clientDescription, "changed");
    ASSERT_EQ(iface<ClientInterface>()->removeClient(rec.clientId, err, nullptr), 0) << err;
    // After the removal a lookup reports no data, while the removal and modification below report
    // that the client was not found. The two kinds of call use different codes for the same
    // absence.
    EXPECT_EQ(iface<ClientInterface>()->lookupClient(&again, nullptr, err, nullptr), YK_DB_NODATA);
    EXPECT_EQ(iface<ClientInterface>()->removeClient(rec.clientId, err, nullptr), YK_CLIENT_NOT_FOUND);
    EXPECT_EQ(iface<ClientInterface>()->modifyClient(&rec, platforms, err, nullptr), YK_CLIENT_NOT_FOUND);
}

TEST_F(BackendTest, ClientGroupIsFoundByIdOrByKorvelAndNameAndRemoved)
{
    // 7 is the Korvel the group belongs to. The group name is unique only within that Korvel.
    YKClientGroup group(7, "Servers");
    group.setDescription("all the servers");
    ASSERT_EQ(group.create(nullptr), 0) << group.getErrorString();
    unsigned long id = group.getRecord().clientGroupId;
    ASSERT_NE(id, 0u);

    // The lookup uses a lower-case name in the same Korvel and still finds the group, so group
    // names also compare without regard to case.
    YKClientGroup byName(7, "servers");
    unsigned long foundId = 0;
    ASSERT_EQ(byName.getClientGroupId(foundId, nullptr), 0) << byName.getErrorString();
    EXPECT_EQ(foundId, id);
    // The same name under Korvel 8 finds nothing, because a group is looked up by its Korvel
    // together with its name.
    YKClientGroup otherKorvel(8, "Servers");
    EXPECT_EQ(otherKorvel.getClientGroupId(foundId, nullptr), YK_DB_NODATA);

    YKClientGroup byId(id);
    // The call succeeds even before lookup. The test enables it again after the lookup, so the
    // flag is set on the record as loaded, and update then writes that record.
    ASSERT_EQ(byId.enableVpnClient(nullptr), 0);
    ASSERT_EQ(byId.lookup(nullptr), 0);
    ASSERT_EQ(byId.enableVpnClient(nullptr), 0);
    ASSERT_EQ(byId.update(nullptr), 0) << byId.getErrorString();
    // A new object reads the flag back, and the description set at create is still there. The
    // update stored the flag without clearing fields it was not asked to change.
    YKClientGroup reread(id);
    bool vpn = false;
    ASSERT_EQ(reread.isVpnClientEnabled(vpn, nullptr), 0);
    EXPECT_TRUE(vpn);
    std::string description;
    ASSERT_EQ(reread.getDescription(description, nullptr), 0);
    EXPECT_EQ(description, "all the servers");

    ASSERT_EQ(reread.remove(nullptr), 0) << reread.getErrorString();
    YKClientGroup gone(id);
    // After remove, a lookup by the same id reports no data.
    EXPECT_EQ(gone.lookup(nullptr), YK_DB_NODATA);
}

// Creation of one kind through its interface, for the tests that treat
// clients and client groups alike.
struct KindOps {
    // Each entry holds captureless lambdas as plain function pointers. The id tests can then run
    // the same steps against clients and client groups.
    const char* what;
    // Creates a record named name with the given id (0: one chosen by the
    // back end); the status, with the id it got in id.
    int (*create)(const std::string& name, unsigned long& id, std::string& err);
    // Gives the stored record id the name; the status.
    int (*rename)(unsigned long id, const std::string& name, std::string& err);
    // The stored name of record id ("" when it cannot be read).
    std::string (*nameOf)(unsigned long id);
    // True only when the back end reports status 0 for the removal.
    bool (*remove)(unsigned long id);
};

// Client groups are always created and renamed in Korvel 7 here, so their name clashes are tested
// within one Korvel.
const KindOps kClientAndGroupOps[] = {
    {"client",
     [](const std::string& name, unsigned long& id, std::string& err) {
         _AppClientInfo rec;
         // A nonzero id asks for that exact id. 0 lets the back end choose one, and the chosen id
         // is read back after the call.
         rec.clientId = id;
         rec.clientName = name;
         int status = iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr);
         id = rec.clientId;
         return status;
     },
     [](unsigned long id, const std::string& name, std::string& err) {
         _AppClientInfo rec;
         rec.clientId = id;
         rec.clientName = name;
         return iface<ClientInterface>()->modifyClient(&rec, nullptr, err, nullptr);
     },
     [](unsigned long id) {
         _AppClientInfo rec;
         rec.clientId = id;
         std::string err;
         // A failed lookup gives an empty name. The tests therefore never compare against a record
         // that could not be read.
         return iface<ClientInterface>()->lookupClient(&rec, nullptr, err, nullptr) == 0 ? rec.clientName
                                                                                          : std::string();
     },
     [](unsigned long id) {
         std::string err;
         return iface<ClientInterface>()->removeClient(id, err, nullptr) == 0;
     }},
    {"client group",
     [](const std::string& name, unsigned long& id, std::string& err) {
         // Value-initialised so that the fields not set here start at zero.
         _AppClientGroupInfo rec{};
         rec.clientGroupId = id;
         rec.KorvelId = 7;
         rec.name = name;
         int status = iface<ClientGroupInterface>()->createClientGroup(&rec, err, nullptr);
         id = rec.clientGroupId;
         return status;
     },
     [](unsigned long id, const std::string& name, std::string& err) {
         _AppClientGroupInfo rec{};
         rec.clientGroupId = id;
         rec.KorvelId = 7;
         rec.name = name;
         return iface<ClientGroupInterface>()->updateClientGroup(&rec, err, nullptr);
     },
     [](unsigned long id) {
         _AppClientGroupInfo rec{};
         rec.clientGroupId = id;
         std::string err;
         return iface<ClientGroupInterface>()->lookupClientGroup(&rec, err, nullptr) == 0 ? rec.name
                                                                                          : std::string();
     },
     [](unsigned long id) {
         std::string err;
         return iface<ClientGroupInterface>()->removeClientGroup(id, err, nullptr) == 0;
     }},
};

// Automatic ids are free ids: one above the largest, or, when the largest
// is the top of the range (2^63-1, the largest id that reads the same
// signed and unsigned), the lowest free one. Ids above the top do not
// count and are never handed out, nor is 0.
TEST_F(BackendTest, AnAutomaticIdIsAFreeIdAlsoWhenTheTopIdIsTaken)
{
    // 2^63-1, the top of the range of automatic ids, as the comment above the test describes.
    constexpr unsigned long kTop = 0x7fffffffffffffffUL;
    for (const KindOps& k : kClientAndGroupOps) {
        SCOPED_TRACE(k.what);
        std::string err;
        // The id is taken by value, handed to k.create, and returned. That is the id the back end
        // actually assigned, or the requested one when nonzero.
        auto create = [&](const std::string& name, unsigned long id) {
            EXPECT_EQ(k.create(name, id, err), 0) << err;
            return id;
        };
        // Trace: ~0UL lies above the top, so it is ignored when the next id is chosen, and "first"
        // gets 1. Then 2 and 3 follow. Removing 2 leaves a gap. Taking kTop makes the largest
        // counted id the top itself, so "into the gap" gets the lowest free id, 2, and "next free"
        // gets 4.
        create("beyond", ~0UL);  // above the top: no automatic id follows it
        EXPECT_EQ(create("first", 0), 1u);
        EXPECT_EQ(create("second", 0), 2u);
        EXPECT_EQ(create("third", 0), 3u);
        ASSERT_TRUE(k.remove(2));
        EXPECT_EQ(create("top", kTop), kTop);
        EXPECT_EQ(create("into the gap", 0), 2u);
        EXPECT_EQ(create("next free", 0), 4u);
        // Both explicit ids, at the top and above it, were stored as given and can be read back by
        // id.
        EXPECT_EQ(k.nameOf(kTop), "top");
        EXPECT_EQ(k.nameOf(~0UL), "beyond");
        // A taken id given explicitly is still refused.
        unsigned long taken = kTop;
        // kTop is held by "top", so asking for it again fails. The message says the record already
        // exists.
        EXPECT_EQ(k.create("again", taken, err), YK_APPMGR_GENERIC_ERROR);
        EXPECT_NE(err.find("already exists"), std::string::npos) << err;
    }
}

// A record cannot take the name of another of its kind (in its Korvel for
// client groups) by an update, as it cannot by a create; names compare
// without regard to case, as lookups do. Its own name in another case is
// fine.
TEST_F(BackendTest, AnUpdateCannotGiveARecordTheNameOfAnother)
{
    // What an error text says after "<operation>: ".
    auto reason = [](const std::string& text) {
        // Gives the text after the first ": ", or "" when there is none. The create and update
        // messages can then be compared without their operation prefixes.
        size_t colon = text.find(": ");
        return colon == std::string::npos ? std::string() : text.substr(colon + 2);
    };
    for (const KindOps& k : kClientAndGroupOps) {
        SCOPED_TRACE(k.what);
        std::string err;
        unsigned long first = 0, second = 0;
        ASSERT_EQ(k.create("First", first, err), 0) << err;
        ASSERT_EQ(k.create("Second", second, err), 0) << err;
        unsigned long twin = 0;
        // "FIRST" collides with "First" case-insensitively, so the create is refused.
        EXPECT_EQ(k.create("FIRST", twin, err), YK_APPMGR_GENERIC_ERROR);
        const std::string createText = reason(err);
        EXPECT_NE(createText.find("already exists"), std::string::npos) << err;
        err.clear();
        // The update is refused with the same reason text as the create, and "Second" keeps its
        // name.
        EXPECT_EQ(k.rename(second, "FIRST", err), YK_APPMGR_GENERIC_ERROR);
        EXPECT_EQ(reason(err), createText) << err;
        EXPECT_EQ(k.nameOf(second), "Second");
        // Renaming to its own name in other letters is allowed, because only other records count
        // as a clash.
        EXPECT_EQ(k.rename(second, "SECOND", err), 0) << err;
        EXPECT_EQ(k.nameOf(second), "SECOND");
        // After this, the client group with id first is named "Third" in Korvel 7, which the lines
        // after the loop rely on.
        EXPECT_EQ(k.rename(first, "Third", err), 0) << err;
        EXPECT_EQ(k.nameOf(first), "Third");
    }
    // Client group names are unique within their Korvel only.
    _AppClientGroupInfo moved{};
    // A group named "Third" in Korvel 8 is created without a clash, even though Korvel 7 has a
    // "Third".
    moved.KorvelId = 8;
    moved.name = "Third";
    std::string err;
    ASSERT_EQ(iface<ClientGroupInterface>()->createClientGroup(&moved, err, nullptr), 0) << err;
    // "second" is free in Korvel 8. The Korvel 7 group "SECOND" does not count against it.
    moved.name = "second";
    EXPECT_EQ(iface<ClientGroupInterface>()->updateClientGroup(&moved, err, nullptr), 0) << err;
    // The same record moved into Korvel 7 would meet "SECOND" there, which matches
    // case-insensitively, so the update is refused. moved.clientGroupId was filled in by the
    // create above.
    moved.KorvelId = 7;
    EXPECT_EQ(iface<ClientGroupInterface>()->updateClientGroup(&moved, err, nullptr), YK_APPMGR_GENERIC_ERROR);
}

// A GUID names one client and one Korvel: a create or a modification that
// would give a record the GUID another holds (letter case aside, as lookups
// by GUID match) is refused as a taken name is, and changes nothing. A
// record keeps its own GUID in any case, and an empty GUID is no one's.
TEST_F(BackendTest, ACreateOrUpdateCannotTakeTheGuidOfAnother)
{
    // Each kind is reached through a different road. Clients are created through the interface but
    // get their GUID through YKClient. A Korvel goes through YKKorvel for every step. This checks
    // that the GUID rule holds on both roads.
    const struct {
        const char* what;
        // Creates a record of the name and GUID; the status, the id in id.
        std::function<int(const std::string& name, const std::string& guid, unsigned long& id, std::string& err)>
            create;
        // Gives the stored record the GUID through the library; the status.
        std::function<int(unsigned long id, const std::string& guid, std::string& err)> setGuid;
        // The id of the record a lookup by the GUID finds, 0 for none.
        std::function<unsigned long(const std::string& guid)> idByGuid;
    } kinds[] = {
        {"client",
         [](const std::string& name, const std::string& guid, unsigned long& id, std::string& err) {
             _AppClientInfo rec;
             rec.clientName = name;
             rec.GUID = guid;
             int status = iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr);
             id = rec.clientId;
             return status;
         },
         [](unsigned long id, const std::string& guid, std::string& err) {
             YKClient client(id);
             // The library object's error string becomes the error text. The checks below then
             // read the same field for both kinds.
             int status = client.setGUIDStr(guid, nullptr);
             err = client.getErrorString();
             return status;
         },
         [](const std::string& guid) {
             _AppClientInfo rec;
             rec.GUID = guid;
             std::string err;
             return iface<ClientInterface>()->lookupClient(&rec, nullptr, err, nullptr) == 0 ? rec.clientId : 0UL;
         }},
        {"Korvel",
         [](const std::string& name, const std::string& guid, unsigned long& id, std::string& err) {
             YKKorvel korvel(name);
             korvel.setKorvelName(name);
             korvel.setKorvelGUID(guid, nullptr);
             int status = korvel.create(nullptr);
             err = korvel.getErrorString();
             // The id is read only after a successful create. A refused create leaves id as the
             // caller had it.
             if (status == 0) korvel.getKorvelId(id, nullptr);
             return status;
         },
         [](unsigned long id, const std::string& guid, std::string& err) {
             YKKorvel korvel(id);
             // The record is loaded first, so the update writes the stored record with only its
             // GUID changed.
             int status = korvel.lookup(nullptr);
             if (status == 0) {
                 korvel.setKorvelGUID(guid, nullptr);
                 status = korvel.update(nullptr);
             }
             err = korvel.getErrorString();
             return status;
         },
         [](const std::string& guid) {
             // Looks up the Korvel by its GUID. The id is reported only when both the lookup and
             // the id read succeed, and 0 means no match.
             YKKorvel korvel(guid, 0);
             unsigned long id = 0;
             return korvel.lookup(nullptr) == 0 && korvel.getKorvelId(id, nullptr) == 0 ? id : 0UL;
         }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.what);
        std::string err;
        unsigned long first = 0, second = 0, twin = 0;
        ASSERT_EQ(k.create("GuidFirst", "AAAA-1111", first, err), 0) << err;
        // "aaaa-1111" differs from the stored "AAAA-1111" only in case, so it is taken. The
        // message quotes the GUID as it was given.
        EXPECT_EQ(k.create("GuidTwin", "aaaa-1111", twin, err), YK_APPMGR_GENERIC_ERROR);
        EXPECT_NE(err.find("GUID \"aaaa-1111\" already exists"), std::string::npos) << err;
        // A lookup by the lower-case GUID finds first, which shows lookups ignore case just as the
        // check does.
        EXPECT_EQ(k.idByGuid("aaaa-1111"), first);
        ASSERT_EQ(k.create("GuidSecond", "BBBB-2222", second, err), 0) << err;
        ASSERT_NE(second, first);

        err.clear();
        EXPECT_EQ(k.setGuid(second, "Aaaa-1111", err), YK_APPMGR_GENERIC_ERROR);
        EXPECT_NE(err.find("already exists"), std::string::npos) << err;
        EXPECT_EQ(k.idByGuid("bbbb-2222"), second);
        EXPECT_EQ(k.idByGuid("AAAA-1111"), first);

        // Its own GUID in other letters, and then none, which two may have.
        EXPECT_EQ(k.setGuid(first, "aaaa-1111", err), 0) << err;
        EXPECT_EQ(k.idByGuid("AAAA-1111"), first);
        // Both records then hold the empty GUID at once, which the rule allows.
        EXPECT_EQ(k.setGuid(first, "", err), 0) << err;
        EXPECT_EQ(k.setGuid(second, "", err), 0) << err;
        // A GUID given up is free again; the refused create stored nothing.
        EXPECT_EQ(k.setGuid(second, "AAAA-1111", err), 0) << err;
        EXPECT_EQ(k.idByGuid("aaaa-1111"), second);
        // The name "GuidTwin" is still free, which shows the refused create earlier stored
        // nothing.
        EXPECT_EQ(k.create("GuidTwin", "CCCC-3333", twin, err), 0) << err;
    }
}

TEST_F(BackendTest, AppTypeBackupSetSubclientAndInstanceRecordsRoundTrip)
{
    std::string err;
    unsigned long client = createClient("records");

    // Application type: created once, looked up, updated, removed.
    auto at = iface<AppTypeInterface>();
    // 33 is the application type and client its owner. Lookups later use the same pair as the key.
    ASSERT_EQ(at->createAppType(client, 33, 5, 6, err, nullptr), 0) << err;
    // Creating the same type for the same client again is refused with its own code rather than
    // the generic error.
    EXPECT_EQ(at->createAppType(client, 33, 5, 6, err, nullptr), YK_APPTYPE_EXISTS);
    unsigned long flags = 0x40, krpId = 0, krpTime = 0;
    // The last two numbers, 8 and 9, are what the lookup later gives back as krpId and krpTime.
    // flags goes in as 0x40.
    ASSERT_EQ(at->updateAppType(33, client, flags, 1, 8, 9, err, nullptr), 0) << err;
    std::string name;
    // flags is cleared first, so 0x40 after the lookup can only have come from the database.
    flags = 0;
    ASSERT_EQ(at->lookupAppType(33, client, name, flags, krpId, krpTime, err, nullptr), 0) << err;
    EXPECT_EQ(flags, 0x40u);
    EXPECT_EQ(krpId, 8u);
    EXPECT_EQ(krpTime, 9u);
    // The same type under another client finds nothing, because an application type belongs to its
    // client.
    EXPECT_EQ(at->lookupAppType(33, client + 1, name, flags, krpId, krpTime, err, nullptr), YK_DB_NODATA);

    // Backup sets, subclients and instances: an update changes the stored
    // record (the levels of nodes, placed here under ids of the test's own).
    tb::seedRecord(BSInterfaceType, 50);
    tb::seedRecord(SCInterfaceType, 70);
    tb::seedRecord(InstInterfaceType, 90);
    auto bs = iface<BSInterface>();
    std::string bsName = "defaultBackupSet";
    flags = 3;
    // The trailing 4 comes back as origKr. An empty GUID text results in a 36-character GUID being
    // stored.
    ASSERT_EQ(bs->updateBackupSet(50, bsName, flags, 1, 1, 2, 4, "", err, nullptr), 0) << err;
    std::string guid;
    unsigned long origKr = 0, modified = 0;
    ASSERT_EQ(bs->lookupBackupSet(50, name, flags, krpId, krpTime, origKr, guid, modified, err, nullptr), 0) << err;
    EXPECT_EQ(name, bsName);
    EXPECT_EQ(flags, 3u);
    EXPECT_EQ(origKr, 4u);
    EXPECT_EQ(guid.size(), 36u);  // a new GUID
    // The record carries a nonzero modification time after the update.
    EXPECT_GT(modified, 0u);
    // Id 51 was never seeded in this home, so its lookup finds no data.
    EXPECT_EQ(bs->lookupBackupSet(51, name, flags, krpId, krpTime, origKr, guid, modified, err, nullptr), YK_DB_NODATA);

    auto sc = iface<SCInterface>();
    std::string scName = "default";
    flags = 0x10;
    ASSERT_EQ(sc->updateSubclient(70, scName, flags, 1, 0, 0, err, nullptr), 0) << err;
    std::string scGuid;
    // This lookup by id is made only to learn the subclient's GUID, which the lookup by GUID after
    // the rename then uses.
    ASSERT_EQ(sc->lookupSubclientById(70, name, flags, krpId, krpTime, origKr, scGuid, err, nullptr), 0) << err;
    scName = "renamed";
    ASSERT_EQ(sc->updateSubclient(70, scName, flags, 1, 0, 0, err, nullptr), 0) << err;
    unsigned long scId = 0;
    ASSERT_EQ(sc->lookupSubclientByGUID(scGuid, name, flags, krpId, krpTime, origKr, scId, err, nullptr), 0) << err;
    EXPECT_EQ(scId, 70u);
    EXPECT_EQ(name, "renamed");  // the GUID stays through updates
    EXPECT_EQ(sc->lookupSubclientByGUID("no-such-guid", name, flags, krpId, krpTime, origKr, scId, err, nullptr),
              YK_DB_NODATA);
    // Id 0 is refused as bad arguments before any record is looked for.
    EXPECT_EQ(sc->updateSubclient(0, scName, flags, 1, 0, 0, err, nullptr), YK_BAD_ARGS);

    auto inst = iface<InstInterface>();
    std::string instName = "Instance001";
    flags = 1;
    ASSERT_EQ(inst->updateInstance(90, instName, flags, 1, 0, 0, err, nullptr), 0) << err;
    ASSERT_EQ(inst->lookupInstance(90, name, flags, krpId, krpTime, origKr, guid, err, nullptr), 0) << err;
    EXPECT_EQ(name, instName);

    // Removing the client removes its application types with it.
    ASSERT_EQ(iface<ClientInterface>()->removeClient(client, err, nullptr), 0) << err;
    EXPECT_EQ(at->lookupAppType(33, client, name, flags, krpId, krpTime, err, nullptr), YK_DB_NODATA);
}

// ------------------------------------------------------------ properties

// The property road is the same code for every kind; each kind's
// operations are checked to reach it with the right entity.
TEST_F(BackendTest, EveryKindLoadsWritesAndRemovesItsOwnProperties)
{
    std::string err;
    unsigned long client = createClient("props");
    // Every kind needs its entity stored first. Each writeMissing then points at an id one above
    // its own, which has no entity in this home.
    ASSERT_EQ(iface<AppTypeInterface>()->createAppType(client, 33, 0, 0, err, nullptr), 0);
    std::string n = "x";
    unsigned long f = 0;
    tb::seedRecord(BSInterfaceType, 50);
    tb::seedRecord(SCInterfaceType, 70);
    tb::seedRecord(InstInterfaceType, 90);
    ASSERT_EQ(iface<BSInterface>()->updateBackupSet(50, n, f, 1, 0, 0, 0, "", err, nullptr), 0);
    ASSERT_EQ(iface<SCInterface>()->updateSubclient(70, n, f, 1, 0, 0, err, nullptr), 0);
    ASSERT_EQ(iface<InstInterface>()->updateInstance(90, n, f, 1, 0, 0, err, nullptr), 0);

    struct Kind {
        const char* what;
        std::function<int(const std::list<const ApplProperty*>&, std::string&)> write;
        std::function<int(const std::list<std::string>&, std::string&)> removeByName;
        std::function<int(const std::list<const ApplProperty*>&, std::string&)> remove;
        std::function<int(Collect&, std::string&)> load;
        // The status each kind answers when its entity does not exist. Each kind uses a code of
        // its own.
        int notFound;
        std::function<int(const std::list<const ApplProperty*>&, std::string&)> writeMissing;
    };
    std::vector<Kind> kinds = {
        {"client",
         [&](auto& r, auto& e) { return iface<ClientInterface>()->setProperties(client, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<ClientInterface>()->removePropertiesByName(client, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<ClientInterface>()->removeProperties(client, r, true, e, nullptr, nullptr); },
         [&](Collect& c, auto& e) { return iface<ClientInterface>()->getProperties(client, 0, e, &c, nullptr); },
         YK_CLIENT_NOT_FOUND,
         [&](auto& r, auto& e) { return iface<ClientInterface>()->setProperties(client + 1, r, true, e, nullptr, nullptr); }},
        {"application type",
         [&](auto& r, auto& e) { return iface<AppTypeInterface>()->writeAppTypeProperties(33, client, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<AppTypeInterface>()->removeAppTypePropertiesByName(33, client, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<AppTypeInterface>()->removeAppTypeProperties(33, client, r, true, e, nullptr, nullptr); },
         [&](Collect& c, auto& e) { return iface<AppTypeInterface>()->loadAppTypeProperties(33, client, 0, e, &c, nullptr); },
         YK_APPTYPE_NOT_FOUND,
         [&](auto& r, auto& e) { return iface<AppTypeInterface>()->writeAppTypeProperties(34, client, r, true, e, nullptr, nullptr); }},
        {"backup set",
         [&](auto& r, auto& e) { return iface<BSInterface>()->writeBackupSetProperties(50, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<BSInterface>()->removeBackupSetPropertiesByName(50, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<BSInterface>()->removeBackupSetProperties(50, r, true, e, nullptr, nullptr); },
         [&](Collect& c, auto& e) { return iface<BSInterface>()->loadBackupSetProperties(50, 0, e, &c, nullptr); },
         YK_BACKUPSET_NOT_FOUND,
         [&](auto& r, auto& e) { return iface<BSInterface>()->writeBackupSetProperties(51, r, true, e, nullptr, nullptr); }},
        {"subclient",
         [&](auto& r, auto& e) { return iface<SCInterface>()->writeSubclientProperties(70, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<SCInterface>()->removeSubclientPropertiesByName(70, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<SCInterface>()->removeSubclientProperties(70, r, true, e, nullptr, nullptr); },
         [&](Collect& c, auto& e) { return iface<SCInterface>()->loadSubclientProperties(70, 0, e, &c, nullptr); },
         YK_SUBCLIENT_NOT_FOUND,
         [&](auto& r, auto& e) { return iface<SCInterface>()->writeSubclientProperties(71, r, true, e, nullptr, nullptr); }},
        {"instance",
         [&](auto& r, auto& e) { return iface<InstInterface>()->writeInstanceProperties(90, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<InstInterface>()->removeInstancePropertiesByName(90, r, true, e, nullptr, nullptr); },
         [&](auto& r, auto& e) { return iface<InstInterface>()->removeInstanceProperties(90, r, true, e, nullptr, nullptr); },
         [&](Collect& c, auto& e) { return iface<InstInterface>()->loadInstanceProperties(90, 0, e, &c, nullptr); },
         YK_INSTANCE_NOT_FOUND,
         [&](auto& r, auto& e) { return iface<InstInterface>()->writeInstanceProperties(91, r, true, e, nullptr, nullptr); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        Collect empty;
        // A stored entity without properties loads no rows and answers no data, just as a missing
        // one does.
        EXPECT_EQ(k.load(empty, err), YK_DB_NODATA);
        EXPECT_TRUE(empty.got.empty());

        Records three({{"First", "1"}, {"Second", "2"}, {"Third", "3"}});
        ASSERT_EQ(k.write(three.list, err), 0) << err;
        Records upper({{"FIRST", "one"}});
        // "FIRST" matches the stored "First" case-insensitively, so it changes that property's
        // value instead of adding a fourth.
        ASSERT_EQ(k.write(upper.list, err), 0) << err;
        Collect loaded;
        ASSERT_EQ(k.load(loaded, err), 0) << err;
        ASSERT_EQ(loaded.got.size(), 3u);
        EXPECT_EQ(loaded.got[0].name, "First");  // stored spelling kept
        EXPECT_EQ(loaded.got[0].value, "one");

        Records second({{"second", ""}});
        // A removal by record matches on the name alone, case-insensitively. The empty value here
        // does not prevent the match.
        ASSERT_EQ(k.remove(second.list, err), 0) << err;
        // A removal by name also ignores case, so "THIRD" removes "Third".
        ASSERT_EQ(k.removeByName({"THIRD"}, err), 0) << err;
        Collect left;
        ASSERT_EQ(k.load(left, err), 0);
        ASSERT_EQ(left.got.size(), 1u);
        EXPECT_EQ(left.got[0].name, "First");

        err.clear();
        // A write of three records to a missing entity fails with the kind's not-found status and
        // sets an error text.
        EXPECT_EQ(k.writeMissing(three.list, err), k.notFound);
        EXPECT_FALSE(err.empty());
        // A write of one property takes a road of its own: it too refuses a
        // missing entity, and writing what is stored again is no error.
        Records one({{"First", "one"}});
        err.clear();
        EXPECT_EQ(k.writeMissing(one.list, err), k.notFound);
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(k.write(one.list, err), 0) << err;
    }
}

TEST_F(BackendTest, PropertyIdsAreStableAndTypesAndChangesAreReported)
{
    unsigned long client = createClient("ids");
    auto c = iface<ClientInterface>();
    std::string err;
    Records first({{"A", "1"}, {"B", "2"}}, APPMGR_PROP_INT);
    // -1 is not a count the back end reports. Seeing 2 here shows the call itself set the change
    // count.
    int change = -1;
    ASSERT_EQ(c->setProperties(client, first.list, true, err, nullptr, &change), 0);
    EXPECT_EQ(change, 2);
    Collect before;
    ASSERT_EQ(c->getProperties(client, 0, err, &before, nullptr), 0);

    // "a" with the same value and type as the stored "A" changes nothing, so the count is 0.
    Records same({{"a", "1"}}, APPMGR_PROP_INT);
    ASSERT_EQ(c->setProperties(client, same.list, true, err, nullptr, &change), 0);
    EXPECT_EQ(change, 0);  // nothing changed
    // The same value name with a new type and value counts as one change, and the stored type
    // becomes the string type.
    Records other({{"a", "text"}}, APPMGR_PROP_STRING);
    ASSERT_EQ(c->setProperties(client, other.list, true, err, nullptr, &change), 0);
    EXPECT_EQ(change, 1);

    Collect after;
    ASSERT_EQ(c->getProperties(client, 0, err, &after, nullptr), 0);
    ASSERT_EQ(after.got.size(), 2u);
    // Changing the type and value kept the property ids. Each row has the same id as before.
    EXPECT_EQ(after.got[0].propId, before.got[0].propId);
    EXPECT_EQ(after.got[1].propId, before.got[1].propId);
    EXPECT_NE(before.got[0].propId, before.got[1].propId);
    EXPECT_EQ(after.got[0].type, static_cast<unsigned long>(APPMGR_PROP_STRING));
    EXPECT_EQ(after.got[1].type, static_cast<unsigned long>(APPMGR_PROP_INT));
}

// Loads hand properties over in property-id order (the order they were
// first written), not in name order, also where the writes of two clients
// interleave; each row keeps its own texts (an empty value included).
TEST_F(BackendTest, LoadsGivePropertiesInTheOrderTheyWereFirstWritten)
{
    unsigned long one = createClient("order-one");
    unsigned long two = createClient("order-two");
    auto c = iface<ClientInterface>();
    std::string err;
    // Trace: client one stores zeta and Alpha, client two stores beta, then client one adds mid
    // and rewrites ALPHA. Alpha keeps its first place and its stored spelling. Its empty value
    // becomes "again", and mid comes last. Ids only rise, with beta's id between them.
    Records zeta({{"zeta", "z"}, {"Alpha", ""}}), other({{"beta", "b"}}), mid({{"mid", "m"}, {"ALPHA", "again"}});
    ASSERT_EQ(c->setProperties(one, zeta.list, true, err, nullptr, nullptr), 0) << err;
    ASSERT_EQ(c->setProperties(two, other.list, true, err, nullptr, nullptr), 0) << err;
    ASSERT_EQ(c->setProperties(one, mid.list, true, err, nullptr, nullptr), 0) << err;
    Collect got;
    ASSERT_EQ(c->getProperties(one, 0, err, &got, nullptr), 0) << err;
    ASSERT_EQ(got.got.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {{"zeta", "z"}, {"Alpha", "again"}, {"mid", "m"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got.got[i].name, expected[i].first);
        EXPECT_EQ(got.got[i].value, expected[i].second);
        if (i > 0) {
            // Only the order of the ids is checked, not their values. The ids of the two clients
            // interleave.
            EXPECT_LT(got.got[i - 1].propId, got.got[i].propId);
        }
    }
    Collect second;
    // Client two sees only its own property, despite the interleaved writes.
    ASSERT_EQ(c->getProperties(two, 0, err, &second, nullptr), 0) << err;
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(second.got[0].name, "beta");
}

TEST_F(BackendTest, LoadAsOfAReferenceTimeReturnsWhatWasStoredThen)
{
    unsigned long client = createClient("history");
    auto c = iface<ClientInterface>();
    std::string err;
    std::time_t beforeAll = std::time(nullptr);
    // The writes below then happen in a later second than beforeAll. A load as of beforeAll must
    // therefore find nothing stored.
    waitPast(beforeAll);

    std::time_t t1 = std::time(nullptr);
    Records v1({{"Retention", "v1"}, {"Doomed", "d"}});
    ASSERT_EQ(c->setProperties(client, v1.list, true, err, nullptr, nullptr), 0);
    // The v2 writes and the removal happen in a second after t1. A load as of t1 still sees v1 and
    // Doomed.
    waitPast(t1);
    std::time_t t2 = std::time(nullptr);
    // "retention" matches "Retention" case-insensitively, so its value is updated rather than a
    // new property added.
    Records v2({{"retention", "v2"}, {"Later", "l"}});
    ASSERT_EQ(c->setProperties(client, v2.list, true, err, nullptr, nullptr), 0);
    ASSERT_EQ(c->removePropertiesByName(client, {"Doomed"}, true, err, nullptr, nullptr), 0);
    // The clock is then past t2, so every reference time in the table below is a completed second.
    waitPast(t2);

    struct Case {
        long refTime;
        int status;
        std::vector<std::pair<std::string, std::string>> expected;
    } cases[] = {
        {static_cast<long>(beforeAll), YK_DB_NODATA, {}},
        {static_cast<long>(t1), 0, {{"Retention", "v1"}, {"Doomed", "d"}}},
        {static_cast<long>(t2), 0, {{"Retention", "v2"}, {"Later", "l"}}},
        {0, 0, {{"Retention", "v2"}, {"Later", "l"}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.refTime);
        Collect got;
        EXPECT_EQ(c->getProperties(client, k.refTime, err, &got, nullptr), k.status);
        ASSERT_EQ(got.got.size(), k.expected.size());
        for (size_t i = 0; i < k.expected.size(); ++i) {
            EXPECT_EQ(got.got[i].name, k.expected[i].first);
            EXPECT_EQ(got.got[i].value, k.expected[i].second);
        }
    }
}

TEST_F(BackendTest, HostileTextsAreStoredAsTexts)
{
    // Texts with quotes, semicolons and SQL keywords. They must come back byte for byte as the
    // client's name and as property texts.
    const std::string hostile = "x'; DROP TABLE entity; --";
    const std::string quoteName = "Robert\"); DELETE FROM property; --";
    unsigned long client = createClient(hostile);
    auto c = iface<ClientInterface>();
    std::string err;
    // The second name is made of LIKE wildcard characters. The second value holds control bytes, a
    // non-ASCII byte and a newline.
    Records recs({{quoteName, hostile}, {"%_*", "\x01\xff multi\nline"}});
    ASSERT_EQ(c->setProperties(client, recs.list, true, err, nullptr, nullptr), 0) << err;

    _AppClientInfo byName;
    byName.clientName = hostile;
    // An exact name lookup with the quoted text finds the client created with it.
    ASSERT_EQ(c->lookupClient(&byName, nullptr, err, nullptr), 0) << err;
    EXPECT_EQ(byName.clientId, client);
    Collect got;
    ASSERT_EQ(c->getProperties(client, 0, err, &got, nullptr), 0);
    ASSERT_EQ(got.got.size(), 2u);
    EXPECT_EQ(got.got[0].name, quoteName);
    EXPECT_EQ(got.got[0].value, hostile);
    EXPECT_EQ(got.got[1].value, "\x01\xff multi\nline");
    // A LIKE pattern is a name like any other.
    _AppClientInfo pattern;
    // A lookup for "%" finds nothing, although a client exists. The name is compared as text, not
    // matched as a pattern.
    pattern.clientName = "%";
    EXPECT_EQ(c->lookupClient(&pattern, nullptr, err, nullptr), YK_DB_NODATA);
}

// ---------------------------------------------------------------- content

TEST_F(BackendTest, ContentIsAddedRemovedReplacedAndLoadedByTypeAndTime)
{
    auto sc = iface<SCInterface>();
    std::string err, name = "content";
    unsigned long flags = 0;
    tb::seedRecord(SCInterfaceType, 70);
    ASSERT_EQ(sc->updateSubclient(70, name, flags, 1, 0, 0, err, nullptr), 0);
    // /etc, /home and /var are type-1 entries; *.tmp is written as type 2.
    std::string a = "/etc", b = "/home", c = "/var", x = "*.tmp";
    // A load renders each entry as "type:text". Type 0 returns all types, as the first check below
    // shows. The status travels with the texts so that empty and missing can be told apart.
    auto load = [&](int type, long refTime = 0) {
        ContentCollect got;
        int status = sc->loadSubclientContent(70, refTime, err, &got, nullptr, false, type, false);
        EXPECT_EQ(got.caseSensitive, 1);  // entries match byte for byte
        std::vector<std::string> texts;
        for (auto& entry : got.got) texts.push_back(std::to_string(entry.first) + ":" + entry.second);
        return std::make_pair(status, texts);
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(load(0), std::make_pair(0, Texts{}));  // stored, nothing in it yet

    std::time_t t1 = std::time(nullptr);
    // The second list names entries to remove, empty here. The last bool is false, so the call
    // adds to what is stored.
    ASSERT_EQ(sc->writeSubclientContent(70, 1, {&a, &b}, {}, false, true, false, err, nullptr, nullptr), 0) << err;
    ASSERT_EQ(sc->writeSubclientContent(70, 2, {&x}, {}, false, true, false, err, nullptr, nullptr), 0);
    // Adding /etc again leaves one /etc, as the next load shows.
    ASSERT_EQ(sc->writeSubclientContent(70, 1, {&a}, {}, false, true, false, err, nullptr, nullptr), 0);  // no duplicate
    EXPECT_EQ(load(0).second, (Texts{"1:/etc", "1:/home", "2:*.tmp"}));
    EXPECT_EQ(load(1).second, (Texts{"1:/etc", "1:/home"}));
    waitPast(t1);

    std::time_t t2 = std::time(nullptr);
    // A single call both adds /var and removes /etc.
    ASSERT_EQ(sc->writeSubclientContent(70, 1, {&c}, {&a}, false, true, false, err, nullptr, nullptr), 0);
    EXPECT_EQ(load(1).second, (Texts{"1:/home", "1:/var"}));
    // As of t1 the load shows the entries before this second's change.
    EXPECT_EQ(load(1, static_cast<long>(t1)).second, (Texts{"1:/etc", "1:/home"}));
    waitPast(t2);
    ASSERT_EQ(sc->writeSubclientContent(70, 1, {&a}, {}, false, true, true, err, nullptr, nullptr), 0);  // replace all
    EXPECT_EQ(load(1).second, (Texts{"1:/etc"}));
    // As of t2 the load still shows the state left by the t2 write, before the later replacement.
    EXPECT_EQ(load(1, static_cast<long>(t2)).second, (Texts{"1:/home", "1:/var"}));

    EXPECT_EQ(sc->writeSubclientContent(71, 1, {&a}, {}, false, true, false, err, nullptr, nullptr),
              YK_SUBCLIENT_NOT_FOUND);
    ContentCollect none;
    EXPECT_EQ(sc->loadSubclientContent(71, 0, err, &none, nullptr, false, 0, false), YK_DB_NODATA);
    ContentCollect inst;
    // Instance 90 was never stored in this test's home, so its content load reports no data.
    EXPECT_EQ(iface<InstInterface>()->loadInstanceContent(90, 0, err, &inst, nullptr), YK_DB_NODATA);
}

// A full update leaves exactly the sent list stored, on a client (which
// sends the complete list) and on the Ruvadare (where the library sends
// only what differs from the stored list), for both content owners. The
// add and remove forms keep the other entries; an object's own view after
// its writes is what a fresh object loads.
TEST_F(BackendTest, ContentWritesThroughTheLibraryLeaveWhatTheCallerAskedFor)
{
    using Texts = std::vector<std::string>;
    struct Owner {
        const char* what;
        // Builds a new library object for each call. stored() therefore reads from the database
        // through an object with no earlier state.
        std::function<std::unique_ptr<ApplBackupContent>(unsigned long)> make;
        // Seeds the id and stores the record, so the content owner exists before its files are
        // written.
        std::function<int(unsigned long, std::string&)> store;
    };
    const Owner owners[] = {
        {"subclient", [](unsigned long id) { return std::unique_ptr<ApplBackupContent>(new SubclientConf(id)); },
         [](unsigned long id, std::string& err) {
             std::string name = "sc";
             unsigned long flags = 0;
             tb::seedRecord(SCInterfaceType, id);
             return iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
         }},
        {"instance", [](unsigned long id) { return std::unique_ptr<ApplBackupContent>(new Instance(id)); },
         [](unsigned long id, std::string& err) {
             std::string name = "inst";
             unsigned long flags = 0;
             tb::seedRecord(InstInterfaceType, id);
             return iface<InstInterface>()->updateInstance(id, name, flags, 1, 0, 0, err, nullptr);
         }},
    };
    const struct {
        const char* what;
        unsigned long long type;
    } platforms[] = {{"client", 4}, {"Ruvadare", 1}};

    // Incremented for each of the four platform and owner runs (101 to 104), so every run starts
    // on an owner with no content.
    unsigned long id = 100;
    for (const auto& platform : platforms) {
        // Kept for the whole inner loop, so both owners run under this platform type.
        tb::PlatformType onPlatform(platform.type);
        for (const Owner& owner : owners) {
            SCOPED_TRACE(std::string(owner.what) + " on the " + platform.what);
            ++id;
            std::string err;
            ASSERT_EQ(owner.store(id, err), 0) << err;
            auto stored = [&] {
                BackupContent files;
                EXPECT_EQ(owner.make(id)->getFiles(files, nullptr), 0);
                return sorted(files);
            };
            // Reads through an object the caller keeps. After that object's own writes, this shows
            // what its cache holds.
            auto seenBy = [](ApplBackupContent& o) {
                BackupContent files;
                EXPECT_EQ(o.getFiles(files, nullptr), 0);
                return sorted(files);
            };

            ASSERT_EQ(owner.make(id)->updateFiles(contentOf({"/a", "/b"}), BackupContent(), nullptr), 0);
            EXPECT_EQ(stored(), (Texts{"/a", "/b"}));
            // A full update with /b and /c removes /a and adds /c.
            ASSERT_EQ(owner.make(id)->updateFiles(contentOf({"/b", "/c"}), BackupContent(), nullptr), 0);
            EXPECT_EQ(stored(), (Texts{"/b", "/c"}));
            // The add and remove forms change only the entries they name, so /b, /c and /d are all
            // there before /b goes.
            ASSERT_EQ(owner.make(id)->addToFiles(contentOf({"/d"}), nullptr), 0);
            EXPECT_EQ(stored(), (Texts{"/b", "/c", "/d"}));
            ASSERT_EQ(owner.make(id)->removeFromFiles(contentOf({"/b"}), nullptr), 0);
            EXPECT_EQ(stored(), (Texts{"/c", "/d"}));
            // A full list that differs only in letter case replaces the entry.
            ASSERT_EQ(owner.make(id)->updateFiles(contentOf({"/C", "/d"}), BackupContent(), nullptr), 0);
            EXPECT_EQ(stored(), (Texts{"/C", "/d"}));

            auto o = owner.make(id);
            EXPECT_EQ(seenBy(*o), (Texts{"/C", "/d"}));
            ASSERT_EQ(o->simpleAddToFiles(contentOf({"/e"}), nullptr), 0);
            EXPECT_EQ(seenBy(*o), stored());
            // Entries match byte for byte, in the object's cache as here.
            ASSERT_EQ(o->simpleRemoveFromFiles(contentOf({"/c", "/E"}), nullptr), 0);
            EXPECT_EQ(seenBy(*o), stored());
            EXPECT_EQ(stored(), (Texts{"/C", "/d", "/e"}));
            // The exact "/C" is removed, and the object's own view still agrees with a fresh load.
            ASSERT_EQ(o->simpleRemoveFromFiles(contentOf({"/C"}), nullptr), 0);
            EXPECT_EQ(seenBy(*o), stored());
            EXPECT_EQ(stored(), (Texts{"/d", "/e"}));
        }
    }
}

// ---------------------------------------------------------------- failures

TEST_F(BackendTest, OperationsNotServedAnswerNotImplementedWithText)
{
    std::string err;
    unsigned long type = 0;
    // The unserved operation reports YK_NOT_IMPLEMENTED, and its error text names the operation.
    EXPECT_EQ(iface<ClientInterface>()->getSRMAgentlessPlxType(1, type, err, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_NE(err.find("getSRMAgentlessPlxType"), std::string::npos) << err;
    err.clear();
    std::string out;
    EXPECT_EQ(iface<AdaptersInterface>()->executeGetStoredProcedure(0, "", out, err, nullptr), YK_NOT_IMPLEMENTED);
    // For the adapters interface the error text names the interface.
    EXPECT_NE(err.find("AdaptersInterface"), std::string::npos) << err;
    std::string content = "<content/>", types = "<types/>";
    std::vector<unsigned long> ids{5};
    // This call has no error-text parameter. The test checks that it also leaves the caller's
    // content and types texts as they were.
    EXPECT_EQ(iface<SCInterface>()->readFSBackupsetContent(2, 1, 29, 1, 3, 0, false, content, types, ids, nullptr),
              YK_NOT_IMPLEMENTED);
    EXPECT_EQ(content, "<content/>");  // an operation without error text only answers
    EXPECT_EQ(types, "<types/>");
}

// The four direct subclient queries: the schema holds no file-type
// catalogue, so file types expand to none (an empty answer); it holds
// neither backup-set content, smart copies nor content groups, so those
// answer YK_NOT_IMPLEMENTED and leave the caller's texts and lists alone.
// The subclient's own properties go through as usual.
TEST_F(BackendTest, SubclientQueriesAnswerNotImplementedAndPropertiesRoundTrip)
{
    std::string err, name = "sc";
    unsigned long flags = 0;
    tb::seedRecord(SCInterfaceType, 70);
    ASSERT_EQ(iface<SCInterface>()->updateSubclient(70, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    Subclient sc(70);
    std::string xml = "<request/>";
    // Succeeds, and replaces the request with an empty response element, because no file types
    // exist.
    EXPECT_EQ(sc.getExtensionForFileType(xml, nullptr), 0) << sc.getErrorString();
    EXPECT_EQ(xml, "<App_FileTypesAndExtensionsResp />");
    std::string content, types;
    std::vector<unsigned long> ids{5};
    EXPECT_EQ(sc.getFSBackupsetContent(2, 1, 29, 1, 3, 0, false, content, types, ids, nullptr), YK_NOT_IMPLEMENTED);
    // The id list the caller passed in is left as it was.
    EXPECT_EQ(ids, std::vector<unsigned long>{5});
    std::vector<RefCopySCInfo> copies;
    EXPECT_EQ(sc.getSmartCopySubclients(copies, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_TRUE(copies.empty());
    std::string groups = "Documents";
    EXPECT_EQ(sc.setContentGroups(70, groups, nullptr), YK_NOT_IMPLEMENTED);

    int size = 0;
    // Before any write, the size reads as 256.
    ASSERT_EQ(sc.getHashMinFileSize(size, nullptr), 0);
    EXPECT_EQ(size, 256);
    ASSERT_EQ(sc.setHashMinFileSize(100, nullptr), 0) << sc.getErrorString();
    // A new Subclient reads 100, so the setting reached the database.
    ASSERT_EQ(Subclient(70).getHashMinFileSize(size, nullptr), 0);
    EXPECT_EQ(size, 100);
    // 5000000000 is above 2^32 (4294967296), so the job id must be kept as a full 64-bit value.
    ASSERT_EQ(sc.updateBackupJobId(1, false, 5000000000UL, nullptr), 0) << sc.getErrorString();
    unsigned long jobId = 0;
    ASSERT_EQ(Subclient(70).getBackupJobId(1, false, jobId, nullptr), 0);
    EXPECT_EQ(jobId, 5000000000UL);
}

TEST_F(BackendTest, AnUnusableDatabaseGivesAStatusAndTextNeverACrash)
{
    // Looks up client 1. In every spoilt home, the failure must come from the database, not from
    // the record being absent.
    auto lookupStatus = [](std::string& err) {
        _AppClientInfo rec;
        rec.clientId = 1;
        return iface<ClientInterface>()->lookupClient(&rec, nullptr, err, nullptr);
    };
    struct Case {
        const char* what;
        // Damages the new home's directory in a different way for each case. The error text must
        // contain textPart.
        std::function<void(const std::string& dir)> spoil;
        const char* textPart;
    } cases[] = {
        {"home directory missing", [](const std::string& dir) { (void)std::system(("rm -rf '" + dir + "'").c_str()); },
         "does not exist"},
        {"home directory is a file", [](const std::string& dir) {
             (void)std::system(("rm -rf '" + dir + "'").c_str());
             // The directory is replaced by a regular file of the same path.
             std::ofstream(dir) << "x";
         },
         "is not a directory"},
        {"database directory is a file", [](const std::string& dir) { std::ofstream(dir + "/AppMgrDB") << "x"; },
         "AppMgrDB"},
        {"database is not a database", [](const std::string& dir) {
             ::mkdir((dir + "/AppMgrDB").c_str(), 0755);
             // 8192 bytes of 'z', so the file exists but has no SQLite header.
             std::ofstream(dir + "/AppMgrDB/appmgr.db") << std::string(8192, 'z');
         },
         "not a database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new home, which becomes YK_HOME, so the damage from one case does not
        // carry into the next.
        TempHome spoilt;
        c.spoil(spoilt.dir());
        std::string err;
        EXPECT_EQ(lookupStatus(err), YK_APPMGR_GENERIC_ERROR);
        EXPECT_NE(err.find(c.textPart), std::string::npos) << err;
        // A write to the damaged home fails with the generic status and a text as well, not only a
        // read.
        Records recs({{"A", "1"}});
        err.clear();
        EXPECT_EQ(iface<ClientInterface>()->setProperties(1, recs.list, true, err, nullptr, nullptr),
                  YK_APPMGR_GENERIC_ERROR);
        EXPECT_FALSE(err.empty());
    }
    ::setenv("YK_HOME", home.dir().c_str(), 1);
    std::string err;
    // With YK_HOME pointing at the fixture's home again, the lookup answers no data instead of the
    // generic error.
    EXPECT_EQ(lookupStatus(err), YK_DB_NODATA) << err;  // the good home still works
}

// Each operation uses the database of the home directory YK_HOME names at
// that moment: a write lands in the current home, a home named again (also
// with a trailing slash) finds its own properties, a new home starts empty.
TEST_F(BackendTest, OperationsFollowTheHomeDirectoryAsItChanges)
{
    // Writes the marker property on client 1 in whatever home YK_HOME names at the time.
    auto write = [](const std::string& value) {
        Records recs({{"Home Marker", value}});
        std::string err;
        EXPECT_EQ(iface<ClientInterface>()->setProperties(1, recs.list, true, err, nullptr, nullptr), 0) << err;
    };
    // Renders "status:value", with "-" when the marker is missing, so each check below is a single
    // string comparison.
    auto marker = [] {
        Collect got;
        std::string err;
        const int status = iface<ClientInterface>()->getProperties(1, 0, err, &got, nullptr);
        const Loaded* p = got.find("Home Marker");
        return std::to_string(status) + ":" + (p ? p->value : std::string("-"));
    };
    // The first automatic id in a new home is 1, so the marker writes below go to this client.
    ASSERT_EQ(createClient("first-home"), 1UL);
    write("first");
    {
        TempHome second;
        // The second home has no client 1 and no properties, so the load reports no data.
        EXPECT_EQ(marker(), std::to_string(YK_DB_NODATA) + ":-");
        ASSERT_EQ(createClient("second-home"), 1UL);
        write("second");
        ::setenv("YK_HOME", (home.dir() + "/").c_str(), 1);
        // The fixture's home, named with a trailing slash, still finds the marker written there.
        EXPECT_EQ(marker(), "0:first");
        ::setenv("YK_HOME", second.dir().c_str(), 1);
        EXPECT_EQ(marker(), "0:second");
    }
    ::setenv("YK_HOME", home.dir().c_str(), 1);
    // After the inner home is gone and YK_HOME names the fixture's home again, its own marker is
    // read.
    EXPECT_EQ(marker(), "0:first");
}

// A home directory or database that the process may not write: every
// operation answers with a status and a text that says why.
TEST_F(BackendTest, AnUnwritableHomeOrDatabaseGivesAStatusAndText)
{
    // The write status followed by the error text. The child sends this back as a single string.
    auto attempt = [] {
        std::string err;
        Records recs({{"A", "1"}});
        int write = iface<ClientInterface>()->setProperties(1, recs.list, true, err, nullptr, nullptr);
        return std::to_string(write) + " " + err;
    };
    // The status followed by a space, the prefix every answer below must start with.
    const std::string generic = std::to_string(YK_APPMGR_GENERIC_ERROR) + " ";
    {
        SCOPED_TRACE("read-only home directory");
        TempHome readOnly;
        // A read-only home, so an unprivileged child cannot create the database directory inside
        // it.
        ASSERT_EQ(::chmod(readOnly.dir().c_str(), 0555), 0);
        std::string got = inUnprivilegedChild(attempt);
        // An rfind at position 0 only finds a match that begins the string, so this checks that
        // got starts with the generic status.
        EXPECT_EQ(got.rfind(generic, 0), 0u) << got;
        EXPECT_NE(got.find("cannot create"), std::string::npos) << got;
    }
    {
        SCOPED_TRACE("read-only database");
        TempHome readOnly;
        // The database is created while the home is still writable. Its files, its directory and
        // then the home are made read-only afterwards.
        createClient("read-only");
        std::string dbDir = readOnly.dir() + "/AppMgrDB";
        ASSERT_EQ(std::system(("chmod 0444 '" + dbDir + "'/*").c_str()), 0);
        ASSERT_EQ(::chmod(dbDir.c_str(), 0555), 0);
        ASSERT_EQ(::chmod(readOnly.dir().c_str(), 0555), 0);
        std::string got = inUnprivilegedChild(attempt);
        EXPECT_EQ(got.rfind(generic, 0), 0u) << got;
        EXPECT_NE(got.find("readonly"), std::string::npos) << got;
    }
    ::setenv("YK_HOME", home.dir().c_str(), 1);
}

TEST_F(BackendTest, TheDatabaseIsInWalModeWithTheExpectedTables)
{
    createClient("schema");
    sqlite3* db = nullptr;
    // The database file is opened read-only through SQLite itself, so the test inspects its mode
    // and tables directly.
    ASSERT_EQ(sqlite3_open_v2(home.db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // journal_mode reports the mode as text. "wal" means write-ahead logging is on.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    // Counts how many of the four named tables exist; all four must be there.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN "
                                     "('entity','property','property_history','content')",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 4);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The database holds what only its owner may read: its directory is made
// 0700 and the database 0600, whatever the process's umask; SQLite gives
// the side files it makes next to it (-wal, -shm, -journal) the
// database's own mode.
TEST_F(BackendTest, TheDatabaseAndItsSideFilesAreForTheOwnerOnly)
{
    // Sets the umask for the life of the object and restores the old one when the test ends.
    struct Umask {
        explicit Umask(mode_t m) : old(::umask(m)) {}
        ~Umask() { ::umask(old); }
        mode_t old;
    } permissive(0);
    createClient("private");  // the connection stays open: -wal and -shm are there
    const std::string dir = home.dir() + "/AppMgrDB";
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // Masking with 07777 keeps the set-id and sticky bits, so those must be clear as well as the
    // group and other bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // The database and the two side files the open connection keeps must each be 0600.
    for (const char* file : {"appmgr.db", "appmgr.db-wal", "appmgr.db-shm"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(::stat((dir + "/" + file).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
}

}  // namespace
