// What bringing a store of an earlier schema version up to date costs the
// first caller that opens it: a store of 100 000 nodes (1 000 clients of
// 100 nodes, three properties on each subclient, as the back end stores
// them) is made by this build's back end, then taken back to version 12 (the
// tables, triggers and indexes of the later versions dropped), and a copy of
// it is opened through the back end in a fresh home, one first call each
// time; the baseline is the same first call in a fresh home on a copy that
// is up to date already. Prints the medians and what the upgrade adds.
//
//   SchemaUpgrade_bench [--runs N] [--keep FILE]
//     --runs N      how many copies are opened (default 7)
//     --keep FILE   also leaves the store of version 12 in FILE
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchNodes.h"

namespace {

using namespace benchnodes;

// What the versions after 12 add, dropped again.
const char* const kBackToTwelve =
    "DROP TRIGGER IF EXISTS policy_node_gone; DROP TRIGGER IF EXISTS policy_agent_type_gone;"
    "DROP TRIGGER IF EXISTS app_node_name_on_insert; DROP TRIGGER IF EXISTS app_node_name_on_update;"
    "DROP TRIGGER IF EXISTS app_node_name_on_instance_insert; DROP TRIGGER IF EXISTS app_node_name_on_backup_set_insert;"
    "DROP TRIGGER IF EXISTS app_node_name_on_subclient_insert; DROP TRIGGER IF EXISTS app_node_name_on_level_update;"
    "DROP TRIGGER IF EXISTS app_node_name_on_instance_delete; DROP TRIGGER IF EXISTS app_node_name_on_backup_set_delete;"
    "DROP TRIGGER IF EXISTS app_node_name_on_subclient_delete; DROP TABLE IF EXISTS app_node_name;"
    "DROP INDEX IF EXISTS app_node_by_backup_set_client; DROP INDEX IF EXISTS app_node_by_backup_set_instance;"
    "DROP INDEX IF EXISTS app_node_by_backup_set_subclient; DROP INDEX IF EXISTS app_node_by_instance_app_id;"
    "DROP INDEX IF EXISTS app_node_by_client_instance; DROP INDEX IF EXISTS app_node_by_data_group; DROP INDEX IF EXISTS app_node_by_index_group;"
    "DROP INDEX IF EXISTS property_by_value; DROP INDEX IF EXISTS pair_field_by_text; DROP INDEX IF EXISTS pair_field_history_by_text;"
    "DROP INDEX IF EXISTS entity_by_scope; DROP INDEX IF EXISTS entity_by_parent_id; DROP INDEX IF EXISTS pair_field_by_low_number;"
    "DROP INDEX IF EXISTS entity_by_zero_id2; DROP INDEX IF EXISTS entity_by_zero_scope; DROP INDEX IF EXISTS content_by_removal;"
    "DROP INDEX IF EXISTS property_history_by_end; DROP INDEX IF EXISTS pair_field_history_by_end;"
    "DROP TRIGGER IF EXISTS app_node_default_on_insert; DROP TRIGGER IF EXISTS app_node_default_on_update;"
    "DROP TRIGGER IF EXISTS app_node_default_on_level_insert; DROP TRIGGER IF EXISTS app_node_default_on_level_update;"
    "DROP TRIGGER IF EXISTS app_node_default_on_level_delete; DROP TABLE IF EXISTS app_node_default;"
    "DROP INDEX IF EXISTS entity_by_parent_default; DROP INDEX IF EXISTS entity_by_parent_name;"
    "DROP INDEX IF EXISTS app_node_name_by_client_instance; DROP INDEX IF EXISTS entity_by_parent_second_id;"
    "DROP INDEX IF EXISTS entity_by_scope_name; DROP INDEX IF EXISTS entity_by_scope_display;"
    "DROP INDEX IF EXISTS property_several_streams;"
    "PRAGMA user_version=12; PRAGMA wal_checkpoint(TRUNCATE);";

void exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) fail(std::string("sql: ") + (err ? err : "?"));
}

int version(const std::string& path)
{
    sqlite3* db = openLikeTheStore(path);
    if (!db) fail("open " + path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// One first call through the back end in the home.
double firstCall(const BenchHome& home, unsigned long instance)
{
    use(home);
    unsigned long client = 0, type = 0;
    std::string err;
    const auto start = Clock::now();
    const int status = iface<AdaptersInterface>()->getClientFromInstanceId(instance, client, type, err, nullptr);
    const double took = micros(Clock::now() - start);
    if (status != 0) fail("getClientFromInstanceId: " + err);
    return took;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--keep") && i + 1 < argc) keep = argv[++i];
    }

    BenchHome made;
    const unsigned long client = createClient("upgrade-measured");
    fillStore(made.db(), 1000, 100, 1000000, FillShape{}, client);
    sqlite3* db = openLikeTheStore(made.db());
    if (!db) fail("open " + made.db());
    exec(db, "BEGIN; INSERT INTO property (ekey, name, type, value, valid_from) "
             "SELECT e.ekey, p.name, 1, p.name || '-' || e.id1, 1 FROM entity e, "
             "(SELECT 'Content Type' AS name UNION ALL SELECT 'sys:nStreams' UNION ALL SELECT 'Description') p "
             "WHERE e.kind=8; COMMIT;");
    unsigned long instance = 0;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT instance FROM app_node WHERE client=?1 LIMIT 1", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(client));
        if (sqlite3_step(st) == SQLITE_ROW) instance = static_cast<unsigned long>(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
    }
    exec(db, kBackToTwelve);
    sqlite3_close(db);
    if (!instance) fail("the measured client holds no node");
    if (!keep.empty() && std::system(("cp '" + made.db() + "' '" + keep + "'").c_str())) fail("keep the store");

    auto copyOf = [](const std::string& db, const BenchHome& home) {
        if (std::system(("mkdir -p '" + home.dir() + "/AppMgrDB' && cp '" + db + "' '" + home.db() + "'").c_str()))
            fail("copy the store");
    };
    std::vector<double> upgraded, open;
    for (int r = 0; r < runs; ++r) {
        BenchHome copy;
        copyOf(made.db(), copy);
        upgraded.push_back(firstCall(copy, instance));
        if (version(copy.db()) < 13) fail("the copy was not brought up to date");
        sqlite3* h = openLikeTheStore(copy.db());
        if (!h) fail("open " + copy.db());
        exec(h, "PRAGMA wal_checkpoint(TRUNCATE)");
        sqlite3_close(h);
        BenchHome current;
        copyOf(copy.db(), current);
        open.push_back(firstCall(current, instance));
    }
    const double up = median(upgraded), base = median(open);
    std::printf("store of 100000 nodes at version 12, %d runs\n", runs);
    std::printf("first call (opens and upgrades): %10.0f us\n", up);
    std::printf("first call, store up to date:    %10.0f us\n", base);
    std::printf("upgrade adds:                    %10.0f us\n", up - base);
    return 0;
}
