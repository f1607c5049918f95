// What the row walk of the database, discovery and object-server subclients
// leaves out: the SQL Server staging directory shared with the backpack,
// the conversion mode written and asked for under different codes, the dump
// sweep cache's emptied output, the id lists of the discovery subclient, and
// the associated client group read as the unsigned id it is.
#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <string>

#include "AppMgr/DerivedBackpacks.h"
#include "AppMgr/DerivedSubclients.h"
#include "SubclientBackend.h"

namespace {

// The subclient id that SetUp registers; every object in these tests is built over it.
constexpr unsigned long kId = 34;
// The tests that use kMax treat it as 18446744073709551615, so they assume a 64-bit unsigned long.
// That value sits above any signed 64-bit number.
constexpr unsigned long kMax = std::numeric_limits<unsigned long>::max();

class DatabaseSubclientsTest : public tb::SubclientBackendTest {
protected:
    // Any test that calls store.clear() must register the kId record again, because clear drops it
    // along with the properties.
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "database", "GUID-34", 0, 0, 0, 0});
    }
};

// The backpack and the subclient are separate objects over one id. The read passes only if both
// use the same property for the staging directory.
TEST_F(DatabaseSubclientsTest, StagingDirectoryWrittenByTheBackpackReadsBackHere)
{
    MsSqlBackpack backpack(kId);
    ASSERT_EQ(backpack.setBackupStagingDirectory("/stage/sql", nullptr), 0);
    MsSqlSubclient sql(kId);
    std::string dir;
    EXPECT_EQ(sql.getBackupStagingDirectory(dir, nullptr), 0);
    EXPECT_EQ(dir, "/stage/sql");
}

TEST_F(DatabaseSubclientsTest, ConversionModeKeepsAll64BitsAcrossTheTwoCodes)
{
    MsSqlSubclient sql(kId);
    // kMax - 1 needs all 64 bits. The stored text and a fresh object's read must both keep it
    // whole, so a 32-bit or signed conversion at either end fails here.
    ASSERT_EQ(sql.setBkpCOnversion(kMax - 1, nullptr), 0);
    const tb::StoredProperty* s = store.find(kId, "mssql Bkp Conversion");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, static_cast<unsigned long>(APPMGR_PROP_ULONG));
    EXPECT_EQ(s->value, "18446744073709551614");
    MsSqlSubclient fresh(kId);
    unsigned long mode = 0;
    EXPECT_EQ(fresh.getBkpCOnversion(mode, nullptr), 0);
    EXPECT_EQ(mode, kMax - 1);
}

// Each block starts the output as "earlier", so a getter that left it untouched would show.
TEST_F(DatabaseSubclientsTest, DumpSweepCacheIsEmptiedWhateverTheRead)
{
    {
        MsSqlSubclient sql(kId);
        std::string cache = "earlier";
        EXPECT_EQ(sql.GetDumpSweepCache(cache, nullptr), 0);
        EXPECT_EQ(cache, "") << "absent";
    }
    {
        MsSqlSubclient sql(kId);
        // The getter passes the load's code back, yet it still empties the output, as it also does
        // when nothing is stored.
        store.fail(5, 0x5151, "load failed");
        std::string cache = "earlier";
        EXPECT_EQ(sql.GetDumpSweepCache(cache, nullptr), 0x5151);
        EXPECT_EQ(cache, "") << "failed load";
    }
    {
        std::string text = "sweep";
        MsSqlSubclient sql(kId);
        ASSERT_EQ(sql.SetDumpSweepCache(text, nullptr), 0);
        // The caller's string must come out of the write as it went in.
        EXPECT_EQ(text, "sweep");
        MsSqlSubclient fresh(kId);
        std::string cache = "earlier";
        EXPECT_EQ(fresh.GetDumpSweepCache(cache, nullptr), 0);
        EXPECT_EQ(cache, "sweep");
    }
}

// A stored id above the signed range is read back whole.
TEST_F(DatabaseSubclientsTest, AssociatedClientGroupReadsAsUnsigned)
{
    // Only an unsigned parse of this text yields kMax.
    store.put(kId, "Associated Client Group", APPMGR_PROP_ULONG, "18446744073709551615");
    VUZSubclient vuz(kId);
    unsigned long group = 0;
    EXPECT_EQ(vuz.getAssociatdClientGroupId(group, nullptr), 0);
    EXPECT_EQ(group, kMax);
}

using Ids = std::list<unsigned long>;

// Pairs a property key with the VUZSubclient setter and getter of the id list stored under it, so
// the same checks run on both lists.
struct ListAccess {
    const char* key;
    int (VUZSubclient::*set)(Ids, void*);
    int (VUZSubclient::*get)(Ids&, void*);
};
const ListAccess kLists[] = {
    {"Discover By AppType", &VUZSubclient::setAppTypesForDiscover, &VUZSubclient::getAppTypesForDiscover},
    {"Discover By AppGroup", &VUZSubclient::setAppgroupsForDiscover, &VUZSubclient::getAppgroupsForDiscover},
};

TEST_F(DatabaseSubclientsTest, IdListsRoundTripAndAppend)
{
    struct Case {
        Ids ids;
        std::string text;
    };
    // Stored texts are the ids joined by single spaces in list order. The empty list is stored as
    // the empty text, and kMax is written as its full decimal.
    const Case cases[] = {{{104, 125, 127}, "104 125 127"}, {{7}, "7"}, {{}, ""}, {{kMax, 0}, "18446744073709551615 0"}};
    for (const ListAccess& list : kLists) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(list.key) + " = '" + c.text + "'");
            store.clear();
            store.addSubclient({kId, "database", "GUID-34", 0, 0, 0, 0});
            VUZSubclient vuz(kId);
            ASSERT_EQ((vuz.*list.set)(c.ids, nullptr), 0);
            const tb::StoredProperty* s = store.find(kId, list.key);
            ASSERT_NE(s, nullptr) << "an empty list is written too";
            EXPECT_EQ(s->value, c.text);
            EXPECT_EQ(s->type, static_cast<unsigned long>(APPMGR_PROP_STRING));
            VUZSubclient fresh(kId);
            // read starts as {9} and must end as 9 followed by the case's ids, because the getter
            // appends to the list it is given. For {104, 125, 127} the result is {9, 104, 125,
            // 127}.
            Ids read{9};
            EXPECT_EQ((fresh.*list.get)(read, nullptr), 0);
            Ids expected{9};
            expected.insert(expected.end(), c.ids.begin(), c.ids.end());
            EXPECT_EQ(read, expected);
        }
    }
}

// Covers three states: nothing stored, a load that fails, and a text with stray spaces and a part
// that is not a number. In the first two the list keeps its 9.
TEST_F(DatabaseSubclientsTest, IdListsAbsentOrUnreadableLeaveTheList)
{
    for (const ListAccess& list : kLists) {
        SCOPED_TRACE(list.key);
        {
            VUZSubclient vuz(kId);
            Ids ids{9};
            EXPECT_EQ((vuz.*list.get)(ids, nullptr), 0);
            EXPECT_EQ(ids, Ids{9});
        }
        {
            store.put(kId, list.key, APPMGR_PROP_STRING, "3 4");
            VUZSubclient vuz(kId);
            store.fail(5, 0x5151, "load failed");
            Ids ids{9};
            EXPECT_EQ((vuz.*list.get)(ids, nullptr), 0x5151);
            EXPECT_EQ(vuz.getErrorString(), "load failed");
            EXPECT_EQ(ids, Ids{9});
        }
        store.clear();
        store.addSubclient({kId, "database", "GUID-34", 0, 0, 0, 0});
        {
            // " 3  x 4 " traces to {3, 4}. The leading, doubled and trailing spaces and the "x"
            // give no id, and the order is kept.
            store.put(kId, list.key, APPMGR_PROP_STRING, " 3  x 4 ");
            VUZSubclient vuz(kId);
            Ids ids;
            EXPECT_EQ((vuz.*list.get)(ids, nullptr), 0);
            EXPECT_EQ(ids, (Ids{3, 4})) << "parts without a number give no id";
        }
        // The store is reset so the next key starts from only the registered subclient.
        store.clear();
        store.addSubclient({kId, "database", "GUID-34", 0, 0, 0, 0});
    }
}

}  // namespace
