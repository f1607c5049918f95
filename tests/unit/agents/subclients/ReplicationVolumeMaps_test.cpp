// The replication and snapshot-volume subclients: the volume entries written
// and read, loading on demand, the in-memory setters, the overlap query, the
// associated agent list, the property rows and the virtual table.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "RowCases.h"
#include "ReplicationTestBase.h"
#include "VirtualTable.h"

namespace {

using repl::kId;
using Items = std::vector<std::string>;
using VolumeMap = ReplicationSubclientConfiguration::VolumeMap;
// The 0x15 byte that separates an entry's index from its fields in stored content; every expected
// entry below is built by concatenating with it.
const std::string S(1, '\x15');

// Copies each string of a BackupContent, in list order, into a plain vector so that whole lists
// compare with EXPECT_EQ.
Items itemsOf(const BackupContent& c)
{
    Items out;
    for (const std::string* s : c.getList()) out.push_back(*s);
    return out;
}

// Adds each item in order, an empty one included, which lets the write tests check how an empty
// item is stored.
BackupContent contentOf(const Items& items)
{
    BackupContent c;
    for (const std::string& s : items) c.addToContent(s);
    return c;
}

// getNextVolItem returns the current entry and also advances the iterator, so the loop has no
// increment of its own; std::map sorts the result by index for comparison.
std::map<int, Items> mapOf(ReplicationSubclientConfiguration& sc)
{
    std::map<int, Items> out;
    for (auto it = sc.begin(); it != sc.end();) {
        auto entry = sc.getNextVolItem(it);
        out[entry.first] = itemsOf(entry.second);
    }
    return out;
}

// The same walk over the snapshot destination map, where getNextDestVolItem likewise advances the
// iterator.
std::map<int, std::string> destinationsOf(SnapshotVolSubclient& sc)
{
    std::map<int, std::string> out;
    for (auto it = sc.destVolbegin(); it != sc.destVolend();) {
        auto entry = sc.getNextDestVolItem(it);
        out[entry.first] = entry.second;
    }
    return out;
}

// stored() reads the type-1 (file content) entries of subclient kId from the in-memory content
// store; put() stores one raw entry of the given type, 1 by default.
class VolumeMapTest : public repl::ReplicationTest {
protected:
    Items stored() { return content.items(tb::kSubclient, kId, 1); }
    void put(const std::string& entry, int type = 1) { content.put(tb::kSubclient, kId, type, entry); }
};

TEST_F(VolumeMapTest, WritesEntriesInIndexOrderAndReadsThemBack)
{
    ReplicationSubclientConfiguration sc(kId);
    VolumeMap map;
    map[2] = contentOf({"db one", "logs"});
    map[-1] = BackupContent();
    map[3] = contentOf({"", "a b+c"});
    VolumeMap* p = &map;
    ASSERT_EQ(sc.setVolumeMap(p, nullptr), 0);
    // Entries follow std::map's index order, so -1 is first although inserted after 2; an empty
    // list keeps the trailing delimiter, items are joined by spaces, and inside an item a space
    // shows as "+1", a plus as "+2", an empty item as a backquote: "a b+c" becomes "a+1b+2c".
    EXPECT_EQ(stored(), (Items{"-1" + S, "2" + S + "db+1one logs", "3" + S + "` a+1b+2c"}));
    EXPECT_EQ(content.writes().back().type, 1);
    // The whole map goes out as one full replacement of type-1 content, not as add and delete
    // lists.
    EXPECT_TRUE(content.writes().back().full);

    // A fresh object loads on its first iteration, so this checks the round trip, the negative
    // index and the empty item included.
    ReplicationSubclientConfiguration fresh(kId);
    EXPECT_EQ(mapOf(fresh), (std::map<int, Items>{{-1, {}}, {2, {"db one", "logs"}}, {3, {"", "a b+c"}}}));
}

TEST_F(VolumeMapTest, MalformedEntriesNeverFailTheRead)
{
    put("7" + S + "x" + S + "y");
    put("abc");
    put("12abc" + S + "x");
    put("3" + S + "a  b");
    put("12" + S + "second");  // the first entry of an index wins
    ReplicationSubclientConfiguration sc(kId);
    // Traced: "abc" has no delimiter and no leading digits, so it lands at index 0 with no items;
    // "12abc" reads as 12 from its leading digits; a field after the first delimiter keeps any
    // later 0x15 inside its one item; the double space yields an empty middle item; the later
    // entry for 12 is dropped.
    EXPECT_EQ(mapOf(sc), (std::map<int, Items>{{0, {}}, {3, {"a", "", "b"}}, {7, {"x" + S + "y"}}, {12, {"x"}}}));
}

// Only file content (type 1) holds volumes; every type stays in the cache.
TEST_F(VolumeMapTest, OnlyFileContentBecomesVolumes)
{
    put("5" + S + "file");
    put("6" + S + "filter", 2);
    put("9" + S + "G:" + S + "f", 2);
    ReplicationSubclientConfiguration sc(kId);
    BackupContent all;
    // Type 0 asks for every content type; the two type-2 entries load into the cache but become no
    // volumes, even the one shaped like a snapshot entry.
    ASSERT_EQ(sc.getFiles(0, all, nullptr), 0);  // loads every type
    EXPECT_EQ(mapOf(sc), (std::map<int, Items>{{5, {"file"}}}));
    BackupContent filters;
    ASSERT_EQ(sc.getFiles(2, filters, nullptr), 0);
    EXPECT_EQ(filters.size(), 2u);

    SnapshotVolSubclient snap(kId);
    // With only two fields the snapshot parser takes the second as the destination, so "5" + S +
    // "file" gives destination "file" and no items; the type-2 entries again give nothing.
    EXPECT_EQ(destinationsOf(snap), (std::map<int, std::string>{{5, "file"}}));
}

TEST_F(VolumeMapTest, ApplicationListsLoadOnDemandAndSetInMemory)
{
    put("4" + S + "a");
    ReplicationSubclientConfiguration sc(kId);
    BackupContent list = contentOf({"old"});
    // An index that is not stored clears the caller's list (it held "old") and inserts an empty
    // entry for 9 into the object's own map, which mapOf then shows.
    ASSERT_EQ(sc.getApplicationList(9, list, nullptr), 0);  // not stored: empty, and now held
    EXPECT_TRUE(itemsOf(list).empty());
    EXPECT_EQ(mapOf(sc).count(9), 1u);

    ReplicationSubclientConfiguration other(kId);
    // The setter changes only the object's map; a list set for an index beforehand is kept over
    // the stored "a" when the load runs later.
    ASSERT_EQ(other.setApplicationList(4, contentOf({"mine"}), nullptr), 0);
    ASSERT_EQ(other.getApplicationList(4, list, nullptr), 0);  // the load does not replace it
    EXPECT_EQ(itemsOf(list), Items{"mine"});
    // No getter or setter used here writes to the store; only the setVolumeMap and clearVolumeMap
    // forms do.
    EXPECT_EQ(content.writes().size(), 0u);
}

// A failed load answers its status and leaves the caller's list alone.
TEST_F(VolumeMapTest, FailedLoadAnswersItsStatus)
{
    put("4" + S + "a");
    ReplicationSubclientConfiguration sc(kId);
    // The failure is armed after construction and still hits, so the entries are loaded on first
    // access, not by the constructor.
    content.fail(tb::kSubclient, true, 0x6161, "load failed");
    BackupContent list = contentOf({"mine"});
    EXPECT_EQ(sc.getApplicationList(4, list, nullptr), 0x6161);
    EXPECT_EQ(itemsOf(list), Items{"mine"});
    EXPECT_EQ(sc.getStatus(), 0x6161);

    SnapshotVolSubclient snap(kId);
    content.fail(tb::kSubclient, true, 0x6262, "load failed");
    std::string dest = "mine";
    EXPECT_EQ(snap.getDestinationVol(4, dest, nullptr), 0x6262);
    EXPECT_EQ(dest, "mine");

    // p starts null and a failed getVolumeMap leaves it null, so the caller never receives a
    // pointer to a half-loaded map.
    VolumeMap* p = nullptr;
    ReplicationSubclientConfiguration third(kId);
    content.fail(tb::kSubclient, true, 0x6363);
    EXPECT_EQ(third.getVolumeMap(p, nullptr), 0x6363);
    EXPECT_EQ(p, nullptr);
}

TEST_F(VolumeMapTest, WritesAndTheirGuards)
{
    put("1" + S + "a");
    ReplicationSubclientConfiguration sc(kId);
    VolumeMap* p = nullptr;
    // A null map pointer is refused before any load or write, with the object's error text set to
    // match.
    EXPECT_EQ(sc.setVolumeMap(p, nullptr), YK_INVALID_DATA);
    EXPECT_EQ(sc.getErrorString(), "Invalid data.");
    EXPECT_EQ(content.writes().size(), 0u);

    // getVolumeMap hands out a pointer to the object's own map, so editing through it and then
    // calling the no-argument form stores index 2 next to the loaded index 1.
    ASSERT_EQ(sc.getVolumeMap(p, nullptr), 0);
    ASSERT_NE(p, nullptr);
    (*p)[2] = contentOf({"b"});
    ASSERT_EQ(sc.setVolumeMap(nullptr), 0);
    EXPECT_EQ(stored(), (Items{"1" + S + "a", "2" + S + "b"}));

    // The map form with a changed list of an index the object holds: the
    // object keeps its own list.
    VolumeMap other;
    other[1] = contentOf({"z"});
    VolumeMap* q = &other;
    ASSERT_EQ(sc.setVolumeMap(q, nullptr), 0);
    BackupContent list;
    ASSERT_EQ(sc.getApplicationList(1, list, nullptr), 0);
    EXPECT_EQ(itemsOf(list), Items{"a"});

    // A deleted subclient is not written.
    ASSERT_EQ(sc.setDeleted(nullptr), 0);
    const size_t writes = content.writes().size();
    // After setDeleted the no-argument write answers 0x70003 and sends nothing to the content
    // store.
    EXPECT_EQ(sc.setVolumeMap(nullptr), 0x70003);
    EXPECT_EQ(content.writes().size(), writes);
}

TEST_F(VolumeMapTest, ClearEmptiesTheStoreAndTheMaps)
{
    // A three-field snapshot entry: index 1, destination "D:", one item "a".
    put("1" + S + "D:" + S + "a");
    SnapshotVolSubclient sc(kId);
    ASSERT_FALSE(mapOf(sc).empty());
    ASSERT_EQ(sc.clearVolumeMap(nullptr), 0);
    // A full update with nothing to add: the stored file content is to be
    // empty (the test store keeps entries a full update drops; so drop them).
    const tb::ContentWrite& w = content.writes().back();
    // Clearing is a full type-1 write with empty add and delete lists.
    EXPECT_TRUE(w.full);
    EXPECT_EQ(w.type, 1);
    EXPECT_TRUE(w.add.empty() && w.del.empty());
    content.clear();
    // With the store emptied as well, both of the object's maps are empty, so each begin equals
    // its end.
    EXPECT_TRUE(sc.begin() == sc.end());
    EXPECT_TRUE(sc.destVolbegin() == sc.destVolend());

    put("2" + S + "E:" + S + "b");
    SnapshotVolSubclient failing(kId);
    ASSERT_FALSE(mapOf(failing).empty());
    // The write failure is armed for the clear only; it answers the store's status and leaves both
    // in-memory maps as they were loaded.
    content.fail(tb::kSubclient, false, 0x6464, "write failed");
    EXPECT_EQ(failing.clearVolumeMap(nullptr), 0x6464);
    EXPECT_FALSE(mapOf(failing).empty());
    EXPECT_FALSE(destinationsOf(failing).empty());
}

// At the end the iterators give a default entry and stay where they are.
TEST_F(VolumeMapTest, NextItemAtTheEndStays)
{
    SnapshotVolSubclient sc(kId);
    auto it = sc.end();
    // An object with no entries has begin equal to end, so starting at end reaches the default
    // entry of index 0 and empty content.
    auto entry = sc.getNextVolItem(it);
    EXPECT_EQ(entry.first, 0);
    EXPECT_EQ(entry.second.size(), 0u);
    EXPECT_TRUE(it == sc.end());
    auto dit = sc.destVolend();
    auto dentry = sc.getNextDestVolItem(dit);
    EXPECT_EQ(dentry.first, 0);
    EXPECT_EQ(dentry.second, "");
    EXPECT_TRUE(dit == sc.destVolend());
}

TEST_F(VolumeMapTest, OverlappingSubclientsAppend)
{
    // The pair store answers the overlap query with 12 and 2^40; the second checks that ids wider
    // than 32 bits come through whole.
    pairs.overlaps[kId] = {12, 1UL << 40};
    ReplicationSubclientConfiguration sc(kId);
    std::list<unsigned long> ids{3};
    // Found ids are appended after the caller's 3, not put in its place.
    ASSERT_EQ(sc.getOverlappingSubclientList(ids, nullptr), 0);
    EXPECT_EQ(ids, (std::list<unsigned long>{3, 12, 1UL << 40}));
    // The query is operation 13 of the subclient interface, and its recorded call has normalRoad
    // false.
    EXPECT_FALSE(scCalls<13>().back().normalRoad);

    pairs.fail(13, YK_APPMGR_LQSDB_NET_FALLBACK, "net");
    // The fallback status is answered as is; a count of two calls after two queries shows the
    // failed query was not retried.
    EXPECT_EQ(sc.getOverlappingSubclientList(ids, nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(scCalls<13>().size(), 2u);  // no repeat

    // The query reads no record: a deletion after it still keeps the
    // stored name and flags.
    ASSERT_EQ(sc.setDeleted(nullptr), 0);
    ASSERT_EQ(sc.update(nullptr), 0);
    EXPECT_EQ(store.record(kId)->name, "pair seven");
    // The deletion adds 4 to the stored flags 0x1, giving 5, while the name the query never
    // touched stays stored.
    EXPECT_EQ(store.record(kId)->flags, 0x1UL | 4UL);

    backend().serve(SCInterfaceType, false);
    // With the interface not served the query fails before any call and ids keeps its three
    // entries; serving is turned back on afterwards.
    EXPECT_EQ(sc.getOverlappingSubclientList(ids, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(ids.size(), 3u);
    backend().serve(SCInterfaceType, true);
}

// ---- Snapshot-volume entries

TEST_F(VolumeMapTest, SnapshotEntriesCarryDestinations)
{
    SnapshotVolSubclient sc(kId);
    ASSERT_EQ(sc.setApplicationList(4, contentOf({"app one", "x"}), nullptr), 0);
    ASSERT_EQ(sc.setDestinationVol(4, "F:", nullptr), 0);
    ASSERT_EQ(sc.setApplicationList(5, contentOf({"y"}), nullptr), 0);
    ASSERT_EQ(sc.setVolumeMap(nullptr), 0);
    // Index 5 has no destination set, so its entry holds an empty middle field, two delimiters in
    // a row.
    EXPECT_EQ(stored(), (Items{"4" + S + "F:" + S + "app+1one x", "5" + S + S + "y"}));

    SnapshotVolSubclient fresh(kId);
    EXPECT_EQ(mapOf(fresh), (std::map<int, Items>{{4, {"app one", "x"}}, {5, {"y"}}}));
    EXPECT_EQ(destinationsOf(fresh), (std::map<int, std::string>{{4, "F:"}, {5, ""}}));
    // All entries here have three fields, so no partial parse is logged.
    EXPECT_EQ(logText().find("Parsing incomplete"), std::string::npos);
}

TEST_F(VolumeMapTest, SnapshotEntriesOfOtherShapes)
{
    put("9" + S + "G:");
    put("8" + S + "H:" + S + "a b" + S + "c");
    put("1" + S + S);
    put("");
    SnapshotVolSubclient sc(kId);
    // Traced: index 9 has a destination and no items; index 8's third field splits into "a" and
    // "b" while its fourth field "c" adds no item; "1" + S + S gives an empty list and
    // destination.
    EXPECT_EQ(mapOf(sc), (std::map<int, Items>{{1, {}}, {8, {"a", "b"}}, {9, {}}}));
    EXPECT_EQ(destinationsOf(sc), (std::map<int, std::string>{{1, ""}, {8, "H:"}, {9, "G:"}}));
    const std::string log = logText();
    // A two-field entry is logged as a partial parse with its field count and text; the test
    // matches the exact wording.
    EXPECT_NE(log.find("Parsing incomplete. Only 2 of 3 members parsed from [9" + S + "G:]"), std::string::npos);
    EXPECT_EQ(log.find("Only 1 of 3"), std::string::npos);  // the empty entry is skipped
    EXPECT_NE(log.find("Params[1][8" + S + "H:"), std::string::npos);

    std::string dest = "x";
    // An index with no entry gives "" and, as with application lists, adds that index to the
    // destination map.
    ASSERT_EQ(sc.getDestinationVol(30, dest, nullptr), 0);
    EXPECT_EQ(dest, "");
    EXPECT_EQ(destinationsOf(sc).count(30), 1u);
}

// The map form writes three fields, destinations from the object's map, so
// the object reads back what it wrote.
TEST_F(VolumeMapTest, SnapshotMapFormWritesThreeFields)
{
    SnapshotVolSubclient sc(kId);
    ASSERT_EQ(sc.setDestinationVol(2, "K:", nullptr), 0);
    VolumeMap map;
    map[2] = contentOf({"p q"});
    map[3] = contentOf({"r"});
    VolumeMap* p = &map;
    ASSERT_EQ(sc.setVolumeMap(p, nullptr), 0);
    // The destination for index 2 comes from the object's destination map; index 3 has none, so
    // its middle field is empty.
    EXPECT_EQ(stored(), (Items{"2" + S + "K:" + S + "p+1q", "3" + S + S + "r"}));
    SnapshotVolSubclient fresh(kId);
    EXPECT_EQ(mapOf(fresh), (std::map<int, Items>{{2, {"p q"}}, {3, {"r"}}}));
    EXPECT_EQ(logText().find("Parsing incomplete"), std::string::npos);
}

// A destination or item holding 0x15 could not be read back: refused.
TEST_F(VolumeMapTest, SnapshotRefusesTheSeparator)
{
    struct Case {
        std::string destination;
        std::string item;
    };
    // Each case puts 0x15 into one of the two fields joined by it; both write forms refuse, and
    // writes stays 0 across both loops.
    for (const Case& c : {Case{"F" + S, "a"}, Case{"F:", "a" + S + "b"}}) {
        SnapshotVolSubclient sc(kId);
        ASSERT_EQ(sc.setApplicationList(1, contentOf({c.item}), nullptr), 0);
        ASSERT_EQ(sc.setDestinationVol(1, c.destination, nullptr), 0);
        EXPECT_EQ(sc.setVolumeMap(nullptr), YK_INVALID_DATA);
        EXPECT_EQ(sc.getErrorString(), "Invalid data.");
        VolumeMap map;
        map[1] = contentOf({c.item});
        VolumeMap* p = &map;
        EXPECT_EQ(sc.setVolumeMap(p, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(content.writes().size(), 0u);
    }
    SnapshotVolSubclient sc(kId);
    VolumeMap* none = nullptr;
    // A null pointer is refused by the snapshot class as well.
    EXPECT_EQ(sc.setVolumeMap(none, nullptr), YK_INVALID_DATA);
}

TEST_F(VolumeMapTest, AssociatedAgentList)
{
    SnapshotVolSubclient sc(kId);
    std::list<unsigned long> ids{1};
    // Nothing stored means nothing appended, and the caller's 1 stays.
    ASSERT_EQ(sc.getAssociatedPlxList(ids, nullptr), 0);  // absent: nothing appended
    EXPECT_EQ(ids, std::list<unsigned long>{1});
    // Ids are stored in decimal, separated by single spaces, under property type 1; ULONG_MAX
    // checks the full width of unsigned long.
    ASSERT_EQ(sc.setAssociatedPlxList({7, 0, 4096, ULONG_MAX}, nullptr), 0);
    const tb::StoredProperty* p = store.find(kId, "Associated ZIP Plx List");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, "7 0 4096 18446744073709551615");
    EXPECT_EQ(p->type, 1u);
    SnapshotVolSubclient fresh(kId);
    ASSERT_EQ(fresh.getAssociatedPlxList(ids, nullptr), 0);
    // Reading back appends after the caller's existing 1, as in the overlap query.
    EXPECT_EQ(ids, (std::list<unsigned long>{1, 7, 0, 4096, ULONG_MAX}));
    ASSERT_EQ(fresh.setAssociatedPlxList({}, nullptr), 0);
    // An empty list is stored as empty text; the property stays present.
    EXPECT_EQ(store.find(kId, "Associated ZIP Plx List")->value, "");
}

// ---- Property rows and the virtual table

namespace names {
// Each entry of the names file becomes a std::string constant in this namespace, so rows can name
// their keys as names::id.
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"
using ::YK_NOT_ALLOW_INCREMENTAL;
using ::YK_REPLICATION_POLICY;
}  // namespace names

TEST_F(VolumeMapTest, EveryReplicationSettingRow)
{
    std::vector<tb::RowCase<ReplicationSubclientConfiguration>> rows;
#define YK_CASE_ENTITY ReplicationSubclientConfiguration
#define YK_CASE_KEY(name) names::name
#define YK_CASE_CTX nullptr
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/ReplicationSubclientRows.def"
    // The rows file, expanded with these macros, pushes one RowCase per accessor; the count
    // catches a row added or dropped.
    ASSERT_EQ(rows.size(), 22u);

    tb::RowHarness<ReplicationSubclientConfiguration> h;
    // restart empties the property store between checks, and make gives a fresh object each time,
    // so no cached value carries over.
    h.restart = [&] { store.clear(); };
    h.make = [] { return std::make_unique<ReplicationSubclientConfiguration>(kId); };
    h.stored = tb::storedIn(store, kId);
    // Maps each name identifier's spelling to its literal by expanding the names file once more.
    h.literalOf = tb::literalsOf({
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/SubclientDerivedPropNames.def"
    });
    // The class's virtual operations follow SubclientConf's, in this order.
    const char* const order[] = {
        "encodeVolMap", "getBackupSetname", "setBackupSetname", "getReplicationPolicy", "setReplicationPolicy",
        "getVolumeMap", "setVolumeMap(map)", "setVolumeMap", "clearVolumeMap", "getApplicationList",
        "setApplicationList", "begin", "end", "getNextVolItem", "GetNotAllowIncremental", "SetNotAllowIncremental",
        "getOverlappingSubclientList", "getCreateSnapCommand", "setCreateSnapCommand", "getDeleteSnapCommand",
        "setDeleteSnapCommand", "getSnapCommandUsername", "setSnapCommandUsername", "getSnapCommandPassword",
        "setSnapCommandPassword", "getSnapCommandExecutionHost", "setSnapCommandExecutionHost",
        "getSnapCommandOption", "setSnapCommandOption", "getGenericRecoveryScript", "setGenericRecoveryScript",
        "getDefaultImportHost", "setDefaultImportHost"};
    using R = ReplicationSubclientConfiguration;
    // The cast picks the two-argument encodeVolMap; its slot is the first of this class's own
    // virtual operations and must lie after SubclientConf's.
    const long first = tb::tableEntry(static_cast<void (R::*)(BackupContent&, const VolumeMap&)>(&R::encodeVolMap));
    EXPECT_GT(first, tb::tableEntry(&SubclientConf::getNumDaysOldCreated));
    EXPECT_GT(first, tb::tableEntry(&SubclientConf::setNumDaysOldCreated));
    // Pins each listed operation to its slot, counting from first in the order given, for the row
    // walk to use.
    for (size_t i = 0; i < sizeof(order) / sizeof(order[0]); ++i) h.pinnedSlots[order[i]] = first + long(i);
    // The two setVolumeMap overloads are told apart by cast: the map form at first + 6, the
    // no-argument form right after.
    EXPECT_EQ(tb::tableEntry(static_cast<int (R::*)(VolumeMap*&, void*)>(&R::setVolumeMap)), first + 6);
    EXPECT_EQ(tb::tableEntry(static_cast<int (R::*)(void*)>(&R::setVolumeMap)), first + 7);
    EXPECT_EQ(tb::tableEntry(&R::getVolumeMap), first + 5);
    EXPECT_EQ(tb::tableEntry(&R::clearVolumeMap), first + 8);
    EXPECT_EQ(tb::tableEntry(&R::getApplicationList), first + 9);
    EXPECT_EQ(tb::tableEntry(&R::setApplicationList), first + 10);
    EXPECT_EQ(tb::tableEntry(&R::begin), first + 11);
    EXPECT_EQ(tb::tableEntry(&R::end), first + 12);
    EXPECT_EQ(tb::tableEntry(&R::getNextVolItem), first + 13);
    EXPECT_EQ(tb::tableEntry(&R::getOverlappingSubclientList), first + 16);

    // The snapshot class's own operations follow, in this order.
    using V = SnapshotVolSubclient;
    // The list above holds 33 names, so its last, setDefaultImportHost, sits at first + 32.
    const long last = first + 32;
    EXPECT_EQ(tb::tableEntry(&R::setDefaultImportHost), last);
    // The snapshot class's three-argument encodeVolMap, taking the destination map as well, opens
    // its slots right after.
    EXPECT_EQ(tb::tableEntry(static_cast<void (V::*)(BackupContent&, const VolumeMap&, const V::DestinationMap&)>(
                  &V::encodeVolMap)),
              last + 1);
    EXPECT_EQ(tb::tableEntry(&V::getAssociatedPlxList), last + 2);
    EXPECT_EQ(tb::tableEntry(&V::setAssociatedPlxList), last + 3);
    EXPECT_EQ(tb::tableEntry(&V::destVolbegin), last + 4);
    EXPECT_EQ(tb::tableEntry(&V::destVolend), last + 5);
    EXPECT_EQ(tb::tableEntry(&V::getNextDestVolItem), last + 6);
    EXPECT_EQ(tb::tableEntry(&V::getDestinationVol), last + 7);
    EXPECT_EQ(tb::tableEntry(&V::setDestinationVol), last + 8);
    // Runs every collected row through the harness set up above.
    tb::walkRows(rows, h);
}

// The snapshot-command password is stored as given and never logged.
TEST_F(VolumeMapTest, SnapCommandPasswordIsPlainAndUnlogged)
{
    ReplicationSubclientConfiguration sc(kId);
    ASSERT_EQ(sc.setSnapCommandPassword("s3cr3t-pw", nullptr), 0);
    EXPECT_EQ(store.find(kId, "Snap Command password")->value, "s3cr3t-pw");
    std::string pw;
    ReplicationSubclientConfiguration fresh(kId);
    ASSERT_EQ(fresh.getSnapCommandPassword(pw, nullptr), 0);
    EXPECT_EQ(pw, "s3cr3t-pw");
    // The log is searched for the exact secret after both the write and the read.
    EXPECT_EQ(logText().find("s3cr3t-pw"), std::string::npos);
}

}  // namespace
