// E-mail policy associations: the requests to the Ruvadare and the PST
// ingestion road, which stays on the mail subclient.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AppMgr/EmailPolicyAssociation.h"
#include "AppMgr/appMgrStructDefines.h"
#include "SentFields.h"
#include "ServiceFixture.h"
#include "SubclientBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x2e);
// Tag of the association field in the Ruvadare requests, looked up in the sent text.
constexpr std::uint32_t kAssociationTag = 14950213u;
constexpr long long kWideSubclient = 0x1'0000'0007LL;  // beyond 32 bits
// Tag of the name field on list entries that listAnswer sets.
constexpr std::uint32_t kNameTag = 7654321u;

// Set-up serves the subclient records through the back end and adds the wide subclient "pst" that
// the PST road reads and writes.
class EmailPolicyAssociationTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        logEverything();
        subclients.serve(backend());
        subclients.addSubclient({static_cast<unsigned long>(kWideSubclient), "pst", "GUID-PST", 0, 0, 0, 0});
    }
    // The PST ingestion records stored on the wide subclient, by key.
    const tb::StoredProperty* pstRecord(const std::string& key)
    {
        // Looks up the stored property by the wide subclient id and key; it is null when absent.
        return subclients.find(static_cast<unsigned long>(kWideSubclient), key);
    }
    // The subclient records that the code under test reads and writes, and that keep their
    // contents across back-end resets.
    tb::SubclientStore subclients;
    EmailPolicyAssociation associations;
    std::string err;
};

// Which parts association() builds; the defaults build a bare association.
struct AssociationShape {
    long long discovery = -1;  // -1: no details
    bool subclient = false;
    const char* pstKey = nullptr;  // a PST ingestion record with this key
    long long operation = -1;      // -1: no operation field
};

Plx::EmailPolicyAssociation association(const AssociationShape& shape)
{
    Plx::EmailPolicyAssociation a;
    const std::uint32_t tag = a.getTagID();
    // A details object is made when either a discovery type or a PST key is given. An empty key
    // still counts and yields a record with an empty key.
    if (shape.discovery >= 0 || shape.pstKey) {
        QMMessageBase& details = a.getObjectAccessor(true, true, 1, 1, tag, 8836563u, 22, 326);
        if (shape.discovery >= 0) details.setint64(1, 1, shape.discovery, 373066195u, 13639034u);
        if (shape.pstKey) {
            Plx::PSTIngestion record;
            record.setstring(1, 1, shape.pstKey, record.getTagID(), 7573409u);
            details.setObjectAccessor(record, 10, 10, 373066195u, 8849235u);
        }
    }
    if (shape.subclient) {
        YkEntities::SubClientEntity subclient;
        subclient.setint64(0, 0, kWideSubclient, subclient.getTagID(), 10794118u);
        a.setObjectAccessor(subclient, 4, 4, tag, 8052174u);
    }
    // Field 5 holds the operation, read on the PST road as add or remove.
    if (shape.operation >= 0) a.setint64(5, 5, shape.operation, tag, 1893038u);
    return a;
}

// Builds an answer with entries named e0 to e(n-1) in its list.
Plx::GetEmailAssociationsResp listAnswer(int entries)
{
    Plx::GetEmailAssociationsResp answer;
    auto& list = answer.getlistobject(1, 1, answer.getTagID(), 5420050u, true);
    for (int i = 0; i < entries; ++i) {
        Plx::EmailAssociation entry;
        entry.setstring(1, 1, "e" + std::to_string(i), entry.getTagID(), kNameTag);
        list.push_back(entry);
    }
    return answer;
}

TEST_F(EmailPolicyAssociationTest, SetSendsTheAssociationWithUserOneAndTheFlag)
{
    answerWith<162>(plxCodeAnswer<Plx::EmailAssociationsResp>(5));
    // Discovery 2 with a subclient but no PST record takes the Ruvadare road through slot 162 with
    // id 379231689.
    Plx::EmailPolicyAssociation a = association({2, true, nullptr, -1});
    // The answer's code 5 is returned but not stored as status.
    EXPECT_EQ(associations.setEmailPolicyAssociation(&a, err, true, kCtx), 5);
    EXPECT_EQ(associations.getStatus(), 0);
    auto calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 379231689u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    const std::string xml = calls[0].arg<std::string>(1);
    EXPECT_TRUE(fieldSent(xml, 1, 1, kAssociationTag)) << xml;
    EXPECT_TRUE(fieldSent(xml, 2, 2, 667208u)) << xml;
    Plx::SetEmailPolicyAssociationReq sent;
    ASSERT_EQ(sent.unserialize(xml), 0);
    EXPECT_EQ(headerUser(sent), 1);
    // The true flag is sent as 1 in field 2, and the header names user 1.
    EXPECT_EQ(sent.getint64(2, sent.getTagID(), 667208u), 1);
    EXPECT_NE(logText().find("output xml = ["), std::string::npos);

    // An answer with no code returns 0, and a null association gives YK_BAD_ARGS.
    answerWith<162>(Plx::EmailAssociationsResp());
    EXPECT_EQ(associations.setEmailPolicyAssociation(&a, err, false, kCtx), 0);
    EXPECT_EQ(associations.setEmailPolicyAssociation(nullptr, err, false, kCtx), YK_BAD_ARGS);
}

TEST_F(EmailPolicyAssociationTest, PstIngestionStaysOnTheSubclient)
{
    struct Case {
        const char* name;
        AssociationShape shape;
        int expected;
        const char* logged;
        // The cases run in order against the same store: "remove" deletes pst1, the next case adds
        // it again, and the failing cases still see it from before.
        bool storedAfter;  // the record "pst1" is stored afterwards
    };
    // The full 64-bit subclient id as text, used to check that log lines carry it whole.
    const std::string wide = std::to_string(kWideSubclient);
    // Operation 1 removes, while 0, 2 or no operation adds. A discovery of 0x1'0000'0009 still
    // counts as type 9. An empty key fails to unserialize, and a missing subclient or record gives
    // kNoPstSubclient.
    const Case cases[] = {
        {"set, operation 0", {9, true, "pst1", 0}, 0, "Received add PST task request for subclient ", true},
        {"remove", {9, true, "pst1", 1}, 0, "Received remove PST task request for subclient ", false},
        {"set, operation 2", {9, true, "pst1", 2}, 0, "Received add PST task request for subclient ", true},
        {"set, no operation", {9, true, "pst1", -1}, 0, "Received add PST task request for subclient ", true},
        {"type 9 in the low 32 bits", {0x1'0000'0009LL, true, "pst1", -1}, 0,
         "Received add PST task request for subclient ", true},
        {"a record without a key", {9, true, "", -1}, YK_MESSAGE_UNSERIALIZE_FAILED,
         "Failed to set PST for given error: [", true},
        {"no subclient", {9, false, "pst1", -1}, EmailPolicyAssociation::kNoPstSubclient,
         "No subclient entity or PST info found for given request <", true},
        {"no record", {9, true, nullptr, -1}, EmailPolicyAssociation::kNoPstSubclient,
         "No subclient entity or PST info found for given request <", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        // The reset also drops the store's serving, so it is served again; its records stay.
        subclients.serve(backend());
        Plx::EmailPolicyAssociation a = association(c.shape);
        EXPECT_EQ(associations.setEmailPolicyAssociation(&a, err, false, kCtx), c.expected);
        // On this road the returned code is also stored as status.
        EXPECT_EQ(associations.getStatus(), c.expected);
        // No PST case reaches the Ruvadare slot.
        EXPECT_TRUE((backend().calls<AdaptersInterface, 162>().empty()));
        EXPECT_EQ(pstRecord("pst1") != nullptr, c.storedAfter);
        if (c.storedAfter) {
            ASSERT_NE(pstRecord("pst1"), nullptr);
            // The stored property is typed as PST ingestion, and its value parses back to a record
            // keyed "pst1".
            EXPECT_EQ(pstRecord("pst1")->type, APPMGR_PROP_PST_INGESTION);
            Plx::PSTIngestion stored;
            ASSERT_EQ(stored.unserialize(pstRecord("pst1")->value), 0);
            EXPECT_EQ(stored.getstring(1, 1, stored.getTagID(), 7573409u), "pst1");
        }
        const std::string log = logText();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        // The subclient id keeps its 64 bits.
        if (c.expected == 0) {
            EXPECT_NE(log.find(c.logged + wide), std::string::npos) << log;
        }
    }
    EXPECT_EQ(logText().find("not available in this library"), std::string::npos);
}

// A failing write of the subclient answers its status, and the error line
// carries the status and the subclient's text.
TEST_F(EmailPolicyAssociationTest, PstWriteFailureIsLoggedWithTheSubclientsText)
{
    // Subclient writes now fail with 0x6161 and the text "write failed"; that code is returned and
    // no record is stored.
    subclients.fail(6, 0x6161, "write failed");
    Plx::EmailPolicyAssociation a = association({9, true, "pst1", 0});
    EXPECT_EQ(associations.setEmailPolicyAssociation(&a, err, false, kCtx), 0x6161);
    EXPECT_EQ(pstRecord("pst1"), nullptr);
    EXPECT_NE(logText().find("Failed to set PST for given error: [" + std::to_string(0x6161) +
                             "][write failed] subclientid: " + std::to_string(kWideSubclient)),
              std::string::npos)
        << logText();
}

// A password carried in the PST record reaches the subclient as given but
// the log only masked.
TEST_F(EmailPolicyAssociationTest, PstSecretsReachTheLogMasked)
{
    Plx::EmailPolicyAssociation a = association({9, true, "pst1", 0});
    // Reaches the details and record objects built above in order to add a password in field 5 of
    // the record.
    QMMessageBase& details = a.getObjectAccessor(true, false, 1, 1, a.getTagID(), 8836563u, 22, 326);
    QMMessageBase& record = details.getObjectAccessor(true, false, 10, 10, 373066195u, 8849235u, 22, 575);
    record.setstring(5, 5, "S3cretPst!", 378396531u, 9026203u);
    EXPECT_EQ(associations.setEmailPolicyAssociation(&a, err, false, kCtx), 0);
    ASSERT_NE(pstRecord("pst1"), nullptr);
    // The stored record holds the password as given.
    EXPECT_NE(pstRecord("pst1")->value.find("S3cretPst!"), std::string::npos) << "stored as given";
    // A failing second write also logs the failure line, so both the add line and the failure line
    // are checked to be free of the password.
    subclients.fail(6, 0x6161, "write failed");
    EXPECT_EQ(associations.setEmailPolicyAssociation(&a, err, false, kCtx), 0x6161);
    EXPECT_NE(logText().find("Added PST to subclient: "), std::string::npos);
    EXPECT_NE(logText().find("Failed to set PST for given error: "), std::string::npos);
    EXPECT_EQ(logText().find("S3cretPst!"), std::string::npos) << logText();
}

TEST_F(EmailPolicyAssociationTest, GetFormsAskTheRuvadareAndAppend)
{
    // Out starts with one entry, so appends are visible.
    std::vector<Plx::EmailAssociation> out(1);
    // The caller's request as it is.
    answerWith<162>(listAnswer(2));
    Plx::GetEmailPolicyAssociationReq request;
    // The caller's request, with field 3 set to 1, is sent unchanged under id 382616917; two
    // entries are appended, giving 3 with "e1" last.
    request.setint64(3, 3, 1, request.getTagID(), 3169987u);
    EXPECT_EQ(associations.getEmailPolicyAssociation(&request, &out, err, kCtx), 0);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[2].getstring(1, 1, out[2].getTagID(), kNameTag), "e1");
    auto calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 382616917u);
    EXPECT_EQ(calls[0].ctx, kCtx);
    EXPECT_NE(logText().find("Input xml = ["), std::string::npos);
    EXPECT_NE(logText().find("Output xml = ["), std::string::npos);

    // The search form asks the Ruvadare even for PST ingestion.
    Plx::EmailPolicyAssociation a = association({9, true, "pst1", -1});
    EXPECT_EQ(associations.getEmailPolicyAssociation(&a, Plx::EMAIL_DISCOVER_BY_PST_INGESTION, "who", &out, err,
                                                     kCtx),
              0);
    EXPECT_EQ(out.size(), 5u);
    calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 2u);
    std::string xml = calls[1].arg<std::string>(1);
    // The sent request must hold its top fields 1, 2, 3 and 8 as well as the search element's
    // fields 1 and 2.
    for (auto f : {std::array<std::uint32_t, 3>{1, 1, 2202500u}, {2, 2, kAssociationTag}, {3, 3, 3169987u},
                   {8, 8, 10627702u}, {1, 1, 2578290u}, {2, 2, 16580503u}})
        EXPECT_TRUE(fieldSent(xml, f[0], f[1], f[2])) << f[2] << " in " << xml;
    Plx::GetEmailPolicyAssociationReq sent;
    ASSERT_EQ(sent.unserialize(xml), 0);
    // Field 1 carries 30 and field 3 carries 9; the search element holds 1 and "who".
    EXPECT_EQ(sent.getint64(1, sent.getTagID(), 2202500u), 30);
    EXPECT_EQ(sent.getint64(3, sent.getTagID(), 3169987u), 9);
    QMMessageBase& search = sent.getObjectAccessor(true, false, 8, 8, sent.getTagID(), 10627702u, 22, 709);
    EXPECT_EQ(search.getint64(1, 376702614u, 2578290u), 1);
    EXPECT_EQ(search.getstring(2, 2, 376702614u, 16580503u), "who");

    // The plain form without PST: no search element.
    EXPECT_EQ(associations.getEmailPolicyAssociation(&a, Plx::EMAIL_DISCOVER_BY_MAILBOX, &out, err, kCtx), 0);
    calls = backend().calls<AdaptersInterface, 162>();
    ASSERT_EQ(calls.size(), 3u);
    xml = calls[2].arg<std::string>(1);
    EXPECT_FALSE(fieldSent(xml, 8, 8, 10627702u)) << xml;
    EXPECT_TRUE(fieldSent(xml, 3, 3, 3169987u)) << xml;
}

TEST_F(EmailPolicyAssociationTest, PlainGetOfPstIngestionStaysOnTheSubclient)
{
    const std::string wide = std::to_string(kWideSubclient);
    // Builds an association from shape and asks the plain form with PST discovery, which is
    // answered from the subclient records.
    auto getPst = [&](const AssociationShape& shape, std::vector<Plx::EmailAssociation>& out) {
        Plx::EmailPolicyAssociation a = association(shape);
        return associations.getEmailPolicyAssociation(&a, Plx::EMAIL_DISCOVER_BY_PST_INGESTION, &out, err, kCtx);
    };
    // Reads the PST key from the record in field 12 of a returned entry.
    auto keyOf = [](Plx::EmailAssociation& entry) {
        QMMessageBase& pst = entry.getObjectAccessor(true, false, 12, 12, entry.getTagID(), 8849235u, 22, 575);
        return pst.getstring(1, 1, 378396531u, 7573409u);
    };

    // No record configured: success, nothing appended.
    std::vector<Plx::EmailAssociation> out(2);
    EXPECT_EQ(getPst({-1, true, nullptr, -1}, out), 0);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_NE(logText().find("Received get all PST tasks request for subclient " + wide), std::string::npos);
    EXPECT_NE(logText().find("No PST associations configured on subclient:" + wide), std::string::npos);

    // A key without a record.
    EXPECT_EQ(getPst({-1, true, "pst7", -1}, out), YK_CONTENT_NOT_FOUND);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_NE(logText().find("Failed to get PST details for pst7  subclient " + wide), std::string::npos);

    // Stores pst7 and pst8 through the set road so the lookups below can find them.
    for (const char* key : {"pst7", "pst8"}) {
        Plx::EmailPolicyAssociation a = association({9, true, key, 0});
        ASSERT_EQ(associations.setEmailPolicyAssociation(&a, err, false, kCtx), 0);
    }
    EXPECT_EQ(getPst({-1, true, "PST7", -1}, out), 0) << "a key is found without regard to case";
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(keyOf(out[2]), "pst7");
    EXPECT_NE(logText().find("Received get PST PST7 request for subclient " + wide), std::string::npos);

    // With no key, both records are appended in order, pst7 then pst8, taking out from 3 to 5. The
    // logged count of 5 matches the size of out after appending.
    EXPECT_EQ(getPst({-1, true, nullptr, -1}, out), 0);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(keyOf(out[3]), "pst7");
    EXPECT_EQ(keyOf(out[4]), "pst8");
    EXPECT_NE(logText().find("Found 5 PST tasks for subclient " + wide), std::string::npos);
    // No PST lookup reached slot 162.
    EXPECT_TRUE((backend().calls<AdaptersInterface, 162>().empty()));

    // No subclient in the request.
    EXPECT_EQ(getPst({-1, false, nullptr, -1}, out), EmailPolicyAssociation::kNoPstSubclient);
    EXPECT_NE(logText().find("No subclient entity not found for given request <"), std::string::npos);
}

}  // namespace
