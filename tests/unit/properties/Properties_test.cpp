/*
 * Tests the ApplProperties name-to-record cache against FakeEntity, a scripted back end that loads
 * stored rows through the load callback, records what it is asked to write or remove, and answers
 * with set statuses. A test sets the rows and statuses, then drives reads, writes, removals,
 * reloads, copies and typed accessors, and checks the cache, the returned statuses and the fake's
 * counters. The first read of an unloaded cache calls initProperties, which replays the rows into
 * addLoadedProperty. Only a zero load status marks the cache loaded. Later reads answer from the
 * cache until resetPropsInitialized.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/Properties.h"

namespace {

// One row of the fake back end: name, type code, value text and id, handed to the load callback in
// vector order.
struct Stored {
    std::string name;
    unsigned long type;
    std::string value;
    unsigned long id;
};

// An entity over a scripted back end: the load hands `stored` over through the
// callback and answers `loadStatus`; writes and removals answer their status
// and record what arrived.
class FakeEntity : public virtual ApplProperties, public virtual PropCallBack {
public:
    // Rows replayed in order on every load; tests change them between loads to script a reload.
    std::vector<Stored> stored;
    // Returned by initProperties; only 0 marks the cache loaded, so any other value makes the next
    // read load again.
    int loadStatus = 0;
    int writeStatus = 0;
    int removeStatus = 0;
    // Counts loads that got past the loaded check, so a test can prove a read used the cache
    // instead of reloading.
    int loads = 0;
    // Each written record as "name=value" in arrival order; tests compare whole vectors, so the
    // order matters.
    std::vector<std::string> written;
    std::vector<std::string> removed;
    // Keeps the change pointer passed to setProperties so a test can check that the write
    // forwarded it.
    int* lastChange = nullptr;

    int initProperties(void*) override
    {
        if (arePropsInitialized())
            return 0;
        // Empties the cache before replaying, so a reload holds only the new rows;
        // ReloadGivesWhatAFirstLoadGives checks that no row of the earlier load survives.
        clearProperties();
        ++loads;
        for (const Stored& s : stored)
            getPropertiesCallback(s.name, s.type, s.value, s.id);
        // On YK_DB_NODATA or any failure the flag stays unset, so NoDataLoadRepeatsOnTheNextRead
        // sees two loads for two reads.
        if (loadStatus == 0)
            setPropsInitialized();
        return loadStatus;
    }
    int setProperties(const PropertiesList& list, void*, int* change) override
    {
        lastChange = change;
        for (const ApplProperty* rec : list)
            if (rec != nullptr)  // a code without a record class
                written.push_back(std::string(rec->getName()) + "=" + rec->getValue());
        return writeStatus;
    }
    int removeProperties(const PropertiesList& list, void*, int*) override
    {
        for (const ApplProperty* rec : list)
            removed.push_back(rec->getName());
        return removeStatus;
    }
    // Records each name exactly as the caller gave it, letter case kept, so a removal of "A" shows
    // up as "A".
    int removeProperties(const PropNameList& names, void*, int*) override
    {
        for (const std::string& n : names)
            removed.push_back(n);
        return removeStatus;
    }
    int getPropertiesCallback(const std::string& name, unsigned long type, const std::string& value,
                              unsigned long propId) override
    {
        // Every loaded row goes through addLoadedProperty; its status returns to the replay loop,
        // which ignores it.
        return addLoadedProperty(name, type, value, propId);
    }
};

// Names of the non-null cache entries in cache order; rows with a type code that has no record
// class leave null entries, which are skipped here.
std::vector<std::string> cachedNames(const ApplProperties& cache)
{
    std::vector<std::string> names;
    for (const ApplProperty* rec : cache.getPropCache())
        if (rec != nullptr)
            names.push_back(rec->getNameString());
    return names;
}

// Each test gets a new FakeEntity; ctx only passes through to the fake, which ignores it, and
// status starts at -1 so a test can tell it was written.
class PropertiesTest : public ::testing::Test {
protected:
    FakeEntity entity;
    void* ctx = &entity;
    int status = -1;
};

TEST_F(PropertiesTest, FirstReadLoadsOnceAndNamesIgnoreCase)
{
    entity.stored = {{"DiskFullPercent", 7, "85", 1}, {"Other", 1, "x", 2}};
    const ApplProperty* rec = entity.getProperty("diskfullpercent", status, ctx);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(rec->getValue(), "85");
    // The same pointer is expected: a lookup in any letter case returns the cached record, not a
    // copy.
    EXPECT_EQ(entity.getProperty("DISKFULLPERCENT", status, ctx), rec);
    EXPECT_EQ(entity.getProperty("Missing", status, ctx), nullptr);
    EXPECT_EQ(status, YK_PROP_NOT_FOUND);
    // Three reads, including a miss, still give one load.
    EXPECT_EQ(entity.loads, 1);
}

TEST_F(PropertiesTest, FirstAddedRecordAnswersAndUpdatesButDeleteTakesAll)
{
    // Two rows differ only in case; a lookup answers with the first added ("A"), and the update
    // below must change only that one.
    entity.stored = {{"A", 1, "first", 0}, {"a", 1, "second", 0}, {"b", 1, "other", 0}};
    const ApplProperty* rec = entity.getProperty("a", status, ctx);
    ASSERT_NE(rec, nullptr);
    EXPECT_STREQ(rec->getName(), "A");

    entity.updatePropCache(ApplNativeProperty("a", 1, std::string("new"), 0));
    std::string text;
    EXPECT_EQ(entity.getStringProperty("A", text, ctx), 0);
    EXPECT_EQ(text, "new");
    // The second entry still reads "second", so updatePropCache changed only the first match.
    const ApplProperty* second = *std::next(entity.getPropCache().begin());
    EXPECT_STREQ(second->getValue(), "second");

    // Deleting by name removes every record that matches ignoring case, here "A" and "a", leaving
    // "b".
    entity.delFromPropCache(std::string("a"));
    EXPECT_EQ(cachedNames(entity), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(entity.isProperty("A"));
    EXPECT_TRUE(entity.isProperty("B"));
}

TEST_F(PropertiesTest, AfterDeletingTheFirstTheIndexFindsNothingOfThatName)
{
    // Marks the cache loaded with no rows, so reads answer from the cache alone and never call the
    // load.
    entity.setPropsInitialized();
    entity.addToPropCache("x", 1, "1", 0);
    entity.addToPropCache("X", 1, "2", 0);
    // Deletion by a record goes by its name alone; the empty value plays no part.
    entity.delFromPropCache(ApplNativeProperty("x", 1, std::string(), 0));
    EXPECT_EQ(entity.getProperty("x", status, ctx), nullptr);
    entity.addToPropCache("X", 1, "3", 0);
    const ApplProperty* rec = entity.getProperty("x", status, ctx);
    ASSERT_NE(rec, nullptr);
    EXPECT_STREQ(rec->getValue(), "3");
}

TEST_F(PropertiesTest, GetPropertyByRecordCopiesOnlyTheValue)
{
    entity.stored = {{"Size", 14, "123", 5}};
    // The caller's record has its own name case, type 1 and id 77; only its value may change.
    ApplNativeProperty rec("size", 1, std::string("old"), 77);
    EXPECT_EQ(entity.getProperty(rec, ctx), 0);
    EXPECT_STREQ(rec.getValue(), "123");
    EXPECT_STREQ(rec.getName(), "size");
    EXPECT_EQ(rec.getType(), 1);
    EXPECT_EQ(rec.getPropId(), 77u);

    ApplNativeProperty missing("nope", 1, std::string("keep"), 0);
    // On a miss the status is YK_PROP_NOT_FOUND and the caller's value "keep" is left as it was.
    EXPECT_EQ(entity.getProperty(missing, ctx), YK_PROP_NOT_FOUND);
    EXPECT_STREQ(missing.getValue(), "keep");
}

TEST_F(PropertiesTest, LoadStatusesDecideWhatReadsAnswer)
{
    struct Case {
        int load;
        int byName;     // status of getProperty by name for a cached name
        int byType;     // getPropertiesByType
        int all;        // getProperties
        size_t copied;  // records appended by getProperties
        bool staysLoaded;
    };
    // Worked rows: status 0 loads "Name" and every read succeeds; YK_DB_NODATA makes the by-name
    // read answer YK_PROP_NOT_FOUND while the list reads pass YK_DB_NODATA through; any other
    // failure status is passed through by all three reads.
    const Case cases[] = {
        {0, 0, 0, 0, 1, true},
        {YK_DB_NODATA, YK_PROP_NOT_FOUND, YK_DB_NODATA, YK_DB_NODATA, 0, false},
        {0xa0004, 0xa0004, 0xa0004, 0xa0004, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        FakeEntity e;
        e.loadStatus = c.load;
        // Only the successful load gets a row (type 7), so it alone copies one record and matches
        // the by-type read.
        if (c.load == 0)
            e.stored = {{"Name", 7, "1", 0}};
        int st = -1;
        e.getProperty("Name", st, nullptr);
        EXPECT_EQ(st, c.byName);
        PropertiesList byType;
        EXPECT_EQ(e.getPropertiesByType(byType, 7, nullptr), c.byType);
        PropertiesList all;
        // The caller's own entry shows that getProperties appends to the list instead of replacing
        // it: the size must be 1 plus the copied count.
        all.addToPropList("callers", 1, "own", 0);
        EXPECT_EQ(e.getProperties(all, nullptr), c.all);
        EXPECT_EQ(all.size(), 1 + c.copied);
        EXPECT_EQ(e.arePropsInitialized(), c.staysLoaded);
    }
}

TEST_F(PropertiesTest, NoDataLoadRepeatsOnTheNextRead)
{
    entity.loadStatus = YK_DB_NODATA;
    entity.getProperty("x", status, ctx);
    entity.getProperty("x", status, ctx);
    EXPECT_EQ(entity.loads, 2);
    // After a YK_DB_NODATA load the by-name read reports YK_PROP_NOT_FOUND, not the load status.
    EXPECT_EQ(status, YK_PROP_NOT_FOUND);
}

TEST_F(PropertiesTest, ByTypeMatchesLowBitsAndAppends)
{
    entity.stored = {{"a", 7, "1", 0}, {"b", 1, "t", 0}, {"c", 7, "3", 0}};
    PropertiesList list;
    // No row has code 12: the status is YK_DB_NODATA and the list is left empty.
    EXPECT_EQ(entity.getPropertiesByType(list, 12, ctx), YK_DB_NODATA);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(entity.getPropertiesByType(list, 7, ctx), 0);
    // Code 7 picks "a" and "c" but not "b", whose code is 1.
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(PropertiesTest, WritesReachTheEntityAndUpdateTheCacheOnSuccessOnly)
{
    int change = 0;
    // A failed write returns the back end's status unchanged and must not add the record to the
    // cache.
    entity.writeStatus = 0xa0004;
    EXPECT_EQ(entity.setProperty(ApplNativeProperty("New", 7, 5, 0), ctx, &change), 0xa0004);
    EXPECT_FALSE(entity.isProperty("New"));
    EXPECT_EQ(entity.lastChange, &change);

    // Success appends also while the cache is not loaded.
    entity.writeStatus = 0;
    // After a successful write the name is cached, though nothing was loaded; the flag stays unset
    // and loads stays 0, so the next read still loads.
    EXPECT_EQ(entity.setStringProperty("New", "five", ctx), 0);
    EXPECT_EQ(entity.written, (std::vector<std::string>{"New=5", "New=five"}));
    ASSERT_TRUE(entity.isProperty("new"));
    EXPECT_FALSE(entity.arePropsInitialized());
    EXPECT_EQ(entity.loads, 0);
}

TEST_F(PropertiesTest, RemovalsDropTheCachedRecordOnSuccess)
{
    entity.stored = {{"a", 1, "1", 0}, {"b", 1, "2", 0}, {"B", 1, "3", 0}};
    // Loads "a", "b" and "B" so the removals below act on cached records.
    entity.getProperty("a", status, ctx);

    // A failed removal returns the back end's status and keeps the cached record.
    entity.removeStatus = 0x70003;
    EXPECT_EQ(entity.removeProperty(std::string("a"), ctx), 0x70003);
    EXPECT_TRUE(entity.isProperty("a"));

    entity.removeStatus = 0;
    // Removal by name matches any letter case; the back end receives "A" as given and "a" leaves
    // the cache.
    EXPECT_EQ(entity.removeProperty(std::string("A"), ctx), 0);
    // By a record that is the cache's own: its name is copied before it goes.
    const ApplProperty* own = entity.getProperty("b", status, ctx);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(entity.removeProperty(*own, ctx), 0);
    // Removal through the cached "b" also takes "B", since matching ignores case, so the cache
    // ends empty.
    EXPECT_TRUE(cachedNames(entity).empty());
    EXPECT_EQ(entity.removed, (std::vector<std::string>{"a", "A", "b"}));

    entity.addToPropCache("c", 1, "x", 0);
    // delFromPropCache gets a reference to the cache's own record; the cache must end empty.
    entity.delFromPropCache(**entity.getPropCache().begin());
    EXPECT_TRUE(cachedNames(entity).empty());
}

TEST_F(PropertiesTest, ClearedLoadedCacheAnswersNotFoundUntilReset)
{
    entity.stored = {{"a", 1, "1", 0}};
    // Loads once so the flag is set before clearing.
    entity.getProperty("a", status, ctx);
    entity.clearProperties();
    // Clearing empties the cache but keeps the loaded flag, so the read misses without loading.
    EXPECT_EQ(entity.getProperty("a", status, ctx), nullptr);
    EXPECT_EQ(status, YK_PROP_NOT_FOUND);
    entity.resetPropsInitialized();
    // After the reset the read loads again, which makes two loads in all.
    EXPECT_NE(entity.getProperty("a", status, ctx), nullptr);
    EXPECT_EQ(entity.loads, 2);
}

TEST_F(PropertiesTest, IsPropertyDoesNotLoad)
{
    entity.stored = {{"a", 1, "1", 0}};
    // isProperty consults only the cache and never starts a load.
    EXPECT_FALSE(entity.isProperty("a"));
    EXPECT_EQ(entity.loads, 0);
}

TEST_F(PropertiesTest, UnknownCodesLeaveNullEntriesThatReadsSkip)
{
    // Code 50 has no record class, so its row leaves a null entry: the lookup misses, but the
    // cache holds 2 entries.
    entity.stored = {{"odd", 50, "x", 0}, {"a", 7, "1", 0}};
    EXPECT_EQ(entity.getProperty("odd", status, ctx), nullptr);
    EXPECT_EQ(status, YK_PROP_NOT_FOUND);
    EXPECT_EQ(entity.getPropCache().size(), 2u);
    PropertiesList all;
    EXPECT_EQ(entity.getProperties(all, ctx), 0);
    // getProperties copies only non-null entries, so one record is appended.
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(PropertiesTest, LoadKeepsSixtyFourBitIds)
{
    // An id above 32 bits; both the loaded record and the copyCacheTo copy must keep all of it.
    entity.stored = {{"big", 15, "1", 0x100000005UL}};
    const ApplProperty* rec = entity.getProperty("big", status, ctx);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->getPropId(), 0x100000005ULL);
    PropertiesList copy;
    entity.copyCacheTo(copy);
    EXPECT_EQ((*copy.begin())->getPropId(), 0x100000005ULL);
}

// The entries of two caches agree one by one: null entries, names, codes,
// values and 64-bit ids.
void expectSameCache(const ApplProperties& a, const ApplProperties& b)
{
    // The sizes are asserted first, so the paired walk below cannot step past the end of b.
    ASSERT_EQ(a.getPropCache().size(), b.getPropCache().size());
    auto it = b.getPropCache().begin();
    for (const ApplProperty* x : a.getPropCache()) {
        const ApplProperty* y = *it++;
        // A null entry in one cache must sit at the same position in the other; null entries have
        // nothing more to compare.
        ASSERT_EQ(x == nullptr, y == nullptr);
        if (x == nullptr) continue;
        EXPECT_EQ(x->getNameString(), y->getNameString());
        EXPECT_EQ(x->getType(), y->getType());
        EXPECT_EQ(x->getValueString(), y->getValueString());
        EXPECT_EQ(x->getPropId(), y->getPropId());
    }
}

// A reload refills the records of the previous load in place; what it gives
// must be what a first load of the same rows gives: same entries (null ones
// included), names, codes, values (cut at a NUL byte), 64-bit ids, lookups.
TEST_F(PropertiesTest, ReloadGivesWhatAFirstLoadGives)
{
    // An id with high bits set, to show a reload keeps the full width.
    const unsigned long big = 0xFFFFFFFF00000001UL;
    // The first load mixes plain codes, a compound code, a code with no class (a null entry) and a
    // long value, so reloads must refill every kind of kept record.
    const std::vector<Stored> first = {{"Plain One", 7, "1", 1},
                                       {"Doc", APPMGR_PROP_LOTUS_NOTES_DOC, "x", 2},
                                       {"Plain Two", 1, "a long value that leaves the small buffer", 3},
                                       {"Unknown", 9999, "u", 4},
                                       {"Plain Three", 2, "1", 5}};
    const std::vector<std::vector<Stored>> reloads = {
        // plain where a compound record was, compound where a plain one was
        {{"Doc", 7, "5", 9}, {"Plain One", APPMGR_PROP_LOTUS_NOTES_DOC, "y", 10}, {"Z", 1, std::string("a\0b", 3), big}},
        // fewer rows, then more rows than the earlier load
        {{"Only", 1, "v", 1}},
        {{"R1", 7, "1", 1}, {"R2", 7, "2", 2}, {"R3", 7, "3", 3}, {"R4", 7, "4", 4}, {"R5", 7, "5", 5},
         {"R6", 7, "6", 6}, {std::string("bad\0name", 8), 1, "n", 7}},
        {},
    };
    for (size_t i = 0; i < reloads.size(); ++i) {
        SCOPED_TRACE(i);
        FakeEntity reloaded;
        reloaded.stored = first;
        // The first read loads `first`.
        reloaded.getProperty("Doc", status, ctx);
        reloaded.stored = reloads[i];
        // Resetting the flag makes the next read reload `reloads[i]` over the records kept from
        // the first load.
        reloaded.resetPropsInitialized();
        reloaded.getProperty("x", status, ctx);
        FakeEntity fresh;
        fresh.stored = reloads[i];
        // A new entity loads the same rows once and serves as the reference.
        fresh.getProperty("x", status, ctx);
        expectSameCache(reloaded, fresh);
        for (const Stored& row : reloads[i])
            EXPECT_EQ(reloaded.isProperty(row.name), fresh.isProperty(row.name)) << row.name;
        // No row of the earlier load may survive a reload.
        EXPECT_FALSE(reloaded.isProperty("Plain Three"));
    }
}

// A write stores the type code with the value, so the cached record takes
// both, by every road into the cache (a write, updatePropCache, the load's
// update callback) and whatever the classes of the two codes (here all keep
// ids): the cache then holds what a load of the written property gives (the
// cached name and id kept), and reads by type agree with it. A record handed
// out before the write stays valid: between plain codes it changes in place
// and reads the write; otherwise it is replaced and kept as it was.
TEST_F(PropertiesTest, AWriteOfAnotherTypeCodeRetypesTheCachedRecord)
{
    struct Case {
        const char* what;
        // The row loaded before the write; the write then uses `type` and `value` under the same
        // name.
        Stored before;
        int type;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"text to number", {"Kind", APPMGR_PROP_STRING, "abc", 7}, APPMGR_PROP_INT, "5"},
        {"number to text", {"Kind", APPMGR_PROP_INT, "5", 7}, APPMGR_PROP_STRING, "five"},
        {"plain to compound", {"Kind", APPMGR_PROP_STRING, "x", 7}, APPMGR_PROP_VIRTUAL_SERVER, "y"},
        {"compound to plain", {"Kind", APPMGR_PROP_VIRTUAL_SERVER, "x", 7}, APPMGR_PROP_ULONG, "9"},
        {"compound to compound", {"Kind", APPMGR_PROP_VIRTUAL_SERVER, "x", 7}, APPMGR_PROP_CLOUD_CONNECTOR, "v"},
        {"to a code without a class", {"Kind", APPMGR_PROP_STRING, "x", 7}, 9999, "u"},
    };
    using Road = std::function<void(FakeEntity&, int, const std::string&)>;
    // The three ways a typed value reaches the cache; each case runs once by each way on a new
    // entity.
    const std::vector<std::pair<const char*, Road>> roads = {
        {"setProperty",
         [this](FakeEntity& e, int type, const std::string& v) {
             EXPECT_EQ(e.setProperty(ApplNativeProperty("kind", type, v, 0), ctx), 0);
         }},
        {"updatePropCache",
         [](FakeEntity& e, int type, const std::string& v) {
             e.updatePropCache(ApplNativeProperty("KIND", type, v, 0));
         }},
        {"updateLoadedProperty",
         [](FakeEntity& e, int type, const std::string& v) {
             // Passes id 7, the stored id, so every road ends with the id that the fresh load
             // below gives.
             e.updateLoadedProperty("kind", static_cast<unsigned long>(type), v, 7);
         }},
    };
    for (const Case& c : cases) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(c.what) + " by " + road.first);
            FakeEntity cache;
            cache.stored = {{"Before", 1, "b", 1}, c.before, {"After", 7, "2", 3}};
            // Held across the write to check that the record stays readable and what it then
            // reads.
            const ApplProperty* held = cache.getProperty("Kind", status, ctx);
            ASSERT_NE(held, nullptr);
            cache.getProperty("After", status, ctx);  // the second lookup builds the index
            road.second(cache, c.type, c.value);
            // Both codes plain means the record changes in place. For example, text to number
            // leaves held at "5" with the int code; plain to compound leaves held at "x" with the
            // string code.
            const bool inPlace = isPlainPropertyType(static_cast<int>(c.before.type)) && isPlainPropertyType(c.type);
            EXPECT_EQ(held->getValueString(), inPlace ? c.value : c.before.value);
            EXPECT_EQ(held->getType(), inPlace ? c.type : static_cast<long>(c.before.type));

            FakeEntity fresh;
            // The reference is a first load of the written code and value with the stored id 7,
            // between the same neighbours.
            fresh.stored = {{"Before", 1, "b", 1}, {"Kind", static_cast<unsigned long>(c.type), c.value, 7},
                            {"After", 7, "2", 3}};
            fresh.getProperty("Kind", status, ctx);
            expectSameCache(cache, fresh);
            // Reads by the new code and by the old code must agree with the reference in status
            // and count.
            for (int type : {c.type, static_cast<int>(c.before.type)}) {
                PropertiesList mine, theirs;
                EXPECT_EQ(cache.getPropertiesByType(mine, type, ctx), fresh.getPropertiesByType(theirs, type, ctx));
                EXPECT_EQ(mine.size(), theirs.size()) << type;
            }
            const ApplProperty* now = cache.getProperty("kind", status, ctx);
            // For a code with no class both lookups may be null; only their agreement is checked.
            EXPECT_EQ(now == nullptr, fresh.getProperty("kind", status, ctx) == nullptr);
            if (isPlainPropertyType(static_cast<int>(c.before.type)) && isPlainPropertyType(c.type)) {
                // In place, the lookup still answers with the record handed out before the write.
                EXPECT_EQ(now, held);
            }
            EXPECT_NE(cache.getProperty("after", status, ctx), nullptr);
            // None of the roads may trigger a second load.
            EXPECT_EQ(cache.loads, 1);
        }
    }
}

// Writes that take a property back and forth between record classes keep one
// replaced record of each class, not one a write: a write of a class the
// property had takes its earlier record back (a caller holding it reads the
// write), with the id that a record built for the write would have (some
// compound classes keep the written id, others set their own).
TEST_F(PropertiesTest, WritesAlternatingClassesTakeTheReplacedRecordsBack)
{
    // Two compound codes, since some compound classes keep the written id and others set their
    // own.
    for (int compound : {APPMGR_PROP_VIRTUAL_SERVER, APPMGR_PROP_EXCHANGE_DB}) {
        SCOPED_TRACE(compound);
        FakeEntity cache;
        cache.stored = {{"Before", 1, "b", 1}, {"Kind", APPMGR_PROP_STRING, "text", 7}, {"After", 7, "2", 3}};
        const ApplProperty* plain = cache.getProperty("Kind", status, ctx);
        ASSERT_NE(plain, nullptr);
        // The first write of a compound code replaces the plain record; the old pointer must
        // differ from the new one.
        ASSERT_EQ(cache.setProperty(ApplNativeProperty("kind", compound, std::string("c0"), 0), ctx), 0);
        const ApplProperty* record = cache.getProperty("Kind", status, ctx);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record, plain);
        // The id of the built compound record; every later compound write must give this same id.
        const unsigned long long builtId = record->getPropId();
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(round);
            const std::string n = std::to_string(round);
            // A plain write brings back the original plain record and updates it; the compound
            // record keeps its previous value, for example "c0" in round 1.
            cache.updatePropCache(ApplNativeProperty("KIND", APPMGR_PROP_INT, "p" + n, 0));
            EXPECT_EQ(cache.getProperty("Kind", status, ctx), plain);
            EXPECT_EQ(plain->getValueString(), "p" + n);
            EXPECT_EQ(plain->getType(), APPMGR_PROP_INT);
            EXPECT_EQ(record->getValueString(), "c" + std::to_string(round - 1));
            // A compound write brings back the kept compound record with the new value, the
            // compound code and the built id, and leaves the plain record at its last value.
            ASSERT_EQ(cache.setProperty(ApplNativeProperty("Kind", compound, "c" + n, 0), ctx), 0);
            EXPECT_EQ(cache.getProperty("kind", status, ctx), record);
            EXPECT_EQ(record->getValueString(), "c" + n);
            EXPECT_EQ(record->getType(), compound);
            EXPECT_EQ(record->getPropId(), builtId);
            EXPECT_EQ(plain->getValueString(), "p" + n);
        }
        // However many writes, each name still has one entry, in load order.
        EXPECT_EQ(cachedNames(cache), (std::vector<std::string>{"Before", "Kind", "After"}));
        EXPECT_EQ(cache.loads, 1);
        cache.resetPropsInitialized();  // the next read loads again: the kept records go
        EXPECT_NE(cache.getProperty("Kind", status, ctx), nullptr);
    }
}

TEST_F(PropertiesTest, CopyAndAssignmentTakeRecordsAndFlags)
{
    entity.stored = {{"a", 1, "1", 0}, {"b", 7, "2", 0}};
    entity.getProperty("a", status, ctx);

    // A copy takes the loaded flag and equal records, but as distinct objects, so the pointers
    // differ.
    FakeEntity copy(entity);
    EXPECT_TRUE(copy.arePropsInitialized());
    EXPECT_EQ(cachedNames(copy), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(copy.getProperty("A", status, nullptr), entity.getProperty("A", status, nullptr));

    FakeEntity other;
    other.addToPropCache("z", 1, "9", 0);
    // Assignment drops the target's own "z" and takes the source's records and index.
    other = entity;
    EXPECT_EQ(cachedNames(other), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(other.isProperty("B"));
    EXPECT_FALSE(other.isProperty("z"));

    ApplProperties& self = entity;
    // Self-assignment through the base reference must leave the contents as they were.
    static_cast<ApplProperties&>(entity) = self;
    EXPECT_EQ(cachedNames(entity), (std::vector<std::string>{"a", "b"}));
}

// Loaded records are kept many to a block; removals, clears, reloads over the
// kept records, copies and assignment must each see exactly the records a
// plain list would hold, and drop each record once.
TEST_F(PropertiesTest, LoadedRecordsFollowRemovalsReloadsAndCopies)
{
    // Row i is named "Loaded Property Name i", with code 7 for even i and 1 for odd i, value tag+i
    // and id 1000+i; for example, row 3 is code 1, "v3", id 1003.
    auto rows = [](int count, const std::string& tag) {
        std::vector<Stored> out;
        for (int i = 0; i < count; ++i)
            out.push_back({"Loaded Property Name " + std::to_string(i), static_cast<unsigned long>(i % 2 ? 1 : 7),
                           tag + std::to_string(i), static_cast<unsigned long>(1000 + i)});
        return out;
    };
    // Renders each non-null entry as name=value#id, so order, values and ids are all compared.
    auto contents = [](const ApplProperties& cache) {
        std::vector<std::string> out;
        for (const ApplProperty* rec : cache.getPropCache())
            if (rec != nullptr)
                out.push_back(rec->getNameString() + "=" + rec->getValueString() + "#" +
                              std::to_string(rec->getPropId()));
        return out;
    };
    // The rows not marked gone, in order; positions past the end of `gone` count as kept, so an
    // empty vector means every row.
    auto expected = [](const std::vector<Stored>& stored, const std::vector<bool>& gone) {
        std::vector<std::string> out;
        for (size_t i = 0; i < stored.size(); ++i)
            if (i >= gone.size() || !gone[i])
                out.push_back(stored[i].name + "=" + stored[i].value + "#" + std::to_string(stored[i].id));
        return out;
    };

    entity.stored = rows(300, "v");
    // Looking up the last row loads all 300.
    ASSERT_NE(entity.getProperty("LOADED PROPERTY NAME 299", status, ctx), nullptr);
    // Every record of the first few blocks, then every fifth one, in another case.
    std::vector<bool> gone(300, false);
    for (int i = 0; i < 300; ++i) {
        // Row 20 is gone on both counts and row 26 on neither, which the lookups below check.
        if (i < 24 || i % 5 == 0) {
            entity.delFromPropCache("loaded property NAME " + std::to_string(i));
            gone[static_cast<size_t>(i)] = true;
        }
    }
    std::vector<std::string> want = expected(entity.stored, gone);
    EXPECT_EQ(contents(entity), want);
    EXPECT_EQ(entity.getProperty("Loaded Property Name 20", status, ctx), nullptr);
    ASSERT_NE(entity.getProperty("loaded property name 26", status, ctx), nullptr);
    EXPECT_EQ(entity.getProperty("loaded property name 26", status, ctx)->getValueString(), "v26");

    // A record added after the load has id 0, so it renders as "#0".
    entity.addToPropCache("Added After The Load", 1, "added", 0);
    want.push_back("Added After The Load=added#0");
    // The copy and the assignment are taken while the cache mixes loaded and added records;
    // `assigned` first holds its own 40 loaded rows.
    FakeEntity copy(entity);
    EXPECT_EQ(contents(copy), want);
    FakeEntity assigned;
    assigned.stored = rows(40, "a");
    assigned.getProperty("x", status, ctx);
    assigned = entity;
    EXPECT_EQ(contents(assigned), want);

    // Reloads refill the kept records: more rows than before, then fewer.
    for (int count : {500, 3, 0, 120}) {
        SCOPED_TRACE(count);
        // Each count uses its own value tag, so a record left over from an earlier load would
        // show.
        entity.stored = rows(count, "r" + std::to_string(count) + "-");
        entity.resetPropsInitialized();
        entity.getProperty("x", status, ctx);
        EXPECT_EQ(contents(entity), expected(entity.stored, {}));
        if (count > 0) {
            const ApplProperty* last = entity.getProperty("LOADED PROPERTY NAME " + std::to_string(count - 1), status, ctx);
            ASSERT_NE(last, nullptr);
            // The last row keeps its id; for example, 500 rows end at 1499.
            EXPECT_EQ(last->getPropId(), 1000UL + static_cast<unsigned long>(count) - 1);
        }
    }
    entity.clearProperties();
    EXPECT_TRUE(contents(entity).empty());
    // Clearing the source leaves the copy whole, so the copy owns its records.
    EXPECT_EQ(contents(copy), want);
}

// The index must answer exactly what a walk of the cache from the front
// answers, through growth, duplicates in any letter case, and removals.
TEST_F(PropertiesTest, IndexAgreesWithAWalkFromTheFront)
{
    // A fixed seed makes the sequence the same on every run; each call gives 15 bits.
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    // Upper-cases each ASCII lowercase letter at random, and every third id gets a longer tail, so
    // names vary in case and length.
    auto variant = [&next](int id) {
        std::string name = "Prop Name " + std::to_string(id) + (id % 3 == 0 ? " long tail text" : "");
        for (char& c : name)
            if (next() % 2 && c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return name;
    };
    // The reference: the first non-null record whose name propertyNamesMatch accepts, walking from
    // the front.
    auto walk = [](const ApplProperties& cache, const std::string& name) -> const ApplProperty* {
        for (const ApplProperty* rec : cache.getPropCache())
            if (rec != nullptr && propertyNamesMatch(rec->getNameString(), name, false))
                return rec;
        return nullptr;
    };
    entity.setPropsInitialized();
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 1500; ++i) {
            // 1500 adds per round over ids 0 to 999 give many duplicates that differ in case.
            const int id = static_cast<int>(next() % 1000);
            entity.addToPropCache(variant(id), 1, std::to_string(i), 0);
            // Every 97th add probes the index while it grows.
            if (i % 97 == 0) {
                const std::string probe = variant(static_cast<int>(next() % 1000));
                ASSERT_EQ(entity.getProperty(probe, status, ctx), walk(entity, probe)) << probe;
            }
        }
        // 50 deletions of random names per round.
        for (int i = 0; i < 50; ++i)
            entity.delFromPropCache(variant(static_cast<int>(next() % 1000)));
        // Probes run past id 999, so names that were never added test misses too.
        for (int id = 0; id < 1100; id += 7) {
            const std::string probe = variant(id);
            ASSERT_EQ(entity.getProperty(probe, status, ctx), walk(entity, probe)) << probe;
            ASSERT_EQ(entity.isProperty(probe), walk(entity, probe) != nullptr);
        }
    }
    // Names that differ beyond ASCII letters do not match.
    entity.addToPropCache("caf\xC3\xA9", 1, "1", 0);
    EXPECT_EQ(entity.getProperty("CAF\xC3\x89", status, ctx), nullptr);
    EXPECT_NE(entity.getProperty("CAF\xC3\xA9", status, ctx), nullptr);
    EXPECT_EQ(entity.getProperty("Prop_Name", status, ctx), nullptr);
}

// Name equality against the plain rule, for names of every length that
// differ (or differ only in case) at one place: the first word, the last,
// a word that the last overlaps, or the middle.
TEST(PropNameEqualTest, AgreesWithThePlainRuleAtEveryPlace)
{
    // Names of 1 to 40 letters, with a change at every position, so every place in the name gets
    // compared.
    for (size_t size = 1; size <= 40; ++size) {
        std::string name;
        for (size_t i = 0; i < size; ++i)
            name += static_cast<char>('a' + i % 26);
        for (size_t at = 0; at < size; ++at) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", changed at " << at);
            std::string upper = name, other = name;
            // A case change at `at` must still match, and a '#' there must not, which agrees with
            // propertyNamesMatch.
            upper[at] = static_cast<char>(upper[at] - 'a' + 'A');
            other[at] = '#';
            EXPECT_TRUE(PropNameEqual()(name, upper));
            EXPECT_FALSE(PropNameEqual()(name, other));
            EXPECT_EQ(PropNameEqual()(name, other), propertyNamesMatch(name, other, false));
        }
        // A name one letter longer does not match.
        EXPECT_FALSE(PropNameEqual()(name, name + "a"));
    }
    // Two empty names are equal.
    EXPECT_TRUE(PropNameEqual()("", ""));
}

// ---- accessor recipes --------------------------------------------------------

TEST_F(PropertiesTest, TypedGetterRecipe)
{
    entity.stored = {{"Int", 7, "85", 0}, {"Bool", 2, "1", 0}, {"Text", 1, "hello", 0},
                     {"Garbage", 7, "abc", 0}, {"U64", 14, "18446744073709551615", 0},
                     {"Neg", 15, "-3", 0}, {"Dbl", 12, "2.500000", 0}};
    int i = -1;
    EXPECT_EQ(entity.getTypedProperty("int", APPMGR_PROP_INT, i, 90, ctx), 0);
    EXPECT_EQ(i, 85);
    // A missing name gives the default 90 and status 0.
    EXPECT_EQ(entity.getTypedProperty("Missing", APPMGR_PROP_INT, i, 90, ctx), 0);
    EXPECT_EQ(i, 90);
    // The last argument sets the status for a missing name; the default 7 is still stored.
    EXPECT_EQ(entity.getTypedProperty("Missing", APPMGR_PROP_INT, i, 7, ctx, YK_PROP_NOT_FOUND),
              YK_PROP_NOT_FOUND);
    EXPECT_EQ(i, 7);
    // Text that is not a number under the int code gives 0 and status 0, not the default.
    EXPECT_EQ(entity.getTypedProperty("Garbage", APPMGR_PROP_INT, i, 90, ctx), 0);
    EXPECT_EQ(i, 0);

    bool b = false;
    EXPECT_EQ(entity.getTypedProperty("BOOL", APPMGR_PROP_BOOL, b, false, ctx), 0);
    EXPECT_TRUE(b);
    std::string s;
    EXPECT_EQ(entity.getTypedProperty("Text", APPMGR_PROP_STRING, s, YK_DEFAULT_STR_PROP_VALUE, ctx), 0);
    EXPECT_EQ(s, "hello");
    unsigned long long u = 0;
    EXPECT_EQ(entity.getTypedProperty("U64", APPMGR_PROP_UINT64, u, 0ULL, ctx), 0);
    EXPECT_EQ(u, 18446744073709551615ULL);
    long long n = 0;
    EXPECT_EQ(entity.getTypedProperty("Neg", APPMGR_PROP_INT64, n, 0LL, ctx), 0);
    EXPECT_EQ(n, -3);
    double d = 0;
    EXPECT_EQ(entity.getTypedProperty("Dbl", APPMGR_PROP_DOUBLE, d, 0.0, ctx), 0);
    EXPECT_DOUBLE_EQ(d, 2.5);
}

TEST_F(PropertiesTest, TypedGetterLeavesOutputOnLoadFailure)
{
    entity.loadStatus = 0xa0004;
    int i = 42;
    // A failed load returns its status and leaves the output at 42; the default is not applied.
    EXPECT_EQ(entity.getTypedProperty("x", APPMGR_PROP_INT, i, 90, ctx), 0xa0004);
    EXPECT_EQ(i, 42);
}

TEST_F(PropertiesTest, TypedSetterRecipeWritesTheAccessorsCode)
{
    // Marks the cache loaded, so the writes below need no load.
    entity.setPropsInitialized();
    EXPECT_EQ(entity.setTypedProperty("Flag", APPMGR_PROP_INT, true, ctx), 0);
    EXPECT_EQ(entity.setTypedProperty("Count", APPMGR_PROP_INT64, -5LL, ctx), 0);
    // A bool true under the int code is written as "1", and -5 under the 64-bit code as "-5".
    EXPECT_EQ(entity.written, (std::vector<std::string>{"Flag=1", "Count=-5"}));
    int status2 = 0;
    const ApplProperty* rec = entity.getProperty("flag", status2, nullptr);
    ASSERT_NE(rec, nullptr);
    // The cached record takes the code passed to the accessor, here the int code.
    EXPECT_EQ(rec->getType(), APPMGR_PROP_INT);
}

TEST(PropCallBackTest, DefaultUpdateCallbackDoesNothing)
{
    FakeEntity e;
    PropCallBack& cb = e;
    // The default update callback returns 0 and adds nothing to the cache.
    EXPECT_EQ(cb.getPropertiesCallbackUpdate("a", 1, "v", 0, true), 0);
    EXPECT_FALSE(e.isProperty("a"));
    // updateLoadedProperty adds the missing name, with an id above 32 bits.
    EXPECT_EQ(e.updateLoadedProperty("a", 1, "v", 0x100000000UL), 0);
    ASSERT_TRUE(e.isProperty("a"));
    // A second update in another letter case changes the existing record, so the cache still holds
    // one entry.
    EXPECT_EQ(e.updateLoadedProperty("A", 7, "w", 0), 0);
    EXPECT_EQ(e.getPropCache().size(), 1u);
}

}  // namespace
