// The query object base, the stored-procedure gateway and the XML handler.
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "../queries/AdapterCases.h"
#include "AppMgr/adapters.h"
#include "QMMessageBase.h"
#include "ScriptableBackend.h"

namespace {

// gtest builds a fresh AdaptersTest for every TEST_F below. The back end, the platform and
// configuration setters, logText() and home() that the tests call come through the tb::BackendTest
// base or its header.
class AdaptersTest : public tb::BackendTest {};

// Each stored-procedure entry point is reached through a member pointer. It must send exactly one
// call to its own back-end slot and pass the id, the request text and the context pointer through
// unchanged. It must then hand the scripted status and error text back to the caller.
TEST_F(AdaptersTest, StoredProceduresUseTheirOperationAndAccess)
{
    // One entry point: the back-end slot scripted and inspected for it, the method under test, and
    // the two flags its recorded call must carry. The plain call and the set call are writer
    // calls; the get call is not.
    struct Case {
        int slot;
        int (App_ExecuteSP::*op)(unsigned long, const std::string&, std::string&, void*);
        bool allowLocalDb, isDbWriterAPI;
    };
    const Case cases[] = {
        {122, &App_ExecuteSP::executeStoredProcedure, false, true},
        {162, &App_ExecuteSP::executeGetStoredProcedure, false, false},
        {161, &App_ExecuteSP::executeSetStoredProcedure, false, true},
    };
    // Set once before the loop; every gateway built inside the loop must report 4 through
    // getPlatformType.
    setPlatformType(4);
    int ctx = 0;
    for (const Case& c : cases) {
        // Clearing the back end for each case is what lets the checks below expect exactly one
        // recorded call and zero live objects per slot.
        backend().reset();
        backend().answer(AdaptersInterfaceType, c.slot, 0x1234, "sp failed");
        App_ExecuteSP sp;
        std::string response;
        // The status 0x1234 scripted for the slot comes back three ways: as the return value, from
        // getStatus, and with its scripted text from getErrorString.
        EXPECT_EQ((sp.*c.op)(77, "<req/>", response, &ctx), 0x1234) << c.slot;
        EXPECT_EQ(sp.getStatus(), 0x1234);
        EXPECT_EQ(sp.getErrorString(), "sp failed");
        EXPECT_EQ(sp.getPlatformType(), 4u);
        auto calls = backend().calls(AdaptersInterfaceType, c.slot);
        ASSERT_EQ(calls.size(), 1u) << c.slot;
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 77u);
        EXPECT_EQ(calls[0].arg<std::string>(1), "<req/>");
        // The context is compared as a pointer, so the gateway must forward the caller's own
        // address.
        EXPECT_EQ(calls[0].ctx, &ctx);
        EXPECT_EQ(calls[0].allowLocalDb, c.allowLocalDb);
        EXPECT_EQ(calls[0].isDbWriterAPI, c.isDbWriterAPI);
        // After the call returns, no back-end object obtained for it may still be live.
        EXPECT_EQ(backend().live(), 0);
    }
}

// On platform 4, with the local database forced on and its status ONLINE, the get call is answered
// by the slot-162 handler. The log must then carry no warning about loading the local database
// library.
TEST_F(AdaptersTest, GetStoredProcedureOnAnOnlineLaptopSkipsTheLocalDatabase)
{
    setPlatformType(4);
    setNumber("Plorix", "nLQSDbForcedON", 1);
    setString("Plorix", "sLQSDbStatus", "ONLINE");
    // The handler writes the response text, so the check below proves that the gateway hands the
    // back end's output to the caller.
    backend().on<AdaptersInterface, 162>(
        [](unsigned long, const std::string&, std::string& response, std::string&, void*) { response = "<ok/>"; });
    App_ExecuteSP sp;
    std::string response;
    EXPECT_EQ(sp.executeGetStoredProcedure(1, "", response, nullptr), 0);
    EXPECT_EQ(response, "<ok/>");
    EXPECT_EQ(logText().find("Warning failed to load YkAppMgrLQSDb"), std::string::npos);
}

// With the interface switch disabled, the call still succeeds but is recorded off the normal road.
// Once the library function is also cleared, the same call fails with YK_GET_INTERFACE_FAILED and
// keeps "get Interface failed" as its error string. It also logs that text under the
// AdaptersBase::getAdaptersInterface prefix.
TEST_F(AdaptersTest, DisabledSwitchTakesTheAdaptersGetter)
{
    setAppMgrGetInterfaceDisabled(true);
    App_ExecuteSP sp;
    std::string response;
    EXPECT_EQ(sp.executeStoredProcedure(1, "", response, nullptr), 0);
    ASSERT_EQ(backend().calls().size(), 1u);
    // normalRoad false is how the recorded call shows that the interface did not come through the
    // usual path.
    EXPECT_FALSE(backend().calls()[0].normalRoad);

    PlatformInfoSingleton::setLibInterfaceFunction(nullptr);   // and no library in the home directory
    EXPECT_EQ(sp.executeStoredProcedure(1, "", response, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(sp.getErrorString(), "get Interface failed");
    EXPECT_NE(logText().find("[AdaptersBase::getAdaptersInterface] get Interface failed"), std::string::npos);
}

// When no adapter interface can be had, three calls all return YK_GET_INTERFACE_FAILED: the XML
// request, the application-info query and the message request. Each copies the failure text into
// the string the caller passed, and the info query also keeps the code as its status.
TEST_F(AdaptersTest, FailedFetchLeavesItsMessageInTheCallersText)
{
    // Turns off serving for the adapter interface type, so every fetch in this test fails.
    backend().serve(AdaptersInterfaceType, false);
    XMLHandler xml;
    std::string request = "<r/>", response;
    EXPECT_EQ(xml.handleXMLReq(1, 5, request, response, "", 0), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(response, "get Interface failed");

    AdaptersBase base;
    unsigned long appType = 0, instance = 0;
    std::string text;
    EXPECT_EQ(base.getActiveApplicationInfo(2, "app", appType, instance, text, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(text, "get Interface failed");
    EXPECT_EQ(base.getStatus(), YK_GET_INTERFACE_FAILED);

    std::string err;
    EXPECT_EQ(xml.processXMLRequest(*reinterpret_cast<QMMessageBase*>(&base), nullptr, err, nullptr),
              YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(err, "get Interface failed");
}

// The gateways' flags, context and error text come from their rows.
TEST_F(AdaptersTest, GatewaysFollowTheirRows)
{
    // Turns one gateway method into a row operation. It calls with id 31 and request "<req/>",
    // reports the gateway's own error string through objectText, and leaves callerText untouched.
    const auto sp = [](int (App_ExecuteSP::*op)(unsigned long, const std::string&, std::string&, void*)) {
        return [op](void* ctx, std::string&, std::string& objectText) {
            App_ExecuteSP gateway;
            std::string response;
            const int result = (gateway.*op)(31, "<req/>", response, ctx);
            objectText = gateway.getErrorString();
            return result;
        };
    };
    // Argument check shared by the three stored-procedure rows; it must match the 31 and "<req/>"
    // that sp sends.
    const auto spArgs = [](const tb::Call& c) {
        tq::expectArg(c, 0, 31ul);
        tq::expectArg(c, 1, std::string("<req/>"));
    };
    // Each row pairs a back-end slot with an operation that runs one entry point and returns its
    // status, plus an optional argument check. The XML rows pass the caller's string as the
    // response or error text, so both texts can be compared.
    const std::vector<tq::OpCase> cases = {
        {122, sp(&App_ExecuteSP::executeStoredProcedure), spArgs},
        {140,
         [](void*, std::string& callerText, std::string& objectText) {
             XMLHandler handler;
             std::string request = "<r/>";
             const int result = handler.handleXMLReq(5, 32, request, callerText, "", 0);
             objectText = handler.getErrorString();
             return result;
         },
         [](const tb::Call& c) {
             tq::expectArg(c, 0, 5ul);
             tq::expectArg(c, 1, 32ul);
         }},
        {161, sp(&App_ExecuteSP::executeSetStoredProcedure), spArgs},
        {162, sp(&App_ExecuteSP::executeGetStoredProcedure), spArgs},
        {168,
         [](void* ctx, std::string& callerText, std::string& objectText) {
             XMLHandler handler;
             // The message is built from fixed values and is not checked; this row supplies no
             // argument check.
             QMMessageBase request(30, 1, 519000003u, "App_GatewayReq");
             QMMessageBase* response = nullptr;
             const int result = handler.processXMLRequest(request, &response, callerText, ctx);
             objectText = handler.getErrorString();
             return result;
         }},
    };
    // One driver applies the same checks to all five rows against this test's back end.
    tq::runOpCases(backend(), cases);
}

// YK_APPMGR_LQSDB_NET_FALLBACK is returned to the caller as it stands. Each slot records a single
// call, so the fallback status does not make the request go out a second time.
TEST_F(AdaptersTest, RequestsPassTheirArgumentsAndNeverRepeatOnFallback)
{
    backend().answer<AdaptersInterface, 140>(YK_APPMGR_LQSDB_NET_FALLBACK);
    backend().answer<AdaptersInterface, 42>(YK_APPMGR_LQSDB_NET_FALLBACK);
    // Slot 42 has both a scripted status and a handler. The handler fills the out-parameters,
    // while the scripted fallback is still what the call returns.
    backend().on<AdaptersInterface, 42>([](unsigned long, const std::string&, unsigned long& appType,
                                           unsigned long& instance, std::string&, void*) {
        appType = 13;
        instance = 14;
    });
    XMLHandler xml;
    std::string request = "<r/>", response;
    // The id -1 cast to unsigned long, the extra text and the number 3 must reach slot 140
    // unchanged, without narrowing or dropping. The checks below compare them argument by
    // argument.
    EXPECT_EQ(xml.handleXMLReq(static_cast<unsigned long>(-1), 9, request, response, "extra", 3),
              YK_APPMGR_LQSDB_NET_FALLBACK);
    auto calls = backend().calls<AdaptersInterface, 140>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), static_cast<unsigned long>(-1));
    EXPECT_EQ(calls[0].arg<unsigned long>(1), 9u);
    EXPECT_EQ(calls[0].arg<std::string>(4), "extra");
    EXPECT_EQ(calls[0].arg<unsigned long>(5), 3u);
    // The XML request is recorded as a writer call. The info query at slot 42 further down is
    // recorded with both flags false and forwards the caller's context.
    EXPECT_TRUE(calls[0].isDbWriterAPI);

    AdaptersBase base;
    unsigned long appType = 0, instance = 0;
    std::string text;
    int ctx = 0;
    EXPECT_EQ(base.getActiveApplicationInfo(2, "app", appType, instance, text, &ctx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(appType, 13u);
    EXPECT_EQ(instance, 14u);
    auto info = backend().calls<AdaptersInterface, 42>();
    ASSERT_EQ(info.size(), 1u);
    EXPECT_FALSE(info[0].allowLocalDb);
    EXPECT_FALSE(info[0].isDbWriterAPI);
    EXPECT_EQ(info[0].ctx, &ctx);
    EXPECT_EQ(backend().live(), 0);
}

// A handler that throws is turned into YK_NEW_UNKNOWN_EXCEPTION, both returned and kept as the
// status. The call also leaves an error line in the log and no back-end object live.
TEST_F(AdaptersTest, ExceptionsFailTheRequestAndReleaseTheObject)
{
    backend().on<AdaptersInterface, 140>(
        [](unsigned long, unsigned long, std::string&, std::string&, std::string, unsigned long) -> int {
            throw std::runtime_error("boom");
        });
    XMLHandler xml;
    std::string request, response;
    EXPECT_EQ(xml.handleXMLReq(1, 1, request, response, "", 0), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(xml.getStatus(), YK_NEW_UNKNOWN_EXCEPTION);
    EXPECT_EQ(backend().live(), 0);
    EXPECT_NE(logText().find("ERROR [XMLHandler::handleXMLReq] Unhandled exception occurred!\n"), std::string::npos)
        << logText();
}

// handleXMLReq_Service loads its back end by file name from the home directory instead of using
// the platform's back end. The first call fails because that file is absent, and it logs the load
// failure with the full path. The second call succeeds once the test library has been copied
// there.
TEST_F(AdaptersTest, ServiceRoadOpensTheNetworkBackEndItself)
{
    XMLHandler xml;
    std::string request = "<r/>", response;
    // Not there yet: a failure, not a silent success.
    EXPECT_EQ(xml.handleXMLReq_Service(1, 21, request, response, "", 0), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(xml.getErrorString(), "get Interface failed");
    EXPECT_NE(logText().find("Load library [" + home() + "/libYKVevOvuRud.so] failed. Error ["), std::string::npos);
    EXPECT_TRUE(backend().calls().empty());   // the platform's back end is not involved

    // The copied library answers with a text naming the request number and the path it was loaded
    // from, which the checks that follow compare.
    ASSERT_TRUE(tb::copyFile(tb::testLibDir() + "/libtb_backend.so", home() + "/libYKVevOvuRud.so"));
    EXPECT_EQ(xml.handleXMLReq_Service(1, 21, request, response, "", 0), 0);
    EXPECT_EQ(response, "served 21 by " + home() + "/libYKVevOvuRud.so");
    EXPECT_TRUE(backend().calls().empty());
}

}  // namespace
