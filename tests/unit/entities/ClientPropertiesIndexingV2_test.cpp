// Indexing V2 enablement: one bool switch per family and the mask of the
// switches that are on.
#include <climits>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"

namespace {

// Client id that every object here is built with. The fake store keys every property these tests
// read back by this id.
constexpr unsigned long kClient = 42;
// Opaque context pointer. The tests only compare it with what the backend recorded, so any
// distinct non-null value serves.
void* const kCtx = reinterpret_cast<void*>(0x1d2);

using Setter = int (ClientProperties::*)(bool, void*);
using Getter = int (ClientProperties::*)(bool&, void*);

// One per-family switch: its stored property name, the bit it owns in the enabled mask, and member
// pointers to its setter and getter, so one loop drives every family.
struct Family {
    const char* stored;
    unsigned bit;
    Setter set;
    Getter get;
};

const Family kFamilies[] = {
    {"IndexingV2", 0, &ClientProperties::setUseIndexingV2, &ClientProperties::getUseIndexingV2},
    {"IndexingV2_VSA", 1, &ClientProperties::setUseIndexingV2ForVSA, &ClientProperties::getUseIndexingV2ForVSA},
    {"IndexingV2_NAS", 2, &ClientProperties::setUseIndexingV2ForNDMP, &ClientProperties::getUseIndexingV2ForNDMP},
    {"IndexingV2_AzureAD", 4, &ClientProperties::setUseIndexingV2ForAzureAD,
     &ClientProperties::getUseIndexingV2ForAzureAD},
    {"IndexingV2_ExchangeMailBox", 5, &ClientProperties::setUseIndexingV2ForExchangeMailbox,
     &ClientProperties::getUseIndexingV2ForExchangeMailbox},
    {"IndexingV2_MSSqlServer", 6, &ClientProperties::setUseIndexingV2ForMSSQL,
     &ClientProperties::getUseIndexingV2ForMSSQL},
    {"IndexingV2_OneDrive", 7, &ClientProperties::setUseIndexingV2ForOneDrive,
     &ClientProperties::getUseIndexingV2ForOneDrive},
    {"IndexingV2_Oracle", 8, &ClientProperties::setUseIndexingV2ForOracle,
     &ClientProperties::getUseIndexingV2ForOracle},
    {"IndexingV2_SAPHANA", 9, &ClientProperties::setUseIndexingV2ForSAPHANA,
     &ClientProperties::getUseIndexingV2ForSAPHANA},
    {"IndexingV2_Sharepoint", 10, &ClientProperties::setUseIndexingV2ForSharepoint,
     &ClientProperties::getUseIndexingV2ForSharepoint},
};

class IndexingV2Test : public tb::ClientBackendTest {
protected:
    // Returns the raw stored text, or "<absent>" when the store has no record, so a missing mask
    // is told apart from a mask of "0".
    std::string storedValue(const std::string& name)
    {
        const tb::StoredProperty* p = store.find(kClient, name);
        return p ? p->value : "<absent>";
    }
    std::string mask() { return storedValue("IndexingV2_EnabledMask"); }
};

TEST_F(IndexingV2Test, NothingStoredReadsOffAndAZeroMask)
{
    ClientProperties cp(kClient);
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.stored);
        bool on = true;
        // With nothing stored, each getter returns status 0 and overwrites the caller's true with
        // off.
        EXPECT_EQ((cp.*f.get)(on, kCtx), 0);
        EXPECT_FALSE(on);
    }
    // Types 35 and 36 select cloud-app switches, as shown further down, and 7 selects none; all
    // three still read off.
    for (int type : {35, 36, 7}) {
        bool on = true;
        EXPECT_EQ(cp.getUseIndexingV2ForV2CloudApps(on, type, kCtx), 0);
        EXPECT_FALSE(on);
    }
    unsigned long value = 5;
    EXPECT_EQ(cp.getIndexingV2EnabledMask(value, kCtx), 0);
    EXPECT_EQ(value, 0UL);
    // Fourteen reads above but one load: the object fetches the client's properties once and
    // answers later reads from that.
    EXPECT_EQ(loads(), 1);
}

TEST_F(IndexingV2Test, EachSwitchIsWrittenThenItsBitOfTheMask)
{
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.stored);
        // Clearing the store makes the mask start absent, so after one set it equals exactly this
        // family's bit; for example, Oracle's bit 8 gives "256".
        store.clear();
        ClientProperties cp(kClient);
        const size_t before = clientCalls<7>().size();
        EXPECT_EQ((cp.*f.set)(true, kCtx), 0);
        EXPECT_EQ(storedValue(f.stored), "1");
        // Switches are stored with record type 2 and the mask with type 10.
        EXPECT_EQ(store.find(kClient, f.stored)->type, 2UL);
        EXPECT_EQ(mask(), std::to_string(1UL << f.bit));
        EXPECT_EQ(store.find(kClient, "IndexingV2_EnabledMask")->type, 10UL);
        auto calls = clientCalls<7>();
        // Call 7 is the write. Each set makes exactly two writes, the switch record first, and
        // that first write carries the caller's context.
        ASSERT_EQ(calls.size(), before + 2);  // the switch, then the mask
        EXPECT_EQ(calls[before].ctx, kCtx);
        bool on = false;
        EXPECT_EQ((cp.*f.get)(on, kCtx), 0);
        EXPECT_TRUE(on);

        EXPECT_EQ((cp.*f.set)(false, kCtx), 0);
        EXPECT_EQ(storedValue(f.stored), "0");
        // Clearing the only set bit leaves the mask at "0", not absent.
        EXPECT_EQ(mask(), "0");
        EXPECT_EQ((cp.*f.get)(on, kCtx), 0);
        EXPECT_FALSE(on);
    }
}

TEST_F(IndexingV2Test, SwitchesShareTheMask)
{
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.setUseIndexingV2ForSharepoint(true, kCtx), 0);
    EXPECT_EQ(cp.setUseIndexingV2ForAzureAD(true, kCtx), 0);
    // Sharepoint's bit 10 plus AzureAD's bit 4 gives 1024 + 16 = 1040, so each setter merges into
    // the stored mask instead of replacing it.
    EXPECT_EQ(mask(), "1040");
    EXPECT_EQ(cp.setUseIndexingV2ForSharepoint(false, kCtx), 0);
    EXPECT_EQ(mask(), "16");
    // Turning off a switch whose bit is clear writes the mask unchanged.
    const size_t before = writes();
    EXPECT_EQ(cp.setUseIndexingV2ForOracle(false, kCtx), 0);
    // Both writes still happen, so a setter writes the mask even when the bit already has the
    // wanted state.
    EXPECT_EQ(writes() - before, 2);
    EXPECT_EQ(mask(), "16");
    // The getter reads its own switch only.
    store.clear();
    // The mask says bit 0 is on, but no switch record exists; the getter still reads off, so it
    // never consults the mask.
    store.put(kClient, "IndexingV2_EnabledMask", 10, "1");
    ClientProperties fresh(kClient);
    bool on = true;
    EXPECT_EQ(fresh.getUseIndexingV2(on, kCtx), 0);
    EXPECT_FALSE(on);
}

TEST_F(IndexingV2Test, CloudAppSwitchesAreChosenByInstanceType)
{
    ClientProperties cp(kClient);
    // Type 36 sets the MSTeams switch and bit 12 (4096). Type 35 then adds MSDynamics365 and bit
    // 11, giving 4096 + 2048 = 6144.
    EXPECT_EQ(cp.setUseIndexingV2ForV2CloudApps(true, 36, kCtx), 0);
    EXPECT_EQ(storedValue("IndexingV2_MSTeams"), "1");
    EXPECT_EQ(mask(), "4096");
    EXPECT_EQ(cp.setUseIndexingV2ForV2CloudApps(true, 35, kCtx), 0);
    EXPECT_EQ(storedValue("IndexingV2_MSDynamics365"), "1");
    EXPECT_EQ(mask(), "6144");
    bool on = false;
    EXPECT_EQ(cp.getUseIndexingV2ForV2CloudApps(on, 35, kCtx), 0);
    EXPECT_TRUE(on);

    const int before = writes();
    // A type with no cloud-app switch is a no-op: it returns status 0, makes no write, and reads
    // as off.
    EXPECT_EQ(cp.setUseIndexingV2ForV2CloudApps(true, 7, kCtx), 0);
    EXPECT_EQ(writes(), before);
    on = true;
    EXPECT_EQ(cp.getUseIndexingV2ForV2CloudApps(on, 7, kCtx), 0);
    EXPECT_FALSE(on);
}

TEST_F(IndexingV2Test, MaskKeepsEverySixtyFourBitValue)
{
    ClientProperties cp(kClient);
    // Each boundary value, including bit 63 alone and all ones, is read back by a fresh object, so
    // the check goes through the store.
    for (unsigned long value : {0UL, 1UL, 0x7fffffffffffffffUL, 0x8000000000000000UL, ULONG_MAX}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(cp.setIndexingV2EnabledMask(value, kCtx), 0);
        EXPECT_EQ(mask(), std::to_string(value));
        ClientProperties reader(kClient);
        unsigned long back = 5;
        EXPECT_EQ(reader.getIndexingV2EnabledMask(back, kCtx), 0);
        EXPECT_EQ(back, value);
    }
    // With bit 63 set, updating another bit leaves every other bit alone.
    EXPECT_EQ(cp.setIndexingV2EnabledMask(0x8000000000000010UL, kCtx), 0);
    // Oracle's bit 8 (0x100) is ORed in while bits 63 and 4 survive, so the read-modify-write
    // keeps all 64 bits.
    EXPECT_EQ(cp.setUseIndexingV2ForOracle(true, kCtx), 0);
    EXPECT_EQ(mask(), std::to_string(0x8000000000000110UL));
}

TEST_F(IndexingV2Test, MaskBitsUseSixtyFourBitArithmeticAndRefuseLargerNumbers)
{
    ClientProperties cp(kClient);
    // Bit 31 gives 2147483648 with no sign extension, and bit 63 then lands beside it, so the
    // shift is done in 64 bits.
    EXPECT_EQ(cp.updateIndexingV2EnabledMask(true, 31, kCtx), 0);
    EXPECT_EQ(mask(), "2147483648");
    EXPECT_EQ(cp.updateIndexingV2EnabledMask(true, 63, kCtx), 0);
    EXPECT_EQ(mask(), std::to_string(0x8000000080000000UL));
    EXPECT_EQ(cp.updateIndexingV2EnabledMask(false, 31, kCtx), 0);
    EXPECT_EQ(mask(), std::to_string(0x8000000000000000UL));

    const int before = writes();
    // Any bit from 64 upward is refused with YK_INVALID_DATA and "Invalid data." before anything
    // is written.
    for (unsigned bit : {64u, 65u, 1000u, UINT_MAX}) {
        SCOPED_TRACE(bit);
        EXPECT_EQ(cp.updateIndexingV2EnabledMask(true, bit, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
        EXPECT_EQ(cp.getErrorString(), "Invalid data.");
    }
    EXPECT_EQ(writes(), before);
    EXPECT_EQ(mask(), std::to_string(0x8000000000000000UL));
}

TEST_F(IndexingV2Test, FailuresStopWhereTheyHappen)
{
    ClientProperties cp(kClient);
    // A failed switch write leaves the mask alone.
    store.fail(7, 0x7071, "switch refused");
    // A failure on write call 7 hits the switch record. Its status and message become the
    // setter's, and the single attempted write is the only one.
    EXPECT_EQ(cp.setUseIndexingV2ForOracle(true, kCtx), 0x7071);
    EXPECT_EQ(cp.getErrorString(), "switch refused");
    EXPECT_EQ(writes(), 1);
    EXPECT_EQ(mask(), "<absent>");

    // A failed mask read: the switch stays written, the mask is not.
    ClientProperties other(kClient);
    // Call 6, the read of the current mask, runs after the switch write. The switch therefore
    // stays stored while the mask is never written.
    store.fail(6, 0x7072, "offline");
    EXPECT_EQ(other.setUseIndexingV2ForVSA(true, kCtx), 0x7072);
    EXPECT_EQ(storedValue("IndexingV2_VSA"), "1");
    EXPECT_EQ(mask(), "<absent>");

    // A failed mask write is the setter's status; the switch stays written.
    backend().on<ClientInterface, 7>([](unsigned long, const std::list<const ApplProperty*>& records, bool,
                                        std::string& err, void*, int*) {
        // The hook fails only the mask record and lets the switch write through, which isolates a
        // mask-write failure.
        if (std::string(records.front()->getName()) != "IndexingV2_EnabledMask") return 0;
        err = "mask refused";
        return 0x7073;
    });
    ClientProperties third(kClient);
    EXPECT_EQ(third.setUseIndexingV2ForNDMP(true, kCtx), 0x7073);
    EXPECT_EQ(third.getErrorString(), "mask refused");
    // The last write call carries the client id as its first argument.
    EXPECT_EQ(clientCalls<7>().back().arg<unsigned long>(0), kClient);
}

}  // namespace
