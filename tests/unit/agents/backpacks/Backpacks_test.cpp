// What the backpack table's rows leave out: the name table, the loading of
// the cache, the flag reading, the hand-written accessors (Oracle's
// archive-log destination lists, SAP HANA's data streams written under two
// names, SQL Server's creation time), names matched without regard to case,
// passwords kept out of the log, and exceptions caught.
#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppMgr/Backpack.h"
#include "AppMgr/DerivedBackpacks.h"
#include "SubclientBackend.h"

namespace {

constexpr unsigned long kId = 41;

// Each test starts from SubclientBackendTest's store with subclient kId registered. stored and
// storedType read the raw store, not a backpack's cache, so a test sees exactly what a setter
// sent.
class BackpacksTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({kId, "backpack", "GUID-41", 0, 0, 0, 0});
    }
    std::string stored(const std::string& name)
    {
        const tb::StoredProperty* p = store.find(kId, name);
        // "<absent>" marks a missing property so a test can tell it from a stored empty text: the
        // empty destination list stores "", while a refused write leaves "<absent>".
        return p ? p->value : "<absent>";
    }
    unsigned long storedType(const std::string& name)
    {
        const tb::StoredProperty* p = store.find(kId, name);
        // 0 stands for absent; the tests compare it against the APPMGR_PROP_* code of a present
        // property.
        return p ? p->type : 0;
    }
};

// ---------------------------------------------------------------- names

TEST(BackpackNames, TableInBuildOrderWithScopesAndLiterals)
{
    size_t count = 0;
    // The table comes back as a pointer, with its length written into count.
    const YkPropNameRow* rows = ykBackpackPropNameTable(count);
    // 117 is the number of names the table holds; the spot checks below index rows by their
    // 1-based position in it.
    ASSERT_EQ(count, 117u);
    std::map<std::string, const YkPropNameRow*> byId;
    for (size_t i = 0; i < count; ++i) {
        const YkPropNameRow& r = rows[i];
        SCOPED_TRACE(r.identifier);
        // emplace answers false for an identifier already seen, so a duplicate row fails here;
        // byId also serves the address check at the end.
        EXPECT_TRUE(byId.emplace(r.identifier, &r).second) << "twice in the table";
        // length must equal the literal's strlen, so a miscounted length or a literal with an
        // embedded NUL fails here.
        EXPECT_EQ(std::strlen(r.literal), r.length);
        ASSERT_NE(r.constant, nullptr);
        EXPECT_EQ(*r.constant, r.literal) << "the constant as built";
        // The scope split is by position: indices 0 to 6 must be Shared and no later row may be,
        // so inserting a name above row 8 moves this boundary.
        EXPECT_EQ(r.scope == YkPropNameRow::Shared, i < 7) << "rows 1 to 7 are the shared ones";
    }
    struct Row {
        size_t number;
        const char* id;
        const char* literal;
        YkPropNameRow::Scope scope;
    };
    // number is 1-based (rows[s.number - 1] is read), and identifiers and literals are compared
    // byte for byte with EXPECT_STREQ.
    const Row spots[] = {
        {1, "YK_PELTO_DRIVE_USER_ID", "Pelto Drive User Id", YkPropNameRow::Shared},
        {7, "YK_ORACLE_DB_ARCHIVE_CONFIG_OPTIONS_XML", "Oracle DB Archive Config Options XML", YkPropNameRow::Shared},
        {9, "YK_INFROMIX_INCR_LEVEL", "Informix incr level", YkPropNameRow::Exported},
        {13, "YK_ORACLE_BACKUP_DEVICE", "Oracle Backup Device", YkPropNameRow::Unit},
        {14, "YK_ORACLE_SCRIPT", "Light out Script", YkPropNameRow::Exported},
        {16, "YK_ORACLE_ARCHLOG_DEST", "Source directory", YkPropNameRow::Exported},
        {46, "YK_DATA_BACKUP_STREAMS", "Oracle Data backup streams", YkPropNameRow::Exported},
        {79, "YK_MSSQL_COINVERT_BKP_FULL", "mssql convert backup full", YkPropNameRow::Unit},
        {80, "YK_MSSQL_BKP_STAGING_DIR", "mssql backup staging directory", YkPropNameRow::Unit},
        {103, "YK_SYBASE_IQ_CAT_DUMPPATHS_STREAMS", "Sybase IQ Catalog Dump path", YkPropNameRow::Unit},
        {108, "YK_SYBASEIQ_COINVERT_BKP_FULL", "SybaseIQ convert backup full", YkPropNameRow::Unit},
        {117, "YK_ORA_MAX_LOG_BACKUP_STREAMS", "Oracle RAC Max Threshold Log backup streams", YkPropNameRow::Unit},
    };
    for (const Row& s : spots) {
        SCOPED_TRACE(s.id);
        const YkPropNameRow& r = rows[s.number - 1];
        EXPECT_STREQ(r.identifier, s.id);
        EXPECT_STREQ(r.literal, s.literal);
        EXPECT_EQ(r.scope, s.scope);
    }
    // The exported ones are the public header's constants.
    EXPECT_EQ(byId.at("YK_ORACLE_SCRIPT")->constant, &YK_ORACLE_SCRIPT);
    EXPECT_EQ(YK_DB2_SKIP_LOGS_INBKP, "DB2 Skip Logs In Backup Image");
}

TEST(BackpackNames, NamedValuesAndCommandLineConstants)
{
    EXPECT_EQ(YK_PROP_COMMAND_LINE_SUBCLIENT, "command line");
    EXPECT_FALSE(YK_PROP_DEFAULT_COMMAND_LINE_SUBCLIENT);
    const std::vector<int> ifmx = {YK_IFMX_BACKUP_MODE_SERIAL, YK_IFMX_BACKUP_MODE_PARALLEL,
                                   YK_IFMX_BACKUP_MODE_PARTIAL, YK_IFMX_BACKUP_MODE_FULL_LOG,
                                   YK_IFMX_BACKUP_MODE_FULL_CURRENT_LOG};
    // The Informix modes are numbered from 1 in this order, so any reordering of the constants
    // shows here.
    EXPECT_EQ(ifmx, (std::vector<int>{1, 2, 3, 4, 5}));
    const std::vector<int> oracle = {YK_ORACLE_ONLINE_ENTIRE_DB_MODE, YK_ORACLE_ONLINE_MODE, YK_ORACLE_OFFLINE_MODE,
                                     YK_ORACLE_ONLINE_CONS_MODE, YK_ORACLE_BACKUP_LEVEL_MIN,
                                     YK_ORACLE_BACKUP_LEVEL_MAX};
    // The Oracle modes run from 0 to 3, and the level bounds are 0 and 4; the minimum level shares
    // 0 with the entire-database online mode.
    EXPECT_EQ(oracle, (std::vector<int>{0, 1, 2, 3, 0, 4}));
}

// ---------------------------------------------------------------- the cache

TEST_F(BackpacksTest, ConstructionCallsNothingAndTheFirstReadLoadsOnce)
{
    InformixBackpack informix(kId);
    OracleBackpack oracle(kId);
    // Building backpacks makes no back-end call, so loading waits for the first getter.
    EXPECT_EQ(backend().calls().size(), 0u);
    // Stored after construction yet still seen, because nothing was loaded before the first read.
    store.put(kId, "Oracle Backup Device", APPMGR_PROP_INT, "5");
    int device = 0, mode = 0, fps = 0;
    EXPECT_EQ(oracle.getBackupDevice(device, nullptr), 0);
    EXPECT_EQ(oracle.getBackupMode(mode, nullptr), 0);
    EXPECT_EQ(oracle.getDataFPS(fps, nullptr), 0);
    // Three getters, one load: the first read fills the cache that the next two read from.
    EXPECT_EQ(loads(), 1);
    EXPECT_EQ(device, 5);
    EXPECT_EQ(mode, 0);
    // Mode and FPS were never stored, so they read as 0 and 32, the values these getters give for
    // an absent property.
    EXPECT_EQ(fps, 32);
}

TEST_F(BackpacksTest, FlagsReadByTheBoolRule)
{
    // As these cases pin it, "", "0", "0abc" and "false" read false, while "FALSE" and "yes" read
    // true, so the comparison with "false" is case sensitive.
    const std::map<std::string, bool> cases = {{"1", true},  {"0", false},    {"", false},   {"0abc", false},
                                               {"false", false}, {"FALSE", true}, {"yes", true}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("'" + text + "'");
        // Cleared each round so only this case's value is stored; a new backpack per round keeps
        // an earlier round's cache out.
        store.clear();
        store.put(kId, "Informix IXBAR", APPMGR_PROP_BOOL, text);
        InformixBackpack informix(kId);
        // Seeded with the opposite of the expected value, so a getter that leaves its output
        // untouched fails the check.
        bool value = !expected;
        EXPECT_EQ(informix.getIXBAR(value, nullptr), 0);
        EXPECT_EQ(value, expected) << "an empty value is not an absent one";
    }
}

// ---------------------------------------------------------------- destination lists

TEST_F(BackpacksTest, DestinationListsEncodeJoinAndAppend)
{
    struct Case {
        std::list<std::string> items;
        std::string text;
    };
    // Traced from the cases: items are joined with '?', a space becomes "+1", a '+' becomes "+2",
    // a '`' is doubled, and an empty item is a lone '`'. So "/arch 1", "", "/arch+2" gives
    // "/arch+11?`?/arch+22", and the empty list ("") stays distinct from one empty item ("`").
    const Case cases[] = {
        {{"a b", "c+d"}, "a+1b?c+2d"},
        {{}, ""},
        {{""}, "`"},
        {{"", ""}, "`?`"},
        {{"`x y"}, "``x+1y"},
        {{"/arch 1", "", "/arch+2"}, "/arch+11?`?/arch+22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.clear();
        OracleBackpack writer(kId);
        // Both setters get the same list, so one round checks the encoding of both properties.
        ASSERT_EQ(writer.setBackupArchiveLogDests(c.items, nullptr), 0);
        ASSERT_EQ(writer.setDeleteArchiveLogDests(c.items, nullptr), 0);
        EXPECT_EQ(stored("Oracle Backup Archive Log Destinations"), c.text);
        EXPECT_EQ(stored("Oracle Delete Archive Log Destinations"), c.text);
        EXPECT_EQ(storedType("Oracle Backup Archive Log Destinations"), APPMGR_PROP_STRING);

        // A second object, so the getters decode what a load of the store returns.
        OracleBackpack reader(kId);
        // backup starts with an item to show that the getter appends; deleted starts empty to show
        // the plain decode.
        std::list<std::string> backup = {"kept"}, deleted;
        EXPECT_EQ(reader.getBackupArchiveLogDests(backup, nullptr), 0);
        EXPECT_EQ(reader.getDeleteArchiveLogDests(deleted, nullptr), 0);
        std::list<std::string> expected = c.items;
        expected.push_front("kept");
        EXPECT_EQ(backup, expected) << "appended after what the list held";
        EXPECT_EQ(deleted, c.items);
    }
}

TEST_F(BackpacksTest, DestinationListsAbsentOrUnreadable)
{
    OracleBackpack absent(kId);
    std::list<std::string> dests = {"kept"};
    // With nothing stored, the getter succeeds and leaves the list as it was.
    EXPECT_EQ(absent.getBackupArchiveLogDests(dests, nullptr), 0);
    EXPECT_EQ(dests, std::list<std::string>{"kept"});

    // Stored first, so the load failure, not absence, is what leaves the list untouched below.
    store.put(kId, "Oracle Backup Archive Log Destinations", APPMGR_PROP_STRING, "a?b");
    // From here the load answers 0x5151 with this text, which the getter passes on as its status
    // and error string.
    store.fail(5, 0x5151, "load failed");
    OracleBackpack failing(kId);
    EXPECT_EQ(failing.getBackupArchiveLogDests(dests, nullptr), 0x5151);
    EXPECT_EQ(failing.getErrorString(), "load failed");
    EXPECT_EQ(dests, std::list<std::string>{"kept"});
}

// An item holding the separator would come back as two items: such a list
// is refused and nothing is written.
TEST_F(BackpacksTest, DestinationListWithSeparatorInAnItemIsRefused)
{
    // An old value is stored first, to show that a refused list leaves it in place.
    store.put(kId, "Oracle Backup Archive Log Destinations", APPMGR_PROP_STRING, "old");
    OracleBackpack oracle(kId);
    // '?' is the list separator, so "a?b" would read back as the two items "a" and "b".
    EXPECT_EQ(oracle.setBackupArchiveLogDests({"/arch", "a?b"}, nullptr), YK_INVALID_DATA);
    EXPECT_EQ(oracle.getStatus(), YK_INVALID_DATA);
    EXPECT_EQ(oracle.getErrorString(), "Invalid data.");
    EXPECT_EQ(oracle.setDeleteArchiveLogDests({"?"}, nullptr), YK_INVALID_DATA);
    // Neither refused call reaches the back end.
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(stored("Oracle Backup Archive Log Destinations"), "old");
    EXPECT_EQ(stored("Oracle Delete Archive Log Destinations"), "<absent>");
    // The next call starts clean.
    EXPECT_EQ(oracle.setBackupArchiveLogDests({"a b"}, nullptr), 0);
    EXPECT_EQ(oracle.getErrorString(), "");
}

TEST_F(BackpacksTest, DestinationFlagsAndListsAreSeparateProperties)
{
    OracleBackpack oracle(kId);
    // The list and its flag are stored under different names; rewriting the list later leaves the
    // flag at "1".
    ASSERT_EQ(oracle.setBackupArchiveLogDests({"x"}, nullptr), 0);
    ASSERT_EQ(oracle.setUseBackupArchiveLogDests(true, nullptr), 0);
    EXPECT_EQ(stored("Oracle Backup Archive Log Destinations"), "x");
    EXPECT_EQ(stored("Oracle Backup Archive Log Flag"), "1");
    ASSERT_EQ(oracle.setBackupArchiveLogDests({"y"}, nullptr), 0);
    EXPECT_EQ(stored("Oracle Backup Archive Log Flag"), "1");
}

// ---------------------------------------------------------------- SAP HANA data streams

TEST_F(BackpacksTest, HanaDataStreamsWrittenUnderTwoNamesReadFromOne)
{
    SAPHANABackpack hana(kId);
    ASSERT_EQ(hana.setDataBackupStreams(4, nullptr), 0);
    // history() records each property write in order; one HANA write produces exactly two, with
    // the HANA name first.
    const std::vector<tb::SubclientPropertyOp>& ops = store.history();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].name, "HANA Data backup streams");
    EXPECT_EQ(ops[1].name, "Oracle Data backup streams");
    for (const tb::SubclientPropertyOp& op : ops) {
        EXPECT_EQ(op.value, "4");
        EXPECT_EQ(op.type, static_cast<unsigned long>(APPMGR_PROP_INT));
    }
    int streams = 0;
    EXPECT_EQ(SAPHANABackpack(kId).getDataBackupStreams(streams, nullptr), 0);
    EXPECT_EQ(streams, 4);
    OracleBackpack oracle(kId);
    EXPECT_EQ(oracle.getDataBackupStreams(streams, nullptr), 0);
    EXPECT_EQ(streams, 4) << "the generic name is the Oracle option's";

    store.clear();
    store.put(kId, "Oracle Data backup streams", APPMGR_PROP_INT, "9");
    // Only the Oracle name is stored now, and the HANA getter answers 1, so it never falls back to
    // that name.
    EXPECT_EQ(SAPHANABackpack(kId).getDataBackupStreams(streams, nullptr), 0);
    EXPECT_EQ(streams, 1) << "read from the SAP HANA name only";
}

// Both writes are made whatever the first gave; the first failure, with its
// text, is the answer.
TEST_F(BackpacksTest, HanaDataStreamsReportTheFirstFailure)
{
    struct Case {
        int first, second, expected;
        const char* text;
    };
    // In the third case both writes fail; the first failure's status and text win over the
    // second's.
    const Case cases[] = {{0x6101, 0, 0x6101, "first failed"},
                          {0, 0x6102, 0x6102, "second failed"},
                          {0x6101, 0x6102, 0x6101, "first failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> names;
        // Replaces back-end operation 6 for this round. Each call records its value and name, and
        // the call count picks which status to return.
        backend().on<SCInterface, 6>([&](unsigned long, const std::list<const ApplProperty*>& records, bool,
                                         std::string& err, void*, int*) -> int {
            names.push_back(records.front()->getValueString() + " " + records.front()->getName());
            // names.size() is 1 during the first write and 2 during the second, which selects
            // first or second.
            const int status = names.size() == 1 ? c.first : c.second;
            if (status != 0) err = names.size() == 1 ? "first failed" : "second failed";
            return status;
        });
        // A new backpack per case, so status and error text carry nothing over from the previous
        // round.
        SAPHANABackpack hana(kId);
        const int status = hana.setDataBackupStreams(6, nullptr);
        EXPECT_EQ(names, (std::vector<std::string>{"6 HANA Data backup streams", "6 Oracle Data backup streams"}))
            << "both writes made";
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(hana.getStatus(), c.expected);
        EXPECT_EQ(hana.getErrorString(), c.text);
    }
}

// ---------------------------------------------------------------- SQL Server creation time

TEST_F(BackpacksTest, CreationTimeKeepsEverySecond)
{
    // The times cross the 32-bit limits (4294967295 is the largest unsigned 32-bit value, and
    // 4294967296 + 5 lies past it) and include negatives. The stored text must therefore be the
    // full signed decimal.
    const long times[] = {0, 1700000000L, 4294967295L, -1L, -86400L * 365 * 100, 4294967296L + 5, 253402300799L};
    for (long t : times) {
        SCOPED_TRACE(t);
        store.clear();
        ASSERT_EQ(MsSqlBackpack(kId).setCreationTime(YKDate(t), nullptr), 0);
        EXPECT_EQ(stored("mssql7 creation time"), std::to_string(t));
        EXPECT_EQ(storedType("mssql7 creation time"), APPMGR_PROP_UINT);
        // Seeded with 12345, so a getter that skips its output is caught.
        YKDate date(12345L);
        EXPECT_EQ(MsSqlBackpack(kId).getCreationTime(date, nullptr), 0);
        EXPECT_EQ(date.toUnixTime(), t);
    }
}

TEST_F(BackpacksTest, CreationTimeIsZeroWhenAbsentOrUnreadable)
{
    YKDate date(12345L);
    // With nothing stored, the getter succeeds and resets the date to Unix time 0.
    EXPECT_EQ(MsSqlBackpack(kId).getCreationTime(date, nullptr), 0);
    EXPECT_EQ(date.toUnixTime(), 0);

    store.put(kId, "mssql7 creation time", APPMGR_PROP_UINT, "1700000000");
    store.put(kId, "mssql7 nstripes", APPMGR_PROP_INT, "4");
    // The creation time is stored too, so the 0 after the failed load comes from the failure, not
    // from absence.
    store.fail(5, 0x5151, "load failed");
    MsSqlBackpack failing(kId);
    date = YKDate(12345L);
    EXPECT_EQ(failing.getCreationTime(date, nullptr), 0x5151);
    EXPECT_EQ(date.toUnixTime(), 0) << "a failed load gives Unix time 0 too";
    int stripes = 9;
    // The next getter is also a load, so the failure is set again before it.
    store.fail(5, 0x5151, "load failed");
    EXPECT_EQ(failing.getNumberOfStripes(stripes, nullptr), 0x5151);
    // Unlike the creation time, the stripe count is left untouched by a failed load: 9 stays.
    EXPECT_EQ(stripes, 9);
}

// ---------------------------------------------------------------- names and case

TEST_F(BackpacksTest, StagingDirectoryFoundWhateverTheCase)
{
    // Stored in a casing different from the name the backpack uses; the getter still finds it.
    store.put(kId, "MSSQL Backup Staging Directory", APPMGR_PROP_STRING, "D:\\staging area");
    MsSqlBackpack mssql(kId);
    std::string dir;
    EXPECT_EQ(mssql.getBackupStagingDirectory(dir, nullptr), 0);
    EXPECT_EQ(dir, "D:\\staging area");
    ASSERT_EQ(mssql.setBackupStagingDirectory("E:\\other", nullptr), 0);
    // The setter replaced the stored property instead of adding a second one in its own casing,
    // and the upper-case lookup below still finds it.
    EXPECT_EQ(store.properties(kId).size(), 1u) << "one stored property";
    EXPECT_EQ(stored("MSSQL BACKUP STAGING DIRECTORY"), "E:\\other");
}

TEST_F(BackpacksTest, PasswordsAndXmlPassUnchangedAndStayOutOfTheLog)
{
    // The password holds a space, '+' and '?', the characters the destination-list encoding
    // rewrites, so an unchanged round trip shows no such encoding is applied.
    const std::string password = "s3cr3t pass+word?";
    // Not well-formed XML; it must round-trip unchanged, so the text is not parsed on the way.
    const std::string xml = "<not-xml attr='1'";
    MsSqlBackpack mssql(kId);
    ASSERT_EQ(mssql.setBackupStagingDirPwd(password, nullptr), 0);
    ASSERT_EQ(mssql.setDBArchiveConfigXML(xml, nullptr), 0);
    EXPECT_EQ(stored("MSSQL Backup staging directory password"), password);
    EXPECT_EQ(storedType("MSSQL Backup staging directory password"), APPMGR_PROP_STRING);
    std::string readPassword, readXml;
    MsSqlBackpack fresh(kId);
    EXPECT_EQ(fresh.getBackupStagingDirPwd(readPassword, nullptr), 0);
    // Read through OracleBackpack, so the XML property written by MsSqlBackpack is found under the
    // same name.
    EXPECT_EQ(OracleBackpack(kId).getDBArchiveConfigXML(readXml, nullptr), 0);
    EXPECT_EQ(readPassword, password);
    EXPECT_EQ(readXml, xml) << "one stored name for both classes";
    // The password text must appear nowhere in the log.
    EXPECT_EQ(logText().find(password), std::string::npos);
}

// ---------------------------------------------------------------- exceptions

TEST_F(BackpacksTest, AnExceptionBecomesAStatus)
{
    // Every write now throws. Each setter below must catch the throw and answer
    // YK_NEW_UNKNOWN_EXCEPTION, including the list setter and the two-write HANA setter.
    backend().on<SCInterface, 6>([](unsigned long, const std::list<const ApplProperty*>&, bool, std::string&, void*,
                                    int*) -> int { throw std::runtime_error("back end crashed"); });
    OracleBackpack oracle(kId);
    EXPECT_EQ(oracle.setBackupDevice(3, nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(oracle.getStatus(), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(oracle.setBackupArchiveLogDests({"a"}, nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    SAPHANABackpack hana(kId);
    EXPECT_EQ(hana.setDataBackupStreams(2, nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(MsSqlBackpack(kId).setCreationTime(YKDate(5L), nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_NE(logText().find("Unhandled exception occurred!"), std::string::npos);
    // live() must be back to 0 after the throws, so no back-end object is left counted as live.
    EXPECT_EQ(backend().live(), 0);
}

}  // namespace
