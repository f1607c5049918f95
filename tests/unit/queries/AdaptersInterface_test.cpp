// The adapters interface: every slot at its place in the virtual table, and
// every operation row of the road naming a declared operation.
#include <set>

#include <gtest/gtest.h>

#include "AppMgr/AdapterOps.h"
#include "AppMgr/appMgrInterfaces.h"
#include "VirtualTable.h"

namespace {

// Each row of the .def expands into one check. Reserved slots are named by token pasting, so slot
// 55 checks reserved55.
TEST(AdaptersInterfaceTest, EverySlotSitsAtItsTableEntry)
{
#define YK_IFACE_OP(slot, name, params, args) \
    EXPECT_EQ(tb::tableEntry(&AdaptersInterface::name), slot) << #name;
#define YK_IFACE_RESERVED(slot) EXPECT_EQ(tb::tableEntry(&AdaptersInterface::reserved##slot), slot);
#include "AppMgr/interfaces/AdaptersInterface.def"
#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED
}

TEST(AdaptersInterfaceTest, SlotsRunFromTwoToTheLastWithoutGaps)
{
    std::vector<int> slots;
#define YK_IFACE_OP(slot, ...) slots.push_back(slot);
#define YK_IFACE_RESERVED(slot) slots.push_back(slot);
#include "AppMgr/interfaces/AdaptersInterface.def"
#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED
    // With limit L there are L-2 entries and entry i must be slot i+2. So the .def lists slots 2
    // to L-1 in ascending order, with none skipped.
    ASSERT_EQ(slots.size(), std::size_t(kYkAdapterSlotLimit - 2));
    for (std::size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i], int(i) + 2);
}

TEST(AdaptersInterfaceTest, OneNamePerSlot)
{
    std::set<std::string> names;
// insert().second is false when the name is already present, which marks a duplicate.
#define YK_IFACE_OP(slot, name, ...) EXPECT_TRUE(names.insert(#name).second) << #name;
#define YK_IFACE_RESERVED(slot)
#include "AppMgr/interfaces/AdaptersInterface.def"
#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED
}

TEST(AdaptersInterfaceTest, EveryRoadRowNamesADeclaredOperation)
{
    std::set<int> declared;
#define YK_IFACE_OP(slot, ...) declared.insert(slot);
#define YK_IFACE_RESERVED(slot)
#include "AppMgr/interfaces/AdaptersInterface.def"
#undef YK_IFACE_OP
#undef YK_IFACE_RESERVED
    // Starting at 1 lets the first row be slot 2, while the check below demands strictly rising
    // slots.
    int previous = 1;
    for (const YkAdapterOp& row : kYkAdapterOps) {
        EXPECT_TRUE(declared.count(row.slot)) << row.slot;
        EXPECT_GT(row.slot, previous) << "rows in slot order";
        previous = row.slot;
        // The lookup must return the row's own address, not an equal copy elsewhere.
        EXPECT_EQ(ykAdapterOp(row.slot), &row);
        // Only reads repeat, and a repeat never writes through the local database.
        if (row.repeats) {
            EXPECT_FALSE(row.access.isDbWriterAPI) << row.slot;
        }
    }
    // Slot 1 and the limit itself lie outside the table and find no row.
    EXPECT_EQ(ykAdapterOp(1), nullptr);
    EXPECT_EQ(ykAdapterOp(kYkAdapterSlotLimit), nullptr);
}

TEST(AdaptersInterfaceTest, OperationsAnswerNotImplementedByDefault)
{
    // A bare interface answers YK_NOT_IMPLEMENTED for declared operations and reserved slots
    // alike.
    AdaptersInterface iface;
    std::list<unsigned long> ids;
    std::list<std::string> names;
    std::string err;
    EXPECT_EQ(iface.getKorvelList(ids, names, err, 1, nullptr, false), YK_NOT_IMPLEMENTED);
    EXPECT_EQ(iface.reserved55(), YK_NOT_IMPLEMENTED);
}

}  // namespace
