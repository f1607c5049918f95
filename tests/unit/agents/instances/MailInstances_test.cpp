// The mail and file-system instances: every settings row, the Exchange
// recall messages, throttling parameter and escaped lists, the Notes content
// lists, the archiver's target mailboxes, the storage-resource agent's
// enciphered settings and the file-system archiving recovery limit.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "InstanceBackend.h"
#include "ClusterRowCases.h"
#include "RowCases.h"

namespace {

// The one instance id every test here loads and writes; SetUp gives it a record, so each object
// built with kId finds an instance behind it.
constexpr unsigned long kId = 7;

// The keys the classes hold as literals of their own.
const std::map<std::string, std::string>& literalKeys()
{
    // A function-local static, built on the first call and shared by every later lookup; it holds
    // the keys the classes write as literals of their own, which keyOf must try before the family
    // name table.
    static const std::map<std::string, std::string> keys = {
        {"YK_SRM_XML_PROPS", "XML Props"},
        {"YK_FSMV_INSTANCE_TYPE", "FSMV Instance Type"},
        {"YK_FSMV_AD_SERVER_NAME", "AD Server Name"},
        {"YK_FSMV_AD_USER_NAME", "AD User Name"},
        {"YK_FSMV_AD_USER_PASSWORD", "AD User Password"},
        {"YK_FSMV_PROXY_FILE_EXPIRATION", "Proxy File Expiration"},
        {"YK_FSMV_PROXY_FILE_PRUNE_INTERVAL", "Proxy File Prune Interval"},
        {"YK_FSMV_NFS_SHARE_FOR_EMC", "Enable NFS Share for EMC"},
        {"YK_FSMV_USER_NAME", "FSMV User Name"},
        {"YK_FSMV_USER_PASSWORD", "FSMV User Password"},
        {"YK_FSMV_FILER_NAME", "NTAP MV filer name"},
        {"YK_FSMV_FILER_USER_NAME", "NTAP MV user name"},
        {"YK_FSMV_FILER_PASSWORD", "NTAP MV password"},
        {"YK_FSMV_STUB_LOCATION", "NTAP MV stub location"},
        {"YK_FSMV_USE_FPOLICY", "Use Fpolicy"},
        {"YK_FSMV_MAX_SIMULT_RECOVERIES", "MV Max Simultaneous Data Recovery"},
        {"YK_FSMV_TIME_BTW_RECALLS", "MV Time Btw Recall "},
        {"YK_FSMV_TIME_TO_WAIT_AFTER_MAX", "MV Time to wait after max"},
        {"YK_FSMV_GID", "FSMV GID"},
        {"YK_FSMV_UID", "FSMV UID"},
        {"YK_FSMV_NETBIOS_NAME", "FSMV NetBIOS Name"},
        {"YK_FSMV_SNMP_COMMON_NAME", "FSMV SNMP Common Name"},
        {"YK_FSMV_NET_USER_NAME", "FSMV NET Username"},
        {"YK_FSMV_NET_PASSWORD", "FSMV NET Password"},
        {"YK_FSMV_SECONDARY_FPOLICY", "Secondary Fpolicy Server"},
    };
    return keys;
}

// Maps a row's key identifier to the property name the row is expected to store under. The
// own-literal map wins, and any other identifier goes to tb::familyKeyOf. For example
// "YK_FSMV_GID" yields "FSMV GID", and an identifier missing here is resolved by the family table.
std::string keyOf(const char* id)
{
    auto found = literalKeys().find(id);
    return found != literalKeys().end() ? found->second : tb::familyKeyOf(id);
}

using MailRow = tb::RowCase<Instance>;

// Builds the mail table's row cases by expanding MailInstanceRows.def with YK_ROW_GET and
// YK_ROW_SET bound to the case builders. Each expansion pushes into the local vector, so it must
// be named `rows`. Row names come from tb::familyKeyOf and expected keys from keyOf, so a row
// whose key is an own literal still prints its family name.
std::vector<MailRow> mailRowCases()
{
    std::vector<MailRow> rows;
#define YK_ROW_NAME(name) tb::familyKeyOf(#name)
#define YK_CASE_ENTITY Instance
#define YK_CASE_KEY(name) keyOf(#name)
#define YK_CASE_CTX nullptr
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/MailInstanceRows.def"
#undef YK_ROW_NAME
#include "RowCasesEnd.h"
    return rows;
}

// Picks the concrete object a row's class name is exercised on. Several names map to a derived
// class, for example "MsExchangeDbInstance" gets an MsSharePointDBInstance, so those rows run
// through the subclass. Any name not listed, including an empty one, falls through to
// InstanceTypeWinFSMovari.
std::unique_ptr<Instance> makeMailInstance(const std::string& cls, unsigned long id)
{
    if (cls == "MsExchangeDbInstance") return std::make_unique<MsSharePointDBInstance>(id);
    if (cls == "MsExchangeMBoxInstance") return std::make_unique<MsXchgArchiverInstance>(id);
    if (cls == "LotusNotesDocInstance") return std::make_unique<LotusNotes6DocInstance>(id);
    if (cls == "LotusNotesMVInstance") return std::make_unique<LotusNotesMVInstance>(id);
    if (cls == "LotusNotesDBInstance") return std::make_unique<LotusNotes6DBInstance>(id);
    if (cls == "InstanceTypeSRMAgent") return std::make_unique<InstanceTypeSRMAgent>(id);
    return std::make_unique<InstanceTypeWinFSMovari>(id);
}

// Fixture over tb::EntityBackendTest. Its helpers read the store `instances` directly, so a test
// can check what a setter left without going through a getter.
class MailInstanceTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so the store exists before the record is put into it.
        EntityBackendTest::SetUp();
        instances.putRecord(kId, {"mail7", 0, 0, 0, 0, "GUID-7"});
    }
    std::string storedValue(const std::string& name)
    {
        const tb::StoredProperty* p = instances.find(kId, name);
        return p ? p->value : "<none>";
    }
    // The names come in the order the store lists them; the target-mailbox tests compare whole
    // vectors, so that order is part of what they check.
    std::vector<std::string> storedNames()
    {
        std::vector<std::string> names;
        for (const tb::StoredProperty& p : instances.properties(kId)) names.push_back(p.name);
        return names;
    }
};

// ---------------------------------------------------------------- rows

// Every row of the mail table on an object of its class (or a subclass):
// absent values, round trips under the exact key with the row's type code,
// the name table's text as the key, and the table entries of the virtual
// rows behind those of Instance.
TEST_F(MailInstanceTest, EverySettingRow)
{
    const std::vector<MailRow> rows = mailRowCases();
    // The table entry of the first content method. The test pins it at 56 and expects the content
    // methods to fill first..first+7, with the version accessors at first+8 and first+9.
    const long first = tb::tableEntry(&LotusNotesDocInstance::getProfileDocumentNames);
    EXPECT_EQ(first, 56);  // behind getIgnoreKorvelOperationRules
    const std::vector<long> notes = {
        tb::tableEntry(&LotusNotesDocInstance::getProfileDocumentNames),
        tb::tableEntry(&LotusNotesDocInstance::updateProfileDocumentNames),
        tb::tableEntry(&LotusNotesDocInstance::addToProfileDocumentNames),
        tb::tableEntry(&LotusNotesDocInstance::removeFromProfileDocumentNames),
        tb::tableEntry(&LotusNotesDocInstance::getDefaultViewNames),
        tb::tableEntry(&LotusNotesDocInstance::updateDefaultViewNames),
        tb::tableEntry(&LotusNotesDocInstance::addToDefaultViewNames),
        tb::tableEntry(&LotusNotesDocInstance::removeFromDefaultViewNames)};
    // Each method must sit exactly one entry after the previous one. For example,
    // removeFromDefaultViewNames at i = 7 must be at first + 7, which is 63.
    for (size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(notes[i], first + static_cast<long>(i)) << i;

    // h.make builds its object from `cls`, and h.extra sets `cls` from each row, so the object's
    // class follows the row under test.
    std::string cls;
    tb::RowHarness<Instance> h;
    h.extra = [&](const MailRow& row) { cls = row.cls; };
    h.restart = [&] { instances.clear(); };
    h.make = [&] { return makeMailInstance(cls, kId); };
    h.stored = tb::storedIn(instances, kId);
    h.literalOf = tb::literalsOf(tb::familyLiterals());
    // readsBack is true only for rows read with ParseInPlace or SignAware, the two reading styles
    // the throttling and recovery-limit tests below probe case by case.
    h.readsBack = [](const MailRow& r) { return r.how == YkHow::ParseInPlace || r.how == YkHow::SignAware; };
    // Pins the table entry each virtual method must occupy. The AD accessors share first..first+5
    // with the content methods, and the version pair takes first+8 and first+9. The value -1 marks
    // a method that must be a plain member with no table entry.
    h.pinnedSlots = {{"getLNVersion", first + 8},     {"setLNVersion", first + 9},
                     {"getADServerName", first},      {"setADServerName", first + 1},
                     {"getADUserName", first + 2},    {"setADUserName", first + 3},
                     {"getADUserPassword", first + 4}, {"setADUserPassword", first + 5},
                     {"getUserName", -1},             {"getThrottlingParameter", -1},
                     {"getXMLpropsScrambled", -1},    {"getMaxSimultStubRecoveries", -1}};
    tb::walkRows(rows, h);
}

// The recall messages: absent, the built-in text with YK_PROP_NOT_FOUND kept
// in the object; stored empty, the empty text with 0. The journal threshold
// and the Exchange Online switch are 0-status defaults.
TEST_F(MailInstanceTest, RecallMessageDefaultsKeepNotFound)
{
    // Each case pairs a getter, called through a member pointer, with its stored key and the
    // built-in text expected when that key is absent.
    struct Case {
        int (MsExchangeMBoxInstance::*get)(std::string&, void*);
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {&MsExchangeMBoxInstance::getRestoreInProgressMessage_Magnetic, "Magnetic Library Recover Message",
         "Your file is currently being recalled from remote storage."},
        {&MsExchangeMBoxInstance::getRestoreInProgressMessage_Tape, "Tape Library Recover Message",
         "Your file is currently being recalled from remote storage and the process may take several minutes "
         "to complete.  Thank-you for your patience."},
        {&MsExchangeMBoxInstance::getRestoreInProgressMessage_Offline, "Media Offline Recover Message",
         "Your request has been cancelled because the file is currently stored in offline media.  A restore "
         "request is pending, please check back in 24 hours."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        instances.clear();
        // The member pointers belong to MsExchangeMBoxInstance, so the call through
        // MsTitaniumDbInstance compiles only if that class derives from it.
        MsTitaniumDbInstance absent(kId);
        // The preset "mine" shows the getter overwrites the caller's text even while it returns
        // YK_PROP_NOT_FOUND.
        std::string text = "mine";
        EXPECT_EQ((absent.*c.get)(text, nullptr), YK_PROP_NOT_FOUND);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(absent.getStatus(), YK_PROP_NOT_FOUND);

        // An empty stored string counts as present: the getter returns 0 and empty text, not the
        // built-in message.
        instances.put(kId, c.key, APPMGR_PROP_STRING, "");
        MsTitaniumDbInstance empty(kId);
        EXPECT_EQ((empty.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "");
    }
    MsExchangeMBoxInstance mbox(kId);
    int threshold = 0;
    // An absent journal threshold reads as -1 with status 0, not as a not-found code.
    EXPECT_EQ(mbox.getJournalMailBoxThreshold(threshold, nullptr), 0);
    EXPECT_EQ(threshold, -1);
    EXPECT_EQ(mbox.setExchangeOnlineEnabled(true, nullptr), 0);
    // The switch is stored as "1" with the bool type code, as the next line checks.
    EXPECT_EQ(storedValue("Exchange Online Enabled"), "1");
    EXPECT_EQ(instances.find(kId, "Exchange Online Enabled")->type, APPMGR_PROP_BOOL);
}

// Every kind answers the mailbox accessors under the same keys.
TEST_F(MailInstanceTest, EveryExchangeKindAnswersTheMailboxAccessors)
{
    // YK_MAIL_INSTANCE_KINDS calls the local macro once per (Class, Base) pair. Every class must
    // convert to MsExchangeMBoxInstance for the push to compile, and the count of 13 catches a
    // kind dropped from the list.
    std::vector<std::unique_ptr<MsExchangeMBoxInstance>> kinds;
#define YK_MAIL_INSTANCE_KIND(Class, Base) kinds.push_back(std::make_unique<Class>(kId));
    YK_MAIL_INSTANCE_KINDS(YK_MAIL_INSTANCE_KIND)
#undef YK_MAIL_INSTANCE_KIND
    ASSERT_EQ(kinds.size(), 13u);
    for (size_t i = 0; i < kinds.size(); ++i) {
        SCOPED_TRACE(i);
        // Clearing the store before each kind makes storedValue see only that kind's write.
        instances.clear();
        const std::string name = "user" + std::to_string(i);
        ASSERT_EQ(kinds[i]->setUserName(name, nullptr), 0);
        EXPECT_EQ(storedValue("User Name"), name);
        int threshold = 0;
        EXPECT_EQ(kinds[i]->getJournalMailBoxThreshold(threshold, nullptr), 0);
        EXPECT_EQ(threshold, -1);
    }
}

// The throttling parameter parses the stored text into the caller's int: a
// text holding no number leaves it; absent, 0.
TEST_F(MailInstanceTest, ThrottlingParameterParsesInPlace)
{
    struct Case {
        const char* stored;  // null: absent
        int start;
        int read;
    };
    // Worked cases, each starting from 9. "25abc" reads 25 from its leading digits, and " -1"
    // reads -1 past the blank. "abc" and "" hold no number and leave 9, while an absent key sets
    // 0.
    const Case cases[] = {{nullptr, 9, 0}, {"25abc", 9, 25}, {" -1", 9, -1}, {"abc", 9, 9}, {"", 9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        instances.clear();
        if (c.stored) instances.put(kId, "Exchange DB Throttling Parameter", APPMGR_PROP_INT, c.stored);
        MsSharePointDBInstance db(kId);
        int value = c.start;
        EXPECT_EQ(db.getThrottlingParameter(value, nullptr), 0);
        EXPECT_EQ(value, c.read);
    }
    // Operation 6 is the load; its failure code is returned and the caller's int is left at 3.
    instances.fail(6, 0x1234, "load failed");
    MsExchangeDbInstance failing(kId);
    int value = 3;
    EXPECT_EQ(failing.getThrottlingParameter(value, nullptr), 0x1234);
    EXPECT_EQ(value, 3);
}

// ---------------------------------------------------------------- Exchange lists

TEST_F(MailInstanceTest, ExchangeListsEncodeAndAppend)
{
    struct Case {
        std::list<std::string> items;
        const char* stored;
    };
    // The table fixes the stored encoding. Items are joined by a blank, a blank inside an item is
    // stored as "+1" and a '+' as "+2". An empty item is stored as a backquote, and a leading
    // backquote is doubled, as in "`x" to "``x". No items give the empty text.
    const Case cases[] = {
        {{}, ""},
        {{""}, "`"},
        {{"", ""}, "` `"},
        {{"First Storage Group", "Mailbox Store"}, "First+1Storage+1Group Mailbox+1Store"},
        {{"a+b"}, "a+2b"},
        {{"`x"}, "``x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        instances.clear();
        MsExchangeMBoxInstance writer(kId);
        // The writer and reader are separate objects, so the round trip goes through the store
        // rather than any cached state.
        ASSERT_EQ(writer.setAllStoreAssociations(c.items, nullptr), 0);
        EXPECT_EQ(storedValue("All Associated Stores"), c.stored);
        EXPECT_EQ(instances.find(kId, "All Associated Stores")->type, APPMGR_PROP_STRING);
        MsExchangeMBoxInstance reader(kId);
        std::list<std::string> back;
        EXPECT_EQ(reader.getAllStoreAssociations(back, nullptr), 0);
        EXPECT_EQ(back, c.items);
    }

    // Foreign texts: adjacent, leading and trailing blanks give empty items;
    // the caller's list is appended to.
    instances.clear();
    // Text not written by the setter: " a  b " splits at every blank. The leading, doubled and
    // trailing blanks yield empty items, all appended after the caller's "x".
    instances.put(kId, "Associated AD Server List", APPMGR_PROP_STRING, " a  b ");
    MsExchangeMBoxInstance reader(kId);
    std::list<std::string> servers = {"x"};
    EXPECT_EQ(reader.getADServerList(servers, nullptr), 0);
    EXPECT_EQ(servers, (std::list<std::string>{"x", "", "a", "", "b", ""}));

    // Absent: the list as it was, 0; a failed load: its status, the list kept.
    instances.clear();
    MsExchangeMBoxInstance absent(kId);
    servers = {"x"};
    // An absent list returns 0 and leaves the caller's list exactly as it was.
    EXPECT_EQ(absent.getADServerList(servers, nullptr), 0);
    EXPECT_EQ(servers, std::list<std::string>{"x"});
    // A failed load returns its own code and appends nothing.
    instances.fail(6, 0x4321, "load failed");
    MsExchangeMBoxInstance failing(kId);
    EXPECT_EQ(failing.getAllStoreAssociations(servers, nullptr), 0x4321);
    EXPECT_EQ(servers, std::list<std::string>{"x"});
}

// ---------------------------------------------------------------- Notes content

TEST_F(MailInstanceTest, NotesContentListsByType)
{
    // Items of type 9 are profile documents and type 10 default views, as the getters below read
    // them; the colon item checks that no prefix is stripped.
    content.put(tb::kInstance, kId, 9, "Profile A");
    content.put(tb::kInstance, kId, 9, "Profile:B");
    content.put(tb::kInstance, kId, 10, "View 1");
    LotusNotesMVInstance notes(kId);
    BackupContent profiles;
    // A caller item placed first must be gone afterwards, showing that the getter replaces the
    // content rather than appending to it.
    profiles.addToContent("caller's");
    ASSERT_EQ(notes.getProfileDocumentNames(profiles, nullptr), 0);
    std::vector<std::string> got;
    for (const std::string* item : profiles) got.push_back(*item);
    EXPECT_EQ(got, (std::vector<std::string>{"Profile A", "Profile:B"}));  // replaced, no prefix touched

    BackupContent view;
    view.addToContent("View 2");
    // Adding a view appends to type 10 and leaves the type-9 items untouched.
    ASSERT_EQ(notes.addToDefaultViewNames(view, nullptr), 0);
    EXPECT_EQ(content.items(tb::kInstance, kId, 10), (std::vector<std::string>{"View 1", "View 2"}));
    EXPECT_EQ(content.items(tb::kInstance, kId, 9), (std::vector<std::string>{"Profile A", "Profile:B"}));
    BackupContent gone;
    gone.addToContent("Profile A");
    // The removal goes out as one plain update whose del list holds just the removed name.
    ASSERT_EQ(notes.removeFromProfileDocumentNames(gone, nullptr), 0);
    // The removal sends only the name removed, as a plain update.
    const tb::ContentWrite& sent = content.writes().back();
    EXPECT_EQ(sent.type, 9);
    EXPECT_TRUE(sent.add.empty());
    EXPECT_EQ(sent.del, std::vector<std::string>{"Profile A"});
    EXPECT_FALSE(sent.full);
    EXPECT_EQ(content.items(tb::kInstance, kId, 9), std::vector<std::string>{"Profile:B"});

    // An instance without profile documents empties the caller's list.
    LotusNotesDocInstance empty(kId + 1);
    // The record for kId + 1 goes in after the object is built. The getter still returns 0 and
    // empties `profiles`, which held two items from above.
    instances.putRecord(kId + 1, {"mail8", 0, 0, 0, 0, "GUID-8"});
    EXPECT_EQ(empty.getProfileDocumentNames(profiles, nullptr), 0);
    EXPECT_EQ(profiles.begin(), profiles.end());

    // A logically uninstalled instance refuses every write.
    instances.putRecord(kId + 2, {"gone", YK_INST_FLAG_DELETED, 0, 0, 0, "GUID-9"});
    // A record carrying YK_INST_FLAG_DELETED makes the object refuse writes with
    // YK_INSTANCE_UNAVAILABLE, and the view list of that instance stays empty.
    LotusNotes6DocInstance deleted(kId + 2);
    EXPECT_EQ(deleted.updateDefaultViewNames(view, gone, nullptr), YK_INSTANCE_UNAVAILABLE);
    EXPECT_EQ(deleted.getErrorString(), "Instance logically uninstalled, hence not available for modifications.");
    EXPECT_TRUE(content.items(tb::kInstance, kId + 2, 10).empty());
}

// ---------------------------------------------------------------- target mailboxes

TEST_F(MailInstanceTest, TargetMailboxesWrittenThenStaleRemoved)
{
    // Five numbered keys, one with other wording and one in lower case. The expected read takes
    // "Old Target Mailboxes" but skips the lower-case key, and appends after the caller's "x".
    for (int i = 0; i < 5; ++i)
        instances.put(kId, "Target Mailboxes " + std::to_string(i), APPMGR_PROP_EXCHANGE_MBOX, "old" + std::to_string(i));
    instances.put(kId, "Old Target Mailboxes", APPMGR_PROP_EXCHANGE_MBOX, "other words");
    instances.put(kId, "target mailboxes 9", APPMGR_PROP_EXCHANGE_MBOX, "lower case");
    MsXchgArchiverInstance archiver(kId);
    std::list<std::string> read = {"x"};
    ASSERT_EQ(archiver.getTargetMailboxs(read, nullptr), 0);
    EXPECT_EQ(read, (std::list<std::string>{"x", "old0", "old1", "old2", "old3", "old4", "other words"}));

    const std::list<std::string> mailboxes = {" a b ", "", "c"};
    // The setter issues one write (operation 7) and one removal (operation 8). Afterwards keys 3
    // and 4 and "Old Target Mailboxes" are gone and only indexes 0..2 remain. Items are stored
    // unchanged, blanks and the empty item included.
    ASSERT_EQ(archiver.setTargetMailboxs(mailboxes, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 7), 1);
    EXPECT_EQ(count(InstInterfaceType, 8), 1);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"Target Mailboxes 0", "Target Mailboxes 1",
                                                        "Target Mailboxes 2", "target mailboxes 9"}));
    EXPECT_EQ(storedValue("Target Mailboxes 0"), " a b ");
    EXPECT_EQ(storedValue("Target Mailboxes 1"), "");
    EXPECT_EQ(instances.find(kId, "Target Mailboxes 2")->type, APPMGR_PROP_EXCHANGE_MBOX);
    MsXchgArchiverInstance reader(kId);
    read.clear();
    ASSERT_EQ(reader.getTargetMailboxs(read, nullptr), 0);
    EXPECT_EQ(read, mailboxes);

    // The eleventh item, and an empty list removing every stored mailbox.
    std::list<std::string> eleven;
    // Eleven items give keys up to "Target Mailboxes 10", with the index written without padding.
    for (int i = 0; i < 11; ++i) eleven.push_back("m" + std::to_string(i));
    ASSERT_EQ(reader.setTargetMailboxs(eleven, nullptr), 0);
    EXPECT_EQ(storedValue("Target Mailboxes 10"), "m10");
    MsXchgArchiverInstance clearing(kId);
    // An empty list removes every stored mailbox key the getter would read, but the lower-case key
    // survives.
    ASSERT_EQ(clearing.setTargetMailboxs({}, nullptr), 0);
    EXPECT_EQ(storedNames(), std::vector<std::string>{"target mailboxes 9"});
}

// A failed write keeps the old list: nothing is removed before the new list
// is written.
TEST_F(MailInstanceTest, TargetMailboxesFailedWriteKeepsOldList)
{
    instances.put(kId, "Target Mailboxes 0", APPMGR_PROP_EXCHANGE_MBOX, "a");
    instances.put(kId, "Target Mailboxes 1", APPMGR_PROP_EXCHANGE_MBOX, "b");
    MsXchgArchiverInstance archiver(kId);
    // With the write failing, the removal never runs (no operation 8), so both old items are still
    // stored.
    instances.fail(7, 0x2222, "write failed");
    EXPECT_EQ(archiver.setTargetMailboxs({"z"}, nullptr), 0x2222);
    EXPECT_EQ(count(InstInterfaceType, 8), 0);
    EXPECT_EQ(storedValue("Target Mailboxes 0"), "a");
    EXPECT_EQ(storedValue("Target Mailboxes 1"), "b");
}

// An instance whose load finds no property at all (100) holds no mailbox:
// the getter answers 0 and appends nothing; the setter removes nothing and
// writes the list.
TEST_F(MailInstanceTest, TargetMailboxesOnInstanceWithoutProperties)
{
    // YK_DB_NODATA on load is treated as "no properties": the getter returns 0, keeps status 0 and
    // appends nothing.
    instances.fail(6, YK_DB_NODATA);
    MsXchgArchiverInstance archiver(kId);
    std::list<std::string> read = {"x"};
    EXPECT_EQ(archiver.getTargetMailboxs(read, nullptr), 0);
    EXPECT_EQ(archiver.getStatus(), 0);
    EXPECT_EQ(read, std::list<std::string>{"x"});

    instances.fail(6, YK_DB_NODATA);
    MsXchgArchiverInstance writer(kId);
    // Here the setter writes both items and sends no removal, since nothing is stored to remove.
    EXPECT_EQ(writer.setTargetMailboxs({"a", "b"}, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 8), 0);
    EXPECT_EQ(storedValue("Target Mailboxes 0"), "a");
    EXPECT_EQ(storedValue("Target Mailboxes 1"), "b");
}

// ---------------------------------------------------------------- storage-resource settings

TEST_F(MailInstanceTest, SrmSettingsRoundTripEnciphered)
{
    // The text mixes accented letters with a character outside the 16-bit range given as a
    // surrogate pair, and the reader must return it unchanged.
    const std::wstring xml = L"<SRM name=\"\u00e9t\u00e9\"/>\xD83D\xDE00";
    InstanceTypeSRMAgent writer(kId);
    ASSERT_EQ(writer.setXMLprops(xml, nullptr), 0);
    const std::string sealed = storedValue("XML Props");
    // The stored text must not contain "SRM", so the setter stores enciphered text rather than the
    // plain XML.
    EXPECT_EQ(sealed.find("SRM"), std::string::npos);
    EXPECT_FALSE(sealed.empty());

    InstanceTypeSRMAgent reader(kId);
    std::wstring back;
    ASSERT_EQ(reader.getXMLprops(back, nullptr), 0);
    EXPECT_EQ(back, xml);
    std::string scrambled;
    EXPECT_EQ(reader.getXMLpropsScrambled(scrambled, nullptr), 0);
    // The scrambled getter hands back the stored text exactly as it is, with no deciphering.
    EXPECT_EQ(scrambled, sealed);
}

// Failure paths: codes returned, never kept in the object; nothing written.
TEST_F(MailInstanceTest, SrmSettingsFailurePaths)
{
    struct Case {
        const char* what;
        std::wstring text;
    };
    // An embedded U+0000, an unpaired high surrogate, and a single unit above U+FFFF are all
    // refused. The surrogate pair in the round trip above is accepted.
    const Case refused[] = {{"U+0000", std::wstring(L"ab\0cd", 5)},
                            {"unpaired surrogate", std::wstring(1, wchar_t(0xD800))},
                            {"beyond U+FFFF", std::wstring(1, wchar_t(0x1F600))}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        InstanceTypeSRMAgent srm(kId);
        // The setter returns -33333, leaves the object's status at 0 and stores nothing.
        EXPECT_EQ(srm.setXMLprops(c.text, nullptr), -33333);
        EXPECT_EQ(srm.getStatus(), 0);
        EXPECT_EQ(storedValue("XML Props"), "<none>");
    }
    // Absent or empty: the empty text, 0, no cipher (an unenciphered text
    // would fail the length query).
    for (const char* stored : {static_cast<const char*>(nullptr), ""}) {
        instances.clear();
        // Absent or stored empty, the getter returns empty text and 0 without deciphering
        // anything.
        if (stored) instances.put(kId, "XML Props", APPMGR_PROP_STRING, stored);
        InstanceTypeSRMAgent srm(kId);
        std::wstring xml = L"mine";
        EXPECT_EQ(srm.getXMLprops(xml, nullptr), 0);
        EXPECT_EQ(xml, L"");
    }
    instances.clear();
    instances.put(kId, "XML Props", APPMGR_PROP_STRING, "not enciphered");
    InstanceTypeSRMAgent srm(kId);
    std::wstring xml = L"mine";
    // Plain, unenciphered text fails with -1111, leaves the caller's text as it was and does not
    // touch the status.
    EXPECT_EQ(srm.getXMLprops(xml, nullptr), -1111);
    EXPECT_EQ(xml, L"mine");
    EXPECT_EQ(srm.getStatus(), 0);
    instances.fail(6, 0x3333, "load failed");
    InstanceTypeSRMAgent failing(kId);
    EXPECT_EQ(failing.getXMLprops(xml, nullptr), 0x3333);
    // Unlike the deciphering failures, a failed load's code is also kept in the object's status.
    EXPECT_EQ(failing.getStatus(), 0x3333);
}

// ---------------------------------------------------------------- file-system archiving

// The recovery limit: "-..." signed, any other text unsigned 64-bit.
TEST_F(MailInstanceTest, StubRecoveryLimitSignAware)
{
    struct Case {
        const char* stored;
        unsigned long read;
    };
    // Worked cases, each read into 3. Absent and "-1" both give ~0UL, and "-2" gives ~0UL - 1
    // since a leading '-' is read signed. "5000000000" keeps all of its bits above 32, and the
    // 64-bit maximum reads back whole.
    const Case cases[] = {{nullptr, ~0UL},          {"-1", ~0UL},
                          {"-2", ~0UL - 1},          {"5000000000", 5000000000UL},
                          {"18446744073709551615", ~0UL}, {"12", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        instances.clear();
        if (c.stored) instances.put(kId, "MV Max Simultaneous Data Recovery", APPMGR_PROP_ULONG, c.stored);
        InstanceTypeWinFSMovari fs(kId);
        unsigned long value = 3;
        EXPECT_EQ(fs.getMaxSimultStubRecoveries(value, nullptr), 0);
        EXPECT_EQ(value, c.read);
    }
    InstanceTypeWinFSMovari fs(kId);
    unsigned long value = 0;
    EXPECT_EQ(fs.getTimeBtwRecalls(value, nullptr), 0);
    // An absent time between recalls reads as ~0UL with status 0.
    EXPECT_EQ(value, ~0UL);
    EXPECT_EQ(fs.setTimeBtwRecalls(7, nullptr), 0);
    // The key ends in a blank, and the value is stored under the name with that blank kept.
    EXPECT_EQ(storedValue("MV Time Btw Recall "), "7");
    EXPECT_EQ(instances.find(kId, "MV Time Btw Recall ")->name, "MV Time Btw Recall ");
}

}  // namespace
