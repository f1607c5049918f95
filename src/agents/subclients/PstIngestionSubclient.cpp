// The Exchange Singlor subclient: its mailbox type and its PST ingestion
// records (its rows are defined with the mail family's in
// MailSubclients.cpp).
#include <string>
#include <vector>

#include "AppMgr/MailSubclients.h"
#include "AppMgr/PropBuilder.h"
#include "agents/subclients/SubclientFamilyInternal.h"

namespace {

// The key of a PST ingestion record: its text field 1.
constexpr std::uint32_t kPstRecordTag = 378396531u;
// Paired with kPstRecordTag to address the key field: keyAndText checks with isSet and reads with
// getstring using both tags.
constexpr std::uint32_t kPstKeyTag = 7573409u;
// The two type values that getExchangeSinglorType can report and that the two mailbox checks test
// for; with any other value both checks answer false.
constexpr unsigned long kUserMailboxes = 1;
constexpr unsigned long kJournalMailboxes = 2;

}  // namespace

ExchangeSinglorSubclient::ExchangeSinglorSubclient(unsigned long subclientId)
    : MsExchangeSubclient(subclientId, false)
{
}
ExchangeSinglorSubclient::~ExchangeSinglorSubclient() = default;

int ExchangeSinglorSubclient::isUserMailBoxes(bool& value, void* ctx)
{
    unsigned long type = 0;
    const int status = getExchangeSinglorType(type, ctx);
    // The flag is false whenever reading the type fails, so a caller that ignores the status never
    // sees a stale true; the status goes back unchanged.
    value = status == 0 && type == kUserMailboxes;
    return status;
}

int ExchangeSinglorSubclient::isJournalMailBoxes(bool& value, void* ctx)
{
    unsigned long type = 0;
    const int status = getExchangeSinglorType(type, ctx);
    value = status == 0 && type == kJournalMailboxes;
    return status;
}

// The row named by key is read as text and then unserialized into a fresh record. record is
// assigned only after the whole text has unserialized, so a failure leaves the caller's record as
// it was.
int ExchangeSinglorSubclient::getPstIngestionAssociation(std::string key, Plx::PSTIngestion& record, void* ctx)
{
    std::string text;
    int status = RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(*this, key, APPMGR_PROP_PST_INGESTION,
                                                                           text, std::string(), 0, ctx);
    // A missing row is turned into content-not-found and stored in status_. Other read failures
    // are returned as they are.
    if (status == YK_PROP_NOT_FOUND) return status_ = YK_CONTENT_NOT_FOUND;
    if (status != 0) return status;
    return status_ = guarded("ExchangeSinglorSubclient::getPstIngestionAssociation", [&] {
        Plx::PSTIngestion fresh;
        if (fresh.unserialize(text) != 0) return static_cast<int>(YK_MESSAGE_UNSERIALIZE_FAILED);
        record = fresh;
        return 0;
    });
}

// records is appended to and never cleared. A row that fails to unserialize is skipped, but the
// remaining rows are still added, and the call then ends with the unserialize-failure code.
int ExchangeSinglorSubclient::getAllPstIngestionAssociations(std::vector<Plx::PSTIngestion>& records, void* ctx)
{
    clearErrors();
    return guarded("ExchangeSinglorSubclient::getAllPstIngestionAssociations", [&] {
        PropertiesList list;
        int status = getPropertiesByType(list, APPMGR_PROP_PST_INGESTION, ctx);
        if (status != 0) return status;
        for (const ApplProperty* entry : list) {
            // Null entries are skipped without touching the status.
            if (entry == nullptr) continue;
            Plx::PSTIngestion fresh;
            if (fresh.unserialize(entry->getValueString()) == 0)
                records.push_back(fresh);
            else
                status = YK_MESSAGE_UNSERIALIZE_FAILED;
        }
        return status;
    });
}

// Shared by set and remove. A record that has no key field, has an empty key or fails to serialize
// is refused with the unserialize-failure code before anything is written or removed.
int ExchangeSinglorSubclient::keyAndText(Plx::PSTIngestion& record, std::string& key, std::string& text)
{
    return guarded("ExchangeSinglorSubclient::keyAndText", [&] {
        if (!record.isSet(1, kPstRecordTag, kPstKeyTag)) return static_cast<int>(YK_MESSAGE_UNSERIALIZE_FAILED);
        key = record.getstring(1, 1, kPstRecordTag, kPstKeyTag);
        if (key.empty() || record.serialize(text, false) != 0) return static_cast<int>(YK_MESSAGE_UNSERIALIZE_FAILED);
        return 0;
    });
}

int ExchangeSinglorSubclient::setPstIngestionAssociation(Plx::PSTIngestion& record, void* ctx)
{
    clearErrors();
    std::string key, text;
    if (const int refused = keyAndText(record, key, text)) return refused;
    // The whole serialized record becomes the text of the row named by the record's own key field.
    return RowAccess::set<YkPit::Keep, std::string>(*this, key, APPMGR_PROP_PST_INGESTION, text, ctx);
}

int ExchangeSinglorSubclient::removePstIngestionAssociation(Plx::PSTIngestion& record, void* ctx)
{
    clearErrors();
    std::string key, text;
    // Only the key is used here. The text is still produced by keyAndText, so a record that cannot
    // serialize cannot be removed either.
    if (const int refused = keyAndText(record, key, text)) return refused;
    return RowAccess::remove(*this, key, APPMGR_PROP_PST_INGESTION, ctx);
}
