// Name, id and GUID resolvers.
#include <gtest/gtest.h>

#include "AppMgr/NameResolvers.h"
#include "AdapterCases.h"
#include "VirtualTable.h"

namespace {

using tq::expectArg;
using tq::onFresh;
using Strings = std::list<std::string>;

// Each test gets the fixture's scriptable back end through backend(), whose scripted handlers,
// scripted answers and recorded calls the tests below use.
class NameResolversTest : public tb::BackendTest {};

// Each resolver's own operations take table slots in declaration order, starting at 5 after the
// slots its bases fill; GetNameIdPair alone gets -1 from tableEntry.
TEST(NameResolversOrder, OwnOperationsFollowTheBasesFive)
{
    EXPECT_EQ(tb::tableEntry(&ApplicationTypeNameFromId::getApplicationTypeName), 5);
    EXPECT_EQ(tb::tableEntry(&AppTypeNameId::GetAppTypeName), 5);
    EXPECT_EQ(tb::tableEntry(&AppTypeNameId::GetAppTypeId), 6);
    EXPECT_EQ(tb::tableEntry(&AppTypeNameId::GetNameIdPair), -1);
    EXPECT_EQ(tb::tableEntry(&ClientFromInstanceId::getAppType), 5);
    EXPECT_EQ(tb::tableEntry(&ClientFromInstanceId::getClientId), 6);
    EXPECT_EQ(tb::tableEntry(&ClientFromGUID::getClientId), 5);
    EXPECT_EQ(tb::tableEntry(&KorvelFromGUID::getKorvelId), 5);
    EXPECT_EQ(tb::tableEntry(&GUIDFromName::getGUIDList), 5);
    EXPECT_EQ(tb::tableEntry(&GUIDFromName::setGUIDList), 6);
    EXPECT_EQ(tb::tableEntry(&DocInstance::getDocumentumInstanceId), 5);
    EXPECT_EQ(tb::tableEntry(&ArchiveGroupApplicationList::getApplications), 5);
    EXPECT_EQ(tb::tableEntry(&ArchiveGroupApplicationList::verifyRetTimesForMovariSP), 6);
    EXPECT_EQ(tb::tableEntry(&ArchiveGroupApplicationList::getInstanceList), 7);
}

// Each case pairs an adapters-interface operation number with a call that should reach it and a
// check on the arguments that call recorded; tq::runOpCases drives the whole list against
// backend().
TEST_F(NameResolversTest, EachOperationTakesItsRowsRoad)
{
    // It is static so that the capture-less lambdas can name it, and the get case and the set case
    // share the same list.
    static std::list<GUIDNameInfo> guids;
    std::vector<tq::OpCase> cases = {
        {34, [](void* c, std::string&, std::string& ot) {
             std::string name;
             return onFresh<ApplicationTypeNameFromId>(ot, [&](auto& o) { return o.getApplicationTypeName(33, name, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, 33UL); }},
        {63, [](void* c, std::string&, std::string& ot) {
             unsigned long id = 5;
             std::string name;
             // The check expects an empty name at argument 1, so the name recorded is the caller's
             // empty string, not the "File System" the object was built from.
             AppTypeNameId o(std::string("File System"));
             int rc = o.GetNameIdPair(id, name, c);
             ot = o.getErrorString();
             return rc;
         }, [](const tb::Call& c) { expectArg(c, 1, std::string()); }},
        {37, [](void* c, std::string&, std::string& ot) {
             unsigned long id = 0;
             return onFresh<ClientFromInstanceId>(ot, [&](auto& o) { return o.getClientId(44, id, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, 44UL); }},
        {35, [](void* c, std::string&, std::string& ot) {
             // The GUID is given at construction rather than per call, and it reaches the back end
             // as argument 0.
             ClientFromGUID o("guid-1");
             unsigned long id = 0;
             int rc = o.getClientId(id, c);
             ot = o.getErrorString();
             return rc;
         }, [](const tb::Call& c) { expectArg(c, 0, std::string("guid-1")); }},
        {36, [](void* c, std::string&, std::string& ot) {
             KorvelFromGUID o("guid-2");
             unsigned long id = 0;
             int rc = o.getKorvelId(id, c);
             ot = o.getErrorString();
             return rc;
         }, [](const tb::Call& c) { expectArg(c, 0, std::string("guid-2")); }},
        {116, [](void* c, std::string&, std::string& ot) {
             return onFresh<GUIDFromName>(ot, [&](auto& o) { return o.getGUIDList("host", guids, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, std::string("host")); }},
        {117, [](void* c, std::string&, std::string& ot) {
             return onFresh<GUIDFromName>(ot, [&](auto& o) { return o.setGUIDList(guids, c); });
         }},
        {74, [](void* c, std::string&, std::string& ot) {
             unsigned long a = 0, b = 0;
             // Both the number and the docbase name are forwarded, as arguments 0 and 1.
             return onFresh<DocInstance>(ot, [&](auto& o) { return o.getDocumentumInstanceId(9, "docbase", a, b, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, 9UL); expectArg(c, 1, std::string("docbase")); }},
        {31, [](void* c, std::string&, std::string& ot) {
             Strings apps;
             bool flag = false;
             // The two numbers land at arguments 1 and 2, so argument 0 is left to the output
             // list.
             return onFresh<ArchiveGroupApplicationList>(ot, [&](auto& o) { return o.getApplications(apps, 1, 2, flag, c); });
         }, [](const tb::Call& c) { expectArg(c, 1, 1UL); expectArg(c, 2, 2UL); }},
        {32, [](void* c, std::string&, std::string& ot) {
             Strings a, b;
             bool verified = false;
             return onFresh<ArchiveGroupApplicationList>(ot, [&](auto& o) {
                 return o.verifyRetTimesForMovariSP(verified, a, b, 3, 4, c);
             });
         }, [](const tb::Call& c) { expectArg(c, 3, 3UL); expectArg(c, 4, 4UL); }},
        {33, [](void* c, std::string&, std::string& ot) {
             std::list<unsigned long> ids;
             return onFresh<ArchiveGroupApplicationList>(ot, [&](auto& o) { return o.getInstanceList(ids, 5, 6, c); });
         }, [](const tb::Call& c) { expectArg(c, 1, 5UL); expectArg(c, 2, 6UL); }},
    };
    tq::runOpCases(backend(), cases);
}

// Answers operation 37 with client id 100 + instance and type 200 + instance.
void answerInstances(tb::ScriptableBackend& b)
{
    // The handler fills both outputs from the instance, so instance 5 gives client 105 and type
    // 205, and one call yields both values.
    b.on<AdaptersInterface, 37>([](unsigned long inst, unsigned long& client, unsigned long& type, std::string&, void*) {
        client = 100 + inst;
        type = 200 + inst;
    });
}

TEST_F(NameResolversTest, ClientFromInstanceIdAnswersARepeatFromItsCache)
{
    answerInstances(backend());
    ClientFromInstanceId q;
    unsigned long client = 0, type = 0;
    EXPECT_EQ(q.getClientId(5, client, nullptr), 0);
    EXPECT_EQ(client, 105u);
    client = 0;
    EXPECT_EQ(q.getClientId(5, client, nullptr), 0);
    EXPECT_EQ(client, 105u);
    // The type of instance 5 comes from the same answer that gave the client, so the single
    // recorded call of operation 37 covers all three reads.
    EXPECT_EQ(q.getAppType(5, type, nullptr), 0);
    EXPECT_EQ(type, 205u);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 37).size(), 1u);
    // Instance id 0 forgets and answers 0 without asking.
    client = 9;
    // With instance 0 the held client of 105 is dropped, and 9 becomes 0 with no new call, so the
    // count stays at 1.
    EXPECT_EQ(q.getClientId(0, client, nullptr), 0);
    EXPECT_EQ(client, 0u);
    EXPECT_EQ(q.getAppType(0, type, nullptr), 0);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 37).size(), 1u);
}

TEST_F(NameResolversTest, ClientFromInstanceIdForgetsTheLastInstanceAfterAFailure)
{
    answerInstances(backend());
    ClientFromInstanceId q;
    unsigned long client = 0, type = 0;
    ASSERT_EQ(q.getClientId(5, client, nullptr), 0);
    // A failed lookup of instance 6 leaves its half-written answer behind.
    backend().answer<AdaptersInterface, 37>(0x99, "no instance");
    // The scripted 0x99 is returned although the handler still wrote 106 and 206, so the failed
    // answer's values are held and the type reported.
    EXPECT_EQ(q.getAppType(6, type, nullptr), 0x99);
    EXPECT_EQ(type, 206u) << "the held type is still reported";
    EXPECT_EQ(q.getErrorString(), "no instance");
    // Instance 5 again is asked anew rather than answered with 106.
    backend().reset();
    answerInstances(backend());
    client = 0;
    EXPECT_EQ(q.getClientId(5, client, nullptr), 0);
    EXPECT_EQ(client, 105u);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 37).size(), 1u);
}

TEST_F(NameResolversTest, GuidResolvers)
{
    backend().on<AdaptersInterface, 35>([](std::string, unsigned long& id, std::string&, void*) { id = 42; });
    unsigned long id = 7;
    // An empty GUID answers 0 without asking and leaves id at 7; the count of 2 below covers only
    // q's two calls.
    ClientFromGUID empty("");
    EXPECT_EQ(empty.getClientId(id, nullptr), 0);
    EXPECT_EQ(id, 7u);
    ClientFromGUID q("g");
    EXPECT_EQ(q.getClientId(id, nullptr), 0);
    EXPECT_EQ(id, 42u);
    EXPECT_EQ(q.getClientId(id, nullptr), 0);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 35).size(), 2u) << "no cache";
    // A back-end failure leaves the out-argument; a failed fetch hands out the held id.
    backend().answer<AdaptersInterface, 35>(0x12);
    id = 1;
    EXPECT_EQ(q.getClientId(id, nullptr), 0x12);
    EXPECT_EQ(id, 1u);
    // With the interface withheld the call fails with YK_GET_INTERFACE_FAILED, yet id becomes 42,
    // the value the last successful call held, not the 1 set just above.
    backend().serve(AdaptersInterfaceType, false);
    EXPECT_EQ(q.getClientId(id, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(id, 42u);

    backend().serve(AdaptersInterfaceType, true);
    backend().on<AdaptersInterface, 36>([](std::string, unsigned long& id2, std::string&, void*) { id2 = 8; });
    KorvelFromGUID k("kg");
    unsigned long kid = 0;
    EXPECT_EQ(k.getKorvelId(kid, nullptr), 0);
    EXPECT_EQ(kid, 8u);
}

TEST_F(NameResolversTest, AppTypeNameIdAsksOnceForTheMissingHalf)
{
    backend().on<AdaptersInterface, 63>([](unsigned long& id, std::string& name, std::string&, void*) {
        if (id == 0) id = 33;
        if (name.empty()) name = "File System";
    });
    // Built from the id, the object answers GetAppTypeId from what it holds, so no call is
    // recorded until the name is wanted.
    AppTypeNameId byId(33UL);
    unsigned long id = 0;
    std::string name;
    EXPECT_EQ(byId.GetAppTypeId(id, nullptr), 0);
    EXPECT_EQ(id, 33u);
    EXPECT_TRUE(backend().calls().empty());
    EXPECT_EQ(byId.GetAppTypeName(name, nullptr), 0);
    // The second name read is served from the name fetched by the first, which is why operation 63
    // is counted only once.
    EXPECT_EQ(byId.GetAppTypeName(name, nullptr), 0);
    EXPECT_EQ(name, "File System");
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 63).size(), 1u);

    backend().reset();
    backend().answer<AdaptersInterface, 63>(0x21, "unknown");
    AppTypeNameId byName(std::string("Oracle"));
    EXPECT_EQ(byName.GetAppTypeId(id, nullptr), 0x21);
    EXPECT_EQ(byName.getErrorString(), "unknown");
    // The name is held from construction, so reading it succeeds and also resets to empty the
    // error string that the failed id lookup left.
    EXPECT_EQ(byName.GetAppTypeName(name, nullptr), 0);
    EXPECT_EQ(name, "Oracle");
    EXPECT_EQ(byName.getErrorString(), "");
}

TEST_F(NameResolversTest, VerifiedIsWhetherTheFirstListCameBackEmpty)
{
    ArchiveGroupApplicationList q;
    Strings first{"stale"}, second;
    bool verified = false;
    // The answer 0x5 is returned while the handler still empties the first list, so verified is
    // set from that empty list despite the failure.
    backend().answer<AdaptersInterface, 32>(0x5);
    backend().on<AdaptersInterface, 32>([](Strings& f, Strings&, std::string&, unsigned long, unsigned long, void*) {
        f.clear();
    });
    EXPECT_EQ(q.verifyRetTimesForMovariSP(verified, first, second, 1, 2, nullptr), 0x5);
    EXPECT_TRUE(verified);
    backend().serve(AdaptersInterfaceType, false);
    // The first list is not empty and verified starts true, so a write would turn it false; it
    // staying true shows the flag was not touched.
    first = {"x"};
    verified = true;
    EXPECT_EQ(q.verifyRetTimesForMovariSP(verified, first, second, 1, 2, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(verified) << "not written without an interface";
}

}  // namespace
