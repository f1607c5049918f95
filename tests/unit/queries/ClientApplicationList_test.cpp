// Client application lists: the fixed virtual order, and one table over the
// operations (interface slot, arguments in order, text, context, repeat).
#include <functional>

#include <gtest/gtest.h>

#include "AppMgr/ClientApplicationList.h"
#include "ScriptableBackend.h"
#include "VirtualTable.h"

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;
using CAL = ClientApplicationList;

// Each tableEntry yields the virtual-table entry of a member function. The overloads need a
// static_cast to pick one exact signature, and a cast that names a different overload yields that
// overload's entry. The check below then fails at the row where it lands.
TEST(ClientApplicationListOrder, VirtualOperationsStandInRowOrder)
{
    // AdaptersBase's five entries (0 to 4), then rows 1 to 44.
    const long rows[] = {
        tb::tableEntry(&CAL::getProvidersList),
        tb::tableEntry(&CAL::getApplications),
        tb::tableEntry(&CAL::getKorvelList),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, void*, int)>(&CAL::getClientList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, const IdList&, void*, bool)>(&CAL::getClientList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, unsigned long, void*, int)>(
            &CAL::getClientList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, void*, int)>(
            &CAL::getClientGroupList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, unsigned long, void*, int)>(
            &CAL::getClientGroupList)),
        tb::tableEntry(&CAL::getZazadUvadeList),
        tb::tableEntry(&CAL::getApplicationTypes),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, unsigned long, unsigned long,
                                               void*, int)>(&CAL::getInstanceList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, unsigned long, void*, int)>(
            &CAL::getInstanceList)),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, unsigned long, IdList&, NameList&, void*, int)>(
            &CAL::getInstanceList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, std::list<bool>&, unsigned long, unsigned long,
                                               unsigned long, void*, int)>(&CAL::getBackupSetList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, std::list<bool>&, unsigned long, unsigned long,
                                               void*, int)>(&CAL::getSubclientList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, unsigned long, void*, int)>(
            &CAL::getSubclientList)),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, unsigned long, unsigned long, unsigned long,
                                               unsigned long, void*, int)>(&CAL::getSubclientList)),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, IdList&, NameList&, unsigned long&, unsigned long&,
                                               unsigned long&, unsigned long&, unsigned long&, void*, bool)>(
            &CAL::getSiblingSubclientList)),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, IdList&, NameList&, void*, bool)>(
            &CAL::getSiblingSubclientList)),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, unsigned long, unsigned long&, std::string&, void*)>(
            &CAL::getDefaultBackupSet)),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, unsigned long, unsigned long, unsigned long&,
                                               std::string&, void*)>(&CAL::getDefaultBackupSet)),
        tb::tableEntry(&CAL::isAppTypeInstalled),
        tb::tableEntry(&CAL::getRirOSType),
        tb::tableEntry(&CAL::getClientListByAppType),
        tb::tableEntry(&CAL::getDefaultBackupsetInstanceId),
        tb::tableEntry(&CAL::getIndexingSubclient),
        tb::tableEntry(&CAL::getAssociatedSubclient),
        tb::tableEntry(&CAL::getSnapshotWorkflowList),
        tb::tableEntry(&CAL::getEncryptedClientCount),
        tb::tableEntry(&CAL::getMultipleStreamSublientCount),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, unsigned long, unsigned long&, void*)>(
            &CAL::getDefaultSubclient)),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, unsigned long, unsigned long, unsigned long&, void*)>(
            &CAL::getDefaultSubclient)),
        tb::tableEntry(&CAL::getExMVClientDomainList),
        tb::tableEntry(&CAL::GetAllRQXDestinationPathsByClient),
        tb::tableEntry(&CAL::GetAllRQXSourcePathsByClient),
        tb::tableEntry(&CAL::GetRQXDestinationVolsByDestClient),
        tb::tableEntry(&CAL::getDefaultFileSystemAppType),
        tb::tableEntry(&CAL::getAllClientNetHostName),
        tb::tableEntry(static_cast<int (CAL::*)(IdList&, NameList&, std::list<int>&, unsigned long, unsigned long,
                                               unsigned long, void*, int)>(&CAL::getBackupSetList)),
        tb::tableEntry(&CAL::getWBABackupSet),
        tb::tableEntry(&CAL::getClientListByAppGroup),
        tb::tableEntry(&CAL::getMAList),
        tb::tableEntry(&CAL::getModifiedFileList),
        tb::tableEntry(static_cast<int (CAL::*)(unsigned long, std::string, unsigned long&, unsigned long&,
                                               unsigned long&, unsigned long&, unsigned long&, void*)>(
            &CAL::getSAPHANAClientAndInstanceIds)),
    };
    // The count is asserted first, and with ASSERT, so that a row added to or dropped from the
    // array stops the test. Otherwise the loop below would read past the array or leave rows
    // unchecked.
    ASSERT_EQ(sizeof(rows) / sizeof(rows[0]), 44u);
    // Row r+1 must sit at entry 5+r because AdaptersBase's entries come first: getProvidersList
    // (row 1) at entry 5, getSAPHANAClientAndInstanceIds (row 44) at entry 48. The message names
    // the row 1-based.
    for (int r = 0; r < 44; ++r) EXPECT_EQ(rows[r], 5 + r) << "row " << r + 1;
    // Three of the base entries are pinned by name here: 0, 3 and 4.
    EXPECT_EQ(tb::tableEntry(&AdaptersBase::getAdaptersInterface), 0);
    EXPECT_EQ(tb::tableEntry(&AdaptersBase::getErrorString), 3);
    EXPECT_EQ(tb::tableEntry(&AdaptersBase::getActiveApplicationInfo), 4);
}

// Expected argument i of a call.
template <class T>
void expectArg(const tb::Call& c, std::size_t i, T v)
{
    // ASSERT inside a void helper returns from the helper only, so the test goes on with its other
    // checks. It keeps c.arg from reading past the recorded arguments.
    ASSERT_LT(i, c.args.size()) << c.name;
    // The type of v picks T, so the literal's suffix matters: 7UL is compared as unsigned long, 3
    // as int, true as bool and 5U as unsigned int.
    EXPECT_EQ(c.arg<T>(i), v) << c.name << " argument " << i;
}

// One holder for every output any case may need. A fresh one is made for each invocation, so
// outputs never carry over from one call to the next, and the scalars start at 0.
struct Outs {
    IdList ids, ids2, ids3, ids4;
    NameList names, names2, texts;
    std::list<bool> flags;
    std::list<int> ints;
    unsigned long n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 0;
    std::string t1, t2, t3, err;
    int i1 = 0;
};

// slot is both the interface slot the operation must call and the key for its row in ykAdapterOp.
// invoke runs the operation with the given outputs and context pointer and returns its result.
// textInAnswer is false for the cases whose scripted failure text is not checked.
struct Case {
    int slot;
    std::function<int(CAL&, Outs&, void*)> invoke;
    std::function<void(const tb::Call&)> args;   // the plain arguments in their places
    bool textInAnswer = true;                    // the scripted text lands in the operation's text
};

// Positions in each args check count the slot's whole argument list, outputs included. For slot 16
// that list is ids, names, a text, three numbers, the context and the flag, so 7, 8 and 9 sit at 3
// to 5 and the flag sits at 7.
const std::vector<Case>& cases()
{
    // The vector is built once, on the first call. Slots 20 and 22 appear twice because their
    // short forms reach the same slot as the full forms, with the same positions. The slot 14 case
    // checks 2, 0 and 0 at positions 4 to 6, which the operation supplies itself since the caller
    // passes only 9.
    static const std::vector<Case> all = {
        {2, [](CAL& l, Outs& o, void* c) { return l.getProvidersList(o.ids, o.names, o.texts, o.flags, o.ids2, o.err, 11, c); },
         [](const tb::Call& c) { expectArg(c, 6, 11UL); }},
        {3, [](CAL& l, Outs& o, void* c) { return l.getApplications(o.texts, 1, 2, 3, 4, 5, c, true); },
         [](const tb::Call& c) { for (unsigned long i = 1; i <= 5; ++i) expectArg(c, 1 + i, i); expectArg(c, 8, true); }},
        {4, [](CAL& l, Outs& o, void* c) { return l.getKorvelList(o.ids, o.names, 7, c, true); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 5, true); }},
        {5, [](CAL& l, Outs& o, void* c) { return l.getClientList(o.ids, o.names, 7UL, c, 3); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 5, 3); }},
        {6, [](CAL& l, Outs& o, void* c) { static const IdList in{4, 5}; return l.getClientList(o.ids, o.names, in, c, true); },
         [](const tb::Call& c) { EXPECT_EQ(*c.arg<const IdList*>(2), (IdList{4, 5})); expectArg(c, 5, true); }},
        {7, [](CAL& l, Outs& o, void* c) { return l.getClientList(o.ids, o.names, 7UL, 8UL, c, 2); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 4, 8UL); expectArg(c, 6, 2); }},
        {8, [](CAL& l, Outs& o, void* c) { return l.getClientGroupList(o.ids, o.names, 7UL, c, 3); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 5, 3); }},
        {9, [](CAL& l, Outs& o, void* c) { return l.getClientGroupList(o.ids, o.names, 7UL, 8UL, c, 2); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 4, 8UL); expectArg(c, 6, 2); }},
        {14, [](CAL& l, Outs& o, void* c) { return l.getZazadUvadeList(9, o.ids, c); },
         [](const tb::Call& c) { expectArg(c, 3, 9UL); expectArg(c, 4, 2); expectArg(c, 5, 0); expectArg(c, 6, 0); }},
        {15, [](CAL& l, Outs& o, void* c) { return l.getApplicationTypes(o.ids, o.names, 7, c, 1); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 5, 1); }},
        {16, [](CAL& l, Outs& o, void* c) { return l.getInstanceList(o.ids, o.names, 7UL, 8UL, 9UL, c, 1); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 4, 8UL); expectArg(c, 5, 9UL); expectArg(c, 7, 1); }},
        {17, [](CAL& l, Outs& o, void* c) { return l.getInstanceList(o.ids, o.names, 7UL, 8UL, c, 1); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 4, 8UL); expectArg(c, 6, 1); }},
        {18, [](CAL& l, Outs& o, void* c) { return l.getInstanceList(7UL, 8UL, o.ids, o.names, c, 1); },
         [](const tb::Call& c) { expectArg(c, 0, 7UL); expectArg(c, 1, 8UL); expectArg(c, 6, 1); }},
        {19, [](CAL& l, Outs& o, void* c) { return l.getBackupSetList(o.ids, o.names, o.flags, 7, 8, 9, c, 1); },
         [](const tb::Call& c) { expectArg(c, 4, 7UL); expectArg(c, 5, 8UL); expectArg(c, 6, 9UL); expectArg(c, 8, 1); }},
        {20, [](CAL& l, Outs& o, void* c) { return l.getSubclientList(o.ids, o.names, o.flags, 7UL, 8UL, c, 1); },
         [](const tb::Call& c) { expectArg(c, 4, 7UL); expectArg(c, 5, 8UL); expectArg(c, 7, 1); }},
        {20, [](CAL& l, Outs& o, void* c) { return l.getSubclientList(o.ids, o.names, 7UL, 8UL, c, 1); },
         [](const tb::Call& c) { expectArg(c, 4, 7UL); expectArg(c, 5, 8UL); expectArg(c, 7, 1); }},
        {21, [](CAL& l, Outs& o, void* c) { return l.getSubclientList(o.ids, o.names, 1UL, 2UL, 3UL, 4UL, c, 1); },
         [](const tb::Call& c) { for (unsigned long i = 1; i <= 4; ++i) expectArg(c, 2 + i, i); expectArg(c, 8, 1); }},
        {22, [](CAL& l, Outs& o, void* c) { return l.getSiblingSubclientList(6, o.ids, o.names, o.n1, o.n2, o.n3, o.n4, o.n5, c, true); },
         [](const tb::Call& c) { expectArg(c, 0, 6UL); expectArg(c, 10, true); }},
        {22, [](CAL& l, Outs& o, void* c) { return l.getSiblingSubclientList(6, o.ids, o.names, c, true); },
         [](const tb::Call& c) { expectArg(c, 0, 6UL); expectArg(c, 10, true); }},
        {23, [](CAL& l, Outs& o, void* c) { return l.getRirOSType(6, o.n1, o.t1, o.t2, o.t3, o.i1, c); },
         [](const tb::Call& c) { expectArg(c, 0, 6UL); }, false},
        {24, [](CAL& l, Outs& o, void* c) { return l.getClientListByAppType(o.ids, o.names, 7, 8, c); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 4, 8UL); }},
        {25, [](CAL& l, Outs& o, void* c) { return l.getDefaultBackupsetInstanceId(o.t1, 6, o.n1, o.n2, o.t2, o.n3, o.n4, c); },
         [](const tb::Call& c) { expectArg(c, 1, 6UL); }},
        {64, [](CAL& l, Outs& o, void* c) { return l.getIndexingSubclient(1, 2, o.n1, 3, c); },
         [](const tb::Call& c) { expectArg(c, 0, 1UL); expectArg(c, 1, 2UL); expectArg(c, 2, 3UL); }},
        {26, [](CAL& l, Outs& o, void* c) { return l.getAssociatedSubclient(o.ids, 7, 8, c); },
         [](const tb::Call& c) { expectArg(c, 2, 7UL); expectArg(c, 3, 8UL); }},
        {27, [](CAL& l, Outs& o, void* c) { return l.getSnapshotWorkflowList(7, o.ids, c); },
         [](const tb::Call& c) { expectArg(c, 0, 7UL); }},
        {66, [](CAL& l, Outs& o, void* c) { return l.getEncryptedClientCount(o.n1, c); }, [](const tb::Call&) {}},
        {67, [](CAL& l, Outs& o, void* c) { return l.getMultipleStreamSublientCount(o.n1, c); }, [](const tb::Call&) {}},
        {68, [](CAL& l, Outs& o, void* c) { return l.getDefaultSubclient(7, 8, o.n1, c); },
         [](const tb::Call& c) { expectArg(c, 0, 7UL); expectArg(c, 1, 8UL); }},
        {69, [](CAL& l, Outs& o, void* c) { return l.getDefaultSubclient(7, 8, 9, o.n1, c); },
         [](const tb::Call& c) { expectArg(c, 0, 7UL); expectArg(c, 1, 8UL); expectArg(c, 2, 9UL); }},
        {28, [](CAL& l, Outs& o, void* c) { return l.getExMVClientDomainList("dom", o.ids, o.ids2, o.ids3, o.ids4, o.names, o.names2, c, true); },
         [](const tb::Call& c) { expectArg(c, 0, std::string("dom")); expectArg(c, 9, true); }},
        {127, [](CAL& l, Outs& o, void*) { return l.GetAllRQXSourcePathsByClient(5, o.names); },
         [](const tb::Call& c) { expectArg(c, 0, 5U); }, false},
        {29, [](CAL& l, Outs& o, void* c) { return l.getAllClientNetHostName(7, o.ids, o.names, o.err, c); },
         [](const tb::Call& c) { expectArg(c, 0, 7UL); }},
        {138, [](CAL& l, Outs& o, void* c) { return l.getBackupSetList(o.ids, o.names, o.ints, 7, 8, 9, c, 1); },
         [](const tb::Call& c) { expectArg(c, 4, 7UL); expectArg(c, 5, 8UL); expectArg(c, 6, 9UL); expectArg(c, 8, 1); }},
        {146, [](CAL& l, Outs& o, void* c) { return l.getClientListByAppGroup(o.ids, o.names, 7, 8, c); },
         [](const tb::Call& c) { expectArg(c, 3, 7UL); expectArg(c, 4, 8UL); }},
        {30, [](CAL& l, Outs& o, void* c) { return l.getMAList(7, o.t1, c); },
         [](const tb::Call& c) { expectArg(c, 0, 7UL); }, false},
        {123, [](CAL& l, Outs& o, void* c) { return l.getModifiedFileList("f", o.t1, c); },
         [](const tb::Call& c) { expectArg(c, 0, std::string("f")); }},
    };
    // This is a reference to the function-local static, so it stays valid for the rest of the
    // program.
    return all;
}

// BackendTest supplies backend(), which scripts the answers of the interface slots and records
// every call made to them.
class ClientApplicationListTest : public tb::BackendTest {};

// Each case runs two rounds. The first round scripts a plain failure and checks the status, the
// single call, its arguments, context and access flags, and where the text lands. The second round
// scripts the fallback status and then 0, and checks that the call is repeated only where the row
// says so.
TEST_F(ClientApplicationListTest, EachOperationTakesItsRowsRoad)
{
    // Only the address of ctx matters: it is passed as the context pointer and compared by
    // identity at the context check.
    int ctx = 0;
    for (const Case& k : cases()) {
        SCOPED_TRACE("slot " + std::to_string(k.slot));
        // A case whose slot has no row stops the whole test here, not just that case, because
        // ASSERT inside the loop leaves the test body.
        const YkAdapterOp* row = ykAdapterOp(k.slot);
        ASSERT_NE(row, nullptr);
        // Clearing the scripts and recorded calls makes calls() below count only this case's
        // calls.
        backend().reset();
        // The operation must hand back 0x4711 unchanged as its result and also store it as the
        // list's status.
        backend().answer(AdaptersInterfaceType, k.slot, 0x4711, "failed here");
        // The list is fresh for the first round but reused in the second, so the second round
        // starts with the 0x4711 failure already stored in it.
        CAL list;
        Outs o;
        EXPECT_EQ(k.invoke(list, o, &ctx), 0x4711);
        EXPECT_EQ(list.getStatus(), 0x4711);
        auto calls = backend().calls(AdaptersInterfaceType, k.slot);
        // Exactly one call is expected, because a failure other than the fallback status is not
        // repeated.
        ASSERT_EQ(calls.size(), 1u);
        k.args(calls[0]);
        // The row decides the context: for a Caller row the slot must receive &ctx, otherwise
        // nullptr.
        EXPECT_EQ(calls[0].ctx, row->ctx == YkOpCtx::Caller ? static_cast<void*>(&ctx) : nullptr);
        EXPECT_EQ(calls[0].allowLocalDb, row->access.allowLocalDb);
        EXPECT_EQ(calls[0].isDbWriterAPI, row->access.isDbWriterAPI);
        if (k.textInAnswer) {
            // A Caller row puts the text into the caller's error output (o.err) and leaves the
            // list's own error string empty. Any other row puts the text into the list's error
            // string.
            const std::string& text = row->text == YkOpText::Caller ? o.err : list.getErrorString();
            EXPECT_EQ(text, "failed here");
            if (row->text == YkOpText::Caller) {
                EXPECT_EQ(list.getErrorString(), "");
            }
        }
        // Repeat on the fallback status only where the row says so.
        backend().reset();
        // The answers are consumed in order. A repeating row makes two calls and returns the 0
        // from the second. A non-repeating row makes one call and returns the fallback status
        // unchanged.
        backend().answer(AdaptersInterfaceType, k.slot, YK_APPMGR_LQSDB_NET_FALLBACK);
        backend().answer(AdaptersInterfaceType, k.slot, 0);
        Outs o2;
        int rc = k.invoke(list, o2, &ctx);
        EXPECT_EQ(rc, row->repeats ? 0 : YK_APPMGR_LQSDB_NET_FALLBACK);
        EXPECT_EQ(backend().calls(AdaptersInterfaceType, k.slot).size(), row->repeats ? 2u : 1u);
        // Every interface object taken during both rounds must have been released by the end of
        // the case.
        EXPECT_EQ(backend().live(), 0);
    }
}

// With no interface to fetch, each operation returns YK_GET_INTERFACE_FAILED, and its text goes
// where that operation's row puts texts. getAllClientNetHostName writes it to the caller's output.
// GetAllRQXSourcePathsByClient has no text output and leaves the list's string empty.
// getKorvelList writes it to the list's error string.
TEST_F(ClientApplicationListTest, FailedFetchLeavesItsTextWhereTheRowSays)
{
    // The backend is told not to serve this interface type, so every fetch below fails before any
    // slot is called.
    backend().serve(AdaptersInterfaceType, false);
    CAL list;
    Outs o;
    EXPECT_EQ(list.getAllClientNetHostName(1, o.ids, o.names, o.err, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(o.err, "get Interface failed");
    // The failed fetch wrote only to o.err, not to the list.
    EXPECT_EQ(list.getErrorString(), "");
    EXPECT_EQ(list.GetAllRQXSourcePathsByClient(1, o.names), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(list.getErrorString(), "");
    EXPECT_EQ(list.getKorvelList(o.ids, o.names, 1, nullptr, false), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(list.getErrorString(), "get Interface failed");
}

// The lists end up with the caller's own entries followed by the entries of the successful attempt
// only. The entries added by the fallback attempt are dropped.
TEST_F(ClientApplicationListTest, RepeatedListKeepsTheCallersEntriesAndOnlyTheLastAttempt)
{
    // The statuses are used one per call in the order scripted, while the handler below runs on
    // each call and fills the lists.
    backend().answer<AdaptersInterface, 16>(YK_APPMGR_LQSDB_NET_FALLBACK);
    backend().answer<AdaptersInterface, 16>(0);
    // attempt numbers the calls, so the two attempts add different entries: 101/"inst1", then
    // 102/"inst2".
    int attempt = 0;
    backend().on<AdaptersInterface, 16>([&](IdList& ids, NameList& names, std::string&, unsigned long,
                                            unsigned long, unsigned long, void*, int) {
        ++attempt;
        ids.push_back(100 + attempt);
        names.push_back("inst" + std::to_string(attempt));
    });
    CAL list;
    IdList ids{1};
    NameList names{"mine"};
    // With the caller's 1/"mine" in front, the result is {1, 102} and {"mine", "inst2"}. Neither
    // list holds 101 or "inst1".
    EXPECT_EQ(list.getInstanceList(ids, names, 1UL, 2UL, 3UL, nullptr, 1), 0);
    EXPECT_EQ(ids, (IdList{1, 102}));
    EXPECT_EQ(names, (NameList{"mine", "inst2"}));
}

// The short form has no flags list of its own. It must dispatch through the virtual full form, so
// an override of the full form sees short-form calls as well.
TEST_F(ClientApplicationListTest, ShortFormsGoThroughTheFullFormsSlot)
{
    // A subclass replacing the full form changes the short form too.
    struct Counting : CAL {
        // full counts how often the overriding full form runs.
        int full = 0;
        int getSubclientList(IdList& ids, NameList& names, std::list<bool>& flags, unsigned long a,
                             unsigned long b, void* ctx, int flag) override
        {
            ++full;
            // The override forwards to the base, so the slot is still called and the test's result
            // check still applies.
            return CAL::getSubclientList(ids, names, flags, a, b, ctx, flag);
        }
        using CAL::getSubclientList;
    } list;
    IdList ids;
    NameList names;
    // One short-form call must pass exactly once through the override. The using-declaration in
    // Counting keeps that short overload visible, since the override would otherwise hide it.
    EXPECT_EQ(list.getSubclientList(ids, names, 1UL, 2UL, nullptr, 0), 0);
    EXPECT_EQ(list.full, 1);
}

// Each failed attempt's text is logged, not only the last one: "local db" from the fallback
// attempt and "gone" from the repeat.
TEST_F(ClientApplicationListTest, ModifiedFileListLogsEveryFailedAttempt)
{
    backend().answer<AdaptersInterface, 123>(YK_APPMGR_LQSDB_NET_FALLBACK, "local db");
    backend().answer<AdaptersInterface, 123>(0x33, "gone");
    CAL list;
    std::string result;
    // The fallback status triggers one repeat. 0x33 is not the fallback status, so it is returned
    // as the result.
    EXPECT_EQ(list.getModifiedFileList("x", result, nullptr), 0x33);
    std::string log = logText();
    EXPECT_NE(log.find("local db"), std::string::npos);
    EXPECT_NE(log.find("gone"), std::string::npos);
}

}  // namespace
