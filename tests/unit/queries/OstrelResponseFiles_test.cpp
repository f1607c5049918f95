// Stored versions of a node's Ostrel response file.
#include <gtest/gtest.h>

#include <ctime>

#include "AppMgr/Client.h"
#include "AppMgr/ExtendedProperties.h"
#include "ExtendedStore.h"

namespace {

// Tests how ExtendedProperties keeps versions of a node's Ostrel response file as type-127
// extended properties named by their decimal store time, and how fetching a version refreshes its
// client entries. Writes are counted as adapter operation 97 calls, and collection of the stored
// properties is operation 96. Client name and GUID come from ClientInterface operation 2, which
// serveClient scripts. responseFile builds XML with one client entry per id; clientsOf and field
// read it back, and all three must use the same numeric tags and positions.
void* const kCtx = reinterpret_cast<void*>(0xe9);
constexpr unsigned long kClient = 31;

// A response file with one client entry per id.
std::string responseFile(std::initializer_list<long long> clientIds, const std::string& secret = "")
{
    ResponseFile::ResponseFileBean bean;
    std::vector<QMMessageBase> entries;
    for (long long id : clientIds) {
        ResponseFile::ClientInfo entry;
        QMMessageBase& client = entry.getObjectAccessor(false, true, 1, 1, 562219833u, 1242059u, 18, 4);
        client.setint64(0, 0, id, 305124270u, 2438726u);
        // The name starts as "stale" so that replacement by the refresh shows up at field index 1.
        client.setstring(1, 1, "stale", 305124270u, 11732214u);
        entries.push_back(entry);
    }
    bean.setlistobject(7, 13, entries, 562186957u, 4949512u);
    if (!secret.empty()) bean.setstring(2, 2, secret, 562186957u, 777u);
    std::string xml;
    EXPECT_EQ(bean.serialize(xml), 0);
    return xml;
}

class OstrelResponseFileTest : public tb::ExtendedStoreTest {
protected:
    void serveClient(const std::string& name, const std::string& guid, int status = 0)
    {
        // Every lookup answers with the same client id, name and GUID and the given status,
        // whichever id is asked for.
        backend().on<ClientInterface, 2>([=](_AppClientInfo* rec, ClientPlatformInfo*, std::string&, void*) {
            rec->clientId = kClient;
            rec->clientName = name;
            rec->GUID = guid;
            return status;
        });
    }
    static std::vector<QMMessageBase> clientsOf(const std::string& xml)
    {
        ResponseFile::ResponseFileBean bean;
        EXPECT_EQ(bean.unserialize(xml), 0);
        return bean.getlistobject(7, 13, 562186957u, 4949512u, false);
    }
    static std::string field(QMMessageBase& entry, int index, int position, std::uint32_t tag)
    {
        QMMessageBase& client = entry.getObjectAccessor(false, false, 1, 1, 562219833u, 1242059u, 18, 4);
        return client.getstring(index, position, 305124270u, tag);
    }
};

TEST_F(OstrelResponseFileTest, StoresANewVersionOnlyWhenTheTextChanges)
{
    ExtendedProperties ext(kClient);
    unsigned long time = 0;
    const unsigned long before = static_cast<unsigned long>(std::time(nullptr));
    // The stored name is the time handed back, and that time is at least the clock reading taken
    // before the call.
    EXPECT_EQ(ext.setOstrelResponseFile("<a/>", time, kCtx), 0);
    EXPECT_GE(time, before);
    ASSERT_EQ(store.props().size(), 1u);
    EXPECT_EQ(store.props()[0].name, std::to_string(time));
    EXPECT_EQ(store.props()[0].type, 127u);

    // Renaming the only version makes it look older. Saving the same text must then return that
    // version's time instead of writing.
    store.props()[0].name = "1000";  // stored earlier
    ExtendedProperties again(kClient);
    EXPECT_EQ(again.setOstrelResponseFile("<a/>", time, kCtx), 0);
    EXPECT_EQ(time, 1000u);
    EXPECT_EQ(calls<97>().size(), 1u);

    // The overload without a time follows the same rule. <b/> differs from the latest version, and
    // then <a/> differs from <b/>, so both are written.
    EXPECT_EQ(again.setOstrelResponseFile("<b/>", kCtx), 0);
    EXPECT_EQ(again.setOstrelResponseFile("<a/>", kCtx), 0);
    EXPECT_EQ(calls<97>().size(), 3u);  // only the latest version is compared
}

TEST_F(OstrelResponseFileTest, EmptyTextOnANodeWithoutVersionsWritesNothing)
{
    ExtendedProperties ext(kClient);
    // With no properties at all, empty text returns YK_DB_NODATA; with only a type-1 property it
    // returns 0. Neither case writes.
    EXPECT_EQ(ext.setOstrelResponseFile("", kCtx), YK_DB_NODATA);
    EXPECT_TRUE(calls<97>().empty());
    store.put("Data Classifier Query", 1, "q");
    ExtendedProperties other(kClient);
    EXPECT_EQ(other.setOstrelResponseFile("", kCtx), 0);
    EXPECT_TRUE(calls<97>().empty());
}

TEST_F(OstrelResponseFileTest, ListsTimesAndTextsInStoredOrder)
{
    store.put("2000", 127, "<two/>");
    store.put("Data Classifier Query", 1, "q");
    store.put("1000", 127, "<one/>");
    // Type-127 entries become versions in stored order. The type-1 entry is skipped, and a
    // non-numeric name yields time 0.
    store.put("name", 127, "<zero/>");
    ExtendedProperties ext(kClient);
    std::list<unsigned long> times{7};
    // Times are appended to the caller's list, so the existing 7 stays first.
    EXPECT_EQ(ext.getOstrelResponseFileTimes(times, kCtx), 0);
    EXPECT_EQ(times, (std::list<unsigned long>{7, 2000, 1000, 0}));
    std::list<unsigned long> t;
    std::list<std::string> files;
    EXPECT_EQ(ext.getAllOstrelResponseFilesAndTimes(t, files, kCtx), 0);
    EXPECT_EQ(t, (std::list<unsigned long>{2000, 1000, 0}));
    EXPECT_EQ(files, (std::list<std::string>{"<two/>", "<one/>", "<zero/>"}));

    restart();
    store.put("a", 1, "1");
    // A failing collection returns that operation's status and appends nothing.
    backend().answer<AdaptersInterface, 96>(0x1234);
    ExtendedProperties failing(kClient);
    times.clear();
    EXPECT_EQ(failing.getOstrelResponseFileTimes(times, kCtx), 0x1234);
    EXPECT_TRUE(times.empty());
}

TEST_F(OstrelResponseFileTest, FetchRefreshesEveryClientEntry)
{
    serveClient("node-client", "GUID-31");
    store.put("1000", 127, responseFile({5, 6}));
    ExtendedProperties ext(kClient);
    std::string xml;
    EXPECT_EQ(ext.getOstrelResponseFileByTime(1000, xml, kCtx), 0);
    auto clients = clientsOf(xml);
    ASSERT_EQ(clients.size(), 2u);
    // Both entries receive the looked-up name at index 1 and the GUID at index 4.
    for (QMMessageBase& entry : clients) {
        EXPECT_EQ(field(entry, 1, 1, 11732214u), "node-client");
        EXPECT_EQ(field(entry, 4, 10, 11510996u), "GUID-31");
    }
}

TEST_F(OstrelResponseFileTest, UnknownTimeRefreshesTheCallersText)
{
    serveClient("node-client", "GUID-31");
    store.put("1000", 127, responseFile({5}));
    ExtendedProperties ext(kClient);
    std::string xml = responseFile({});
    // 4242 matches no stored version, so the caller's own text is parsed and refreshed. A text
    // with no entries comes back still parseable.
    EXPECT_EQ(ext.getOstrelResponseFileByTime(4242, xml, kCtx), 0);
    EXPECT_TRUE(clientsOf(xml).empty());
    EXPECT_TRUE(ResponseFile::ResponseFileBean().unserialize(xml) == 0);

    // A text that does not parse: the parse status, the text unchanged and
    // only its length logged.
    std::string bad = "<not closed password=\"s3cr3t\"";
    const std::string original = bad;
    EXPECT_NE(ext.getOstrelResponseFileByTime(4242, bad, kCtx), 0);
    EXPECT_EQ(bad, original);
    const std::string log = logText();
    EXPECT_NE(log.find("Error"), std::string::npos);
    EXPECT_NE(log.find(std::to_string(original.size())), std::string::npos);
    EXPECT_EQ(log.find("s3cr3t"), std::string::npos);
}

TEST_F(OstrelResponseFileTest, FailedCollectionReturnsWithTheTextUnchanged)
{
    store.put("1000", 127, "<stored/>");
    backend().answer<AdaptersInterface, 96>(0x1234, "down");
    ExtendedProperties ext(kClient);
    std::string xml = responseFile({5});
    const std::string original = xml;
    // Collection fails before any version is chosen, so no client lookup happens and the caller's
    // text is kept.
    EXPECT_EQ(ext.getOstrelResponseFileByTime(1000, xml, kCtx), 0x1234);
    EXPECT_EQ(xml, original);
    EXPECT_EQ(ext.getStatus(), 0x1234);
    EXPECT_TRUE((backend().calls<ClientInterface, 2>().empty()));
}

TEST_F(OstrelResponseFileTest, NoVersionsStillParsesTheCallersText)
{
    serveClient("c", "g");
    ExtendedProperties ext(kClient);
    std::string xml = responseFile({5});
    // With no stored versions at all, the caller's text is refreshed just as for an unknown time.
    EXPECT_EQ(ext.getOstrelResponseFileByTime(1000, xml, kCtx), 0);
    auto clients = clientsOf(xml);
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(field(clients[0], 1, 1, 11732214u), "c");
}

TEST_F(OstrelResponseFileTest, FailedClientLookupKeepsTheStoredVersion)
{
    serveClient("c", "g", 0x7777);
    const std::string stored = responseFile({5, 6}, "hunter2");
    store.put("1000", 127, stored);
    ExtendedProperties ext(kClient);
    std::string xml;
    // A failed lookup stops the refresh: the stored version comes back as stored and the status is
    // kept. The log names the first entry's client id but holds none of the stored text.
    EXPECT_EQ(ext.getOstrelResponseFileByTime(1000, xml, kCtx), 0x7777);
    EXPECT_EQ(xml, stored);
    EXPECT_EQ(ext.getStatus(), 0x7777);
    EXPECT_NE(logText().find("while fetching GUID for clientId 5"), std::string::npos);
    EXPECT_EQ(logText().find("hunter2"), std::string::npos);
}

}  // namespace
