// The Lotus Notes subclients: constructors, the Notes filters, the rule flag
// read and the backfill cutoff date of the archiving subclient, and its
// creation defaults (their rows are defined with the mail family's in
// MailSubclients.cpp).
#include <string>
#include <vector>

#include "AppMgr/MailSubclients.h"
#include "agents/subclients/SubclientFamilyInternal.h"

namespace {

// What the Notes archiving subclient's rule flag reads when it cannot be read.
constexpr unsigned long kNotesRuleFlagFallback = 8192;
// The rule flag its defaults write.
const std::string kNotesDefaultRuleFlag = "8208";

// The Notes filter members of both Notes classes: content list 5.
template <class C>
int notesFilters(C& c, BackupContent& filters, void* ctx)
{
    return c.SubclientConf::getFilters(YK_LOTUSNOTES_EXCL_FILTERS, filters, ctx, true, true, false);
}

}  // namespace

LotusNotesSubclient::LotusNotesSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
LotusNotesSubclient::~LotusNotesSubclient() = default;
LotusNotes6Subclient::LotusNotes6Subclient(unsigned long subclientId) : LotusNotesSubclient(subclientId) {}
LotusNotes6Subclient::~LotusNotes6Subclient() = default;
LotusNotesMVSubclient::LotusNotesMVSubclient(unsigned long subclientId) : MsXchg55MBoxMovariSubclient(subclientId)
{
}
LotusNotesMVSubclient::~LotusNotesMVSubclient() = default;

#define YK_NOTES_FILTERS(Class)                                                                          \
    int Class::getNotesFilters(BackupContent& filters, void* ctx) { return notesFilters(*this, filters, ctx); } \
    int Class::updateNotesFilters(const BackupContent& add, const BackupContent& del, void* ctx)          \
    {                                                                                                    \
        return ApplBackupContent::updateFilters(YK_LOTUSNOTES_EXCL_FILTERS, add, del, ctx, nullptr);      \
    }                                                                                                    \
    int Class::addToNotesFilters(const BackupContent& add, void* ctx)                                    \
    {                                                                                                    \
        return ApplBackupContent::addToFilters(YK_LOTUSNOTES_EXCL_FILTERS, add, ctx, nullptr);            \
    }                                                                                                    \
    int Class::removeFromNotesFilters(const BackupContent& del, void* ctx)                               \
    {                                                                                                    \
        return ApplBackupContent::removeFromFilters(YK_LOTUSNOTES_EXCL_FILTERS, del, ctx, nullptr);       \
    }
YK_NOTES_FILTERS(LotusNotesSubclient)
YK_NOTES_FILTERS(LotusNotesMVSubclient)
#undef YK_NOTES_FILTERS

int LotusNotesMVSubclient::getMVRuleFlag(unsigned long& value, void* ctx)
{
    const int status = RowAccess::get<unsigned long, YkAbsent::Keep, YkHow::Plain>(
        *this, YK_MV_RULE_FLAG, APPMGR_PROP_ULONG, value, 0UL, 0, ctx);
    if (status != 0) value = kNotesRuleFlagFallback;
    return status;
}

int LotusNotesMVSubclient::getBackfillCutoffDate(YKDate& date, void* ctx)
{
    return readDate(YK_NOTES_BACKUP_OPTION_DATE, APPMGR_PROP_ULONG, date, ctx);
}

int LotusNotesMVSubclient::createDefaults(int /*kind*/, std::string& text, void* ctx)
{
    std::vector<DefaultEntry> entries = archivingDefaults();
    for (DefaultEntry& e : entries) {
        if (e.name == YK_USE_SIZE_WATERMARK) e.value = "0";
        if (e.name == YK_MV_RULE_FLAG) e.value = kNotesDefaultRuleFlag;
    }
    return writeDefaults(entries, text, ctx);
}
