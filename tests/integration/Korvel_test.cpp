// The Korvel record and the domain settings kept as global parameters over
// the reference back end, loaded through the real dynamic-loading road.
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/Content.h"
#include "AppMgr/Korvel.h"
#include "BackendHome.h"

namespace {

class KorvelBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-korvel"};
};

TEST_F(KorvelBackendTest, CreateLookUpModifyRemove)
{
    // Quotes, a semicolon and comment markers in the name show it is stored and matched as plain
    // text.
    const std::string odd = "Main'; DROP TABLE entity; --";
    {
        // The constructed name has leading spaces; setKorvelName then overrides it before update.
        YKKorvel korvel(std::string("  ") + odd);
        korvel.setKorvelName(odd);
        korvel.setSMTPServerName("smtp.example.com");
        korvel.setUserName("admin");
        korvel.setUserPassword("pw'1");
        korvel.setFlags(0x80000005UL);
        korvel.setParentKorvelId(3);
        TimeZoneData tz;
        tz.first = 1;
        tz.second = -300;
        tz.setName("Pacific: US");
        korvel.setTimeZone(tz);
        // update on an object that was never looked up creates the record and assigns an id and
        // GUID.
        ASSERT_EQ(korvel.update(nullptr), 0) << korvel.getErrorString();
        unsigned long id = 0;
        EXPECT_EQ(korvel.getKorvelId(id, nullptr), 0);
        EXPECT_NE(id, 0UL);
        std::string guid;
        EXPECT_EQ(korvel.getKorvelGUID(guid, nullptr), 0);
        // The GUID comes back in the 36-character hyphenated text form.
        EXPECT_EQ(guid.size(), 36u);
        // The same name again is refused.
        YKKorvel twin(std::string("twin"));
        twin.setKorvelName(odd);
        // A second record with a name already held fails with the generic error.
        EXPECT_EQ(twin.create(nullptr), YK_APPMGR_GENERIC_ERROR);
    }

    // Found by name, by id and by GUID, with every field as written.
    YKKorvel byName(odd);
    unsigned long id = 0;
    ASSERT_EQ(byName.getKorvelId(id, nullptr), 0) << byName.getErrorString();
    std::string guid, text;
    byName.getKorvelGUID(guid, nullptr);
    YKKorvel byGuid(guid, 0);
    unsigned long parent = 0;
    ASSERT_EQ(byGuid.getParentKorvelId(parent, nullptr), 0) << byGuid.getErrorString();
    EXPECT_EQ(parent, 3UL);
    YKKorvel byId(id);
    EXPECT_EQ(byId.getUserPassword(text, nullptr), 0);
    EXPECT_EQ(text, "pw'1");
    EXPECT_EQ(byId.getSMTPServerName(text, nullptr), 0);
    EXPECT_EQ(text, "smtp.example.com");
    unsigned long flags = 0;
    EXPECT_EQ(byId.getFlags(flags, nullptr), 0);
    // Written as 0x80000005, read back with the upper 32 bits set, the pattern of widening a
    // signed 32-bit value.
    EXPECT_EQ(flags, 0xFFFFFFFF80000005UL);
    TimeZoneData tz;
    EXPECT_EQ(byId.getTimeZone(tz, nullptr), 0);
    EXPECT_EQ(tz.first, 1UL);
    EXPECT_EQ(tz.second, -300);
    EXPECT_EQ(tz.getName(), "Pacific: US");

    // A modification after a lookup.
    byId.setKorvelName("Renamed");
    byId.setHideNCO(true);
    // update after a successful lookup modifies the stored record.
    ASSERT_EQ(byId.update(nullptr), 0) << byId.getErrorString();
    YKKorvel again(id);
    EXPECT_EQ(again.getKorvelName(text, nullptr), 0);
    EXPECT_EQ(text, "Renamed");
    bool hide = false;
    EXPECT_EQ(again.isHideNCOEnabled(hide, nullptr), 0);
    EXPECT_TRUE(hide);
    // After the rename, the old name finds nothing.
    EXPECT_EQ(YKKorvel(odd).lookup(nullptr), YK_KORVEL_NOT_FOUND);

    // Removal.
    EXPECT_EQ(again.remove(nullptr), 0) << again.getErrorString();
    EXPECT_EQ(YKKorvel(id).lookup(nullptr), YK_KORVEL_NOT_FOUND);
    // A second removal and a modify of the removed id both report not found.
    EXPECT_EQ(again.remove(nullptr), YK_KORVEL_NOT_FOUND);
    YKKorvel gone(id);
    gone.setKorvelName("Gone");
    EXPECT_EQ(gone.modify(nullptr), YK_KORVEL_NOT_FOUND);
}

TEST_F(KorvelBackendTest, SettingsKeptAsGlobalParameters)
{
    YKKorvel korvel(1UL);
    unsigned long minutes = 0;
    EXPECT_EQ(korvel.getDataReplicationWatchdogMin(minutes, nullptr), 0);
    // Unset settings answer defaults: 10 minutes here, port 25 below.
    EXPECT_EQ(minutes, 10UL);
    EXPECT_EQ(korvel.setDataReplicationWatchdogMin(12, nullptr), 0);
    // A fresh object reads 12, so the setting is kept in the store, not in the object.
    EXPECT_EQ(YKKorvel(1UL).getDataReplicationWatchdogMin(minutes, nullptr), 0);
    EXPECT_EQ(minutes, 12UL);
    unsigned short port = 0;
    EXPECT_EQ(korvel.getSmtpServerPort(port, nullptr), 0);
    EXPECT_EQ(port, 25);

    BackupContent list;
    list.addToContent("*.tmp");
    list.addToContent("/var/cache dir");
    ASSERT_EQ(korvel.setUnixFSExcludeFilters(list, nullptr), 0) << korvel.getErrorString();
    BackupContent read;
    EXPECT_EQ(YKKorvel(1UL).getUnixFSExcludeFilters(read, true, nullptr), 0);
    ASSERT_EQ(read.size(), 2u);
    // Entries come back as pointers, in the order added.
    EXPECT_EQ(**std::next(read.begin()), "/var/cache dir");
}

TEST_F(KorvelBackendTest, CertificatesAndServiceLevelsOfTheDomain)
{
    YKKorvel created(std::string("Certified"));
    ASSERT_EQ(created.update(nullptr), 0) << created.getErrorString();
    unsigned long id = 0;
    created.getKorvelId(id, nullptr);

    // Written through an object that knows only the name: kept under the id.
    YKKorvel byName(std::string("Certified"));
    // The object knows only the name; the back end resolves the id before writing.
    ASSERT_EQ(byName.set_korvel_certificate("-----BEGIN CERTIFICATE-----\nMIIB'x", nullptr), 0)
        << byName.getErrorString();
    ASSERT_EQ(byName.set_korvel_rpo_Minutes(90, nullptr), 0) << byName.getErrorString();
    YKKorvel byId(id);
    std::string cert;
    EXPECT_EQ(byId.get_korvel_certificate(cert, nullptr), 0);
    EXPECT_EQ(cert, "-----BEGIN CERTIFICATE-----\nMIIB'x");
    unsigned long minutes = 0;
    EXPECT_EQ(byId.get_korvel_rpo_Minutes(minutes, nullptr), 0);
    EXPECT_EQ(minutes, 90UL);
    // RTO was never written, so its default of 1440 is returned.
    EXPECT_EQ(byId.get_korvel_rto_Minutes(minutes, nullptr), 0);
    EXPECT_EQ(minutes, 1440UL);
    // Nothing went to component 0.
    ComponentLookup lookup;
    unsigned long number = 0, found = 0;
    long long number64 = 0;
    std::string text, err;
    // Nothing is found under component id 0, so the writes through the name-only object did not
    // fall back to id 0.
    EXPECT_EQ(lookup.getComponentProp(12, COMPONENT_TYPE_KORVEL, 0, APPMGR_PROP_STRING, number, number64, text, found,
                                      0, err, nullptr),
              YK_PROP_NOT_FOUND);
    // An unknown name reports the korvel missing instead of an empty certificate.
    EXPECT_EQ(YKKorvel(std::string("Nobody")).get_korvel_certificate(cert, nullptr), YK_KORVEL_NOT_FOUND);
}

}  // namespace
