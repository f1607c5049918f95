// Pelto Drive association checks (stored-procedure gateway) and the
// selective-synchronisation content (XML handler), against the scriptable
// back end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AppMgr/PeltoDrive.h"
#include "AppMgr/appMgrStructDefines.h"
#include "ServiceFixture.h"

namespace {

// Expected as the first gateway argument of a check call, and used as the field tag inside check
// requests.
constexpr std::uint32_t kCheckReqTag = 512749822u;
constexpr std::uint32_t kCheckRespTag = 510537584u;
constexpr std::uint32_t kEntityTag = 311168122u;
// Field tag of the error and warning values inside the answer's error sub-message.
constexpr std::uint32_t kErrorTag = 518941403u;
constexpr std::uint32_t kSyncReqTag = 517654181u;
constexpr std::uint32_t kSyncRespTag = 511577769u;
// Field tag of an item's path string, used both for the answer items and for the "old" placeholder
// item.
constexpr std::uint32_t kItemField = 4242421u;

// Describes one scripted check answer. A field left empty is never written, so a test can tell
// "absent" apart from an explicit 0.
struct CheckAnswer {
    std::optional<std::int64_t> error;
    std::optional<std::int64_t> warning;
    std::optional<std::int64_t> user;       // with subclient: the answer's entity
    std::optional<std::int64_t> subclient;
};

// A serialize failure is recorded as a test failure, but the (possibly empty) text is still
// returned.
std::string xmlOf(const QMMessageBase& m)
{
    std::string xml;
    EXPECT_EQ(m.serialize(xml, false), 0);
    return xml;
}

// Each sub-message is created only when one of its fields is given. For example, {{}, {}, {}, {}}
// yields an answer with no error and no entity sub-message at all.
std::string checkXml(const CheckAnswer& a)
{
    App::PeltoDriveAssocCheckResp resp;
    if (a.error || a.warning) {
        // The error sub-message is family 30, type 291 at field 1. Error and warning share the
        // field tag kErrorTag and differ only in their last id.
        QMMessageBase& e = resp.getObjectAccessor(true, true, 1, 1, kCheckRespTag, 12898824u, 30, 291);
        if (a.error) e.setint64(3, 6, *a.error, kErrorTag, 10268693u);
        if (a.warning) e.setint64(4, 7, *a.warning, kErrorTag, 5022633u);
    }
    if (a.user || a.subclient) {
        // The entity sub-message is family 18, type 46 at field 2, holding the user and subclient
        // values.
        QMMessageBase& e = resp.getObjectAccessor(true, true, 2, 2, kCheckRespTag, 13174399u, 18, 46);
        if (a.user) e.setint64(43, 115, *a.user, kEntityTag, 2829894u);
        if (a.subclient) e.setint64(5, 11, *a.subclient, kEntityTag, 10794118u);
    }
    return xmlOf(resp);
}

class PeltoDriveTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        ServiceTestBase::SetUp();
        // Every level is logged so the later logText() searches can find the messages of each
        // branch.
        logEverything();
    }
    // Scripts the <AdaptersInterface, 122> back-end slot: each call records the request text,
    // answers with text, and returns status as the gateway result.
    void answerCheck(std::string text, int status = 0)
    {
        // text and status are captured by value, so the handler keeps its own answer after
        // answerCheck returns.
        backend().on<AdaptersInterface, 122>([this, text, status](unsigned long, const std::string& request,
                                                                  std::string& response, std::string&, void*) {
            requests.push_back(request);
            response = text;
            return status;
        });
    }
    // The entity the last check request carried.
    QMMessageBase sentEntity()
    {
        App::PeltoDriveAssocCheckReq sent;
        EXPECT_EQ(sent.unserialize(requests.back()), 0);
        return sent.getObjectAccessor(false, false, 1, 1, kCheckReqTag, 10347491u, 18, 46);
    }
    std::vector<std::string> requests;
};

// Cases show the rules of getPeltoDriveSubclientForUser. An error code of 0 counts as none. Only a
// nonzero warning clears the associations flag, and 0x100000000 is treated as no warning, as if
// only its low 32 bits were read. Any nonzero error gives status 1 and subclient 0. With no
// entity, the result is subclient 0 with the flag set.
TEST_F(PeltoDriveTest, SubclientForUser)
{
    struct Case {
        const char* what;
        CheckAnswer answer;
        int status;
        int subclient;
        bool associations;
    };
    const Case cases[] = {
        {"plain answer", {{}, {}, 5, 71}, 0, 71, true},
        {"error code 0 is no error", {0, 0, 5, 72}, 0, 72, true},
        {"warning alone", {{}, 9, 5, 73}, 0, 73, false},
        {"warning beyond the low 32 bits", {{}, 0x100000000ll, 5, 74}, 0, 74, true},
        {"error", {4, {}, 5, 75}, 1, 0, true},
        {"error and warning", {4, 9, 5, 76}, 1, 0, false},
        {"no entity", {{}, {}, {}, {}}, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerCheck(checkXml(c.answer));
        PeltoDrive drive;
        // Both outputs start at values no case expects (-1 and false), so every case proves the
        // call wrote them.
        int subclient = -1;
        bool associations = false;
        EXPECT_EQ(drive.getPeltoDriveSubclientForUser(321, subclient, associations), c.status);
        EXPECT_EQ(drive.getStatus(), c.status);
        EXPECT_EQ(subclient, c.subclient);
        EXPECT_EQ(associations, c.associations);
        // Even the error cases leave the error string empty; only the status and the log carry the
        // failure.
        EXPECT_EQ(drive.getErrorString(), "");
        QMMessageBase entity = sentEntity();
        // The request entity must carry 13 in field 0 and the asked user 321 in field 115,
        // whatever the answer was.
        EXPECT_EQ(entity.getint64(0, kEntityTag, 12041062u), 13);
        EXPECT_EQ(entity.getint64(115, kEntityTag, 2829894u), 321);
    }
    auto calls = backend().calls<AdaptersInterface, 122>();
    ASSERT_FALSE(calls.empty());
    // The gateway's first argument is the request tag, and its context pointer is null.
    EXPECT_EQ(calls[0].arg<unsigned long>(0), kCheckReqTag);
    EXPECT_EQ(calls[0].ctx, nullptr);
    // The log accumulates over all cases: the warning text comes from the "warning alone" case
    // (code 9), and the error text from the error cases.
    const std::string log = logText();
    EXPECT_NE(log.find("No Valid Pelto Drive Client/UserGroup associations present for User : [321]. Warning Code :[9]"),
              std::string::npos);
    EXPECT_NE(log.find("Error Returned from Stored Procedure Execution."), std::string::npos);
}

// Cases show the rules of isPeltoDriveSubclient. A nonzero user means owned. Error 2 is not a
// failure: it still marks the subclient as Pelto Drive and reports the user if one came back. Any
// other nonzero error gives status 1 and leaves user at -1. With no entity, user stays -1.
TEST_F(PeltoDriveTest, IsPeltoDriveSubclient)
{
    struct Case {
        const char* what;
        CheckAnswer answer;
        int status;
        int user;
        bool isPeltoDrive;
    };
    const Case cases[] = {
        {"owned", {{}, {}, 12, {}}, 0, 12, true},
        {"not owned", {{}, {}, 0, {}}, 0, 0, false},
        {"error code 0 is no error", {0, {}, 0, {}}, 0, 0, false},
        {"user not valid", {2, {}, 9, {}}, 0, 9, true},
        {"user not valid, no entity", {2, {}, {}, {}}, 0, -1, true},
        {"other error", {3, {}, 9, {}}, 1, -1, false},
        {"no entity", {{}, {}, {}, {}}, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerCheck(checkXml(c.answer));
        PeltoDrive drive;
        // Starting user at -1 separates "written as 0" (not owned) from "left alone" (no entity,
        // or an error).
        int user = -1;
        bool isPeltoDrive = false;
        EXPECT_EQ(drive.isPeltoDriveSubclient(654, user, isPeltoDrive), c.status);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(isPeltoDrive, c.isPeltoDrive);
        QMMessageBase entity = sentEntity();
        // The request entity must carry 7 in field 0 and the asked subclient 654 in field 11.
        EXPECT_EQ(entity.getint64(0, kEntityTag, 12041062u), 7);
        EXPECT_EQ(entity.getint64(11, kEntityTag, 10794118u), 654);
    }
    const std::string log = logText();
    EXPECT_NE(log.find("Pelto Drive Subclient [654] has Invalid User Id : [9]."), std::string::npos);
    EXPECT_NE(log.find("Error Returned from Stored Procedure."), std::string::npos);
}

// Both calls share one object. Both must fail the same way, and clearErrors must bring the status
// back to 0.
TEST_F(PeltoDriveTest, AFailedExchangeOrAnUnreadableAnswerIsNeverASuccess)
{
    struct Case {
        const char* what;
        std::string text;
        int gateway;
        int status;
        const char* logged;
    };
    // A gateway failure becomes the status unchanged and is logged in decimal (0x7060 is 28768).
    // An answer that does not decode gives status 1.
    const Case cases[] = {
        {"gateway fails", "", 0x7060, 0x7060, "Error while calling executeStoredProcedure. ErrorCode : [28768]"},
        {"answer does not decode", "<broken", 0, 1, "Failed to unserialize XML Response."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerCheck(c.text, c.gateway);
        // Only log text written after this point is searched, so earlier cases cannot satisfy the
        // check.
        const std::size_t before = logText().size();
        PeltoDrive drive;
        int subclient = -1, user = -1;
        bool associations = false, isPeltoDrive = false;
        EXPECT_EQ(drive.getPeltoDriveSubclientForUser(1, subclient, associations), c.status);
        EXPECT_EQ(drive.getStatus(), c.status);
        // Even on failure, the subclient output is set to 0 and the associations flag to true,
        // while the isPeltoDriveSubclient outputs below keep their starting values.
        EXPECT_EQ(subclient, 0);
        EXPECT_TRUE(associations);
        EXPECT_EQ(drive.isPeltoDriveSubclient(2, user, isPeltoDrive), c.status);
        EXPECT_EQ(user, -1);
        EXPECT_FALSE(isPeltoDrive);
        EXPECT_NE(logText().substr(before).find(c.logged), std::string::npos);
        drive.clearErrors();
        EXPECT_EQ(drive.getStatus(), 0);
    }
}

// ---- selective synchronisation ---------------------------------------------------------

std::string contentXml(std::optional<std::int64_t> code, const char* text, int items)
{
    // Builds a selective-sync answer. The error sub-message (family 30, type 1595, under
    // App::GenericResp's tag) is made only if a code or text is given. The list is made only if
    // items >= 0, so items 0 gives an empty list and -1 gives none. Items are "/docs/0",
    // "/docs/1", and so on.
    App::GetPeltoDriveSelectiveSyncContentResp resp;
    if (code || text) {
        QMMessageBase& e = resp.getObjectAccessor(true, true, 2, 2, kSyncRespTag, 12898824u, 30, 1595);
        if (code) e.setint64(1, 1, *code, 519224871u, 10268693u);
        if (text) e.setstring(2, 2, text, 519224871u, 12053727u);
    }
    if (items >= 0) {
        auto& list = resp.getlistobject(1, 1, kSyncRespTag, 2707354u, true);
        for (int i = 0; i < items; ++i) {
            App::PeltoDriveContent item;
            item.setstring(1, 1, "/docs/" + std::to_string(i), item.getTagID(), kItemField);
            list.push_back(item);
        }
    }
    return xmlOf(resp);
}

// Scripts the XML handler slot through the shared answerHandler helper. Requests land in the same
// vector as the check tests.
class SelectiveSyncTest : public PeltoDriveTest {
protected:
    void answerContent(std::string text, int status = 0, std::string err = {})
    {
        answerHandler(std::move(text), status, std::move(err), requests);
    }
    // One "old" item lets a test tell whether getContent replaced the content, appended to it, or
    // left it alone.
    static std::vector<App::PeltoDriveContent> oldContent()
    {
        App::PeltoDriveContent old;
        old.setstring(1, 1, "old", old.getTagID(), kItemField);
        return {old};
    }
};

// A positive subclient is sent together with level 2. A subclient of 0 or below is sent as 0 with
// level 0, as in {-3, -4} giving 0 and 0. The user id is sent as given.
TEST_F(SelectiveSyncTest, TheRequestNamesUserClientAndSubclientAndTheUserIsTheKind)
{
    struct Case {
        int user;
        int subclient;
        std::int64_t sentSubclient;
        std::int64_t sentLevel;
    };
    const Case cases[] = {{5, 9, 9, 2}, {6, 0, 0, 0}, {-3, -4, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        answerContent(contentXml({}, nullptr, 2));
        PeltoDriveSelectiveSyncHelper helper(c.user, c.subclient, 77);
        std::vector<App::PeltoDriveContent> content = oldContent();
        EXPECT_EQ(helper.getContent(content), 0);
        ASSERT_EQ(content.size(), 2u);  // replaced, not appended to
        EXPECT_EQ(content[1].getstring(1, 1, content[1].getTagID(), kItemField), "/docs/1");

        auto calls = backend().calls<AdaptersInterface, 140>();
        ASSERT_FALSE(calls.empty());
        // The handler's first argument is the user, sign-extended: -3 becomes static_cast<unsigned
        // long>(-3L), the largest unsigned long minus 2.
        EXPECT_EQ(calls.back().arg<unsigned long>(0), static_cast<unsigned long>(static_cast<long>(c.user)));
        EXPECT_EQ(calls.back().arg<unsigned long>(1), kSyncReqTag);
        App::GetPeltoDriveSelectiveSyncContentReq sent;
        ASSERT_EQ(sent.unserialize(requests.back()), 0);
        EXPECT_EQ(sent.getObjectAccessor(false, false, 1, 1, kSyncReqTag, 3599307u, 18, 15)
                      .getint64(0, 310399918u, 2829894u),
                  c.user);
        // The subclient travels in a family 18, type 10 sub-message at field 3, and the client id
        // 77 in a family 18, type 4 one at field 2.
        EXPECT_EQ(sent.getObjectAccessor(false, false, 3, 3, kSyncReqTag, 6478030u, 18, 10)
                      .getint64(0, 316205518u, 10794118u),
                  c.sentSubclient);
        EXPECT_EQ(sent.getObjectAccessor(false, false, 2, 2, kSyncReqTag, 9538117u, 18, 4)
                      .getint64(0, 305124270u, 2438726u),
                  77);
        // Field 4 must be present even when its value is 0, not left out.
        EXPECT_TRUE(sent.isSet(4, kSyncReqTag, 3357091u));
        EXPECT_EQ(sent.getint64(4, kSyncReqTag, 3357091u), c.sentLevel);
    }
}

// Only a positive answer code counts as an error. The code 0x1FFFFFFFF read as 32 bits is
// 0xFFFFFFFF, that is -1, and so succeeds. With no list, the content is emptied (0 items). On
// every failure the old content is kept, and handler failures are logged with their decimal code
// and error text (0x7070 is 28784).
TEST_F(SelectiveSyncTest, Outcomes)
{
    struct Case {
        const char* what;
        std::string text;
        int handler;
        int status;
        std::size_t items;  // of the content afterwards
        const char* logged;
    };
    const Case cases[] = {
        {"negative code is success", contentXml(-1, "note", 3), 0, 0, 3, nullptr},
        {"code 0", contentXml(0, nullptr, 1), 0, 0, 1, nullptr},
        {"no list", contentXml({}, nullptr, -1), 0, 0, 0, nullptr},
        {"error in the answer", contentXml(5, "quota", 3), 0, YK_APPMGR_GENERIC_ERROR, 1,
         "Handle XML Request returned error [5 - quota]"},
        {"code beyond 32 bits is read as 32 bits", contentXml(0x1FFFFFFFFll, nullptr, 2), 0, 0, 2, nullptr},
        {"handler fails", "", 0x7070, YK_APPMGR_GENERIC_ERROR, 1,
         "Handle XML Request for [App::GetPeltoDriveSelectiveSyncContentReq] returned error [28784 - offline]"},
        {"answer does not decode", "<broken", 0, 0xB0002, 1,
         "Failed to unserialize [App::GetPeltoDriveSelectiveSyncContentResp]. Error ["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answerContent(c.text, c.handler, "offline");
        const std::size_t before = logText().size();
        PeltoDriveSelectiveSyncHelper helper(5, 6, 7);
        std::vector<App::PeltoDriveContent> content = oldContent();
        EXPECT_EQ(helper.getContent(content), c.status);
        EXPECT_EQ(content.size(), c.items);
        // On any failure the single "old" item must still be in place, proving the content was not
        // touched.
        if (c.status != 0) {
            EXPECT_EQ(content[0].getstring(1, 1, content[0].getTagID(), kItemField), "old");
        }
        if (c.logged) {
            EXPECT_NE(logText().substr(before).find(c.logged), std::string::npos);
        }
    }
}

}  // namespace
