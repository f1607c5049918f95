// The disaster-recovery application id: the search and its archive groups.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ERAppId.h"
#include "NodeStore.h"
#include "ScriptableBackend.h"

namespace {

// kKorvel is the Korvel id the fixture registers as "nKorvelId", and kClient is the client the
// Korvel lookup answers. Every stored node carries both.
constexpr unsigned long kKorvel = 1;
constexpr unsigned long kClient = 2;

class ERAppIdTest : public tb::BackendTest {
protected:
    tb::NodeStore store;
    std::list<std::string> listed;
    int korvelStatus = 0;

    void SetUp() override
    {
        tb::BackendTest::SetUp();
        setNumber("Ruvadare", "nKorvelId", kKorvel);
        store.serve(backend());
        backend().on<KorvelInterface, 2>([this](unsigned long&, unsigned long&, unsigned long& clientId,
                                                unsigned long&, std::string&, std::string&, std::string&,
                                                std::string&, std::string&, int&, std::string&, std::string&,
                                                void*) {
            clientId = kClient;
            return korvelStatus;
        });
        // The listing answers each text in listed, in order, appended to whatever the list already
        // holds.
        backend().on<AdaptersInterface, 3>([this](std::list<std::string>& ids, std::string&, unsigned long,
                                                  unsigned long, unsigned long, unsigned long, unsigned long, void*,
                                                  bool) { ids.insert(ids.end(), listed.begin(), listed.end()); });
    }
    void TearDown() override
    {
        // Each test must end with no backend object still live.
        EXPECT_EQ(backend().live(), 0);
        tb::BackendTest::TearDown();
    }
    // The node is stored and also listed as "1:<appId>", so it resolves during the search.
    void addNode(unsigned long appId, unsigned long appType, unsigned long dataGroup, unsigned long indexGroup)
    {
        AppIdInfo n;
        n.appId = appId;
        n.korvelId = kKorvel;
        n.clientId = kClient;
        n.appTypeId = appType;
        n.dataArchiveGroupId = dataGroup;
        n.indexArchiveGroupId = indexGroup;
        store.add(n);
        listed.push_back("1:" + std::to_string(appId));
    }
    // This counts listing calls, which is how many times the identity was searched for.
    std::size_t searches() { return backend().calls<AdaptersInterface, 3>().size(); }
};

TEST_F(ERAppIdTest, TheFoundIdIsSearchedOnceAndKept)
{
    // This text is listed but never stored, so it fails to resolve and the search passes over it.
    listed.push_back("1:99");  // does not resolve
    addNode(10, 33, 5, 6);
    addNode(11, 1000, 7, 8);
    int ctx = 0;
    ERAppId er;
    unsigned long group = 0;
    EXPECT_EQ(er.getERArchiveGroup(group, &ctx), 0);
    EXPECT_EQ(group, 7u);
    EXPECT_EQ(er.getERArchiveGroup(group, YK_INDEX_ARCHIVE_GROUP, &ctx), 0);
    EXPECT_EQ(group, 8u);
    // The two reads caused a single search, so the found identity is kept and reused.
    EXPECT_EQ(searches(), 1u);
    auto listing = backend().calls<AdaptersInterface, 3>();
    EXPECT_EQ(listing[0].arg<unsigned long>(2), kKorvel);
    EXPECT_EQ(listing[0].arg<unsigned long>(3), kClient);
    EXPECT_EQ(listing[0].arg<unsigned long>(4), 1000u);
    EXPECT_TRUE(listing[0].arg<bool>(8));
    EXPECT_EQ(listing[0].ctx, &ctx);
    ApplicationId* id = er.getERAppId(&ctx);
    ASSERT_NE(id, nullptr);
    unsigned long appId = 0;
    EXPECT_EQ(id->getAppId(appId, &ctx), 0);
    EXPECT_EQ(appId, 11u);

    // Both groups alike, or one of them; a negative id keeps its sign.
    EXPECT_EQ(er.setERArchiveGroup(7, &ctx), 0);
    EXPECT_EQ(store.nodes[11].dataArchiveGroupId, 7u);
    EXPECT_EQ(store.nodes[11].indexArchiveGroupId, 7u);
    // A typed set writes only the index group. The -2 is stored as its unsigned bit pattern.
    EXPECT_EQ(er.setERArchiveGroup(YK_INDEX_ARCHIVE_GROUP, -2, &ctx), 0);
    EXPECT_EQ(store.nodes[11].dataArchiveGroupId, 7u);
    EXPECT_EQ(store.nodes[11].indexArchiveGroupId, static_cast<unsigned long>(-2L));
    EXPECT_EQ(searches(), 1u);
    EXPECT_EQ(er.getStatus(), 0);
}

TEST_F(ERAppIdTest, NoIdIsSearchedAgainEachTime)
{
    addNode(10, 33, 5, 6);
    ERAppId er;
    unsigned long group = 3;
    // When nothing matches, each call searches again: two calls give two searches. Both return
    // YK_APPID_NOT_FOUND and leave group at 3.
    EXPECT_EQ(er.getERArchiveGroup(group, nullptr), YK_APPID_NOT_FOUND);
    EXPECT_EQ(er.setERArchiveGroup(4, nullptr), YK_APPID_NOT_FOUND);
    EXPECT_EQ(group, 3u);
    EXPECT_EQ(searches(), 2u);
    EXPECT_NE(logText().find("No ERapplicationId found."), std::string::npos);
    // Without the Korvel's client nothing is listed.
    korvelStatus = 0x3003;
    EXPECT_EQ(er.getERAppId(nullptr), nullptr);
    EXPECT_EQ(searches(), 2u);
}

}  // namespace
