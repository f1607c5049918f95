// Numbered database queries through the XML handler and the result set
// that walks their rows, against the scriptable back end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppMgr/QueryExecutor.h"
#include "ServiceFixture.h"
#include "foundation/LogMask.h"

namespace {

// Expected as the handler's second argument and as the tag of the request fields.
constexpr std::uint32_t kReqTag = 514344353u;
constexpr std::uint32_t kParamTag = 503770299u;
constexpr std::uint32_t kRespTag = 509636397u;

// An answer with these columns (none: no column list) and rows.
App::DbQueryExecutorResp answerOf(const std::vector<std::string>* columns,
                                  const std::vector<std::vector<std::string>>& rows)
{
    // An empty rows vector means no row list is created, unlike an empty column list, which is
    // still created when columns is non-null.
    App::DbQueryExecutorResp resp;
    if (columns) {
        auto& list = resp.getlistobject(1, 1, kRespTag, 10196957u, true);
        for (const std::string& name : *columns) {
            App::ColDesc column;
            column.setstring(1, 1, name, column.getTagID(), 8267521u);
            list.push_back(column);
        }
    }
    if (!rows.empty()) {
        auto& list = resp.getlistobject(2, 2, kRespTag, 3506649u, true);
        for (const auto& values : rows) {
            App::RowValues row;
            // Each row is one string list, whose values match the columns by position.
            row.setliststring(1, 1, values, row.getTagID(), 3605528u);
            list.push_back(row);
        }
    }
    return resp;
}

class QueryExecutorTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        logEverything();
    }
    // The handler answers with resp (or the raw text) and status.
    void answer(const App::DbQueryExecutorResp& resp) { answerText(xmlOf(resp)); }
    // Hands the answer text, status and error text to the shared handler script, which records
    // each request here.
    void answerText(std::string text, int status = 0, std::string err = {})
    {
        answerHandler(std::move(text), status, std::move(err), requests);
    }
    static std::string xmlOf(const QMMessageBase& m)
    {
        std::string xml;
        EXPECT_EQ(m.serialize(xml, false), 0);
        return xml;
    }
    std::vector<std::string> requests;
};

// Parameters are sent in call order with nothing merged or dropped: the repeated name "client"
// stays twice, and the empty value for "from" still makes an entry.
TEST_F(QueryExecutorTest, TheRequestCarriesTheIdAndEveryParameterInCallOrder)
{
    const std::vector<std::string> columns{"Name"};
    answer(answerOf(&columns, {{"x"}}));
    QueryExecutor query;
    query.setQueryId(-5);
    query.setParameters("client", "7");
    query.setParameters("client", "8");
    query.setParameters("from", "");
    App::DbQueryExecutorResp resp;
    EXPECT_EQ(query.executeQuery(resp), 0);

    auto calls = backend().calls<AdaptersInterface, 140>();
    ASSERT_EQ(calls.size(), 1u);
    // The first handler argument for a query is 1, and the second is the request tag.
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(1), kReqTag);
    App::DbQueryExecutorReq sent;
    ASSERT_EQ(sent.unserialize(requests.at(0)), 0);
    EXPECT_EQ(sent.getint64(1, kReqTag, 7750642u), -5);  // sign-extended
    auto& params = sent.getlistobject(2, 2, kReqTag, 16148236u, false);
    ASSERT_EQ(params.size(), 3u);
    const char* const expected[][2] = {{"client", "7"}, {"client", "8"}, {"from", ""}};
    for (std::size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(params[i].getstring(1, 1, kParamTag, 27389u), expected[i][0]);
        // The parameter value is read at field 2 with the second id 5.
        EXPECT_EQ(params[i].getstring(2, 5, kParamTag, 8236863u), expected[i][1]);
    }
    // The object's own status and text are not touched.
    EXPECT_EQ(query.getStatus(), 0);
    EXPECT_EQ(query.getErrorString(), "");
}

// A handler failure, text that does not decode, and text of another message class (refused as in
// the catalogue test) each return 1. None of them sets the object's status or error string; they
// only write to the log.
TEST_F(QueryExecutorTest, EveryFailureGivesOneAndIsLogged)
{
    struct Case {
        const char* what;
        std::string text;
        int status;
        const char* logged;
    };
    const Case cases[] = {
        {"handler fails", "<ignored/>", 0x7001, "Error [no database] while processing request /n[<"},
        {"answer does not decode", "<broken", 0, "Error in unserializing App::QueryStructResp."},
        {"answer of another kind", xmlOf(App::GenericResp()), 0, "Error in unserializing App::QueryStructResp."},
    };
    QueryExecutor query;
    query.setQueryId(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerText(c.text, c.status, "no database");
        const std::size_t before = logText().size();
        App::DbQueryExecutorResp resp;
        EXPECT_EQ(query.executeQuery(resp), 1);
        EXPECT_NE(logText().substr(before).find(c.logged), std::string::npos);
        EXPECT_EQ(query.getStatus(), 0);
        EXPECT_EQ(query.getErrorString(), "");
    }
    // The request was kept as built: it can be sent again.
    const std::vector<std::string> columns{"id"};
    answer(answerOf(&columns, {{"1"}}));
    App::DbQueryExecutorResp resp;
    EXPECT_EQ(query.executeQuery(resp), 0);
    App::DbQueryExecutorReq sent;
    ASSERT_EQ(sent.unserialize(requests.back()), 0);
    EXPECT_EQ(sent.getint64(1, kReqTag, 7750642u), 3);
}

// An answer of names and values (global parameters, an entity's properties)
// shows in the log with the value of every secret name masked; the caller
// gets the values as answered.
TEST_F(QueryExecutorTest, TheLoggedAnswerMasksTheValuesOfSecretNames)
{
    struct Case {
        const char* what;
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::string> hidden;  // never in the log
        std::vector<std::string> shown;   // in the log
    };
    // Name and value columns are found regardless of case ("Name", "VALUE"). Every column named
    // value is masked, and a name without a value column masks nothing. JobStreamLimit's value 10
    // stays visible in the log.
    const Case cases[] = {
        {"global parameters",
         {"name", "value"},
         {{"SmtpPassword", "smtp-S3cr3t"}, {"JobStreamLimit", "10"}, {"apiToken", "tok-S3cr3t"}},
         {"smtp-S3cr3t", "tok-S3cr3t"},
         {"SmtpPassword", "JobStreamLimit", "<str>10</str>", "apiToken"}},
        {"entity properties, columns in another case",
         {"Name", "type", "VALUE"},
         {{"Secret Key", "1", "key-S3cr3t"}, {"Host", "1", "host.example"}},
         {"key-S3cr3t"},
         {"Secret Key", "host.example"}},
        {"a second value column",
         {"name", "value", "value"},
         {{"dbPasswd", "first-S3cr3t", "second-S3cr3t"}},
         {"first-S3cr3t", "second-S3cr3t"},
         {"dbPasswd"}},
        {"no value column",
         {"name", "guid"},
         {{"Password Vault", "GUID-1"}},
         {},
         {"Password Vault", "GUID-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer(answerOf(&c.columns, c.rows));
        // The debug level is raised before the query so the answer is written to the log, which
        // the next assert needs.
        EvDebug::setDebugLevel(7);
        const std::size_t before = logText().size();
        QueryExecutor query;
        query.setQueryId(3);
        App::DbQueryExecutorResp resp;
        ASSERT_EQ(query.executeQuery(resp), 0);
        const std::string log = logText().substr(before);
        ASSERT_NE(log.find("Response: /n["), std::string::npos) << log;
        for (const std::string& secret : c.hidden) EXPECT_EQ(log.find(secret), std::string::npos) << log;
        for (const std::string& text : c.shown) EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
        // The mask marker appears exactly when some value was hidden, so nothing is masked without
        // need.
        EXPECT_EQ(log.find(ykservice::kMaskedXmlValue) != std::string::npos, !c.hidden.empty()) << log;
        // The answer itself is not masked.
        DbResultSet set = query.getDbResultSet(resp);
        std::string value;
        ASSERT_EQ(set.getStringValue(c.columns.back(), value), 0);
        EXPECT_EQ(value, c.rows.front().back());
    }
}

// "id" and "ID" are the same name here, so the later column wins and "id" reads "second". ToUpper
// changes only ASCII letters, so "größe" and "GRößE" both become "GRößE" and match.
TEST_F(QueryExecutorTest, ColumnsMatchWithoutRegardToCaseAndTheLaterOfEqualNamesWins)
{
    const std::vector<std::string> columns{"Name", "id", "ID", "größe"};
    App::DbQueryExecutorResp resp = answerOf(&columns, {{"Mixed Case", "first", "second", "big"}});
    QueryExecutor query;
    DbResultSet set = query.getDbResultSet(resp);
    struct Case {
        const char* column;
        int status;
        const char* value;
    };
    const Case cases[] = {
        {"NAME", 0, "Mixed Case"}, {"name", 0, "Mixed Case"}, {"nAmE", 0, "Mixed Case"},
        {"id", 0, "second"},       {"Id", 0, "second"},       {"GRößE", 0, "big"},
        {"missing", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        std::string value = "old";
        // A missing column returns 1 and clears the value to "", rather than leaving "old".
        EXPECT_EQ(set.getStringValue(c.column, value), c.status);
        EXPECT_EQ(value, c.value);  // the stored value keeps its case
    }
    EXPECT_NE(logText().find("The Column Name [missing] does not match the columns in the list, iRet [1]"),
              std::string::npos);
}

// The cursor starts on the first row without a call. nextDbResultSet returns the set itself while
// a row remains and nullptr after the last. Once ended, string reads fail and give "", while int
// reads fail and leave the number untouched.
TEST_F(QueryExecutorTest, RowsAreWalkedFromTheFirstWithoutAMove)
{
    const std::vector<std::string> columns{"n"};
    App::DbQueryExecutorResp resp = answerOf(&columns, {{"1"}, {"2"}, {"3"}});
    QueryExecutor query;
    DbResultSet set = query.getDbResultSet(resp);
    std::vector<std::string> seen;
    std::string value;
    ASSERT_EQ(set.getStringValue("N", value), 0);
    seen.push_back(value);
    EXPECT_EQ(set.nextDbResultSet(), &set);
    ASSERT_EQ(set.getStringValue("N", value), 0);
    seen.push_back(value);
    EXPECT_EQ(set.nextDbResultSet(), &set);
    ASSERT_EQ(set.getStringValue("N", value), 0);
    seen.push_back(value);
    EXPECT_EQ(set.nextDbResultSet(), nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    // Past the last row: no value, and the walk stays ended.
    EXPECT_EQ(set.getStringValue("n", value), 1);
    EXPECT_EQ(value, "");
    EXPECT_EQ(set.nextDbResultSet(), nullptr);
    int number = 9;
    EXPECT_EQ(set.getIntValue("n", number), 1);
    EXPECT_EQ(number, 9);
}

// Whether the column list is missing, there are no rows, or the row is too short, every getter
// returns 1. A string is cleared to "", while int and float outputs keep their old values.
TEST_F(QueryExecutorTest, ValuesThatAreNotThereReadAsFailures)
{
    struct Case {
        const char* what;
        bool columnList;
        std::vector<std::vector<std::string>> rows;
    };
    const std::vector<std::string> columns{"a", "b"};
    const Case cases[] = {
        {"no column list", false, {{"1", "2"}}},
        {"no rows", true, {}},
        {"row shorter than the columns", true, {{"1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App::DbQueryExecutorResp resp = answerOf(c.columnList ? &columns : nullptr, c.rows);
        QueryExecutor query;
        DbResultSet set = query.getDbResultSet(resp);
        std::string text = "old";
        int number = 4;
        float real = 4.5f;
        EXPECT_EQ(set.getStringValue("b", text), 1);
        EXPECT_EQ(text, "");
        EXPECT_EQ(set.getIntValue("b", number), 1);
        EXPECT_EQ(number, 4);
        EXPECT_EQ(set.getFloatValue("b", real), 1);
        EXPECT_EQ(real, 4.5f);
    }
    EXPECT_NE(logText().find("The Column Name [b] does not match the columns in the list. iRet [1]"),
              std::string::npos);
}

// Numbers are taken from the leading digits of the text, and the read still returns 0. For
// example, "12abc" gives 12, "2.5" gives int 2 and float 2.5, and "" or "abc" gives 0.
TEST_F(QueryExecutorTest, NumbersAreScannedFromTheText)
{
    struct Case {
        const char* text;
        int number;
        float real;
    };
    const Case cases[] = {
        {"12", 12, 12.0f}, {"12abc", 12, 12.0f}, {"2.5", 2, 2.5f}, {"", 0, 0.0f}, {"abc", 0, 0.0f}, {"-7", -7, -7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> columns{"v"};
        App::DbQueryExecutorResp resp = answerOf(&columns, {{c.text}});
        QueryExecutor query;
        DbResultSet set = query.getDbResultSet(resp);
        int number = 99;
        float real = 99.0f;
        EXPECT_EQ(set.getIntValue("V", number), 0);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(set.getFloatValue("v", real), 0);
        EXPECT_FLOAT_EQ(real, c.real);
    }
}

// The result set keeps its own rows. Emptying and destroying the answer does not affect it, and a
// copy moves its cursor without moving the original's.
TEST_F(QueryExecutorTest, TheResultSetOutlivesTheAnswerItWasMadeFrom)
{
    const std::vector<std::string> columns{"name"};
    auto resp = std::make_unique<App::DbQueryExecutorResp>(answerOf(&columns, {{"one"}, {"two"}}));
    const std::string before = xmlOf(*resp);
    QueryExecutor query;
    DbResultSet set = query.getDbResultSet(*resp);
    EXPECT_EQ(xmlOf(*resp), before);  // the caller's answer is not changed
    resp->getlistobject(2, 2, kRespTag, 3506649u, true).clear();
    resp.reset();
    std::string value;
    EXPECT_EQ(set.getStringValue("name", value), 0);
    EXPECT_EQ(value, "one");
    DbResultSet copy = set;
    EXPECT_EQ(copy.nextDbResultSet(), &copy);
    EXPECT_EQ(copy.getStringValue("NAME", value), 0);
    EXPECT_EQ(value, "two");
    EXPECT_EQ(set.getStringValue("name", value), 0);  // the original stays on its row
    EXPECT_EQ(value, "one");
}

TEST_F(QueryExecutorTest, UpperCasingChangesOnlyTheAsciiLetters)
{
    // Only ASCII letters are raised. Digits, punctuation, spaces and bytes 0x80 or above, as in
    // the second string, are left as they are.
    EXPECT_EQ(DbResultSet::ToUpper("abc-XYZ_09 z"), "ABC-XYZ_09 Z");
    const std::string high = "caf\xc3\xa9\xff\x80";
    EXPECT_EQ(DbResultSet::ToUpper(high), "CAF\xc3\xa9\xff\x80");
}

}  // namespace
