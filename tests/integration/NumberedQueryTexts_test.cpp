// The texts the numbered store queries answer (QueryExecutor over the
// reference back end, loaded through the real dynamic-loading road): every
// stored text reads back byte for byte, line ends, tabs, other control
// characters and blanks at either end included; so does a text whose bytes
// are not valid UTF-8 (a text of another code page, a cut sequence), in
// every column that answers a stored text, without costing the other rows.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/Client.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/Instance.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/ykGlobalParam.h"
#include "AppMgr/QueryExecutor.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "QMMessageClasses.h"

namespace {

constexpr unsigned long kInstance = 610;

TEST(NumberedQueryTexts, StoredTextsReadBackByteForByte)
{
    tb::TempHome home("appmgr-query-texts");
    // The back end is loaded from the home directory.
    ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    tb::seedRecord(InstInterfaceType, kInstance);
    const std::vector<std::string> texts = {
        "a\r\nb", "\r", "\n", "line\n", "\ttabbed\t", "  blanks  ", "\x01 ctl \x1f", "cr\rlf\n&<>\"'",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string value = texts[i];
        Instance instance(kInstance);
        ASSERT_EQ(instance.setGenericString(("Text " + std::to_string(i)).c_str(), value, false, nullptr), 0)
            << instance.getErrorString();
    }

    // Query 2: the properties of one entity, in the order they were stored.
    QueryExecutor query;
    query.setQueryId(2);
    query.setParameters("kind", std::to_string(InstInterfaceType));
    query.setParameters("id", std::to_string(kInstance));
    App::DbQueryExecutorResp resp;
    ASSERT_EQ(query.executeQuery(resp), 0);
    DbResultSet rows = query.getDbResultSet(resp);
    std::vector<std::string> read;
    std::string value;
    for (bool more = rows.getStringValue("value", value) == 0; more; more = rows.nextDbResultSet() != nullptr) {
        ASSERT_EQ(rows.getStringValue("value", value), 0);
        read.push_back(value);
    }
    EXPECT_EQ(read, texts);
}

// The forms of stored bytes that are not valid UTF-8, beside texts that are:
// each is one row of an answer that holds all of them.
const std::vector<std::pair<const char*, std::string>> kTexts = {
    {"Latin-1", "caf\xe9"},
    {"lone 0xff", "\xff"},
    {"stray continuation byte", "\x80"},
    {"encoded surrogate", "\xed\xa0\x80"},
    {"above U+10FFFF", "\xf4\x90\x80\x80"},
    {"overlong", "\xc0\xaf"},
    {"truncated at the end", "\xe6\x97"},
    {"truncated inside", "\xf0\x9f\x98 x"},
    {"the bytes a byte reference reads as", "\xed\xb3\xa9"},
    {"a byte reference as text", "&#xDCE9;"},
    {"valid UTF-8", "Gr\xc3\xbc\xc3\x9f" "e \xe6\x97\xa5 \xf0\x9f\x98\x80"},
    {"control characters", "\x01\tx\r\n\x1f"},
    {"U+FFFE", "\xef\xbf\xbe"},
    {"end of CDATA", "]]>"},
    {"markup", "a&b<c>\"'"},
    {"mixed", "ok\xe9 \xc3\xbc \xff]]>\x01"},
};

using Rows = std::vector<std::vector<std::string>>;

// The named columns of every row of an answer.
Rows rowsOf(QueryExecutor& query, App::DbQueryExecutorResp& resp, const std::vector<std::string>& columns)
{
    Rows rows;
    DbResultSet set = query.getDbResultSet(resp);
    std::string value;
    if (set.getStringValue(columns.front(), value) != 0) return rows;  // no row
    for (DbResultSet* row = &set; row; row = row->nextDbResultSet()) {
        rows.emplace_back();
        for (const std::string& column : columns) {
            EXPECT_EQ(row->getStringValue(column, value), 0) << column;
            rows.back().push_back(value);
        }
    }
    return rows;
}

// The named columns of every row a numbered query answers; the query must
// answer, and answer the same through the back end's stored-procedure
// gateways.
Rows answerOf(int queryId, const std::vector<std::pair<std::string, std::string>>& parameters,
              const std::vector<std::string>& columns)
{
    QueryExecutor query;
    query.setQueryId(queryId);
    for (const auto& p : parameters) query.setParameters(p.first, p.second);
    App::DbQueryExecutorResp resp;
    EXPECT_EQ(query.executeQuery(resp), 0) << "query " << queryId;
    const Rows rows = rowsOf(query, resp, columns);

    constexpr unsigned long kStoreQueryMessage = 514344353UL;
    std::string request;
    EXPECT_EQ(query.getAppQueryStruct().serialize(request, false), 0);
    auto adapters = tb::iface<AdaptersInterface>();
    for (bool set : {false, true}) {
        std::string answer, err;
        EXPECT_EQ(set ? adapters->executeSetStoredProcedure(kStoreQueryMessage, request, answer, err, nullptr)
                      : adapters->executeGetStoredProcedure(kStoreQueryMessage, request, answer, err, nullptr),
                  0)
            << err;
        App::DbQueryExecutorResp same;
        EXPECT_EQ(same.unserialize(answer), 0) << "query " << queryId;
        EXPECT_EQ(rowsOf(query, same, columns), rows) << "query " << queryId;
    }
    return rows;
}

// Numbered like "07 " so that the name order is the table's.
std::string numbered(size_t i, const std::string& text)
{
    return std::string(1, static_cast<char>('0' + i / 10)) + static_cast<char>('0' + i % 10) + " " + text;
}

TEST(NumberedQueryTexts, TextsThatAreNotUtf8ReadBackByteForByteThroughEveryQuery)
{
    tb::TempHome home("appmgr-query-bytes");
    ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);

    // Stored through the library: clients (name and host), the client's
    // properties (name and value), global parameters (name and value), the
    // nodes of the first client (subclient names) and the content of one
    // subclient.
    Rows clients, props, params, subclients, content, nodes;
    std::vector<unsigned long> clientIds;
    for (size_t i = 0; i < kTexts.size(); ++i) {
        const std::string& text = kTexts[i].second;
        YKClient client(0UL);
        client.setName("c" + numbered(i, text));
        client.setNetworkHostname("h" + numbered(i, text));
        ASSERT_EQ(client.create(nullptr), 0) << kTexts[i].first << ": " << client.getErrorString();
        unsigned long id = 0;
        ASSERT_EQ(client.getClientId(id, nullptr), 0);
        clientIds.push_back(id);
        clients.push_back({std::to_string(id), "c" + numbered(i, text), "h" + numbered(i, text)});
    }
    const unsigned long holder = clientIds.front();
    ClientProperties cp(holder);
    YKGlobalParam gp;
    unsigned long backupSet = 0, subclient = 0;
    BackupContent items;
    for (size_t i = 0; i < kTexts.size(); ++i) {
        const std::string& text = kTexts[i].second;
        ASSERT_EQ(cp.setStringProperty("p" + numbered(i, text), text, nullptr), 0)
            << kTexts[i].first << ": " << cp.getErrorString();
        props.push_back({"p" + numbered(i, text), text});
        ASSERT_EQ(gp.set("g" + numbered(i, text), text, nullptr), 0) << kTexts[i].first;
        params.push_back({"g" + numbered(i, text), text});
        ApplicationId node(2, holder, 58, "inst", "set", "s" + numbered(i, text));
        ASSERT_EQ(node.createApplicationId(nullptr), 0) << kTexts[i].first << ": " << node.getErrorString();
        const AppIdInfo made = *node.getAppIdInfo();
        backupSet = made.backupSetId;
        if (subclient == 0) subclient = made.subclientId;
        subclients.push_back({std::to_string(made.subclientId), "s" + numbered(i, text)});
        nodes.push_back({std::to_string(made.appId), std::to_string(made.subclientId)});
        items.addToContent("/" + numbered(i, text));
        content.push_back({"/" + numbered(i, text)});
    }
    SubclientConf sc(subclient);
    ASSERT_EQ(sc.updateFiles(items, BackupContent(), nullptr), 0) << sc.getErrorString();

    // Each query answers every row, each text as stored.
    EXPECT_EQ(answerOf(1, {{"kind", std::to_string(ClientInterfaceType)}}, {"id", "name", "host"}), clients);
    EXPECT_EQ(answerOf(2, {{"kind", std::to_string(ClientInterfaceType)}, {"id", std::to_string(holder)}},
                       {"name", "value"}),
              props);
    EXPECT_EQ(answerOf(3, {}, {"name", "value"}), params);
    EXPECT_EQ(answerOf(4, {{"kind", std::to_string(BSInterfaceType)}, {"id", std::to_string(backupSet)}},
                       {"id", "name"}),
              subclients);
    EXPECT_EQ(answerOf(5, {{"kind", std::to_string(SCInterfaceType)}, {"id", std::to_string(subclient)}, {"type", "1"}},
                       {"text"}),
              content);
    EXPECT_EQ(answerOf(6, {{"client", std::to_string(holder)}}, {"appId", "subclientId"}), nodes);
}

}  // namespace
