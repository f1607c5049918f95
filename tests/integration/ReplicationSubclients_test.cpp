// The replication subclients on the reference back end: pair fields (also as
// of a past time, and after aging and purging), the overlap list, and both
// volume maps read back by fresh objects.
#include <chrono>
#include <ctime>
#include <list>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "AppMgr/DerivedSubclients.h"
#include "BackendHome.h"

namespace {

// SetUp creates and names these three subclient ids for every test.
constexpr unsigned long kPair = 81, kOther = 82, kThird = 83;
// A one-character string holding the 0x15 separator that divides the index from the items in
// stored volume-map content.
const std::string S(1, '\x15');

// Copies the strings that getList points to, so contents can be compared as plain values.
std::vector<std::string> itemsOf(const BackupContent& c)
{
    std::vector<std::string> out;
    for (const std::string* s : c.getList()) out.push_back(*s);
    return out;
}

BackupContent contentOf(const std::vector<std::string>& items)
{
    BackupContent c;
    for (const std::string& s : items) c.addToContent(s);
    return c;
}

// Waits for the start of the next second and gives it.
long nextSecond()
{
    const std::time_t start = std::time(nullptr);
    while (std::time(nullptr) == start) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return static_cast<long>(std::time(nullptr));
}

class ReplicationBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        for (unsigned long id : {kPair, kOther, kThird}) {
            std::string name = "sc" + std::to_string(id), err;
            unsigned long flags = 0;
            // Each subclient is seeded and then named "sc<id>". The deleted-pair test later
            // expects "sc81".
            tb::seedRecord(SCInterfaceType, id);
            ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        }
    }
    tb::TempHome home{"appmgr-replication"};
};

TEST_F(ReplicationBackendTest, PairFieldsKeepTheirHistory)
{
    {
        FileReplicationSubClient sc(kPair);
        bool exists = true;
        // A new pair does not exist yet. The transferred-files count reads -1, overwriting the 5
        // it was given.
        ASSERT_EQ(sc.doesPairExist(exists, nullptr), 0) << sc.getErrorString();
        EXPECT_FALSE(exists);
        int state = 5;
        ASSERT_EQ(sc.getFilesXferedCount(state, nullptr), 0) << sc.getErrorString();
        EXPECT_EQ(state, -1);
    }
    const long first = nextSecond();
    {
        FileReplicationSubClient sc(kPair);
        ASSERT_EQ(sc.setsrcPath("D:\\first", nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setPairState(-7, nullptr), 0);
        // 2^64−2 and 2^63 check that the offset and the config id keep their full unsigned width.
        ASSERT_EQ(sc.setFileSyncOffset(~0ULL - 1, nullptr), 0);
        ASSERT_EQ(sc.setPairConfigId(1UL << 63, nullptr), 0);
    }
    // The second path lands in a later second than first, so the two values stay apart in the
    // history.
    ASSERT_GT(nextSecond(), first);
    {
        FileReplicationSubClient sc(kPair);
        ASSERT_EQ(sc.setsrcPath("D:\\second", nullptr), 0) << sc.getErrorString();
    }
    {
        FileReplicationSubClient sc(kPair);
        std::string path;
        ASSERT_EQ(sc.getsrcPath(path, nullptr), 0);
        EXPECT_EQ(path, "D:\\second");
        int state = 0;
        ASSERT_EQ(sc.getPairState(state, nullptr), 0);
        EXPECT_EQ(state, -7);
        unsigned long long offset = 0;
        ASSERT_EQ(sc.getFileSyncOffset(offset, nullptr), 0);
        EXPECT_EQ(offset, ~0ULL - 1);
        unsigned long config = 0;
        ASSERT_EQ(sc.getPairConfigId(config, nullptr), 0);
        EXPECT_EQ(config, 1UL << 63);
        bool exists = false;
        ASSERT_EQ(sc.doesPairExist(exists, nullptr), 0);
        EXPECT_TRUE(exists);
    }
    // Each call uses a fresh object whose reference time makes reads answer as of that second.
    auto pathAsOf = [](long when, std::string& path) {
        FileReplicationSubClient sc(kPair);
        sc.setRefTime(YKDate(when));
        return sc.getsrcPath(path, nullptr);
    };
    std::string path;
    ASSERT_EQ(pathAsOf(first, path), 0);
    EXPECT_EQ(path, "D:\\first");
    ASSERT_EQ(pathAsOf(first - 10, path), 0);  // before the pair had the field: the default
    EXPECT_EQ(path, "");

    // Purged: the fields are gone now, still readable as of before.
    ASSERT_GT(nextSecond(), first);
    {
        FileReplicationSubClient sc(kPair);
        // Purging clears the current fields: state reads 0 and the pair no longer exists.
        ASSERT_EQ(sc.purgePairData(nullptr), 0) << sc.getErrorString();
        int state = 0;
        ASSERT_EQ(sc.getPairState(state, nullptr), 0);
        EXPECT_EQ(state, 0);
        bool exists = true;
        ASSERT_EQ(sc.doesPairExist(exists, nullptr), 0);
        EXPECT_FALSE(exists);
    }
    // The purge keeps history, so the path as of first is still "D:\first".
    ASSERT_EQ(pathAsOf(first, path), 0);
    EXPECT_EQ(path, "D:\\first");
    // Aged: the earlier values are dropped.
    {
        FileReplicationSubClient sc(kPair);
        ASSERT_EQ(sc.agePairData(nullptr), 0) << sc.getErrorString();
    }
    // path is preset to "x" so the check shows the call wrote the empty default.
    path = "x";
    ASSERT_EQ(pathAsOf(first, path), 0);
    EXPECT_EQ(path, "");
}

TEST_F(ReplicationBackendTest, OverlapListAndCleanup)
{
    {
        ReplicationSubclientConfiguration sc(kPair);
        ASSERT_EQ(sc.setApplicationList(1, contentOf({"/data", "/logs one"}), nullptr), 0);
        ASSERT_EQ(sc.setVolumeMap(nullptr), 0) << sc.getErrorString();
        SubclientConf third(kThird);
        // kThird shares "/logs one" with kPair's list, while kOther's "/elsewhere" overlaps
        // nothing.
        ASSERT_EQ(third.updateFiles(contentOf({"/logs one"}), BackupContent(), nullptr), 0) << third.getErrorString();
        SubclientConf other(kOther);
        ASSERT_EQ(other.updateFiles(contentOf({"/elsewhere"}), BackupContent(), nullptr), 0);
    }
    ReplicationSubclientConfiguration sc(kPair);
    std::list<unsigned long> ids{1};
    // ids goes in as {1} and comes out as {1, kThird}, so the call appends to the list rather than
    // clearing it.
    ASSERT_EQ(sc.getOverlappingSubclientList(ids, nullptr), 0) << sc.getErrorString();
    EXPECT_EQ(ids, (std::list<unsigned long>{1, kThird}));

    FileReplicationSubClient pair(kPair);
    EXPECT_EQ(pair.setDeleted(nullptr), 0) << pair.getErrorString();
    // setDeleted only marks the object. update writes the mark, and a fresh object then sees the
    // flag with the name kept.
    ASSERT_EQ(pair.update(nullptr), 0);
    std::string name;
    FileReplicationSubClient fresh(kPair);
    ASSERT_EQ(fresh.getSubclientName(name, nullptr), 0);
    EXPECT_EQ(name, "sc81");
    bool deleted = false;
    ASSERT_EQ(fresh.isDeleted(deleted, nullptr), 0);
    EXPECT_TRUE(deleted);
}

TEST_F(ReplicationBackendTest, BothMapsReadBackInFreshObjects)
{
    {
        SnapshotVolSubclient sc(kPair);
        ASSERT_EQ(sc.setApplicationList(4, contentOf({"app one", "x"}), nullptr), 0);
        ASSERT_EQ(sc.setDestinationVol(4, "F:", nullptr), 0);
        // Index -2 with empty content checks that a negative index and an empty list survive the
        // map.
        ASSERT_EQ(sc.setApplicationList(-2, BackupContent(), nullptr), 0);
        ASSERT_EQ(sc.setVolumeMap(nullptr), 0) << sc.getErrorString();
        // The list includes 0 and 4096 to check that edge values round-trip in order.
        ASSERT_EQ(sc.setAssociatedPlxList({7, 0, 4096}, nullptr), 0);
    }
    SnapshotVolSubclient sc(kPair);
    std::map<int, std::vector<std::string>> volumes;
    // The loop has no increment step, because getNextVolItem advances it.
    for (auto it = sc.begin(); it != sc.end();) {
        auto entry = sc.getNextVolItem(it);
        volumes[entry.first] = itemsOf(entry.second);
    }
    EXPECT_EQ(volumes, (std::map<int, std::vector<std::string>>{{-2, {}}, {4, {"app one", "x"}}}));
    std::string dest;
    ASSERT_EQ(sc.getDestinationVol(4, dest, nullptr), 0);
    EXPECT_EQ(dest, "F:");
    std::list<unsigned long> ids;
    ASSERT_EQ(sc.getAssociatedPlxList(ids, nullptr), 0);
    EXPECT_EQ(ids, (std::list<unsigned long>{7, 0, 4096}));

    ReplicationSubclientConfiguration plain(kOther);
    ASSERT_EQ(plain.setApplicationList(2, contentOf({"db one", "logs"}), nullptr), 0);
    ASSERT_EQ(plain.setVolumeMap(nullptr), 0);
    ReplicationSubclientConfiguration again(kOther);
    BackupContent list;
    ASSERT_EQ(again.getApplicationList(2, list, nullptr), 0);
    EXPECT_EQ(itemsOf(list), (std::vector<std::string>{"db one", "logs"}));
    BackupContent raw;
    ASSERT_EQ(again.getFiles(raw, nullptr), 0);
    // The stored text is the index, the separator, then the items joined by a space. The space
    // inside "db one" shows as "+1".
    EXPECT_EQ(itemsOf(raw), std::vector<std::string>{"2" + S + "db+1one logs"});

    // Clearing empties the store.
    ASSERT_EQ(again.clearVolumeMap(nullptr), 0);
    ReplicationSubclientConfiguration cleared(kOther);
    EXPECT_TRUE(cleared.begin() == cleared.end());
}

}  // namespace
