// The client caching question: the request message, the answer's flag and
// the failures of each step.
#include <cstdint>

#include <gtest/gtest.h>

#include "AppMgr/ClientGroupSettings.h"
#include "QMMessageClasses.h"
#include "ComponentFixture.h"

namespace {

// An opaque context pointer that is only compared by identity, to show the call hands the caller's
// context through to the gateway unchanged.
void* const kCtx = reinterpret_cast<void*>(0xc2);
constexpr std::uint32_t kRequestTag = 505670259;
constexpr std::uint32_t kClientEntityTag = 305124270;

// What a request carried.
struct Sent {
    std::int64_t clientId = 0;
    std::string clientName;
};
// Parses a captured request with the same message class the component uses, then reads the client
// entity's id and name, so the test checks the fields as a reader sees them rather than matching
// raw XML text.
Sent parseRequest(const std::string& xml)
{
    App::GetCachingParameters m;
    // A request that does not parse fails the test here, and the XML is printed with the failure.
    EXPECT_EQ(m.unserialize(xml), 0) << xml;
    QMMessageBase& client = m.getObjectAccessor(false, false, 1, 1, kRequestTag, 1242059, 18, 4);
    return Sent{client.getint64(0, kClientEntityTag, 2438726), client.getstring(1, 1, kClientEntityTag, 11732214)};
}

// An answer with the flag (or without it).
std::string answer(bool withFlag, std::int64_t flag)
{
    App::GetCachingParameters m;
    // Without the flag, a different field is set so that the answer is still a well-formed,
    // non-empty message that simply lacks the flag.
    if (withFlag) m.setint64(2, 2, flag, kRequestTag, 15513178);
    else m.setstring(3, 3, "other", kRequestTag, 77);
    std::string xml;
    EXPECT_EQ(m.serialize(xml, false), 0);
    return xml;
}

class ClientCachingRequestTest : public tb::ComponentTest {
protected:
    // The gateway answers with text; the request arrives apart from it.
    void serveAnswer(const std::string& text)
    {
        // Registers a handler for adapters operation 122. The response buffer must arrive empty,
        // so the text assigned here is the whole answer the component parses.
        backend().on<AdaptersInterface, 122>([text](unsigned long, const std::string& request,
                                                     std::string& response, std::string&, void*) {
            EXPECT_FALSE(request.empty());
            EXPECT_TRUE(response.empty());
            response = text;
        });
    }
    // Every recorded operation-122 call since the last reset. Each test expects one request per
    // query.
    std::vector<tb::Call> sent() { return backend().calls<AdaptersInterface, 122>(); }
};

TEST_F(ClientCachingRequestTest, AnswerFlagDecides)
{
    struct Case {
        bool withFlag;
        std::int64_t flag;
        bool enabled;
    };
    // Flags 5 and 1 both enable caching, so any non-zero value counts as on. A zero flag and a
    // missing flag both leave caching off.
    const Case cases[] = {{true, 5, true}, {true, 1, true}, {true, 0, false}, {false, 0, false}};
    for (const Case& c : cases) {
        backend().reset();
        serveAnswer(answer(c.withFlag, c.flag));
        ClientGroupCachingParams params(3);
        // The output starts as the opposite of the expected result, so a pass proves the call
        // wrote it.
        bool enabled = !c.enabled;
        EXPECT_EQ(params.isCachingEnabledOnClient(enabled, 12, "client12", kCtx), 0);
        EXPECT_EQ(enabled, c.enabled) << c.flag;
        auto calls = sent();
        ASSERT_EQ(calls.size(), 1u);
        // The first argument equals kRequestTag.
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 505670259UL);
        EXPECT_EQ(calls[0].ctx, kCtx);
        // The request goes through the database-writer fetch of the interface.
        EXPECT_TRUE(calls[0].isDbWriterAPI);
        Sent s = parseRequest(calls[0].arg<std::string>(1));
        EXPECT_EQ(s.clientId, 12);
        EXPECT_EQ(s.clientName, "client12");
    }
}

TEST_F(ClientCachingRequestTest, ClientIdTravelsWhole)
{
    // The id is not cut to 32 bits: ids that share their low half stay apart.
    const std::uint64_t ids[] = {0, 1, 0x1'0000'0001ULL, 0xFFFF'FFFFULL, 0x8000'0000'0000'0002ULL};
    for (std::uint64_t id : ids) {
        backend().reset();
        serveAnswer(answer(true, 1));
        ClientGroupCachingParams params;
        bool enabled = false;
        EXPECT_EQ(params.isCachingEnabledOnClient(enabled, id, "named", kCtx), 0);
        ASSERT_EQ(sent().size(), 1u);
        Sent s = parseRequest(sent()[0].arg<std::string>(1));
        // The id is read back as int64 and cast to uint64, so the 0x8000…0002 case compares equal
        // bit for bit.
        EXPECT_EQ(static_cast<std::uint64_t>(s.clientId), id);
        EXPECT_EQ(s.clientName, "named");
    }
}

TEST_F(ClientCachingRequestTest, ClientNameIsAFieldNotMarkup)
{
    serveAnswer(answer(true, 1));
    // The name holds every XML special character plus a closing tag and an element, to show the
    // name is escaped as data.
    const std::string name = "a<b>&\"c'</Name><injected/>";
    ClientGroupCachingParams params;
    bool enabled = false;
    EXPECT_EQ(params.isCachingEnabledOnClient(enabled, 0, name, kCtx), 0);
    ASSERT_EQ(sent().size(), 1u);
    const std::string xml = sent()[0].arg<std::string>(1);
    for (const char* escaped : {"&lt;", "&gt;", "&amp;", "&quot;", "&apos;"})
        EXPECT_NE(xml.find(escaped), std::string::npos) << escaped << " in " << xml;
    EXPECT_EQ(xml.find("<injected"), std::string::npos);
    EXPECT_EQ(parseRequest(xml).clientName, name);
}

TEST_F(ClientCachingRequestTest, MissingClientIsRefusedWithoutARequest)
{
    ClientGroupCachingParams params;
    bool enabled = true;
    // An id of 0 with an empty name is refused with status 1. The output keeps its old value and
    // no gateway call is made.
    EXPECT_EQ(params.isCachingEnabledOnClient(enabled, 0, "", kCtx), 1);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(backend().calls().empty());
    EXPECT_NE(logText().find("Invalid Input, both clientId and client name are missing"), std::string::npos);
}

TEST_F(ClientCachingRequestTest, FailuresKeepTheAnswerUntouched)
{
    // The gateway fails: its status, logged with the request.
    backend().answer<AdaptersInterface, 122>(0x4444, "server busy");
    ClientGroupCachingParams params(2);
    bool enabled = true;
    // The gateway's own status comes back unchanged, and the caller's flag is not touched.
    EXPECT_EQ(params.isCachingEnabledOnClient(enabled, 9, "c9", kCtx), 0x4444);
    EXPECT_TRUE(enabled);
    EXPECT_NE(logText().find("Failed to execute App::Tag_GetCachingParameters. Input XML ["), std::string::npos);

    // No interface: the gateway's status, no repeat.
    backend().reset();
    backend().serve(AdaptersInterfaceType, false);
    // When the interface cannot be fetched, its failure status is returned as is.
    EXPECT_EQ(params.isCachingEnabledOnClient(enabled, 9, "c9", kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(enabled);

    // The answer does not parse.
    backend().reset();
    serveAnswer("<not a message");
    // Only a non-zero status is required here; the exact code is left open.
    int rc = params.isCachingEnabledOnClient(enabled, 9, "c9", kCtx);
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(enabled);
    EXPECT_NE(logText().find("Unable to unserialize response XML to get caching parameters"), std::string::npos);
}

TEST_F(ClientCachingRequestTest, ObjectStateIsNeitherReadNorChanged)
{
    // Puts a failure into the object's status through a different operation first.
    ClientGroupCachingParams params(2);
    backend().answer<AdaptersInterface, 111>(0x1234, "earlier failure");
    uint64_t v = 0;
    EXPECT_EQ(params.getClientSideCaching(v, kCtx), 0x1234);
    backend().reset();
    serveAnswer(answer(true, 1));
    bool enabled = false;
    EXPECT_EQ(params.isCachingEnabledOnClient(enabled, 9, "c9", kCtx), 0);
    EXPECT_TRUE(enabled);
    // A later successful query neither clears nor replaces the object's stored status and text.
    EXPECT_EQ(params.getStatus(), 0x1234);
    EXPECT_EQ(params.getErrorString(), "earlier failure");
}

}  // namespace
