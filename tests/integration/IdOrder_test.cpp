// The one order of every list of ids over the reference back end, loaded
// through the real dynamic-loading road: clients stored under ids from
// 2^63 up (which the store keeps as negative numbers) come after the
// others in every list, whether the back end reads the list in its key's
// order, sorts it, or builds it in memory.
#include <functional>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/ClientGroupInterface.h"
#include "AppMgr/ClientInterface.h"
#include "AppMgr/PropertyQueries.h"
#include "AppMgr/QueryExecutor.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "QMMessageClasses.h"

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

constexpr unsigned long kKorvel = 2;
constexpr unsigned long kAgent = 58;

class IdOrderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    // A client under the id (0: the next one the back end numbers) with an
    // agent of type kAgent; its id.
    static unsigned long client(unsigned long id)
    {
        _AppClientInfo rec{};
        rec.clientId = id;
        rec.clientName = "client-" + std::to_string(id);
        rec.netHostName = rec.clientName + ".example";
        rec.KorvelId = kKorvel;
        std::string err;
        EXPECT_EQ(tb::iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
        EXPECT_EQ(tb::iface<AppTypeInterface>()->createAppType(rec.clientId, kAgent, 0, 0, err, nullptr), 0) << err;
        return rec.clientId;
    }

    tb::TempHome home{"appmgr-id-order"};
};

// The ids of the rows of numbered query 1 (the stored entities of a kind).
IdList queriedIds(int kind)
{
    QueryExecutor query;
    query.setQueryId(1);
    query.setParameters("kind", std::to_string(kind));
    App::DbQueryExecutorResp resp;
    IdList ids;
    EXPECT_EQ(query.executeQuery(resp), 0);
    DbResultSet rows = query.getDbResultSet(resp);
    std::string id;
    for (bool more = rows.getStringValue("id", id) == 0; more; more = rows.nextDbResultSet() != nullptr) {
        EXPECT_EQ(rows.getStringValue("id", id), 0);
        ids.push_back(std::stoul(id));
    }
    return ids;
}

TEST_F(IdOrderTest, EveryListOfClientsIsInUnsignedIdOrder)
{
    const unsigned long top = ~0UL, high = (1UL << 63) + 7;
    // Made out of order; the numbered one follows the highest id below 2^63.
    for (unsigned long id : {top, 5UL, high, 9UL}) client(id);
    const unsigned long numbered = client(0);
    ASSERT_EQ(numbered, 10u);
    const IdList expected{5, 9, numbered, high, top};

    _AppClientGroupInfo group{};
    group.name = "all";
    group.KorvelId = kKorvel;
    std::string err;
    ASSERT_EQ(tb::iface<ClientGroupInterface>()->createClientGroup(&group, err, nullptr), 0) << err;
    ClientGroupAssoc assoc;
    ASSERT_EQ(assoc.setClientList(group.clientGroupId, {high, 9, top, numbered, 5}, 0, nullptr), 0)
        << assoc.getErrorString();

    using Read = std::function<int(ClientApplicationList&, IdList&, NameList&)>;
    const std::vector<std::pair<const char*, Read>> lists = {
        {"every client", [](ClientApplicationList& l, IdList& ids, NameList& names) {
             return l.getClientList(ids, names, 0UL, nullptr, 0);
         }},
        {"clients of the Korvel", [](ClientApplicationList& l, IdList& ids, NameList& names) {
             return l.getClientList(ids, names, kKorvel, nullptr, 0);
         }},
        {"clients among a list", [&](ClientApplicationList& l, IdList& ids, NameList& names) {
             return l.getClientList(ids, names, IdList{top, numbered, 5, high, 9, 77}, nullptr, false);
         }},
        {"clients of the group", [&](ClientApplicationList& l, IdList& ids, NameList& names) {
             return l.getClientList(ids, names, 0UL, group.clientGroupId, nullptr, 0);
         }},
        {"clients with the agent type", [](ClientApplicationList& l, IdList& ids, NameList& names) {
             return l.getClientListByAppType(ids, names, 0, kAgent, nullptr);
         }},
        {"host names", [](ClientApplicationList& l, IdList& ids, NameList& names) {
             std::string text;
             return l.getAllClientNetHostName(0, ids, names, text, nullptr);
         }},
    };
    for (const auto& [what, read] : lists) {
        ClientApplicationList list;
        IdList ids;
        NameList names;
        EXPECT_EQ(read(list, ids, names), 0) << what << ": " << list.getErrorString();
        EXPECT_EQ(ids, expected) << what;
    }
    EXPECT_EQ(queriedIds(ClientInterfaceType), expected) << "numbered query 1";
}

}  // namespace
