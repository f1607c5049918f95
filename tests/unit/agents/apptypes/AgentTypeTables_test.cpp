// Every row of the tables of the SQL Server, file-replication, database,
// storage-resource, combined mail-agent, directory and distributed-system
// agent types, walked over the class that declares it.
#include "AppTypeRowWalk.h"

namespace {

using AgentTypeTablesTest = apptypes2::AppTypeRowsTest;

// These three mappings stay in force for every test below: any row of an included table that is
// written with YK_ROW_GET, YK_ROW_SET or YK_ROW_REMOVE expands as the matching YK_CASE_ macro.
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_REMOVE YK_CASE_REMOVE

TEST_F(AgentTypeTablesTest, SqlServerRows)
{
    // The table is included inside the function body, so what it expands to is compiled in this
    // scope, next to this vector and the YK_CASE_ENTITY defined below. YK_CASE_ENTITY is undefined
    // again right after the include so the next test can name its own class.
    std::vector<tb::RowCase<ApplicationTypeMSSQL>> rows;
// YK_ROWS_KEEP is defined in each test and never undefined. Every later definition is identical
// and empty, which the preprocessor accepts, so it stays defined for every include that follows.
#define YK_CASE_ENTITY ApplicationTypeMSSQL
#define YK_ROWS_KEEP
#include "AppMgr/rows/MsSqlAppTypeRows.def"
#undef YK_CASE_ENTITY
    // The Windows-authentication getter is written by hand (it writes its
    // default back); it reads what its setter row wrote.
    rows.push_back(tb::rowGet<ApplicationTypeMSSQL, unsigned long>(
        "ApplicationTypeMSSQL", "getMSSQLUseWindowsAuth", "kMSSQLUseWindowsAuth",
        apptypes2::names::kMSSQLUseWindowsAuth, APPMGR_PROP_ULONG, YkAbsent::Default, 0UL, YkHow::Plain,
        [](ApplicationTypeMSSQL& e, unsigned long& v) { return e.getMSSQLUseWindowsAuth(v, apptypes2::kCtx); },
        tb::tableEntry(&ApplicationTypeMSSQL::getMSSQLUseWindowsAuth)));
    // The hand-written getter row is pushed after the table rows, so in the vector it follows the
    // setter row it depends on, and walk receives them in that order.
    walk(rows);
}

TEST_F(AgentTypeTablesTest, FileReplicationRows)
{
    // The file-replication and storage-resource tests each include a table of their own and define
    // no selector, so they take whatever their table yields.
    std::vector<tb::RowCase<ApplicationTypeFileReplication>> rows;
#define YK_CASE_ENTITY ApplicationTypeFileReplication
#define YK_ROWS_KEEP
#include "AppMgr/rows/FileReplicationAppTypeRows.def"
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, StorageResourceRows)
{
    std::vector<tb::RowCase<ApplicationTypeSRM>> rows;
#define YK_CASE_ENTITY ApplicationTypeSRM
#define YK_ROWS_KEEP
#include "AppMgr/rows/SrmAppTypeRows.def"
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, ExchangeDatabaseDagRows)
{
    std::vector<tb::RowCase<ApplicationTypeTitaniumDB>> rows;
#define YK_CASE_ENTITY ApplicationTypeTitaniumDB
#define YK_ROWS_KEEP
// DatabaseAppTypeRows.def serves six tests, from this one through Informix. Each defines
// YK_ROW_ONLY_NAMED_CLASSES together with the YK_ROW_IN_ name of its own class only, so that
// class-specific name is the one thing that differs between the six includes.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
// Both selector names are undefined right after the include. A YK_ROW_IN_ name left defined would
// still be set when the next test includes the same table for another class.
#define YK_ROW_IN_ApplicationTypeTitaniumDB YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeTitaniumDB
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, OracleRows)
{
    std::vector<tb::RowCase<ApplicationTypeOracle>> rows;
#define YK_CASE_ENTITY ApplicationTypeOracle
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeOracle YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeOracle
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, Db2Rows)
{
    std::vector<tb::RowCase<ApplicationTypeDB2>> rows;
#define YK_CASE_ENTITY ApplicationTypeDB2
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeDB2 YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeDB2
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, MySqlRows)
{
    std::vector<tb::RowCase<ApplicationTypeMySQL>> rows;
#define YK_CASE_ENTITY ApplicationTypeMySQL
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeMySQL YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeMySQL
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, PostgresRows)
{
    std::vector<tb::RowCase<ApplicationTypePostgres>> rows;
#define YK_CASE_ENTITY ApplicationTypePostgres
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypePostgres YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypePostgres
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, InformixRows)
{
    std::vector<tb::RowCase<ApplicationTypeInformix>> rows;
#define YK_CASE_ENTITY ApplicationTypeInformix
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeInformix YK_ROW_SELECTED
#include "AppMgr/rows/DatabaseAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeInformix
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, CombinedMailAgentRows)
{
    // SinglorAppTypeRows.def is shared in the same way by the four tests from here to the end: the
    // two mail-agent classes, the directory class and the distributed-system class, each selecting
    // through its own YK_ROW_IN_ name.
    std::vector<tb::RowCase<ApplicationTypeSinglor>> rows;
#define YK_CASE_ENTITY ApplicationTypeSinglor
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeSinglor YK_ROW_SELECTED
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeSinglor
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, ExchangeCombinedMailAgentRows)
{
    std::vector<tb::RowCase<ApplicationTypeExchangeSinglor>> rows;
#define YK_CASE_ENTITY ApplicationTypeExchangeSinglor
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeExchangeSinglor YK_ROW_SELECTED
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeExchangeSinglor
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, DirectoryCloudRows)
{
    std::vector<tb::RowCase<ApplicationTypeAzureActiveDirectory>> rows;
#define YK_CASE_ENTITY ApplicationTypeAzureActiveDirectory
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeAzureActiveDirectory YK_ROW_SELECTED
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeAzureActiveDirectory
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    walk(rows);
}

TEST_F(AgentTypeTablesTest, DistributedSystemRows)
{
    std::vector<tb::RowCase<ApplicationTypeDistributedSystem>> rows;
#define YK_CASE_ENTITY ApplicationTypeDistributedSystem
#define YK_ROWS_KEEP
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeDistributedSystem YK_ROW_SELECTED
#include "AppMgr/rows/SinglorAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeDistributedSystem
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // No rows carry over between tests, because rows is local and every YK_CASE_ENTITY and
    // selector is undefined before the next test begins.
    walk(rows);
}

}  // namespace
