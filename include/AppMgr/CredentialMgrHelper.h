// Associations between entities and the credentials that the Ruvadare's
// credential manager keeps (a named user and its enciphered password), and
// the credentials behind them: plain operations of the adapters interface,
// taken once, without repeat.
#pragma once

#include <string>

#include "AppMgr/adapters.h"

class CredentialMgrHelper : public AdaptersBase {
public:
    CredentialMgrHelper() = default;
    ~CredentialMgrHelper() override = default;

    // Every operation stores its status and returns it; a non-zero status is
    // logged with the values as they stand after the call.
    int deleteAssocIdForEntity(int assocId, int entityId, int entityType, void* ctx);
    int getCredentialIdFromAssocIdForEntity(int assocId, int& credentialId, int& entityId, int& entityType,
                                            void* ctx);
    int setAssocIdforEntity(int& assocId, int credentialId, int entityId, int entityType, void* ctx);
    // password comes back enciphered, as the credential manager stores it;
    // value1, text3 and value4 are the back end's own.
    int getCredentialsFromAssocIdForEntity(int assocId, int credentialId, int& value1, std::string& userName,
                                           std::string& password, std::string& text3, int& value4, void* ctx);
    int getRightsOnCredentialsForUser(int userId, int credentialId, int& hasRights, void* ctx);
    int getCredentialNameForId(int credentialId, std::string& name, void* ctx);
};
