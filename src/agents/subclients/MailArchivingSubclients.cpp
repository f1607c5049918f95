// The mailbox archiving subclients and the mail archiver: constructors, the
// attachment filters, the archiver rules and the creation defaults (their
// rows are defined with the mail family's in MailSubclients.cpp).
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/MailSubclients.h"
#include "agents/subclients/SubclientFamilyInternal.h"

namespace {

// The content lists of the included and the excluded attachments.
constexpr int kIncludedAttachments = 11;
// The Inc methods generated below work on list 11 and the Exc methods on list 12, so swapping
// these two constants would make each method read and write the other's attachments.
constexpr int kExcludedAttachments = 12;
// The stub retention default: the low 32 bits set.
const std::string kStubRetentionDefault = "4294967295";
// Every default carries its value as text beside its type code, so a boolean default is written as
// the text "0" or "1".
const std::string kFalse = "0";
const std::string kTrue = "1";

}  // namespace

// Passes true as likeArchiving. On a default subclient with no stored row,
// isAutoAddNewMailBoxToDefault then reads false for this class and for every archiving class built
// on it below.
MsXchg55MBoxMovariSubclient::MsXchg55MBoxMovariSubclient(unsigned long subclientId)
    : MsExchangeSubclient(subclientId, true)
{
}
MsXchg55MBoxMovariSubclient::~MsXchg55MBoxMovariSubclient() = default;
MsXchg2KMBoxMovariSubclient::MsXchg2KMBoxMovariSubclient(unsigned long subclientId)
    : MsXchg55MBoxMovariSubclient(subclientId)
{
}
MsXchg2KMBoxMovariSubclient::~MsXchg2KMBoxMovariSubclient() = default;
// Titanium, the public-folder archiving class and the archiver all derive from
// MsXchg2KMBoxMovariSubclient, so each of them also reaches MsExchangeSubclient with likeArchiving
// true.
TitaniumMBoxMovariSubclient::TitaniumMBoxMovariSubclient(unsigned long subclientId)
    : MsXchg2KMBoxMovariSubclient(subclientId)
{
}
TitaniumMBoxMovariSubclient::~TitaniumMBoxMovariSubclient() = default;
MSExchangePubFolderMVSubclient::MSExchangePubFolderMVSubclient(unsigned long subclientId)
    : MsXchg2KMBoxMovariSubclient(subclientId)
{
}
MSExchangePubFolderMVSubclient::~MSExchangePubFolderMVSubclient() = default;
// forExchangeMailbox_ starts false, so createDefaults adds the short two-entry tail unless the
// flag has been set true before that call.
MsXchgArchiverSubclient::MsXchgArchiverSubclient(unsigned long subclientId)
    : MsXchg2KMBoxMovariSubclient(subclientId), forExchangeMailbox_(false)
{
}
MsXchgArchiverSubclient::~MsXchgArchiverSubclient() = default;

// ---------------------------------------------------------------- attachment filters

#define YK_MAIL_ATTACHMENT_FILTERS(Kind, list)                                                                 \
    int MsXchg55MBoxMovariSubclient::get##Kind##AttachmentsFilter(BackupContent& items, void* ctx)               \
    {                                                                                                         \
        return ApplBackupContent::getFiles(list, items, ctx);                                                 \
    }                                                                                                         \
    int MsXchg55MBoxMovariSubclient::update##Kind##AttachmentsFilter(const BackupContent& add,                 \
                                                                     const BackupContent& del, void* ctx)     \
    {                                                                                                         \
        return ApplBackupContent::updateFiles(list, add, del, ctx, nullptr);                                  \
    }                                                                                                         \
    int MsXchg55MBoxMovariSubclient::addTo##Kind##AttachmentsFilter(const BackupContent& add, void* ctx)       \
    {                                                                                                         \
        return ApplBackupContent::addToFiles(list, add, ctx, nullptr);                                        \
    }                                                                                                         \
    int MsXchg55MBoxMovariSubclient::removeFrom##Kind##AttachmentsFilter(const BackupContent& del, void* ctx)  \
    {                                                                                                         \
        return ApplBackupContent::removeFromFiles(list, del, ctx, nullptr);                                   \
    }
// Each line defines four MsXchg55MBoxMovariSubclient methods (get, update, addTo and removeFrom)
// that pass the list number to ApplBackupContent's file calls. For example,
// addToIncAttachmentsFilter adds to list 11. They use the Files calls, not the Filters calls that
// the Notes and Exchange exclusion filters use.
YK_MAIL_ATTACHMENT_FILTERS(Inc, kIncludedAttachments)
YK_MAIL_ATTACHMENT_FILTERS(Exc, kExcludedAttachments)
#undef YK_MAIL_ATTACHMENT_FILTERS

// ---------------------------------------------------------------- defaults

std::vector<MsExchangeSubclient::DefaultEntry> MsXchg55MBoxMovariSubclient::archivingDefaults()
{
    // writeDefaults adds these entries in vector order. The archiver and the Notes archiving
    // subclient start from this table and change entries by name, so renaming a row here changes
    // their defaults as well.
    return {
        {YK_LOW_DISK_SPACE_WATERMARK, APPMGR_PROP_ULONG, "50"},
        {YK_HIGH_DISK_SPACE_WATERMARK, APPMGR_PROP_ULONG, "50"},
        {YK_USE_DISK_SPACE_WATERMARK, APPMGR_PROP_BOOL, kTrue},
        {YK_LOW_SIZE_WATERMARK, APPMGR_PROP_ULONG, "40"},
        {YK_HIGH_SIZE_WATERMARK, APPMGR_PROP_ULONG, "60"},
        {YK_USE_SIZE_WATERMARK, APPMGR_PROP_BOOL, kTrue},
        {YK_MB_ARCHIVAL_TIME, APPMGR_PROP_ULONG, "30"},
        {YK_MIN_MSG_SIZE, APPMGR_PROP_ULONG, "1024"},
        {YK_STUB_RETENTION_TIME, APPMGR_PROP_ULONG, kStubRetentionDefault},
        {YK_NEW_IDX_CYCLE, APPMGR_PROP_ULONG, "100"},
        {YK_ARCHIVAL_CYCLE_NUM, APPMGR_PROP_ULONG, "0"},
        {YK_LEAVE_BODY_WITH_STUB, APPMGR_PROP_BOOL, kFalse},
        {YK_PST_LOCATION, APPMGR_PROP_STRING, ""},
        {YK_MV_RULE_FLAG, APPMGR_PROP_ULONG, "16"},
        {YK_DONT_MIGRATE_UNREAD, APPMGR_PROP_BOOL, kFalse},
        {YK_PST_SPECIFIC_FOLDER, APPMGR_PROP_STRING, ""},
    };
}

// The kind argument is unused: the same table is written whatever kind is asked for.
int MsXchg55MBoxMovariSubclient::createDefaults(int /*kind*/, std::string& text, void* ctx)
{
    return writeDefaults(archivingDefaults(), text, ctx);
}

int MsXchgArchiverSubclient::createDefaults(int /*kind*/, std::string& text, void* ctx)
{
    // The mailbox archiving defaults up to the archival cycle, a new index
    // every 300 cycles, then the PST location and the rule flag.
    std::vector<DefaultEntry> entries;
    // Of the 16 base entries, this keeps 13 and drops leave-body, don't-migrate-unread and
    // PST-specific-folder. The new-index cycle goes from "100" to "300", and every other kept
    // entry, the rule flag of "16" among them, keeps its base value and position.
    for (const DefaultEntry& e : archivingDefaults())
        if (e.name != YK_LEAVE_BODY_WITH_STUB && e.name != YK_DONT_MIGRATE_UNREAD && e.name != YK_PST_SPECIFIC_FOLDER)
            entries.push_back(e.name == YK_NEW_IDX_CYCLE ? DefaultEntry{e.name, e.type, "300"} : e);
    // True appends ten entries: the body kept with the stub, rule flag "8", then the file-size,
    // age, disk-space, archive-rule and expiration settings.
    if (forExchangeMailbox_) {
        entries.insert(entries.end(), {
                                          {YK_LEAVE_BODY_WITH_STUB, APPMGR_PROP_BOOL, kTrue},
                                          {YK_MV_RULE_FLAG, APPMGR_PROP_ULONG, "8"},
                                          {"Recall Link Body", APPMGR_PROP_BOOL, kTrue},
                                          {"Minimum File Size", APPMGR_PROP_ULONG, "1024"},
                                          {"Num of Days Old", APPMGR_PROP_ULONG, "90"},
                                          {"Num of Days Old Modified", APPMGR_PROP_ULONG, "90"},
                                          {"Percent Disk Space Free", APPMGR_PROP_UINT, "80"},
                                          {"Low Percent Disk Space Free", APPMGR_PROP_UINT, "50"},
                                          {YK_EXCHANGE_ARCH_RULES, APPMGR_PROP_STRING, YK_DEFAULT_EXCHANGE_ARCH_RULES},
                                          {"Days to keep items past their expiration", APPMGR_PROP_INT, "-1"},
                                      });
    } else {
        // False appends only leave-body "0" and rule flag "16" after the 13 kept entries.
        entries.insert(entries.end(), {
                                          {YK_LEAVE_BODY_WITH_STUB, APPMGR_PROP_BOOL, kFalse},
                                          {YK_MV_RULE_FLAG, APPMGR_PROP_ULONG, "16"},
                                      });
    }
    // text receives the error text that the property write leaves behind, whatever the status.
    return writeDefaults(entries, text, ctx);
}

// ---------------------------------------------------------------- archiver rules

int MsXchgArchiverSubclient::setArchiverRules(std::vector<std::string> rules, void* ctx)
{
    // A class holding the separator would come back as two classes.
    for (const std::string& rule : rules)
        if (rule.find(' ') != std::string::npos) return RowAccess::refuseInvalidData(*this);
    // Joins the rules with single blanks and adds no blank at either end: {"a","b"} stores "a b",
    // and an empty vector stores the empty text.
    std::string joined;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (i != 0) joined += ' ';
        joined += rules[i];
    }
    return RowAccess::set<YkPit::Keep, std::string>(*this, YK_EXCHANGE_ARCH_RULES, APPMGR_PROP_STRING, joined, ctx);
}

// When the row is found, rules is replaced whole. When it is absent, rules is left as the caller
// passed it and the call returns 0.
int MsXchgArchiverSubclient::getArchiverRules(std::vector<std::string>& rules, void* ctx)
{
    std::string text;
    const int status = RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(
        *this, YK_EXCHANGE_ARCH_RULES, APPMGR_PROP_STRING, text, std::string(), 0, ctx);
    // An absent row is not an error here: status_ is reset so that the reported state shows
    // success.
    if (status == YK_PROP_NOT_FOUND) return status_ = 0;
    if (status != 0) return status;
    // The text is split on the same blank that setArchiverRules joins with, so a stored "a b"
    // reads back as {"a","b"}.
    StringParser parser(text, ' ');
    rules = parser.getComponents(0);
    return 0;
}
