// The cloud-connector, cloud-app and Salesforce backup sets.
#include "AppMgr/DerivedBackupSets.h"

#include <vector>

#include "YKPassword.h"
#include "BackupSetPropNames.h"

CloudConnectorBackupSet::CloudConnectorBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
CloudConnectorBackupSet::~CloudConnectorBackupSet() = default;

CloudAppsBackupSet::CloudAppsBackupSet(unsigned long backupSetId) : BackupSet(backupSetId) {}
CloudAppsBackupSet::~CloudAppsBackupSet() = default;

SalesforceBackupSet::SalesforceBackupSet(unsigned long backupSetId) : CloudAppsBackupSet(backupSetId) {}
SalesforceBackupSet::~SalesforceBackupSet() = default;

#include "AppMgr/rows/CloudBackupSetRows.def"

// The stored token, deciphered when the cipher takes it. The plain text of a
// cipher text is never longer than the cipher text itself, so a buffer of the
// stored text's size holds any token whole.
int SalesforceBackupSet::readToken(const std::string& key, std::string& token, void* ctx)
{
    std::string stored;
    const int status = rowGet<std::string, YkAbsent::Default>(key, APPMGR_PROP_STRING, stored,
                                                              YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
    if (stored.empty()) {
        token.clear();
        return status;
    }
    std::vector<char> plain(stored.size() + 1, '\0');
    unsigned long size = plain.size();
    YKPassword cipher;
    if (cipher.decrypt(stored.c_str(), plain.data(), &size) != 0)
        token.assign(plain.data());
    else
        token = stored;
    return status;
}

int SalesforceBackupSet::getAPIToken(std::string& token, void* ctx)
{
    return readToken(ykbsnames::YK_SALESFORCE_API_TOKEN, token, ctx);
}

int SalesforceBackupSet::getRefreshToken(std::string& token, void* ctx)
{
    return readToken(ykbsnames::YK_SALESFORCE_REFRESH_TOKEN, token, ctx);
}
