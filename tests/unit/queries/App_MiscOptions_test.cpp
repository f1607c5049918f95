// Miscellaneous options: the two general operations and the typed
// accessors over a back end that keeps the records in a map.
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "AppMgr/App_MiscOptions.h"
#include "AdapterCases.h"

namespace {

using tq::expectArg;
using tq::onFresh;

// Holds what slot 158 stored for one (job, type) key: two integers, a text and a qualifier.
struct Record {
    int first = 0, second = 0;
    std::string text;
    unsigned int qualifier = 0;
};

class MiscOptionsTest : public tb::BackendTest {
protected:
    // The two handlers turn the back end into a map. Slot 158 stores a record under (job, type)
    // and slot 159 reads it back, so the typed accessors can be traced through stored values.
    void SetUp() override
    {
        tb::BackendTest::SetUp();
        store.clear();
        backend().on<AdaptersInterface, 158>([this](long job, int type, std::string&, int a, int b,
                                                    const std::string& text, unsigned int q, void*) {
            // A second write to the same key replaces the record.
            store[{job, type}] = Record{a, b, text, q};
        });
        backend().on<AdaptersInterface, 159>([this](long job, int type, std::string& err, int& a, int& b,
                                                    std::string& text, unsigned int& q, void*) -> int {
            auto it = store.find({job, type});
            // A missing key answers YK_DB_NODATA with its own text, which the failed-read test
            // expects to find on the object.
            if (it == store.end()) {
                err = "no option";
                return YK_DB_NODATA;
            }
            a = it->second.first;
            b = it->second.second;
            text = it->second.text;
            q = 999;   // what the back end writes here is not the caller's
            return 0;
        });
    }
    std::map<std::pair<long, int>, Record> store;
};

TEST_F(MiscOptionsTest, GeneralOperationsTakeTheirRowsRoad)
{
    // textInAnswer is false for both rows, so the loop skips checking where the scripted text
    // lands.
    std::vector<tq::OpCase> cases = {
        {158, [](void* c, std::string&, std::string& ot) {
             return onFresh<App_MiscOptions>(ot, [&](auto& o) { return o.setMiscOption(-4, 17, 1, 2, "t", 9, c); });
         }, [](const tb::Call& c) {
             expectArg(c, 0, -4L);
             expectArg(c, 1, 17);
             expectArg(c, 3, 1);
             expectArg(c, 4, 2);
             expectArg(c, 6, 9U);
         }, false},
        {159, [](void* c, std::string&, std::string& ot) {
             int a = 0, b = 0;
             std::string text;
             // q starts at 9, and index 6 shows the caller's qualifier is sent on the read as
             // well.
             unsigned int q = 9;
             return onFresh<App_MiscOptions>(ot, [&](auto& o) { return o.getMiscOption(-4, 18, a, b, text, q, c); });
         }, [](const tb::Call& c) { expectArg(c, 0, -4L); expectArg(c, 1, 18); expectArg(c, 6, 9U); }, false},
    };
    backend().reset();
    tq::runOpCases(backend(), cases);
}

TEST_F(MiscOptionsTest, StatusSettersAndTestsShareOneStoredValue)
{
    App_MiscOptions o;
    bool flag = false;
    // Setting ready through one name and reading it through the other shows that both pairs work
    // on one stored value.
    ASSERT_EQ(o.setWorkFlowBackupForDFMJobReady(7, 0, nullptr), 0);
    EXPECT_EQ(o.isreadyForVSAbackup(7, flag, 0, nullptr), 0);
    EXPECT_TRUE(flag);
    ASSERT_EQ(o.setReadyForDestinationSnap(7, 0, nullptr), 0);
    EXPECT_EQ(o.isWorkFlowBackupForDFMJobReady(7, flag, 0, nullptr), 0);
    EXPECT_TRUE(flag);

    // Each row pairs a status setter with its test and the text it stores under type 18.
    struct Case {
        int (App_MiscOptions::*set)(long, unsigned int, void*);
        int (App_MiscOptions::*is)(long, bool&, unsigned int, void*);
        const char* text;
    };
    const Case cases[] = {
        {&App_MiscOptions::setWorkFlowBackupForDFMJobRunning, &App_MiscOptions::isWorkFlowBackupForDFMJobRunning, "1"},
        {&App_MiscOptions::setWorkFlowBackupForDFMJobFailed, &App_MiscOptions::isWorkFlowBackupForDFMJobFailed, "3"},
        {&App_MiscOptions::setWorkFlowBackupForDFMJobCompletedWithError,
         &App_MiscOptions::isWorkFlowBackupForDFMJobCompletedWithError, "4"},
        {&App_MiscOptions::setWorkFlowBackupForDFMJobCompleted, &App_MiscOptions::isWorkFlowBackupForDFMJobCompleted, "5"},
    };
    for (const Case& k : cases) {
        ASSERT_EQ((o.*k.set)(8, 3, nullptr), 0);
        // For the running row, key (8, 18) holds "1" with qualifier 3.
        EXPECT_EQ(store[std::make_pair(8L, 18)].text, k.text);
        EXPECT_EQ(store[std::make_pair(8L, 18)].qualifier, 3u);
        flag = false;
        EXPECT_EQ((o.*k.is)(8, flag, 3, nullptr), 0);
        EXPECT_TRUE(flag) << k.text;
        // Once another status is stored, the ready test reads false.
        EXPECT_EQ(o.isreadyForVSAbackup(8, flag, 3, nullptr), 0);
        EXPECT_FALSE(flag);
    }
}

TEST_F(MiscOptionsTest, NumbersTravelAsDecimalText)
{
    App_MiscOptions o;
    ASSERT_EQ(o.setWorkFlowDFMJobId(3, -5, 0, nullptr), 0);
    // The job id is stored under type 17 as decimal text. The snap name reads that same record and
    // returns the text unchanged.
    EXPECT_EQ(store[std::make_pair(3L, 17)].text, "-5");
    long job = 0;
    EXPECT_EQ(o.getWorkFlowDFMJobId(3, job, 0, nullptr), 0);
    EXPECT_EQ(job, -5);
    std::string name;
    EXPECT_EQ(o.getDestinationSnapName(3, name, 0, nullptr), 0);
    EXPECT_EQ(name, "-5");

    // Leading digits are read and the rest is ignored, so "12abc" gives 12.
    store[{3, 24}] = Record{0, 0, "12abc", 0};
    int afid = 0;
    EXPECT_EQ(o.getVSAIndexArchiveFileIdForWorkFlowJobId(3, afid, 0, nullptr), 0);
    EXPECT_EQ(afid, 12);
    ASSERT_EQ(o.setVSAIndexArchiveFileIdForWorkflowJobId(3, 44, 0, nullptr), 0);
    EXPECT_EQ(store[std::make_pair(3L, 24)].text, "44");

    // An empty status text: status 0, the value untouched, every test false.
    store[{4, 18}] = Record{};
    // An empty stored status returns 0 without writing the value, and every status test reads
    // false.
    long value = 77;
    EXPECT_EQ(o.getWorkFlowBackupForDFMJobStatus(4, value, 0, nullptr), 0);
    EXPECT_EQ(value, 77);
    bool flag = true;
    EXPECT_EQ(o.isWorkFlowBackupForDFMJobRunning(4, flag, 0, nullptr), 0);
    EXPECT_FALSE(flag);
}

TEST_F(MiscOptionsTest, AFailedReadLeavesTheOutArguments)
{
    App_MiscOptions o;
    long job = 5, value = 6;
    int afid = 7;
    std::string name = "kept";
    // Each read finds no key. It returns YK_DB_NODATA, leaves its out argument as it was, and
    // keeps the back end's text on the object.
    EXPECT_EQ(o.getWorkFlowDFMJobId(1, job, 0, nullptr), YK_DB_NODATA);
    EXPECT_EQ(o.getWorkFlowBackupForDFMJobStatus(1, value, 0, nullptr), YK_DB_NODATA);
    EXPECT_EQ(o.getVSAIndexArchiveFileIdForWorkFlowJobId(1, afid, 0, nullptr), YK_DB_NODATA);
    EXPECT_EQ(o.getDestinationSnapName(1, name, 0, nullptr), YK_DB_NODATA);
    EXPECT_EQ(o.getErrorString(), "no option");
    EXPECT_EQ(job, 5);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(afid, 7);
    EXPECT_EQ(name, "kept");
    bool flag = true;
    // A failed test still sets its flag to false.
    EXPECT_EQ(o.isWorkFlowBackupForDFMJobFailed(1, flag, 0, nullptr), YK_DB_NODATA);
    EXPECT_FALSE(flag);
}

TEST_F(MiscOptionsTest, CompletionNotificationCarriesItsIntegers)
{
    App_MiscOptions o;
    // Job 9, qualifier 4 and the integers 7 and 2 land under key (9, 29) as qualifier, first and
    // second.
    ASSERT_EQ(o.requestJobCompletionNotification(9, 4, 7, 2, "notify me", nullptr), 0);
    const Record& r = store[{9, 29}];
    EXPECT_EQ(r.first, 7);
    EXPECT_EQ(r.second, 2);
    EXPECT_EQ(r.text, "notify me");
    EXPECT_EQ(r.qualifier, 4u);
}

}  // namespace
