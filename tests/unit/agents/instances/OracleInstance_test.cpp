// The Oracle instance: its settings, the archive destinations with the FRA
// substitution, the TNS admin path, the write flag of its setters, the
// thin-client list read that keeps earlier errors, and the SAP MaxDB
// instance built on it.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "InstanceBackend.h"
#include "InstanceRowCases.h"
#include "ScriptableBackend.h"

namespace {

constexpr unsigned long kId = 3;

// Fixture on the shared entity back end; writes() collects every recorded call to operation 7 of
// the instance interface, the write that each setter row is checked against.
class OracleInstanceTest : public tb::EntityBackendTest {
protected:
    std::vector<tb::Call> writes() { return backend().calls(InstInterfaceType, 7); }
};

// Both getters read one text property. A stored row comes back as stored. A missing row gives an
// empty string with status 0, not an error. A failing read returns non-zero and leaves the
// caller's string as it was.
TEST_F(OracleInstanceTest, DatabaseIdAndName)
{
    struct Case {
        const char* key;
        // A pointer to member lets one loop body drive both getters, since they share this
        // signature.
        int (OracleInstance::*get)(std::string&, void*);
    };
    const Case cases[] = {{"Oracle DB id", &OracleInstance::getDatabaseId},
                          {"Oracle DB Name", &OracleInstance::getDatabaseName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared on every pass so the row written for the previous key cannot answer the next
        // key's read.
        instances.clear();
        instances.put(3, c.key, 1, "DB42");
        std::string text = "preset";
        OracleInstance stored(3);
        EXPECT_EQ((stored.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "DB42");
        // text still holds "DB42" at this point, so expecting "" proves that a missing row clears
        // the output rather than leaving the earlier value.
        OracleInstance absent(4);
        EXPECT_EQ((absent.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "");
        // From here on the store refuses operation 6, the read, with this code. The object is
        // built afterwards and must hand back non-zero while leaving "kept" untouched.
        instances.fail(6, 0xa0001);
        text = "kept";
        OracleInstance failing(3);
        EXPECT_NE((failing.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "kept");
    }
}

// Every row of the class: absent values, round trips under the
// exact key with the row's type code, the name table's text as the key, and
// the preserve-PIT flag each setter sends and puts back.
TEST_F(OracleInstanceTest, EverySettingRow)
{
    // Filled by the .def file below; each selected row becomes one case.
    std::vector<tb::RowCase<OracleInstance>> rows;
// These macros turn each row into getter and setter cases. Only rows named for OracleInstance are
// selected out of the table shared with the MS SQL instance.
#define YK_CASE_ENTITY OracleInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_OracleInstance YK_ROW_SELECTED
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_IN_OracleInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // Pins the number of rows the class owns, so adding or dropping a row in the .def file fails
    // here before any per-row check runs.
    EXPECT_EQ(rows.size(), 70u + 28u);

    // The harness binds the instance store, kId and a callback returning the recorded writes, so
    // walkRows can compare each setter's outgoing call with its row.
    tb::RowHarness<OracleInstance> h = tb::instanceHarness<OracleInstance>(instances, kId, [this] { return writes(); });
    // Both values of the object's flag: a Keep row sends it as it stands, an
    // On or Off row its own value; the flag is back afterwards, also when
    // the write fails.
    h.extra = [&](const tb::RowCase<OracleInstance>& row) {
        // Only setter rows carry a preserve-PIT setting, so getter rows skip this extra check.
        if (row.shape != tb::RowShape::Set) return;
        for (bool before : {false, true}) {
            for (bool failing : {false, true}) {
                SCOPED_TRACE(testing::Message() << "flag " << before << (failing ? ", failing write" : ""));
                instances.clear();
                // Makes the store refuse the write with this code and message, to show that the
                // flag is restored on the failure path too.
                if (failing) instances.fail(7, 0xa0001, "store is down");
                OracleInstance inst(kId);
                inst.setPreservePIT(before);
                std::string sent;
                // A setter returns the store's code unchanged when the write fails and 0
                // otherwise; no code of its own replaces it.
                EXPECT_EQ(row.write(inst, 0, sent), failing ? 0xa0001 : 0);
                // Example: a Keep row with before=true expects true in the sent call, while an Off
                // row expects false whatever before was.
                const bool expected = row.pit == YkPit::Keep ? before : row.pit == YkPit::On;
                // Argument 2 of the most recent write call is where the setter places the flag.
                EXPECT_EQ(last(InstInterfaceType, 7).arg<bool>(2), expected);
                // The object's own flag must read as it did before the call, whatever value the
                // setter sent.
                EXPECT_EQ(inst.getPreservePIT(), before);
            }
        }
    };
    // Runs each row through the absent, round-trip and key-name checks, then through the extra
    // check above.
    tb::walkRows(rows, h);
}

// The virtual operations the class adds, each at its table entry (the
// destructor follows them).
TEST_F(OracleInstanceTest, VirtualOperationsKeepTheirOrder)
{
    // Expected order of the class's own virtual entries. order[i] must sit at table entry
    // kFirstOwn+i, so getOracleSid is at 2 and the 78th name, setCrosscheckTimeout, is at 79.
    const char* const order[] = {
        "getOracleSid", "getOracleVersion", "getOracleHome", "getOracleUser", "getSqlConnect",
        "getSqlConnectPassword", "getSqlConnectMachine", "getCatalogConnect", "getCatalogConnectPassword",
        "getCatalogConnectMachine", "getEbuHome", "getOraclePassword", "setOracleSid", "setOracleVersion",
        "setOracleUser", "setOracleHome", "setEbuHome", "setSqlConnect", "setSqlConnectPassword",
        "setSqlConnectMachine", "setCatalogConnect", "setCatalogConnectPassword", "setCatalogConnectMachine",
        "setOraclePassword", "getStartupPfile", "getArchiveDest1", "getArchiveDest2", "getArchiveDest3",
        "getArchiveDest4", "getArchiveDest5", "getProxyCopy", "getTNSAdmin", "getPrimaryNode", "getParallelDB",
        "getDBStatus", "getDomainName", "getDomainUserPassword", "isUseCatalogConnect", "getArchiveDest",
        "getDatabaseName", "getDatabaseId", "isParallelServer", "getThreadNumber", "setStartupPfile",
        "setArchiveDest1", "setArchiveDest2", "setArchiveDest3", "setArchiveDest4", "setArchiveDest5",
        "setProxyCopy", "setTNSAdmin", "setPrimaryNode", "setParallelDB", "setDBStatus", "setDomainName",
        "setDomainUserPassword", "setUseCatalogConnect", "setArchiveDest", "setDatabaseName", "setDatabaseId",
        "setParallelServer", "setThreadNumber", "getDeleteExpired", "setDeleteExpired", "getBlockSize",
        "setBlockSize", "getAutobackupCtrlFile", "setAutobackupCtrlFile", "getOracleDBRole", "setOracleDBRole",
        "getOrvaneSbtLibName", "setOrvaneSbtLibName", "getDisableRMANCrossCheck", "setDisableRMANCrossCheck",
        "getOracleASMInstance", "setOracleASMInstance", "getCrosscheckTimeout", "setCrosscheckTimeout"};
    // The class's rows that are virtual operations (a plain member has no
    // table entry).
    std::vector<tb::RowCase<OracleInstance>> rows;
#define YK_CASE_ENTITY OracleInstance
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_OracleInstance YK_ROW_SELECTED
// This time rows are expanded through YK_CASE and YK_CASE_OWN_ENTRY, so each case carries its
// function name and its table entry.
#define YK_ROW YK_CASE
#define YK_ROW_OWN YK_CASE_OWN_ENTRY
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_IN_OracleInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // Maps function name to table entry. Rows whose slot is negative have no entry and are left
    // out, so the map holds only virtual operations.
    std::map<std::string, long> slots;
    for (const tb::RowCase<OracleInstance>& row : rows)
        if (row.slot >= 0) slots[row.fn] = row.slot;
    // The class's table starts with the two entries of its primary base, the
    // content callbacks (a base with nothing but its table pointer).
    constexpr long kFirstOwn = 2;
    // Equal size plus every listed name present means the class's virtual rows match the list
    // exactly, with nothing extra and nothing missing.
    ASSERT_EQ(slots.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        ASSERT_TRUE(slots.count(order[i])) << order[i];
        EXPECT_EQ(slots[order[i]], kFirstOwn + static_cast<long>(i)) << order[i];
    }
    // The plain members stay out of the table.
    EXPECT_EQ(tb::tableEntry(&OracleInstance::replaceFRAActualValue), -1);
    EXPECT_EQ(tb::tableEntry(&OracleInstance::getCompatible), -1);
}

// ---------------------------------------------------------------- archive destinations

TEST_F(OracleInstanceTest, NumberedDestinationsTakeOneToTen)
{
    // 0 and 11 lie just outside the accepted range 1 to 10, and -1 checks negative numbers.
    for (int number : {0, 11, -1}) {
        SCOPED_TRACE(number);
        OracleInstance inst(kId);
        std::string text = "kept";
        // A refused number returns YK_INVALID_DATA, sets the error string and keeps the caller's
        // text.
        EXPECT_EQ(inst.getArchiveDest(number, text, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(inst.getErrorString(), "Invalid data.");
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(inst.setArchiveDest(number, "/arch", nullptr), YK_INVALID_DATA);
        EXPECT_EQ(inst.getErrorString(), "Invalid data.");
    }
    // These counts span all three refused numbers, so any store call made for any of them shows up
    // here.
    EXPECT_EQ(count(InstInterfaceType, 6), 0) << "a refused number reads nothing";
    EXPECT_EQ(count(InstInterfaceType, 7), 0) << "a refused number writes nothing";

    OracleInstance inst(kId);
    // Number 10 maps to the key "Archive dest10", the prefix followed by the plain decimal number.
    ASSERT_EQ(inst.setArchiveDest(10, "/arch10", nullptr), 0);
    ASSERT_NE(instances.find(kId, "Archive dest10"), nullptr);
    EXPECT_EQ(instances.find(kId, "Archive dest10")->value, "/arch10");
    ASSERT_EQ(inst.setArchiveDest(1, "/arch1", nullptr), 0);
    std::string text;
    // Read back through a new object, so the value comes from the store row written above.
    EXPECT_EQ(OracleInstance(kId).getArchiveDest(10, text, nullptr), 0);
    EXPECT_EQ(text, "/arch10");
    EXPECT_EQ(OracleInstance(kId).getArchiveDest1(text, nullptr), 0);
    EXPECT_EQ(text, "/arch1");

    // The fixed and the numbered accessors name the same five properties.
    ASSERT_EQ(inst.setArchiveDest3("/three", nullptr), 0);
    EXPECT_EQ(OracleInstance(kId).getArchiveDest(3, text, nullptr), 0);
    EXPECT_EQ(text, "/three");
    ASSERT_EQ(inst.setArchiveDest(5, "/five", nullptr), 0);
    EXPECT_EQ(OracleInstance(kId).getArchiveDest5(text, nullptr), 0);
    EXPECT_EQ(text, "/five");
}

// The recovery-area keyword is replaced by a non-empty FRA location, only
// when it is the whole value and the transient Oracle-status flag is clear.
TEST_F(OracleInstanceTest, RecoveryAreaKeywordReadsAsTheLocation)
{
    struct Case {
        const char* dest;  // null: absent
        const char* fra;   // null: absent
        bool transient;
        const char* expected;
    };
    // Matching ignores letter case but not leading or trailing spaces or a prefix. A missing or
    // empty FRA location, or the transient flag, leaves the keyword as stored. A missing
    // destination reads as empty.
    const Case cases[] = {
        {"USE_DB_RECOVERY_FILE_DEST", "+FRA", false, "+FRA"},
        {"use_db_Recovery_file_dest", "+FRA", false, "+FRA"},
        {"USE_DB_RECOVERY_FILE_DEST", nullptr, false, "USE_DB_RECOVERY_FILE_DEST"},
        {"USE_DB_RECOVERY_FILE_DEST", "", false, "USE_DB_RECOVERY_FILE_DEST"},
        {"USE_DB_RECOVERY_FILE_DEST", "+FRA", true, "USE_DB_RECOVERY_FILE_DEST"},
        {" USE_DB_RECOVERY_FILE_DEST", "+FRA", false, " USE_DB_RECOVERY_FILE_DEST"},
        {"USE_DB_RECOVERY_FILE_DEST ", "+FRA", false, "USE_DB_RECOVERY_FILE_DEST "},
        {"LOCATION=USE_DB_RECOVERY_FILE_DEST", "+FRA", false, "LOCATION=USE_DB_RECOVERY_FILE_DEST"},
        {"/u01/arch", "+FRA", false, "/u01/arch"},
        {nullptr, "+FRA", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.dest ? c.dest : "(absent)") << " / " << (c.fra ? c.fra : "(absent)")
                                        << (c.transient ? " transient" : ""));
        // The fixed accessor (2) and the numbered one (7) must apply the same replacement.
        for (int number : {2, 7}) {
            instances.clear();
            const std::string key = "Archive dest" + std::to_string(number);
            if (c.dest) instances.put(kId, key, 1, c.dest);
            if (c.fra) instances.put(kId, "Oracle FRA Location", 1, c.fra);
            instances.putRecord(kId, {"ORCL", 0, 0, 0, 0, "GUID-3"});
            OracleInstance inst(kId);
            if (c.transient) {
                ASSERT_EQ(inst.setOracleStatusTransientFlag(nullptr), 0);
            }
            std::string text = "preset";
            const int status = number == 2 ? inst.getArchiveDest2(text, nullptr) : inst.getArchiveDest(7, text, nullptr);
            EXPECT_EQ(status, 0);
            // Status stays 0 even when no replacement is made, so a declined substitution is never
            // reported as an error.
            EXPECT_EQ(inst.getStatus(), 0);
            EXPECT_EQ(text, c.expected);
        }
    }

    // By itself: the value changes in place.
    instances.put(kId, "Oracle FRA Location", 1, "+RECO");
    // Called directly, replaceFRAActualValue rewrites its argument in place. The mixed-case
    // keyword becomes the stored "+RECO" location.
    OracleInstance inst(kId);
    std::string value = "Use_Db_Recovery_File_Dest";
    EXPECT_EQ(inst.replaceFRAActualValue(value, nullptr), 0);
    EXPECT_EQ(value, "+RECO");
}

// A failed read returns the store's code, records it as the object's status and leaves the
// caller's text unchanged.
TEST_F(OracleInstanceTest, FailedDestinationReadLeavesTheText)
{
    instances.put(kId, "Archive dest4", 1, "/arch4");
    instances.fail(6, 0xa0001, "no store");
    OracleInstance inst(kId);
    std::string text = "kept";
    EXPECT_EQ(inst.getArchiveDest4(text, nullptr), 0xa0001);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(inst.getStatus(), 0xa0001);
}

// ---------------------------------------------------------------- TNS admin path

TEST_F(OracleInstanceTest, TnsAdminPathDefaultsFromTheHome)
{
    struct Case {
        const char* tns;   // null: absent
        const char* home;  // null: absent
        const char* expected;
    };
    // With no stored path, the path is the home followed by "/network/admin". A missing or empty
    // home gives the literal "$ORACLE_HOME/network/admin". A stored path, even an empty one, is
    // returned as it is.
    const Case cases[] = {
        {nullptr, "/u01/app/oracle", "/u01/app/oracle/network/admin"},
        {nullptr, nullptr, "$ORACLE_HOME/network/admin"},
        {nullptr, "", "$ORACLE_HOME/network/admin"},
        {"", "/u01/app/oracle", ""},
        {"/etc/tns", "/u01/app/oracle", "/etc/tns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tns ? c.tns : "(absent)") << " / " << (c.home ? c.home : "(absent)"));
        instances.clear();
        if (c.tns) instances.put(kId, "TNS admin path", 1, c.tns);
        if (c.home) instances.put(kId, "Oracle Home", 1, c.home);
        OracleInstance inst(kId);
        std::string path = "preset";
        EXPECT_EQ(inst.getTNSAdmin(path, nullptr), 0);
        EXPECT_EQ(inst.getStatus(), 0);
        EXPECT_EQ(path, c.expected);
    }
    // Any path read now fails at the store; the code is returned and "kept" survives.
    instances.fail(6, 0xa0001, "no store");
    OracleInstance failing(kId);
    std::string path = "kept";
    EXPECT_EQ(failing.getTNSAdmin(path, nullptr), 0xa0001);
    EXPECT_EQ(path, "kept");
}

// ---------------------------------------------------------------- errors kept by one read

TEST_F(OracleInstanceTest, ThinClientListReadKeepsAnEarlierError)
{
    // The numbered destination read sets "Invalid data." without touching the store. The list read
    // that follows must not clear it, unlike other getters.
    OracleInstance inst(kId);
    std::string text;
    ASSERT_EQ(inst.getCompatible(text, nullptr), 0);  // the properties are loaded
    ASSERT_EQ(inst.getArchiveDest(0, text, nullptr), YK_INVALID_DATA);
    std::string list = "preset";
    EXPECT_EQ(inst.getDBThinClientProxyClientList(list, nullptr), 0);
    // With no stored list the getter returns this empty XML element rather than an empty string.
    EXPECT_EQ(list, "<App_BackupConfigurationNodes/>");
    EXPECT_EQ(inst.getStatus(), 0);
    EXPECT_EQ(inst.getErrorString(), "Invalid data.");

    // Every other getter clears it first.
    EXPECT_EQ(inst.getCompatible(text, nullptr), 0);
    EXPECT_EQ(inst.getErrorString(), "");

    // A failed read is stored as usual and leaves the list alone.
    instances.fail(6, 0xa0001, "no store");
    OracleInstance failing(kId);
    list = "kept";
    EXPECT_EQ(failing.getDBThinClientProxyClientList(list, nullptr), 0xa0001);
    EXPECT_EQ(failing.getStatus(), 0xa0001);
    EXPECT_EQ(list, "kept");
}

// ---------------------------------------------------------------- values and secrets

TEST_F(OracleInstanceTest, ValuesKeepTheirWidthAndSecretsTheirText)
{
    // Boundary values: the largest 32-bit unsigned thread number and the largest 64-bit unsigned
    // block size. Both are stored as decimal text and must read back exactly.
    OracleInstance inst(kId);
    ASSERT_EQ(inst.setThreadNumber(4294967295U, nullptr), 0);
    ASSERT_EQ(inst.setBlockSize(18446744073709551615UL, nullptr), 0);
    // Contains a space, '?', a backtick and '+', so any quoting or escaping on the way to the
    // store would change the stored text.
    const std::string secret = "pa ss?w0rd`+";
    ASSERT_EQ(inst.setSqlConnectPassword(secret, nullptr), 0);
    ASSERT_EQ(inst.setOraclePassword(secret, nullptr), 0);
    EXPECT_EQ(instances.find(kId, "Oracle thread number")->value, "4294967295");
    EXPECT_EQ(instances.find(kId, "Oracle block size")->value, "18446744073709551615");
    // The stored row holds the password text exactly as given.
    EXPECT_EQ(instances.find(kId, "SQL Connect Password")->value, secret);

    OracleInstance fresh(kId);
    unsigned int thread = 0;
    unsigned long block = 0;
    std::string text;
    EXPECT_EQ(fresh.getThreadNumber(thread, nullptr), 0);
    EXPECT_EQ(thread, 4294967295U);
    EXPECT_EQ(fresh.getBlockSize(block, nullptr), 0);
    EXPECT_EQ(block, 18446744073709551615UL);
    EXPECT_EQ(fresh.getSqlConnectPassword(text, nullptr), 0);
    EXPECT_EQ(text, secret);
    EXPECT_EQ(fresh.getOraclePassword(text, nullptr), 0);
    EXPECT_EQ(text, secret);
    // Neither setting nor reading a password may write its text into the log.
    EXPECT_EQ(logText().find(secret), std::string::npos) << "a password reached the log";
}

// ---------------------------------------------------------------- SAP MaxDB instance

TEST_F(OracleInstanceTest, SapMaxDbInstanceSharesOneInstance)
{
    // The record supplies the instance name read below; the SID is read through the inherited
    // Oracle getter.
    instances.putRecord(kId, {"maxdb", 0, 0, 0, 0, "GUID-3"});
    instances.put(kId, "Oracle SID", 1, "MAXDB1");
    std::unique_ptr<Instance> inst = std::make_unique<SAPforSAPDBInstance>(kId);
    // created() must stay 0 after construction; the streamed message is printed only when it does
    // not.
    EXPECT_EQ(backend().created(), 0) << "construction reaches the back end";
    EXPECT_EQ(inst->getInstanceId(), kId);
    // The cast succeeding shows the MaxDB instance is reachable as an OracleInstance, so it reads
    // the same "Oracle SID" row.
    auto* oracle = dynamic_cast<OracleInstance*>(inst.get());
    ASSERT_NE(oracle, nullptr);
    std::string sid;
    EXPECT_EQ(oracle->getOracleSid(sid, nullptr), 0);
    EXPECT_EQ(sid, "MAXDB1");
    std::string name;
    EXPECT_EQ(inst->getInstanceName(name, nullptr), 0);
    EXPECT_EQ(name, "maxdb");
    // Deleted through its Instance part, and through its property cache.
    inst.reset();
    // Deleting through ApplProperties*, besides the Instance* reset above, covers destruction
    // through both base pointers.
    ApplProperties* cache = new SAPforSAPDBInstance(kId);
    delete cache;
}

}  // namespace
