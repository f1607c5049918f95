// Credential-manager associations and credentials over the adapters
// interface, against the scriptable back end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../queries/AdapterCases.h"
#include "AppMgr/CredentialMgrHelper.h"
#include "ServiceFixture.h"

namespace {

using tq::expectArg;
using tq::OpCase;

class CredentialMgrHelperTest : public ServiceTestBase {};

// Hands objectText and op to tq::onFresh for a CredentialMgrHelper and returns its result.
template <class Op>
int onHelper(std::string& objectText, Op op)
{
    return tq::onFresh<CredentialMgrHelper>(objectText, op);
}

TEST_F(CredentialMgrHelperTest, EveryOperationPassesItsArgumentsOnceWithTheCallersContext)
{
    std::vector<OpCase> cases = {
        {173, [](void* ctx, std::string&, std::string& t) {
             return onHelper(t, [&](CredentialMgrHelper& h) { return h.deleteAssocIdForEntity(11, 12, 13, ctx); });
         },
         [](const tb::Call& c) {
             expectArg(c, 0, 11);
             expectArg(c, 1, 12);
             expectArg(c, 2, 13);
         }},
        {174, [](void* ctx, std::string&, std::string& t) {
             // The outputs are zeroed only so they can be bound; this test checks arguments, not
             // results.
             int credentialId = 0, entityId = 0, entityType = 0;
             return onHelper(t, [&](CredentialMgrHelper& h) {
                 return h.getCredentialIdFromAssocIdForEntity(21, credentialId, entityId, entityType, ctx);
             });
         },
         [](const tb::Call& c) { expectArg(c, 0, 21); }},
        {175, [](void* ctx, std::string&, std::string& t) {
             // assocId goes in as 31 and is seen as argument 0, so it travels both ways.
             int assocId = 31;
             return onHelper(t, [&](CredentialMgrHelper& h) { return h.setAssocIdforEntity(assocId, 32, 33, 34, ctx); });
         },
         [](const tb::Call& c) {
             expectArg(c, 0, 31);
             expectArg(c, 1, 32);
             expectArg(c, 2, 33);
             expectArg(c, 3, 34);
         }},
        {176, [](void* ctx, std::string&, std::string& t) {
             int value1 = 0, value4 = 0;
             std::string user, password, text3;
             return onHelper(t, [&](CredentialMgrHelper& h) {
                 return h.getCredentialsFromAssocIdForEntity(0, 41, value1, user, password, text3, value4, ctx);
             });
         },
         [](const tb::Call& c) {
             // The first argument is passed as 0 and the second as 41.
             expectArg(c, 0, 0);
             expectArg(c, 1, 41);
         }},
        {177, [](void* ctx, std::string&, std::string& t) {
             int hasRights = 0;
             return onHelper(t, [&](CredentialMgrHelper& h) {
                 return h.getRightsOnCredentialsForUser(51, 52, hasRights, ctx);
             });
         },
         [](const tb::Call& c) {
             expectArg(c, 0, 51);
             expectArg(c, 1, 52);
         }},
        {178, [](void* ctx, std::string&, std::string& t) {
             std::string name;
             return onHelper(t, [&](CredentialMgrHelper& h) { return h.getCredentialNameForId(61, name, ctx); });
         },
         [](const tb::Call& c) { expectArg(c, 0, 61); }},
    };
    // The whole table is handed to tq::runOpCases together with the scriptable back end.
    tq::runOpCases(backend(), cases);
}

TEST_F(CredentialMgrHelperTest, ReadsHandBackWhatTheBackEndFilled)
{
    // Slot 174 fills all three outputs, so each value read back below can be told apart.
    backend().on<AdaptersInterface, 174>([](int, int& credentialId, int& entityId, int& entityType, void*) {
        credentialId = 7;
        entityId = 8;
        entityType = 9;
    });
    backend().on<AdaptersInterface, 176>([](int, int, int& value1, std::string& user, std::string& password,
                                            std::string& text3, int& value4, void*) {
        value1 = 1;
        user = "operator";
        password = "sealed";
        text3 = "three";
        value4 = 4;
    });
    // Slot 175 overwrites the association id, which the helper must hand back in assocId.
    backend().on<AdaptersInterface, 175>([](int& assocId, int, int, int, void*) { assocId = 99; });
    backend().on<AdaptersInterface, 177>([](int, int, int& hasRights, void*) { hasRights = 1; });
    backend().on<AdaptersInterface, 178>([](int, std::string& name, void*) { name = "backup account"; });

    CredentialMgrHelper helper;
    int credentialId = 0, entityId = 0, entityType = 0;
    // Each read returns 0 and yields exactly the values the handler wrote.
    EXPECT_EQ(helper.getCredentialIdFromAssocIdForEntity(5, credentialId, entityId, entityType, nullptr), 0);
    EXPECT_EQ(credentialId, 7);
    EXPECT_EQ(entityId, 8);
    EXPECT_EQ(entityType, 9);

    int value1 = 0, value4 = 0;
    std::string user, password, text3;
    EXPECT_EQ(helper.getCredentialsFromAssocIdForEntity(0, 3, value1, user, password, text3, value4, nullptr), 0);
    EXPECT_EQ(user, "operator");
    EXPECT_EQ(password, "sealed");  // as stored: the caller deciphers
    EXPECT_EQ(text3, "three");
    EXPECT_EQ(value1, 1);
    EXPECT_EQ(value4, 4);

    int assocId = 0;
    EXPECT_EQ(helper.setAssocIdforEntity(assocId, 1, 2, 3, nullptr), 0);
    // The set writes the new association id 99 back into the caller's variable.
    EXPECT_EQ(assocId, 99);
    int hasRights = 0;
    EXPECT_EQ(helper.getRightsOnCredentialsForUser(1, 2, hasRights, nullptr), 0);
    EXPECT_EQ(hasRights, 1);
    std::string name;
    EXPECT_EQ(helper.getCredentialNameForId(2, name, nullptr), 0);
    EXPECT_EQ(name, "backup account");
    // After only successful calls the status is still zero.
    EXPECT_EQ(helper.getStatus(), 0);
}

TEST_F(CredentialMgrHelperTest, FailuresAreLoggedUnderTheirLabelsWithTheValuesAfterTheCall)
{
    // Slot 177 writes 5 and fails with 0x33; the logged "hasRights [5]" shows values are logged
    // after the call.
    backend().on<AdaptersInterface, 177>([](int, int, int& hasRights, void*) {
        hasRights = 5;
        return 0x33;
    });
    // Slot 176 writes a user and a secret and then fails; the last checks show neither reaches the
    // log.
    backend().on<AdaptersInterface, 176>([](int, int, int&, std::string& user, std::string& password, std::string&,
                                            int&, void*) {
        user = "partial-user";
        password = "partial-secret";
        return 0x34;
    });
    backend().answer<AdaptersInterface, 173>(0x35);
    backend().answer<AdaptersInterface, 178>(0x36);

    CredentialMgrHelper helper;
    int hasRights = 0;
    EXPECT_EQ(helper.getRightsOnCredentialsForUser(4, 6, hasRights, nullptr), 0x33);
    // Unlike the service-road writes, the helper stores the failure code as its status.
    EXPECT_EQ(helper.getStatus(), 0x33);
    int value1 = 0, value4 = 0;
    std::string user, password = "untouched", text3;
    EXPECT_EQ(helper.getCredentialsFromAssocIdForEntity(0, 8, value1, user, password, text3, value4, nullptr), 0x34);
    // The deletion logs an Info line before the call and an Error line after it fails.
    EXPECT_EQ(helper.deleteAssocIdForEntity(1, 2, 3, nullptr), 0x35);
    std::string name;
    EXPECT_EQ(helper.getCredentialNameForId(9, name, nullptr), 0x36);

    const std::string log = logText();
    EXPECT_NE(log.find("CredentialMgrHelper::getRightsOnCredentialsForUser"), std::string::npos);
    EXPECT_NE(log.find("Error in setting association userId [4], credentialId [6], hasRights [5]"), std::string::npos);
    // The label is logged with the leading double C exactly as written here.
    EXPECT_NE(log.find("CCredentialMgrHelper::getCredentialsFromAssocIdForEntity"), std::string::npos);
    EXPECT_NE(log.find("Error in getting credetials from assocId [0]"), std::string::npos);
    EXPECT_NE(log.find("Info: Deleting association assocId [1], entityId [2], entityType [3]"), std::string::npos);
    EXPECT_NE(log.find("Error in deleting association assocId [1], entityId [2], entityType [3]"), std::string::npos);
    EXPECT_NE(log.find("Error in getting credential name for credentialId [9]"), std::string::npos);
    // The name lookup logs under the rights label.
    const std::size_t nameLine = log.find("Error in getting credential name");
    // Finds the start of the line holding the name-lookup error; the label must lie between that
    // start and the message.
    const std::size_t lineStart = log.rfind('\n', nameLine);
    EXPECT_NE(log.substr(lineStart, nameLine - lineStart).find("CredentialMgrHelper::getRightsOnCredentialsForUser"),
              std::string::npos);
    // Nothing of a credential reaches the log.
    EXPECT_EQ(log.find("partial-user"), std::string::npos);
    EXPECT_EQ(log.find("partial-secret"), std::string::npos);
}

TEST_F(CredentialMgrHelperTest, WithoutAnInterfaceTheFetchStatusIsReturnedAndNothingIsDeleted)
{
    // The adapters interface is no longer served, so the helper cannot obtain it.
    backend().serve(AdaptersInterfaceType, false);
    CredentialMgrHelper helper;
    // The status of the failed fetch is returned and stored, the Info line is never written, and
    // slot 173 is never called.
    const int fetched = helper.deleteAssocIdForEntity(1, 2, 3, nullptr);
    EXPECT_NE(fetched, 0);
    EXPECT_EQ(helper.getStatus(), fetched);
    const std::string log = logText();
    EXPECT_EQ(log.find("Info: Deleting association"), std::string::npos);
    EXPECT_NE(log.find("Error in deleting association assocId [1], entityId [2], entityType [3]"), std::string::npos);
    EXPECT_TRUE((backend().calls<AdaptersInterface, 173>().empty()));
}

}  // namespace
