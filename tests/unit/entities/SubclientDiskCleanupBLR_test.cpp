// Disk-cleanup file types (with the expansion of %group% entries through
// operation 18) and owners, and the block-level replication settings: the
// volume-to-parent map, the parent ids, the volume pairs, the marks and the
// source-jobs request through the stored-procedure gateway (operation 122).
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientMessages.h"
#include "AppMgr/adapters.h"
#include "ContentBackend.h"
#include "SubclientBackend.h"

namespace {

constexpr unsigned long kId = 7;
// The context points at a real object, so the tests can check the same non-null pointer reaches
// the back end.
int kCtxTarget = 0;
void* const kCtx = &kCtxTarget;
// Keys of the stored properties read and written below.
const char* const kFileTypes = "DiskCleanup File Types";
const char* const kParents = "BLR Parent Subclient ID";
const char* const kPairs = "BLR FS Volume pairs";

// Builds the stored text for a file-type list: the entries set on the message, then serialized.
std::string fileTypesText(const std::vector<std::string>& entries)
{
    App::DiskCleanupFileTypes types;
    ykmsg::setTexts(types, ykmsg::kDiskCleanupFileTypes, entries);
    std::string xml;
    types.serialize(xml, false);
    return xml;
}

Common::BLRFSVolumePair volumePair(const std::string& first, const std::string& second)
{
    Common::BLRFSVolumePair pair;
    ykmsg::setText(pair, ykmsg::kBLRVolumePairFirst, first);
    ykmsg::setText(pair, ykmsg::kBLRVolumePairSecond, second);
    return pair;
}

// Joins each pair as "first|second", so pair lists can be compared as strings.
std::vector<std::string> pairTexts(const std::vector<Common::BLRFSVolumePair>& pairs)
{
    std::vector<std::string> out;
    for (const auto& p : pairs)
        out.push_back(ykmsg::text(p, ykmsg::kBLRVolumePairFirst) + "|" + ykmsg::text(p, ykmsg::kBLRVolumePairSecond));
    return out;
}

class SubclientDiskCleanupTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        // Registers subclient kId in the store before each test, so Subclient(kId) can be built.
        store.addSubclient({kId, "dc", "GUID-7", 0x1, 0, 0, 2});
    }
    // The group names of each request that reached operation 18.
    std::vector<std::vector<std::string>> requestedGroups()
    {
        std::vector<std::vector<std::string>> out;
        for (const std::string& xml : store.fileTypeRequests) {
            App::FileTypesAndExtensionsReq request;
            EXPECT_EQ(request.unserialize(xml), 0) << xml;
            out.push_back(ykmsg::texts(request, ykmsg::kFileTypesRequestGroups));
        }
        return out;
    }
};

// ---------------------------------------------------------------- disk cleanup

TEST_F(SubclientDiskCleanupTest, AbsentFileTypesGiveTheEmptyMessageAndNothingToExpand)
{
    Subclient sc(kId);
    std::string xml;
    ASSERT_EQ(sc.getDiskCleanupFileTypesXML(xml, kCtx), 0);
    // An absent list reads as the empty message's text.
    EXPECT_EQ(xml, "<App_DiskCleanupFileTypes />");
    std::list<std::string> types = {"kept"};
    ASSERT_EQ(sc.getExpandedDiskCleanupFileTypes(types, kCtx), 0);
    // Nothing is appended or cleared: "kept" stays, and operation 18 is never called.
    EXPECT_EQ(types, std::list<std::string>{"kept"});
    EXPECT_NE(logText().find("Disk Cleanup File Type list is empty/NULL in DB."), std::string::npos);
    EXPECT_EQ(count<18>(), 0);
}

TEST_F(SubclientDiskCleanupTest, PlainEntriesNeedNoBackEnd)
{
    store.put(kId, kFileTypes, 1, fileTypesText({"*.tmp", "a%", "%a", "", "*.log"}));
    std::list<std::string> types = {"x"};
    ASSERT_EQ(Subclient(kId).getExpandedDiskCleanupFileTypes(types, kCtx), 0);
    // Only entries like "%Images%" are groups; "a%", "%a", the empty entry and the rest are
    // appended as they stand after "x", in stored order.
    EXPECT_EQ(types, (std::list<std::string>{"x", "*.tmp", "a%", "%a", "", "*.log"}));
    EXPECT_EQ(count<18>(), 0);
}

TEST_F(SubclientDiskCleanupTest, GroupsAreExpandedAfterThePlainEntries)
{
    store.put(kId, kFileTypes, 1, fileTypesText({"%Images%", "*.tmp", "%a%b%", "%"}));
    store.fileTypesAnswer = tb::fileTypesXml({{"Images", {"*.png", "x\\/\\/y\\/\\/z"}}, {"a%b", {"*.q"}}});
    Subclient sc(kId);
    std::list<std::string> types;
    ASSERT_EQ(sc.getExpandedDiskCleanupFileTypes(types, kCtx), 0);
    // Plain entries come first, then each group's answer entries; the inner text is the group
    // name, so "%a%b%" asks for "a%b" and "%" for "". The entry "x\/\/y\/\/z" comes back with only
    // its first "\/\/" removed.
    EXPECT_EQ(types, (std::list<std::string>{"*.tmp", "*.png", "xy\\/\\/z", "*.q"}));
    // All three groups travel in one request.
    EXPECT_EQ(requestedGroups(), (std::vector<std::vector<std::string>>{{"Images", "a%b", ""}}));
    EXPECT_EQ(scCalls<18>()[0].ctx, kCtx);
}

// A repeat after YK_APPMGR_LQSDB_NET_FALLBACK sends the request again, not
// what the failed attempt left in the text; a second fallback is the answer.
TEST_F(SubclientDiskCleanupTest, RepeatSendsTheRequestAgainOnce)
{
    store.put(kId, kFileTypes, 1, fileTypesText({"%Images%", "*.tmp"}));
    store.fileTypesAnswer = tb::fileTypesXml({{"Images", {"*.png"}}});
    // One fallback on operation 18 makes the request go out again with the same groups, and the
    // expansion gives "*.png" once.
    store.fail(18, YK_APPMGR_LQSDB_NET_FALLBACK, "", true);
    Subclient sc(kId);
    std::list<std::string> types;
    ASSERT_EQ(sc.getExpandedDiskCleanupFileTypes(types, kCtx), 0);
    EXPECT_EQ(types, (std::list<std::string>{"*.tmp", "*.png"}));
    EXPECT_EQ(requestedGroups(), (std::vector<std::vector<std::string>>{{"Images"}, {"Images"}}));

    // Two queued fallbacks fail both the attempt and its single repeat, bringing the total from 2
    // to 4 requests; "*.tmp" was appended before the expansion and stays.
    store.fail(18, YK_APPMGR_LQSDB_NET_FALLBACK);
    store.fail(18, YK_APPMGR_LQSDB_NET_FALLBACK);
    types.clear();
    EXPECT_EQ(sc.getExpandedDiskCleanupFileTypes(types, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(count<18>(), 4);
    EXPECT_EQ(types, std::list<std::string>{"*.tmp"});
    // No back-end object is left live after the failure.
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(SubclientDiskCleanupTest, FailuresEndTheExpansionWithTheirStatus)
{
    store.put(kId, kFileTypes, 1, fileTypesText({"%Images%", "*.tmp"}));
    {
        Subclient sc(kId);
        store.fail(18, 0x4410);
        std::list<std::string> types;
        // The operation's status is returned and stored, and the plain entries appended before the
        // expansion stay.
        EXPECT_EQ(sc.getExpandedDiskCleanupFileTypes(types, kCtx), 0x4410);
        EXPECT_EQ(sc.getStatus(), 0x4410);
        EXPECT_EQ(types, std::list<std::string>{"*.tmp"});
    }
    {
        Subclient sc(kId);
        store.fileTypesAnswer = "<not xml";
        std::list<std::string> types;
        EXPECT_NE(sc.getExpandedDiskCleanupFileTypes(types, kCtx), 0);
        EXPECT_NE(sc.getStatus(), 0);
        // A refused answer is logged by its size and digest only.
        EXPECT_NE(logText().find("Unable to unserialize response XML [(8 bytes, not a message: "), std::string::npos);
    }
    {
        Subclient sc(kId);
        backend().serve(SCInterfaceType, false);
        std::list<std::string> types;
        EXPECT_EQ(sc.getExpandedDiskCleanupFileTypes(types, kCtx), YK_GET_INTERFACE_FAILED);
        EXPECT_EQ(sc.getErrorString(), "get Interface failed");
        // Restored so that the later blocks get their interface.
        backend().serve(SCInterfaceType, true);
    }
    {
        Subclient sc(kId);
        store.fail(5, 0x77, "load failed");
        std::list<std::string> types;
        // Entry 5 failing means the list is never loaded, so nothing is appended.
        EXPECT_EQ(sc.getExpandedDiskCleanupFileTypes(types, kCtx), 0x77);
        EXPECT_TRUE(types.empty());
    }
}

TEST_F(SubclientDiskCleanupTest, OwnersAreAppendedAsParsedEntries)
{
    Subclient sc(kId);
    std::list<App::OwnerInfo> owners(1);
    ASSERT_EQ(sc.getDiskCleanUpFileOwnerInfo(owners, kCtx), 0);
    // No owners are stored, so the one entry already present stays and nothing is added.
    EXPECT_EQ(owners.size(), 1u);

    App::DiskCleanupFileOwnerInfo info;
    std::vector<QMMessageBase> entries;
    for (const char* name : {"alice", "bob"}) {
        App::OwnerInfo owner;
        owner.setstring(1, 1, name, owner.getTagID(), 99);
        entries.push_back(owner);
    }
    ykmsg::setEntries(info, ykmsg::kDiskCleanupOwners, entries);
    std::string xml;
    ASSERT_EQ(info.serialize(xml, false), 0);
    ASSERT_EQ(sc.setDiskCleanUpFileOwnerInfo(xml, kCtx), 0);
    // The given text is stored unchanged.
    EXPECT_EQ(store.find(kId, "DiskCleanup File Owner Info")->value, xml);
    ASSERT_EQ(Subclient(kId).getDiskCleanUpFileOwnerInfo(owners, kCtx), 0);
    // Parsed owners are appended in order after the existing entry: 1 + 2 = 3, with "bob" last.
    ASSERT_EQ(owners.size(), 3u);
    EXPECT_EQ(owners.back().getstring(1, 1, owners.back().getTagID(), 99), "bob");
}

// ---------------------------------------------------------------- block-level replication

TEST_F(SubclientDiskCleanupTest, ParentMapRoundTripsAndGivesSortedDistinctParents)
{
    Subclient sc(kId);
    std::map<std::string, int> map = {{"C:", 7}, {"D:", 3}, {"E:", -7}};
    ASSERT_EQ(sc.setParentVolumeSubclientMapBLRSC(map, kCtx), 0);
    std::map<std::string, int> back = {{"stale", 1}};
    ASSERT_EQ(Subclient(kId).getParentVolumeSubclientMapBLRSC(back, kCtx), 0);
    // Reading replaces the map's old contents; "stale" is gone.
    EXPECT_EQ(back, map);
    std::vector<int> ids = {99};
    ASSERT_EQ(Subclient(kId).getParentSubclientIdForBLRSC(ids, kCtx), 0);
    // The ids replace the vector's contents and come out sorted ascending: {7, 3, -7} gives {-7,
    // 3, 7}.
    EXPECT_EQ(ids, (std::vector<int>{-7, 3, 7}));
    int id = 0;
    ASSERT_EQ(Subclient(kId).getParentSubclientIdForBLRSC(id, kCtx), 0);
    // The single-id form gives the smallest id, -7.
    EXPECT_EQ(id, -7);
}

TEST_F(SubclientDiskCleanupTest, AbsentOrFailedMapLeavesEmptyOutputs)
{
    std::map<std::string, int> map = {{"stale", 1}};
    std::vector<int> ids = {99};
    int id = 42;
    Subclient sc(kId);
    ASSERT_EQ(sc.getParentVolumeSubclientMapBLRSC(map, kCtx), 0);
    ASSERT_EQ(sc.getParentSubclientIdForBLRSC(ids, kCtx), 0);
    ASSERT_EQ(sc.getParentSubclientIdForBLRSC(id, kCtx), 0);
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(ids.empty());
    // With no map stored, the map and ids are cleared while the single id keeps its 42.
    EXPECT_EQ(id, 42);

    Subclient failing(kId);
    map = {{"stale", 1}};
    ids = {99};
    store.fail(5, 0x51);
    EXPECT_EQ(failing.getParentVolumeSubclientMapBLRSC(map, kCtx), 0x51);
    store.fail(5, 0x52);
    EXPECT_EQ(failing.getParentSubclientIdForBLRSC(ids, kCtx), 0x52);
    // A failed load of entry 5 returns its status and still leaves both outputs empty.
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(ids.empty());
}

TEST_F(SubclientDiskCleanupTest, StoredMapTextsLaterPairWinsAndIdsKeepThirtyTwoBits)
{
    App::FSBLRParentVolumeSubclientMap map;
    std::vector<QMMessageBase> pairs;
    const std::pair<const char*, std::int64_t> stored[] = {{"V", 5}, {"W", 0x100000002LL}, {"V", 9}};
    for (const auto& s : stored) {
        App::FSBLRVolumeSubclientPair pair;
        ykmsg::setText(pair, ykmsg::kBLRPairVolume, s.first);
        ykmsg::setNumber(pair, ykmsg::kBLRPairParentId, s.second);
        pairs.push_back(pair);
    }
    ykmsg::setEntries(map, ykmsg::kBLRParentMapPairs, pairs);
    std::string xml;
    ASSERT_EQ(map.serialize(xml, false), 0);
    store.put(kId, kParents, 1, xml);
    std::map<std::string, int> back;
    ASSERT_EQ(Subclient(kId).getParentVolumeSubclientMapBLRSC(back, kCtx), 0);
    // V appears twice and the later pair's 9 wins; W's 0x100000002 is 2^32 + 2, and keeping 32
    // bits leaves 2.
    EXPECT_EQ(back, (std::map<std::string, int>{{"V", 9}, {"W", 2}}));
}

// A map the message library cannot write (a name that is not UTF-8) is not
// stored: the serialiser's status is the answer.
TEST_F(SubclientDiskCleanupTest, UnserialisableMapIsNotWritten)
{
    store.put(kId, kParents, 1, "<App_FSBLRParentVolumeSubclientMap />");
    Subclient sc(kId);
    EXPECT_NE(sc.setParentVolumeSubclientMapBLRSC({{std::string("bad\xff", 4), 1}}, kCtx), 0);
    EXPECT_NE(sc.getStatus(), 0);
    // The stored text is unchanged and no write is recorded.
    EXPECT_EQ(store.find(kId, kParents)->value, "<App_FSBLRParentVolumeSubclientMap />");
    EXPECT_EQ(writes(), 0);
}

TEST_F(SubclientDiskCleanupTest, VolumePairsAreJoinedAndSplit)
{
    Subclient sc(kId);
    ASSERT_EQ(sc.setBLRVolumePairs({volumePair("a", "b"), volumePair("c", "d")}, kCtx), 0);
    // Each pair is written as "first+second", with pairs joined by ","; an empty list stores an
    // empty text.
    EXPECT_EQ(store.find(kId, kPairs)->value, "a+b,c+d");
    ASSERT_EQ(sc.setBLRVolumePairs({}, kCtx), 0);
    EXPECT_EQ(store.find(kId, kPairs)->value, "");
    std::vector<Common::BLRFSVolumePair> pairs = {volumePair("x", "y")};
    ASSERT_EQ(Subclient(kId).getBLRVolumePairs(pairs, kCtx), 0);
    // Reading appends: the stored empty text adds nothing, so "x|y" is all there is.
    EXPECT_EQ(pairTexts(pairs), std::vector<std::string>{"x|y"});

    store.put(kId, kPairs, 1, "a+b,c,d+e+f,g+h");
    ASSERT_EQ(Subclient(kId).getBLRVolumePairs(pairs, kCtx), 0);
    // Only pieces with exactly one '+' become pairs: "c" has none and "d+e+f" two, so both are
    // skipped.
    EXPECT_EQ(pairTexts(pairs), (std::vector<std::string>{"x|y", "a|b", "g|h"}));
}

// A volume name holding ',' or '+' could not be read back: refused, nothing
// written.
TEST_F(SubclientDiskCleanupTest, VolumeNamesWithSeparatorsAreRefused)
{
    store.put(kId, kPairs, 1, "a+b");
    for (const auto& bad : {volumePair("a,b", "c"), volumePair("a", "b+c")}) {
        Subclient sc(kId);
        // The whole list is refused although its first pair is valid, and the stored "a+b" stays.
        EXPECT_EQ(sc.setBLRVolumePairs({volumePair("ok", "ok"), bad}, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(sc.getStatus(), YK_INVALID_DATA);
        EXPECT_EQ(store.find(kId, kPairs)->value, "a+b");
    }
    EXPECT_EQ(writes(), 0);
}

TEST_F(SubclientDiskCleanupTest, SynthFullMarkAndEndpointsPresetTheirDefaults)
{
    Subclient sc(kId);
    ASSERT_EQ(sc.setSynthFullYetToRunForBLR(kCtx), 0);
    // The mark is stored as "1" with type 7.
    EXPECT_EQ(store.find(kId, "BLR Yet To Run Synth Full")->value, "1");
    EXPECT_EQ(store.find(kId, "BLR Yet To Run Synth Full")->type, 7u);

    // The removal answers without touching the stored status.
    store.fail(6, 0x31, "earlier");
    EXPECT_EQ(sc.setFSBLRSourceEndpointType(3, kCtx), 0x31);
    EXPECT_EQ(sc.removeSynthFullYetToRunForBLR(kCtx), 0);
    // The removal succeeds without clearing the status and text left by the failed endpoint write.
    EXPECT_EQ(sc.getStatus(), 0x31);
    EXPECT_EQ(sc.getErrorString(), "earlier");
    EXPECT_EQ(store.find(kId, "BLR Yet To Run Synth Full"), nullptr);

    Subclient failing(kId);
    store.fail(5, 0x61);
    int mark = 5;
    EXPECT_EQ(failing.getSynthFullYetToRunForBLR(mark, kCtx), 0x61);
    // Each output is set to its default before loading, so a failed load still leaves 0 for the
    // mark and 1 for the destination endpoint.
    EXPECT_EQ(mark, 0);
    store.fail(5, 0x62);
    int endpoint = 5;
    EXPECT_EQ(failing.getFSBLRDestEndpointType(endpoint, kCtx), 0x62);
    EXPECT_EQ(endpoint, 1);
}

// ---------------------------------------------------------------- source jobs

class SubclientSourceJobsTest : public SubclientDiskCleanupTest {
protected:
    // The subclient id and the number of jobs of the request sent.
    std::pair<std::int64_t, std::size_t> sent(std::size_t call = 0)
    {
        // Requires at least call+1 recorded calls to operation 122 and checks that each carries
        // the fixed number 372979941 as its first argument, then parses the request text from its
        // second.
        const auto calls = backend().calls<AdaptersInterface, 122>();
        EXPECT_GT(calls.size(), call);
        if (calls.size() <= call) return {0, 0};
        EXPECT_EQ(calls[call].arg<unsigned long>(0), 372979941u);
        Plx::SetBLRSubclientParentJobs request;
        EXPECT_EQ(request.unserialize(calls[call].arg<std::string>(1)), 0);
        return {ykmsg::number(request, ykmsg::kBLRParentJobsSubclientId),
                ykmsg::entries(request, ykmsg::kBLRParentJobsSourceJobs).size()};
    }
};

TEST_F(SubclientSourceJobsTest, RequestCarriesTheWholeSubclientIdAndTheJobs)
{
    // 0x100000007 needs more than 32 bits; cut to 32 it would become 7, which is kId, so the check
    // proves the request carries the whole id.
    const unsigned long bigId = 0x100000007UL;
    store.addSubclient({bigId, "big", "GUID-B", 0x1, 0, 0, 2});
    Subclient sc(bigId);
    std::vector<Plx::BLRFSSourceJobs> jobs(2);
    ASSERT_EQ(sc.setBLRSCSourceBackupJobs(jobs, kCtx), 0);
    EXPECT_EQ(sent(), std::make_pair(static_cast<std::int64_t>(bigId), std::size_t(2)));
    EXPECT_EQ((backend().calls<AdaptersInterface, 122>()[0].ctx), kCtx);

    // An empty job list still sends a request with zero jobs, and each set call sends exactly one
    // request.
    ASSERT_EQ(sc.setBLRSCSourceBackupJobs({}, kCtx), 0);
    EXPECT_EQ(sent(1), std::make_pair(static_cast<std::int64_t>(bigId), std::size_t(0)));
    EXPECT_EQ((backend().calls<AdaptersInterface, 122>().size()), 2u);  // no repeat
}

// A failed request is stored with the gateway's text, and logged.
TEST_F(SubclientSourceJobsTest, FailureIsStoredWithItsText)
{
    backend().answer<AdaptersInterface, 122>(0x3344, "procedure failed");
    Subclient sc(kId);
    // The gateway's status and text are returned and stored, and the request is sent only once.
    EXPECT_EQ(sc.setBLRSCSourceBackupJobs({}, kCtx), 0x3344);
    EXPECT_EQ(sc.getStatus(), 0x3344);
    EXPECT_EQ(sc.getErrorString(), "procedure failed");
    EXPECT_NE(logText().find("Failed to execute App::Tag_SetBLRSubclientParentJobs. Input XML ["), std::string::npos);
    EXPECT_EQ((backend().calls<AdaptersInterface, 122>().size()), 1u);
}

// A request the message library cannot write (a job text that is not
// UTF-8) is not sent: the serialiser's status is the answer.
TEST_F(SubclientSourceJobsTest, UnserialisableRequestIsNotSent)
{
    std::vector<Plx::BLRFSSourceJobs> jobs(1);
    jobs[0].setstring(1, 1, std::string("bad\xff", 4), jobs[0].getTagID(), 5);
    Subclient sc(kId);
    const int status = sc.setBLRSCSourceBackupJobs(jobs, kCtx);
    // The serializer's failure is the answer and is stored; nothing reaches operation 122.
    EXPECT_NE(status, 0);
    EXPECT_EQ(sc.getStatus(), status);
    EXPECT_EQ((backend().calls<AdaptersInterface, 122>().size()), 0u);
}

}  // namespace
