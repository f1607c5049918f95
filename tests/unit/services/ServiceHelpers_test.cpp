// Access, related-companies and proxy requests, the database-information
// update and the pre-install data of the network back end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "AppMgr/ServiceHelpers.h"
#include "AppMgr/appMgrStructDefines.h"
#include "ServiceFixture.h"
#include "VirtualTable.h"

namespace {

// Callers built against the class rely on this order: the base's five
// entries (its getter, the two destructor entries, the error text, the
// application lookup), then the request form, then the client form.
TEST(HTTPProxySettingsVirtualTable, OperationsStandAfterTheBase)
{
    using H = HTTPProxySettingsHelper;
    // tableEntry gives the slot a member pointer lands in, counted from the start of the virtual
    // table. Slots 1 and 2 go unchecked because a destructor cannot be named as a member pointer.
    EXPECT_EQ(tb::tableEntry(&H::getAdaptersInterface), 0);
    EXPECT_EQ(tb::tableEntry(&H::getErrorString), 3);
    EXPECT_EQ(tb::tableEntry(&H::getActiveApplicationInfo), 4);
    // Both forms share the name GetHTTPProxySettings, so static_cast picks each one by its exact
    // signature. Without the cast the member pointer would be ambiguous.
    EXPECT_EQ(tb::tableEntry(static_cast<long long (H::*)(App::GetHTTPProxySettingsReq&, App::HTTPProxySettings&,
                                                           std::string&)>(&H::GetHTTPProxySettings)),
              5);
    EXPECT_EQ(tb::tableEntry(static_cast<long long (H::*)(App::HTTPProxySettings&, std::string&, int)>(
                  &H::GetHTTPProxySettings)),
              6);
}

// An arbitrary non-null value that is only compared with the context each recorded call carried,
// so a dropped or swapped context shows.
void* const kCtx = reinterpret_cast<void*>(0x33);
// The answer that makes canAccess ask again instead of deciding.
constexpr int kFallback = YK_APPMGR_LQSDB_NET_FALLBACK;

class ServiceHelpersTest : public ServiceTestBase {};

TEST_F(ServiceHelpersTest, AccessIsGrantedOnlyByTheAnswerOne)
{
    // attempts is how many times operation 181 must be called. A fallback that never clears costs
    // the first call plus YK_MAX_NET_FALLBACK_REPEATS repeats, so a limit of 3 means 4 calls.
    struct Case {
        const char* name;
        std::vector<int> answers;  // one per attempt, the last repeated
        int expect;
        std::size_t attempts;
    };
    const std::vector<Case> cases{
        {"granted", {1}, 1, 1},
        {"refused", {0}, 0, 1},
        {"any other answer", {2}, 0, 1},
        {"a failure status", {-1}, 0, 1},
        {"granted after a fallback", {kFallback, 1}, 1, 2},
        {"fallback that stays", {kFallback}, 0, 1 + YK_MAX_NET_FALLBACK_REPEATS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case scripted and recorded, so calls() below counts this case
        // only.
        backend().reset();
        std::size_t attempt = 0;
        backend().on<AdaptersInterface, 181>([&](unsigned long, unsigned long) {
            // The index is clamped to the last entry, so a short sequence repeats its end. With
            // {kFallback, 1}, attempt 0 answers kFallback and every later attempt answers 1.
            const int answer = c.answers[std::min(attempt, c.answers.size() - 1)];
            ++attempt;
            return answer;
        });
        AccessController access;
        // The id has a bit above the low 32, so any narrowing would reach the back end as 2
        // instead of 0x100000002.
        EXPECT_EQ(access.canAccess(0x100000002UL, 3), c.expect);
        EXPECT_EQ(access.getStatus(), 0) << "the answer is not stored";
        const auto calls = backend().calls<AdaptersInterface, 181>();
        ASSERT_EQ(calls.size(), c.attempts);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 0x100000002UL);
        EXPECT_EQ(calls[0].arg<unsigned long>(1), 3u);
        EXPECT_TRUE(calls[0].allowLocalDb);
        EXPECT_FALSE(calls[0].isDbWriterAPI);
    }
}

TEST_F(ServiceHelpersTest, AccessFailsClosed)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        int status;
    };
    const std::vector<Case> cases{
        {"no interface", [&] { backend().serve(AdaptersInterfaceType, false); }, YK_GET_INTERFACE_FAILED},
        {"exception",
         [&] {
             // canAccess must turn this throw into YK_NEW_UNKNOWN_EXCEPTION and an answer of 0.
             backend().on<AdaptersInterface, 181>([](unsigned long, unsigned long) -> int {
                 throw std::runtime_error("down");
             });
         },
         YK_NEW_UNKNOWN_EXCEPTION},
        {"repeat without an interface",
         [&] {
             // The first attempt answers the fallback and withdraws the interface in the same
             // step, so the repeat cannot get one. The result is then the interface failure, not a
             // refusal.
             backend().on<AdaptersInterface, 181>([&](unsigned long, unsigned long) {
                 backend().serve(AdaptersInterfaceType, false);
                 return kFallback;
             });
         },
         YK_GET_INTERFACE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        // Served again at the start of each case, because the "no interface" and repeat cases
        // withdraw it.
        backend().serve(AdaptersInterfaceType, true);
        c.script();
        AccessController access;
        EXPECT_EQ(access.canAccess(1, 2), 0);
        EXPECT_EQ(access.getStatus(), c.status);
        EXPECT_FALSE(access.getErrorString().empty());
    }
    backend().serve(AdaptersInterfaceType, true);
}

TEST_F(ServiceHelpersTest, RelatedCompaniesAnswerAndAFailedFetchGoesToTheCallersStatus)
{
    // Answers 1 only when b is a + 1, so (4, 5) belongs and (4, 9) does not. The status and text
    // written here must reach the caller's variables.
    backend().on<AdaptersInterface, 182>(
        [](unsigned long a, unsigned long b, int& status, std::string& text, void*) {
            status = 0;
            text = "looked";
            return a + 1 == b ? 1 : 0;
        });
    ClientCompanyHelper helper;
    int status = -1;
    std::string text;
    EXPECT_TRUE(helper.checkClientsBelongToRelatedCompanies(4, 5, status, text, kCtx));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "looked");
    EXPECT_FALSE(helper.checkClientsBelongToRelatedCompanies(4, 9, status, text, kCtx));
    const auto calls = backend().calls<AdaptersInterface, 182>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    EXPECT_TRUE(calls[0].allowLocalDb);

    // With no interface the failure goes to the caller's status only. The helper's own status
    // stays 0 while its error text is filled, and the caller's text keeps what it held.
    backend().serve(AdaptersInterfaceType, false);
    text = "mine";
    EXPECT_FALSE(helper.checkClientsBelongToRelatedCompanies(4, 5, status, text, kCtx));
    EXPECT_EQ(status, YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(helper.getStatus(), 0);
    EXPECT_EQ(helper.getErrorString(), "get Interface failed");
    EXPECT_EQ(text, "mine");
}

// A helper whose own form of the request is used by the client form.
class CountingProxyHelper : public HTTPProxySettingsHelper {
public:
    using HTTPProxySettingsHelper::GetHTTPProxySettings;
    // Lets the test see exactly the request the client form built. Returning 42 shows that the
    // client form hands back this form's result, reached through the virtual table, without
    // touching the back end.
    long long GetHTTPProxySettings(App::GetHTTPProxySettingsReq& request, App::HTTPProxySettings&,
                                   std::string&) override
    {
        sent = request;
        return 42;
    }
    App::GetHTTPProxySettingsReq sent;
};

TEST_F(ServiceHelpersTest, ProxyRequestNamesTheClientOnlyWhenGiven)
{
    const std::uint32_t tag = App::GetHTTPProxySettingsReq().getTagID();
    // Fields 2 and 3 are set to 0 either way; field 1 is set only for the nonzero client.
    for (int client : {0, 7}) {
        SCOPED_TRACE(client);
        CountingProxyHelper helper;
        App::HTTPProxySettings settings;
        std::string text;
        EXPECT_EQ(helper.GetHTTPProxySettings(settings, text, client), 42);
        const App::GetHTTPProxySettingsReq& r = helper.sent;
        EXPECT_TRUE(r.isSet(2, tag, 8120076u));
        EXPECT_TRUE(r.isSet(3, tag, 2202500u));
        EXPECT_EQ(r.getint64(2, tag, 8120076u), 0);
        EXPECT_EQ(r.getint64(3, tag, 2202500u), 0);
        EXPECT_EQ(r.isSet(1, tag, 10347491u), client != 0);
        if (client) {
            // The recorded request is const here, while getObjectAccessor is reached through a
            // non-const reference.
            QMMessageBase& entity =
                const_cast<App::GetHTTPProxySettingsReq&>(r).getObjectAccessor(true, false, 1, 1, tag, 10347491u,
                                                                               18, 46);
            // The client id sits in field 47 of the generic entity under field 1.
            EXPECT_EQ(entity.getint64(47, YkEntities::GenericEntity().getTagID(), 2438726u), 7);
        }
    }
    // The override answered before any interface was fetched, so the back end saw no call at all.
    EXPECT_TRUE(backend().calls().empty());
}

TEST_F(ServiceHelpersTest, ProxySettingsComeFromTheBackEndAndAFailedFetchIsNoSuccess)
{
    backend().on<AdaptersInterface, 183>(
        [](App::GetHTTPProxySettingsReq&, App::HTTPProxySettings&, std::string&) { return 0; });
    HTTPProxySettingsHelper helper;
    App::HTTPProxySettings settings;
    std::string text;
    EXPECT_EQ(helper.GetHTTPProxySettings(settings, text, 9), 0);
    auto calls = backend().calls<AdaptersInterface, 183>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].allowLocalDb);

    // Unlike the related-companies helper, this helper also keeps the interface failure in its own
    // status. The error text goes to the caller's text.
    backend().serve(AdaptersInterfaceType, false);
    EXPECT_EQ(helper.GetHTTPProxySettings(settings, text, 9), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(text, "get Interface failed");
    EXPECT_EQ(helper.getStatus(), YK_GET_INTERFACE_FAILED);
}

TEST_F(ServiceHelpersTest, DatabaseInfoUpdateMapsEveryFailureToMinusOne)
{
    // Request texts reach the log only at this level, so the closing check that the secret is
    // absent is not passed by default.
    logEverything();
    const std::string secret = "pw-SECRET-17";
    // Builds a serialised generic answer with a message text and, when a code is given, an error
    // code in field 1.
    const auto answerWithCode = [](const long long* code) {
        Plx::GenericResp answer;
        answer.setstring(2, 2, "said", answer.getTagID(), 12053727u);
        if (code) answer.setint64(1, 1, *code, answer.getTagID(), 10268693u);
        std::string xml;
        answer.serializeUTF8(xml);
        return xml;
    };
    // highOnly is 2^32, whose low 32 bits are 0. Its case shows the code is judged by those bits
    // only, so it counts as success.
    const long long zero = 0, five = 5, highOnly = 0x100000000LL;
    struct Case {
        const char* name;
        std::string answer;
        int status;
        int expect;
    };
    const std::vector<Case> cases{
        {"success without a code", answerWithCode(nullptr), 0, 0},
        {"code 0", answerWithCode(&zero), 0, 0},
        {"code 5", answerWithCode(&five), 0, -1},
        {"code with zero low bits", answerWithCode(&highOnly), 0, 0},
        {"failed gateway", answerWithCode(nullptr), 0x3003, -1},
        {"answer that does not decode", "<broken", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        backend().on<AdaptersInterface, 122>(
            [c](unsigned long, const std::string&, std::string& response, std::string&, void*) {
                response = c.answer;
                return c.status;
            });
        Plx::DBInfoUpdate update;
        // The text in field 3 must reach the gateway yet stay out of the log.
        update.setstring(3, 3, secret, update.getTagID(), 777u);
        std::string text;
        EXPECT_EQ(PlxDBUtil::updateDbInfo(update, text, kCtx), c.expect);
        const auto calls = backend().calls<AdaptersInterface, 122>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 376417845u);
        // The update goes out with a null context, whatever context the caller passed.
        EXPECT_EQ(calls[0].ctx, nullptr);
        EXPECT_NE(calls[0].arg<std::string>(1).find(secret), std::string::npos);
    }
    EXPECT_EQ(logText().find(secret), std::string::npos) << logText();
}

TEST_F(ServiceHelpersTest, DatabaseInfoUpdateThatCannotBeWrittenSendsNothing)
{
    Plx::DBInfoUpdate update;
    // The embedded NUL cannot be written as XML, so serialising fails before any call is made.
    update.setstring(3, 3, std::string("a\0b", 3), update.getTagID(), 777u);
    std::string text;
    EXPECT_EQ(PlxDBUtil::updateDbInfo(update, text, kCtx), -1);
    EXPECT_TRUE((backend().calls<AdaptersInterface, 122>().empty()));
    EXPECT_NE(logText().find("Failed to serialize XML request."), std::string::npos) << logText();
}

class PreInstallTest : public ServiceTestBase {
protected:
    // The copy of the network library that ServiceTestBase::SetUp put in the home directory.
    std::string library() const { return home() + "/libYKVevOvuRud.so"; }
    // The test library's entry reads this line. A leading 1 with the URL means success, while 2
    // fails.
    void entryAnswers(const std::string& line) { std::ofstream(home() + "/tb_preinstall.txt") << line; }
    std::string entryArguments() const
    {
        // The entry records its arguments here, joined by '|', as the expected "first|third"
        // shows.
        std::ifstream in(home() + "/tb_preinstall_args.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(PreInstallTest, TheEntryFillsTheUrlAndTheLibraryIsReleased)
{
    entryAnswers("1 https://web.example/console");
    // The loader may take a fresh copy for one it still holds (same inode
    // after an earlier test's home was removed): compare with the state
    // before the call.
    void* before = dlopen(library().c_str(), RTLD_NOW | RTLD_NOLOAD);
    std::string url;
    EXPECT_TRUE(YkAppMgrPreInstallWrapper::GetWebconsoleUrlInPreInstallMode("first", url, "third"));
    EXPECT_EQ(url, "https://web.example/console");
    EXPECT_EQ(entryArguments(), "first|third");
    // With RTLD_NOLOAD, dlopen returns a handle only for a library already loaded, and each handle
    // it returns raises the reference count; hence the dlclose of both handles below.
    void* after = dlopen(library().c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(after != nullptr, before != nullptr) << "the library stays loaded after the call";
    if (before) dlclose(before);
    if (after) dlclose(after);
}

TEST_F(PreInstallTest, FailuresAnswerFalseWithTheirLog)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string log;
    };
    // The cases run in this order on one home directory, and each leaves its change behind. The
    // missing library must come last, since the first two need a file to load.
    const std::vector<Case> cases{
        {"entry answers 2", [&] { entryAnswers("2 https://never"); },
         "[GetDataInPreInstallMode] failed to fetch Webconsole url"},
        {"library without the entry",
         [&] { ASSERT_TRUE(tb::copyFile(tb::testLibDir() + "/libtb_noentry.so", library())); },
         "GetProcAddress [GetDataInPreInstallMode] failed. Error ["},
        {"no library", [&] { ASSERT_EQ(std::remove(library().c_str()), 0); },
         "Load library [" + home() + "/libYKVevOvuRud.so] failed. Error ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        std::string url;
        EXPECT_FALSE(YkAppMgrPreInstallWrapper::GetWebconsoleUrlInPreInstallMode("a", url, "b"));
        EXPECT_NE(logText().find(c.log), std::string::npos) << logText();
    }
}

}  // namespace
