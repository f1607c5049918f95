// The Oracle RAC discovery filter: where the configured entities come from,
// the match rule, and what is kept of the discovery.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/OracleRacInstance.h"
#include "AppMgr/PlxBackup.h"
#include "ClientBackend.h"
#include "EvDebug.h"
#include "InstanceBackend.h"
#include "ScriptableBackend.h"

namespace {

// Tests PlxBackup::filterOldRACEntitiesFromDiscoverListForClient against in-memory client and
// instance stores and stubbed backend calls, replacing the global log writer with a recording
// Writer so exact log lines can be asserted. The helpers build configured InstanceInformation
// entries and DiscoverRACNode trees through fixed field tags, and the assertions read fields back
// with the same tag constants, so a builder and its check must change together. Each test builds a
// discovered node, runs the filter, then checks which databases and instances survive, their new
// flag and pseudo-client fields, the caller's configured list, the recorded backend calls and the
// logged text.
constexpr std::uint32_t kNodeTag = 379026413, kNodeDatabases = 10617017;
constexpr std::uint32_t kDbTag = 373577993, kDbName = 10668710, kDbId = 11184086, kDbSecondName = 1183002,
                        kDbInstances = 288467, kDbNew = 5250516, kDbPseudoClient = 14417444;
constexpr std::uint32_t kDiscInstanceTag = 381383936, kInstanceName = 340160;
constexpr std::uint32_t kInfoTag = 513675575, kInfoEntity = 1479829, kInfoRac = 10635371;
constexpr std::uint32_t kEntityTag = 304196856, kEntityInstanceId = 12831888, kClientIdField = 2438726;
constexpr std::uint32_t kRacTag = 510036043, kRacMembers = 3232327;
constexpr std::uint32_t kMemberTag = 510109001, kMemberNumber = 12336610, kMemberName = 8408411,
                        kMemberClient = 7781239, kClientEntityTag = 305124270;
constexpr std::uint32_t kAssocRespTag = 515630013, kAssocRespList = 10567584;

const char* const kCompany = "Installation Company ID";
const char* const kDbIdName = "Oracle DB id";

// Records each line it is handed together with its level; getLevel reports 10, above the highest
// level (6) that any test checks.
class Writer : public YkLogWriter {
public:
    std::vector<std::pair<int, std::string>> lines;
    int getLevel() const override { return 10; }
    void writeJobV(int level, const char*, int, long long, int, const char* format, va_list args) override
    {
        // vsnprintf truncates anything longer than this buffer, so a has() check against a longer
        // expected line would fail.
        char text[8192];
        std::vsnprintf(text, sizeof text, format, args);
        lines.emplace_back(level, text);
    }
    // Matches only on equal level and identical whole text; a substring or a line at another level
    // does not count.
    bool has(int level, const std::string& text) const
    {
        for (const auto& l : lines)
            if (l.first == level && l.second == text) return true;
        return false;
    }
};

// Builds one configured entry: an entity holding the instance id, the pseudo-client id and the
// name, plus a RAC part listing members by name only. For example, configuredEntity(3, 9, "ORCL",
// {}) is instance 3 on pseudo-client 9 named ORCL with an empty member list.
App::InstanceInformation configuredEntity(unsigned long long instanceId, unsigned long long pseudoClient,
                                          const std::string& name, const std::vector<std::string>& members)
{
    App::InstanceInformation info;
    YkEntities::InstanceEntity entity;
    entity.setint64(0, 0, static_cast<std::int64_t>(instanceId), kEntityTag, kEntityInstanceId);
    entity.setint64(7, 19, static_cast<std::int64_t>(pseudoClient), kEntityTag, kClientIdField);
    entity.setstring(1, 1, name, kEntityTag, kInstanceName);
    info.setObjectAccessor(entity, 1, 1, kInfoTag, kInfoEntity);
    // Only the member name is set; numbers and client links stay unset, which is all the name
    // comparison in the tests needs.
    std::vector<App::OracleRACDBInstance> list;
    for (const std::string& m : members) {
        App::OracleRACDBInstance member;
        member.setstring(2, 2, m, kMemberTag, kMemberName);
        list.push_back(member);
    }
    App::OracleRACInstance rac;
    rac.setlistobject(8, 8, list, kRacTag, kRacMembers);
    info.setObjectAccessor(rac, 10, 19, kInfoTag, kInfoRac);
    return info;
}

// One discovered database as the tests describe it; an empty secondName means the field is left
// unset in the built node.
struct Db {
    std::string name, id, secondName;
    std::vector<std::string> instances;
};

// Builds a node with one database per Db in the given order, and each database's instances in the
// given order; later index checks rely on that order.
Plx::DiscoverRACNode discovery(const std::vector<Db>& dbs)
{
    std::vector<Plx::DiscoverRACDB> list;
    for (const Db& d : dbs) {
        Plx::DiscoverRACDB db;
        db.setstring(1, 1, d.name, kDbTag, kDbName);
        db.setstring(3, 9, d.id, kDbTag, kDbId);
        // Setting the second name only when given keeps the "second name" match path out of cases
        // that do not ask for it.
        if (!d.secondName.empty()) db.setstring(7, 16, d.secondName, kDbTag, kDbSecondName);
        std::vector<Plx::DiscoverRACInstance> instances;
        for (const std::string& n : d.instances) {
            Plx::DiscoverRACInstance inst;
            inst.setstring(1, 1, n, kDiscInstanceTag, kInstanceName);
            instances.push_back(inst);
        }
        db.setlistobject(4, 13, instances, kDbTag, kDbInstances);
        list.push_back(db);
    }
    Plx::DiscoverRACNode node;
    node.setlistobject(4, 10, list, kNodeTag, kNodeDatabases);
    return node;
}

// Returns a reference into the node, so it reflects whatever the filter removed or marked.
std::vector<QMMessageBase>& databases(Plx::DiscoverRACNode& node)
{
    return node.getlistobject(4, 10, kNodeTag, kNodeDatabases, false);
}

// Collects a database's instance names in stored order, so the comparisons also check the order of
// the survivors.
std::vector<std::string> instanceNames(QMMessageBase& db)
{
    std::vector<std::string> out;
    for (const QMMessageBase& i : db.getlistobject(4, 13, kDbTag, kDbInstances, false))
        out.push_back(i.getstring(1, 1, kDiscInstanceTag, kInstanceName));
    return out;
}

// Client being filtered; its company property "7" is what a pseudo-client must share to count, as
// the MatchRule cases with company "8" or none show.
constexpr unsigned long kClient = 5;

class RacFilterTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        clients.serve(backend());
        instances.serve(backend());
        // The previous writer is saved before replacement so TearDown can restore it; the raw
        // pointer stays valid because g_ptrLogWriter owns the Writer until then.
        saved_ = g_ptrLogWriter;
        writer = new Writer();
        g_ptrLogWriter.reset(writer);
        // Gives the filtered client its company, against which each pseudo-client's company is
        // compared.
        clients.put(kClient, kCompany, 10, "7");
    }
    void TearDown() override
    {
        // The writer is restored first; the fixture then requires the backend to report zero live
        // objects after each test.
        g_ptrLogWriter = saved_;
        EXPECT_EQ(backend().live(), 0);
        BackendTest::TearDown();
    }
    // Filters with the list queries (no Oracle RAC client is listed), so
    // that only the caller's entries take part.
    int filter(Plx::DiscoverRACNode& node, std::vector<App::InstanceInformation> configured)
    {
        return plx.filterOldRACEntitiesFromDiscoverListForClient(&node, kClient, configured, false, nullptr);
    }

    tb::ClientPropertyStore clients;
    tb::InstanceStore instances;
    Writer* writer = nullptr;
    PlxBackup plx;

private:
    boost::shared_ptr<YkLogWriter> saved_;
};

// One configured entity (instance 3 on pseudo-client 9, name "ORCL") against
// one discovered database with an unknown instance.
TEST_F(RacFilterTest, MatchRule)
{
    struct Case {
        const char* what;
        // Null leaves the stored id absent, which is distinct from storing an empty one.
        const char* storedDbId;     // null: no "Oracle DB id"
        const char* pseudoCompany;  // null: no company property
        Db db;
        bool configured;
    } cases[] = {
        {"name in another case", "ID1", "7", {"orcl", "ID1", "", {"n1"}}, true},
        {"database id differs in case only", "ID1", "7", {"ORCL", "id1", "", {"n1"}}, false},
        {"second name", "ID1", "7", {"other", "ID1", "Orcl", {"n1"}}, true},
        {"neither name", "ID1", "7", {"other", "ID1", "other2", {"n1"}}, false},
        {"pseudo-client of another company", "ID1", "8", {"ORCL", "ID1", "", {"n1"}}, false},
        {"pseudo-client without a company", "ID1", nullptr, {"ORCL", "ID1", "", {"n1"}}, false},
        {"no stored id, empty discovered id", nullptr, "7", {"ORCL", "", "", {"n1"}}, true},
        {"no stored id, discovered id set", nullptr, "7", {"ORCL", "ID1", "", {"n1"}}, false},
    };
    // Each case clears both stores, so kClient's company must be put back before the case's own
    // properties. Tracing "second name": "other" differs from "ORCL", but second name "Orcl"
    // equals it ignoring case, ID1 equals the stored ID1 exactly, and pseudo-client 9 has company
    // 7, so the database is kept with new flag 0 and pseudo-client 9.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        instances.clear();
        clients.clear();
        clients.put(kClient, kCompany, 10, "7");
        if (c.storedDbId) instances.put(3, kDbIdName, 1, c.storedDbId);
        if (c.pseudoCompany) clients.put(9, kCompany, 10, c.pseudoCompany);
        Plx::DiscoverRACNode node = discovery({c.db});
        // Discovered instance n1 is not among the entity's (empty) members, so the database
        // survives in every case and only its flags differ.
        ASSERT_EQ(filter(node, {configuredEntity(3, 9, "ORCL", {})}), 0);
        ASSERT_EQ(databases(node).size(), 1u);
        QMMessageBase& db = databases(node)[0];
        // A match writes new flag 0 and the matching pseudo-client; no match writes flag 1 and
        // leaves the pseudo-client unset.
        EXPECT_EQ(db.getint64(14, kDbTag, kDbNew), c.configured ? 0 : 1);
        EXPECT_EQ(db.isSet(15, kDbTag, kDbPseudoClient), c.configured);
        if (c.configured) {
            EXPECT_EQ(db.getint64(15, kDbTag, kDbPseudoClient), 9);
        }
    }
}

TEST_F(RacFilterTest, KeepsOnlyNewInstancesAndDropsDatabasesWithoutAny)
{
    // Needs more than 32 bits, so the field and the log text (4294967305) show the id is carried
    // whole.
    const unsigned long long bigPseudo = 0x100000009ULL;  // beyond 32 bits
    // Instances 3, 4 and 6 all store "ID", equal to each discovered database id, so only names and
    // instances decide.
    for (unsigned long long id : {3ULL, 4ULL, 6ULL}) instances.put(id, kDbIdName, 1, "ID");
    clients.put(bigPseudo, kCompany, 10, "7");
    clients.put(11, kCompany, 10, "7");
    Plx::DiscoverRACNode node = discovery({
        {"A", "ID", "", {"a1", "A2"}},         // every instance known: dropped
        {"B", "ID", "", {}},                   // matches, no instances: dropped
        {"C", "ID", "", {"c1", "new", "C3"}},  // keeps "new"
        {"D", "ID", "", {"d1"}},               // no entity: new
    });
    // Tracing: A's a1 and A2 equal A1 and a2 ignoring case, leaving none, so A is dropped; "b"
    // matches B, which has no instances, so B is dropped; C keeps only "new" and takes bigPseudo
    // from the first matching entity; D matches nothing and stays whole with new flag 1.
    std::vector<App::InstanceInformation> configured = {
        configuredEntity(3, bigPseudo, "A", {"A1", "a2"}),
        configuredEntity(4, 11, "b", {}),
        configuredEntity(6, bigPseudo, "C", {"C1", "c3"}),
        configuredEntity(6, 11, "C", {}),  // also matches C: the first one counts
    };
    ASSERT_EQ(filter(node, configured), 0);
    std::vector<QMMessageBase>& dbs = databases(node);
    ASSERT_EQ(dbs.size(), 2u);
    EXPECT_EQ(dbs[0].getstring(1, 1, kDbTag, kDbName), "C");
    EXPECT_EQ(instanceNames(dbs[0]), std::vector<std::string>{"new"});
    EXPECT_EQ(dbs[0].getint64(14, kDbTag, kDbNew), 0);
    EXPECT_EQ(dbs[0].getint64(15, kDbTag, kDbPseudoClient), static_cast<std::int64_t>(bigPseudo));
    EXPECT_EQ(dbs[1].getstring(1, 1, kDbTag, kDbName), "D");
    EXPECT_EQ(dbs[1].getint64(14, kDbTag, kDbNew), 1);
    EXPECT_EQ(instanceNames(dbs[1]), std::vector<std::string>{"d1"});

    EXPECT_TRUE(writer->has(0, "Instance [a1] is already configured"));
    EXPECT_TRUE(writer->has(0, "No new instances detected for DB [A]"));
    EXPECT_TRUE(writer->has(0, "No new instances detected for DB [B]"));
    EXPECT_TRUE(writer->has(0, "Instance [new] is found new for this DB"));
    EXPECT_TRUE(writer->has(0, "Database [C] already configured on pseudo client [4294967305]"));
    EXPECT_TRUE(writer->has(0, " Detected new database [D]"));
    std::string xml;
    node.serialize(xml, false);
    // The level-6 line carries the whole node serialized after filtering, so it must equal the
    // node's current serialization.
    EXPECT_TRUE(writer->has(6, "new entities = [" + xml + "]"));
}

// With the associated flag true, the entity list comes from PlxBackupInterface call 2 and replaces
// the caller's list: entity 7 "X" is gone and only ORCL remains.
TEST_F(RacFilterTest, AssociatedEntitiesReplaceTheCallersList)
{
    instances.put(3, kDbIdName, 1, "ID");
    clients.put(9, kCompany, 10, "7");
    App::GetAssociatedDBInstanceListResp answer;
    answer.setlistobject(1, 1, std::vector<App::InstanceInformation>{configuredEntity(3, 9, "ORCL", {"n1"})},
                         kAssocRespTag, kAssocRespList);
    std::string answerXml;
    answer.serialize(answerXml, false);
    // The stub fills the out-parameter with the prepared response and returns 0.
    backend().on<PlxBackupInterface, 2>([answerXml](unsigned long, unsigned int, std::string& xml) {
        xml = answerXml;
        return 0;
    });
    Plx::DiscoverRACNode node = discovery({{"ORCL", "ID", "", {"N1", "n2"}}});
    std::vector<App::InstanceInformation> configured = {configuredEntity(7, 9, "X", {})};
    ASSERT_EQ(plx.filterOldRACEntitiesFromDiscoverListForClient(&node, kClient, configured, true, nullptr), 0);
    ASSERT_EQ(configured.size(), 1u);
    EXPECT_EQ(configured[0].getObjectAccessor(true, false, 1, 1, kInfoTag, kInfoEntity, 18, 8)
                  .getstring(1, 1, kEntityTag, kInstanceName),
              "ORCL");
    // N1 equals the associated entity's member n1 ignoring case, so only n2 survives.
    EXPECT_EQ(instanceNames(databases(node)[0]), std::vector<std::string>{"n2"});
    auto calls = backend().calls<PlxBackupInterface, 2>();
    ASSERT_EQ(calls.size(), 1u);
    // The request code passed as the call's second argument is pinned to this exact value.
    EXPECT_EQ(std::any_cast<unsigned int>(calls[0].args[1]), 516161297u);
    EXPECT_FALSE(writer->has(0, "no existing RAC entities for this client"));
}

TEST_F(RacFilterTest, NoAssociatedEntitiesLeavesEveryDatabaseNew)
{
    // An empty associated response is a successful answer with no entities, unlike the failure in
    // the next test.
    backend().on<PlxBackupInterface, 2>([](unsigned long, unsigned int, std::string& xml) {
        App::GetAssociatedDBInstanceListResp empty;
        empty.serialize(xml, false);
        return 0;
    });
    // Discovered ids are empty and no stored ids exist, so only the empty entity list keeps these
    // databases unmatched.
    Plx::DiscoverRACNode node = discovery({{"A", "", "", {"a1"}}, {"B", "", "", {}}});
    std::vector<App::InstanceInformation> configured = {configuredEntity(3, kClient, "A", {})};
    ASSERT_EQ(plx.filterOldRACEntitiesFromDiscoverListForClient(&node, kClient, configured, true, nullptr), 0);
    // The caller's list is replaced by the empty response, so the entity named A no longer takes
    // part.
    EXPECT_TRUE(configured.empty());
    ASSERT_EQ(databases(node).size(), 2u);
    for (QMMessageBase& db : databases(node)) EXPECT_EQ(db.getint64(14, kDbTag, kDbNew), 1);
    EXPECT_EQ(instanceNames(databases(node)[0]), std::vector<std::string>{"a1"});
    EXPECT_TRUE(writer->has(0, "no existing RAC entities for this client"));
}

// Each case hits one source: the associated flag true uses PlxBackupInterface call 2, false uses
// the list-by-type query of AdaptersInterface call 24.
TEST_F(RacFilterTest, FailedSourceOfEntitiesLeavesEverythingAlone)
{
    struct Case {
        bool associated;
        const char* error;
    } cases[] = {
        {true, "getAssociatedDBInstances() failed , cannot load existing RAC entities"},
        {false, "getClientListByAppType(80) failed"},
    };
    // Both sources answer with the nonzero 0xa0001, which the filter treats as failure, returning
    // -1.
    backend().answer<PlxBackupInterface, 2>(0xa0001);
    backend().answer<AdaptersInterface, 24>(0xa0001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Plx::DiscoverRACNode node = discovery({{"A", "", "", {"a1"}}});
        // Serialized snapshot taken before the call so the later comparison proves the node was
        // not touched at all.
        const std::string before = [&] { std::string x; node.serialize(x, false); return x; }();
        std::vector<App::InstanceInformation> configured = {configuredEntity(3, 9, "A", {})};
        EXPECT_EQ(plx.filterOldRACEntitiesFromDiscoverListForClient(&node, kClient, configured, c.associated,
                                                                    nullptr),
                  -1);
        std::string after;
        node.serialize(after, false);
        EXPECT_EQ(after, before);
        // The caller's list keeps its single entry because a failed load leaves it unreplaced.
        EXPECT_EQ(configured.size(), 1u);
        EXPECT_TRUE(writer->has(-1, c.error));
    }
}

// Without the associated flag, the filter lists clients by type (call 24), lists each client's RAC
// instances (call 16) and fetches each instance's members (call 70), appending one entity per
// instance after the caller's entries.
TEST_F(RacFilterTest, ListQueriesBuildOneEntityPerRacInstance)
{
    const unsigned long bigInstance = 0x100000003UL, bigClient = 0x200000004UL;
    backend().on<AdaptersInterface, 24>([&](std::list<unsigned long>& ids, std::list<std::string>& names,
                                            std::string&, unsigned long, unsigned long, void*) {
        // Client 21 then bigClient, so the second list call's arguments identify the 64-bit
        // client.
        ids.insert(ids.end(), {21, bigClient});
        names.insert(names.end(), {"c21", "big"});
    });
    backend().on<AdaptersInterface, 16>([&](std::list<unsigned long>& ids, std::list<std::string>& names,
                                            std::string&, unsigned long, unsigned long clientId, unsigned long,
                                            void*, int) -> int {
        // Client 21's failure is logged and skipped; listing continues with the next client.
        if (clientId == 21) return 0xa0001;
        ids.insert(ids.end(), {bigInstance, 8});
        // Instance 8 has no name, so its entity gets an empty name, as checked below.
        names.push_back("rac1");  // one name fewer than ids
        return 0;
    });
    backend().on<AdaptersInterface, 70>([&](unsigned long id, std::list<OracleRacInstanceInfo>& members,
                                            std::string&, void*) -> int {
        // Only bigInstance yields members; the failure for instance 8 is logged and its entity is
        // still added, with no members.
        if (id != bigInstance) return 0xa0001;
        OracleRacInstanceInfo m;
        // Values above 32 bits show member numbers and client ids are kept whole: numbers[0]
        // becomes the member number, numbers[2] the member's client id, texts[0] its name.
        m.numbers[0] = 0x300000001LL;
        m.numbers[2] = 0x400000002LL;
        m.texts[0] = "rac1_1";
        members.push_back(m);
        return 0;
    });
    Plx::DiscoverRACNode node;
    std::vector<App::InstanceInformation> configured = {configuredEntity(1, 2, "kept", {})};
    ASSERT_EQ(plx.filterOldRACEntitiesFromDiscoverListForClient(&node, kClient, configured, false, nullptr), 0);

    // One caller entry plus two instances from bigClient; client 21 contributes none.
    ASSERT_EQ(configured.size(), 3u);
    auto entity = [&](std::size_t i) -> QMMessageBase& {
        return configured[i].getObjectAccessor(true, false, 1, 1, kInfoTag, kInfoEntity, 18, 8);
    };
    auto members = [&](std::size_t i) -> std::vector<QMMessageBase>& {
        return configured[i]
            .getObjectAccessor(true, false, 10, 19, kInfoTag, kInfoRac, 30, 221)
            .getlistobject(8, 8, kRacTag, kRacMembers, false);
    };
    EXPECT_EQ(entity(0).getstring(1, 1, kEntityTag, kInstanceName), "kept");
    EXPECT_EQ(entity(1).getint64(0, kEntityTag, kEntityInstanceId), static_cast<std::int64_t>(bigInstance));
    // The entity's client field is the client whose list produced the instance.
    EXPECT_EQ(entity(1).getint64(19, kEntityTag, kClientIdField), static_cast<std::int64_t>(bigClient));
    EXPECT_EQ(entity(1).getstring(1, 1, kEntityTag, kInstanceName), "rac1");
    ASSERT_EQ(members(1).size(), 1u);
    QMMessageBase& m = members(1)[0];
    EXPECT_EQ(m.getint64(18, kMemberTag, kMemberNumber), 0x300000001LL);
    EXPECT_EQ(m.getstring(2, 2, kMemberTag, kMemberName), "rac1_1");
    EXPECT_EQ(m.getObjectAccessor(true, false, 1, 1, kMemberTag, kMemberClient, 18, 4)
                  .getint64(0, kClientEntityTag, kClientIdField),
              0x400000002LL);
    // The id without a name, added with no members after its failed query.
    EXPECT_EQ(entity(2).getint64(0, kEntityTag, kEntityInstanceId), 8);
    EXPECT_EQ(entity(2).getstring(1, 1, kEntityTag, kInstanceName), "");
    EXPECT_TRUE(members(2).empty());

    EXPECT_TRUE(writer->has(-1, "get RAC Instance list for client = [21] failed"));
    EXPECT_TRUE(writer->has(-1, "getRacInstanceList(8) failed"));
    // Two list calls, one per client; the second carries 2, bigClient, 80 and 1 as its fourth,
    // fifth, sixth and eighth arguments.
    auto lists = backend().calls<AdaptersInterface, 16>();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(std::any_cast<unsigned long>(lists[1].args[3]), 2UL);
    EXPECT_EQ(std::any_cast<unsigned long>(lists[1].args[4]), bigClient);
    EXPECT_EQ(std::any_cast<unsigned long>(lists[1].args[5]), 80UL);
    EXPECT_EQ(std::any_cast<int>(lists[1].args[7]), 1);
    // The list by type runs once, with 2 and app type 80 as its fourth and fifth arguments.
    auto byType = backend().calls<AdaptersInterface, 24>();
    ASSERT_EQ(byType.size(), 1u);
    EXPECT_EQ(std::any_cast<unsigned long>(byType[0].args[3]), 2UL);
    EXPECT_EQ(std::any_cast<unsigned long>(byType[0].args[4]), 80UL);
}

}  // namespace
