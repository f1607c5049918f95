// Property, content and application queries, client-group membership,
// subclient helpers, billing associations and the storage-policy check.
#include <gtest/gtest.h>

#include <functional>

#include "AppMgr/PropertyQueries.h"
#include "ScriptableBackend.h"
#include "StoragePolicyCheckAnswer.h"
#include "foundation/ServiceRoad.h"

namespace {

// Tests the property, content and application queries, client-group associations, subclient
// helpers, billing associations and the storage-policy check against the scriptable back end. Most
// tests script an adapter operation number, make one call and inspect the recorded call: its
// arguments, its access flags (normal road, local database, database writer) and its context. The
// storage-policy check decodes a stored-procedure answer into an allowed verdict and a notice
// code. The last test drives the service road, which sends a request through operation 162 and
// decodes the answer. kCtx is an opaque value that is only compared by address.
void* const kCtx = reinterpret_cast<void*>(0xea);

class PropertyQueriesTest : public tb::BackendTest {
protected:
    void TearDown() override
    {
        // Every interface object a query fetches must have been released by the end of each test.
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        tb::BackendTest::TearDown();
    }
};

TEST_F(PropertyQueriesTest, EachOperationTakesItsSlotAndAccess)
{
    std::list<unsigned long> ids;
    std::string text, err;
    std::list<MailBoxHistory> history;
    long time = 0;
    unsigned long n1 = 0, n2 = 0;
    bool flag = false;
    // slot is the adapter operation number; the two flags are the access the recorded call must
    // carry.
    struct Case {
        int slot;
        bool allowLocalDb, isDbWriterAPI;
        std::function<int(void)> call;
    };
    PropertiesQuery pq;
    ContentQuery cq;
    ApplicationQuery aq;
    ClientGroupAssoc cg;
    SubclientHelper sh;
    const Case cases[] = {
        {40, false, false, [&] { return pq.getIdsWithProp(YK_PROP_TABLE_SUBCLIENT, "n", "v", true, ids, kCtx); }},
        {115, false, false, [&] { return pq.getExchMailBoxHistory(text, history, err, -1, 2, 3, kCtx); }},
        {41, false, false, [&] { return cq.getIdsWithContent(YK_CONTENT_TABLE_SUBCLIENT, "p", 1, true, ids, kCtx); }},
        {38, false, true, [&] { return aq.updateAppIdsSPs(1, 2, kCtx); }},
        {39, false, true, [&] { return aq.pruneUnusedData(1, err, kCtx); }},
        {10, false, true, [&] { return cg.setClientGroupList(1, {2, 3}, 9, kCtx); }},
        {11, false, true, [&] { return cg.setClientList(1, {2, 3}, 9, kCtx); }},
        {12, false, true, [&] { return cg.removeClientGroup(1, {2, 3}, 9, kCtx); }},
        {13, false, true, [&] { return cg.removeClient(1, {2, 3}, 9, kCtx); }},
        {103, true, false, [&] { return sh.getDeletedTime(7, time, kCtx); }},
        {125, false, false, [&] { return sh.getSubclientClientAppTypeInfo(7, text, n1, n2, flag, kCtx); }},
        {128, false, true, [&] { return sh.CleanRQXJobByPairId(7, 8, err, kCtx); }},
        {137, false, true, [&] {
             return sh.configRepsetForDDRSnapSubclient(7, *reinterpret_cast<EvMessageContainer*>(&flag), kCtx);
         }},
    };
    // Each operation gets a fresh back end that answers 0x1234. The query must return that status
    // unchanged after exactly one call on the normal road.
    for (const Case& c : cases) {
        backend().reset();
        backend().install();
        backend().answer(AdaptersInterfaceType, c.slot, 0x1234);
        EXPECT_EQ(c.call(), 0x1234) << c.slot;
        auto calls = backend().calls(AdaptersInterfaceType, c.slot);
        ASSERT_EQ(calls.size(), 1u) << c.slot;
        EXPECT_TRUE(calls[0].normalRoad);
        EXPECT_EQ(calls[0].allowLocalDb, c.allowLocalDb) << c.slot;
        EXPECT_EQ(calls[0].isDbWriterAPI, c.isDbWriterAPI) << c.slot;
        EXPECT_EQ(calls[0].ctx, kCtx) << c.slot;
    }
}

TEST_F(PropertyQueriesTest, IdsByPropertyPassTheirArgumentsInOrder)
{
    // Every call appends 5, so the two replication-policy calls produce equal lists.
    backend().on<AdaptersInterface, 40>([](std::list<unsigned long>& ids, std::string&, PropTableType, const std::string&,
                                           const std::string&, bool, void*) { ids.push_back(5); });
    PropertiesQuery pq;
    std::list<unsigned long> ids, again;
    EXPECT_EQ(pq.getSCListHavingRepPolicy(1, ids, kCtx), 0);
    // Passing -77 instead of 1 changes nothing that is sent: both calls ask for the value "1".
    EXPECT_EQ(pq.getSCListHavingRepPolicy(-77, again, kCtx), 0);
    EXPECT_EQ(ids, again);
    EXPECT_EQ(pq.getCLListHavingNDMPRestoreEnablerInstalled(ids, kCtx), 0);
    auto calls = backend().calls<AdaptersInterface, 40>();
    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i].arg<PropTableType>(2), YK_PROP_TABLE_SUBCLIENT);
        EXPECT_EQ(calls[i].arg<std::string>(3), "Replication Policy");
        EXPECT_EQ(calls[i].arg<std::string>(4), "1");
        EXPECT_FALSE(calls[i].arg<bool>(5));
    }
    EXPECT_EQ(calls[2].arg<PropTableType>(2), YK_PROP_TABLE_CLIENT);
    EXPECT_EQ(calls[2].arg<std::string>(3), "NDMP Restore Enabler");
    // The NDMP lookup uses the client table and passes true where the replication lookup passes
    // false.
    EXPECT_TRUE(calls[2].arg<bool>(5));
}

TEST_F(PropertyQueriesTest, VolumePatternHoldsTheDelimiterAndTheWildcard)
{
    ContentQuery cq;
    std::list<unsigned long> ids;
    EXPECT_EQ(cq.getSCListHavingVolId(12, ids, kCtx), 0);
    EXPECT_EQ(cq.getSCListHavingVolId(0, ids, kCtx), 0);
    auto calls = backend().calls<AdaptersInterface, 41>();
    ASSERT_EQ(calls.size(), 2u);
    // The pattern is the decimal volume id, then the delimiter byte, then the wildcard; id 0 keeps
    // the same shape.
    EXPECT_EQ(calls[0].arg<std::string>(3), std::string("12\x15%%"));
    EXPECT_EQ(calls[1].arg<std::string>(3), std::string("0\x15%%"));
    EXPECT_EQ(calls[0].arg<ContentTableType>(2), YK_CONTENT_TABLE_SUBCLIENT);
    EXPECT_EQ(calls[0].arg<int>(4), 1);
    EXPECT_TRUE(calls[0].arg<bool>(5));
}

TEST_F(PropertyQueriesTest, GroupMembershipPassesTheThirdNumberOnlyOnSet)
{
    std::list<unsigned long> sent;
    backend().on<AdaptersInterface, 10>(
        [&sent](unsigned long, const std::list<unsigned long>& ids, unsigned long, std::string&, void*) {
            sent = ids;
        });
    ClientGroupAssoc cg;
    // Only set forwards the third number: operation 10 receives 9 at position 2. The remove calls
    // send four arguments and drop it, so 9 and 10 produce identical calls.
    EXPECT_EQ(cg.setClientGroupList(1, {2, 3}, 9, kCtx), 0);
    EXPECT_EQ(cg.removeClient(1, {2, 3}, 9, kCtx), 0);
    EXPECT_EQ(cg.removeClient(1, {2, 3}, 10, kCtx), 0);
    auto set = backend().calls<AdaptersInterface, 10>();
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].arg<unsigned long>(2), 9u);
    EXPECT_EQ(sent, (std::list<unsigned long>{2, 3}));
    auto removed = backend().calls<AdaptersInterface, 13>();
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0].args.size(), 4u);  // id, ids, error text, context
    EXPECT_EQ(removed[1].args.size(), 4u);
}

TEST_F(PropertyQueriesTest, DeletedTimeRepeatsOnFallbackWithinTheLimit)
{
    // The first call answers with the fallback status and the second with success, which delivers
    // the time 77.
    backend().answer<AdaptersInterface, 103>(YK_APPMGR_LQSDB_NET_FALLBACK);
    backend().answer<AdaptersInterface, 103>(0);
    backend().on<AdaptersInterface, 103>([](unsigned long, long& t, std::string&, void*) { t = 77; });
    SubclientHelper sh;
    long time = 0;
    EXPECT_EQ(sh.getDeletedTime(5, time, kCtx), 0);
    EXPECT_EQ(time, 77);
    auto calls = backend().calls<AdaptersInterface, 103>();
    ASSERT_EQ(calls.size(), 2u);
    // The repeated call leaves the normal road.
    EXPECT_FALSE(calls[1].normalRoad);

    backend().reset();
    backend().install();
    backend().answer<AdaptersInterface, 103>(YK_APPMGR_LQSDB_NET_FALLBACK);
    // With only the fallback status scripted, the back end is asked once plus
    // YK_MAX_NET_FALLBACK_REPEATS more times, and the fallback status is returned.
    EXPECT_EQ(sh.getDeletedTime(5, time, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ((backend().calls<AdaptersInterface, 103>().size()), 1u + YK_MAX_NET_FALLBACK_REPEATS);

    // Other operations return the fallback status unchanged.
    backend().answer<AdaptersInterface, 40>(YK_APPMGR_LQSDB_NET_FALLBACK);
    PropertiesQuery pq;
    std::list<unsigned long> ids;
    EXPECT_EQ(pq.getIdsWithProp(YK_PROP_TABLE_CLIENT, "n", "v", false, ids, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ((backend().calls<AdaptersInterface, 40>().size()), 1u);
}

TEST_F(PropertyQueriesTest, FailedFetchGoesToTheCallersTextWhereItIsPassed)
{
    // When a query takes an error-text argument, the fetch-failure text goes there and the
    // object's own text stays empty. updateAppIdsSPs takes no such argument, so its text lands in
    // the object.
    backend().serve(AdaptersInterfaceType, false);
    ApplicationQuery aq;
    std::string text;
    EXPECT_EQ(aq.pruneUnusedData(1, text, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(text, "get Interface failed");
    EXPECT_EQ(aq.getErrorString(), "");
    SubclientHelper sh;
    std::string cleanText;
    EXPECT_EQ(sh.CleanRQXJobByPairId(1, 2, cleanText, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(cleanText, "get Interface failed");
    EXPECT_EQ(aq.updateAppIdsSPs(1, 2, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(aq.getErrorString(), "get Interface failed");
}

TEST_F(PropertyQueriesTest, BillingAnswersNotImplementedAndKeepsTheLastStatus)
{
    backend().serve(AdaptersInterfaceType, false);
    BillingAssociations billing;
    unsigned long appType = 0, instance = 0;
    std::string text;
    // The one billing call that reaches the back end fails on the fetch and sets the status. The
    // six below return YK_NOT_IMPLEMENTED, leave that status alone and reach no operation.
    EXPECT_EQ(billing.getActiveApplicationInfo(1, "a", appType, instance, text, kCtx), YK_GET_INTERFACE_FAILED);
    std::list<EntityInfo> entities;
    std::list<EntityMemberInfo> members;
    std::list<CostCategoryInfo> categories;
    EntityInfo entity;
    AssocLevel level;
    EntityMemberInfo member;
    const int answers[] = {
        billing.getEntitiesList(entities, kCtx),
        billing.getEntityMembersList(1, members, kCtx),
        billing.setEntityMembersList(members, kCtx),
        billing.removeEntityMembersList(1, members, true, kCtx),
        billing.getAssociatedEntityInfo(entity, level, member, kCtx),
        billing.getCostCategories(categories, kCtx),
    };
    for (int a : answers) EXPECT_EQ(a, YK_NOT_IMPLEMENTED);
    EXPECT_EQ(billing.getStatus(), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(backend().calls().empty());
}

// ---- the storage-policy check -------------------------------------------

class StoragePolicyCheckTest : public PropertyQueriesTest {
protected:
    // The Ruvadare's answer: error code at position 2, verdict at 1.
    void answerWith(long long errorCode, long long verdict)
    {
        answerText(tb::storagePolicyCheckAnswer(errorCode, verdict));
    }
    // Installs any text, well formed or not, as the stored procedure's answer.
    void answerText(const std::string& text) { tb::answerStoredProcedure(backend(), text); }
};

TEST_F(StoragePolicyCheckTest, VerdictAndNoticeCodes)
{
    struct Case {
        long long errorCode, verdict;
        bool allowed;
        int notice;
    };
    // Error code 0 allows: verdict 0 sets one notice, and verdict 1 leaves the caller's -1. A
    // nonzero error code refuses with another notice, whatever the verdict. Status stays 0 in
    // every case.
    const Case cases[] = {
        {0, 0, true, 0x500000cb},
        {0, 1, true, -1},
        {5, 1, false, 0x50000012},
        {5, 0, false, 0x50000012},
    };
    for (const Case& c : cases) {
        answerWith(c.errorCode, c.verdict);
        PropertiesQuery pq;
        int notice = -1;
        EXPECT_EQ(pq.checkIsStoragePolicyEntityAssociationAllowed(44, notice, kCtx), c.allowed);
        EXPECT_EQ(notice, c.notice) << c.errorCode << " " << c.verdict;
        EXPECT_EQ(pq.getStatus(), 0);
    }
}

TEST_F(StoragePolicyCheckTest, RequestCarriesThePolicyAndTheConfiguredValue)
{
    // The configured number travels in the request's second field, after the policy id 44 in the
    // first.
    setNumber("Ruvadare", "nConsiderAuxiliaryCopyAlertErrorParam", 3);
    answerWith(0, 1);
    PropertiesQuery pq;
    int notice = 0;
    EXPECT_TRUE(pq.checkIsStoragePolicyEntityAssociationAllowed(44, notice, kCtx));
    auto calls = backend().calls<AdaptersInterface, 122>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 505275274u);
    // The caller's context is not forwarded, and the call goes as a database writer.
    EXPECT_EQ(calls[0].ctx, nullptr);
    EXPECT_TRUE(calls[0].isDbWriterAPI);
    QMMessageBase request(30, 442, 505275274u, "App_CheckStoragePolicyAssociationToSubclientReq");
    ASSERT_EQ(request.unserialize(calls[0].arg<std::string>(1)), 0);
    EXPECT_EQ(request.getint64(1, 505275274u, 3535960u), 44);
    EXPECT_EQ(request.getint64(2, 505275274u, 3104363u), 3);
}

TEST_F(StoragePolicyCheckTest, IgnoreSwitchAnswersWithoutAsking)
{
    // The ignore switch allows at once: there is no back-end call and the notice stays as the
    // caller set it.
    setNumber("Ruvadare", "bIgnoreAuxiliaryCopyAlertError", 1);
    PropertiesQuery pq;
    int notice = 9;
    EXPECT_TRUE(pq.checkIsStoragePolicyEntityAssociationAllowed(44, notice, kCtx));
    EXPECT_EQ(notice, 9);
    EXPECT_TRUE(backend().calls().empty());
}

TEST_F(StoragePolicyCheckTest, UndecodableAnswerRefusesWithTheDecodersStatus)
{
    answerText("<broken");
    PropertiesQuery pq;
    int notice = 0;
    // Text that does not decode is refused with a nonzero notice other than the error-code notice,
    // while status stays 0. The log gives the answer's length and a description instead of its
    // content.
    EXPECT_FALSE(pq.checkIsStoragePolicyEntityAssociationAllowed(44, notice, kCtx));
    EXPECT_NE(notice, 0);
    EXPECT_NE(notice, 0x50000012);
    EXPECT_EQ(pq.getStatus(), 0);
    EXPECT_NE(logText().find("Unserialize Failed.Input XML[(7 bytes, not a message: XML not well-formed, SHA-256 "),
              std::string::npos);

    // A back end that cannot be reached sends back nothing to decode.
    backend().serve(AdaptersInterfaceType, false);
    notice = 0;
    EXPECT_FALSE(pq.checkIsStoragePolicyEntityAssociationAllowed(44, notice, kCtx));
    EXPECT_NE(notice, 0);
}

// ---- the service request road -----------------------------------------------

TEST_F(PropertyQueriesTest, ErrorElementOfAnAnswer)
{
    const std::uint32_t tag = 519000001u;
    QMMessageBase answer(30, 999, tag, "App_SomeResp");
    long long code = -1;
    // Without an error element, no code is reported.
    EXPECT_FALSE(ykservice::answerErrorCode(answer, ykservice::ErrorRule::Element, code));
    QMMessageBase& element = answer.getObjectAccessor(false, true, 1, 1, tag, 3496912u, 30, 1595);
    EXPECT_FALSE(ykservice::answerErrorCode(answer, ykservice::ErrorRule::Element, code));  // an element without a code is a success
    element.setint64(1, 1, 5, 519224871u, 10268693u);
    // Once the element's code is set to 5, the rule reports it.
    EXPECT_TRUE(ykservice::answerErrorCode(answer, ykservice::ErrorRule::Element, code));
    EXPECT_EQ(code, 5);

    QMMessageBase request(30, 998, 519000002u, "App_SomeReq");
    QMMessageBase decoded(30, 999, tag, "App_SomeResp");
    std::string answerXml;
    ASSERT_EQ(answer.serializeUTF8(answerXml), 0);
    // Operation 162 returns the serialized answer, code 5 included, for any request.
    backend().on<AdaptersInterface, 162>(
        [answerXml](unsigned long, const std::string&, std::string& response, std::string&, void*) {
            response = answerXml;
        });
    int status = -1;
    std::string errorText;
    // A reading row that passes the caller's context and reads no error
    // code, taken for a request of its own.
    ykservice::RoadOverrides overrides;
    overrides.messageId = 519000002u;
    overrides.label = "Test::road";
    const ykservice::ServiceRoad road = ykservice::serviceRoad(ykservice::Road::JobDetails, overrides);
    // The road returns 0 and sets status 0 even though the decoded answer carries code 5. The
    // caller's context and the overriding message id both reach operation 162.
    EXPECT_EQ(ykservice::runServiceRoad(road, request, decoded, kCtx, status, errorText), 0);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ykservice::answerErrorCode(decoded, ykservice::ErrorRule::Element, code));
    auto calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 519000002u);
}

}  // namespace
