// The VUZ, PostgreSQL and Sybase IQ instances: every row of
// AppMgr/rows/SmallDatabaseInstanceRows.def walked per class, then the values
// the walker's samples do not reach, and deletion through each base.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "DatabaseInstanceWalk.h"
#include "InstanceBackend.h"
#include "VirtualTable.h"

namespace {

// The id has bits set above the low 32, so any step that narrowed it to 32 bits would aim reads
// and writes at another instance and the walks below would fail.
constexpr unsigned long kId = 0x200000031UL;

// Its helpers only fix the instance id and the store lookup, so each test body shows just the rows
// or values it checks.
class SmallDatabaseInstanceTest : public tb::EntityBackendTest {
protected:
    template <class E>
    void walk(const std::vector<tb::RowCase<E>>& rows)
    {
        // Each row case gets a fresh instance from the factory, so a getter can only return what
        // actually went through the store.
        tb::walkInstanceRows<E>(rows, instances, backend(), kId, [] { return std::make_unique<E>(kId); });
    }
    // Gives null when the key was never written; callers that dereference it rely on the setter
    // before them having succeeded.
    const tb::StoredProperty* stored(const char* key) { return instances.find(kId, key); }
};

TEST_F(SmallDatabaseInstanceTest, EveryVuzRow)
{
    // Filled by the .def include below: the selection macros keep only the rows tagged for
    // VUZInstance and expand each one into a get or set case pushed onto this vector.
    std::vector<tb::RowCase<VUZInstance>> rows;
#define YK_CASE_ENTITY VUZInstance
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_VUZInstance YK_ROW_SELECTED
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
#undef YK_ROW_IN_VUZInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The count pins the row table, so a row added to or dropped from the .def for this class
    // fails here and cannot pass unnoticed through the walk.
    EXPECT_EQ(rows.size(), 18u);
    walk(rows);
}

TEST_F(SmallDatabaseInstanceTest, EveryPostgreSqlRow)
{
    std::vector<tb::RowCase<PostgreSQLInstance>> rows;
#define YK_CASE_ENTITY PostgreSQLInstance
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_PostgreSQLInstance YK_ROW_SELECTED
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
#undef YK_ROW_IN_PostgreSQLInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The same pin for the PostgreSQL rows.
    EXPECT_EQ(rows.size(), 50u);
    walk(rows);
}

TEST_F(SmallDatabaseInstanceTest, EverySybaseIQRow)
{
    std::vector<tb::RowCase<SybaseIQInstance>> rows;
#define YK_CASE_ENTITY SybaseIQInstance
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SybaseIQInstance YK_ROW_SELECTED
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/SmallDatabaseInstanceRows.def"
#undef YK_ROW_IN_SybaseIQInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The same pin for the Sybase IQ rows.
    EXPECT_EQ(rows.size(), 26u);
    walk(rows);
}

// The instance type: "%u" under type code 10, read as 64 bits of which the
// low 32 are handed out.
TEST_F(SmallDatabaseInstanceTest, VuzInstanceTypeIsCutTo32Bits)
{
    VUZInstance vuz(kId);
    // 4294967295 is the largest 32-bit unsigned value, and it must reach the store as that decimal
    // text, not wrapped or signed.
    ASSERT_EQ(vuz.setInstanceType(4294967295u, nullptr), 0);
    EXPECT_EQ(stored("VUZ Instance Type")->value, "4294967295");
    EXPECT_EQ(stored("VUZ Instance Type")->type, 10u);
    struct Case {
        const char* text;
        unsigned int value;
    } const cases[] = {{"4294967296", 0u}, {"4294967297", 1u}, {"4294967295", 4294967295u}, {"12", 12u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        instances.put(kId, "VUZ Instance Type", 10, c.text);
        // 99 is a sentinel, so a getter that returned 0 without writing its output would be
        // caught.
        unsigned int value = 99;
        EXPECT_EQ(VUZInstance(kId).getInstanceType(value, nullptr), 0);
        EXPECT_EQ(value, c.value);
    }
    // The client group keeps all 64 bits.
    ASSERT_EQ(vuz.setAssociatedClientGroupId(0x500000007UL, nullptr), 0);
    unsigned long group = 0;
    EXPECT_EQ(VUZInstance(kId).getAssociatdClientGroupId(group, nullptr), 0);
    // 0x500000007 needs 35 bits, so this match shows the group id is not cut the way the instance
    // type is.
    EXPECT_EQ(group, 0x500000007UL);
}

TEST_F(SmallDatabaseInstanceTest, SecretsAndTextsAreStoredAsGiven)
{
    // The value mixes blanks, '@', '+', a backtick and a two-byte UTF-8 sequence (characters that
    // escaping or trimming would alter), and each getter must return it byte for byte.
    const std::string secret = "p@ss w rd+`\xc3\xa9 ";
    VUZInstance vuz(kId);
    ASSERT_EQ(vuz.setPassword(secret, nullptr), 0);
    PostgreSQLInstance pg(kId);
    ASSERT_EQ(pg.setUNCPassword(secret, nullptr), 0);
    SybaseIQInstance iq(kId);
    ASSERT_EQ(iq.setSybaseIQNTPassword(secret, nullptr), 0);
    std::string text;
    // The three keys are distinct, so each getter has to find its own class's value and not one of
    // the others.
    EXPECT_EQ(VUZInstance(kId).getPassword(text, nullptr), 0);
    EXPECT_EQ(text, secret);
    EXPECT_EQ(PostgreSQLInstance(kId).getUNCPassword(text, nullptr), 0);
    EXPECT_EQ(text, secret);
    EXPECT_EQ(SybaseIQInstance(kId).getSybaseIQNTPassword(text, nullptr), 0);
    EXPECT_EQ(text, secret);
    // A negative number keeps its sign.
    ASSERT_EQ(iq.setDbAutoDiscovery(-42, nullptr), 0);
    // The number is stored as signed decimal text; a conversion that dropped the sign would read
    // back as a large positive value.
    EXPECT_EQ(stored("SYBASE IQ auto discovery")->value, "-42");
    int number = 0;
    EXPECT_EQ(SybaseIQInstance(kId).getDbAutoDiscovery(number, nullptr), 0);
    EXPECT_EQ(number, -42);
}

// "datadir" (the key the MySQL instance uses) and the PostgreSQL data file
// path are two settings.
TEST_F(SmallDatabaseInstanceTest, PostgreSqlDataDirectoriesAreSeparate)
{
    PostgreSQLInstance pg(kId);
    ASSERT_EQ(pg.setPgDataDir("/pg/data", nullptr), 0);
    std::string text = "x";
    EXPECT_EQ(PostgreSQLInstance(kId).getDataDirectoryPath(text, nullptr), 0);
    // The data directory went under "datadir", which getDataDirectoryPath does not read, so that
    // getter sees the key as absent and gives "" with status 0.
    EXPECT_EQ(text, "");
    ASSERT_EQ(pg.setDataDirectoryPath("/other", nullptr), 0);
    EXPECT_EQ(PostgreSQLInstance(kId).getPgDataDir(text, nullptr), 0);
    // Writing the data file path left the data directory value untouched.
    EXPECT_EQ(text, "/pg/data");
    EXPECT_EQ(stored("datadir")->value, "/pg/data");
    ASSERT_EQ(pg.setConfigFile("/etc/pg.conf", nullptr), 0);
    // The config file is stored under exactly this spelling of the key.
    EXPECT_NE(stored("PosgreSQL config file"), nullptr);
}

TEST_F(SmallDatabaseInstanceTest, PostgreSqlBooleanTexts)
{
    struct Case {
        const char* text;
        bool value;
    } const cases[] = {{"", false}, {"0", false}, {"false", false}, {"False", true}, {"1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        instances.put(kId, "PostgreSQL Delete Archive Log", 2, c.text);
        // Starting from the opposite of the expected value proves the getter wrote its output in
        // every case.
        bool value = !c.value;
        EXPECT_EQ(PostgreSQLInstance(kId).isArchiveDeleteSet(value, nullptr), 0);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(SmallDatabaseInstanceTest, NoVirtualOperationAndDeletionThroughEachBase)
{
    // tableEntry gives -1 for a method that has no slot in the virtual table, so these getters are
    // plain members and add nothing to their bases' tables.
    EXPECT_EQ(tb::tableEntry(&VUZInstance::getInstanceType), -1);
    EXPECT_EQ(tb::tableEntry(&PostgreSQLInstance::getPgDataDir), -1);
    EXPECT_EQ(tb::tableEntry(&SybaseIQInstance::getSybaseIQVersion), -1);
    instances.put(kId, "VUZ User", 1, "u");
    Instance* byInstance = new PostgreSQLInstance(kId);
    std::string text;
    // A key named for the VUZ class is read through a PostgreSQLInstance's Instance base: the
    // generic getter goes by key name alone, not by which class wrote the key.
    EXPECT_EQ(byInstance->getGenericString("VUZ User", text, nullptr), 0);
    // Deleting through Instance, ApplProperties and ApplBackupContent pointers runs destruction
    // from each base that the classes inherit.
    delete byInstance;
    ApplProperties* byProperties = new VUZInstance(kId);
    delete byProperties;
    ApplBackupContent* byContent = new SybaseIQInstance(kId);
    delete byContent;
}

}  // namespace
