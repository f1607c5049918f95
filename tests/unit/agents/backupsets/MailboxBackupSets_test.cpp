// The mailbox family, Notes and subclient-policy backup sets: their rows
// (walked by the one row walker), the back-end queries of the mailbox
// backup sets, the Singlor type tests, and the creation and removal of
// subclient policies.
#include <gtest/gtest.h>

#include "BackupSetFamilyCases.h"

namespace {

using bsfamily::afterBase;
using bsfamily::FamilyTest;
using bsfamily::kBackupSet;
using bsfamily::kCtx;
using Texts = std::list<std::string>;

// Numbers the names consecutively from first, in the order given. For example, first 40 with {"a",
// "b"} gives a→40 and b→41. A repeated name keeps the later number.
std::map<std::string, long> slotsFrom(long first, std::initializer_list<const char*> order)
{
    std::map<std::string, long> slots;
    long slot = first;
    for (const char* fn : order) slots[fn] = slot++;
    return slots;
}
// Walks the rows of one class, pinning the given slots (none: plain members).
template <class E>
void walkClassRows(std::vector<tb::RowCase<E>>& rows, size_t count, tb::RowHarness<E> h,
                 std::map<std::string, long> slots = {})
{
    // The count guards the .def selection. A row added to or dropped from the class fails here,
    // before any row is walked.
    ASSERT_EQ(rows.size(), count);
    // Every row not already given a slot is marked -1, the mark used for plain members. emplace
    // leaves the slots that were passed in untouched.
    h.pinnedSlots = std::move(slots);
    for (const auto& r : rows) h.pinnedSlots.emplace(r.fn, -1);
    tb::walkRows(rows, h);
}

// The row macros map onto the case macros, so each row the .def selects becomes a get or set case
// appended to rows.
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROWS_KEEP

TEST_F(FamilyTest, MailboxRows)
{
    std::vector<tb::RowCase<ExchangeMBoxBackupSet>> rows;
#define YK_CASE_ENTITY ExchangeMBoxBackupSet
// Only ExchangeMBoxBackupSet's rows are selected. The selection macros are undefined right after
// the include, so the next include can select another class.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ExchangeMBoxBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_IN_ExchangeMBoxBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // ExchangeMBoxBackupSet contributes ten rows.
    ASSERT_EQ(rows.size(), 10u);
    tb::RowHarness<ExchangeMBoxBackupSet> h = harness<ExchangeMBoxBackupSet>();
    // Eight entries follow directly after the base's, in this order. The checks below tie the
    // query methods' table entries to those numbers, so moving one of them in the class fails
    // here.
    h.pinnedSlots = slotsFrom(afterBase(), {"isEnableDiscovery", "setEnableDiscovery", "getDefaultSubclientForStore",
                                            "getStoreList", "getActiveDirectoryList", "getWildcardExpressionList",
                                            "getDCDBFileLocation", "setDCDBFileLocation"});
    EXPECT_EQ(tb::tableEntry(&ExchangeMBoxBackupSet::getDefaultSubclientForStore),
              h.pinnedSlots["getDefaultSubclientForStore"]);
    EXPECT_EQ(tb::tableEntry(&ExchangeMBoxBackupSet::getStoreList), h.pinnedSlots["getStoreList"]);
    EXPECT_EQ(tb::tableEntry(&ExchangeMBoxBackupSet::getActiveDirectoryList), h.pinnedSlots["getActiveDirectoryList"]);
    EXPECT_EQ(tb::tableEntry(&ExchangeMBoxBackupSet::getWildcardExpressionList),
              h.pinnedSlots["getWildcardExpressionList"]);
    // The remaining six rows are plain members, marked -1 like those walkClassRows leaves
    // unpinned.
    for (const char* plain : {"isActiveDirGrpForDiscContent", "setActiveDirGrpForDiscContent", "isWildCardForDiscContent",
                              "setWildCardForDiscContent", "isStorageGrpForDiscContent", "setStorageGrpForDiscContent"})
        h.pinnedSlots[plain] = -1;
    // walkRows then runs every selected row against the harness with these pins in place.
    tb::walkRows(rows, h);
}

TEST_F(FamilyTest, SmallMailboxAndNotesRows)
{
    {
        std::vector<tb::RowCase<ExchangeSinglorBackupSet>> rows;
#define YK_CASE_ENTITY ExchangeSinglorBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ExchangeSinglorBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_IN_ExchangeSinglorBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        // Both Singlor rows are plain members, so no slots are passed.
        walkClassRows(rows, 2, harness<ExchangeSinglorBackupSet>());
    }
    {
        std::vector<tb::RowCase<LotusNotesBackupSet>> rows;
#define YK_CASE_ENTITY LotusNotesBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_LotusNotesBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_IN_LotusNotesBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        // The Notes discovery pair takes the first two entries after the base's, the same two
        // positions that ExchangeMBoxBackupSet starts with.
        walkClassRows(rows, 2, harness<LotusNotesBackupSet>(),
                    slotsFrom(afterBase(), {"isEnableDiscovery", "setEnableDiscovery"}));
    }
    {
        std::vector<tb::RowCase<SharePointDocBackupSet>> rows;
#define YK_CASE_ENTITY SharePointDocBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SharePointDocBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_IN_SharePointDocBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        // SharePointDocBackupSet's own pair starts one past ExchangeMBoxBackupSet's
        // setDCDBFileLocation entry. If that entry were 50, the pair would sit at 51 and 52.
        walkClassRows(rows, 2, harness<SharePointDocBackupSet>(),
                    slotsFrom(tb::tableEntry(&ExchangeMBoxBackupSet::setDCDBFileLocation) + 1,
                              {"isSPDBBackupsetV2", "setSPDBBackupsetV2"}));
    }
    {
        std::vector<tb::RowCase<TitaniumMBoxBackupSet>> rows;
#define YK_CASE_ENTITY TitaniumMBoxBackupSet
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_TitaniumMBoxBackupSet YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_IN_TitaniumMBoxBackupSet
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
        // Titanium mailbox: two plain rows.
        walkClassRows(rows, 2, harness<TitaniumMBoxBackupSet>());
    }
}

TEST_F(FamilyTest, SubclientPolicyRows)
{
    std::vector<tb::RowCase<SubclientPolicy>> rows;
#define YK_CASE_ENTITY SubclientPolicy
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SubclientPolicy YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"
#undef YK_ROW_IN_SubclientPolicy
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // The nine policy rows are walked with no pinned slots. Separately, create, remove and
    // getSubclientPolicyName must occupy, in that order, the three entries right after the base's.
    walkClassRows(rows, 9, harness<SubclientPolicy>());
    const std::map<std::string, long> own = slotsFrom(afterBase(), {"create", "remove", "getSubclientPolicyName"});
    EXPECT_EQ(tb::tableEntry(&SubclientPolicy::create), own.at("create"));
    EXPECT_EQ(tb::tableEntry(&SubclientPolicy::remove), own.at("remove"));
    EXPECT_EQ(tb::tableEntry(&SubclientPolicy::getSubclientPolicyName), own.at("getSubclientPolicyName"));
}

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"

// ---- back-end queries of the mailbox backup sets ----------------------------

class MailboxQueryTest : public FamilyTest {};

// Each list query makes exactly one back-end call with the backup set id and the caller's context.
// The store and directory lists share slot 17; the wildcard list uses slot 18.
TEST_F(MailboxQueryTest, ListsReachTheirSlotUnchanged)
{
    struct Case {
        const char* what;
        int slot;
        int (ExchangeMBoxBackupSet::*query)(Texts&, void*);
    } cases[] = {
        {"store list", 17, &ExchangeMBoxBackupSet::getStoreList},
        {"directory list", 17, &ExchangeMBoxBackupSet::getActiveDirectoryList},
        {"wildcard list", 18, &ExchangeMBoxBackupSet::getWildcardExpressionList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // One filler serves both slots, so whichever slot a query uses appends exactly one entry.
        auto fill = [](unsigned long, Texts& list, std::string&, void*) { list.push_back("from back end"); };
        backend().on<BSInterface, 17>(fill);
        backend().on<BSInterface, 18>(fill);
        ExchangeMBoxBackupSet bs(kBackupSet);
        Texts list = {"caller's"};
        EXPECT_EQ((bs.*c.query)(list, kCtx), 0);
        // Not cleared first: the back end appends.
        EXPECT_EQ(list, Texts({"caller's", "from back end"}));
        ASSERT_EQ(backend().calls().size(), 1u);
        const tb::Call call = backend().calls().front();
        EXPECT_EQ(call.slot, c.slot);
        EXPECT_EQ(call.arg<unsigned long>(0), kBackupSet);
        EXPECT_EQ(call.ctx, kCtx);
        EXPECT_FALSE(call.normalRoad);
        // The harness's live count must be back to 0 once the query returns.
        EXPECT_EQ(backend().live(), 0);
    }
}

TEST_F(MailboxQueryTest, DefaultSubclientOfAStore)
{
    // 0x1234567890 needs more than 32 bits, so a narrowing copy on the way back would show in the
    // check below.
    backend().on<BSInterface, 16>([](unsigned long& id, unsigned long, const std::string&, std::string&, void*) {
        id = 0x1234567890ul;
    });
    ExchangeMBoxBackupSet bs(kBackupSet);
    unsigned long subclient = 7;
    // subclient goes in as 7 and comes back as the back end's value. The call record below shows
    // the 7 reached the back end as argument 0.
    EXPECT_EQ(bs.getDefaultSubclientForStore("First Storage Group", subclient, kCtx), 0);
    EXPECT_EQ(subclient, 0x1234567890ul);
    ASSERT_EQ(calls<16>().size(), 1u);
    const tb::Call call = calls<16>().front();
    EXPECT_EQ(call.arg<unsigned long>(0), 7ul);  // the caller's value goes in unchanged
    EXPECT_EQ(call.arg<unsigned long>(1), kBackupSet);
    EXPECT_EQ(call.arg<std::string>(2), "First Storage Group");
    EXPECT_EQ(call.ctx, kCtx);
}

TEST_F(MailboxQueryTest, FailuresKeepTheBackEndsStatusAndText)
{
    // The back end's status and text.
    backend().answer<BSInterface, 17>(0x60001, "no such backup set");
    ExchangeMBoxBackupSet bs(kBackupSet);
    Texts list = {"kept"};
    EXPECT_EQ(bs.getStoreList(list, kCtx), 0x60001);
    EXPECT_EQ(bs.getErrorCode(), 0x60001);
    EXPECT_EQ(bs.getErrorString(), "no such backup set");
    // No interface object: nothing called, the caller's list and id kept.
    restart();
    // With the interface not served, each query returns YK_GET_INTERFACE_FAILED before calling
    // anything. This applies to list and id queries alike.
    backend().serve(BSInterfaceType, false);
    ExchangeMBoxBackupSet unreachable(kBackupSet);
    EXPECT_EQ(unreachable.getWildcardExpressionList(list, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(list, Texts({"kept"}));
    unsigned long id = 5;
    EXPECT_EQ(unreachable.getDefaultSubclientForStore("s", id, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(id, 5ul);
    EXPECT_EQ(unreachable.getErrorString(), "get Interface failed");
    EXPECT_TRUE(backend().calls().empty());
    // A fallback answer is not repeated.
    restart();
    // The back end answers the fallback status. The query returns it as is, after one call, with
    // no retry.
    backend().answer<BSInterface, 18>(YK_APPMGR_LQSDB_NET_FALLBACK);
    ExchangeMBoxBackupSet once(kBackupSet);
    EXPECT_EQ(once.getWildcardExpressionList(list, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<18>().size(), 1u);
}

// The Singlor type is stored under type code 10. Absent or "1" means user mailboxes, "2" means
// journal mailboxes, and another value such as "3" means neither.
TEST_F(MailboxQueryTest, SinglorTypeTests)
{
    struct Case {
        const char* stored;  // null: absent
        bool user, journal;
    } cases[] = {{nullptr, true, false}, {"1", true, false}, {"2", false, true}, {"3", false, false}};
    for (const Case& c : cases) {
        restart();
        if (c.stored) store.put("Exchange Singlor BackupSet Type", 10, c.stored);
        ExchangeSinglorBackupSet bs(kBackupSet);
        // Both flags start as the opposite of the expected answer, so each getter must write them.
        bool user = !c.user, journal = !c.journal;
        EXPECT_EQ(bs.isUserMailBoxes(user, kCtx), 0);
        EXPECT_EQ(bs.isJournalMailBoxes(journal, kCtx), 0);
        EXPECT_EQ(user, c.user) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(journal, c.journal) << (c.stored ? c.stored : "absent");
    }
    // A failed read: both false, the read's status.
    restart();
    // A failed load makes isUserMailBoxes return the load's status and set its flag false. The
    // FsBackupSet getters, by contrast, leave their out values untouched.
    backend().answer<BSInterface, 12>(0x71);
    ExchangeSinglorBackupSet failing(kBackupSet);
    bool user = true;
    EXPECT_EQ(failing.isUserMailBoxes(user, kCtx), 0x71);
    EXPECT_FALSE(user);
    // setBackupsetType(2) stores "2".
    restart();
    ExchangeSinglorBackupSet writer(kBackupSet);
    // The type is written as its decimal text.
    EXPECT_EQ(writer.setBackupsetType(2, kCtx), 0);
    ASSERT_NE(store.find("Exchange Singlor BackupSet Type"), nullptr);
    EXPECT_EQ(store.find("Exchange Singlor BackupSet Type")->value, "2");
}

TEST_F(MailboxQueryTest, NotesAndMailboxShareTheDiscoverySwitch)
{
    // LotusNotesBackupSet and ExchangeMBoxBackupSet use the same "Enable Dicovery" property. A
    // value set through one therefore reads back through the other.
    LotusNotesBackupSet notes(kBackupSet);
    EXPECT_EQ(notes.setEnableDiscovery(true, kCtx), 0);
    ASSERT_NE(store.find("Enable Dicovery"), nullptr);
    EXPECT_EQ(store.find("Enable Dicovery")->value, "1");
    ExchangeMBoxBackupSet mailbox(kBackupSet);
    bool on = false;
    EXPECT_EQ(mailbox.isEnableDiscovery(on, kCtx), 0);
    EXPECT_TRUE(on);
    // The classes without operations of their own write no creation defaults.
    restart();
    // text starts "old", so each createDefaults below must clear it. None of the three classes
    // makes a slot-13 write.
    std::string text = "old";
    TitaniumMovariBackupSet movari(kBackupSet);
    EXPECT_EQ(movari.createDefaults(text, kCtx), 0);
    EXPECT_EQ(text, "");
    LotusNotes6BackupSet notes6(kBackupSet);
    EXPECT_EQ(notes6.createDefaults(text, kCtx), 0);
    UnixDB2DatabaseBackupSet db2(kBackupSet);
    EXPECT_EQ(db2.createDefaults(text, kCtx), 0);
    EXPECT_TRUE(calls<13>().empty());
}

// ---- subclient policies -------------------------------------------------------

class SubclientPolicyTest : public FamilyTest {
protected:
    // The id is above 32 bits, so it must survive whole into getBackupSetId and into the
    // agent-type write's id argument.
    static constexpr unsigned long kNewId = 0x7000000001ul;
    // Makes the slot-4 creation call report kNewId as the new backup set id.
    void createsWithNewId()
    {
        backend().on<BSInterface, 4>([](std::string&, unsigned long& id, int, int, unsigned long, std::string,
                                        std::string&, void*) { id = kNewId; });
    }
};

// create trims blanks and tabs from both ends of the name and sends it with fixed remaining
// arguments. It then adopts the returned id and writes the constructor's agent type (33) under
// that id with type code 7.
TEST_F(SubclientPolicyTest, CreateSendsTheTrimmedNameAndStoresTheAgentType)
{
    createsWithNewId();
    // The explicit length 12 keeps the trailing tab: two blanks, "Weekly FS" and the tab.
    SubclientPolicy policy(std::string("  Weekly FS\t", 12), 33);
    EXPECT_EQ(policy.create(kCtx), 0);
    ASSERT_EQ(calls<4>().size(), 1u);
    const tb::Call call = calls<4>().front();
    EXPECT_EQ(call.arg<std::string>(0), "Weekly FS");
    EXPECT_EQ(call.arg<unsigned long>(1), 0ul);
    EXPECT_EQ(call.arg<int>(2), 0);
    EXPECT_EQ(call.arg<int>(3), 0);
    EXPECT_EQ(call.arg<unsigned long>(4), 2ul);  // Korvel id of origin
    EXPECT_EQ(call.arg<std::string>(5), "");
    EXPECT_EQ(call.ctx, kCtx);
    EXPECT_EQ(policy.getBackupSetId(), kNewId);
    // The agent type, written under the new id.
    ASSERT_EQ(calls<13>().size(), 1u);
    EXPECT_EQ(calls<13>().front().arg<unsigned long>(0), kNewId);
    ASSERT_NE(store.find("Associated subclient Policy Plx Type"), nullptr);
    EXPECT_EQ(store.find("Associated subclient Policy Plx Type")->value, "33");
    EXPECT_EQ(store.find("Associated subclient Policy Plx Type")->type, 7u);
}

TEST_F(SubclientPolicyTest, CreateRefusals)
{
    // Empty (or blank) name: refused after the fetch, nothing sent, the
    // refusal not kept as the object's status.
    for (const char* name : {"", "   "}) {
        restart();
        SubclientPolicy policy(name, 33);
        EXPECT_EQ(policy.create(kCtx), YK_SUBCLIENT_POLICY_CREATION_FAILED);
        EXPECT_EQ(policy.getErrorString(), "Subclient Policy getting created without name.");
        EXPECT_EQ(policy.getErrorCode(), 0);
        EXPECT_EQ(backend().created(), 1);
        EXPECT_TRUE(backend().calls().empty());
    }
    // A name holding a NUL byte is kept whole and cannot be stored: refused
    // before the fetch, kept as the object's status, nothing sent.
    restart();
    // The explicit length 13 keeps the NUL and the text after it: one blank, "Weekly", the NUL,
    // "tail", one blank.
    SubclientPolicy cut(std::string(" Weekly\0tail ", 13), 33);
    EXPECT_EQ(cut.create(kCtx), YK_INVALID_DATA);
    EXPECT_EQ(cut.getErrorCode(), YK_INVALID_DATA);
    EXPECT_EQ(cut.getErrorString(), "Invalid data.");
    // created() of 0 shows this check runs before the interface is fetched.
    EXPECT_EQ(backend().created(), 0);
    EXPECT_TRUE(backend().calls().empty());
    // The back end refuses: its status and text, no agent type written.
    restart();
    // The back end refuses the creation, so there is no new id and the agent type is never
    // written.
    backend().answer<BSInterface, 4>(YK_BS_ALREADY_EXISTS, "exists already");
    SubclientPolicy taken("taken", 33);
    EXPECT_EQ(taken.create(kCtx), YK_BS_ALREADY_EXISTS);
    EXPECT_EQ(taken.getErrorString(), "exists already");
    EXPECT_TRUE(calls<13>().empty());
    // The agent-type write fails: its status.
    restart();
    createsWithNewId();
    // The creation succeeds but the agent-type write answers 0x72, and create returns that status.
    backend().answer<BSInterface, 13>(0x72);
    SubclientPolicy unwritten("p", 33);
    EXPECT_EQ(unwritten.create(kCtx), 0x72);
}

TEST_F(SubclientPolicyTest, IdFormCreateWritesAgentTypeZero)
{
    // A policy constructed from an id stores agent type "0" when created. It still needs a name,
    // so one is set first.
    createsWithNewId();
    SubclientPolicy policy(kBackupSet);
    EXPECT_EQ(policy.setBackupSetName("by id", kCtx), 0);  // a name to create under
    EXPECT_EQ(policy.create(kCtx), 0);
    ASSERT_NE(store.find("Associated subclient Policy Plx Type"), nullptr);
    EXPECT_EQ(store.find("Associated subclient Policy Plx Type")->value, "0");
}

// remove looks the record up (slot 2) before removing it (slot 5) with the backup set id and the
// caller's context. A failed lookup returns its status and skips the removal.
TEST_F(SubclientPolicyTest, RemoveLooksUpFirst)
{
    SubclientPolicy policy(kBackupSet);
    EXPECT_EQ(policy.remove(kCtx), 0);
    ASSERT_EQ(backend().calls().size(), 2u);
    EXPECT_EQ(backend().calls()[0].slot, 2);
    EXPECT_EQ(backend().calls()[1].slot, 5);
    EXPECT_EQ(backend().calls()[1].arg<unsigned long>(0), kBackupSet);
    EXPECT_EQ(backend().calls()[1].ctx, kCtx);
    // A failed lookup removes nothing.
    restart();
    backend().answer<BSInterface, 2>(0x60001, "not found");
    SubclientPolicy missing(kBackupSet);
    EXPECT_EQ(missing.remove(kCtx), 0x60001);
    EXPECT_TRUE(calls<5>().empty());
}

TEST_F(SubclientPolicyTest, SignedSubTypeAndPlanId)
{
    // Both are stored as text under type code 7. The sub type keeps its sign, and the plan id
    // comes back through an int out parameter.
    store.put("Associated subclient Policy Sub Plx Type", 7, "-1");
    store.put("Associated Plan", 7, "4711");
    SubclientPolicy policy(kBackupSet);
    long sub = 0;
    EXPECT_EQ(policy.getSubclientPolicySubPlxType(sub, kCtx), 0);
    EXPECT_EQ(sub, -1L);
    int plan = 0;
    EXPECT_EQ(policy.isPlanSubclientPolicy(plan, kCtx), 0);
    EXPECT_EQ(plan, 4711);
}

}  // namespace
