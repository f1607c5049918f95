// Domain-level service queries: one table over the operations, and the
// local file handling of the client file content.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "AppMgr/DomainQueries.h"
#include "AdapterCases.h"
#include "VirtualTable.h"

namespace {

using tq::expectArg;
using tq::onFresh;
using tq::opaque;

// Adds nothing to tb::BackendTest; the tests use its backend(), home() and logText().
class DomainQueriesTest : public tb::BackendTest {};

TEST(DomainQueriesOrder, VirtualOperationsInTheirOrder)
{
    using J = App_JobErrorControlManager;
    // getJobErrorRules is overloaded, so a static_cast picks each form. The four-argument form is
    // expected at entry 5.
    EXPECT_EQ(tb::tableEntry(static_cast<int (J::*)(const std::string&, unsigned long, std::string&, int)>(
                  &J::getJobErrorRules)),
              5);
    // The two-argument form is at 6 and setJobErrorRules is at 7, right after it.
    EXPECT_EQ(tb::tableEntry(static_cast<int (J::*)(const std::string&, std::string&)>(&J::getJobErrorRules)), 6);
    EXPECT_EQ(tb::tableEntry(&J::setJobErrorRules), 7);
    // App_KorvelAdditionalProperties has its own table, whose operation is at 5.
    EXPECT_EQ(tb::tableEntry(&App_KorvelAdditionalProperties::getKorvelLogFilesDirectory), 5);
}

TEST_F(DomainQueriesTest, EachOperationTakesItsRowsRoad)
{
    // Builds a case for a YKAlert operation. Such calls take no context, so the case ignores c and
    // gives no argument check.
    auto alert = [](int slot, std::function<int(YKAlert&)> op) {
        return tq::OpCase{slot, [op](void*, std::string&, std::string& ot) { return onFresh<YKAlert>(ot, op); }};
    };
    std::vector<tq::OpCase> cases = {
        alert(75, [](YKAlert& a) { return a.SendAlert(opaque<EvAlertEx>()); }),
        alert(76, [](YKAlert& a) { return a.SendAlert(opaque<YKGui::AlertEvAlertExList>()); }),
        alert(77, [](YKAlert& a) { return a.controlAdvisories(opaque<YKGui::ControlSRMAdvisories>()); }),
        alert(78, [](YKAlert& a) { return a.syncSRMClientAdvisories(opaque<YKGui::SyncSRMClientAdvisories>()); }),
        alert(79, [](YKAlert& a) { return a.syncSRMSourceAdvisories(opaque<YKGui::SyncSRMSourceAdvisories>()); }),
        alert(80, [](YKAlert& a) {
            // Takes a request object and a response object, both obtained from opaque.
            return a.getSRMAdvisoryTypes(opaque<YKGui::AlertSRMAdvisoryTypeListReq>(),
                                         opaque<YKGui::AlertSRMAdvisoryTypeListResp>());
        }),
        {129, [](void* c, std::string&, std::string& ot) {
             // A generic lambda, so f takes whatever type onFresh hands over for FireWallConfig.
             return onFresh<FireWallConfig>(ot, [&](auto& f) {
                 // The check expects 3 as an int at argument 0.
                 return f.LookupFirewallRelationships(3, opaque<FirewallConfigurations>(), c);
             });
         }, [](const tb::Call& c) { expectArg(c, 0, 3); }},
        {150, [](void* c, std::string& ct, std::string& ot) {
             // Binds to the object opaque returns, so the call fills that object.
             std::vector<FirewallTrivialConf>& v = opaque<std::vector<FirewallTrivialConf>>();
             // ct is the caller's text argument and is passed through before the context.
             return onFresh<FireWallConfig>(ot, [&](auto& f) { return f.getListOfClientsOutsideZSNetwork(v, ct, c); });
         }},
        {151, [](void* c, std::string& ct, std::string& ot) {
             std::vector<FirewallTrivialConf>& v = opaque<std::vector<FirewallTrivialConf>>();
             // The check expects 12 as an unsigned long at argument 1.
             return onFresh<FireWallConfig>(ot, [&](auto& f) { return f.getClientsForMAOutsideMANetwork(v, 12, ct, c); });
         }, [](const tb::Call& c) { expectArg(c, 1, 12UL); }},
        {152, [](void* c, std::string& ct, std::string& ot) {
             unsigned long o1 = 0;
             std::string o2;
             int o3 = 0;
             // This getTppmMapping form takes a name and an int and fills three outputs, which no
             // check reads.
             return onFresh<FireWallConfig>(ot, [&](auto& f) { return f.getTppmMapping("proxy", 4, o1, o2, o3, ct, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, std::string("proxy")); expectArg(c, 1, 4); }},
        {153, [](void* c, std::string& ct, std::string& ot) {
             std::vector<proxyTPPM>& v = opaque<std::vector<proxyTPPM>>();
             return onFresh<FireWallConfig>(ot, [&](auto& f) {
                 // This form takes a vector, a TPPMType and a numeric id; the check expects the
                 // type at argument 1 and 9UL at argument 2.
                 return f.getTppmMapping(v, static_cast<TPPMType>(2), 9UL, 4, ct, c);
             });
         }, [](const tb::Call& c) { expectArg(c, 1, static_cast<TPPMType>(2)); expectArg(c, 2, 9UL); }},
        {154, [](void* c, std::string& ct, std::string& ot) {
             std::vector<proxyTPPM>& v = opaque<std::vector<proxyTPPM>>();
             return onFresh<FireWallConfig>(ot, [&](auto& f) {
                 // This form takes a string in place of the numeric id; the check expects "n" at
                 // argument 2.
                 return f.getTppmMapping(v, static_cast<TPPMType>(2), std::string("n"), 4, ct, c);
             });
         }, [](const tb::Call& c) { expectArg(c, 2, std::string("n")); }},
        {131, [](void* c, std::string&, std::string& ot) {
             return onFresh<PlatformInfo>(ot, [&](PlatformInfo& p) {
                 // The keys are set on the object before the call, and the check expects them at
                 // arguments 0 and 1, so deletePlatformInfo takes them from the object.
                 p.firstKey = 1;
                 p.secondKey = 2;
                 return p.deletePlatformInfo(c);
             });
         }, [](const tb::Call& c) { expectArg(c, 0, 1UL); expectArg(c, 1, 2UL); }},
        {132, [](void* c, std::string&, std::string& ot) {
             return onFresh<PlatformInfo>(ot, [&](PlatformInfo& p) { return p.getPlatformInfo(c); });
         }},
        {133, [](void* c, std::string&, std::string& ot) {
             return onFresh<PlatformInfo>(ot, [&](PlatformInfo& p) {
                 // The check expects this value 8 at argument 3 of the slot-133 call.
                 p.value = 8;
                 return p.setPlatformInfo(c);
             });
         }, [](const tb::Call& c) { expectArg(c, 3, 8UL); }},
        {172, [](void*, std::string&, std::string& ot) {
             return onFresh<AppCacheUtil>(ot, [&](AppCacheUtil& a) {
                 // purgeAppCache is given nullptr as its context, not c; the check expects 5 as an
                 // unsigned long at argument 1.
                 return a.purgeAppCache(static_cast<YkEntities::EntityType>(7), 5, nullptr);
             });
         }, [](const tb::Call& c) { expectArg(c, 1, 5UL); }},
        {143, [](void*, std::string&, std::string& ot) {
             std::string rules;
             // These JobErrorControl calls take no context pointer. The check expects 3UL at
             // argument 1 and the int 4 at argument 3.
             return onFresh<App_JobErrorControlManager>(ot, [&](auto& j) { return j.getJobErrorRules("k", 3, rules, 4); });
         }, [](const tb::Call& c) { expectArg(c, 1, 3UL); expectArg(c, 3, 4); }},
        {144, [](void*, std::string&, std::string& ot) {
             std::string rules;
             return onFresh<App_JobErrorControlManager>(ot, [&](auto& j) { return j.getJobErrorRules("k", rules); });
         }},
        {145, [](void*, std::string&, std::string& ot) {
             return onFresh<App_JobErrorControlManager>(ot, [&](auto& j) { return j.setJobErrorRules("k", "r"); });
         }},
        {169, [](void* c, std::string&, std::string& ot) {
             std::string v;
             // get is overloaded on the type of its output: a string goes to slot 169, a bool to
             // 170 and an int to 171.
             return onFresh<AdvancedSettingsHelper>(ot, [&](auto& a) { return a.get(1, 2, "s", "k", v, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, 1); expectArg(c, 2, std::string("s")); }},
        {170, [](void* c, std::string&, std::string& ot) {
             bool v = false;
             return onFresh<AdvancedSettingsHelper>(ot, [&](auto& a) { return a.get(1, 2, "s", "k", v, c); });
         }},
        {171, [](void* c, std::string&, std::string& ot) {
             int v = 0;
             return onFresh<AdvancedSettingsHelper>(ot, [&](auto& a) { return a.get(1, 2, "s", "k", v, c); });
         }},
        {156, [](void* c, std::string& ct, std::string& ot) {
             std::string dir;
             // The only case with a fourth OpCase field, set here to false, next to an empty
             // check.
             return onFresh<App_KorvelAdditionalProperties>(ot, [&](auto& k) { return k.getKorvelLogFilesDirectory(dir, ct, c); });
         }, [](const tb::Call&) {}, false},
        {157, [](void*, std::string&, std::string& ot) {
             std::vector<unsigned long> ids;
             std::vector<std::string> names;
             // getSyncContent takes no context; 6 must reach argument 0 as an unsigned long.
             return onFresh<App_SyncManager>(ot, [&](auto& s) { return s.getSyncContent(6, ids, names); });
         }, [](const tb::Call& c) { expectArg(c, 0, 6UL); }},
    };
    // Runs this table in the same way as the other test files.
    tq::runOpCases(backend(), cases);
}

TEST_F(DomainQueriesTest, CallersTextTakesTheFetchFailure)
{
    // After serve(..., false) the back end no longer hands out the adapters interface, so the call
    // fails before any slot is reached.
    backend().serve(AdaptersInterfaceType, false);
    App_KorvelAdditionalProperties k;
    std::string dir, err;
    // The failure message goes to the caller's err string, while the object's own error string
    // stays empty.
    EXPECT_EQ(k.getKorvelLogFilesDirectory(dir, err, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(err, "get Interface failed");
    EXPECT_EQ(k.getErrorString(), "");
}

TEST_F(DomainQueriesTest, JobErrorReadRepeatsAtMostTheLibraryLimit)
{
    // With slot 144 answering the fallback status, the read repeats: one call plus
    // YK_MAX_NET_FALLBACK_REPEATS more, then that status is returned.
    backend().answer<AdaptersInterface, 144>(YK_APPMGR_LQSDB_NET_FALLBACK);
    App_JobErrorControlManager j;
    std::string rules;
    EXPECT_EQ(j.getJobErrorRules("k", rules), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 144).size(), std::size_t(1 + YK_MAX_NET_FALLBACK_REPEATS));
}

TEST_F(DomainQueriesTest, ClientFileContentPreparesTheLocalFile)
{
    // 0x77 is the answer returned to each of the three calls that reach slot 134 below.
    backend().answer<AdaptersInterface, 134>(0x77);
    App_ClientFileContentManager m;
    // A missing directory: 1, its error code stored, no call.
    std::string missingDir = home() + "/no-such-dir/file.txt";
    // The parent directory is missing, so the call returns 1, stores -ENOENT and never calls the
    // back end.
    EXPECT_EQ(m.getClientFileContent(1, missingDir, "f", nullptr), 1);
    EXPECT_EQ(m.getStatus(), -ENOENT);
    EXPECT_TRUE(backend().calls(AdaptersInterfaceType, 134).empty());
    // A missing file is created empty with mode 0660, then the answer is returned unstored.
    std::string file = home() + "/fetched.txt";
    // The back end's answer is returned, while the stored status stays 0.
    EXPECT_EQ(m.getClientFileContent(1, file, "f", nullptr), 0x77);
    EXPECT_EQ(m.getStatus(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    // No permission bits may lie outside 0660. For example 0640 passes, but 0644 fails because its
    // 0004 bit is outside 0660.
    EXPECT_EQ(st.st_mode & 0777 & ~0660, 0u);
    // An existing file is left as it is.
    std::ofstream(file) << "old";
    // The file now holds "old", and it must not be truncated before the back end is called.
    EXPECT_EQ(m.getClientFileContent(1, file, "f", nullptr), 0x77);
    std::ifstream in(file);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "old");
    // Finding an existing file is logged, even though the file is not changed.
    EXPECT_NE(logText().find("Content will be overridden."), std::string::npos);
    // A path without '/' goes straight to the back end.
    EXPECT_EQ(m.getClientFileContent(1, "plain.txt", "f", nullptr), 0x77);
    // Three calls reached the back end: fetched.txt twice and plain.txt once. The
    // missing-directory call made none.
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 134).size(), 3u);
}

TEST_F(DomainQueriesTest, SetClientFileContentNeedsTheLocalFile)
{
    App_ClientFileContentManager m;
    // A missing local file gives 1 and -ENOENT, and slot 135 is never called.
    EXPECT_EQ(m.setClientFileContent(1, home() + "/absent.txt", "f", nullptr), 1);
    EXPECT_EQ(m.getStatus(), -ENOENT);
    EXPECT_TRUE(backend().calls(AdaptersInterfaceType, 135).empty());
    std::string file = home() + "/present.txt";
    // With the file present, the call reaches slot 135 and returns its answer, 0x55, while the
    // stored status is 0.
    std::ofstream(file) << "data";
    backend().answer<AdaptersInterface, 135>(0x55);
    EXPECT_EQ(m.setClientFileContent(1, file, "f", nullptr), 0x55);
    EXPECT_EQ(m.getStatus(), 0);
}

}  // namespace
