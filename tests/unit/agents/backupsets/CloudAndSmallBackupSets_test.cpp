// The Salesforce tokens (deciphered on read), the SharePoint Office 365
// per-user entries, and the SAP HANA, Hadoop and directory backup sets on an
// empty store and a failed load.
#include <gtest/gtest.h>

#include "YKPassword.h"
#include "BackupSetFamilyCases.h"

namespace {

using bsfamily::kBackupSet;
using bsfamily::kCtx;

class CloudAndSmallTest : public bsfamily::FamilyTest {
protected:
    // Wraps YKPassword::encrypt so stored token values can be prepared in their enciphered form.
    static std::string seal(const std::string& plain)
    {
        // Capacity is four times the plain length plus 256. size passes that capacity to encrypt.
        // The vector starts zero-filled, so the result is terminated if the cipher writes less.
        std::vector<char> out(4 * plain.size() + 256);
        unsigned long size = out.size();
        YKPassword cipher;
        // EXPECT rather than ASSERT: a failed encrypt is recorded, but the helper still returns
        // whatever text the buffer holds.
        EXPECT_NE(cipher.encrypt(plain.c_str(), out.data(), &size), 0);
        // The buffer is returned as a C string, so only the bytes up to the first zero byte
        // survive.
        return out.data();
    }
};

TEST_F(CloudAndSmallTest, TokensDecipheredOnRead)
{
    using Get = int (SalesforceBackupSet::*)(std::string&, void*);
    struct Key {
        const char* key;
        Get get;
    } keys[] = {{"Salesforce API token", &SalesforceBackupSet::getAPIToken},
                {"Salesforce Refresh token", &SalesforceBackupSet::getRefreshToken}};
    const std::string longToken(600, 't');
    struct Case {
        std::string stored;  // empty: absent
        std::string shown;
    } cases[] = {
        {seal("short token"), "short token"},
        {seal(std::string(512, 'x')), std::string(512, 'x')},
        {seal(longToken), longToken},           // longer than any fixed buffer
        {"plain-not-sealed", "plain-not-sealed"},  // the cipher refuses it: as stored
        {"", ""},
    };
    for (const Key& k : keys) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.key) + " " + std::to_string(c.shown.size()));
            restart();
            // Type code 1 is used for both token keys.
            if (!c.stored.empty()) store.put(k.key, 1, c.stored);
            SalesforceBackupSet bs(kBackupSet);
            // The preset shows that every successful read replaces the caller's text. An absent
            // key yields "" rather than leaving "preset".
            std::string token = "preset";
            EXPECT_EQ((bs.*k.get)(token, kCtx), 0);
            EXPECT_EQ(token, c.shown);
        }
        // A failed read empties the caller's text.
        restart();
        // Slot 12 of BSInterface is the load. Scripting it to fail makes both getters return 0x44.
        backend().answer<BSInterface, 12>(0x44);
        SalesforceBackupSet bs(kBackupSet);
        std::string token = "preset";
        EXPECT_EQ((bs.*k.get)(token, kCtx), 0x44);
        EXPECT_EQ(token, "");
    }
    // The setters store what they are given.
    restart();
    SalesforceBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setAPIToken("as given", kCtx), 0);
    EXPECT_EQ(store.find("Salesforce API token")->value, "as given");
}

TEST_F(CloudAndSmallTest, SharePointUserEntries)
{
    SharePointOffice365BackupSet bs(kBackupSet);
    std::string info = "kept";
    // Unlike the token getters, an absent entry leaves the caller's text as it was and records the
    // not-found status as the error code.
    EXPECT_EQ(bs.getSharePointOffice365UserInfo("alice", info, kCtx), YK_CONTENT_NOT_FOUND);
    EXPECT_EQ(bs.getErrorCode(), YK_CONTENT_NOT_FOUND);
    EXPECT_EQ(info, "kept");

    EXPECT_EQ(bs.setSharePointOffice365UserInfo("alice", "first", kCtx), 0);
    // The second write replaces the first under the same key, with type code 137.
    EXPECT_EQ(bs.setSharePointOffice365UserInfo("alice", "second", kCtx), 0);
    ASSERT_NE(store.find("alice"), nullptr);
    EXPECT_EQ(store.find("alice")->type, 137u);
    SharePointOffice365BackupSet reader(kBackupSet);
    // A new object reading the upper-case form of the user finds the entry, so user keys match
    // without regard to letter case.
    EXPECT_EQ(reader.getSharePointOffice365UserInfo("ALICE", info, kCtx), 0);
    EXPECT_EQ(info, "second");

    // A user text equal to a setting's key addresses that setting.
    store.put("Enable Dicovery", 2, "1");
    SharePointOffice365BackupSet other(kBackupSet);
    EXPECT_EQ(other.getSharePointOffice365UserInfo("enable dicovery", info, kCtx), 0);
    EXPECT_EQ(info, "1");

    EXPECT_EQ(reader.removeSharePointOffice365UserInfo("alice", kCtx), 0);
    EXPECT_EQ(store.find("alice"), nullptr);
    info = "kept";
    EXPECT_EQ(reader.getSharePointOffice365UserInfo("alice", info, kCtx), YK_CONTENT_NOT_FOUND);
    EXPECT_EQ(info, "kept");

    // Slot 14 is the removal. Its failure status is returned and kept as the error code.
    backend().answer<BSInterface, 14>(0x31);
    EXPECT_EQ(reader.removeSharePointOffice365UserInfo("bob", kCtx), 0x31);
    EXPECT_EQ(reader.getErrorCode(), 0x31);
}

TEST_F(CloudAndSmallTest, FailedLoadLeavesTheValues)
{
    // With the load failing, each getter below returns the load's status and leaves its out-value
    // untouched.
    backend().answer<BSInterface, 12>(0x45);
    SAPHANABackupSet hana(kBackupSet);
    std::string number = "kept";
    EXPECT_EQ(hana.getDbInstanceNumber(number, kCtx), 0x45);
    EXPECT_EQ(number, "kept");
    HadoopAppsBackupSet hadoop(kBackupSet);
    int type = 9;
    EXPECT_EQ(hadoop.getHadoopAppType(type, kCtx), 0x45);
    EXPECT_EQ(type, 9);
    AzureActiveDirectoryBackupSet directory(kBackupSet);
    bool discovery = true;
    EXPECT_EQ(directory.isEnableDiscovery(discovery, kCtx), 0x45);
    EXPECT_TRUE(discovery);
    SharePointOffice365BackupSet sharePoint(kBackupSet);
    std::string info = "kept";
    EXPECT_EQ(sharePoint.getSharePointOffice365UserInfo("u", info, kCtx), 0x45);
    EXPECT_EQ(info, "kept");
}

TEST_F(CloudAndSmallTest, StoredValuesReadAsStored)
{
    store.put("Hadoop App Type", 7, "-4");
    store.put("DB User Password", 1, "p@ss \x01 as stored");
    HadoopAppsBackupSet hadoop(kBackupSet);
    int type = 0;
    EXPECT_EQ(hadoop.getHadoopAppType(type, kCtx), 0);
    // The stored text "-4" comes back as a negative int.
    EXPECT_EQ(type, -4);
    SAPHANABackupSet hana(kBackupSet);
    std::string password;
    EXPECT_EQ(hana.getDbUserPassword(password, kCtx), 0);
    // The password is returned byte for byte as stored, control byte included, with no
    // deciphering.
    EXPECT_EQ(password, "p@ss \x01 as stored");
    DistributedSystemBackupSet distributed(kBackupSet);
    EXPECT_EQ(distributed.getBackupSetId(), kBackupSet);
}

}  // namespace
