// The settings of the Sybase, Informix, MySQL and SAP HANA instances: every
// row of AppMgr/rows/DatabaseInstanceRows.def walked per class (absent value,
// round trip under the name table's text with the row's type code, the
// preserve-PIT flag of each write and its restoration, a failed read keeping
// the caller's value), then the rows whose values the walker's samples do not
// reach.
#include <climits>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DatabaseInstances.h"
#include "AppMgr/InstanceFamilyPropNames.h"
#include "EvDebug.h"
#include "InstanceBackend.h"
#include "RowCases.h"

namespace {

constexpr unsigned long kId = 9;
constexpr int kWriteFailure = 0x1234;
constexpr int kReadFailure = 0xa0001;

class DatabaseInstanceRowsTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        size_t count = 0;
        const YkPropNameRow* names = ykInstanceFamilyPropNameTable(count);
        for (size_t i = 0; i < count; ++i) literals_[names[i].identifier] = std::string(names[i].literal, names[i].length);
    }

    // The text the instance-family name table gives a name id.
    std::string keyOf(const char* id) const
    {
        auto found = literals_.find(id);
        return found == literals_.end() ? std::string("?") + id : found->second;
    }

    bool lastWritePit() { return last(InstInterfaceType, 7).arg<bool>(2); }

    // The rows of one class: their number, the getters whose
    // absence answers a status of their own, then the walk.
    template <class E>
    void walkSection(const std::vector<tb::RowCase<E>>& rows, const std::map<std::string, int>& absentStatuses,
                     size_t count, const std::map<std::string, int>& ownAbsence = {})
    {
        EXPECT_EQ(rows.size(), count);
        EXPECT_EQ(absentStatuses, ownAbsence);
        walk(rows);
    }

    template <class E>
    void walk(const std::vector<tb::RowCase<E>>& rows)
    {
        tb::RowHarness<E> h;
        h.restart = [&] { instances.clear(); };
        h.make = [] { return std::make_unique<E>(kId); };
        h.stored = tb::storedIn(instances, kId);
        h.lastWritePit = [&]() -> std::optional<bool> { return lastWritePit(); };
        h.literalOf = tb::literalsOf(literals_);
        h.extra = [&](const tb::RowCase<E>& row) {
            EXPECT_EQ(row.slot, -1) << "a plain member";
            if (row.shape == tb::RowShape::Set) checkFlag(row);
            if (row.shape == tb::RowShape::Get) checkFailedRead(row);
        };
        tb::walkRows(rows, h);
    }

    // The object's flag, false or true, travels with a Keep write and is
    // raised for an On write; afterwards it is what it was, also after a
    // failed write.
    template <class E>
    void checkFlag(const tb::RowCase<E>& row)
    {
        for (bool before : {false, true}) {
            for (bool failing : {false, true}) {
                SCOPED_TRACE(std::string(before ? "flag raised" : "flag lowered") + (failing ? ", failing" : ""));
                instances.clear();
                if (failing) instances.fail(7, kWriteFailure, "disk full");
                E inst(kId);
                inst.setPreservePIT(before);
                std::string sent;
                EXPECT_EQ(row.write(inst, 0, sent), failing ? kWriteFailure : 0);
                EXPECT_EQ(inst.getStatus(), failing ? kWriteFailure : 0);
                EXPECT_EQ(lastWritePit(), row.pit == YkPit::On ? true : before);
                EXPECT_EQ(inst.getPreservePIT(), before);
            }
        }
    }

    // A failing load: the caller's value stays, the status is returned and kept.
    template <class E>
    void checkFailedRead(const tb::RowCase<E>& row)
    {
        instances.clear();
        instances.put(kId, row.key, row.code, "1");
        instances.fail(6, kReadFailure, "no database");
        E inst(kId);
        std::string shown;
        bool kept = false;
        EXPECT_EQ(row.read(inst, shown, kept), kReadFailure);
        EXPECT_TRUE(kept) << "a failed read changed the value to " << shown;
        EXPECT_EQ(inst.getStatus(), kReadFailure);
        EXPECT_EQ(inst.getErrorString(), "no database");
    }

    std::map<std::string, std::string> literals_;
};

#define YK_CASE_KEY(name) keyOf(#name)
#define YK_CASE_CTX nullptr
#define YK_ROW_NAME(name) keyOf(#name)

TEST_F(DatabaseInstanceRowsTest, SybaseRows)
{
    std::vector<tb::RowCase<SybaseInstance>> rows;
#define YK_CASE_ENTITY SybaseInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SybaseInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_IN_SybaseInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walkSection(rows, tb::absentStatusesOf(rows), 50);
}

TEST_F(DatabaseInstanceRowsTest, InformixRows)
{
    std::vector<tb::RowCase<InformixInstance>> rows;
#define YK_CASE_ENTITY InformixInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_InformixInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_IN_InformixInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walkSection(rows, tb::absentStatusesOf(rows), 20);
}

TEST_F(DatabaseInstanceRowsTest, MySqlRows)
{
    std::vector<tb::RowCase<MySqlInstance>> rows;
#define YK_CASE_ENTITY MySqlInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_MySqlInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_IN_MySqlInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walkSection(rows, tb::absentStatusesOf(rows), 58, {{"getMySqlBinLog", -1}});
}

TEST_F(DatabaseInstanceRowsTest, SapHanaRows)
{
    std::vector<tb::RowCase<SAPHANAInstance>> rows;
#define YK_CASE_ENTITY SAPHANAInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SAPHANAInstance YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_ROW_IN_SAPHANAInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walkSection(rows, tb::absentStatusesOf(rows), 46);
}

// The setters of values the agent discovers, and only they, raise the
// preserve-PIT flag; no row lowers it.
TEST_F(DatabaseInstanceRowsTest, OnlyDiscoveredValuesRaiseTheFlag)
{
    // Every class's setters, on the instance base the four classes share.
    std::vector<tb::RowCase<Instance>> rows;
#define YK_CASE_ENTITY Instance
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/DatabaseInstanceRows.def"
#undef YK_CASE_ENTITY
    std::set<std::string> raising, lowering;
    for (const tb::RowCase<Instance>& row : rows) {
        if (row.pit == YkPit::On) raising.insert(row.cls + "::" + row.fn);
        if (row.pit == YkPit::Off) lowering.insert(row.cls + "::" + row.fn);
    }
    const std::set<std::string> expected = {
        "SybaseInstance::setSortOrder",   "SybaseInstance::setCharSetName",  "SybaseInstance::setSybaseVersion",
        "InformixInstance::setInformixVersion", "MySqlInstance::setMySqlVersion", "MySqlInstance::setMySqlDataDir",
        "SAPHANAInstance::setHANAVersion", "SAPHANAInstance::setSPSVersion", "SAPHANAInstance::setVersionNum"};
    EXPECT_EQ(raising, expected);
    EXPECT_TRUE(lowering.empty());
}

// ---------------------------------------------------------------- MySQL

// An absent binlog status answers -1, kept as the status, and leaves the
// caller's flag; a stored one reads by its boolean text, whatever its code.
TEST_F(DatabaseInstanceRowsTest, MySqlBinLogAbsentAnswersMinusOne)
{
    for (bool preset : {false, true}) {
        MySqlInstance inst(kId);
        inst.setPreservePIT(true);
        bool flag = preset;
        EXPECT_EQ(inst.getMySqlBinLog(flag, nullptr), -1);
        EXPECT_EQ(flag, preset);
        EXPECT_EQ(inst.getStatus(), -1);
        EXPECT_TRUE(inst.getPreservePIT());
    }
    MySqlInstance writer(kId);
    ASSERT_EQ(writer.setMySqlBinLog(false, nullptr), 0);
    EXPECT_EQ(instances.find(kId, "MySQL Binary logging status")->value, "0");
    EXPECT_EQ(instances.find(kId, "MySQL Binary logging status")->type, 2u);
    instances.put(kId, "MySQL Binary logging status", 7, "1");
    MySqlInstance reader(kId);
    bool flag = false;
    EXPECT_EQ(reader.getMySqlBinLog(flag, nullptr), 0);
    EXPECT_TRUE(flag);
}

// The proxy server's instance id keeps all 64 bits: "%lu" text under code 7
// in the key with its trailing blank, read back as the same number.
TEST_F(DatabaseInstanceRowsTest, MySqlProxyInstanceIdKeepsSixtyFourBits)
{
    for (unsigned long id : {42ul, 2147483647ul, 2147483648ul, 3000000000ul, ULONG_MAX}) {
        SCOPED_TRACE(id);
        instances.clear();
        MySqlInstance writer(kId);
        ASSERT_EQ(writer.setMysqlProxyServerInstance(id, nullptr), 0);
        const tb::StoredProperty* p = instances.find(kId, "MySQL proxy instance id ");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, "MySQL proxy instance id ");
        EXPECT_EQ(p->value, std::to_string(id));
        EXPECT_EQ(p->type, 7u);
        MySqlInstance reader(kId);
        unsigned long back = 0;
        EXPECT_EQ(reader.getMysqlProxyServerInstance(back, nullptr), 0);
        EXPECT_EQ(back, id);
    }
}

// Values the samples do not reach: empty texts stay empty, negative numbers
// keep their sign, any int passes as the XtraBackup switch.
TEST_F(DatabaseInstanceRowsTest, ValuesPassUnchecked)
{
    MySqlInstance mysql(kId);
    ASSERT_EQ(mysql.setMySqlConfigFile("", nullptr), 0);
    ASSERT_EQ(mysql.setMySqlXtraBackupEnabled(5, nullptr), 0);
    InformixInstance informix(kId);
    ASSERT_EQ(informix.setMaxBarStreams(-4, nullptr), 0);
    EXPECT_EQ(instances.find(kId, "Informix Max Bar Streams")->value, "-4");

    MySqlInstance fresh(kId);
    std::string text = "preset";
    int number = 0;
    EXPECT_EQ(fresh.getMySqlConfigFile(text, nullptr), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(fresh.getMySqlXtraBackupEnabled(number, nullptr), 0);
    EXPECT_EQ(number, 5);
    InformixInstance freshInformix(kId);
    EXPECT_EQ(freshInformix.getMaxBarStreams(number, nullptr), 0);
    EXPECT_EQ(number, -4);
}

// A value stored with another type code is read by the getter's own reading.
TEST_F(DatabaseInstanceRowsTest, ReadingFollowsTheGetterNotTheStoredCode)
{
    instances.put(kId, "SYBASE page size", 1, "4096");
    instances.put(kId, "MySQL MariaDB", 7, "1");
    SybaseInstance sybase(kId);
    int pageSize = 0;
    EXPECT_EQ(sybase.getSybasePageSize(pageSize, nullptr), 0);
    EXPECT_EQ(pageSize, 4096);
    MySqlInstance mysql(kId);
    bool maria = false;
    EXPECT_EQ(mysql.getIsMariaDB(maria, nullptr), 0);
    EXPECT_TRUE(maria);
}

// ---------------------------------------------------------------- SAP HANA

// The own defaults apply only to an absent setting: a stored empty text or
// 0 is returned as stored.
TEST_F(DatabaseInstanceRowsTest, SapHanaDefaultsOnlyWhenAbsent)
{
    struct Case {
        int (SAPHANAInstance::*get)(std::string&, void*);
        int (SAPHANAInstance::*set)(const std::string&, void*);
        const char* absent;
    };
    const Case cases[] = {
        {&SAPHANAInstance::getDbInstanceNumber, &SAPHANAInstance::setDbInstanceNumber, "00"},
        {&SAPHANAInstance::getHanaTopology, &SAPHANAInstance::setHanaTopology, "<JobManager_SapHanaBkp />"},
        {&SAPHANAInstance::getSSLProvider, &SAPHANAInstance::setSSLProvider, "commoncrypto"},
        {&SAPHANAInstance::getSSLTrustStore, &SAPHANAInstance::setSSLTrustStore, "sapcli.pse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.absent);
        instances.clear();
        std::string text;
        SAPHANAInstance absent(kId);
        EXPECT_EQ((absent.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, c.absent);
        ASSERT_EQ((absent.*c.set)("", nullptr), 0);
        SAPHANAInstance stored(kId);
        EXPECT_EQ((stored.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "");
    }
    SAPHANAInstance absent(kId);
    int frequency = 0;
    EXPECT_EQ(absent.getLogBackupFrequency(frequency, nullptr), 0);
    EXPECT_EQ(frequency, 900);
    ASSERT_EQ(absent.setLogBackupFrequency(0, nullptr), 0);
    SAPHANAInstance stored(kId);
    EXPECT_EQ(stored.getLogBackupFrequency(frequency, nullptr), 0);
    EXPECT_EQ(frequency, 0);
}

// Flags are stored as "1" and "0" under code 2.
TEST_F(DatabaseInstanceRowsTest, SapHanaFlagsStoreOneOrZero)
{
    SAPHANAInstance inst(kId);
    ASSERT_EQ(inst.setHanaScaleOut(true, nullptr), 0);
    ASSERT_EQ(inst.setUsehdbStoreKey(false, nullptr), 0);
    ASSERT_EQ(inst.setSSLEnabled(true, nullptr), 0);
    const std::pair<const char*, const char*> expected[] = {
        {"Scale out database", "1"}, {"Is Using HDB Store Key", "0"}, {"Enable SSL", "1"}};
    for (const auto& [name, value] : expected) {
        const tb::StoredProperty* p = instances.find(kId, name);
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(p->value, value) << name;
        EXPECT_EQ(p->type, 2u) << name;
    }
}

// ---------------------------------------------------------------- every class

// Passwords and keys are stored and returned exactly as given, and never
// reach the log, even at the highest debug level.
TEST_F(DatabaseInstanceRowsTest, PasswordsPassUnchangedAndStayOutOfTheLog)
{
    const std::string secret = " p@ss word+`;<x/> ";
    EvDebug::setDebugLevel(10);
    SybaseInstance sybase(kId);
    InformixInstance informix(kId);
    MySqlInstance mysql(kId);
    SAPHANAInstance hana(kId);
    EXPECT_EQ(sybase.setSaPassword(secret, nullptr), 0);
    EXPECT_EQ(sybase.setSybaseNTPassword(secret, nullptr), 0);
    EXPECT_EQ(informix.setInformixPassword(secret, nullptr), 0);
    EXPECT_EQ(mysql.setSaPassword(secret, nullptr), 0);
    EXPECT_EQ(mysql.setMySqlNTPassword(secret, nullptr), 0);
    EXPECT_EQ(hana.setDbUserPassword(secret, nullptr), 0);
    EXPECT_EQ(hana.setHdbUserStoreKey(secret, nullptr), 0);
    for (const char* name : {"SYBASE password", "SYBASE NT password", "Informix Password", "MySQL SA password",
                             "MySQL NT password", "DB User Password", "HDB User Store Key"}) {
        ASSERT_NE(instances.find(kId, name), nullptr) << name;
        EXPECT_EQ(instances.find(kId, name)->value, secret) << name;
    }
    SAPHANAInstance fresh(kId);
    std::string back;
    EXPECT_EQ(fresh.getDbUserPassword(back, nullptr), 0);
    EXPECT_EQ(back, secret);
    instances.fail(7, kWriteFailure, "refused");
    EXPECT_EQ(fresh.setDbUserPassword(secret, nullptr), kWriteFailure);
    EvDebug::setDebugLevel(1);
    EXPECT_EQ(logText().find("p@ss"), std::string::npos) << logText();
}

// An exception below an accessor stays inside it: YK_NEW_UNKNOWN_EXCEPTION,
// logged as "Unhandled exception occurred!"; the raised flag is put back.
TEST_F(DatabaseInstanceRowsTest, ExceptionsBecomeAStatus)
{
    backend().on<InstInterface, 7>([](unsigned long, const std::list<const ApplProperty*>&, bool, std::string&, void*,
                                      int*) -> int { throw 42; });
    SAPHANAInstance hana(kId);
    EXPECT_EQ(hana.setHANAVersion("2.0", nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(hana.getStatus(), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_FALSE(hana.getPreservePIT());
    backend().on<InstInterface, 6>([](unsigned long, long, std::string&, PropCallBack*, void*) -> int {
        throw std::runtime_error("broken");
    });
    MySqlInstance mysql(kId);
    int number = 3;
    EXPECT_EQ(mysql.getLastBackupLogNumber(number, nullptr), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(number, 3);
    EXPECT_NE(logText().find("Unhandled exception occurred!"), std::string::npos);
}

}  // namespace
