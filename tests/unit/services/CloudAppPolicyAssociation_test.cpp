// Cloud-app user policy associations, backup statistics and the Office 365
// SharePoint lookups on the service road.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppMgr/CloudAppPolicyAssociation.h"
#include "AppMgr/appMgrStructDefines.h"
#include "SentFields.h"
#include "ServiceFixture.h"

namespace {

// A distinct non-null context pointer, checked to reach the back end's call record unchanged.
void* const kCtx = reinterpret_cast<void*>(0x6c);
// Tag of the single string field set on requests and entries, so a field can be traced from
// request to sent text.
constexpr std::uint32_t kNameTag = 2345678u;

class CloudAppPolicyAssociationTest : public ServiceTestBase {
protected:
    // The base set-up runs first; logging everything afterwards lets the tests search the log
    // text.
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        logEverything();
    }
    // The one request sent through op 162, parsed.
    QMMessageBase sentRequest(unsigned long messageId)
    {
        // Expects exactly one call of slot 162, checks its message id (argument 0) and parses its
        // request text (argument 1). With no call it returns an empty message, the failure having
        // already been reported.
        auto calls = backend().calls<AdaptersInterface, 162>();
        EXPECT_EQ(calls.size(), 1u);
        QMMessageBase sent(22, 0);
        if (calls.empty()) return sent;
        EXPECT_EQ(calls[0].arg<unsigned long>(0), messageId);
        EXPECT_EQ(sent.unserialize(calls[0].arg<std::string>(1)), 0);
        return sent;
    }
};

// Picks the scripted answer: store writes get a CloudAppAssociationsResp coded 5, statistics
// writes a bare GenericResp carrying 3.
enum class Family { Store, Statistics };

// A request of the store or statistics family, with a header naming user
// (none when user is -1) and one field of its own.
template <class Request>
Request filled(long long user)
{
    // The payload string is always set. With user >= 0 a header is added holding one extra field
    // and a nested user field, so headerUser of the sent request shows whether the operation kept
    // the caller's user or supplied one.
    Request request;
    request.setstring(1, 1, "payload", request.getTagID(), kNameTag);
    if (user >= 0) {
        QMMessageBase& header = request.getObjectAccessor(true, true, 0, 0, request.getTagID(), 13288137u, 18, 74);
        // A second header field besides the user lets a test see the header being completed rather
        // than rebuilt.
        header.setint64(2, 2, 44, 306532009u, 1111u);  // a header field besides the user
        header.getObjectAccessor(true, true, 1, 1, 306532009u, 3599307u, 18, 15)
            .setint64(0, 0, user, 310399918u, 2829894u);
    }
    return request;
}

// One write of the table below: the operation on a request whose header
// names user (-1: no header).
struct WriteCase {
    const char* name;
    unsigned long messageId;
    Family family;
    // Builds a fresh request for the given user, runs the operation on it and returns the
    // operation's code.
    std::function<int(long long user)> run;
};

// The case keeps object by reference, so the object must outlive the case table; here those are
// the test's locals sp, od and v2.
template <class Object, class Request>
WriteCase write(const char* name, unsigned long messageId, Family family, Object& object,
                int (Object::*op)(Request*, std::string&, void*))
{
    return {name, messageId, family, [&object, op](long long user) {
                Request request = filled<Request>(user);
                std::string e;
                // The error text is discarded; kCtx is passed so the test can find it on the
                // recorded call.
                return (object.*op)(&request, e, kCtx);
            }};
}

TEST_F(CloudAppPolicyAssociationTest, WritesCompleteTheHeaderAndReturnTheAnswersCode)
{
    using SP = SharePointWebSitePlanPolicyAssociation;
    using OD = OneDriveUserPolicyAssociation;
    using V2 = V2CloudAppsUserPolicyAssociation;
    SP sp;
    OD od;
    V2 v2;
    // Message ids are shared across the three classes: set 371744093, update 370822532, statistics
    // 376078148, and one V1 set 374112504.
    const std::vector<WriteCase> cases{
        write("SharePoint set", 371744093u, Family::Store, sp, &SP::SetSharePointWebSitePlanPolicyAssociations),
        write("SharePoint update", 370822532u, Family::Store, sp, &SP::UpdateSharePointWebSitePlanPolicyAssociations),
        write("OneDrive set", 371744093u, Family::Store, od, &OD::SetOneDriveUserPolicyAssociations),
        write("OneDrive V1 set", 374112504u, Family::Store, od, &OD::SetOneDriveV1UserPolicyAssociations),
        write("OneDrive update", 370822532u, Family::Store, od, &OD::UpdateOneDriveUserPolicyAssociations),
        write("OneDrive statistics", 376078148u, Family::Statistics, od, &OD::SetCloudAppUserBackupStatsInfo),
        write("V2 set", 371744093u, Family::Store, v2, &V2::SetV2CloudAppsUserPolicyAssociations),
        write("V2 update", 370822532u, Family::Store, v2, &V2::UpdateV2CloudAppsUserPolicyAssociations),
        write("V2 statistics", 376078148u, Family::Statistics, v2, &V2::SetV2CloudAppsUserBackupStatsInfo),
    };
    Plx::GenericResp bare;
    // Field 1 of the bare answer holds 3, the value the statistics writes are expected to return.
    bare.setint64(1, 1, 3, bare.getTagID(), 10268693u);
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // -1 builds a request with no header; 7 builds a header naming user 7.
        for (long long user : {-1LL, 7LL}) {
            SCOPED_TRACE(user);
            // Resetting before each run keeps a single recorded call for sentRequest.
            backend().reset();
            if (c.family == Family::Store)
                answerWith<162>(plxCodeAnswer<Plx::CloudAppAssociationsResp>(5));
            else
                answerWith<162>(bare);
            // Store writes return the 5 coded in their answer, statistics writes the 3 of the bare
            // answer.
            EXPECT_EQ(c.run(user), c.family == Family::Store ? 5 : 3);
            // A zero sum shows none of the three objects stored the returned code as status.
            EXPECT_EQ(sp.getStatus() + od.getStatus() + v2.getStatus(), 0);
            QMMessageBase sent = sentRequest(c.messageId);
            // Without a header the operation adds one naming user 1; a header naming 7 is sent
            // with 7 kept.
            EXPECT_EQ(headerUser(sent), user < 0 ? 1 : user);
            EXPECT_EQ(sent.getstring(1, 1, sent.getTagID(), kNameTag), "payload");
            EXPECT_EQ((backend().calls<AdaptersInterface, 162>()[0].ctx), kCtx);
        }
    }
    std::string e;
    // A null request gives YK_BAD_ARGS. The following check only asks that some call logged an
    // "Input xml" line.
    EXPECT_EQ(od.SetCloudAppUserBackupStatsInfo(nullptr, e, kCtx), YK_BAD_ARGS);
    EXPECT_NE(logText().find("Input xml = ["), std::string::npos);
}

TEST_F(CloudAppPolicyAssociationTest, ReadsSendTheRequestAsItIsAndAppend)
{
    std::string e;
    SharePointWebSitePlanPolicyAssociation sp;
    OneDriveUserPolicyAssociation od;
    V2CloudAppsUserPolicyAssociation v2;
    using Read = std::function<int(Plx::GetCloudAppPolicyAssociationReq*, std::vector<Plx::CloudAppAssociation>*)>;
    const std::pair<const char*, Read> reads[] = {
        {"SharePoint", [&](auto* r, auto* o) { return sp.GetSharePointWebSitePlanPolicyAssociations(r, o, e, kCtx); }},
        {"OneDrive", [&](auto* r, auto* o) { return od.GetOneDriveUserPolicyAssociations(r, o, e, kCtx); }},
        {"V2", [&](auto* r, auto* o) { return v2.GetV2CloudAppsUserPolicyAssociations(r, o, e, kCtx); }},
    };
    // The answer carries code 9 and two entries named "a" and "b", yet the read returns 0.
    Plx::GetCloudAppAssociationsResp answer = plxCodeAnswer<Plx::GetCloudAppAssociationsResp>(9);
    for (const char* name : {"a", "b"}) {
        Plx::CloudAppAssociation entry;
        entry.setstring(1, 1, name, entry.getTagID(), kNameTag);
        answer.getlistobject(1, 1, answer.getTagID(), 5420050u, true).push_back(entry);
    }
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        backend().reset();
        answerWith<162>(answer);
        Plx::GetCloudAppPolicyAssociationReq request;
        request.setstring(1, 1, "query", request.getTagID(), kNameTag);
        // Out starts with one entry, so a size of 3 afterwards shows the two answer entries are
        // appended, not assigned.
        std::vector<Plx::CloudAppAssociation> out(1);
        EXPECT_EQ(read(&request, &out), 0);  // no error element is read
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[1].getstring(1, 1, out[1].getTagID(), kNameTag), "a");
        EXPECT_EQ(out[2].getstring(1, 1, out[2].getTagID(), kNameTag), "b");
        QMMessageBase sent = sentRequest(373226065u);
        // A header user of -1 shows the request is sent without a header, and the next line shows
        // the caller's request gained none either.
        EXPECT_EQ(headerUser(sent), -1);
        EXPECT_FALSE(request.isSet(0, request.getTagID(), 13288137u));
        EXPECT_EQ(read(nullptr, &out), YK_BAD_ARGS);
    }
}

TEST_F(CloudAppPolicyAssociationTest, Office365LookupsNameTheUserOnlyWhenGiven)
{
    SharePointWebSitePlanPolicyAssociation sp;
    std::string e;
    // Adds clients with ids 11 and 12 to the answer's list under listTag. The answer is taken by
    // value and returned filled.
    auto clients = [](std::uint32_t listTag, auto answer) {
        for (long long id : {11, 12}) {
            YkEntities::ClientEntity client;
            client.setint64(0, 0, id, client.getTagID(), 2438726u);
            answer.getlistobject(1, 1, answer.getTagID(), listTag, true).push_back(client);
        }
        return answer;
    };
    // User 0 means no user is named, so the header user reads -1; user 9 is named in the header.
    for (int user : {0, 9}) {
        SCOPED_TRACE(user);
        backend().reset();
        answerWith<162>(clients(2065814u, Plx::GetOffice365SPV2MemberServerResp()));
        std::vector<YkEntities::ClientEntity> out(1);
        // Two clients are appended to the one entry in out, giving 3, with id 12 last.
        EXPECT_EQ(sp.GetO365SharePointMemberServers(-3, &out, e, user), 0);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[2].getint64(0, out[2].getTagID(), 2438726u), 12);
        QMMessageBase sent = sentRequest(385189512u);
        EXPECT_EQ(headerUser(sent), user == 0 ? -1 : user);
        EXPECT_EQ(sent.getint64(1, sent.getTagID(), 2438726u), -3);  // sign-extended
        // These lookups take no context argument, and the recorded call carries null.
        EXPECT_EQ((backend().calls<AdaptersInterface, 162>()[0].ctx), nullptr);

        backend().reset();
        answerWith<162>(clients(13453930u, Plx::GetOffice365SPV2PseudoClientsResp()));
        // The pseudo clients are appended to the same vector: 3 + 2 = 5.
        EXPECT_EQ(sp.GetO365SharePointPseudoClients(&out, e, user), 0);
        EXPECT_EQ(out.size(), 5u);
        sent = sentRequest(376839437u);
        EXPECT_EQ(headerUser(sent), user == 0 ? -1 : user);
        EXPECT_EQ((backend().calls<AdaptersInterface, 162>()[0].ctx), nullptr);
    }
    // A null output vector gives YK_BAD_ARGS.
    EXPECT_EQ(sp.GetO365SharePointPseudoClients(nullptr, e, 0), YK_BAD_ARGS);
}

}  // namespace
