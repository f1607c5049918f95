// The virtual-server backup set's own rules: wide lists that have no UTF-8
// form or stored texts that are not UTF-8, the write flag raised for good by
// the discovery type and the backup type, and the discovery type's 64 bits.
#include <gtest/gtest.h>

#include "BackupSetFamilyCases.h"

namespace {

using bsfamily::kBackupSet;
using bsfamily::kCtx;

class VirtualServerBackupSetTest : public bsfamily::FamilyTest {};

// A wide character beyond one UTF-16 unit, or a lone surrogate, has no UTF-8
// form of its own: the list is refused whole, never cut.
TEST_F(VirtualServerBackupSetTest, ListWithoutUtf8FormIsRefused)
{
    const std::wstring lists[] = {std::wstring(L"host") + wchar_t(0x1F600), std::wstring(1, wchar_t(0xD800)),
                                  std::wstring(L"a") + wchar_t(0x110000)};
    for (const std::wstring& list : lists) {
        restart();
        VirtualServerBackupSet bs(kBackupSet);
        EXPECT_EQ(bs.setWindowsOSBlob(list, kCtx), YK_UCS2_TO_UTF8_CONV_FAILED);
        EXPECT_EQ(bs.getErrorCode(), YK_UCS2_TO_UTF8_CONV_FAILED);
        EXPECT_TRUE(calls<13>().empty()) << "nothing written";
        EXPECT_EQ(store.find("Windows OS List"), nullptr);
    }
}

TEST_F(VirtualServerBackupSetTest, StoredTextThatIsNotUtf8LeavesTheList)
{
    store.put("ESX Cluster Guest Host List", 1, "ok\xff\xfe");
    VirtualServerBackupSet bs(kBackupSet);
    std::wstring list = L"kept";
    EXPECT_EQ(bs.getClusterBlob(list, kCtx), YK_UTF8_TO_UCS2_CONV_FAILED);
    EXPECT_EQ(bs.getErrorCode(), YK_UTF8_TO_UCS2_CONV_FAILED);
    EXPECT_EQ(list, L"kept");
    // A valid stored text of characters outside ASCII.
    restart();
    store.put("ESX Cluster Guest Host List", 1, "\xc3\xa9\xe4\xb8\xad");
    VirtualServerBackupSet reader(kBackupSet);
    EXPECT_EQ(reader.getClusterBlob(list, kCtx), 0);
    EXPECT_EQ(list, std::wstring({wchar_t(0xE9), wchar_t(0x4E2D)}));
}

TEST_F(VirtualServerBackupSetTest, TypeSettersRaiseTheWriteFlagForGood)
{
    using Raise = int (*)(VirtualServerBackupSet&);
    const Raise raisers[] = {[](VirtualServerBackupSet& b) { return b.setESXautodiscoverType(2, kCtx); },
                             [](VirtualServerBackupSet& b) { return b.setBackupType(3, kCtx); }};
    for (Raise raise : raisers) {
        restart();
        VirtualServerBackupSet fresh(kBackupSet);
        EXPECT_EQ(fresh.setESXAutoDiscover(true, kCtx), 0);
        EXPECT_EQ(lastWriteFlag(), false);
        VirtualServerBackupSet bs(kBackupSet);
        EXPECT_EQ(raise(bs), 0);
        EXPECT_EQ(lastWriteFlag(), true);
        EXPECT_EQ(bs.setUnixOSBlob(L"list", kCtx), 0);
        EXPECT_EQ(lastWriteFlag(), true);
        EXPECT_EQ(bs.setESXAutoDiscover(false, kCtx), 0);
        EXPECT_EQ(lastWriteFlag(), true);
        EXPECT_TRUE(bs.getWriteFlag());
    }
}

TEST_F(VirtualServerBackupSetTest, DiscoveryTypeKeepsAllItsBits)
{
    store.put("ESX AutoDiscover Type", 7, "4294967298");
    VirtualServerBackupSet bs(kBackupSet);
    unsigned long type = 0;
    EXPECT_EQ(bs.getESXautodiscoverType(type, kCtx), 0);
    EXPECT_EQ(type, 4294967298UL);
    EXPECT_EQ(bs.setESXautodiscoverType(2, kCtx), 0);
    EXPECT_EQ(store.find("ESX AutoDiscover Type")->value, "2");
    EXPECT_EQ(store.find("ESX AutoDiscover Type")->type, 7u);
}

TEST_F(VirtualServerBackupSetTest, EmptyBackupSet)
{
    VirtualServerBackupSet bs(kBackupSet);
    bool handle = false, discover = true;
    EXPECT_EQ(bs.isHandleUnassociatedGuestHosts(handle, kCtx), 0);
    EXPECT_TRUE(handle);
    EXPECT_EQ(bs.isESXAutoDiscover(discover, kCtx), 0);
    EXPECT_FALSE(discover);
    EXPECT_EQ(bs.setHandleUnassociatedGuestHosts(false, kCtx), 0);
    EXPECT_EQ(store.find("Handle Unassociated Guest Hosts")->value, "0");
    VirtualServerBackupSet reader(kBackupSet);
    EXPECT_EQ(reader.isHandleUnassociatedGuestHosts(handle, kCtx), 0);
    EXPECT_FALSE(handle);
}

}  // namespace
