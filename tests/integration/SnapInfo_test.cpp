// Snapshot information records over the reference back end, loaded through
// the real dynamic-loading road; and what it answers to agent requests.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/PlxBackup.h"
#include "AppMgr/YKSnapInfo.h"
#include "BackendHome.h"

namespace {

class SnapInfoBackendTest : public ::testing::Test {
protected:
    // Each test first requires that the back end's library interface function be found, so a
    // failed load stops the test before any record call.
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    // Every test gets its own temporary home under this name, so records stored by one test are
    // not seen by another.
    tb::TempHome home{"appmgr-snap-info"};
};

TEST_F(SnapInfoBackendTest, RecordRoundTrip)
{
    // Both ids are wider than 32 bits (snap id, then control id), so the read-back checks that
    // they keep all 64 bits.
    YKSnapInfo made(0x100000005UL, 0x200000007UL);
    made.setHostName(" array-host ", nullptr);
    made.setUserName("admin", nullptr);
    // The blanks around the host and the quotes, semicolon and "--" in the password must come back
    // unchanged.
    made.setUserPswd("p'w\"d; --", nullptr);
    made.setArrayId("A1", nullptr);
    made.setDescription("first", nullptr);
    made.setOptions(0xFFFFFFFFFFFFFFFFUL, nullptr);
    ASSERT_EQ(made.create(nullptr), 0) << made.getErrorText();
    // A second create with the same control id must fail.
    EXPECT_NE(made.create(nullptr), 0);   // already stored

    // A snap id of 0 with the control id alone is enough to find the stored record.
    YKSnapInfo read(0, 0x200000007UL);
    std::string host, pswd, array;
    unsigned long snapId = 0, options = 0;
    ASSERT_EQ(read.getHostName(host, nullptr), 0) << read.getErrorText();
    EXPECT_EQ(read.getUserPswd(pswd, nullptr), 0);
    EXPECT_EQ(read.getArrayId(array, nullptr), 0);
    EXPECT_EQ(read.getSnapId(snapId, nullptr), 0);
    EXPECT_EQ(read.getOptions(options, nullptr), 0);
    EXPECT_EQ(host, " array-host ");
    EXPECT_EQ(pswd, "p'w\"d; --");
    EXPECT_EQ(array, "A1");
    EXPECT_EQ(snapId, 0x100000005UL);
    EXPECT_EQ(options, 0xFFFFFFFFFFFFFFFFUL);

    read.setDescription("second", nullptr);
    ASSERT_EQ(read.update(nullptr), 0) << read.getErrorText();
    YKSnapInfo again(0, 0x200000007UL);
    std::string description;
    EXPECT_EQ(again.getDescription(description, nullptr), 0);
    EXPECT_EQ(description, "second");

    // Control id 99 was never stored, so update and lookup both answer YK_DB_NODATA and the error
    // text names the id.
    YKSnapInfo missing(0, 99);
    EXPECT_EQ(missing.update(nullptr), YK_DB_NODATA);
    EXPECT_EQ(missing.lookup(nullptr), YK_DB_NODATA);
    EXPECT_NE(missing.getErrorText().find("snap info 99 not found"), std::string::npos);

    ASSERT_EQ(again.remove(nullptr), 0) << again.getErrorText();
    YKSnapInfo gone(0, 0x200000007UL);
    EXPECT_EQ(gone.lookup(nullptr), YK_DB_NODATA);
    EXPECT_EQ(gone.remove(nullptr), YK_DB_NODATA);
}

TEST_F(SnapInfoBackendTest, IdZeroIsNotFoundNeverAll)
{
    _AppSnapInfo r;
    r.controlId = 4;
    YKSnapInfo snap;
    ASSERT_EQ(snap.setSnapInfo(r, nullptr), 0) << snap.getErrorText();
    EXPECT_EQ(snap.remove(nullptr), YK_DB_NODATA);   // control id 0
    auto iface = tb::iface<SnapInterface>();
    ASSERT_NE(iface, nullptr);
    _AppSnapInfo probe;
    std::string err;
    EXPECT_EQ(iface->lookupSnapInfo(&probe, err, nullptr), YK_DB_NODATA);
    EXPECT_NE(iface->createSnapInfo(&probe, err, nullptr), 0);
    std::list<_AppSnapInfo> all;
    EXPECT_EQ(snap.getSnapInfoList(all, nullptr), 0);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().controlId, 4u);
}

TEST_F(SnapInfoBackendTest, Lists)
{
    // Control ids 10, 9, 8 with hosts "h10", "h9", "h8".
    std::list<_AppSnapInfo> records(3);
    unsigned long id = 10;
    for (_AppSnapInfo& r : records) {
        r.controlId = id--;
        r.hostName = "h" + std::to_string(r.controlId);
    }
    YKSnapInfo snap;
    ASSERT_EQ(snap.setSnapInfoList(records, nullptr), 0) << snap.getErrorText();
    records.front().hostName = "changed";
    // Storing a record again replaces it: the list still holds three stored records, and the
    // changed host wins.
    ASSERT_EQ(snap.setSnapInfoList({records.front()}, nullptr), 0);

    std::list<_AppSnapInfo> listed(1);   // the list is appended to
    ASSERT_EQ(snap.getSnapInfoList(listed, nullptr), 0);
    // One placeholder element plus three stored records gives 4.
    ASSERT_EQ(listed.size(), 4u);
    listed.pop_front();
    std::list<unsigned long> ids;
    for (const _AppSnapInfo& r : listed) ids.push_back(r.controlId);
    // The records come back in ascending control id, so the changed id-10 record is last.
    EXPECT_EQ(ids, (std::list<unsigned long>{8, 9, 10}));
    EXPECT_EQ(listed.back().hostName, "changed");

    _AppSnapInfo bad;
    // A default record (control id 0) is refused.
    EXPECT_NE(snap.setSnapInfoList({bad}, nullptr), 0);
}

TEST_F(SnapInfoBackendTest, AgentRequestsAreNotTheDatabasesToAnswer)
{
    PlxBackup plx;
    std::string xml = "<request/>";
    // The answer text is left in xml.
    EXPECT_EQ(plx.getVSMemberServers(2, xml, nullptr), YK_NOT_IMPLEMENTED);
    EXPECT_NE(xml.find("answered by the database agents"), std::string::npos);
    Plx::OraObjectList msg;
    EXPECT_EQ(plx.getObjectList(0, 1, msg), YK_NOT_IMPLEMENTED);
}

}  // namespace
