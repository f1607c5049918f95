// The road to the back end (YkBackendCall) and the scriptable test back end.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/BackendCall.h"
#include "ScriptableBackend.h"

namespace {

// A small object with the usual fields, reading through operation 162 and
// appending the back end's answer to a caller's list.
struct Reader {
    // Tests YkBackendCall, which takes a status and error-text pair, a platform type and a getter
    // for the direct road, runs a given call on a back-end object, and releases the object
    // afterwards. Reader drives it like a typical record: read labels its call, may ask to repeat
    // on the network fallback status, and appends each answer to items. getterCalls counts uses of
    // the direct road, because the normal road gets its object without the getter.
    int status = -1;
    std::string errorString = "stale";
    unsigned long platformType = 0;
    int getterCalls = 0;
    std::vector<std::string> items;

    AdaptersInterface* getter()
    {
        ++getterCalls;
        // The label given here names the log line written when no object can be had.
        return ykDirectInterface<AdaptersInterface>(platformType, status, errorString, "Reader::getter");
    }
    YkBackendCall<AdaptersInterface> call()
    {
        // The call writes its status and error text into this object's fields, and the first test
        // shows that it also stores the platform type it finds in platformType.
        return YkBackendCall<AdaptersInterface>(status, errorString).platformType(platformType).getter([this] {
            return getter();
        });
    }
    int read(bool repeat)
    {
        auto c = call().read().label("Reader::read");
        // The reset action runs before each repeat, so only the last attempt's response remains in
        // items.
        if (repeat) c.repeatOnFallback([this] { items.clear(); });
        return c.run([&](AdaptersInterface& i) {
            std::string response;
            // The Reader itself is the context pointer the back end receives.
            int s = i.executeGetStoredProcedure(7, "req", response, errorString, this);
            items.push_back(response);
            return s;
        });
    }
};

using Slot162 = YkIfaceOp<AdaptersInterface, 162>;

class BackendCallTest : public tb::BackendTest {};

TEST_F(BackendCallTest, NormalRoadPassesArgumentsFlagsAndContextAndReleasesTheObject)
{
    setPlatformType(4);
    backend().on<AdaptersInterface, 162>(
        [](unsigned long, const std::string&, std::string& response, std::string&, void*) { response = "rows"; });
    Reader r;
    EXPECT_EQ(r.read(false), 0);
    // A successful call clears the stale error text.
    EXPECT_EQ(r.errorString, "");
    EXPECT_EQ(r.platformType, 4u);
    EXPECT_EQ(r.items, std::vector<std::string>{"rows"});
    // The normal road never uses the getter.
    EXPECT_EQ(r.getterCalls, 0);

    auto calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, Slot162::kName);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 7u);
    EXPECT_EQ(calls[0].arg<std::string>(1), "req");
    EXPECT_EQ(calls[0].ctx, &r);
    EXPECT_TRUE(calls[0].normalRoad);
    // A read is recorded as allowed to use the local database and as not a writer.
    EXPECT_TRUE(calls[0].allowLocalDb);
    EXPECT_FALSE(calls[0].isDbWriterAPI);
    EXPECT_EQ(backend().created(), 1);
    // One object was created, and it was released after the call.
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(BackendCallTest, FallbackRepeatsThroughTheDirectRoadWithinTheBound)
{
    struct Case {
        int fallbacks;          // answers of 0xa00018 before success
        int expectStatus;
        int expectCalls;
    };
    // Up to three repeats follow the first attempt; with four fallback answers, the fourth call's
    // fallback status is returned.
    const Case cases[] = {
        {0, 0, 1},
        {2, 0, 3},
        {3, 0, 4},
        {4, YK_APPMGR_LQSDB_NET_FALLBACK, 4},   // 3 repeats, then the status stands
    };
    for (const Case& c : cases) {
        backend().reset();
        for (int i = 0; i < c.fallbacks; ++i)
            backend().answer<AdaptersInterface, 162>(YK_APPMGR_LQSDB_NET_FALLBACK, "go direct");
        // The void action only fills the response, so the queued answers decide each status, and
        // the final queued 0 stops the repeats.
        backend().answer<AdaptersInterface, 162>(0);
        int n = 0;
        backend().on<AdaptersInterface, 162>(
            [&n](unsigned long, const std::string&, std::string& response, std::string&, void*) {
                response = "attempt" + std::to_string(++n);
            });
        Reader r;
        EXPECT_EQ(r.read(true), c.expectStatus) << c.fallbacks;
        auto calls = backend().calls<AdaptersInterface, 162>();
        ASSERT_EQ(int(calls.size()), c.expectCalls) << c.fallbacks;
        EXPECT_TRUE(calls[0].normalRoad);
        // Only the first attempt takes the normal road; each repeat takes the direct road through
        // the getter.
        for (size_t i = 1; i < calls.size(); ++i) EXPECT_FALSE(calls[i].normalRoad) << "repeat " << i;
        EXPECT_EQ(r.getterCalls, c.expectCalls - 1);
        // Only the last attempt's item stays.
        EXPECT_EQ(r.items, std::vector<std::string>{"attempt" + std::to_string(c.expectCalls)}) << c.fallbacks;
        // When the fallback status stands, the back end's text is kept.
        EXPECT_EQ(r.errorString, c.expectStatus ? "go direct" : "");
        EXPECT_EQ(backend().live(), 0);
    }
}

TEST_F(BackendCallTest, WithoutRepeatTheFallbackStatusIsReturnedUnchanged)
{
    backend().answer<AdaptersInterface, 162>(YK_APPMGR_LQSDB_NET_FALLBACK);
    Reader r;
    EXPECT_EQ(r.read(false), YK_APPMGR_LQSDB_NET_FALLBACK);
    // Without repeatOnFallback, exactly one call is made.
    EXPECT_EQ(backend().calls().size(), 1u);
}

TEST_F(BackendCallTest, NoObjectYieldsGetInterfaceFailedOnBothRoads)
{
    // The normal road finds no object, and no operation runs.
    backend().serve(AdaptersInterfaceType, false);
    Reader normal;
    EXPECT_EQ(normal.read(false), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(normal.errorString, "get Interface failed");

    // With the disable switch set, the call goes straight to the direct road, where the getter
    // also finds no object, and the getter's label appears in the log.
    setAppMgrGetInterfaceDisabled(true);
    Reader direct;
    EXPECT_EQ(direct.read(false), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(direct.errorString, "get Interface failed");
    EXPECT_EQ(direct.getterCalls, 1);
    EXPECT_TRUE(backend().calls().empty());
    EXPECT_NE(logText().find("[Reader::getter] get Interface failed"), std::string::npos) << logText();
}

TEST_F(BackendCallTest, DisableSwitchTakesTheDirectRoad)
{
    setAppMgrGetInterfaceDisabled(true);
    Reader r;
    EXPECT_EQ(r.read(false), 0);
    EXPECT_EQ(r.getterCalls, 1);
    ASSERT_EQ(backend().calls().size(), 1u);
    // The single call is recorded as off the normal road.
    EXPECT_FALSE(backend().calls()[0].normalRoad);
}

TEST_F(BackendCallTest, ExceptionIsCaughtAndTheObjectReleased)
{
    backend().on<AdaptersInterface, 162>(
        [](unsigned long, const std::string&, std::string&, std::string&, void*) -> int {
            // The exception's message becomes the error text and the status becomes
            // YK_NEW_UNKNOWN_EXCEPTION; one object is created and released, so no repeat follows.
            throw std::runtime_error("back end broke");
        });
    Reader r;
    EXPECT_EQ(r.read(true), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(r.errorString, "back end broke");
    EXPECT_EQ(backend().created(), 1);
    EXPECT_EQ(backend().live(), 0);
    EXPECT_NE(logText().find("Unhandled exception occurred!"), std::string::npos);
}

TEST_F(BackendCallTest, ScriptedAnswersAndActionStatus)
{
    // Queued answers in order; the last one keeps answering; the text goes
    // into the error-text argument.
    backend().answer<AdaptersInterface, 162>(5, "five").answer<AdaptersInterface, 162>(6, "six");
    Reader r;
    EXPECT_EQ(r.read(false), 5);
    EXPECT_EQ(r.errorString, "five");
    EXPECT_EQ(r.read(false), 6);
    EXPECT_EQ(r.read(false), 6);
    EXPECT_EQ(r.errorString, "six");
    // An action that returns int decides the status.
    backend().on<AdaptersInterface, 162>(
        [](unsigned long id, const std::string&, std::string&, std::string&, void*) { return int(id) + 1; });
    // The action returns the id plus one: 7 + 1 = 8.
    EXPECT_EQ(r.read(false), 8);
    // Operations nobody scripted answer 0 and are recorded by name.
    std::string text;
    // The test owns this write-access object and deletes it itself.
    AdaptersInterface* obj = ykPlatformInterface<AdaptersInterface>(r.platformType, r.status, text, YK_ACCESS_WRITE);
    ASSERT_NE(obj, nullptr);
    std::string req, resp;
    EXPECT_EQ(obj->handleXMLRequest(1, 2, req, resp, "x", 3), 0);
    delete obj;
    auto calls = backend().calls<AdaptersInterface, 140>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "handleXMLRequest");
    EXPECT_EQ(calls[0].arg<std::string>(4), "x");
    // Because the object was taken with write access, the call is recorded as a writer API.
    EXPECT_TRUE(calls[0].isDbWriterAPI);
    EXPECT_EQ(backend().live(), 0);
}

TEST(InterfaceSlots, OperationsSitAtTheirSlotsOfTheVirtualTable)
{
    // A back end built against the header finds operation N at entry N.
    struct Probe : AdaptersInterface {
        int executeStoredProcedure(unsigned long, const std::string&, std::string&, std::string&, void*) override
        {
            return 122;
        }
        int processXMLRequest(QMMessageBase&, QMMessageBase**, std::string&, void*) override { return 168; }
    };
    Probe p;
    AdaptersInterface* a = &p;
    // Reading the table through the object's first word lets the test call entries by position,
    // with the object passed as the first argument.
    void** vtable = *reinterpret_cast<void***>(a);
    using Sp = int (*)(AdaptersInterface*, unsigned long, const std::string&, std::string&, std::string&, void*);
    using Xml = int (*)(AdaptersInterface*, QMMessageBase*, QMMessageBase**, std::string&, void*);
    std::string s1, s2;
    // Entries 122 and 168 reach the overrides, so the header keeps those operations at those
    // slots.
    EXPECT_EQ(reinterpret_cast<Sp>(vtable[122])(a, 0, "", s1, s2, nullptr), 122);
    EXPECT_EQ(reinterpret_cast<Xml>(vtable[168])(a, nullptr, nullptr, s1, nullptr), 168);
    // Unserved operations answer YK_NOT_IMPLEMENTED.
    EXPECT_EQ(a->executeGetStoredProcedure(0, "", s1, s2, nullptr), YK_NOT_IMPLEMENTED);
}

}  // namespace
