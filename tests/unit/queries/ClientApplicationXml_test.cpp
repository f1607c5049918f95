// The XML requests of ClientApplicationList: subclient policies, SAP HANA
// ids and the backup configuration nodes of a client and agent type,
// against the scriptable gateway.
#include <cstdint>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "EvDebug.h"
#include "QMMessageBase.h"

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Client.h"
#include "ClientApplicationFixtures.h"

namespace {

using Ids = std::list<unsigned long>;
using Names = std::list<std::string>;
// This pointer is never used as an address. It is only compared for identity with the context each
// gateway call recorded.
void* const kCtx = reinterpret_cast<void*>(0x5e);

// These are the tags passed to the message accessors below, for the policy response, policy,
// record and entity elements and the SAP HANA response and its sub-elements.
constexpr std::uint32_t kPoliciesRespTag = 513247379u, kPolicyTag = 514370333u, kRecordTag = 512313326u,
                        kEntityTag = 311031587u, kHanaRespTag = 515348479u, kHanaSubTag = 316205518u;

// Turns a built message into the text the scripted gateway answers with. A serializer failure
// fails the test, but the text is still returned.
std::string xmlOf(const QMMessageBase& m)
{
    std::string xml;
    EXPECT_EQ(m.serializeUTF8(xml), 0);
    return xml;
}

// ---------------------------------------------------------------- subclient policies

// One policy element: with its record and entity, or without one of them.
QMMessageBase policy(bool record, bool entity, std::int64_t id, const std::string& name, std::int64_t number)
{
    // Without a record the policy is returned bare. Without an entity it has a record holding only
    // the number. Only a full policy carries the entity's id and name.
    QMMessageBase p(30, 9001, kPolicyTag, "App_SubClientPolicy");
    if (!record) return p;
    // The setters on the returned reference fill the record inside p, so p carries them when it is
    // returned.
    QMMessageBase& r = p.getObjectAccessor(true, true, 1, 1, kPolicyTag, 1438525u, 30, 289);
    r.setint64(2, 2, number, kRecordTag, 13488114u);
    if (!entity) return p;
    QMMessageBase& e = r.getObjectAccessor(true, true, 1, 1, kRecordTag, 16203587u, 18, 9);
    e.setint64(0, 0, id, kEntityTag, 13699227u);
    e.setstring(1, 1, name, kEntityTag, 11769355u);
    return p;
}

// Of the four policies, only "gold" and "silver" have both a record and an entity. The policy with
// no record and the one whose record has no entity add nothing. The caller's own entries stay in
// front of the appended ones.
TEST_F(ClientApplicationXmlTest, PoliciesAreAppendedFromCompleteElementsOnly)
{
    QMMessageBase answer(30, 1672, kPoliciesRespTag, "App_GetSubclientPoliciesListResp");
    auto& list = answer.getlistobject(1, 1, kPoliciesRespTag, 6566267u, true);
    list.push_back(policy(true, true, 0x1'0000'0007LL, "gold", 3));
    list.push_back(policy(false, false, 8, "none", 4));
    list.push_back(policy(true, false, 9, "half", 5));
    list.push_back(policy(true, true, 11, "silver", 6));
    gateway<122>(xmlOf(answer));

    ClientApplicationList cal;
    Ids ids{1};
    Names names{"kept"};
    std::list<int> values{0};
    // 42 and 77 are the operation's numeric inputs. They are checked in the request below: 77 as
    // the request's field 1, and 42 inside the header's user element.
    EXPECT_EQ(cal.getSubclientPoliciesList(ids, names, values, 42, kCtx, 77), 0);
    // 0x1'0000'0007 is 2^32 + 7. Keeping the low 32 bits gives 7.
    EXPECT_EQ(ids, (Ids{1, 7, 11}));  // the id travels as a 32-bit value
    EXPECT_EQ(names, (Names{"kept", "gold", "silver"}));
    EXPECT_EQ(values, (std::list<int>{0, 3, 6}));

    auto calls = backend().calls<AdaptersInterface, 122>();
    ASSERT_EQ(calls.size(), 1u);
    // The gateway's first argument is the same number as the request tag used to decode the
    // request below.
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 504719227u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    QMMessageBase request = sentRequest<122>(30, 1671, 504719227u, "App_GetSubclientPoliciesListReq");
    EXPECT_EQ(request.getint64(1, 504719227u, 4054990u), 77);
    // The first true asks for the child element and the false does not create it, so the checks
    // read only what the request carries. The const_cast on the next line is needed because the
    // accessor is not const.
    const QMMessageBase& header = request.getObjectAccessor(true, false, 0, 0, 504719227u, 13288137u, 18, 74);
    const QMMessageBase& user =
        const_cast<QMMessageBase&>(header).getObjectAccessor(true, false, 1, 1, 306532009u, 3599307u, 18, 15);
    EXPECT_EQ(user.getint64(0, 310399918u, 2829894u), 42);
}

// The cases are: an answer with no policy list, an answer that does not decode, and a failed
// gateway. In each case the result is stored as the status, the error string is the gateway's
// text, and the outputs keep exactly what the caller put in.
TEST_F(ClientApplicationXmlTest, PolicyAnswersThatCarryNothingOrFail)
{
    const std::string empty = xmlOf(QMMessageBase(30, 1672, kPoliciesRespTag, "App_GetSubclientPoliciesListResp"));
    struct Case { const char* what; std::string answer; int status; std::string err; int result; } cases[] = {
        {"no list", empty, 0, "", 0},
        {"does not decode", "<broken", 0, "", -1},
        // A failed gateway is not a success, whatever its answer text.
        {"gateway failed", empty, 0x1234, "no server", 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend().reset();
        gateway<122>(c.answer, c.status, c.err);
        ClientApplicationList cal;
        Ids ids{1};
        Names names;
        std::list<int> values;
        const int rc = cal.getSubclientPoliciesList(ids, names, values, 1, nullptr, 0);
        // -1 marks "any nonzero result": the code returned for an undecodable answer is not
        // pinned.
        if (c.result == -1)
            EXPECT_NE(rc, 0);
        else
            EXPECT_EQ(rc, c.result);
        EXPECT_EQ(cal.getStatus(), rc);
        // The gateway's text is "" in the first two cases, so the error string must stay empty in
        // them.
        EXPECT_EQ(cal.getErrorString(), c.err);
        EXPECT_EQ(ids, Ids{1});
        EXPECT_TRUE(names.empty() && values.empty());
    }
    // The 7 bytes are the length of "<broken". The message is matched only up to the start of its
    // hash.
    EXPECT_TRUE(logged("Unserialize Failed. Output XML[(7 bytes, not a message: XML not well-formed, SHA-256 "));
}

// ---------------------------------------------------------------- SAP HANA ids

QMMessageBase hanaAnswer(bool withThird)
{
    // The answer has a first element with three numbers (11, 12 and -1), a second element whose
    // number is 2^32 + 20, and, only when withThird is set, a third element holding 15.
    QMMessageBase a(30, 1716, kHanaRespTag, "App_GetSAPHANAClientAndInstanceIdsResp");
    QMMessageBase& one = a.getObjectAccessor(true, true, 1, 1, kHanaRespTag, 13747402u, 18, 10);
    one.setint64(37, 37, 11, kHanaSubTag, 2438726u);
    one.setint64(19, 19, 12, kHanaSubTag, 12831888u);
    one.setint64(0, 0, -1, kHanaSubTag, 10794118u);
    a.getObjectAccessor(true, true, 2, 2, kHanaRespTag, 2683261u, 18, 10)
        .setint64(0, 0, 0x1'0000'0014LL, kHanaSubTag, 10794118u);
    if (withThird)
        a.getObjectAccessor(true, true, 3, 3, kHanaRespTag, 6803681u, 18, 10).setint64(0, 0, 15, kHanaSubTag, 10794118u);
    return a;
}

TEST_F(ClientApplicationXmlTest, SapHanaIdsFromTheAnswer)
{
    gateway<162>(xmlOf(hanaAnswer(true)));
    ClientApplicationList cal;
    unsigned long o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0;
    // The short form (the virtual row) sends "" and 0 for the second text and the number.
    EXPECT_EQ(cal.getSAPHANAClientAndInstanceIds(0x1'0000'0009UL, "first", o1, o2, o3, o4, o5, kCtx), 0);
    EXPECT_EQ(o1, 11u);
    EXPECT_EQ(o2, 12u);
    // -1 is read as a signed 32-bit value and widened to unsigned long, which sets all of its
    // bits.
    EXPECT_EQ(o3, static_cast<unsigned long>(-1L));  // signed 32-bit, widened
    // 0x1'0000'0014 from the second element keeps its low 32 bits, 20.
    EXPECT_EQ(o4, 20u);
    EXPECT_EQ(o5, 15u);

    auto calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 507493007u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    QMMessageBase request = sentRequest<162>(30, 1715, 507493007u, "App_GetSAPHANAClientAndInstanceIdsReq");
    const QMMessageBase& row = request.getObjectAccessor(true, false, 1, 1, 507493007u, 5071249u, 18, 4);
    EXPECT_EQ(row.getint64(0, 305124270u, 2438726u), 9);
    EXPECT_EQ(request.getstring(2, 2, 507493007u, 2622284u), "first");
    EXPECT_EQ(request.getstring(3, 6, 507493007u, 35839u), "");
    EXPECT_EQ(request.getint64(10, 507493007u, 4464433u), 0);
    EXPECT_TRUE(logged("XML Request to Stored Procedure is ["));
    EXPECT_TRUE(logged("XML Response from Stored Procedure is ["));

    backend().reset();
    gateway<162>(xmlOf(hanaAnswer(false)));
    // The answer below has no third element, so o5 is preset to 99 to show that it is left as it
    // was.
    o5 = 99;
    // The long form sends its own second text, "b", and number 5, where the short form sent "" and
    // 0.
    EXPECT_EQ(cal.getSAPHANAClientAndInstanceIds(9, "a", "b", o1, o2, o3, o4, o5, 5, nullptr), 0);
    EXPECT_EQ(o5, 99u);  // absent in the answer: untouched
    request = sentRequest<162>(30, 1715, 507493007u, "App_GetSAPHANAClientAndInstanceIdsReq");
    EXPECT_EQ(request.getstring(3, 6, 507493007u, 35839u), "b");
    EXPECT_EQ(request.getint64(10, 507493007u, 4464433u), 5);
}

TEST_F(ClientApplicationXmlTest, SapHanaFailuresLeaveTheOutputs)
{
    struct Case { const char* what; std::string answer; int status; const char* log; } cases[] = {
        {"gateway failed", xmlOf(hanaAnswer(true)), 0x1234, "XML Response from Stored Procedure is ["},
        {"does not decode", "<broken", 0,
         "Failed to unserialize [App::GetSAPHANAClientAndInstanceIdsResp] with errorCode ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend().reset();
        gateway<162>(c.answer, c.status, c.status ? "no server" : "");
        ClientApplicationList cal;
        // The outputs start as 1 to 5, which sum to 15. The sum checked below changes if a failing
        // call writes any value that alters the total.
        unsigned long o1 = 1, o2 = 2, o3 = 3, o4 = 4, o5 = 5;
        const int rc = cal.getSAPHANAClientAndInstanceIds(9, "a", o1, o2, o3, o4, o5, nullptr);
        EXPECT_NE(rc, 0);
        if (c.status) {
            // Only the gateway failure pins the result (its own status) and the error text. The
            // decode failure is only required to be nonzero.
            EXPECT_EQ(rc, c.status);
            EXPECT_EQ(cal.getErrorString(), "no server");
        }
        EXPECT_EQ(cal.getStatus(), rc);
        EXPECT_EQ(o1 + o2 + o3 + o4 + o5, 15u);
        EXPECT_TRUE(logged(c.log));
    }
    // This log line comes from the undecodable case: "<broken" is 7 bytes.
    EXPECT_TRUE(logged("for XML [(7 bytes, not a message: XML not well-formed, SHA-256 "));
}

// ---------------------------------------------------------------- configuration nodes

TEST_F(ConfigNodesTest, ClientNamedByText)
{
    // Only "host1" gets a client id, 0x1'0000'0008. Other names leave the record as it was, which
    // makes the lookup fail for "unknown".
    backend().on<ClientInterface, 2>([](_AppClientInfo* rec, ClientPlatformInfo*, std::string&, void*) {
        if (rec->clientName == "host1") rec->clientId = 0x1'0000'0008UL;
    });
    gateway<122>("<nodes/>");
    ClientApplicationList cal;
    std::string result;
    // An empty name or a type of 0 fails with -1 before any lookup. "unknown" fails at the lookup.
    // Only host1 with type 33 reaches the gateway and returns 0.
    struct Case { const char* name; unsigned long type; int rc; const char* log; } cases[] = {
        {"", 33, -1, "ClientName or AppTypeId cannot be empty. Failed to get backup config nodes"},
        {"host1", 0, -1, "ClientName or AppTypeId cannot be empty. Failed to get backup config nodes"},
        {"unknown", 33, -1, "Failed to get client ID"},
        {"host1", 33, 0, "Found backup config nodes [<nodes/>]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + std::to_string(c.type));
        // The lookup count is taken before each call, so the check below can tell that empty
        // inputs made no lookup.
        const std::size_t lookups = backend().calls<ClientInterface, 2>().size();
        EXPECT_EQ(cal.getPlxBackupConfigNodesXML(c.name, c.type, result, true, kCtx), c.rc);
        EXPECT_TRUE(logged(c.log));
        // Empty inputs build no client object.
        if (!*c.name || !c.type) {
            EXPECT_EQ((backend().calls<ClientInterface, 2>().size()), lookups);
        }
    }
    // result holds the gateway's answer from the one case that succeeded.
    EXPECT_EQ(result, "<nodes/>");
    // There must be a single gateway call, because all three failing cases stop before the
    // gateway.
    ASSERT_EQ((backend().calls<AdaptersInterface, 122>().size()), 1u);
    QMMessageBase r = sentNodes();
    EXPECT_EQ(r.getint64(5, kConfigNodesTag, 633240u), 0);
    EXPECT_EQ(r.getint64(4, kConfigNodesTag, 11270153u), 0);
    // Client id 0x1'0000'0008 goes into the request as 8, and type 33 goes into field 2.
    EXPECT_EQ(r.getint64(1, kConfigNodesTag, 2438694u), 8);
    EXPECT_EQ(r.getint64(2, kConfigNodesTag, 16469814u), 33);
    EXPECT_EQ(r.getint64(3, kConfigNodesTag, 10794086u), 0);
    EXPECT_EQ(r.getint64(6, kConfigNodesTag, 13622013u), 1);
    EXPECT_FALSE(r.isSet(7, kConfigNodesTag, 13807898u));
}

}  // namespace
