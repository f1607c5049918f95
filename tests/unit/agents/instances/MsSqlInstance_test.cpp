// The SQL Server instances: settings, the instance name without its
// Analysis Services suffix, the server type, the validation status bits and
// their switch, the cloud proxy servers, the Windows-authentication
// write-back, and the availability group's own property write.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/DerivedInstances.h"
#include "AppMgr/GlobalParamCacheLRU.h"
#include "InstanceBackend.h"
#include "InstanceRowCases.h"
#include "ScriptableBackend.h"

namespace {

// The instance id used throughout; tests that need a second instance use kId + 1.
constexpr unsigned long kId = 9;
using GP = GlobalParamInterface;

// Fixture adding backend handlers for the global switch and the client lookup on top of
// tb::EntityBackendTest.
class MsSqlInstanceTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        // Clearing the global parameter cache keeps a value fetched in an earlier test from
        // answering this one.
        GlobalParamCacheLRU::getInstance()->clearLru();
        // Each test starts with the switch not set, and cases that need it call checkSwitch again.
        checkSwitch(std::nullopt);
    }
    // The global parameter "EnableInstanceStatusCheck": stored text, or not set.
    void checkSwitch(std::optional<std::string> value)
    {
        // Clearing the cache before installing the handler makes the next lookup of the switch
        // reach the new handler.
        GlobalParamCacheLRU::getInstance()->clearLru();
        // Operation 2 of GP answers only "EnableInstanceStatusCheck". Any other name, or a nullopt
        // value, gets YK_PROP_NOT_FOUND.
        backend().on<GP, 2>([value](const std::string& name, std::string& v, std::string&, long, void*) {
            if (name != "EnableInstanceStatusCheck" || !value) return YK_PROP_NOT_FOUND;
            v = *value;
            return 0;
        });
    }
    // The instance's client as operation 37 answers it.
    void clientOf(unsigned long client, int status = 0)
    {
        // Operation 37 fails with `status` and an error text when status is nonzero; otherwise it
        // answers `client` with type 81.
        backend().on<AdaptersInterface, 37>(
            [client, status](unsigned long, unsigned long& c, unsigned long& type, std::string& err, void*) {
                if (status != 0) {
                    err = "no such instance";
                    return status;
                }
                c = client;
                type = 81;
                return 0;
            });
    }
    std::vector<tb::Call> writes(int slot) { return backend().calls(InstInterfaceType, slot); }
};

// ---------------------------------------------------------------- settings

TEST_F(MsSqlInstanceTest, EverySettingRow)
{
    std::vector<tb::RowCase<MsSqlInstance>> rows;
#define YK_CASE_ENTITY MsSqlInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
// With only named classes selected, just the rows marked for MsSqlInstance expand into `rows`.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_MsSqlInstance YK_ROW_SELECTED
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_IN_MsSqlInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The exact count catches a row dropped from or added to the table.
    EXPECT_EQ(rows.size(), 65u);
    tb::RowHarness<MsSqlInstance> h =
        tb::instanceHarness<MsSqlInstance>(instances, kId, [this] { return writes(7); });
    // No setter of the class touches the object's flag.
    h.extra = [&](const tb::RowCase<MsSqlInstance>& row) {
        // For each setter the row must be Keep, and with the flag set to true the write on
        // operation 7 must carry true.
        if (row.shape != tb::RowShape::Set) return;
        EXPECT_EQ(row.pit, YkPit::Keep);
        instances.clear();
        MsSqlInstance inst(kId);
        inst.setPreservePIT(true);
        std::string sent;
        ASSERT_EQ(row.write(inst, 0, sent), 0);
        EXPECT_TRUE(last(InstInterfaceType, 7).arg<bool>(2));
    };
    tb::walkRows(rows, h);
}

TEST_F(MsSqlInstanceTest, AvailabilityGroupRowsWriteThroughTheGroupWrite)
{
    std::vector<tb::RowCase<MSSQLAGInstance>> rows;
#define YK_CASE_ENTITY MSSQLAGInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_MSSQLAGInstance YK_ROW_SELECTED
#include "AppMgr/rows/OracleMsSqlInstanceRows.def"
#undef YK_ROW_IN_MSSQLAGInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // Only the rows selected for MSSQLAGInstance expand, and the harness watches operation 12, not
    // 7.
    EXPECT_EQ(rows.size(), 10u);
    tb::RowHarness<MSSQLAGInstance> h =
        tb::instanceHarness<MSSQLAGInstance>(instances, kId, [this] { return writes(12); });
    tb::walkRows(rows, h);
    // No row may reach operation 7, so every group setter must go through the group's own write.
    EXPECT_EQ(count(InstInterfaceType, 7), 0) << "a group property went through the instance write";
}

TEST_F(MsSqlInstanceTest, AvailabilityGroupWriteRoad)
{
    MSSQLAGInstance group(kId);
    ASSERT_EQ(group.setAvailabilityGroup("AG1", nullptr), 0);
    ASSERT_EQ(count(InstInterfaceType, 12), 1);
    const tb::Call call = last(InstInterfaceType, 12);
    EXPECT_EQ(call.arg<unsigned long>(0), kId);
    // The object's flag is false by default and is sent as is.
    EXPECT_FALSE(call.arg<bool>(2)) << "the object's flag travels unchanged";
    EXPECT_FALSE(call.normalRoad) << "the group writes on its own interface getter";
    // A setter inherited from Instance takes the same road.
    ASSERT_EQ(group.setInstanceStatus("1", nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 12), 2);
    EXPECT_EQ(count(InstInterfaceType, 7), 0);
    // A plain instance keeps operation 7.
    Instance plain(kId);
    ASSERT_EQ(plain.setInstanceStatus("1", nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 7), 1);

    // Largest id, all 64 bits.
    ASSERT_EQ(group.setProxyClientId(18446744073709551615UL, nullptr), 0);
    // A fresh object reads back the full 64-bit maximum, so neither the write nor the read narrows
    // the value.
    unsigned long id = 0;
    EXPECT_EQ(MSSQLAGInstance(kId).getProxyClientId(id, nullptr), 0);
    EXPECT_EQ(id, 18446744073709551615UL);
}

TEST_F(MsSqlInstanceTest, AvailabilityGroupCacheFollowsTheWrite)
{
    // Elsewhere: the written value is served from the loaded cache.
    MSSQLAGInstance group(kId);
    std::string text;
    // The first read loads once (operation 6); after the write the same object serves "r1,r2"
    // without loading again.
    ASSERT_EQ(group.getAvailabilityReplicas(text, nullptr), 0);
    ASSERT_EQ(group.setAvailabilityReplicas("r1,r2", nullptr), 0);
    EXPECT_EQ(group.getAvailabilityReplicas(text, nullptr), 0);
    EXPECT_EQ(text, "r1,r2");
    EXPECT_EQ(count(InstInterfaceType, 6), 1);

    // A refused write leaves the cache and keeps the back end's text.
    instances.fail(12, 0xa0001, "replica store is down");
    // The refused write returns its code and error text, while the cached "r1,r2" stays.
    EXPECT_EQ(group.setAvailabilityReplicas("r3", nullptr), 0xa0001);
    EXPECT_EQ(group.getErrorString(), "replica store is down");
    EXPECT_EQ(group.getAvailabilityReplicas(text, nullptr), 0);
    EXPECT_EQ(text, "r1,r2");

    // No interface: nothing sent.
    backend().serve(InstInterfaceType, false);
    // With the interface not served, the setter returns YK_GET_INTERFACE_FAILED and sends nothing.
    EXPECT_EQ(group.setAvailabilityGroup("AG2", nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(group.getErrorString(), "get Interface failed");
    // Serving resumes so the steps below reach the back end again.
    backend().serve(InstInterfaceType, true);

    // On the Ruvadare the next read loads again.
    onRuvadare(true);
    // After onRuvadare(true), a read following a write loads again, so the load count rises by
    // one.
    MSSQLAGInstance central(kId);
    ASSERT_EQ(central.getAvailabilityGroup(text, nullptr), 0);
    const int loads = count(InstInterfaceType, 6);
    ASSERT_EQ(central.setAvailabilityGroup("AG3", nullptr), 0);
    EXPECT_EQ(central.getAvailabilityGroup(text, nullptr), 0);
    EXPECT_EQ(text, "AG3");
    EXPECT_EQ(count(InstInterfaceType, 6), loads + 1);
}

// ---------------------------------------------------------------- name

TEST_F(MsSqlInstanceTest, InstanceNameLosesItsAnalysisServicesSuffix)
{
    struct Case {
        const char* stored;
        const char* expected;
    };
    // A match of "Analysis Services" preceded by any one character is cut together with that
    // character. "SQL1_Analysis Services" gives "SQL1", and "XAnalysis Services" gives "". A match
    // at the very start, or one in another case, leaves the name whole.
    const Case cases[] = {
        {"SQL1 Analysis Services", "SQL1"},
        {"SQL1 Analysis Services and more", "SQL1"},
        {"SQL1_Analysis Services", "SQL1"},
        {"XAnalysis Services", ""},
        {"Analysis Services", "Analysis Services"},
        {"Analysis Services SQL1", "Analysis Services SQL1"},
        {"SQL1 analysis services", "SQL1 analysis services"},
        {"SQL1", "SQL1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(MsSqlInstance::parseInstanceName(c.stored), c.expected);
        // The record is replaced each case, so every object sees that case's stored name.
        instances.putRecord(kId, {c.stored, 0, 0, 0, 0, "GUID-9"});
        MsSqlInstance inst(kId);
        std::string name = "preset";
        EXPECT_EQ(inst.getInstanceName(name, nullptr), 0);
        EXPECT_EQ(name, c.expected);
        std::string sqlName;
        EXPECT_EQ(inst.getSqlName(sqlName, nullptr), 0);
        EXPECT_EQ(sqlName, c.expected);
    }

    // A failed lookup leaves the name.
    MsSqlInstance missing(kId + 1);
    std::string name = "kept";
    // A missing record returns YK_INSTANCE_NOT_FOUND and leaves "kept" untouched.
    EXPECT_EQ(missing.getInstanceName(name, nullptr), YK_INSTANCE_NOT_FOUND);
    EXPECT_EQ(name, "kept");
}

// Renaming compares against the full stored name, not the shortened one.
TEST_F(MsSqlInstanceTest, RenamingComparesTheStoredName)
{
    instances.putRecord(kId, {"SQL1 Analysis Services", 0, 0, 0, 0, "GUID-9"});
    MsSqlInstance inst(kId);
    // Passing the full stored name counts as no change and sends no rename (operation 3); the
    // shortened "SQL1" is a change and renames the record.
    EXPECT_EQ(inst.setSqlName("SQL1 Analysis Services", nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 3), 0) << "an unchanged name was sent";
    EXPECT_EQ(inst.setSqlName("SQL1", nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 3), 1);
    EXPECT_EQ(instances.record(kId)->name, "SQL1");
}

// ---------------------------------------------------------------- server type

TEST_F(MsSqlInstanceTest, ServerTypeTellsTheDefaultApart)
{
    struct Case {
        const char* stored;  // null: absent
        const char* expected;
        int lookup;
    };
    // Absent, the type is the default text and the lookup int is YK_PROP_NOT_FOUND, yet the call
    // returns 0. Stored empty, it gives empty text with lookup 0.
    const Case cases[] = {
        {nullptr, "DataBase Engine", YK_PROP_NOT_FOUND},
        {"DataBase Engine", "DataBase Engine", 0},
        {"Azure DataBase Engine", "Azure DataBase Engine", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        instances.clear();
        if (c.stored) instances.put(kId, "MSSQL Server Type", 1, c.stored);
        MsSqlInstance inst(kId);
        std::string type = "preset";
        int lookup = 12345;
        EXPECT_EQ(inst.getServerType(type, lookup, nullptr), 0);
        EXPECT_EQ(type, c.expected);
        EXPECT_EQ(lookup, c.lookup);
        EXPECT_EQ(inst.getStatus(), 0);
        std::string one = "preset";
        // The one-output overload must yield the same text from a fresh object.
        EXPECT_EQ(MsSqlInstance(kId).getServerType(one, nullptr), 0);
        EXPECT_EQ(one, c.expected);
    }
    // The cache answered with a failure: the int is 0 all the same.
    instances.fail(6, 0xa0001, "no store");
    MsSqlInstance failing(kId);
    std::string type = "kept";
    int lookup = 12345;
    // A failed load returns its code and keeps the text, but sets the lookup int to 0.
    EXPECT_EQ(failing.getServerType(type, lookup, nullptr), 0xa0001);
    EXPECT_EQ(type, "kept");
    EXPECT_EQ(lookup, 0);
}

// ---------------------------------------------------------------- validation

TEST_F(MsSqlInstanceTest, ValidationPendingSetsBitOne)
{
    struct Case {
        const char* stored;  // null: absent
        const char* written;
    };
    // The stored number is read from its leading digits and combined with bit value 2. Absent or
    // "abc" give "2", "1" gives "3", "5x" gives "7", and "  4" gives "6".
    const Case cases[] = {{nullptr, "2"}, {"1", "3"}, {"3", "3"}, {"abc", "2"}, {"5x", "7"}, {"  4", "6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        instances.clear();
        if (c.stored) instances.put(kId, "Instance Status", 1, c.stored);
        MsSqlInstance inst(kId);
        // A written status answers 1.
        EXPECT_EQ(inst.SetInstanceValidationPending(nullptr), 1);
        ASSERT_NE(instances.find(kId, "Instance Status"), nullptr);
        EXPECT_EQ(instances.find(kId, "Instance Status")->value, c.written);
    }
}

// A failed write answers 0 like a failed read (it answered 1 before); the
// write's status stays stored.
TEST_F(MsSqlInstanceTest, ValidationPendingAnswersZeroWhenNothingWasWritten)
{
    instances.put(kId, "Instance Status", 1, "1");
    instances.fail(7, 0xa0001, "store is down");
    MsSqlInstance writeFails(kId);
    // The failed write answers 0; its code and text stay in the object and the stored "1" is
    // unchanged.
    EXPECT_EQ(writeFails.SetInstanceValidationPending(nullptr), 0);
    EXPECT_EQ(writeFails.getStatus(), 0xa0001);
    EXPECT_EQ(writeFails.getErrorString(), "store is down");
    EXPECT_EQ(instances.find(kId, "Instance Status")->value, "1");

    instances.fail(6, 0xa0002, "no store");
    MsSqlInstance readFails(kId);
    const int writesBefore = count(InstInterfaceType, 7);
    // A failed read answers 0 with no write attempted.
    EXPECT_EQ(readFails.SetInstanceValidationPending(nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 7), writesBefore) << "written after a failed read";
}

TEST_F(MsSqlInstanceTest, ValidationAnswersByStatusBitsAndServerType)
{
    struct Case {
        std::optional<std::string> checks;  // the global switch; nullopt: not set
        const char* status;                 // null: absent
        const char* serverType;             // null: absent
        int validated;
        unsigned int reason;
        int notPending;
    };
    // Value 1 in the status means not validated, with a reason chosen by the server type; an
    // absent type shares the reason of "DataBase Engine". Value 2 means pending, so notPending is
    // 0. A switch of "0" turns the check off, while "1" or "x" keep it on.
    const Case cases[] = {
        {std::nullopt, nullptr, nullptr, 1, 0, 1},
        {std::nullopt, "1", "azure managed database engine", 0, 0x1E0001B3, 1},
        {std::nullopt, "1", "Azure DataBase Engine", 0, 0x1E0001B3, 1},
        {std::nullopt, "1", "Aws DataBase Engine", 0, 0x1E0001B2, 1},
        {std::nullopt, "1", nullptr, 0, 0x1E0001B4, 1},
        {std::nullopt, "1", "DataBase Engine", 0, 0x1E0001B4, 1},
        {std::nullopt, "2", "Aws DataBase Engine", 1, 0, 0},
        {std::nullopt, "3", "Aws DataBase Engine", 0, 0x1E0001B2, 0},
        {std::string("1"), "3", nullptr, 0, 0x1E0001B4, 0},
        {std::string("x"), "3", nullptr, 0, 0x1E0001B4, 0},
        {std::string("0"), "3", "Aws DataBase Engine", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "switch " << c.checks.value_or("(not set)") << ", status "
                                        << (c.status ? c.status : "(absent)") << ", type "
                                        << (c.serverType ? c.serverType : "(absent)"));
        instances.clear();
        checkSwitch(c.checks);
        if (c.status) instances.put(kId, "Instance Status", 1, c.status);
        if (c.serverType) instances.put(kId, "MSSQL Server Type", 1, c.serverType);
        MsSqlInstance inst(kId);
        // Preset to 77 to show the reason is always written, with 0 when validated.
        unsigned int reason = 77;
        EXPECT_EQ(inst.IsInstanceValidated(reason, nullptr), c.validated);
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(inst.IsInstanceValidationPending(nullptr), c.notPending);
    }

    // The switch off: the status is not even read.
    instances.clear();
    checkSwitch(std::string("0"));
    MsSqlInstance off(kId);
    unsigned int reason = 77;
    const int loads = count(InstInterfaceType, 6);
    // With the switch "0", both checks answer 1 and the status is not loaded at all.
    EXPECT_EQ(off.IsInstanceValidated(reason, nullptr), 1);
    EXPECT_EQ(off.IsInstanceValidationPending(nullptr), 1);
    EXPECT_EQ(count(InstInterfaceType, 6), loads);

    // A status that cannot be read: nothing stands in the way.
    checkSwitch(std::nullopt);
    instances.fail(6, 0xa0001, "no store");
    MsSqlInstance unreadable(kId);
    // An unreadable status counts as validated with reason 0; the failure is set again before the
    // second object is built.
    EXPECT_EQ(unreadable.IsInstanceValidated(reason, nullptr), 1);
    EXPECT_EQ(reason, 0u);
    instances.fail(6, 0xa0001, "no store");
    EXPECT_EQ(MsSqlInstance(kId).IsInstanceValidationPending(nullptr), 1);
}

// ---------------------------------------------------------------- cloud proxies

TEST_F(MsSqlInstanceTest, CloudProxyServersOfTheInstance)
{
    // Stored as UTF-8 narrow text, the value is returned wide with the ö as one character.
    instances.put(kId, "Vs Member Servers", 1, "proxy1,pröxy2");
    MsSqlInstance inst(kId);
    std::wstring servers;
    EXPECT_EQ(inst.getCloudProxyServers(servers, nullptr), 0);
    EXPECT_EQ(servers, L"proxy1,pr\u00f6xy2");
    // A stored list answers directly, without the client lookup (operation 37).
    EXPECT_EQ(count(AdaptersInterfaceType, 37), 0) << "the agent type was asked";

    // The wide text is stored as its UTF-8 bytes under type code 1.
    ASSERT_EQ(inst.setCloudProxyServers(L"p\u00e4", nullptr), 0);
    EXPECT_EQ(instances.find(kId, "Vs Member Servers")->value, "p\xc3\xa4");
    EXPECT_EQ(instances.find(kId, "Vs Member Servers")->type, 1u);
}

TEST_F(MsSqlInstanceTest, CloudProxyFallbackStopsAtAFailedClientLookup)
{
    // Absent or empty, the getter falls back to the client lookup for kId. A failed lookup returns
    // its code, keeps it in the status and leaves the caller's text.
    for (const char* stored : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(stored ? "empty" : "absent");
        instances.clear();
        if (stored) instances.put(kId, "Vs Member Servers", 1, stored);
        clientOf(0, 0xa0077);
        MsSqlInstance inst(kId);
        std::wstring servers = L"kept";
        EXPECT_EQ(inst.getCloudProxyServers(servers, nullptr), 0xa0077);
        EXPECT_EQ(servers, L"kept");
        EXPECT_EQ(inst.getStatus(), 0xa0077);
        EXPECT_EQ(last(AdaptersInterfaceType, 37).arg<unsigned long>(0), kId);
    }
    // The instance's own read failing: its status, nothing asked further.
    instances.fail(6, 0xa0001, "no store");
    MsSqlInstance failing(kId);
    std::wstring servers = L"kept";
    const int lookups = count(AdaptersInterfaceType, 37);
    // The instance's own failed load returns first, and no client lookup is made.
    EXPECT_EQ(failing.getCloudProxyServers(servers, nullptr), 0xa0001);
    EXPECT_EQ(servers, L"kept");
    EXPECT_EQ(count(AdaptersInterfaceType, 37), lookups);
}

// ---------------------------------------------------------------- authentication settings

TEST_F(MsSqlInstanceTest, WindowsAuthenticationDefaultIsStoredOnce)
{
    MsSqlInstance inst(kId);
    unsigned long value = 5;
    // An absent setting reads 0 and writes "0" back once, with type code 10; a later object finds
    // it stored and writes nothing.
    EXPECT_EQ(inst.getMSSQLUseWindowsAuth(value, nullptr), 0);
    EXPECT_EQ(value, 0u);
    ASSERT_NE(instances.find(kId, "MSSQL Use Windows Authentication"), nullptr);
    EXPECT_EQ(instances.find(kId, "MSSQL Use Windows Authentication")->value, "0");
    EXPECT_EQ(instances.find(kId, "MSSQL Use Windows Authentication")->type, 10u);
    EXPECT_EQ(count(InstInterfaceType, 7), 1);
    EXPECT_EQ(MsSqlInstance(kId).getMSSQLUseWindowsAuth(value, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 7), 1) << "a stored value was written again";

    // The override setting has no write-back.
    EXPECT_EQ(inst.getMSSQLOverrideGlobalAuth(value, nullptr), 0);
    // The override setting also reads 0 when absent, but stores nothing.
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(count(InstInterfaceType, 7), 1);

    // After the setter, the same object reads 1, so its cached value follows the write.
    ASSERT_EQ(inst.setMSSQLUseWindowsAuth(1, nullptr), 0);
    EXPECT_EQ(inst.getMSSQLUseWindowsAuth(value, nullptr), 0);
    EXPECT_EQ(value, 1u);
}

// The failed write-back stays hidden: 0 with value 0, the write's text kept.
TEST_F(MsSqlInstanceTest, WindowsAuthenticationWriteBackFailureIsHidden)
{
    instances.fail(7, 0xa0001, "store is read-only");
    MsSqlInstance inst(kId);
    unsigned long value = 5;
    // The write-back failure is hidden: the getter returns 0 with value 0 and status 0, keeps the
    // error text and stores nothing.
    EXPECT_EQ(inst.getMSSQLUseWindowsAuth(value, nullptr), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(inst.getStatus(), 0);
    EXPECT_EQ(inst.getErrorString(), "store is read-only");
    EXPECT_EQ(instances.find(kId, "MSSQL Use Windows Authentication"), nullptr);
}

// A read as of a past time stores nothing (it wrote the default before).
TEST_F(MsSqlInstanceTest, WindowsAuthenticationReadOfThePastWritesNothing)
{
    MsSqlInstance inst(kId);
    // Once a past reference time is set, the default is read as 0 and nothing is written back.
    ASSERT_EQ(inst.setRefTime(YKDate(1500000000L)), 0);
    unsigned long value = 5;
    EXPECT_EQ(inst.getMSSQLUseWindowsAuth(value, nullptr), 0);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(inst.getStatus(), 0);
    EXPECT_EQ(count(InstInterfaceType, 7), 0);
    EXPECT_EQ(instances.find(kId, "MSSQL Use Windows Authentication"), nullptr);
}

// ---------------------------------------------------------------- secrets

TEST_F(MsSqlInstanceTest, SecretsPassUnchangedAndStayOutOfTheLog)
{
    // The secret holds a blank, '?', a backquote and '+', characters the list encoding in the mail
    // tests rewrites; here each must come back unchanged.
    const std::string secret = "s3cr3t pa?ss`+";
    MsSqlInstance inst(kId);
    ASSERT_EQ(inst.setUserPassword(secret, nullptr), 0);
    ASSERT_EQ(inst.setAzurePassword(secret + "a", nullptr), 0);
    ASSERT_EQ(inst.setAwsSecretKey(secret + "k", nullptr), 0);
    MsSqlInstance fresh(kId);
    std::string text;
    EXPECT_EQ(fresh.getUserPassword(text, nullptr), 0);
    EXPECT_EQ(text, secret);
    EXPECT_EQ(fresh.getAzurePassword(text, nullptr), 0);
    EXPECT_EQ(text, secret + "a");
    EXPECT_EQ(fresh.getAwsSecretKey(text, nullptr), 0);
    EXPECT_EQ(text, secret + "k");
    // The log text must hold no copy of the secret after all three writes and reads.
    EXPECT_EQ(logText().find(secret), std::string::npos) << "a secret reached the log";
}

}  // namespace
