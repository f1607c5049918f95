// Archive-file and job links of the virtual-server agent.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/VSALinks.h"
#include "AppMgr/appMgrStructDefines.h"
#include "ServiceFixture.h"

namespace {

// Tests for App_ArchVsaAFLink and App_JMVSAAppJobLink, run against the fixture's fake backend,
// whose AdaptersInterfaceType slots 163 to 166 are scripted to answer or fail. Each test scripts a
// slot, calls a wrapper method, then checks the forwarded record, the returned status, the stored
// error string and the caller's output parameters. kCtx is a distinctive pointer that the tests
// only compare, to prove the caller's context reaches the backend unchanged.
void* const kCtx = reinterpret_cast<void*>(0x1c);

// Compares the six link fields the tests set, so a record can be checked in one expectation.
bool sameLink(const VSAJobLinkInfo& a, const VSAJobLinkInfo& b)
{
    return a.parentJobId == b.parentJobId && a.childJobId == b.childJobId && a.linkNumber == b.linkNumber &&
           a.parentAppId == b.parentAppId && a.childAppId == b.childAppId && a.qualifier == b.qualifier;
}

// Builds a link with linkNumber fixed at 7 and app ids derived from tag; tag 10 gives parentAppId
// 10, childAppId 11 and qualifier 12, so each tag yields a record that sameLink can tell apart.
VSAJobLinkInfo link(std::int64_t parent, std::int64_t child, int tag)
{
    VSAJobLinkInfo r;
    r.parentJobId = parent;
    r.childJobId = child;
    r.linkNumber = 7;
    r.parentAppId = tag;
    r.childAppId = tag + 1;
    r.qualifier = tag + 2;
    return r;
}

class VSALinksTest : public ServiceTestBase {};

TEST_F(VSALinksTest, EachOperationTakesItsSlotAccessAndTheCallersContext)
{
    // Each case pairs a backend slot with whether the call must be flagged as a database writer
    // and a call that reaches that slot.
    struct Case {
        int slot;
        bool writes;
        std::function<int()> run;
    };
    App_ArchVsaAFLink af;
    App_JMVSAAppJobLink jobs;
    VSAAFLinkInfo afRecord;
    VSAJobLinkInfo jobRecord;
    std::list<VSAJobLinkInfo> found;
    const std::vector<Case> cases{
        {163, false, [&] { return af.LookupVSAAFLink(afRecord, kCtx); }},
        {164, true, [&] { return af.setVSAAFLink(afRecord, kCtx); }},
        {165, true, [&] { return jobs.setVSAJobLink(jobRecord, kCtx); }},
        {166, false, [&] { return jobs.getVSAJobLink(jobRecord, found, kCtx); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Resetting per case makes calls() count only this case's traffic.
        backend().reset();
        backend().answer(AdaptersInterfaceType, c.slot, 0x4711, "link refused");
        EXPECT_EQ(c.run(), 0x4711);
        const auto calls = backend().calls(AdaptersInterfaceType, c.slot);
        // A failing answer must not be retried; exactly one call reaches the slot.
        ASSERT_EQ(calls.size(), 1u) << "no repeat";
        EXPECT_EQ(calls[0].ctx, kCtx);
        // None of the four operations may fall back to a local database.
        EXPECT_FALSE(calls[0].allowLocalDb);
        EXPECT_EQ(calls[0].isDbWriterAPI, c.writes);
    }
    // After the loop each object holds the message of its last failed call, and af's status is the
    // code that slot returned.
    EXPECT_EQ(af.getErrorString(), "link refused");
    EXPECT_EQ(af.getStatus(), 0x4711);
    EXPECT_EQ(jobs.getErrorString(), "link refused");
}

TEST_F(VSALinksTest, NoInterfaceIsAFailure)
{
    // With the interface unavailable the call fails before reaching any slot, and the outputs,
    // such as parent 11 and text "kept", stay untouched.
    backend().serve(AdaptersInterfaceType, false);
    App_ArchVsaAFLink af;
    int third = 3, parent = 11, fourth = 4;
    std::string text = "kept";
    EXPECT_EQ(af.getParentIndexAfidForChildAFid(9, third, text, 0, parent, fourth, 2, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(af.getErrorString(), "get Interface failed");
    EXPECT_EQ(parent, 11);
    EXPECT_EQ(text, "kept");
}

TEST_F(VSALinksTest, WrittenRecordsCarryTheCallersValues)
{
    VSAAFLinkInfo afSeen;
    backend().on<AdaptersInterface, 164>([&](VSAAFLinkInfo& r, std::string&, void*) { afSeen = r; });
    App_ArchVsaAFLink af;
    // Arguments 1, 2, 3, 6, "text", 5 land in parentIndexAfid, childAfid, third, sixth, linkText
    // and fifth; fourth is written as 0.
    EXPECT_EQ(af.addAFMappingEntry(1, 2, 3, 6, "text", 5, kCtx), 0);
    EXPECT_EQ(afSeen.parentIndexAfid, 1);
    EXPECT_EQ(afSeen.childAfid, 2);
    EXPECT_EQ(afSeen.third, 3);
    EXPECT_EQ(afSeen.fourth, 0);
    EXPECT_EQ(afSeen.fifth, 5);
    EXPECT_EQ(afSeen.sixth, 6);
    EXPECT_EQ(afSeen.linkText, "text");

    VSAJobLinkInfo jobSeen;
    backend().on<AdaptersInterface, 165>([&](VSAJobLinkInfo& r, std::string&, void*) { jobSeen = r; });
    App_JMVSAAppJobLink jobs;
    // Job ids keep their 64 bits.
    const std::int64_t parent = 0x1234567890LL, child = -0x7000000001LL;
    // Arguments map to parentAppId 21, childAppId 22, qualifier 23 and linkNumber 9.
    EXPECT_EQ(jobs.setMappingJMVSAAppJobLink(parent, child, 21, 22, 23, 9, kCtx), 0);
    VSAJobLinkInfo expected;
    expected.parentJobId = parent;
    expected.childJobId = child;
    expected.parentAppId = 21;
    expected.childAppId = 22;
    expected.qualifier = 23;
    expected.linkNumber = 9;
    EXPECT_TRUE(sameLink(jobSeen, expected));
}

TEST_F(VSALinksTest, ParentIndexLookupFillsTheOutputsOnlyOnSuccess)
{
    VSAAFLinkInfo sent;
    // Records what was sent, then overwrites fields to play the backend's reply.
    backend().on<AdaptersInterface, 163>([&](VSAAFLinkInfo& r, std::string&, void*) {
        sent = r;
        r.parentIndexAfid = 100;
        r.third = 30;
        r.fourth = 40;
        r.linkText = "parent";
    });
    App_ArchVsaAFLink af;
    int third = 3, parent = 0, fourth = 0;
    std::string text;
    EXPECT_EQ(af.getParentIndexAfidForChildAFid(9, third, text, 6, parent, fourth, 5, kCtx), 0);
    EXPECT_EQ(sent.childAfid, 9);
    EXPECT_EQ(sent.third, 3);
    EXPECT_EQ(sent.fourth, 0);
    EXPECT_EQ(sent.fifth, 5);
    EXPECT_EQ(sent.sixth, 6);
    EXPECT_EQ(sent.parentIndexAfid, 0);
    EXPECT_EQ(parent, 100);
    EXPECT_EQ(third, 30);
    EXPECT_EQ(fourth, 40);
    EXPECT_EQ(text, "parent");

    // From here slot 163 fails with 0x55, so every output keeps its pre-call value, e.g. parent2
    // stays -1.
    backend().answer<AdaptersInterface, 163>(0x55, "no link");
    int third2 = 3, parent2 = -1, fourth2 = -1;
    std::string text2 = "before";
    EXPECT_EQ(af.getParentIndexAfidForChildAFid(9, third2, text2, 6, parent2, fourth2, 5, kCtx), 0x55);
    EXPECT_EQ(third2, 3);
    EXPECT_EQ(parent2, -1);
    EXPECT_EQ(fourth2, -1);
    EXPECT_EQ(text2, "before");
    EXPECT_EQ(af.getErrorString(), "no link");
}

TEST_F(VSALinksTest, QueriesNameOnlyTheirValuesOverTheDefaults)
{
    struct Case {
        const char* name;
        std::function<int(App_JMVSAAppJobLink&)> run;
        VSAJobLinkInfo query;
    };
    std::list<VSAJobLinkInfo> out;
    VSAJobLinkInfo record;
    // Expected query: qualifier 4 matches the second argument of every call, and the ids not named
    // stay 0.
    const auto query = [](std::int64_t parentJob, std::int64_t childJob, int parentApp, int childApp) {
        VSAJobLinkInfo q;
        q.parentJobId = parentJob;
        q.childJobId = childJob;
        q.parentAppId = parentApp;
        q.childAppId = childApp;
        q.qualifier = 4;
        return q;
    };
    const std::int64_t big = 0x100000001LL;
    const std::vector<Case> cases{
        {"children of a job", [&](App_JMVSAAppJobLink& j) { return j.getChildJobsInfoForGivenParentJob(big, 4, out, 77, kCtx); },
         query(big, 0, 0, 0)},
        {"children of an application",
         [&](App_JMVSAAppJobLink& j) { return j.getChildJobsInfoForGivenParentAppId(12, 4, out, 77, kCtx); },
         query(0, 0, 12, 0)},
        {"parent of a job", [&](App_JMVSAAppJobLink& j) { return j.getParentJobInfoForGivenChildJob(big, 4, record, 77, kCtx); },
         query(0, big, 0, 0)},
        {"parent of an application",
         [&](App_JMVSAAppJobLink& j) { return j.getParentJobInfoForGivenChildAppid(13, 4, record, 77, kCtx); },
         query(0, 0, 0, 13)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSAJobLinkInfo seen;
        // Starting from -1 proves the handler overwrote the field; every query sends linkNumber 2
        // although 77 is passed.
        seen.linkNumber = -1;
        backend().on<AdaptersInterface, 166>(
            [&](VSAJobLinkInfo& q, std::list<VSAJobLinkInfo>&, std::string&, void*) { seen = q; });
        App_JMVSAAppJobLink jobs;
        EXPECT_EQ(c.run(jobs), 0);
        EXPECT_TRUE(sameLink(seen, c.query));
        EXPECT_EQ(seen.linkNumber, 2);
    }
}

TEST_F(VSALinksTest, ParentLookupCopiesTheFirstLinkAndChildQueriesKeepTheCallersEntries)
{
    std::list<VSAJobLinkInfo> answer{link(1, 2, 10), link(3, 4, 20)};
    int answerStatus = 0;
    // Appends the scripted answer to the caller's list and returns the scripted status.
    backend().on<AdaptersInterface, 166>(
        [&](VSAJobLinkInfo&, std::list<VSAJobLinkInfo>& records, std::string&, void*) {
            records.insert(records.end(), answer.begin(), answer.end());
            return answerStatus;
        });
    App_JMVSAAppJobLink jobs;
    VSAJobLinkInfo record;
    // A parent lookup copies the first returned record, link(1, 2, 10), and ignores the second.
    EXPECT_EQ(jobs.getParentJobInfoForGivenChildJob(2, 0, record, 0, kCtx), 0);
    EXPECT_TRUE(sameLink(record, link(1, 2, 10)));

    std::list<VSAJobLinkInfo> children{link(9, 9, 90)};
    // Child queries append: the caller's one entry plus the two answers gives three, in that
    // order.
    EXPECT_EQ(jobs.getChildJobsInfoForGivenParentJob(1, 0, children, 0, kCtx), 0);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_TRUE(sameLink(children.front(), link(9, 9, 90)));
    EXPECT_TRUE(sameLink(children.back(), link(3, 4, 20)));

    // Nothing found, or a failure: the record stays as it was.
    const VSAJobLinkInfo before = link(5, 6, 50);
    // Status 0 with an empty answer and failure 0x66 must both leave the record at its prior
    // value.
    for (int status : {0, 0x66}) {
        SCOPED_TRACE(status);
        answer.clear();
        answerStatus = status;
        record = before;
        EXPECT_EQ(jobs.getParentJobInfoForGivenChildAppid(6, 0, record, 0, kCtx), status);
        EXPECT_EQ(jobs.getStatus(), status);
        EXPECT_TRUE(sameLink(record, before));
    }
    // answerStatus is still 0x66 from the loop's last pass, so records come back alongside a
    // failure.
    answer = {link(1, 2, 10)};
    record = before;
    EXPECT_EQ(jobs.getParentJobInfoForGivenChildAppid(6, 0, record, 0, kCtx), 0x66);
    EXPECT_TRUE(sameLink(record, before)) << "a failed lookup copies nothing, even when records came back";
}

}  // namespace
