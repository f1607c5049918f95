// The cloud-app subclients: their accessor table walked as one table by
// tb::walkRows (absence, round trip, stored name and type code), what a
// failing load or write leaves, and the accessors with logic of their own:
// dynamic content, Spanner information, the cloud connector's content test,
// the source-repository records, the GitHub subclient type and the regular
// expressions of the mailbox-style classes.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "DerivedSubclientNames.h"
#include "RowCases.h"
#include "SubclientBackend.h"

namespace {

// The unit-local names the rows use.
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"

// 0x200000051 exceeds 32 bits, so an id cut to 32 bits would reach 0x51 instead and miss every
// stored property.
constexpr unsigned long kId = 0x200000051UL;  // all 64 bits travel

// One object of every class that declares rows, over the same subclient.
struct Family {
    // All eleven classes get the same id, so rows of every class read and write one subclient.
    Family() : classes(kId, kId, kId, kId, kId, kId, kId, kId, kId, kId, kId) {}
    template <class C>
    C& as()
    {
        // std::get by type compiles only while each class appears once in the tuple.
        return std::get<C>(classes);
    }
    std::tuple<CloudAppsSubclient, OracleCloudSubclient, RDSSubclient, GoogleCloudSpannerSubclient,
               CloudConnectorSubclient, GitAppSubClient, GitHubSubclient, SalesforceSubclient, MailboxCloudSubclient,
               GoogleSubclient, OneDriveSubclient>
        classes;
};

using Table = tb::RowsByClass<Family, Subclient>;

const Table& table()
{
    // Built once on first use through a static local. The macros map the rows file onto this
    // table: Family is the entity, keys go through tb::rowKey, the context is null, and each class
    // opens its section with t.of<Class> under its own name.
    static const Table t = [] {
        Table t;
#define YK_CASE_ENTITY Family
#define YK_CASE_KEY(name) tb::rowKey(name)
#define YK_CASE_CTX nullptr
#undef YK_CASE_OUT_OF
#define YK_CASE_OUT_OF(Class) t.of<Class>(#Class)
#define YK_ROW YK_CASE
#include "AppMgr/rows/CloudAppSubclientRows.def"
#include "RowCasesEnd.h"
        return t;
    }();
    return t;
}

class CloudSubclientTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        restart();
    }
    // Empties the store and adds the single subclient record. flags goes into that record, and the
    // default-subclient test passes 0x8.
    void restart(unsigned long flags = 0)
    {
        store.clear();
        store.addSubclient({kId, "cloud subclient", "GUID-CL", flags, 0, 0, 0});
    }
    const tb::StoredProperty* stored(const std::string& key) { return store.find(kId, key); }
};

TEST_F(CloudSubclientTest, WalkEveryRow)
{
    tb::RowHarness<Family> h;
    h.restart = [this] { restart(); };
    h.make = [] { return std::make_unique<Family>(); };
    tb::rowStoreOf(h, store, kId);
    h.literalOf = tb::derivedSubclientLiteral;
    // Runs per row on top of the walker's own checks. Every row must be a plain member (slot -1);
    // getters must report a failing load, and setters must both store and report a failing write.
    // Each check starts from a fresh store so that one cannot feed the next.
    h.extra = [this](const tb::RowCase<Family>& row) {
        EXPECT_EQ(row.slot, -1) << "a plain member";
        Family f;
        // Picks the object in f that matches the row's class through the table's object map; at()
        // throws for a class the table never registered.
        Subclient& o = table().object.at(row.cls)(f);
        if (row.shape == tb::RowShape::Get) {
            restart();
            tb::rowLoadFails(row, f, store, o);
        } else if (row.shape == tb::RowShape::Set) {
            restart();
            tb::rowWriteStores(row, f, store, kId);
            restart();
            tb::rowWriteFails(row, f, store, kId, o, 1);
        }
    };
    tb::walkRows(table().rows, h);
}

// Shared keys: one stored property answers every class that reads its key.
TEST_F(CloudSubclientTest, SharedKeysReadAcrossClasses)
{
    // Setters on one class and getters on another meet on one stored key, so the value written by
    // one is what the other reads.
    EXPECT_EQ(RDSSubclient(kId).setIsAutoUpdateInstance(true, nullptr), 0);
    bool on = false;
    EXPECT_EQ(OracleCloudSubclient(kId).getAutoUpdateDBInstances(on, nullptr), 0);
    EXPECT_TRUE(on);

    EXPECT_EQ(GoogleSubclient(kId).setIsEnterprise(true, nullptr), 0);
    EXPECT_EQ(OneDriveSubclient(kId).setAutoAddNewMailboxes(true, nullptr), 0);
    bool enterprise = false, autoAdd = false;
    V2CloudAppsSubclient v2(kId);
    EXPECT_EQ(v2.getIsEnterprise(enterprise, nullptr), 0);
    EXPECT_EQ(v2.getAutoAddNewMailboxes(autoAdd, nullptr), 0);
    EXPECT_TRUE(enterprise);
    EXPECT_TRUE(autoAdd);
    EXPECT_NE(stored("Auto Add New Content"), nullptr);

    // Content written by the VM configuration class is what the Oracle class returns as its
    // content XML.
    VirtualServerSubclientConfiguration vm(kId);
    EXPECT_EQ(vm.setVMDynamicContent("<vm/>", nullptr), 0);
    std::string xml;
    EXPECT_EQ(OracleCloudSubclient(kId).getContentXML(xml, nullptr), 0);
    EXPECT_EQ(xml, "<vm/>");

    // Instance type 35 is stored as the decimal text "35" with integer type.
    EXPECT_EQ(CloudAppsSubclient(kId).setInstanceType(static_cast<App::CloudAppsInstanceType>(35), nullptr), 0);
    EXPECT_EQ(stored("Cloud Apps Instance Type")->value, "35");
    EXPECT_EQ(stored("Cloud Apps Instance Type")->type, APPMGR_PROP_INT);
    // An all-ones user count coming back unchanged shows the count is stored and read as unsigned
    // 64-bit.
    EXPECT_EQ(CloudAppsSubclient(kId).setUserCount(0xFFFFFFFFFFFFFFFFUL, nullptr), 0);
    unsigned long users = 0;
    EXPECT_EQ(CloudAppsSubclient(kId).getUserCount(users, nullptr), 0);
    EXPECT_EQ(users, 0xFFFFFFFFFFFFFFFFUL);
}

TEST_F(CloudSubclientTest, DynamicContentDefaultOnlyForTheDefaultSubclient)
{
    const std::string xml = "<App_CloudDBEntity><children type=\"17\"/></App_CloudDBEntity>";
    // Flag 0x8 makes this the default subclient, which answers a fixed XML with nothing stored.
    // With flags 0 the getter returns YK_PROP_NOT_FOUND, records it as status and keeps the
    // caller's text.
    restart(0x8);
    std::string text = "kept";
    CloudAppsSubclient def(kId);
    EXPECT_EQ(def.getDynamicContent(text, nullptr), 0);
    EXPECT_EQ(text, xml);
    restart(0);
    text = "kept";
    CloudAppsSubclient other(kId);
    EXPECT_EQ(other.getDynamicContent(text, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(other.getStatus(), YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "kept");
    // Once a value is stored, the getter returns it instead of the not-found status.
    EXPECT_EQ(other.setDynamicContent("<mine/>", nullptr), 0);
    EXPECT_EQ(CloudAppsSubclient(kId).getDynamicContent(text, nullptr), 0);
    EXPECT_EQ(text, "<mine/>");
}

TEST_F(CloudSubclientTest, SpannerInfoEmptyIsNotFound)
{
    struct Case {
        const char* what;
        const char* stored;
        const char* callerText;
        int status;
        const char* text;
        int load;  // a failing load's status, 0 for none
    };
    // The emptiness of the text decides. A result that would be empty becomes YK_CONTENT_NOT_FOUND
    // and overrides even a failed load's 0x5151. When the caller's text is kept non-empty, the
    // underlying status (not found or the load error) comes back unchanged.
    const Case cases[] = {
        {"nothing stored, empty text", nullptr, "", YK_CONTENT_NOT_FOUND, "", 0},
        {"nothing stored, caller's text", nullptr, "mine", YK_PROP_NOT_FOUND, "mine", 0},
        {"stored", "abc", "", 0, "abc", 0},
        {"stored empty", "", "mine", YK_CONTENT_NOT_FOUND, "", 0},
        {"failed load, empty text", nullptr, "", YK_CONTENT_NOT_FOUND, "", 0x5151},
        {"failed load, caller's text", nullptr, "mine", 0x5151, "mine", 0x5151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        if (c.stored) store.put(kId, "Google Cloud Spanner Subclient Info", APPMGR_PROP_STRING, c.stored);
        if (c.load) store.fail(5, c.load, "load failed");
        GoogleCloudSpannerSubclient o(kId);
        std::string text = c.callerText;
        EXPECT_EQ(o.getSubclientInfo(text, nullptr), c.status);
        EXPECT_EQ(o.getStatus(), c.status);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(CloudSubclientTest, CloudConnectorContentTouchesNothing)
{
    // The content test answers true without loading. The status and error string of the earlier
    // failed call stay, and the load count does not move.
    CloudConnectorSubclient o(kId);
    store.fail(5, 0x5151, "load failed");
    bool flag = true;
    EXPECT_EQ(o.getAutoDiscoveryFlag(flag, nullptr), 0x5151);
    const int loadsBefore = loads();
    bool content = true;
    EXPECT_EQ(o.getContent(content, nullptr), 0);
    EXPECT_TRUE(content);
    EXPECT_EQ(o.getStatus(), 0x5151);
    EXPECT_EQ(o.getErrorString(), "load failed");
    EXPECT_EQ(loads(), loadsBefore);
}

// ---- source-repository records

App::RepositorySubclientInfo repositories(std::int64_t id, const std::vector<std::string>& names)
{
    App::RepositorySubclientInfo r;
    // A negative id leaves the id unset, and an empty name list leaves the entry list unset, so
    // the helper can build records with and without either.
    if (id >= 0) ykmsg::setNumber(r, ykmsg::kRepositoryInfoId, id);
    std::vector<QMMessageBase> entries;
    for (const std::string& n : names) {
        // Each entry is an App_Repo message carrying one name as string field 1.
        QMMessageBase e(30, 1, 1, "App_Repo");
        e.setstring(1, 1, n, 1, 2);
        entries.push_back(e);
    }
    if (!entries.empty()) ykmsg::setEntries(r, ykmsg::kRepositoryInfoEntries, entries);
    return r;
}

TEST_F(CloudSubclientTest, RecordsStoredWholeAndReadBack)
{
    GitAppSubClient git(kId);
    App::RepositorySubclientInfo empty;
    EXPECT_EQ(git.getRepositorySubClientInfo(empty, nullptr), YK_CONTENT_NOT_FOUND) << "nothing stored";

    App::RepositorySubclientInfo record = repositories(-1, {"alpha", "beta"});
    EXPECT_EQ(git.setRepositorySubClientInfo(record, nullptr), 0);
    const tb::StoredProperty* s = stored("Git App Repositories List");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->type, APPMGR_PROP_STRING);
    std::string expected;
    // The property holds exactly the record serialised with true, so re-serialising what is read
    // back must give the same text.
    ASSERT_EQ(record.serialize(expected, true), 0);
    EXPECT_EQ(s->value, expected);

    App::RepositorySubclientInfo back;
    EXPECT_EQ(GitAppSubClient(kId).getRepositorySubClientInfo(back, nullptr), 0);
    std::string again;
    ASSERT_EQ(back.serialize(again, true), 0);
    EXPECT_EQ(again, expected);

    // A record that already carries an id is not written.
    App::RepositorySubclientInfo known = repositories(7, {"gamma"});
    // A record carrying a non-zero id makes no write call and leaves the stored text as it was.
    const int writesBefore = writes();
    EXPECT_EQ(git.setRepositorySubClientInfo(known, nullptr), 0);
    EXPECT_EQ(writes(), writesBefore);
    EXPECT_EQ(stored("Git App Repositories List")->value, expected);
    // An id of 0 counts as none.
    App::RepositorySubclientInfo zero = repositories(0, {"delta"});
    EXPECT_EQ(git.setRepositorySubClientInfo(zero, nullptr), 0);
    EXPECT_NE(stored("Git App Repositories List")->value, expected);

    // After removal, a fresh object reads nothing and gets YK_CONTENT_NOT_FOUND again.
    EXPECT_EQ(git.removeRepositorySubClientInfo(nullptr), 0);
    EXPECT_EQ(GitAppSubClient(kId).getRepositorySubClientInfo(back, nullptr), YK_CONTENT_NOT_FOUND);
}

TEST_F(CloudSubclientTest, RecordFailures)
{
    struct Case {
        const char* what;
        const char* stored;  // null: nothing
        int load;
        int status;
    };
    // Absent, empty and failed-load reads all give YK_CONTENT_NOT_FOUND, with the load status not
    // passed through. Unreadable text gives the unserialise error instead.
    const Case cases[] = {
        {"absent", nullptr, 0, YK_CONTENT_NOT_FOUND},
        {"empty", "", 0, YK_CONTENT_NOT_FOUND},
        {"failed load", nullptr, 0x5151, YK_CONTENT_NOT_FOUND},
        {"not a record", "<not a record", 0, YK_MESSAGE_UNSERIALIZE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        if (c.stored) store.put(kId, "Git App Projects List", APPMGR_PROP_STRING, c.stored);
        if (c.load) store.fail(5, c.load, "load failed");
        GitAppSubClient git(kId);
        App::GitAppProjectSubclientInfo record;
        EXPECT_EQ(git.getProjectInfo(record, nullptr), c.status);
        EXPECT_EQ(git.getStatus(), c.status);
    }
    // Pins the two message-library codes so that the cases above and below compare against known
    // values.
    EXPECT_EQ(YK_MESSAGE_UNSERIALIZE_FAILED, 0xB0002);
    EXPECT_EQ(YK_MESSAGE_SERIALIZE_FAILED, 0xB0008);

    // A record nested deeper than the message library writes cannot be
    // serialised: nothing is written.
    restart();
    App::GitAppProjectSubclientInfo deep;
    QMMessageBase inner(30, 1, 1, "App_Deep");
    inner.setstring(1, 1, "leaf", 1, 2);
    // Each pass wraps the previous message one level deeper. The result is kMaxDepth + 2 levels,
    // beyond what serialisation accepts.
    for (int i = 0; i < QMMessageBase::kMaxDepth + 2; ++i) {
        QMMessageBase outer(30, 1, 1, "App_Deep");
        outer.setlistobject(1, 1, std::vector<QMMessageBase>{inner}, 1, 3);
        inner = outer;
    }
    ykmsg::setEntries(deep, ykmsg::kProjectInfoEntries, std::vector<QMMessageBase>{inner});
    GitAppSubClient git(kId);
    // The serialise failure is returned and kept as status, and the property is never created.
    EXPECT_EQ(git.setProjectInfo(deep, nullptr), YK_MESSAGE_SERIALIZE_FAILED);
    EXPECT_EQ(git.getStatus(), YK_MESSAGE_SERIALIZE_FAILED);
    EXPECT_EQ(stored("Git App Projects List"), nullptr);
}

TEST_F(CloudSubclientTest, GitHubTypeAbsentIsNotFound)
{
    GitHubSubclient o(kId);
    App::GitHubSubclientType type = App::GitHubSubclientType_User;
    // An absent type returns YK_CONTENT_NOT_FOUND and leaves the caller's value as it was.
    EXPECT_EQ(o.getGitHubSubClientType(type, nullptr), YK_CONTENT_NOT_FOUND);
    EXPECT_EQ(type, App::GitHubSubclientType_User);
    EXPECT_EQ(o.setGitHubSubClientType(App::GitHubSubclientType_Organization, nullptr), 0);
    // Organization is stored as the unsigned-long text "1".
    EXPECT_EQ(stored("GitHub Subclient Type")->value, "1");
    EXPECT_EQ(stored("GitHub Subclient Type")->type, APPMGR_PROP_ULONG);
    restart();
    // 4294967298 is 0x100000002; its low 32 bits are 2, the type expected back.
    store.put(kId, "GitHub Subclient Type", APPMGR_PROP_ULONG, "4294967298");
    EXPECT_EQ(GitHubSubclient(kId).getGitHubSubClientType(type, nullptr), 0);
    EXPECT_EQ(static_cast<int>(type), 2) << "read as 64 bits and cut to 32";
}

// ---- regular expressions

std::string regexText(const std::vector<std::string>& expressions)
{
    // Builds a Google subclient message holding the expressions and returns its serialised text.
    // The OneDrive class reads the same "Regular Expression" key, so this text can be stored for
    // it.
    App::GoogleSubclient m;
    ykmsg::setTexts(m, ykmsg::kGoogleSubclientRegexes, expressions);
    std::string text;
    EXPECT_EQ(m.serialize(text, true), 0);
    return text;
}

TEST_F(CloudSubclientTest, RegularExpressionsReplaceTheList)
{
    const std::string text = regexText({"^a.*", "b[0-9]+", "c$"});
    struct Case {
        const char* what;
        const char* stored;  // null: nothing
        int load;
        int status;  // -1: any non-zero
        std::list<std::string> list;
    };
    const std::list<std::string> old = {"old"};
    // Only a readable stored list replaces the caller's list. Absent or empty text keeps the old
    // list with status 0, text that is not a message gives a non-zero status, and a failed load
    // returns its own status; each of these keeps the old list.
    const Case cases[] = {
        {"three stored", text.c_str(), 0, 0, {"^a.*", "b[0-9]+", "c$"}},
        {"absent", nullptr, 0, 0, old},
        {"empty", "", 0, 0, old},
        {"not a message", "<oops", 0, -1, old},
        {"failed load", nullptr, 0x5151, 0x5151, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        if (c.stored) store.put(kId, "Regular Expression", APPMGR_PROP_STRING, c.stored);
        if (c.load) store.fail(5, c.load, "load failed");
        OneDriveSubclient o(kId);
        std::list<std::string> list = old;
        const int status = o.getRegularExp(list, nullptr);
        if (c.status == -1)
            EXPECT_NE(status, 0);
        else
            EXPECT_EQ(status, c.status);
        EXPECT_EQ(o.getStatus(), status);
        EXPECT_EQ(list, c.list);
        if (c.stored) {
            // The string overload returns the stored text as it is, without parsing it as a
            // message.
            std::string raw = "x";
            EXPECT_EQ(OneDriveSubclient(kId).getRegularExp(raw, nullptr), 0);
            EXPECT_EQ(raw, c.stored);
        }
    }
}

}  // namespace
