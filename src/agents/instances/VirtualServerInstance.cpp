// The virtual-server instance: its rows, the generic accessors by name, the
// instance name, the client-group flag, the aiming at a virtual machine's
// parent instance, and the cipher and client-fallback steps its shapes use.
#include "AppMgr/VirtualServerInstance.h"

#include "EvDebug.h"

#include "AppMgr/BackendCall.h"
#include "AppMgr/NameResolvers.h"
#include "AppMgr/ServiceHelpers.h"
#include "AppMgr/ykGlobalParam.h"
#include "agents/instances/FamilyNames.h"
#include "agents/instances/VirtualServerShapes.h"
#include "entities/PasswordCipher.h"

namespace ykvs {

namespace {

// The buffer the password cipher works in, and the length word it is given.
constexpr std::size_t kCipherBuffer = 1024;

// Runs the cipher into a local result rather than into out, so a refusal leaves out exactly as the
// caller passed it; the error text the cipher fills is not used.
bool runLogged(bool encrypt, const std::string& name, const std::string& in, std::string& out)
{
    std::string result, why;
    if (!ykentity::runCipher(encrypt, in, result, why, kCipherBuffer)) {
        EvDebug().debug(-1, encrypt ? "encryption failed for prop %s" : "decryption failed for prop %s",
                        name.c_str());
        return false;
    }
    // The swap hands the new text to out without a copy and leaves out's previous text in result,
    // which is then overwritten before result is destroyed.
    out.swap(result);
    ykentity::wipe(&result[0], result.size());
    return true;
}

}  // namespace

// Unlike decipher, an empty input still goes through the cipher, so it can be refused.
bool encipher(const std::string& name, const std::string& in, std::string& out)
{
    return runLogged(true, name, in, out);
}

bool decipher(const std::string& name, const std::string& in, std::string& out)
{
    // A stored value that was never set is empty; it reads back as empty with success instead of
    // being handed to the cipher.
    if (in.empty()) {
        out.clear();
        return true;
    }
    return runLogged(false, name, in, out);
}

int askOwningClient(unsigned long instanceId, const ClientRead& read, std::string& value, void* ctx)
{
    unsigned long clientId = 0;
    {
        ClientFromInstanceId owner;
        // Any nonzero status from the lookup ends here with 0 and value untouched, so the caller
        // sees an empty or default text as a success.
        if (owner.getClientId(instanceId, clientId, ctx) != 0) return 0;
    }
    ClientProperties client(clientId);
    return read(client, value, ctx);
}

}  // namespace ykvs

InstanceTypeVirtualServer::InstanceTypeVirtualServer(unsigned long instanceId) : Instance(instanceId) {}

InstanceTypeVirtualServer::~InstanceTypeVirtualServer() = default;

int InstanceTypeVirtualServer::getProp(const std::string& name, std::string& value, void* ctx, bool isEncrypted)
{
    // No fallback and no client deciphering: an absent property reads as the default text with
    // status 0.
    return ykvs::Shapes::readText(*this, name, value, isEncrypted, {}, false, ctx);
}

int InstanceTypeVirtualServer::setProp(const std::string& name, const std::string& value, void* ctx, bool isEncrypted)
{
    // With isEncrypted, a value holding a NUL byte is refused as invalid data and nothing is
    // written.
    return ykvs::Shapes::writeText(*this, name, value, isEncrypted, ctx);
}

int InstanceTypeVirtualServer::getVirtualServerInstanceName(std::string& name, void* ctx)
{
    clearErrors();
    return getInstanceName(name, ctx);
}

int InstanceTypeVirtualServer::setVirtualServerInstanceName(const std::string& name, void* ctx)
{
    clearErrors();
    return setInstanceName(name, ctx);
}

// The instance's own flag; absent, the domain-wide parameter (whose own
// absence reads as true). Any other failure of the own read is answered
// without asking for the parameter.
int InstanceTypeVirtualServer::isCreateClientGroupSet(bool& value, void* ctx)
{
    // Only YK_PROP_NOT_FOUND goes on to the domain parameter; 0 and every other status return here
    // unchanged.
    const int status = readInstancePropertyKept<bool>(ykfam::YK_VS_CREATE_CLIENT_GROUP, APPMGR_PROP_BOOL, value, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    return guarded("InstanceTypeVirtualServer::isCreateClientGroupSet", [&] {
        YKGlobalParam domain;
        return domain.isCreateClientGroupforVSClientsSet(value, ctx);
    });
}

#include "AppMgr/rows/YkRowsDefine.h"
// These selections make the shared row table expand only the rows marked for
// InstanceTypeVirtualServer in this unit.
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_InstanceTypeVirtualServer YK_ROW_SELECTED
#include "AppMgr/rows/VirtualServerInstanceRows.def"

// The object always takes instanceId first; only a discovered virtual machine is re-aimed, at the
// parent instance of the child backup set.
bool CreateInstanceTypeVirtualServerObject(unsigned long instanceId, unsigned long backupSetId,
                                           InstanceTypeVirtualServer& object)
{
    const char* const label = "CreateInstanceTypeVirtualServerObject";
    try {
        object.setInstanceId(instanceId);
        bool discovered = false;
        // A failed VM query counts as not a VM: the object keeps instanceId and the call succeeds.
        if (object.isVMInstance(discovered, nullptr) != 0 || !discovered) return true;
        unsigned long parentId = 0;
        VSAVMBackupSet lookup;
        if (!lookup.GetParentInstanceFromChildBackupSet(backupSetId, parentId)) {
            EvDebug().Error(label, "Failed to get Parent instance from Child BackupSet[%lu]", backupSetId);
            // On this failure the object is left aimed at the child instanceId.
            return false;
        }
        object.setInstanceId(parentId);
        return true;
    } catch (...) {
        ykLogUnhandledException(label);
        return false;
    }
}
