// A subclient id by name among the listed subclients of one backup set.
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/SubclientIdFromName.h"
#include "InstanceBackend.h"  // EntityBackendTest
#include "VirtualTable.h"

namespace {

using Ids = std::list<unsigned long>;
using Names = std::list<std::string>;

class SubclientIdFromNameTest : public tb::EntityBackendTest {
protected:
    // Operation 20 answers the given subclients.
    void subclientList(Ids ids, Names names)
    {
        backend().on<AdaptersInterface, 20>([ids, names](Ids& i, Names& n, std::list<bool>&, std::string&,
                                                         unsigned long, unsigned long, void*, int) {
            i.insert(i.end(), ids.begin(), ids.end());
            n.insert(n.end(), names.begin(), names.end());
        });
    }
    int calls(int slot) { return count(AdaptersInterfaceType, slot); }
};

TEST(SubclientIdFromNameOrder, OwnOperationFollowsTheBasesFive)
{
    EXPECT_EQ(tb::tableEntry(&SubclientIdFromName::getSubclientId), 5);
}

TEST_F(SubclientIdFromNameTest, SubclientIdByExactNameLastMatchWinsListReadOnce)
{
    // Ids pair with names by position, so "Default" maps to 7 and later to 9; the later pair is
    // the one expected for it.
    subclientList({7, 8, 9}, {"Default", "logs", "Default"});
    SubclientIdFromName q(61, 5);
    // Each case gives the looked-up name, the expected status and the id expected afterwards. The
    // not-found cases expect the id to stay at its starting 1. "default" and "Defaul" show that
    // matching is by case and by whole name.
    struct Case { const char* name; int status; unsigned long id; } cases[] = {
        {"Default", 0, 9},
        {"logs", 0, 8},
        {"default", YK_SUBCLIENT_NOT_FOUND, 1},
        {"Defaul", YK_SUBCLIENT_NOT_FOUND, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the id to 1 before each lookup makes an untouched out value visible in the
        // not-found cases.
        unsigned long id = 1;
        EXPECT_EQ(q.getSubclientId(c.name, id, nullptr), c.status);
        EXPECT_EQ(id, c.id);
    }
    // Four lookups but a single read of slot 20: the object loads the list once and reuses it for
    // later names.
    ASSERT_EQ(calls(20), 1);
    const tb::Call call = last(AdaptersInterfaceType, 20);
    // Arguments 4 and 5 of the read carry the constructor's 61 and 5, and argument 7 is 1.
    EXPECT_EQ(call.arg<unsigned long>(4), 61u);
    EXPECT_EQ(call.arg<unsigned long>(5), 5u);
    EXPECT_EQ(call.arg<int>(7), 1);
}

TEST_F(SubclientIdFromNameTest, SubclientListFailureIsReturnedAndTheNextCallLoadsAfresh)
{
    // The failed read leaves a stray entry behind; it must not survive.
    backend().on<AdaptersInterface, 20>([](Ids& i, Names& n, std::list<bool>&, std::string&, unsigned long,
                                           unsigned long, void*, int) {
        i.push_back(70);
        n.push_back("stale");
    });
    // Slot 20 now fails with 0x1234 and a text, after its handler has already appended the stray
    // pair 70/"stale".
    backend().answer<AdaptersInterface, 20>(0x1234, "no list");
    SubclientIdFromName q(61, 5);
    // Clearing errors first means the status and error-text checks below start from zero.
    q.clearErrors();
    unsigned long id = 1;
    EXPECT_EQ(q.getSubclientId("stale", id, nullptr), 0x1234);
    // The read's failure code is returned to the caller but neither stored as status nor turned
    // into error text.
    EXPECT_EQ(q.getStatus(), 0);
    EXPECT_EQ(q.getErrorString(), "");

    // Resetting the back end drops the failing script and the call records, so the next lookup
    // meets a fresh one-entry list.
    backend().reset();
    subclientList({7}, {"sc"});
    // "stale" is not found after the reset, so the failed read's entries were dropped and the list
    // was read again.
    EXPECT_EQ(q.getSubclientId("stale", id, nullptr), YK_SUBCLIENT_NOT_FOUND);
    EXPECT_EQ(q.getSubclientId("sc", id, nullptr), 0);
    EXPECT_EQ(id, 7u);
}

TEST_F(SubclientIdFromNameTest, SubclientListsOfUnequalLengthStopAtTheShorter)
{
    // One id against two names: pairing stops after "a", so "b" is never seen and the id stays at
    // 1.
    subclientList({7}, {"a", "b"});
    SubclientIdFromName q(61, 5);
    unsigned long id = 1;
    EXPECT_EQ(q.getSubclientId("b", id, nullptr), YK_SUBCLIENT_NOT_FOUND);
    EXPECT_EQ(id, 1u);
}

}  // namespace
