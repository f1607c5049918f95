// The replication-pair subclient: every row of the pair-field table (absence,
// round trip, what travels, the preserve-PIT flag, failures), the pair
// operations, the road, and the deletion with its job cleanup.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "ReplicationTestBase.h"

namespace {

using repl::kId;

// One row of AppMgr/rows/PairFieldRows.def as the walk sees it.
struct PairRow {
    std::string get;
    unsigned long code;
    YkPairShape shape;
    bool pit;
    // Reads into a value that holds a sentinel first; `shown` is the value
    // as text, `kept` whether the sentinel stayed.
    std::function<int(FileReplicationSubClient&, std::string& shown, bool& kept)> read;
    // Writes the row's sample; `number` and `text` receive what must travel.
    std::function<int(FileReplicationSubClient&, unsigned long& number, std::string& text)> write;
    std::string defText;
    std::string sampleText;
};

template <class T>
std::string shown(const T& v)
{
    if constexpr (std::is_same_v<T, std::string>)
        return v;
    else
        return std::to_string(v);
}

// A sample that differs from every default, and a sentinel that differs from
// both.
template <class T>
T sample()
{
    if constexpr (std::is_same_v<T, std::string>)
        return "C:\\pair source\\dir";
    else if constexpr (std::is_same_v<T, bool>)
        return true;
    else if constexpr (std::is_same_v<T, int>)
        return -5;
    else if constexpr (std::is_same_v<T, long long>)
        return -1234567890123LL;
    else
        return static_cast<T>(0xFFFFFFFF00000007ULL);  // all 64 bits matter
}
template <class T>
T sentinel()
{
    if constexpr (std::is_same_v<T, std::string>)
        return "untouched";
    else if constexpr (std::is_same_v<T, bool>)
        return false;  // bool rows default to false: checked through the sample
    else
        return static_cast<T>(77);
}

// What the sample travels as.
template <class T>
void expectedTravel(YkPairShape shape, const T& v, unsigned long& number, std::string& text)
{
    number = 0;
    text.clear();
    if constexpr (std::is_same_v<T, std::string>)
        text = v;
    else if (shape == YkPairShape::Wide)
        text = std::to_string(v);
    else if constexpr (std::is_same_v<T, bool>)
        number = v ? 1 : 0;
    else
        number = static_cast<unsigned long>(static_cast<long long>(v));
}

const std::vector<PairRow>& rows()
{
    static const std::vector<PairRow> all = [] {
        std::vector<PairRow> r;
#define YK_PAIR_FIELD(getFn, setFn, T, SetArg, code, shape, def, pit)                                         \
    r.push_back(PairRow{                                                                                       \
        #getFn, code, YkPairShape::shape, pit,                                                                 \
        [](FileReplicationSubClient& sc, std::string& s, bool& kept) {                                         \
            T v = sentinel<T>();                                                                               \
            const int status = sc.getFn(v, nullptr);                                                           \
            s = shown(v);                                                                                      \
            kept = v == sentinel<T>();                                                                         \
            return status;                                                                                     \
        },                                                                                                     \
        [](FileReplicationSubClient& sc, unsigned long& number, std::string& text) {                          \
            T v = sample<T>();                                                                                 \
            expectedTravel<T>(YkPairShape::shape, v, number, text);                                            \
            return sc.setFn(v, nullptr);                                                                       \
        },                                                                                                     \
        shown(static_cast<T>(def)), shown(sample<T>())});
#include "AppMgr/rows/PairFieldRows.def"
        return r;
    }();
    return all;
}

class FileReplicationSubclientTest : public repl::ReplicationTest {};

TEST_F(FileReplicationSubclientTest, EveryPairFieldRow)
{
    ASSERT_EQ(rows().size(), 52u);
    for (const PairRow& row : rows()) {
        SCOPED_TRACE(row.get);
        pairs.clear();
        {
            // Absent: the row's default, status 0.
            FileReplicationSubClient sc(kId);
            std::string s;
            bool kept = false;
            EXPECT_EQ(row.read(sc, s, kept), 0);
            EXPECT_EQ(s, row.defText);
            EXPECT_EQ(sc.getStatus(), 0);
            ASSERT_FALSE(pairs.reads().empty());
            EXPECT_EQ(pairs.reads().back().code, row.code);
        }
        {
            // A write: the field code, what travels, the row's flag, kept
            // after the write.
            FileReplicationSubClient sc(kId);
            sc.setPreservePIT(!row.pit);
            unsigned long number = 0;
            std::string text;
            ASSERT_EQ(row.write(sc, number, text), 0);
            const tb::PairFieldWrite& w = pairs.writes().back();
            EXPECT_EQ(w.pairId, kId);
            EXPECT_EQ(w.code, row.code);
            EXPECT_EQ(w.number, number);
            EXPECT_EQ(w.text, text);
            EXPECT_EQ(w.preservePIT, row.pit);
            EXPECT_EQ(sc.getPreservePIT(), row.pit);
        }
        {
            // Read back on a fresh object.
            FileReplicationSubClient sc(kId);
            std::string s;
            bool kept = false;
            EXPECT_EQ(row.read(sc, s, kept), 0);
            EXPECT_EQ(s, row.sampleText);
        }
        {
            // A failing read leaves the value; a failing write answers.
            FileReplicationSubClient sc(kId);
            pairs.fail(15, 0x5151, "read failed");
            std::string s;
            bool kept = false;
            EXPECT_EQ(row.read(sc, s, kept), 0x5151);
            EXPECT_TRUE(kept) << s;
            EXPECT_EQ(sc.getErrorString(), "read failed");
            pairs.fail(16, 0x5252, "write failed");
            unsigned long number = 0;
            std::string text;
            EXPECT_EQ(row.write(sc, number, text), 0x5252);
            EXPECT_EQ(sc.getStatus(), 0x5252);
        }
    }
}

TEST_F(FileReplicationSubclientTest, ConversionsOfStoredValues)
{
    FileReplicationSubClient sc(kId);
    pairs.put(kId, 1, 0x100000007UL, "");  // above 32 bits: the low 32 bits
    int state = 0;
    ASSERT_EQ(sc.getPairState(state, nullptr), 0);
    EXPECT_EQ(state, 7);
    pairs.put(kId, 1, ULONG_MAX, "");
    ASSERT_EQ(sc.getPairState(state, nullptr), 0);
    EXPECT_EQ(state, -1);
    pairs.put(kId, 15, 2, "");
    bool mount = false;
    ASSERT_EQ(sc.getIsMountPoint(mount, nullptr), 0);
    EXPECT_TRUE(mount);
    pairs.put(kId, 202, 0, "-5");
    long long usn = 0;
    ASSERT_EQ(sc.getLastUSNsent(usn, nullptr), 0);
    EXPECT_EQ(usn, -5);
    // A text that holds no number leaves the value, status 0.
    pairs.put(kId, 101, 0, "");
    unsigned long long offset = 42;
    ASSERT_EQ(sc.getFileSyncOffset(offset, nullptr), 0);
    EXPECT_EQ(offset, 42u);
    pairs.put(kId, 101, 0, "n/a");
    ASSERT_EQ(sc.getFileSyncOffset(offset, nullptr), 0);
    EXPECT_EQ(offset, 42u);
    // 10014 travels as the number.
    ASSERT_EQ(sc.setFailedFilesFlag(1UL << 40, nullptr), 0);
    EXPECT_EQ(pairs.writes().back().number, 1UL << 40);
    EXPECT_EQ(pairs.writes().back().text, "");
}

TEST_F(FileReplicationSubclientTest, PairOperations)
{
    FileReplicationSubClient sc(kId);
    bool exists = true;
    ASSERT_EQ(sc.doesPairExist(exists, nullptr), 0);
    EXPECT_FALSE(exists);
    EXPECT_EQ(pairs.reads().back().code, 99003u);
    pairs.put(kId, 99003, 1, "");
    ASSERT_EQ(sc.doesPairExist(exists, nullptr), 0);
    EXPECT_TRUE(exists);

    for (unsigned long code : {99001UL, 99002UL}) {
        sc.setPreservePIT(false);
        ASSERT_EQ(code == 99001 ? sc.agePairData(nullptr) : sc.purgePairData(nullptr), 0);
        const tb::PairFieldWrite& w = pairs.writes().back();
        EXPECT_EQ(w.code, code);
        EXPECT_EQ(w.number, 0u);
        EXPECT_EQ(w.text, "No Data");
        EXPECT_TRUE(w.preservePIT);
        EXPECT_TRUE(sc.getPreservePIT());
    }
}

TEST_F(FileReplicationSubclientTest, RoadTakesTheOwnGetterAndNeverRepeats)
{
    FileReplicationSubClient sc(kId);
    sc.setRefTime(YKDate(1700000000L));
    std::string path = "kept";
    pairs.fail(15, YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(sc.getsrcPath(path, nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(path, "kept");
    EXPECT_EQ(scCalls<15>().size(), 1u);
    EXPECT_FALSE(scCalls<15>().back().normalRoad);
    EXPECT_EQ(pairs.reads().back().refTime, 1700000000UL);

    // No interface object: the getter's status and text, no call; a write
    // has changed the flag already.
    backend().serve(SCInterfaceType, false);
    int state = 9;
    EXPECT_EQ(sc.getPairState(state, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sc.getErrorString(), "get Interface failed");
    EXPECT_EQ(state, 9);
    sc.setPreservePIT(false);
    EXPECT_EQ(sc.setsrcPath("x", nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(sc.getPreservePIT());
    EXPECT_EQ(scCalls<16>().size(), 0u);
    backend().serve(SCInterfaceType, true);
}

// The pair road reads no subclient record, so it must not mark the record
// read: a deletion after it looks the record up, and the update keeps the
// stored name and flags.
TEST_F(FileReplicationSubclientTest, PairRoadKeepsTheRecordUnread)
{
    FileReplicationSubClient sc(kId);
    std::string path;
    ASSERT_EQ(sc.getsrcPath(path, nullptr), 0);
    int state = 0;
    ASSERT_EQ(sc.setPairState(3, nullptr), 0);
    ASSERT_EQ(sc.getPairState(state, nullptr), 0);
    ASSERT_EQ(sc.setDeleted(nullptr), 0);
    ASSERT_EQ(sc.update(nullptr), 0);
    ASSERT_NE(store.record(kId), nullptr);
    EXPECT_EQ(store.record(kId)->name, "pair seven");
    EXPECT_EQ(store.record(kId)->flags, 0x1UL | 4UL);
}

TEST_F(FileReplicationSubclientTest, DeletionClearsTheReplicationJob)
{
    {
        FileReplicationSubClient sc(kId);
        ASSERT_EQ(sc.setDeleted(nullptr), 0);
        auto cleanups = backend().calls<AdaptersInterface, 128>();
        ASSERT_EQ(cleanups.size(), 1u);
        EXPECT_EQ(cleanups[0].arg<unsigned long>(0), kId);
        EXPECT_EQ(cleanups[0].arg<unsigned long>(1), 0u);
        bool deleted = false;
        ASSERT_EQ(sc.isDeleted(deleted, nullptr), 0);
        EXPECT_TRUE(deleted);
    }
    {
        // The cleanup fails: its status is answered and logged, the stored
        // status stays 0, the deleted bit stays set.
        backend().answer<AdaptersInterface, 128>(0x7777, "job busy");
        FileReplicationSubClient sc(kId);
        EXPECT_EQ(sc.setDeleted(nullptr), 0x7777);
        EXPECT_EQ(sc.getStatus(), 0);
        EXPECT_EQ(sc.getErrorString(), "job busy");
        EXPECT_NE(logText().find("Error[30583][job busy] returned for pairId[7]."), std::string::npos);
        bool deleted = false;
        sc.isDeleted(deleted, nullptr);
        EXPECT_TRUE(deleted);
        backend().answer<AdaptersInterface, 128>(0);
    }
    {
        // The lookup fails: no cleanup.
        store.fail(2, 0x4444, "no record");
        FileReplicationSubClient sc(kId);
        const size_t before = backend().calls<AdaptersInterface, 128>().size();
        EXPECT_EQ(sc.setDeleted(nullptr), 0x4444);
        EXPECT_EQ((backend().calls<AdaptersInterface, 128>().size()), before);
    }
}

TEST_F(FileReplicationSubclientTest, OutOfBandSyncStateIsAProperty)
{
    FileReplicationSubClient sc(kId);
    int state = 5;
    ASSERT_EQ(sc.getOutOfBandSyncState(state, nullptr), 0);
    EXPECT_EQ(state, 0);
    ASSERT_EQ(sc.setOutOfBandSyncState(-3, nullptr), 0);
    const tb::StoredProperty* p = store.find(kId, "FLR Out of band sync state");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, 7u);
    EXPECT_EQ(p->value, "-3");
    FileReplicationSubClient fresh(kId);
    ASSERT_EQ(fresh.getOutOfBandSyncState(state, nullptr), 0);
    EXPECT_EQ(state, -3);
    EXPECT_TRUE(pairs.reads().empty());
    EXPECT_TRUE(pairs.writes().empty());
}

}  // namespace
