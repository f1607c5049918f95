// The queries of ClientApplicationList that resolve application nodes or
// read agent families: the backup configuration nodes of a node, the
// block-level-replication children of a subclient and the file-system backup
// set of a PostgreSQL instance.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Subclient.h"
#include "../queries/ClientApplicationFixtures.h"

namespace {

using ClientApplicationNodesTest = ClientApplicationDerivedTest;
using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;
// The tests compare this pointer with the context recorded on a backend call, to show that the
// caller's context reaches the call unchanged.
void* const kCtx = reinterpret_cast<void*>(0x5e);

// Each case checks three things: the fields written into the request, the answer text returned
// verbatim, and that getStatus and getErrorString still report what failEarlier left (0x77,
// "earlier"). The last point means a successful query does not clear an earlier error.
TEST_F(ConfigNodesTest, NodeRequestCarriesTheNodesIdsAndHandsBackTheAnswerText)
{
    // sentKorvel is the Korvel id expected in field 4 of the request, and korvelLogged says
    // whether "Could not get Korvel ID" should appear. Both cases expect no such log, so a Korvel
    // id of 0 is sent as it is.
    struct Case { unsigned long korvel, appId; unsigned long sentKorvel; bool korvelLogged; } cases[] = {
        {12, 34, 12, false},
        {0, 35, 0, false},  // the Korvel object of id 0: sent with 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appId);
        backend().reset();
        nodes.serve(backend());
        gateway<122>("<nodes a=\"1\"/>");
        ClientApplicationList cal;
        failEarlier(cal);
        AppIdInfo key;
        key.korvelId = c.korvel;
        key.appId = c.appId;
        ApplicationId node(key);
        std::string result;
        EXPECT_EQ(cal.getBackupConfigNodesXML(&node, result, true, 0x1'0000'0003L, false, kCtx), 0);
        EXPECT_EQ(result, "<nodes a=\"1\"/>");
        EXPECT_EQ(cal.getStatus(), 0x77);
        EXPECT_EQ(cal.getErrorString(), "earlier");
        auto calls = backend().calls<AdaptersInterface, 122>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), kConfigNodesTag);
        EXPECT_EQ(calls[0].ctx, kCtx);
        QMMessageBase r = sentNodes();
        // Fields 4 and 5 vary with the case and the call. Fields 1, 2, 3 and 6 carry the same
        // values (2, 33, 6, 1) in both cases.
        EXPECT_EQ(r.getint64(5, kConfigNodesTag, 633240u), 0x1'0000'0003LL);
        EXPECT_EQ(r.getint64(4, kConfigNodesTag, 11270153u), static_cast<std::int64_t>(c.sentKorvel));
        EXPECT_EQ(r.getint64(1, kConfigNodesTag, 2438694u), 2);
        EXPECT_EQ(r.getint64(2, kConfigNodesTag, 16469814u), 33);
        EXPECT_EQ(r.getint64(3, kConfigNodesTag, 10794086u), 6);
        EXPECT_EQ(r.getint64(6, kConfigNodesTag, 13622013u), 1);
        // The presence of field 7 is checked first, because reading zero alone would not show that
        // the field was written.
        EXPECT_TRUE(r.isSet(7, kConfigNodesTag, 13807898u));
        EXPECT_EQ(r.getint64(7, kConfigNodesTag, 13807898u), 0);
        EXPECT_EQ(logged("Could not get Korvel ID"), c.korvelLogged);
        EXPECT_TRUE(logged("Found backup config nodes [<nodes a=\"1\"/>]"));
    }
}

TEST_F(ConfigNodesTest, NodeRequestFailures)
{
    ClientApplicationList cal;
    std::string result = "before";
    // A null node fails with -1 before anything is sent.
    EXPECT_EQ(cal.getBackupConfigNodesXML(nullptr, result, true, 0, true, nullptr), -1);
    EXPECT_TRUE(logged("ApplicationId cannot be null. Failed to get backup config nodes"));

    // A node that cannot be resolved has no client object.
    AppIdInfo key;
    // Only the application id is set, so no client can be resolved. The call returns -1 before
    // operation 122 is ever called.
    key.appId = 99;
    ApplicationId noClient(key);
    EXPECT_EQ(cal.getBackupConfigNodesXML(&noClient, result, true, 0, true, nullptr), -1);
    EXPECT_TRUE(logged("Failed to get client ID"));
    EXPECT_TRUE((backend().calls<AdaptersInterface, 122>().empty()));

    // The gateway answers partial text together with status 0x1234. The status comes back as the
    // return value, the partial text still lands in result, and getStatus stays 0.
    gateway<122>("partial", 0x1234, "no server");
    ApplicationId node(12, 34);
    EXPECT_EQ(cal.getBackupConfigNodesXML(&node, result, true, 0, true, nullptr), 0x1234);
    EXPECT_EQ(result, "partial");
    EXPECT_EQ(cal.getStatus(), 0);
    EXPECT_TRUE(logged("Failed to execute App::Tag_BackupConfigNodesReq. Input XML [<"));
}

TEST_F(ClientApplicationNodesTest, PostgresFileSystemBackupSet)
{
    // Of the three entries 4, 5 and 6, the handler below marks only backup set 5 with "FS
    // BackupSet" = "1", so 5 is the id expected.
    serveWords({4, 5, 6}, {"a", "b", "c"}, {0, 0, 0});
    backend().on<BSInterface, 12>([](unsigned long backupSetId, long, std::string&, PropCallBack* cb, void*) {
        if (backupSetId == 5) cb->getPropertiesCallback("FS BackupSet", 2, "1", 1);
    });
    ClientApplicationList list;
    unsigned long id = 77;
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, &id, kCtx), 0);
    EXPECT_EQ(id, 5u);
    // Argument 6 of the listing call is the third value passed to getPostgresFSBackupsetId.
    EXPECT_EQ((backend().calls<AdaptersInterface, 138>()[0].arg<unsigned long>(6)), 3u);

    // When the listing fails, the result is 1 and the output is overwritten with 0 rather than
    // left at the 5 found before.
    backend().answer<AdaptersInterface, 138>(0x66);
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, &id, kCtx), 1);
    EXPECT_EQ(id, 0u);

    // Backup sets whose properties cannot be read count as not marked.
    backend().answer<AdaptersInterface, 138>(0);
    // Every properties read fails, so no set is marked. The 77 placed in id is replaced by 0.
    backend().answer<BSInterface, 12>(0x67);
    id = 77;
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, &id, kCtx), 1);
    EXPECT_EQ(id, 0u);

    backend().reset();
    backend().install();
    // A null output returns 1 without a single backend call. The reset and install give a call
    // record that starts empty.
    EXPECT_EQ(list.getPostgresFSBackupsetId(1, 2, 3, nullptr, kCtx), 1);
    EXPECT_TRUE(backend().calls().empty());
}

// The subclients of the given one's backup set (itself included) that are
// block-level-replication subclients with the given one among their parents.
TEST_F(ClientApplicationNodesTest, BlockLevelReplicationChildrenOfASubclient)
{
    backend().on<AppIdInterface, 3>([](AppIdInfo& info, std::string&, void*) {
        info.clientId = 11;
        info.appTypeId = 12;
        info.instanceId = 13;
        info.backupSetId = 14;
    });
    // The listing includes subclient 3 itself. It is left out of the result because it carries no
    // replication flag.
    backend().on<AdaptersInterface, 21>([](IdList& ids, NameList&, std::string&, unsigned long, unsigned long,
                                           unsigned long, unsigned long, void*, int) { ids = {3, 4, 5, 6, 7}; });
    // 4: a replication child of 3; 5: of 9 only; 6: names 3 but is no
    // replication subclient; 7: a child of 9 and of 3.
    for (unsigned long id : {4UL, 5UL, 7UL}) store.put(id, "Is BLR Replication Subclient", 2, "1");
    const std::pair<unsigned long, std::map<std::string, int>> parents[] = {
        {4, {{"C:", 3}}}, {5, {{"C:", 9}}}, {6, {{"C:", 3}}}, {7, {{"C:", 9}, {"D:", 3}}}};
    // Subclient 7 names 3 only under "D:", yet it is still returned. A match under any volume
    // counts.
    for (const auto& p : parents) ASSERT_EQ(Subclient(p.first).setParentVolumeSubclientMapBLRSC(p.second, kCtx), 0);

    ClientApplicationList list;
    // The vector starts with 1 to show that the query appends and never clears.
    std::vector<unsigned long> result{1};
    EXPECT_EQ(list.getAssociatedBLRSubclients(2, 3, result, kCtx), 0);
    EXPECT_EQ(result, (std::vector<unsigned long>{1, 4, 7})) << "appended to what the vector held";
    auto lists = backend().calls<AdaptersInterface, 21>();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].arg<unsigned long>(3), 11u);
    EXPECT_EQ(lists[0].arg<unsigned long>(4), 12u);
    EXPECT_EQ(lists[0].arg<unsigned long>(5), 13u);
    EXPECT_EQ(lists[0].arg<unsigned long>(6), 14u);
    EXPECT_EQ(lists[0].arg<int>(8), 1);

    // A listing failure returns its status as is and appends nothing. The log names all four
    // resolved ids.
    backend().answer<AdaptersInterface, 21>(0x61);
    result.clear();
    EXPECT_EQ(list.getAssociatedBLRSubclients(2, 3, result, kCtx), 0x61);
    EXPECT_TRUE(result.empty());
    EXPECT_NE(logText().find("Failed getSubclientList for client [11] apptype [12] instance [13] backupset [14]"),
              std::string::npos);

    // 4294967299 is 2^32 + 3. The log shows it whole, so the subclient id is not narrowed before
    // logging.
    backend().answer<AppIdInterface, 3>(0x62);
    EXPECT_EQ(list.getAssociatedBLRSubclients(2, 4294967299UL, result, kCtx), 0x62);
    EXPECT_NE(logText().find("Failed to lookup AppId for korvelId [2] subclientId [4294967299]"), std::string::npos);
}

}  // namespace
