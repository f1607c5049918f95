/*
 * Wraps six credential-association calls of AdaptersInterface, each through adaptersOp with its
 * own slot number from 173 to 178. Each method passes a lambda that calls the matching interface
 * method with the context that adaptersOp hands in. On a nonzero result the method logs one error
 * line under the label of that slot's row, then returns the result unchanged. Output parameters
 * are written by the interface call itself.
 */
#include "AppMgr/CredentialMgrHelper.h"

#include "EvDebug.h"

namespace {

using Iface = AdaptersInterface;

// The log label of an operation: the one of its row.
template <int Slot>
const char* label()
{
    // The slot is a template argument, so each operation reads the label from its own row at every
    // call.
    return ykAdapterOp(Slot)->label;
}

}  // namespace

// A failure line prints the values as they stand after the call; nothing of
// a credential (user name, password) is logged.

int CredentialMgrHelper::deleteAssocIdForEntity(int assocId, int entityId, int entityType, void* ctx)
{
    const int result = adaptersOp<173>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        // This info line is written before the delete on every call, through the error stream, so
        // the attempt is recorded even when the call fails.
        EvDebug().Error(label<173>(), "Info: Deleting association assocId [%d], entityId [%d], entityType [%d]",
                        assocId, entityId, entityType);
        return i.deleteAssocIdForEntity(assocId, entityId, entityType, c);
    });
    if (result != 0)
        EvDebug().Error(label<173>(), "Error in deleting association assocId [%d], entityId [%d], entityType [%d]",
                        assocId, entityId, entityType);
    return result;
}

int CredentialMgrHelper::getCredentialIdFromAssocIdForEntity(int assocId, int& credentialId, int& entityId,
                                                             int& entityType, void* ctx)
{
    // The lambda captures by reference, so the interface writes credentialId, entityId and
    // entityType straight into the caller's variables.
    const int result = adaptersOp<174>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.getCredentialIdFromAssocIdForEntity(assocId, credentialId, entityId, entityType, c);
    });
    if (result != 0)
        EvDebug().Error(label<174>(),
                        "Error in setting association assocId [%d], credentialId [%d], entityId [%d], entityType [%d]",
                        assocId, credentialId, entityId, entityType);
    return result;
}

int CredentialMgrHelper::setAssocIdforEntity(int& assocId, int credentialId, int entityId, int entityType, void* ctx)
{
    // assocId is both input and output: the interface can replace it, and a failure line prints
    // its value after the call.
    const int result = adaptersOp<175>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.setAssocIdforEntity(assocId, credentialId, entityId, entityType, c);
    });
    if (result != 0)
        EvDebug().Error(label<175>(),
                        "Error in setting association assocId [%d], credentialId [%d], entityId [%d], entityType [%d]",
                        assocId, credentialId, entityId, entityType);
    return result;
}

int CredentialMgrHelper::getCredentialsFromAssocIdForEntity(int assocId, int credentialId, int& value1,
                                                            std::string& userName, std::string& password,
                                                            std::string& text3, int& value4, void* ctx)
{
    // userName, password, text3 and the two integers are filled through the by-reference capture;
    // only the result tells whether they hold anything.
    const int result = adaptersOp<176>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        return i.getCredentialsFromAssocIdForEntity(assocId, credentialId, value1, userName, password, text3, value4,
                                                    c);
    });
    if (result != 0) EvDebug().Error(label<176>(), "Error in getting credetials from assocId [%d]", assocId);
    return result;
}

int CredentialMgrHelper::getRightsOnCredentialsForUser(int userId, int credentialId, int& hasRights, void* ctx)
{
    const int result = adaptersOp<177>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        // The result, not hasRights, tells whether the check itself failed.
        return i.getRightsOnCredentialsForUser(userId, credentialId, hasRights, c);
    });
    if (result != 0)
        EvDebug().Error(label<177>(), "Error in setting association userId [%d], credentialId [%d], hasRights [%d]",
                        userId, credentialId, hasRights);
    return result;
}

int CredentialMgrHelper::getCredentialNameForId(int credentialId, std::string& name, void* ctx)
{
    const int result = adaptersOp<178>(nullptr, ctx, [&](Iface& i, std::string&, void* c) {
        // name is written by the interface call; a failure line names only the credential id.
        return i.getCredentialNameForId(credentialId, name, c);
    });
    if (result != 0)
        EvDebug().Error(label<178>(), "Error in getting credential name for credentialId [%d]", credentialId);
    return result;
}
