// Site and DoroDave replication records on the service road.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppMgr/DoroDaveReplication.h"
#include "AppMgr/VSASiteReplication.h"
#include "AppMgr/appMgrStructDefines.h"
#include "ServiceFixture.h"

namespace {

// Non-null context handed to every service call below; the checks on the recorded gateway calls
// expect a null context there, so the caller's context is not passed on to the gateway.
void* const kCtx = reinterpret_cast<void*>(0x7a);
// Parent tag of every record field the tests write into an answer or read back from a request.
constexpr std::uint32_t kRecordTag = 509548758u;
// Field tag of the record list, or of the single record object, inside a request or answer
// message.
constexpr std::uint32_t kRecords = 3783829u;

// Reads back what a service sent: each recorded call of a gateway slot holds the request text as
// its argument at index 1.
class ReplicationTest : public ServiceTestBase {
protected:
    // The first record of the last request sent through the slot.
    template <int Slot, class Request>
    QMMessageBase sentRecord(bool list)
    {
        // Calls recorded on the slot since the last backend reset; the last one is the request
        // under test.
        auto calls = backend().calls<AdaptersInterface, Slot>();
        EXPECT_FALSE(calls.empty());
        Request request;
        // A nonzero unserialize result means the service sent text that does not decode as the
        // expected request kind.
        EXPECT_EQ(request.unserialize(calls.back().template arg<std::string>(1)), 0);
        if (list) {
            // Write requests carry a list of records; an empty list yields a blank message, so the
            // caller's field checks fail on their own.
            auto& records = request.getlistobject(1, 1, request.getTagID(), kRecords, false);
            return records.empty() ? QMMessageBase(30, 9) : records.front();
        }
        // Requests without a list, such as the delete request, carry a single record object under
        // the same tag.
        return request.getObjectAccessor(true, false, 1, 1, request.getTagID(), kRecords, 30, 9);
    }
};

// Builds an answer whose nested object holds the code at field 1; the write calls return this
// code, so a test can tell it from the default 0.
App::VSAReplicationResp codeAnswer(long long code)
{
    App::VSAReplicationResp answer;
    answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), 3496912u, 30, 1595)
        .setint64(1, 1, code, 519224871u, 10268693u);
    return answer;
}

// Each shortcut sends one record holding the three naming texts plus only the fields it sets;
// present lists the tags that must be set, absent those that must not be.
TEST_F(ReplicationTest, ShortcutsSendOnlyTheirFields)
{
    struct Case {
        const char* name;
        std::function<int(VSASiteReplication&)> run;
        std::vector<std::uint32_t> present;  // field tags besides the naming texts
        std::vector<std::uint32_t> absent;
    };
    // Field tags checked in the record; for example setLastBackupTime must set time, status and
    // flags and leave restore, tracking and reference unset.
    const std::uint32_t time = 13252325u, restore = 613893u, status = 13488114u, flags = 13627015u,
                        tracking = 16609409u, reference = 10504165u;
    const std::vector<Case> cases{
        {"setLastBackupTime", [](VSASiteReplication& r) { return r.setLastBackupTime("a", "b", "c", 99, kCtx); },
         {time, status, flags},
         {restore, tracking, reference}},
        {"setStatus -1",
         [](VSASiteReplication& r) {
             // With the unknown status the record is expected to carry none of the listed fields,
             // status included, so only the naming texts go out.
             return r.setStatus("a", "b", "c", App::VSA_REPLICATION_STATUS_UNKNOWN, kCtx);
         },
         {},
         {time, restore, status, flags, tracking, reference}},
        {"setFlags", [](VSASiteReplication& r) { return r.setFlags("a", "b", "c", 4, kCtx); }, {status, flags}, {time}},
        {"setTrackingIds",
         [](VSASiteReplication& r) {
             // Lists of unequal length; how their entries pair up is checked by the next test.
             std::list<std::string> first{"f1", "f2", "f3"}, second{"s1", "s2"};
             return r.setTrackingIds("a", "b", "c", first, second, kCtx);
         },
         {tracking, status},
         {flags}},
    };
    // Each case starts from a reset backend, so index 0 and the last call of slot 161 both belong
    // to this case alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        // An empty answer carries no code, so each shortcut is expected to return 0.
        answerWith<161>(App::VSAReplicationResp());
        VSASiteReplication rep;
        EXPECT_EQ(c.run(rep), 0);
        QMMessageBase record = sentRecord<161, App::SetVSAReplicationReq>(true);
        // The naming texts sit at positions 2, 3 and 5 of the record under their own tags; "a",
        // "b" and "c" are the first three text arguments of every shortcut.
        EXPECT_EQ(record.getstring(2, 2, kRecordTag, 11357301u), "a");
        EXPECT_EQ(record.getstring(3, 6, kRecordTag, 12250436u), "b");
        EXPECT_EQ(record.getstring(5, 14, kRecordTag, 15439799u), "c");
        EXPECT_FALSE(record.isSet(4, kRecordTag, 12439878u));  // empty text 4
        for (std::uint32_t tag : c.present) EXPECT_TRUE(record.isSet(0, kRecordTag, tag)) << tag;
        for (std::uint32_t tag : c.absent) EXPECT_FALSE(record.isSet(0, kRecordTag, tag)) << tag;
        // kCtx went into the shortcut, yet the gateway call records no context.
        EXPECT_EQ((backend().calls<AdaptersInterface, 161>()[0].ctx), nullptr);
    }
}

// The tracking list follows the second list: one entry per second-list item, and a first-list item
// rides along only where one exists. With lengths 3 and 2 there are two entries, both carrying a
// first text; with 1 and 3 there are three entries and only entry 0 carries one.
TEST_F(ReplicationTest, TrackingListsOfUnequalLengthFollowTheSecond)
{
    VSASiteReplication rep;
    for (auto lengths : {std::pair<int, int>{3, 2}, std::pair<int, int>{1, 3}}) {
        std::list<std::string> first, second;
        for (int i = 0; i < lengths.first; ++i) first.push_back("f" + std::to_string(i));
        for (int i = 0; i < lengths.second; ++i) second.push_back("s" + std::to_string(i));
        // Empty texts and -1 for the numeric fields; the 0 after the two lists is the reference
        // number that the last check expects to leave the reference object unset.
        auto record = rep.BuildReplicationInfo("a", "", "", "", "", first, second, 0, "", "", "", "", -1, -1, -1,
                                               App::VSA_REPLICATION_STATUS_NONE, -1);
        ASSERT_TRUE(record);
        auto& entries = record->getlistobject(12, 27, kRecordTag, 16609409u, false);
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(lengths.second));
        for (int i = 0; i < lengths.second; ++i) {
            auto& e = entries[static_cast<std::size_t>(i)];
            EXPECT_EQ(e.getstring(2, 5, 519407003u, 11359794u), "s" + std::to_string(i));
            // Field 1 of an entry holds the first list's text and is set only for indexes the
            // first list reaches.
            EXPECT_EQ(e.isSet(1, 519407003u, 11966858u), i < lengths.first);
        }
        EXPECT_FALSE(record->isSet(9, kRecordTag, 10504165u));  // reference number 0
    }
}

// Writes hand back the answer's code as their return value, while getStatus and getErrorString
// keep their defaults.
TEST_F(ReplicationTest, WritesReturnTheAnswersCodeWithoutStoringIt)
{
    answerWith<161>(codeAnswer(5));
    VSASiteReplication rep;
    EXPECT_EQ(rep.setFlags("a", "b", "c", 1, kCtx), 5);
    EXPECT_EQ(rep.getStatus(), 0);
    EXPECT_EQ(rep.getErrorString(), "");

    DoroDaveReplication dd;
    std::list<App::DoroDaveReplicationInfo> none;
    App::DoroDaveReplicationResp ddAnswer;
    // Same nested code shape as codeAnswer, built on the DoroDave answer kind with code 6.
    ddAnswer.getObjectAccessor(true, true, 1, 1, ddAnswer.getTagID(), 3496912u, 30, 1595)
        .setint64(1, 1, 6, 519224871u, 10268693u);
    answerWith<161>(ddAnswer);
    EXPECT_EQ(dd.setSiteReplication(&none, nullptr, kCtx), 6);  // an empty list still sends
    EXPECT_EQ(dd.getStatus(), 0);
    auto calls = backend().calls<AdaptersInterface, 161>();
    // The backend was not reset, so slot 161 holds the setFlags call first and then the DoroDave
    // write.
    ASSERT_EQ(calls.size(), 2u);
    // The DoroDave write passes this number as its first gateway argument.
    EXPECT_EQ(calls[1].arg<unsigned long>(0), 516312475u);
    // A null single record is refused with YK_BAD_ARGS instead of returning a code from the
    // answer.
    EXPECT_EQ(dd.setSiteReplication(static_cast<const App::DoroDaveReplicationInfo*>(nullptr), nullptr, kCtx),
              YK_BAD_ARGS);
}

// Of the two records in the answer only the first is read; the second, named "other", must not
// reach n2.
TEST_F(ReplicationTest, GetReplicationReadsTheFirstRecord)
{
    App::GetVSAReplicationResp answer;
    auto& records = answer.getlistobject(1, 1, answer.getTagID(), kRecords, true);
    App::VSAReplicationInfo first, second;
    first.setstring(3, 6, "name2", kRecordTag, 12250436u);
    // A value wider than 32 bits, so the check on backup shows all 64 bits reach the output.
    first.setint64(8, 23, 0x1'0000'0001LL, kRecordTag, 13252325u);
    // Status 2 is read back as VSA_REPLICATION_STATUS_SYNC_PENDING.
    first.setint64(17, 44, 2, kRecordTag, 13488114u);
    // The reference object carries 11 at field 3 and 12 at field 0; ref stays bound to first so it
    // can be changed for the second call.
    QMMessageBase& ref = first.getObjectAccessor(true, true, 9, 24, kRecordTag, 10504165u, 18, 44);
    ref.setint64(3, 6, 11, 315763688u, 8319360u);
    ref.setint64(0, 0, 12, 315763688u, 4784064u);
    // Second nested object: field 0 goes to sub and field 4 to bs, so the checks below expect 77
    // and 66.
    QMMessageBase& sc = first.getObjectAccessor(true, true, 10, 25, kRecordTag, 10347491u, 18, 10);
    sc.setint64(0, 0, 77, 316205518u, 10794118u);
    sc.setint64(4, 10, 66, 316205518u, 13699227u);
    // One tracking entry: its field 1 text lands in a and its field 2 text in b.
    App::VSAReplicationTrakingIdInfo entry;
    entry.setstring(1, 1, "t1", 519407003u, 11966858u);
    entry.setstring(2, 5, "t2", 519407003u, 11359794u);
    first.getlistobject(12, 27, kRecordTag, 16609409u, true).push_back(entry);
    second.setstring(3, 6, "other", kRecordTag, 12250436u);
    records.push_back(first);
    records.push_back(second);
    answerWith<162>(answer);

    VSASiteReplication rep;
    std::string n2, t4, n3, t6, t13, t14, t15, t16;
    // a starts with one entry; the expected result shows the read appends to it rather than
    // replacing it.
    std::list<std::string> a{"mine"}, b;
    int refNo = 0, bs = 0, sub = 0, flags = 0;
    App::VSAReplicationStatus status = App::VSA_REPLICATION_STATUS_NONE;
    std::int64_t restore = 0, backup = 0, n11 = 0;
    EXPECT_EQ(rep.getReplication("n1", n2, t4, n3, t6, a, b, refNo, bs, sub, status, flags, t13, t14, t15, t16,
                                 restore, backup, n11, kCtx),
              0);
    EXPECT_EQ(n2, "name2");
    EXPECT_EQ(backup, 0x1'0000'0001LL);
    EXPECT_EQ(status, App::VSA_REPLICATION_STATUS_SYNC_PENDING);
    EXPECT_EQ(refNo, 12);  // field 0 wins when both are set
    EXPECT_EQ(bs, 66);
    EXPECT_EQ(sub, 77);
    EXPECT_EQ(a, (std::list<std::string>{"mine", "t1"}));
    EXPECT_EQ(b, (std::list<std::string>{"t2"}));
    // As with the writes, the read's gateway call records no context.
    EXPECT_EQ((backend().calls<AdaptersInterface, 162>()[0].ctx), nullptr);

    // Only field 3: the number comes from it.
    records.clear();
    // Clearing the reference object and setting only field 3 leaves 11 as the only number to read;
    // first is pushed again after this change so the answer carries it.
    ref.reset();
    ref.setint64(3, 6, 11, 315763688u, 8319360u);
    records.push_back(first);
    // The answer is set again so slot 162 sends the changed record.
    answerWith<162>(answer);
    EXPECT_EQ(rep.getReplication("n1", n2, t4, n3, t6, a, b, refNo, bs, sub, status, flags, t13, t14, t15, t16,
                                 restore, backup, n11, kCtx),
              0);
    EXPECT_EQ(refNo, 11);

    // An empty answer leaves every output as it was.
    answerWith<162>(App::GetVSAReplicationResp());
    // 42 is a sentinel: with no record in the answer, getLastBackupTime still returns 0 and must
    // not write time.
    std::int64_t time = 42;
    EXPECT_EQ(rep.getLastBackupTime("a", "b", "c", time, kCtx), 0);
    EXPECT_EQ(time, 42);
}

// DoroDave reads append the answer's records to the caller's list.
TEST_F(ReplicationTest, ReadsAppendToTheCallersList)
{
    App::DoroDaveReplicationResp answer;
    App::DoroDaveReplicationInfo one;
    one.setstring(1, 1, "x", one.getTagID(), 1234567u);
    answer.getlistobject(2, 2, answer.getTagID(), kRecords, true).push_back(one);
    answerWith<162>(answer);
    DoroDaveReplication dd;
    // Two default entries plus the answer's one give 3, with the answer's entry at the back.
    std::list<App::DoroDaveReplicationInfo> records(2);
    App::DoroDaveReplicationInfo query;
    EXPECT_EQ(dd.getSiteReplication(&query, &records, nullptr, kCtx), 0);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.back().getstring(1, 1, one.getTagID(), 1234567u), "x");
    // The read passes this number as its first argument to slot 162.
    EXPECT_EQ((backend().calls<AdaptersInterface, 162>()[0].arg<unsigned long>(0)), 503744217u);
}

// Delete sends a single record with the naming texts and takes its code from a plain GenericResp,
// not from the nested shape codeAnswer builds.
TEST_F(ReplicationTest, DeleteSendsTheNamingTextsAndReadsABareAnswer)
{
    App::GenericResp answer;
    // Code 9 sits directly on the answer at field 1, under the field tag codeAnswer uses in its
    // nested object.
    answer.setint64(1, 1, 9, answer.getTagID(), 10268693u);
    answerWith<161>(answer);
    VSASiteReplication rep;
    EXPECT_EQ(rep.deleteReplication("a", "b", "c", kCtx), 9);
    EXPECT_EQ(rep.getStatus(), 0);
    // The delete request carries one record object, so the list read is switched off.
    QMMessageBase record = sentRecord<161, App::DeleteVSAReplicationReq>(false);
    EXPECT_EQ(record.getstring(2, 2, kRecordTag, 11357301u), "a");
    EXPECT_TRUE(record.isSet(17, kRecordTag, 13488114u));  // status 0
    // The flags field stays unset in the delete record.
    EXPECT_FALSE(record.isSet(18, kRecordTag, 13627015u));
}

}  // namespace
