// The snapshot-volume workflow record over adapters operations 49 to 54.
#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/SnapshotVolWorkFlow.h"
#include "ScriptableBackend.h"
#include "VirtualTable.h"

namespace {

using U64List = std::list<unsigned long>;
using TextList = std::list<std::string>;

// Tests a snapshot-volume workflow record that keeps a local copy of its fields and reaches the
// back end through adapters operations 49 (lookup), 50 (create), 51 (update), 52 (remove), 53 and
// 54 (the workflow operations). The fixture scripts operation 49 to hand back a chosen record and
// counts calls per operation. That lets each test tell whether a getter answered from the held
// copy or asked the back end. The mount fields and the volume-info lists travel inside the record
// as packed texts, whose format is tested on its own near the end.
class WorkFlowTest : public tb::BackendTest {
protected:
    // The back end's record: what lookup fills in.
    void serveRecord(const _SnapshotVolWorkFlowInfo& stored)
    {
        // The record is captured by value, so later changes to the test's record do not reach the
        // answer; each lookup copies it whole into the object's record.
        backend().on<AdaptersInterface, 49>([stored](_SnapshotVolWorkFlowInfo* info, std::string&, void*) {
            *info = stored;
        });
    }
    // Tests compare this count before and after a getter to see whether it went to the back end.
    int calls(int slot) { return static_cast<int>(backend().calls(AdaptersInterfaceType, slot).size()); }
    static _SnapshotVolWorkFlowInfo sentRecord(const tb::Call& c)
    {
        // Create and update receive the record by pointer as their first argument; this copies out
        // what it points to, so the test can read what was sent.
        return *c.arg<_SnapshotVolWorkFlowInfo*>(0);
    }
};

// Each listed operation must sit at entry 5 onward in exactly this order, so init is entry 5 and
// getSnapshotVolumeInfo, the 31st, is entry 35.
TEST_F(WorkFlowTest, VirtualOperationsFollowTheBaseInSlotOrder)
{
    using W = SnapshotVolWorkFlow;
    const std::vector<long> entries = {
        tb::tableEntry(&W::init), tb::tableEntry(&W::getSnapshotVolWorkFlowId), tb::tableEntry(&W::lookup),
        tb::tableEntry(&W::update), tb::tableEntry(&W::create), tb::tableEntry(&W::remove),
        tb::tableEntry(&W::isDeleted), tb::tableEntry(&W::setDeleted), tb::tableEntry(&W::setUndeleted),
        tb::tableEntry(&W::getName), tb::tableEntry(&W::setName), tb::tableEntry(&W::getFlags),
        tb::tableEntry(&W::setFlags), tb::tableEntry(&W::getsnapshotVolId), tb::tableEntry(&W::setsnapshotVolId),
        tb::tableEntry(&W::getMountHostId), tb::tableEntry(&W::setMountHostId), tb::tableEntry(&W::getMountHostName),
        tb::tableEntry(&W::setMountHostName), tb::tableEntry(&W::getUnmountHostId),
        tb::tableEntry(&W::setUnmountHostId), tb::tableEntry(&W::getUnmountHostName),
        tb::tableEntry(&W::setUnmountHostName), tb::tableEntry(&W::getMountCommand),
        tb::tableEntry(&W::setMountCommand), tb::tableEntry(&W::getUnmountCommand),
        tb::tableEntry(&W::setUnmountCommand), tb::tableEntry(&W::setWorkFlowOperation),
        tb::tableEntry(&W::getWorkFlowOperation), tb::tableEntry(&W::setSnapshotVolumeInfo),
        tb::tableEntry(&W::getSnapshotVolumeInfo)};
    // The base holds getAdaptersInterface, the two destructor entries,
    // getErrorString and getActiveApplicationInfo.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i], long(5 + i)) << i;
    // setSnapshotWorkFlowProp and getSnapshotWorkFlowProp are not virtual, which tableEntry
    // reports as -1.
    EXPECT_EQ(tb::tableEntry(&W::setSnapshotWorkFlowProp), -1);
    EXPECT_EQ(tb::tableEntry(&W::getSnapshotWorkFlowProp), -1);
}

// With workflow id 0 and no name, lookup, init and the field reads all fail with YK_BAD_REQUEST
// before any back-end call.
TEST_F(WorkFlowTest, WithoutIdOrNameEveryReadIsRefused)
{
    SnapshotVolWorkFlow wf(0UL);
    std::string name;
    unsigned long flags = 7;
    bool deleted = true;
    const std::vector<int> results = {wf.lookup(nullptr), wf.init(nullptr), wf.getName(name, nullptr),
                                      wf.getFlags(flags, nullptr), wf.isDeleted(deleted, nullptr)};
    for (int r : results) EXPECT_EQ(r, YK_BAD_REQUEST);
    EXPECT_EQ(wf.getErrorString(), "Cannot handle received request.");
    // Refused reads leave the caller's outputs as they were: the 7 and the true are not
    // overwritten.
    EXPECT_EQ(flags, 7u);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(backend().calls().empty());
}

// Create needs a volume id and a non-empty name, and update needs a workflow id; each refusal
// happens before any back-end call.
TEST_F(WorkFlowTest, WriteGuards)
{
    // The one-argument constructor sets the workflow id, so this object has an id but no name or
    // volume, and create is refused.
    SnapshotVolWorkFlow byId(12UL);
    EXPECT_EQ(byId.create(nullptr), YK_BAD_REQUEST);
    // The two-argument constructor sets the volume id and the name and leaves the workflow id at
    // 0, so update is refused.
    SnapshotVolWorkFlow byName(3UL, "wf");
    EXPECT_EQ(byName.update(nullptr), YK_BAD_REQUEST);
    // Volume id 0 or an empty name is each enough to refuse create.
    SnapshotVolWorkFlow noVolume(0UL, "wf");
    EXPECT_EQ(noVolume.create(nullptr), YK_BAD_REQUEST);
    SnapshotVolWorkFlow noName(3UL, "");
    EXPECT_EQ(noName.create(nullptr), YK_BAD_REQUEST);
    EXPECT_TRUE(backend().calls().empty());

    // remove has no guard: id 0 goes to the back end as it is.
    int ctx = 0;
    // The id sent is byName's workflow id, still 0, and the caller's context pointer is passed
    // through unchanged.
    EXPECT_EQ(byName.remove(&ctx), 0);
    ASSERT_EQ(calls(52), 1);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 52)[0].arg<unsigned long>(0), 0u);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 52)[0].ctx, &ctx);
    // Remove reaches the back end off the normal road.
    EXPECT_FALSE(backend().calls(AdaptersInterfaceType, 52)[0].normalRoad);
}

TEST_F(WorkFlowTest, CreateSendsThePackedRecordAndKeepsTheBackEndsId)
{
    // The scripted create writes a workflow id wider than 32 bits into the record it is given, and
    // the object must keep it whole.
    backend().on<AdaptersInterface, 50>([](_SnapshotVolWorkFlowInfo* info, std::string&, void*) {
        info->workFlowId = 0x100000001UL;
    });
    // The constructor keeps the name's spaces, while setMountHostName trims its text, so the
    // packed field starts from "host a".
    SnapshotVolWorkFlow wf(9UL, "  vol wf ");
    wf.setMountHostId(4);
    wf.setMountHostName(" host a ");
    wf.setMountCommand("mount -o ro+x");
    wf.setFlags(0x8000000000000000UL);
    EXPECT_EQ(wf.create(nullptr), 0);
    ASSERT_EQ(calls(50), 1);
    _SnapshotVolWorkFlowInfo sent = sentRecord(backend().calls(AdaptersInterfaceType, 50)[0]);
    EXPECT_EQ(sent.name, "  vol wf ");
    EXPECT_EQ(sent.snapshotVolId, 9u);
    // Six space-separated fields: mount host 4; host+1a for "host a", since a space becomes +1;
    // unmount host 0; nothing for the empty unmount name; mount+1-o+1ro+2x for the command, since
    // a plus becomes +2; and nothing for the empty unmount command.
    EXPECT_EQ(sent.workFlowProp, "4 host+1a 0 nothing mount+1-o+1ro+2x nothing");
    unsigned long id = 0;
    EXPECT_EQ(wf.getSnapshotVolWorkFlowId(id, nullptr), 0);
    EXPECT_EQ(id, 0x100000001UL);
    unsigned long flags = 0;
    EXPECT_EQ(wf.getFlags(flags, nullptr), 0);
    // The top bit of the flags survives, so the flags are held as a full 64-bit value.
    EXPECT_EQ(flags, 0x8000000000000000UL);
    EXPECT_EQ(calls(49), 0);   // the copy counts as current after a create
}

TEST_F(WorkFlowTest, LookupAsksOnceAndAgainAfterAnUpdateOnTheRuvadare)
{
    for (unsigned long platform : {0UL, 1UL}) {
        // Each round starts from a fresh platform state and back end, so the first round's call
        // counts and scripts do not carry over.
        resetPlatformState();
        setPlatformType(platform);
        backend().reset();
        backend().install();
        _SnapshotVolWorkFlowInfo stored(21);
        stored.name = "wf";
        serveRecord(stored);
        SnapshotVolWorkFlow wf(21UL);
        EXPECT_EQ(wf.lookup(nullptr), 0);
        EXPECT_EQ(wf.lookup(nullptr), 0);
        // Two lookups in a row ask the back end only once, because the first fills the held copy.
        EXPECT_EQ(calls(49), 1);
        EXPECT_EQ(wf.update(nullptr), 0);
        EXPECT_EQ(wf.lookup(nullptr), 0);
        // After a successful update, platform type 1 makes the next lookup ask again and the count
        // reaches 2; on type 0 the copy still counts as current.
        EXPECT_EQ(calls(49), platform == 1 ? 2 : 1) << platform;
        EXPECT_EQ(wf.getPlatformType(), platform);
    }
}

TEST_F(WorkFlowTest, FailedLookupKeepsTheBackEndsTextAndAsksAgain)
{
    // Every lookup answers status 0x77 with a text, and that status is returned unchanged.
    backend().answer<AdaptersInterface, 49>(0x77, "no workflow");
    SnapshotVolWorkFlow wf(5UL);
    std::string name = "mine";
    EXPECT_EQ(wf.getName(name, nullptr), 0x77);
    EXPECT_EQ(wf.getErrorString(), "no workflow");
    // The failed lookup leaves the caller's name untouched.
    EXPECT_EQ(name, "mine");
    EXPECT_EQ(wf.getName(name, nullptr), 0x77);
    // A failed lookup is not remembered as current, so the second read asks again.
    EXPECT_EQ(calls(49), 2);
}

TEST_F(WorkFlowTest, NoInterfaceAndNoRepeatOnFallback)
{
    // With the interface withheld, no adapters object can be had, and lookup fails before any
    // operation runs.
    backend().serve(AdaptersInterfaceType, false);
    SnapshotVolWorkFlow wf(5UL);
    EXPECT_EQ(wf.lookup(nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(wf.getErrorString(), "get Interface failed");
    EXPECT_NE(logText().find("[AdaptersBase::getAdaptersInterface] get Interface failed"), std::string::npos);

    backend().serve(AdaptersInterfaceType, true);
    backend().answer<AdaptersInterface, 51>(YK_APPMGR_LQSDB_NET_FALLBACK);
    // Update returns the fallback status as it is and makes no repeat on the direct road.
    EXPECT_EQ(wf.update(nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls(51), 1);
    // Every adapters object created along the way has been released.
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(WorkFlowTest, LookupReplacesMountFieldsSetSinceTheLastWrite)
{
    _SnapshotVolWorkFlowInfo stored(8);
    stored.workFlowProp = "1 hostA 2 hostB mnt umnt";
    serveRecord(stored);
    SnapshotVolWorkFlow wf(8UL);
    // A local change to the mount command does not keep the first read from looking the record up.
    wf.setMountCommand("changed");
    bool deleted = true;
    // The stored record carries no deleted mark, and this first read fills the whole copy.
    EXPECT_EQ(wf.isDeleted(deleted, nullptr), 0);
    EXPECT_FALSE(deleted);
    std::string command, host;
    unsigned long unmountHost = 0;
    EXPECT_EQ(wf.getMountCommand(command, nullptr), 0);
    // The lookup unpacked workFlowProp into the six mount fields in order, so the local command
    // was replaced by mnt.
    EXPECT_EQ(command, "mnt");
    EXPECT_EQ(wf.getUnmountHostName(host, nullptr), 0);
    EXPECT_EQ(host, "hostB");
    EXPECT_EQ(wf.getUnmountHostId(unmountHost, nullptr), 0);
    EXPECT_EQ(unmountHost, 2u);
}

TEST_F(WorkFlowTest, DeletedMarkIsBitTwoOfTheStateWord)
{
    _SnapshotVolWorkFlowInfo stored(8);
    // 0x13 is 10011 in binary: bit two (value 4) is clear, so the record is not deleted.
    stored.statusFlags = 0x13;
    serveRecord(stored);
    SnapshotVolWorkFlow wf(8UL);
    bool deleted = true;
    EXPECT_EQ(wf.isDeleted(deleted, nullptr), 0);
    EXPECT_FALSE(deleted);
    // setDeleted sets bit two in the held copy only, and update then sends 0x13 | 0x4 = 0x17.
    EXPECT_EQ(wf.setDeleted(nullptr), 0);
    EXPECT_EQ(wf.update(nullptr), 0);
    EXPECT_EQ(sentRecord(backend().calls(AdaptersInterfaceType, 51).back()).statusFlags, 0x17u);
    EXPECT_EQ(wf.isDeleted(deleted, nullptr), 0);
    EXPECT_TRUE(deleted);
    // setUndeleted clears bit two again and leaves the other bits alone, giving back 0x13.
    EXPECT_EQ(wf.setUndeleted(nullptr), 0);
    EXPECT_EQ(wf.update(nullptr), 0);
    EXPECT_EQ(sentRecord(backend().calls(AdaptersInterfaceType, 51).back()).statusFlags, 0x13u);
}

TEST_F(WorkFlowTest, WorkFlowOperationsPassTheListsInOrder)
{
    backend().on<AdaptersInterface, 54>(
        [](unsigned long, U64List& a, U64List&, U64List&, U64List& d, void*) {
            // The get operation appends to the caller's lists rather than replacing them, as a
            // keeps its 9.
            a.push_back(1);
            d.push_back(4);
        });
    // Lists passed by value live only for the call: look at them there.
    std::vector<U64List> sent;
    backend().on<AdaptersInterface, 53>([&sent](unsigned long, U64List a, U64List b, U64List c, U64List d, void*) {
        sent = {a, b, c, d};
        // The set operation's status is returned unchanged, and the error text stays empty.
        return 0x55;
    });
    SnapshotVolWorkFlow wf(33UL);
    EXPECT_EQ(wf.setWorkFlowOperation({1}, {2, 2}, {3}, {}, nullptr), 0x55);
    EXPECT_EQ(wf.getErrorString(), "");
    auto set = backend().calls(AdaptersInterfaceType, 53);
    ASSERT_EQ(set.size(), 1u);
    // The workflow id 33 goes first, followed by the four lists in the order given.
    EXPECT_EQ(set[0].arg<unsigned long>(0), 33u);
    EXPECT_EQ(sent, (std::vector<U64List>{{1}, {2, 2}, {3}, {}}));
    U64List a{9}, b, c, d;
    EXPECT_EQ(wf.getWorkFlowOperation(a, b, c, d, nullptr), 0);
    EXPECT_EQ(a, (U64List{9, 1}));
    EXPECT_EQ(d, (U64List{4}));
    // Neither workflow operation looks the record up.
    EXPECT_EQ(calls(49), 0);
}

TEST_F(WorkFlowTest, SettersTrimTextsButTheConstructorDoesNot)
{
    SnapshotVolWorkFlow wf(2UL, " named ");
    std::string name;
    EXPECT_EQ(wf.getName(name, nullptr), 0);
    EXPECT_EQ(name, " named ");
    // setName trims leading and trailing whitespace, tabs and newlines included.
    EXPECT_EQ(wf.setName("\t renamed \n"), 0);
    EXPECT_EQ(wf.getName(name, nullptr), 0);
    EXPECT_EQ(name, "renamed");
    // A held name is read from the copy, and neither the rename nor the reads make a back-end
    // call.
    EXPECT_TRUE(backend().calls().empty());
}

// ---------------------------------------------------------------- packed texts

TEST(WorkFlowTexts, MountTextRoundTrip)
{
    struct Case {
        std::string mountName, unmountName, mountCommand, unmountCommand;
    };
    const Case cases[] = {
        {"host a", "", "mount /x y", "umount +f"},
        {"", "", "", ""},
        {"`quoted", "a  b", "+1", "nothing"},   // a real "nothing" reads back empty
    };
    for (const Case& c : cases) {
        // Both ids are written as numbers, 0xFFFFFFFFFFFFFFFF included, and unpack reads them back
        // in full.
        std::string text =
            ykPackWorkFlowProp(7, c.mountName, 0xFFFFFFFFFFFFFFFFUL, c.unmountName, c.mountCommand, c.unmountCommand);
        // Exactly five spaces separate six fields, so no raw space is left inside a field, even
        // from a double space or an empty text.
        EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 5) << text;
        unsigned long mountId = 0, unmountId = 0;
        // The outputs start as x, which shows that unpack overwrites every field, empty ones
        // included.
        std::string mn = "x", un = "x", mc = "x", uc = "x";
        ykUnpackWorkFlowProp(text, mountId, mn, unmountId, un, mc, uc);
        EXPECT_EQ(mountId, 7u);
        EXPECT_EQ(unmountId, 0xFFFFFFFFFFFFFFFFUL);
        EXPECT_EQ(mn, c.mountName);
        EXPECT_EQ(un, c.unmountName);
        EXPECT_EQ(mc, c.mountCommand);
        EXPECT_EQ(uc, c.unmountCommand == "nothing" ? "" : c.unmountCommand);
    }
}

TEST(WorkFlowTexts, ShortMountTextLeavesMissingFieldsUnchanged)
{
    unsigned long mountId = 1, unmountId = 2;
    std::string mn = "m", un = "u", mc = "mc", uc = "uc";
    // An empty text leaves every output as it was.
    ykUnpackWorkFlowProp("", mountId, mn, unmountId, un, mc, uc);
    EXPECT_EQ(mountId, 1u);
    EXPECT_EQ(uc, "uc");
    // Fields are read in order, and reading stops at the first one that does not parse, so only
    // the mount id and mount name change.
    ykUnpackWorkFlowProp("5 host x", mountId, mn, unmountId, un, mc, uc);
    EXPECT_EQ(mountId, 5u);
    EXPECT_EQ(mn, "host");
    EXPECT_EQ(unmountId, 2u);   // "x" holds no number
    EXPECT_EQ(un, "u");
    EXPECT_EQ(mc, "mc");
}

TEST(WorkFlowTexts, VolumeInfoEntries)
{
    // The first list sets the entry count: with no ids, nothing is packed, whatever the other
    // lists hold.
    EXPECT_EQ(ykPackSnapshotVolumeInfo({}, {1}, {"a"}), "");
    std::string text = ykPackSnapshotVolumeInfo({1, 2}, {10, 20}, {"", "a b"});
    // Each entry is an id, a number and a text; the empty text packs as nothing, and the space in
    // "a b" becomes +1.
    EXPECT_EQ(text, "1 10 nothing 2 20 a+1b");
    U64List ids{99}, numbers, none;
    TextList texts;
    ykUnpackSnapshotVolumeInfo(text, ids, numbers, texts);
    // Unpack appends to the caller's lists, keeping the 99 already there, and turns nothing back
    // into an empty text.
    EXPECT_EQ(ids, (U64List{99, 1, 2}));
    EXPECT_EQ(numbers, (U64List{10, 20}));
    EXPECT_EQ(texts, (TextList{"", "a b"}));

    // Shorter second and third lists pack as 0 and "nothing".
    EXPECT_EQ(ykPackSnapshotVolumeInfo({1, 2}, {10}, {}), "1 10 nothing 2 0 nothing");
    // A last short entry reads its missing parts as 0 and empty.
    ids.clear();
    numbers.clear();
    texts.clear();
    ykUnpackSnapshotVolumeInfo("1 10 t 2", ids, numbers, texts);
    EXPECT_EQ(ids, (U64List{1, 2}));
    EXPECT_EQ(numbers, (U64List{10, 0}));
    EXPECT_EQ(texts, (TextList{"t", ""}));
}

TEST_F(WorkFlowTest, VolumeInfoTravelsWithTheRecord)
{
    SnapshotVolWorkFlow wf(4UL);
    // The volume info is held in the object until a write; no back-end call is made yet.
    EXPECT_EQ(wf.setSnapshotVolumeInfo({1, 2}, {3, 4}, {"x", ""}, nullptr), 0);
    U64List a, b;
    TextList t;
    EXPECT_EQ(wf.getSnapshotVolumeInfo(a, b, t, nullptr), 0);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(t, (TextList{"x", ""}));
    EXPECT_EQ(wf.update(nullptr), 0);
    // Update packs the held lists into snapshotVolumeInfo as the entries 1 3 x and 2 4, with the
    // empty text written as nothing.
    EXPECT_EQ(sentRecord(backend().calls(AdaptersInterfaceType, 51)[0]).snapshotVolumeInfo, "1 3 x 2 4 nothing");
    // Neither the getter nor the update looked the record up.
    EXPECT_EQ(calls(49), 0);
}

}  // namespace
