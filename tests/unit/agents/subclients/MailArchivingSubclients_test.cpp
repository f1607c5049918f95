// The mail archiving, SharePoint, Notes and Singlor subclients
// (AppMgr/MailSubclients.h), beyond the rows their table walk covers: the
// creation defaults, the archiver rules, the attachment and Notes filters,
// the rule flags of the Notes archiving subclient, the backfill cutoff date,
// the mailbox type and the PST ingestion records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/DerivedSubclients.h"
#include "ContentBackend.h"
#include "SubclientBackend.h"

namespace {

// The subclient id used by every test; SetUp registers it with all flags set to 0.
constexpr unsigned long kId = 62;
// These tags go with each field of a PSTIngestion record. The key is in field 1 under kPstKeyTag
// and the path is in field 2 under kPstPathTag.
constexpr std::uint32_t kPstTag = 378396531u;
constexpr std::uint32_t kPstKeyTag = 7573409u;
constexpr std::uint32_t kPstPathTag = 7573410u;

using Entries = std::vector<std::pair<std::string, std::string>>;

class MailArchivingSubclientsTest : public tb::SubclientBackendTest {
protected:
    // Each test starts with a store that holds only subclient 62, and content requests made on
    // backend() are answered by the content member.
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        content.serve(backend());
        store.addSubclient({kId, "archive", "GUID-62", 0, 0, 0, 0});
    }
    // Returns null when the subclient has no property of that name; later tests compare against
    // nullptr to check a removal.
    const tb::StoredProperty* stored(const std::string& name) { return store.find(kId, name); }
    // The records of the writes so far, name and text, in order.
    Entries written()
    {
        // Only history entries of slot 6 are kept. Slot 6 is the slot that store.fail(6, ...)
        // makes fail on createDefaults, while slot 5 is the one used to make loads fail.
        Entries e;
        for (const tb::SubclientPropertyOp& op : store.history())
            if (op.slot == 6) e.emplace_back(op.name, op.value);
        return e;
    }
    // Without a path, field 2 is never set, so isSet can tell a record that lacks a path from one
    // that has an empty path.
    static Plx::PSTIngestion pst(const std::string& key, const char* path = nullptr)
    {
        Plx::PSTIngestion r;
        r.setstring(1, 1, key, kPstTag, kPstKeyTag);
        if (path) r.setstring(2, 2, path, kPstTag, kPstPathTag);
        return r;
    }
    tb::ContentStore content;
};

// The entries follow the order of a single createDefaults write. Later tests copy the first 11
// entries and change entries 5, 9 and 13 by index, so reordering this list breaks those tests.
const Entries kMailboxArchivingDefaults = {
    {"Low Disk Space Watermark", "50"}, {"High Disk Space Watermark", "50"}, {"Use Disk Space Watermark", "1"},
    {"Low Size Watermark", "40"},       {"High Size Watermark", "60"},       {"Use Size Watermark", "1"},
    {"Mailbox Archival Time", "30"},    {"Minimum Msg Size", "1024"},        {"Stub Retention Time", "4294967295"},
    {"New Index Cycle", "100"},         {"Archival Cycle Num", "0"},         {"Leave Body with stub", "0"},
    {"PST file location", ""},          {"Movari Rule Flag", "16"},          {"Do Not Migrate Unread Messages", "0"},
    {"PST Specific Folder", ""},
};

// None of the 21 subclients reads or writes the store while it is built. The check of
// backend().calls() runs after all of them have been destroyed, so destructors must not call the
// backend either.
TEST_F(MailArchivingSubclientsTest, ConstructionReadsAndWritesNothing)
{
    {
        MsExchangeSubclient a(kId, false);
        MsExchange2000Subclient b(kId);
        TitaniumSubclient c(kId);
        MSExchangeMBoxPubFolderSubclient d(kId);
        MSXchg2KMBoxPubFolderSubclient e(kId);
        TitaniumMBoxPubFolderSubclient f(kId);
        MsSharePointDBSubclient g(kId);
        MsSharePointV2DBSubclient h(kId);
        MsSharePointDocSubclient i(kId);
        MsSharePointMVSubclient j(kId);
        GroupwiseSubclient k(kId);
        AzureActiveDirectorySubclient l(kId);
        MsXchg55MBoxMovariSubclient m(kId);
        MsXchg2KMBoxMovariSubclient n(kId);
        TitaniumMBoxMovariSubclient o(kId);
        MSExchangePubFolderMVSubclient p(kId);
        MsXchgArchiverSubclient q(kId);
        LotusNotesSubclient r(kId);
        LotusNotes6Subclient s(kId);
        LotusNotesMVSubclient t(kId);
        ExchangeSinglorSubclient u(kId);
    }
    EXPECT_TRUE(backend().calls().empty());
}

// The like-archiving flag decides the auto-add default: true on the
// mailbox archiving tree, false elsewhere.
TEST_F(MailArchivingSubclientsTest, LikeArchivingFlagOfEachTree)
{
    store.clear();
    // The row is added again with YK_SC_FLAG_DEFAULT, so that only the subclient's class decides
    // the auto-add value it reports.
    store.addSubclient({kId, "archive", "GUID-62", YK_SC_FLAG_DEFAULT, 0, 0, 0});
    auto autoAdd = [](MsExchangeSubclient& sc) {
        bool value = false;
        EXPECT_EQ(sc.isAutoAddNewMailBoxToDefault(value, nullptr), 0);
        return value;
    };
    MsXchgArchiverSubclient archiver(kId);
    LotusNotesMVSubclient notes(kId);
    MsSharePointMVSubclient sharePoint(kId);
    ExchangeSinglorSubclient singlor(kId);
    // All four read the same stored flags. The archiver and the Notes subclient report false,
    // while the SharePoint and Singlor subclients report true.
    EXPECT_FALSE(autoAdd(archiver));
    EXPECT_FALSE(autoAdd(notes));
    EXPECT_TRUE(autoAdd(sharePoint));
    EXPECT_TRUE(autoAdd(singlor));
}

TEST_F(MailArchivingSubclientsTest, MailboxArchivingDefaultsGoAsOneWrite)
{
    MsXchg2KMBoxMovariSubclient sc(kId);
    std::string text = "old";
    // On success the error text is cleared, whatever it held before.
    EXPECT_EQ(sc.createDefaults(7, text, nullptr), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(written(), kMailboxArchivingDefaults);
    // Each entry carries its own property type, even though all of them go in one write.
    EXPECT_EQ(stored("Stub Retention Time")->type, APPMGR_PROP_ULONG);
    EXPECT_EQ(stored("PST file location")->type, APPMGR_PROP_STRING);
    EXPECT_EQ(stored("Use Size Watermark")->type, APPMGR_PROP_BOOL);
    unsigned long low = 0, size = 0;
    // The getters return the values just written, with no separate load in the test.
    EXPECT_EQ(sc.getLowDiskSpaceWatermark(low, nullptr), 0);
    EXPECT_EQ(sc.getMinMsgSize(size, nullptr), 0);
    EXPECT_EQ(low, 50u);
    EXPECT_EQ(size, 1024u);

    // After store.fail(6, ...) every write fails. The return code, the error text and getStatus()
    // all carry the failure.
    store.fail(6, 0x6161, "write failed");
    MsXchg55MBoxMovariSubclient failing(kId);
    EXPECT_EQ(failing.createDefaults(0, text, nullptr), 0x6161);
    EXPECT_EQ(text, "write failed");
    EXPECT_EQ(failing.getStatus(), 0x6161);
}

TEST_F(MailArchivingSubclientsTest, ArchiverDefaultsByTheMailboxFlag)
{
    // The 11 shared entries run from "Low Disk Space Watermark" to "Archival Cycle Num". Two more
    // entries make 13, the plain run adds 2 for a total of 15, and the mailbox run adds 10 for a
    // total of 23.
    Entries common(kMailboxArchivingDefaults.begin(), kMailboxArchivingDefaults.begin() + 11);
    common[9].second = "300";  // New Index Cycle
    common.push_back({"PST file location", ""});
    common.push_back({"Movari Rule Flag", "16"});
    Entries plain = common;
    plain.push_back({"Leave Body with stub", "0"});
    plain.push_back({"Movari Rule Flag", "16"});
    Entries mailbox = common;
    for (const auto& e : Entries{{"Leave Body with stub", "1"},
                                 {"Movari Rule Flag", "8"},
                                 {"Recall Link Body", "1"},
                                 {"Minimum File Size", "1024"},
                                 {"Num of Days Old", "90"},
                                 {"Num of Days Old Modified", "90"},
                                 {"Percent Disk Space Free", "80"},
                                 {"Low Percent Disk Space Free", "50"},
                                 {"Exch Arch Rules", "IPM.Appointment IPM.Contact IPM.Schedule IPM.Task"},
                                 {"Days to keep items past their expiration", "-1"}})
        mailbox.push_back(e);
    {
        MsXchgArchiverSubclient sc(kId);
        std::string text;
        EXPECT_EQ(sc.createDefaults(0, text, nullptr), 0);
        EXPECT_EQ(written(), plain);
        EXPECT_EQ(written().size(), 15u);
    }
    store.clear();
    store.addSubclient({kId, "archive", "GUID-62", 0, 0, 0, 0});
    // The entry count is taken before the second run, so the comparison below sees only the
    // entries written by the mailbox run.
    const size_t before = written().size();
    MsXchgArchiverSubclient sc(kId);
    sc.setIsForExchangeMB(true);
    std::string text;
    EXPECT_EQ(sc.createDefaults(0, text, nullptr), 0);
    Entries after = written();
    EXPECT_EQ(Entries(after.begin() + before, after.end()), mailbox);
    EXPECT_EQ(mailbox.size(), 23u);
    // The "kept" entry is replaced by the four classes split at the blanks of the stored "Exch
    // Arch Rules" text.
    std::vector<std::string> rules{"kept"};
    EXPECT_EQ(sc.getArchiverRules(rules, nullptr), 0);
    EXPECT_EQ(rules, (std::vector<std::string>{"IPM.Appointment", "IPM.Contact", "IPM.Schedule", "IPM.Task"}));
    unsigned long flag = 0;
    EXPECT_EQ(sc.getMVRuleFlag(flag, nullptr), 0);
    EXPECT_EQ(flag, 8u) << "the later entry wins";
}

TEST_F(MailArchivingSubclientsTest, ArchiverRules)
{
    MsXchgArchiverSubclient sc(kId);
    std::vector<std::string> rules{"kept"};
    EXPECT_EQ(sc.getArchiverRules(rules, nullptr), 0);
    // When the property is missing, the output vector is left untouched rather than cleared.
    EXPECT_EQ(rules, std::vector<std::string>{"kept"}) << "absent: left as it was";
    EXPECT_EQ(sc.setArchiverRules({"IPM.Note", "IPM.Task"}, nullptr), 0);
    EXPECT_EQ(stored("Exch Arch Rules")->value, "IPM.Note IPM.Task");
    EXPECT_EQ(stored("Exch Arch Rules")->type, APPMGR_PROP_STRING);
    EXPECT_EQ(sc.getArchiverRules(rules, nullptr), 0);
    EXPECT_EQ(rules, (std::vector<std::string>{"IPM.Note", "IPM.Task"}));
    // An empty list is stored as empty text, and that text reads back as an empty vector, which
    // replaces the earlier contents.
    EXPECT_EQ(sc.setArchiverRules({}, nullptr), 0);
    EXPECT_EQ(stored("Exch Arch Rules")->value, "");
    EXPECT_EQ(sc.getArchiverRules(rules, nullptr), 0);
    EXPECT_TRUE(rules.empty());

    // A class holding the separator is refused: it would read back as two.
    EXPECT_EQ(sc.setArchiverRules({"IPM.Note"}, nullptr), 0);
    const int before = writes();
    // Because one class contains a blank, the whole call is refused before any write, and the
    // value stored earlier stays as it was.
    EXPECT_EQ(sc.setArchiverRules({"IPM.Note", "IPM Task"}, nullptr), YK_INVALID_DATA);
    EXPECT_EQ(sc.getErrorString(), "Invalid data.");
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(stored("Exch Arch Rules")->value, "IPM.Note");

    int days = 0;
    // No expiry property is stored in this test, yet the archiver reports -1. The base Subclient
    // reference reaches the same override, while the plain mailbox archiving subclient reports 0.
    EXPECT_EQ(sc.getItemPastExpiryDays(days, nullptr), 0);
    EXPECT_EQ(days, -1);
    Subclient& base = sc;
    days = 5;
    EXPECT_EQ(base.getItemPastExpiryDays(days, nullptr), 0);
    EXPECT_EQ(days, -1) << "reached through the base";
    MsXchg2KMBoxMovariSubclient plain(kId);
    EXPECT_EQ(plain.getItemPastExpiryDays(days, nullptr), 0);
    EXPECT_EQ(days, 0);
}

// Each member reaches its own list; the writes carry the list's type.
TEST_F(MailArchivingSubclientsTest, AttachmentFiltersAreListsElevenAndTwelve)
{
    // List 12 is loaded first so the test can show that adding to list 11 leaves it unchanged.
    content.put(tb::kSubclient, kId, 12, "*.exe");
    MsXchg55MBoxMovariSubclient sc(kId);
    EXPECT_EQ(sc.addToIncAttachmentsFilter(tb::contentOf({"*.doc"}), nullptr), 0);
    EXPECT_EQ(content.items(tb::kSubclient, kId, 11), std::vector<std::string>{"*.doc"});
    BackupContent exc;
    EXPECT_EQ(sc.getExcAttachmentsFilter(exc, nullptr), 0);
    EXPECT_EQ(tb::texts(exc), std::vector<std::string>{"*.exe"}) << "list 12 unchanged";
    BackupContent inc;
    EXPECT_EQ(sc.getIncAttachmentsFilter(inc, nullptr), 0);
    EXPECT_EQ(tb::texts(inc), std::vector<std::string>{"*.doc"});
    // The add and remove forms send only the items named; the updates send
    // the complete list.
    using Op = std::function<int()>;
    using Items = std::vector<std::string>;
    // type is the content list each write must target, add and del are the items sent, and full
    // tells whether the write replaces the whole list.
    const struct {
        int type;
        Op op;
        Items add, del;
        bool full;
    } ops[] = {
        {11, [&] { return sc.removeFromIncAttachmentsFilter(tb::contentOf({"*.doc"}), nullptr); }, {}, {"*.doc"},
         false},
        {11, [&] { return sc.updateIncAttachmentsFilter(tb::contentOf({"*.pdf"}), BackupContent(), nullptr); },
         {"*.pdf"}, {}, true},
        {12, [&] { return sc.addToExcAttachmentsFilter(tb::contentOf({"*.cmd"}), nullptr); }, {"*.cmd"}, {}, false},
        {12, [&] { return sc.removeFromExcAttachmentsFilter(tb::contentOf({"*.exe"}), nullptr); }, {}, {"*.exe"},
         false},
        {12, [&] { return sc.updateExcAttachmentsFilter(tb::contentOf({"*.bat"}), BackupContent(), nullptr); },
         {"*.bat"}, {}, true},
    };
    for (const auto& op : ops) {
        const size_t before = content.writes().size();
        EXPECT_EQ(op.op(), 0);
        // Every call must make exactly one content write, so `back()` is that call's own write.
        ASSERT_EQ(content.writes().size(), before + 1);
        const tb::ContentWrite& sent = content.writes().back();
        EXPECT_EQ(sent.type, op.type);
        EXPECT_EQ(sent.add, op.add);
        EXPECT_EQ(sent.del, op.del);
        EXPECT_EQ(sent.full, op.full);
    }
    // Once content loads for subclients fail, the getter of a new subclient returns the failure
    // code and adds nothing to the output.
    content.fail(tb::kSubclient, true, 0x9191, "load failed");
    MsXchg55MBoxMovariSubclient failing(kId);
    BackupContent none;
    EXPECT_EQ(failing.getIncAttachmentsFilter(none, nullptr), 0x9191);
    EXPECT_EQ(none.size(), 0u);
}

TEST_F(MailArchivingSubclientsTest, NotesArchivingRuleFlagsAndDefaults)
{
    LotusNotesMVSubclient sc(kId);
    unsigned long flag = 1;
    // With no stored rule flag, the Notes getter still sets 8192 but returns YK_PROP_NOT_FOUND.
    // The extended getter sets the same 8192 and returns 0.
    EXPECT_EQ(sc.getMVRuleFlag(flag, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(flag, 8192u);
    unsigned long ext = 1;
    EXPECT_EQ(sc.getMVExtRuleFlag(ext, nullptr), 0);
    EXPECT_EQ(ext, 8192u);
    // Through the Exchange subclient the other pair runs.
    MsExchangeSubclient& exchange = sc;
    ext = 1;
    // The Exchange getter leaves the output at the value passed in when nothing is stored, whereas
    // the Notes getter sets 8192.
    EXPECT_EQ(exchange.getMVExtRuleFlag(ext, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(ext, 1u);
    EXPECT_EQ(sc.setMVExtRuleFlag(5, nullptr), 0);
    EXPECT_TRUE(store.history().back().preservePIT) << "the Notes setter keeps the flag";
    EXPECT_EQ(exchange.setMVExtRuleFlag(6, nullptr), 0);
    EXPECT_FALSE(store.history().back().preservePIT) << "the Exchange setter lowers it";

    YKDate date(99L);
    // With no date stored, the read returns 0 and sets the date to Unix time 0, replacing the 99
    // it was built with.
    EXPECT_EQ(sc.getBackfillCutoffDate(date, nullptr), 0);
    EXPECT_EQ(date.toUnixTime(), 0L);
    EXPECT_EQ(sc.setBackfillCutoffDate(1700000000UL, nullptr), 0);
    // A new instance reads the stored value, which shows that the setter wrote it to the store.
    LotusNotesMVSubclient fresh(kId);
    EXPECT_EQ(fresh.getBackfillCutoffDate(date, nullptr), 0);
    EXPECT_EQ(date.toUnixTime(), 1700000000L);

    std::string text;
    EXPECT_EQ(fresh.createDefaults(0, text, nullptr), 0);
    Entries expected = kMailboxArchivingDefaults;
    expected[5].second = "0";      // Use Size Watermark
    // 8208 is 8192, the Notes rule flag, combined with 16, the mailbox archiving default.
    expected[13].second = "8208";  // Movari Rule Flag
    Entries all = written();
    ASSERT_GE(all.size(), expected.size());
    // Only the last 16 written entries are compared, because the setters earlier in this test also
    // left records in the history.
    EXPECT_EQ(Entries(all.end() - expected.size(), all.end()), expected);
    EXPECT_EQ(fresh.getMVRuleFlag(flag, nullptr), 0);
    EXPECT_EQ(flag, 8208u);
    bool useSize = true;
    EXPECT_EQ(fresh.isUseSizeWatermark(useSize, nullptr), 0);
    EXPECT_FALSE(useSize);

    // Slot 5 makes loads fail. The getter then returns the failure code and still sets 8192.
    store.fail(5, 0x5151, "load failed");
    LotusNotesMVSubclient failing(kId);
    flag = 1;
    EXPECT_EQ(failing.getMVRuleFlag(flag, nullptr), 0x5151);
    EXPECT_EQ(flag, 8192u) << "8192 on any failure";
}

TEST_F(MailArchivingSubclientsTest, NotesFiltersAreListFive)
{
    store.fileTypesAnswer = tb::fileTypesXml({{"Images", {"*.png"}}});
    content.put(tb::kSubclient, kId, 5, "*.nsf");
    LotusNotesMVSubclient mv(kId);
    BackupContent notes, exchange;
    EXPECT_EQ(mv.getNotesFilters(notes, nullptr), 0);
    // The MV subclient returns list 5 for its Exchange filters as well, so both reads give the
    // same items.
    EXPECT_EQ(mv.getExchangeFilters(exchange, nullptr), 0);
    EXPECT_EQ(tb::texts(notes), std::vector<std::string>{"*.nsf"});
    EXPECT_EQ(tb::texts(exchange), tb::texts(notes));
    LotusNotes6Subclient sc(kId);
    // The add and remove forms send only the items named; the updates send
    // the complete list.
    using Op = std::function<int()>;
    using Items = std::vector<std::string>;
    // Both sc and mv write to list 5, which is checked by sent.type for every row.
    const struct {
        Op op;
        Items add, del;
        bool full;
    } ops[] = {
        {[&] { return sc.addToNotesFilters(tb::contentOf({"*.ntf"}), nullptr); }, {"*.ntf"}, {}, false},
        {[&] { return sc.removeFromNotesFilters(tb::contentOf({"*.nsf"}), nullptr); }, {}, {"*.nsf"}, false},
        {[&] { return mv.updateNotesFilters(tb::contentOf({"*.box"}), tb::contentOf({"*.ntf"}), nullptr); },
         {"*.box"}, {"*.ntf"}, true},
        {[&] { return mv.addToNotesFilters(tb::contentOf({"*.a"}), nullptr); }, {"*.a"}, {}, false},
        {[&] { return mv.removeFromNotesFilters(tb::contentOf({"*.a"}), nullptr); }, {}, {"*.a"}, false},
        {[&] { return sc.updateNotesFilters(tb::contentOf({"*.b"}), BackupContent(), nullptr); }, {"*.b"}, {}, true},
    };
    for (const auto& op : ops) {
        const size_t before = content.writes().size();
        EXPECT_EQ(op.op(), 0);
        ASSERT_EQ(content.writes().size(), before + 1);
        const tb::ContentWrite& sent = content.writes().back();
        EXPECT_EQ(sent.type, 5);
        EXPECT_EQ(sent.add, op.add);
        EXPECT_EQ(sent.del, op.del);
        EXPECT_EQ(sent.full, op.full);
    }
    LotusNotesSubclient plain(kId);
    BackupContent read;
    // The plain Notes subclient only has to return some filters here; the test does not pin down
    // which ones.
    EXPECT_EQ(plain.getNotesFilters(read, nullptr), 0);
    EXPECT_FALSE(tb::texts(read).empty());
}

TEST_F(MailArchivingSubclientsTest, SinglorMailboxType)
{
    ExchangeSinglorSubclient sc(kId);
    unsigned long type = 0;
    bool user = false, journal = true;
    // With no stored type, 1 is reported, and type 1 reads as user mailboxes rather than journal
    // mailboxes.
    EXPECT_EQ(sc.getExchangeSinglorType(type, nullptr), 0);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(sc.isUserMailBoxes(user, nullptr), 0);
    EXPECT_EQ(sc.isJournalMailBoxes(journal, nullptr), 0);
    EXPECT_TRUE(user);
    EXPECT_FALSE(journal);
    // Type 2 reads as journal mailboxes. A new instance is used so that the value comes from the
    // store.
    EXPECT_EQ(sc.setExchangeSinglorType(2, nullptr), 0);
    ExchangeSinglorSubclient fresh(kId);
    EXPECT_EQ(fresh.isUserMailBoxes(user, nullptr), 0);
    EXPECT_EQ(fresh.isJournalMailBoxes(journal, nullptr), 0);
    EXPECT_FALSE(user);
    EXPECT_TRUE(journal);
    store.fail(5, 0x5151, "load failed");
    ExchangeSinglorSubclient failing(kId);
    journal = true;
    // When the load fails, the journal output is set to false rather than left at true, and the
    // subclient status keeps the failure code.
    EXPECT_EQ(failing.isJournalMailBoxes(journal, nullptr), 0x5151);
    EXPECT_FALSE(journal);
    EXPECT_EQ(failing.getStatus(), 0x5151);
}

TEST_F(MailArchivingSubclientsTest, PstRecordsStoredByTheirKey)
{
    ExchangeSinglorSubclient sc(kId);
    Plx::PSTIngestion first = pst("Task1", "\\\\host\\a.pst");
    // A record is stored as a property named by its key text, under the type
    // APPMGR_PROP_PST_INGESTION.
    EXPECT_EQ(sc.setPstIngestionAssociation(first, nullptr), 0);
    ASSERT_NE(stored("Task1"), nullptr);
    EXPECT_EQ(stored("Task1")->type, APPMGR_PROP_PST_INGESTION);
    Plx::PSTIngestion later = pst("Task1", "\\\\host\\b.pst");
    EXPECT_EQ(sc.setPstIngestionAssociation(later, nullptr), 0);
    EXPECT_EQ(store.properties(kId).size(), 1u) << "the later record replaces the earlier";

    ExchangeSinglorSubclient fresh(kId);
    Plx::PSTIngestion read = pst("kept");
    // The lookup by "TASK1" finds the record stored as "Task1", so key matching ignores case. The
    // found record overwrites the one passed in, including its key.
    EXPECT_EQ(fresh.getPstIngestionAssociation("TASK1", read, nullptr), 0);
    EXPECT_EQ(read.getstring(2, 2, kPstTag, kPstPathTag), "\\\\host\\b.pst");
    Plx::PSTIngestion untouched = pst("kept");
    // An unknown key returns YK_CONTENT_NOT_FOUND and leaves the passed record untouched.
    EXPECT_EQ(fresh.getPstIngestionAssociation("Task9", untouched, nullptr), YK_CONTENT_NOT_FOUND);
    EXPECT_EQ(untouched.getstring(1, 1, kPstTag, kPstKeyTag), "kept");

    // Removal uses the key of the record passed in; the path is not needed to find it.
    EXPECT_EQ(fresh.removePstIngestionAssociation(later, nullptr), 0);
    EXPECT_EQ(stored("Task1"), nullptr);
}

// A record without a key, or with an empty one, is refused and nothing is
// written.
TEST_F(MailArchivingSubclientsTest, PstRecordWithoutAKeyIsRefused)
{
    ExchangeSinglorSubclient sc(kId);
    Plx::PSTIngestion none;
    Plx::PSTIngestion empty = pst("");
    // The record none has no key field at all, while empty has the key set to empty text. Both are
    // refused before the store is touched.
    for (Plx::PSTIngestion* r : {&none, &empty}) {
        EXPECT_EQ(sc.setPstIngestionAssociation(*r, nullptr), YK_MESSAGE_UNSERIALIZE_FAILED);
        EXPECT_EQ(sc.getStatus(), YK_MESSAGE_UNSERIALIZE_FAILED);
        EXPECT_EQ(sc.removePstIngestionAssociation(*r, nullptr), YK_MESSAGE_UNSERIALIZE_FAILED);
    }
    EXPECT_TRUE(store.history().empty());
}

// Every stored text is read into a record of its own: a field of an earlier
// record never shows in a later one that lacks it.
TEST_F(MailArchivingSubclientsTest, AllPstRecordsEachReadFresh)
{
    ExchangeSinglorSubclient sc(kId);
    std::vector<Plx::PSTIngestion> records(1);
    // When no records are stored, YK_DB_NODATA is returned and the vector keeps its one entry.
    EXPECT_EQ(sc.getAllPstIngestionAssociations(records, nullptr), YK_DB_NODATA);
    EXPECT_EQ(records.size(), 1u);

    Plx::PSTIngestion withPath = pst("A", "\\\\host\\a.pst");
    Plx::PSTIngestion withoutPath = pst("B");
    ASSERT_EQ(sc.setPstIngestionAssociation(withPath, nullptr), 0);
    ASSERT_EQ(sc.setPstIngestionAssociation(withoutPath, nullptr), 0);
    ExchangeSinglorSubclient fresh(kId);
    records.clear();
    EXPECT_EQ(fresh.getAllPstIngestionAssociations(records, nullptr), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].getstring(1, 1, kPstTag, kPstKeyTag), "A");
    EXPECT_EQ(records[1].getstring(1, 1, kPstTag, kPstKeyTag), "B");
    EXPECT_FALSE(records[1].isSet(2, kPstTag, kPstPathTag)) << "the first record's path leaked into the second";
    EXPECT_EQ(fresh.getAllPstIngestionAssociations(records, nullptr), 0);
    EXPECT_EQ(records.size(), 4u) << "appended, never cleared";

    // The stored text cannot be read as a record. The two good records are still appended before
    // the call reports YK_MESSAGE_UNSERIALIZE_FAILED.
    store.put(kId, "Broken", APPMGR_PROP_PST_INGESTION, "not a record");
    ExchangeSinglorSubclient withBroken(kId);
    records.clear();
    EXPECT_EQ(withBroken.getAllPstIngestionAssociations(records, nullptr), YK_MESSAGE_UNSERIALIZE_FAILED);
    EXPECT_EQ(records.size(), 2u);
    Plx::PSTIngestion kept = pst("kept");
    // The same failure on a single lookup leaves the passed record as it was.
    EXPECT_EQ(withBroken.getPstIngestionAssociation("Broken", kept, nullptr), YK_MESSAGE_UNSERIALIZE_FAILED);
    EXPECT_EQ(kept.getstring(1, 1, kPstTag, kPstKeyTag), "kept");
}

}  // namespace
