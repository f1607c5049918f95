// The snapshot information record over the snap interface (kind 11).
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/YKSnapInfo.h"
#include "ScriptableBackend.h"
#include "VirtualTable.h"

namespace {

// Tests a snapshot information record reached through the snap interface, whose operations 2 to 8
// serve lookup, create, update, remove, a one-record write, a list read and a list write. Getters
// answer either from values the object holds or from a copy filled by one lookup. Writes send the
// object's own record. The fixture scripts lookup to hand back a chosen record and counts calls
// per operation.
class SnapInfoTest : public tb::BackendTest {
protected:
    void serveRecord(const _AppSnapInfo& stored)
    {
        // Each lookup copies the captured record whole into the object's record.
        backend().on<SnapInterface, 2>([stored](_AppSnapInfo* info, std::string&, void*) { *info = stored; });
    }
    int calls(int slot) { return static_cast<int>(backend().calls(SnapInterfaceType, slot).size()); }
};

TEST_F(SnapInfoTest, VirtualOrderHasTheDestructorThird)
{
    using S = YKSnapInfo;
    EXPECT_EQ(tb::tableEntry(&S::getSnapInterface), 0);
    // Unlike the workflow record, the interface getter and init come first, and the two destructor
    // entries follow them.
    EXPECT_EQ(tb::tableEntry(&S::init), 1);
    // Entries 2 and 3: the two destructor entries.
    const std::vector<long> entries = {
        tb::tableEntry(&S::lookup), tb::tableEntry(&S::update), tb::tableEntry(&S::create),
        tb::tableEntry(&S::remove), tb::tableEntry(&S::setSnapInfo), tb::tableEntry(&S::getSnapInfoList),
        tb::tableEntry(&S::setSnapInfoList), tb::tableEntry(&S::getSnapId), tb::tableEntry(&S::setSnapId),
        tb::tableEntry(&S::getControlId), tb::tableEntry(&S::setControlId), tb::tableEntry(&S::getHostName),
        tb::tableEntry(&S::setHostName), tb::tableEntry(&S::getUserName), tb::tableEntry(&S::setUserName),
        tb::tableEntry(&S::getUserPswd), tb::tableEntry(&S::setUserPswd), tb::tableEntry(&S::getDescription),
        tb::tableEntry(&S::setDescription), tb::tableEntry(&S::getDeviceGroup), tb::tableEntry(&S::setDeviceGroup),
        tb::tableEntry(&S::getOptions), tb::tableEntry(&S::setOptions)};
    // Lookup is entry 4, and the list runs on in this order up to setOptions at entry 26.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i], long(4 + i)) << i;
    // The flags and array-id accessors are not virtual, which tableEntry reports as -1.
    for (long plain : {tb::tableEntry(&S::getFlags), tb::tableEntry(&S::setFlags), tb::tableEntry(&S::getArrayId),
                       tb::tableEntry(&S::setArrayId)})
        EXPECT_EQ(plain, -1);
}

TEST_F(SnapInfoTest, WithoutControlIdReadsAndWritesAreRefused)
{
    // A default-built record has control id 0, and every read and write except remove is refused
    // before reaching the back end.
    YKSnapInfo snap;
    std::string host = "mine";
    unsigned long id = 3;
    for (int r : {snap.getHostName(host, nullptr), snap.getControlId(id, nullptr), snap.lookup(nullptr),
                  snap.init(nullptr), snap.create(nullptr), snap.update(nullptr)})
        EXPECT_EQ(r, YK_BAD_REQUEST);
    EXPECT_EQ(snap.getErrorText(), "Cannot handle received request.");
    // The refused calls leave the caller's outputs untouched.
    EXPECT_EQ(host, "mine");
    EXPECT_EQ(id, 3u);
    EXPECT_TRUE(backend().calls().empty());
    // remove has no guard.
    EXPECT_EQ(snap.remove(nullptr), 0);
    ASSERT_EQ(calls(5), 1);
    // Remove sends control id 0 as it stands.
    EXPECT_EQ(backend().calls(SnapInterfaceType, 5)[0].arg<unsigned long>(0), 0u);
}

TEST_F(SnapInfoTest, HeldValuesAnswerWithoutTheBackEnd)
{
    // The first value is the snap id and the second the control id; both are answered from what
    // the object holds.
    YKSnapInfo snap(5, 7);
    unsigned long snapId = 0, controlId = 0;
    EXPECT_EQ(snap.getSnapId(snapId, nullptr), 0);
    EXPECT_EQ(snap.getControlId(controlId, nullptr), 0);
    EXPECT_EQ(snapId, 5u);
    EXPECT_EQ(controlId, 7u);
    EXPECT_TRUE(backend().calls().empty());
}

TEST_F(SnapInfoTest, LazyGettersLookUpOnceAndTakeEmptyFieldsAfterwards)
{
    _AppSnapInfo stored;
    stored.controlId = 7;
    stored.userName = "admin";
    stored.userPswd = "c1pher";
    stored.options = 0x1FFFFFFFFUL;
    serveRecord(stored);
    // With a control id set, the first lazy getter does one lookup and passes its own context, and
    // later getters read the filled copy.
    YKSnapInfo snap(0, 7);
    std::string user, pswd, description = "old";
    unsigned long options = 0;
    int ctx = 0;
    EXPECT_EQ(snap.getUserName(user, &ctx), 0);
    EXPECT_EQ(snap.getUserPswd(pswd, nullptr), 0);
    EXPECT_EQ(snap.getOptions(options, nullptr), 0);
    EXPECT_EQ(snap.getDescription(description, nullptr), 0);
    EXPECT_EQ(user, "admin");
    EXPECT_EQ(pswd, "c1pher");
    // Options wider than 32 bits come back whole.
    EXPECT_EQ(options, 0x1FFFFFFFFUL);
    // The copy's empty description replaces the caller's old text: after the lookup, every field
    // comes from the record.
    EXPECT_EQ(description, "");
    ASSERT_EQ(calls(2), 1);
    EXPECT_EQ(backend().calls(SnapInterfaceType, 2)[0].ctx, &ctx);
    // Lookup reaches the back end off the normal road.
    EXPECT_FALSE(backend().calls(SnapInterfaceType, 2)[0].normalRoad);
    // The stored password never appears in the log text.
    EXPECT_EQ(logText().find("c1pher"), std::string::npos);
}

TEST_F(SnapInfoTest, WritesSendTheRecordAndSetTheLookedUpFlag)
{
    for (unsigned long platform : {0UL, 1UL}) {
        resetPlatformState();
        setPlatformType(platform);
        backend().reset();
        backend().install();
        YKSnapInfo snap(0, 9);
        // setHostName keeps the spaces; unlike the workflow setters, it does not trim.
        snap.setHostName("  host  ", nullptr);
        snap.setUserPswd("p w", nullptr);
        snap.setArrayId("arr", nullptr);
        snap.setFlags(0x8000000000000000UL, nullptr);
        EXPECT_EQ(snap.create(nullptr), 0);
        const _AppSnapInfo* sent = backend().calls(SnapInterfaceType, 3)[0].arg<_AppSnapInfo*>(0);
        // The object's own record travels by address: it outlives the call.
        EXPECT_EQ(sent->hostName, "  host  ");
        EXPECT_EQ(sent->userPswd, "p w");
        // The non-virtual array-id and flags setters also write into the record that is sent.
        EXPECT_EQ(sent->arrayId, "arr");
        EXPECT_EQ(sent->flags, 0x8000000000000000UL);
        EXPECT_EQ(snap.lookup(nullptr), 0);
        // After create, platform type 1 makes lookup ask once, while on type 0 the record already
        // counts as looked up.
        EXPECT_EQ(calls(2), platform == 1 ? 1 : 0) << platform;
        EXPECT_EQ(snap.update(nullptr), 0);
        EXPECT_EQ(snap.remove(nullptr), 0);
        // Remove sends the control id 9.
        EXPECT_EQ(backend().calls(SnapInterfaceType, 5)[0].arg<unsigned long>(0), 9u);
        EXPECT_EQ(backend().live(), 0);
    }
}

TEST_F(SnapInfoTest, FailuresKeepTheBackEndsStatusAndText)
{
    // Every lookup answers status 0x99 with a text, and both are kept by the object.
    backend().answer<SnapInterface, 2>(0x99, "not stored");
    YKSnapInfo snap(1, 2);
    std::string host = "keep";
    EXPECT_EQ(snap.getHostName(host, nullptr), 0x99);
    EXPECT_EQ(snap.getErrorText(), "not stored");
    EXPECT_EQ(host, "keep");
    EXPECT_EQ(snap.getHostName(host, nullptr), 0x99);
    // Failed lookups are not remembered, so the second read asks again.
    EXPECT_EQ(calls(2), 2);

    backend().answer<SnapInterface, 4>(YK_APPMGR_LQSDB_NET_FALLBACK);
    // Update returns the fallback status without repeating.
    EXPECT_EQ(snap.update(nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls(4), 1);

    backend().serve(SnapInterfaceType, false);
    // With no interface, getSnapInterface returns null and sets the status, and a later update
    // fails the same way, with its text.
    EXPECT_EQ(snap.getSnapInterface(), nullptr);
    EXPECT_EQ(snap.getStatus(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(snap.update(nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(snap.getErrorText(), "get Interface failed");
    EXPECT_NE(logText().find("[YKSnapInfo::getSnapInterface] get Interface failed"), std::string::npos);
}

TEST_F(SnapInfoTest, RecordAndListOperationsLeaveTheObjectAlone)
{
    // The scripted write changes the host name of the record it receives.
    backend().on<SnapInterface, 6>([](_AppSnapInfo* info, std::string&, void*) { info->hostName = "changed"; });
    std::vector<unsigned long> listed;
    backend().on<SnapInterface, 8>([&listed](std::list<_AppSnapInfo>* list, std::string&, void*) {
        for (const _AppSnapInfo& r : *list) listed.push_back(r.controlId);
    });
    backend().on<SnapInterface, 7>([](std::list<_AppSnapInfo>* list, std::string&, void*) {
        _AppSnapInfo r;
        r.controlId = 44;
        list->push_back(r);
    });
    YKSnapInfo snap(std::string("mine"));
    _AppSnapInfo record;
    record.hostName = "given";
    EXPECT_EQ(snap.setSnapInfo(record, nullptr), 0);
    // The caller's record keeps its host name, whatever the back end did to the record it got.
    EXPECT_EQ(record.hostName, "given");
    std::string host;
    snap.setControlId(3, nullptr);
    EXPECT_EQ(snap.getHostName(host, nullptr), 0);
    // setSnapInfo leaves the object's own fields alone: the host name from the constructor stays
    // and is read without a lookup.
    EXPECT_EQ(host, "mine");

    _AppSnapInfo a, b;
    a.controlId = 1;
    b.controlId = 2;
    EXPECT_EQ(snap.setSnapInfoList({a, b}, nullptr), 0);
    // The back end receives the records in the order given.
    EXPECT_EQ(listed, (std::vector<unsigned long>{1, 2}));
    std::list<_AppSnapInfo> mine(1);
    EXPECT_EQ(snap.getSnapInfoList(mine, nullptr), 0);
    // getSnapInfoList appends to the caller's list, so the one record already there plus one from
    // the back end makes two.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine.back().controlId, 44u);
    // None of these operations looks the record up.
    EXPECT_EQ(calls(2), 0);
}

}  // namespace
