// The subclient policy: a backup set of its own, created and removed through
// the back end.
#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedBackupSets.h"
#include "BackupSetPropNames.h"
#include "EvDebug.h"

namespace {
const char* const kCreateLabel = "SubclientPolicy::create";
const char* const kNoNameText = "Subclient Policy getting created without name.";
}  // namespace

SubclientPolicy::SubclientPolicy(unsigned long backupSetId) : BackupSet(backupSetId) {}

SubclientPolicy::SubclientPolicy(const std::string& name, int agentType) : BackupSet(0), agentType_(agentType)
{
    clearErrors();
    // The whole name is kept (a NUL byte included), so that create refuses
    // a name it cannot store instead of creating a policy under part of it.
    std::string& own = recordName();
    own = name;
    trimWhiteSpace(own);
}

SubclientPolicy::~SubclientPolicy() = default;

#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_SubclientPolicy YK_ROW_SELECTED
#include "AppMgr/rows/MailboxBackupSetRows.def"

int SubclientPolicy::create(void* ctx)
{
    // A name or GUID that cannot be stored (a NUL byte) is refused before
    // the interface object is fetched: YK_INVALID_DATA, kept as the object's
    // status. Otherwise the interface object is fetched before the name is
    // looked at; an unnamed policy reaches no back-end operation, and its
    // refusal is answered without being kept as the object's status.
    const bool named = !recordName().empty();
    const int status = directQuery(
        kCreateLabel,
        [&](BSInterface& iface) {
            if (!named) return 0;
            return iface.createBackupSet(recordName(), recordId(), 0, 0, recordOrigKRId(), recordGUID(),
                                         errorText(), ctx);
        },
        {&recordName(), named ? &recordGUID() : nullptr});
    if (!named) {
        errorText() = kNoNameText;
        EvEvent ev(kCreateLabel);
        ev.Debug(kCreateLabel, "%s", kNoNameText);
        return YK_SUBCLIENT_POLICY_CREATION_FAILED;
    }
    if (status != 0) return status;
    return setSubclientPolicyPlxType(agentType_, ctx);
}

int SubclientPolicy::remove(void* ctx)
{
    clearErrors();
    const int status = lookup(ctx);
    if (status != 0) return keepStatus(status);
    return directQuery("SubclientPolicy::remove", [&](BSInterface& iface) {
        return iface.deleteBackupSet(getBackupSetId(), errorText(), ctx);
    });
}

int SubclientPolicy::getSubclientPolicyName(std::string& name, void* ctx) { return getBackupSetName(name, ctx); }
