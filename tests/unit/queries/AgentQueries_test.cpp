// Agent-specific queries: the virtual orders, one table over the adapter
// operations, and the availability-group request.
#include <gtest/gtest.h>

#include "AppMgr/AgentQueries.h"
#include "AppMgr/ContentIndexEngine.h"
#include "AppMgr/OracleRacInstance.h"
#include "AdapterCases.h"
#include "EvDebug.h"
#include "QMMessageClasses.h"
#include "VirtualTable.h"

namespace {

using tq::expectArg;
using tq::onFresh;
using tq::opaque;

class AgentQueriesTest : public tb::BackendTest {};

// tableEntry gives a method's index in its class's virtual table, or -1 where it finds none. The
// base's entries come first, so each class's own virtual operations start at 5.
TEST(AgentQueriesOrder, OwnVirtualOperationsFollowTheBasesFive)
{
    using R = OracleRacInstance;
    const long rac[] = {tb::tableEntry(&R::getRacInstanceList),     tb::tableEntry(&R::setRacInstanceList),
                        tb::tableEntry(&R::removeRacInstanceList),  tb::tableEntry(&R::getRacClientInstanceId),
                        tb::tableEntry(&R::getRacInstanceInfo),
                        tb::tableEntry(&R::getPhysicalClientIdfromRACClientId)};
    // The six RAC operations must sit at entries 5 to 10 in the order listed.
    for (long i = 0; i < 6; ++i) EXPECT_EQ(rac[i], 5 + i) << "entry " << i;
    EXPECT_EQ(tb::tableEntry(&BackupsetContent::getContent), 5);
    EXPECT_EQ(tb::tableEntry(&InstanceMove::moveToClient), 5);
    EXPECT_EQ(tb::tableEntry(&GetFileSystemDefaultSCArchGrpId::getFileSystemDefaultSCArchGrpId), 5);
    EXPECT_EQ(tb::tableEntry(&MSSQLInstanceInterfaceCreate::setMSSQLInstanceList), 5);
    EXPECT_EQ(tb::tableEntry(&MSSQLInstanceInterfaceCreate::isMSSQLAGConfigured), -1);
    EXPECT_EQ(tb::tableEntry(&MSSQLAuthentication::getMSSQLAuthentication), 5);
    EXPECT_EQ(tb::tableEntry(&OutlookAddIn::getJavaGUIWebURL), -1);
    EXPECT_EQ(tb::tableEntry(&ContentIndexEngine::getCIEntityTagListBlob), -1);
}

// Wraps a typed call into an OpCase. Every invoke builds a fresh T through onFresh, which copies
// the object's error text into ot, and the caller's text is handed through as ct.
template <class T>
tq::OpCase opCase(int slot, std::function<int(T&, void*, std::string&)> op,
                  std::function<void(const tb::Call&)> args = [](const tb::Call&) {})
{
    // op is captured by value because the case is invoked after this function has returned.
    return {slot, [op](void* c, std::string& ct, std::string& ot) {
                return onFresh<T>(ot, [&](T& obj) { return op(obj, c, ct); });
            }, args};
}

TEST_F(AgentQueriesTest, EachOperationTakesItsRowsRoad)
{
    using R = OracleRacInstance;
    std::list<OracleRacInstanceInfo> members(1);
    OracleRacInstanceInfo info;
    std::string text, blob, url, t1, t2, guid;
    std::wstring wide = L"w";
    unsigned long out1 = 0, out2 = 0;
    long signedOut = 0;
    std::list<long> values;
    int value = 0;
    // Within each case the arguments differ, so a check at index i fails if the operation swaps or
    // reorders what it forwards.
    std::vector<tq::OpCase> cases = {
        opCase<R>(70, [&](R& r, void* c, std::string&) { return r.getRacInstanceList(70, members, c); },
                  [](const tb::Call& c) { expectArg(c, 0, 70UL); }),
        opCase<R>(71, [&](R& r, void* c, std::string&) { return r.setRacInstanceList(members, c); }),
        opCase<R>(72, [&](R& r, void* c, std::string&) { return r.removeRacInstanceList(members, c); }),
        opCase<R>(73, [&](R& r, void* c, std::string&) {
            // text is set inside the call, so the back end receives "rac" as argument 2 on both
            // runs of the loop.
            text = "rac";
            return r.getRacClientInstanceId(7, 8, text, out1, out2, values, c);
        }, [](const tb::Call& c) { expectArg(c, 0, 7UL); expectArg(c, 1, 8UL); expectArg(c, 2, std::string("rac")); }),
        opCase<R>(139, [&](R& r, void* c, std::string&) { return r.getRacInstanceInfo(3, 4, info, c); },
                  [](const tb::Call& c) { expectArg(c, 0, 3UL); expectArg(c, 1, 4UL); }),
        opCase<R>(147, [&](R& r, void* c, std::string& ct) {
            // Row 147 takes the caller's text, so ct is passed where the operation wants its error
            // string.
            return r.getPhysicalClientIdfromRACClientId(11, -2, out1, ct, c);
        }, [](const tb::Call& c) { expectArg(c, 0, 11UL); expectArg(c, 1, -2); }),
        opCase<BackupsetContent>(100, [&](BackupsetContent& b, void* c, std::string&) {
            return b.getContent(9, static_cast<YK_FILTERS_TYPES>(2), opaque<std::list<SubclientContentInfo>>(), c);
        }, [](const tb::Call& c) { expectArg(c, 0, 9UL); expectArg(c, 1, static_cast<YK_FILTERS_TYPES>(2)); }),
        opCase<InstanceMove>(102, [&](InstanceMove& m, void* c, std::string&) {
            return m.moveToClient("a", "b", "c", 5, signedOut, text, c);
        }, [](const tb::Call& c) {
            expectArg(c, 0, std::string("a"));
            expectArg(c, 2, std::string("c"));
            expectArg(c, 3, 5UL);
        }),
        opCase<GetFileSystemDefaultSCArchGrpId>(121, [&](auto& g, void* c, std::string&) {
            return g.getFileSystemDefaultSCArchGrpId(12, out1, c);
        }, [](const tb::Call& c) { expectArg(c, 0, 12UL); }),
        opCase<MSSQLInstanceInterfaceCreate>(120, [&](auto& m, void* c, std::string&) {
            return m.setMSSQLInstanceList(opaque<std::list<MSSQLInstanceInfo90>>(), out1, c);
        }),
        opCase<MSSQLAuthentication>(124, [&](auto& m, void* c, std::string&) {
            t1 = "first";
            // &value goes in as a pointer, and index 6 must hold that very pointer.
            return m.getMSSQLAuthentication(13, out1, t1, t2, true, &value, c);
        }, [&](const tb::Call& c) {
            expectArg(c, 0, 13UL);
            expectArg(c, 2, std::string("first"));
            // The error text stands between the texts and the flag.
            expectArg(c, 5, true);
            expectArg(c, 6, &value);
        }),
        opCase<OutlookAddIn>(118, [&](OutlookAddIn& o, void*, std::string&) { return o.getJavaGUIWebURL(url); }),
        opCase<OutlookAddIn>(119, [&](OutlookAddIn& o, void*, std::string&) {
            text = "session";
            // This operation takes no context, so the loop's context check passes only if its row
            // does not mark the caller's context.
            return o.setAddInSessionInfo(text, wide, 14);
        }, [](const tb::Call& c) { expectArg(c, 0, std::string("session")); expectArg(c, 2, 14UL); }),
        opCase<ContentIndexEngine>(109, [&](ContentIndexEngine& e, void* c, std::string&) {
            return e.getCIEntityTagListBlob(15, 16, blob, c);
        }, [](const tb::Call& c) { expectArg(c, 0, 15UL); expectArg(c, 1, 16UL); }),
        opCase<App_VSDiscoveryData>(136, [&](App_VSDiscoveryData& d, void* c, std::string&) {
            // The last number travels as an int and is checked as one at index 5, while the first
            // four arrive as unsigned long.
            return d.pushVSData(1, 2, 3, 4, "data", 6, c);
        }, [](const tb::Call& c) {
            expectArg(c, 0, 1UL);
            expectArg(c, 3, 4UL);
            expectArg(c, 4, std::string("data"));
            expectArg(c, 5, 6);
        }),
        opCase<ExchangeMBox>(142, [&](ExchangeMBox& x, void* c, std::string&) {
            return x.GetGUIDFromSMTPAdd("a@b", guid, c);
        }, [](const tb::Call& c) { expectArg(c, 0, std::string("a@b")); }),
    };
    tq::runOpCases(backend(), cases);
}

TEST_F(AgentQueriesTest, FailedFetchTextsStayWhereTheOperationSays)
{
    // Every fetch fails in this test, so each result shows only where the operation puts the fetch
    // failure.
    backend().serve(AdaptersInterfaceType, false);
    // The Outlook add-in: the code is stored, the text dropped, url kept.
    OutlookAddIn addIn;
    std::string url = "kept";
    // The fetch failure stores the code as status, drops the text, and leaves the out argument
    // untouched.
    EXPECT_EQ(addIn.getJavaGUIWebURL(url), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(addIn.getStatus(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(addIn.getErrorString(), "");
    EXPECT_EQ(url, "kept");
    // The RAC client: the caller's text, never the object's.
    OracleRacInstance rac;
    unsigned long physical = 0;
    std::string errorText;
    // The fetch failure text goes to errorText, while the object's text stays empty.
    EXPECT_EQ(rac.getPhysicalClientIdfromRACClientId(1, 0, physical, errorText, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(errorText, "get Interface failed");
    EXPECT_EQ(rac.getErrorString(), "");
}

TEST_F(AgentQueriesTest, MovingAnInstanceNeverChangesTheCallersNumber)
{
    // The handler writes 999 into the number it receives and also sets result and text.
    backend().on<AdaptersInterface, 102>([](const std::string&, const std::string&, const std::string&,
                                            unsigned long& number, long& result, std::string& text, void*) {
        number = 999;
        result = -4;
        text = "moved";
    });
    InstanceMove move;
    const unsigned long number = 5;
    long result = 0;
    std::string text;
    EXPECT_EQ(move.moveToClient("inst", "from", "to", number, result, text, nullptr), 0);
    EXPECT_EQ(result, -4);
    EXPECT_EQ(text, "moved");
    // The caller's number is still 5, so the back end's write does not reach it, while result and
    // text do come back.
    EXPECT_EQ(number, 5u);
}

// The availability-group answer: an entity response with code, or none.
std::string sqlAnswer(const long long* code)
{
    // With a code, the answer gains an entity response element holding it. Without one, only an
    // unrelated string field is set, so the answer has no entity response.
    App::GetSqlClientAndInstanceResp answer;
    if (code) {
        QMMessageBase& element = answer.getObjectAccessor(true, true, 3, 3, answer.getTagID(), 12898824u, 30, 291);
        element.setint64(3, 6, *code, 518941403u, 10268693u);
    } else {
        answer.setstring(1, 1, "nothing else", answer.getTagID(), 4444444u);
    }
    std::string xml;
    // Serializing must succeed, or the case would hand an empty answer to the operation.
    EXPECT_EQ(answer.serializeUTF8(xml), 0);
    return xml;
}

TEST_F(AgentQueriesTest, AvailabilityGroupAnswersByTheirCode)
{
    // The debug level is raised while the cases run and set back to 1 afterwards. The cases with a
    // logged text look for it in logText().
    EvDebug::setDebugLevel(10);
    // Code 0 sets the flag and returns 0. Code -1 returns 0 with the flag false and logs that no
    // group was found. Code 7 comes back as the result.
    const long long none = -1, configured = 0, refused = 7;
    struct Case {
        const char* name;
        std::string answer;
        int gatewayStatus;
        int expected;
        bool configured;
        const char* logged;
    } cases[] = {
        {"configured", sqlAnswer(&configured), 0, 0, true, nullptr},
        {"no group", sqlAnswer(&none), 0, 0, false, "No Availability Group Found["},
        {"refused", sqlAnswer(&refused), 0, 7, false, "Error in Executiong stored Procedure["},
        {"no entity response", sqlAnswer(nullptr), 0, YK_APPMGR_GENERIC_ERROR, false, "No entity response"},
        {"broken answer", "<broken", 0, QM_ERR_SYNTAX, false,
         "Unserialize Failed.Input XML[(7 bytes, not a message: XML not well-formed, SHA-256 "},
        {"failed gateway", "", 0x4242, 0x4242, false, nullptr},
    };
    int ctx = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        backend().reset();
        // The handler checks that the request unserializes and carries 2 in the field read here,
        // then returns the case's answer and gateway status.
        backend().on<AdaptersInterface, 122>([&](unsigned long, const std::string& request, std::string& response,
                                                 std::string&, void*) {
            App::GetSqlClientAndInstanceReq sent;
            EXPECT_EQ(sent.unserialize(request), 0);
            EXPECT_EQ(sent.getint64(1, sent.getTagID(), 8113473u), 2);
            response = k.answer;
            return k.gatewayStatus;
        });
        MSSQLInstanceInterfaceCreate sql;
        // Starting from the opposite of the expected value proves the flag is written in every
        // case, failures included.
        bool isConfigured = !k.configured;
        EXPECT_EQ(sql.isMSSQLAGConfigured(isConfigured, &ctx), k.expected);
        EXPECT_EQ(isConfigured, k.configured);
        // Status and error text stay clear even when an error is returned, so the result is
        // reported only through the return value.
        EXPECT_EQ(sql.getStatus(), 0);
        EXPECT_EQ(sql.getErrorString(), "");
        auto calls = backend().calls<AdaptersInterface, 122>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 519970037u);
        EXPECT_EQ(calls[0].ctx, &ctx);
        // The failed gateway has no log text; its status 0x4242 is simply returned as is.
        if (k.logged) {
            EXPECT_NE(logText().find(k.logged), std::string::npos);
        }
        EXPECT_EQ(backend().live(), 0);
    }
    EvDebug::setDebugLevel(1);
}

}  // namespace
