// Journal recipients and the SMTP gateway report on the service road.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppMgr/JournalEmail.h"
#include "ServiceFixture.h"

namespace {

// This pointer is never dereferenced; the tests check that it reaches the gateway call unchanged.
void* const kCtx = reinterpret_cast<void*>(0x3c);
// A single tag serves every string field that the tests write and later read back.
constexpr std::uint32_t kAnyTag = 1111111u;

class JournalEmailTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        // Logging is fully enabled for every test here, so absence checks on the log cover all
        // levels.
        logEverything();
    }
};

// The error element is created only when a code or a text is given. Entry i carries the text "r"
// followed by i, so with two entries the last one reads "r1".
Plx::JuornalRecipientsResp recipientsAnswer(const long long* code, const char* text, int entries)
{
    Plx::JuornalRecipientsResp answer;
    if (code || text) {
        QMMessageBase& element = answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), 3496912u, 22, 422);
        if (code) element.setint64(1, 1, *code, 385007143u, 10268693u);
        if (text) element.setstring(2, 2, text, 385007143u, 12053727u);
    }
    for (int i = 0; i < entries; ++i) {
        Plx::JournalRecipientsInfo info;
        info.setstring(1, 1, "r" + std::to_string(i), info.getTagID(), kAnyTag);
        answer.getlistobject(2, 2, answer.getTagID(), 3225628u, true).push_back(info);
    }
    return answer;
}

TEST_F(JournalEmailTest, GetRecipientsStoresTheCodeAndHandsOverTheText)
{
    struct Case {
        const char* name;
        bool hasCode;
        long long code;
        const char* text;
        int expected;
        std::size_t appended;
    };
    // Traces: code 0 with a text returns 0, hands "note" to err and appends both entries. Code 12
    // returns and stores 12 and appends nothing. A missing element behaves like code 0 with no
    // text.
    const Case cases[] = {
        {"code 0 with a text", true, 0, "note", 0, 2},
        {"code 12", true, 12, "broken", 12, 0},
        {"no element", false, 0, nullptr, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        answerWith<162>(recipientsAnswer(c.hasCode ? &c.code : nullptr, c.text, 2));
        JournalEmail journal;
        Plx::JournalRecipientsInfo query;
        // out starts with one entry, so appended entries land after it and its size becomes 1 plus
        // the appended count.
        std::vector<Plx::JournalRecipientsInfo> out(1);
        std::string err;
        EXPECT_EQ(journal.getRecipients(&query, &out, err, Plx::LIST_PROPERTY_LEVEL_BASIC, kCtx), c.expected);
        EXPECT_EQ(journal.getStatus(), c.expected);
        // The answer's text goes only to err; the stored error string stays empty in every case.
        EXPECT_EQ(journal.getErrorString(), "");
        EXPECT_EQ(err, c.text ? c.text : "");
        ASSERT_EQ(out.size(), 1 + c.appended);
        if (c.appended) {
            EXPECT_EQ(out.back().getstring(1, 1, out.back().getTagID(), kAnyTag), "r1");
        }
        auto calls = backend().calls<AdaptersInterface, 162>();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arg<unsigned long>(0), 370095329u);
        EXPECT_EQ(calls[0].ctx, kCtx);
        Plx::GetJuornalRecipientsInfoReq sent;
        ASSERT_EQ(sent.unserialize(calls[0].arg<std::string>(1)), 0);
        EXPECT_EQ(sent.getint64(1, sent.getTagID(), 2202500u), 30);  // always level 30
    }
}

// The write calls return the answer's code, but unlike getRecipients they leave getStatus at 0.
TEST_F(JournalEmailTest, WritesReturnTheCodeWithoutStoringIt)
{
    const long long seven = 7;
    answerWith<162>(recipientsAnswer(&seven, nullptr, 0));
    JournalEmail journal;
    Plx::JournalRecipientsInfo info;
    std::string err;
    EXPECT_EQ(journal.AddRecipients(&info, err, kCtx), 7);
    EXPECT_EQ(journal.getStatus(), 0);

    // This answer carries only the code field, under method 161, which is enough for
    // removeRecipients to return 8.
    Plx::GenericResp bare;
    bare.setint64(1, 1, 8, bare.getTagID(), 10268693u);
    answerWith<161>(bare);
    EXPECT_EQ(journal.removeRecipients(&info, err, kCtx), 8);
    EXPECT_EQ(journal.getStatus(), 0);
    EXPECT_EQ((backend().calls<AdaptersInterface, 161>()[0].arg<unsigned long>(0)), 382653277u);
    EXPECT_EQ(logText().find("[JournalEmail::removeRecipients]"), std::string::npos);  // no answer log

    SmtpGatewayAlertsReports reports;
    ExchangeVirtualAgent::SmtpGatewayReport report;
    report.setstring(1, 1, "gateway", report.getTagID(), kAnyTag);
    // An empty answer has no error element, so the report call returns 0 and leaves err empty.
    Plx::EmailAssociationsResp none;
    answerWith<162>(none);
    EXPECT_EQ(reports.SetSmtpGatewayReport(&report, err, kCtx), 0);
    auto calls = backend().calls<AdaptersInterface, 162>();
    EXPECT_EQ(calls.back().arg<unsigned long>(0), 1837679042u);
    // The serialized request must carry the report's text field as written.
    EXPECT_NE(calls.back().arg<std::string>(1).find("gateway"), std::string::npos);
    EXPECT_EQ(err, "");
}

}  // namespace
