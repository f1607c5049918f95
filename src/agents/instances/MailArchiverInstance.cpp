// The mail archiver instance: its target mailboxes, one property of type
// code 111 each, named "Target Mailboxes <i>".
#include <unordered_set>

#include "AppMgr/MailInstances.h"

#include "agents/instances/MailKeys.h"

YK_LITERAL_KEY(YK_TARGET_MAILBOXES, "Target Mailboxes")

namespace {

// Whether a property belongs to the target-mailbox list: its name contains
// "Target Mailboxes", letter case counting.
bool isTargetMailbox(const ApplProperty& record)
{
    return record.getNameString().find(ykfam::YK_TARGET_MAILBOXES) != std::string::npos;
}

}  // namespace

MsXchgArchiverInstance::MsXchgArchiverInstance(unsigned long instanceId) : MsExchangeMBoxInstance(instanceId) {}

MsXchgArchiverInstance::~MsXchgArchiverInstance() = default;

int MsXchgArchiverInstance::getTargetMailboxs(std::list<std::string>& mailboxes, void* ctx)
{
    clearErrors();
    return guarded("MsXchgArchiverInstance::getTargetMailboxs", [&] {
        // An instance without any property (load 100) holds no mailbox: an
        // empty list, as the setter reads it.
        const int status = initProperties(ctx);
        if (status != 0 && status != YK_DB_NODATA) return status;
        std::list<std::string> found;
        for (const ApplProperty* record : getPropCache())
            if (record != nullptr && isTargetMailbox(*record)) found.push_back(record->getValueString());
        mailboxes.splice(mailboxes.end(), found);
        return 0;
    });
}

int MsXchgArchiverInstance::setTargetMailboxs(const std::list<std::string>& mailboxes, void* ctx)
{
    clearErrors();
    return guarded("MsXchgArchiverInstance::setTargetMailboxs", [&] {
        const int loaded = initProperties(ctx);
        if (loaded != 0 && loaded != YK_DB_NODATA) return loaded;

        PropertiesList written;
        std::unordered_set<std::string> names;
        long index = 0;
        std::string number;
        for (const std::string& mailbox : mailboxes) {
            BasicConversion::toString(index++, number);
            std::string name = ykfam::YK_TARGET_MAILBOXES + ' ' + number;
            written.addToPropList(name, APPMGR_PROP_EXCHANGE_MBOX, mailbox, 0);
            names.insert(std::move(name));
        }
        // The stored mailboxes the new list does not overwrite, taken before
        // the write (which may drop the cache).
        PropertiesList stale;
        for (const ApplProperty* record : getPropCache())
            if (record != nullptr && isTargetMailbox(*record) && names.count(record->getNameString()) == 0)
                stale.addToPropList(record->getNameString(), APPMGR_PROP_EXCHANGE_MBOX, "", 0);

        int status = setProperties(written, ctx, nullptr);
        if (status != 0 || stale.begin() == stale.end()) return status;
        return removeProperties(stale, ctx, nullptr);
    });
}
