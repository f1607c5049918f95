// The mail and groupware subclient classes: constructors, one definition per
// row of AppMgr/rows/MailSubclientRows.def (one call of Subclient::RowAccess
// each) and the Exchange subclient's operations written by hand.
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/ComponentLookup.h"
#include "AppMgr/MailSubclients.h"
#include "AppMgr/SubclientInterface.h"
#include "CWyLibrary.h"
#include "EvDebug.h"
#include "agents/subclients/SubclientFamilyInternal.h"

namespace {

// Bits of "DAG Backup Copy option".
constexpr int kDagActiveCopy = 1;
constexpr int kDagPassiveCopy = 2;
constexpr int kDagLastActivationPreference = 4;
// The component property that holds the mailbox GUIDs of PST ingestion.
constexpr unsigned long kPstMailboxGuidsProp = 2300;
// Messages of the default quota warning texts.
constexpr unsigned long kQuotaNearSubjectMsg = 0x1C000159;
constexpr unsigned long kQuotaNearBodyMsg = 0x1C00015A;
constexpr unsigned long kQuotaOverSubjectMsg = 0x1C00015B;
constexpr unsigned long kQuotaOverBodyMsg = 0x1C00015C;

const std::string kBackupLevel = "Backup Level";
// This row is read and written only on the default subclient; see isAutoAddNewMailBoxToDefault.
const std::string kAutoAdd = "Auto Add New Mailbox to Default SubClient";
const std::string kEventCheckTime = "Last Exchange Event Check Time";
const std::string kAssociatedStores = "Associated Stores";
const std::string kAssociatedActiveDirs = "Associated ActiveDirs";
const std::string kWildcardExpression = "Associated Wildcard Expression";

}  // namespace

// ---------------------------------------------------------------- classes

MsExchangeSubclient::MsExchangeSubclient(unsigned long subclientId, bool likeArchiving)
    : MsSqlSubclient(subclientId), likeArchiving_(likeArchiving)
{
}
MsExchangeSubclient::~MsExchangeSubclient() = default;

// __VA_ARGS__ is pasted straight after subclientId, so an extra constructor argument is written as
// an empty item followed by the value. For example, (Class, Base, , false) expands to
// Base(subclientId , false).
#define YK_MAIL_CLASS(Class, Base, ...)                                       \
    Class::Class(unsigned long subclientId) : Base(subclientId __VA_ARGS__) {} \
    Class::~Class() = default;
// MsExchange2000Subclient and MSExchangeMBoxPubFolderSubclient pass likeArchiving false. The
// classes below them take that value through their bases.
YK_MAIL_CLASS(MsExchange2000Subclient, MsExchangeSubclient, , false)
YK_MAIL_CLASS(TitaniumSubclient, MsExchange2000Subclient)
YK_MAIL_CLASS(MSExchangeMBoxPubFolderSubclient, MsExchangeSubclient, , false)
YK_MAIL_CLASS(MSXchg2KMBoxPubFolderSubclient, MSExchangeMBoxPubFolderSubclient)
YK_MAIL_CLASS(TitaniumMBoxPubFolderSubclient, MSXchg2KMBoxPubFolderSubclient)
#undef YK_MAIL_CLASS

// ---------------------------------------------------------------- table rows

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/MailSubclientRows.def"

// ---------------------------------------------------------------- backup options

int MsExchangeSubclient::setBackupLevel(int level, void* ctx)
{
    // Only the levels 1, 2 and 4 are stored; 0, 3 or any other value is refused before anything is
    // written.
    if (level != 1 && level != 2 && level != 4) return RowAccess::refuseInvalidData(*this);
    return RowAccess::set<YkPit::Keep, int>(*this, kBackupLevel, APPMGR_PROP_INT, level, ctx);
}

// Each DAG reader tests one bit of the shared option row. With the option at 5, active (1) and
// last-activation-preference (4) read true and passive (2) reads false. An absent row gives
// absentValue with status 0, and any other failure gives false with that status.
int MsExchangeSubclient::readDagBit(int bit, bool absentValue, bool& value, void* ctx)
{
    int option = 0;
    const int status = RowAccess::get<int, YkAbsent::Keep, YkHow::Plain>(*this, YK_EXCH_DAG_BACKUP_COPY_OPTION,
                                                                         APPMGR_PROP_INT, option, 0, 0, ctx);
    if (status == 0)
        value = (option & bit) != 0;
    else if (status == YK_PROP_NOT_FOUND)
        value = absentValue;
    else
        value = false;
    return status_ = status == YK_PROP_NOT_FOUND ? 0 : status;
}

int MsExchangeSubclient::isDAGBackupFromActiveCopy(bool& value, void* ctx)
{
    // Active copy is the only DAG bit that reads true when no option is stored.
    return readDagBit(kDagActiveCopy, true, value, ctx);
}
int MsExchangeSubclient::isDAGBackupFromPassiveCopySet(bool& value, void* ctx)
{
    return readDagBit(kDagPassiveCopy, false, value, ctx);
}
int MsExchangeSubclient::isDAGUseLastActivationPreferenceSet(bool& value, void* ctx)
{
    return readDagBit(kDagLastActivationPreference, false, value, ctx);
}

// When isDefault is false, value is false and the status of the default check is returned. On the
// default subclient, an absent row reads !likeArchiving_: true for the backup classes and false
// for the archiving ones.
int MsExchangeSubclient::isAutoAddNewMailBoxToDefault(bool& value, void* ctx)
{
    clearErrors();
    bool isDefault = false;
    const int status = isDefaultSubclient(isDefault, ctx);
    if (!isDefault) {
        value = false;
        return status_ = status;
    }
    return RowAccess::get<bool, YkAbsent::Default, YkHow::Plain>(*this, kAutoAdd, APPMGR_PROP_BOOL, value,
                                                                 !likeArchiving_, 0, ctx);
}

// A non-default subclient writes nothing and returns the status of the default check.
int MsExchangeSubclient::setAutoAddNewMailBoxToDefault(bool value, void* ctx)
{
    clearErrors();
    bool isDefault = false;
    const int status = isDefaultSubclient(isDefault, ctx);
    if (!isDefault) return status_ = status;
    return RowAccess::set<YkPit::Keep, bool>(*this, kAutoAdd, APPMGR_PROP_BOOL, value, ctx);
}

// Any failure yields the date of 0 seconds together with the failing status. The seconds are
// narrowed to long before the YKDate is built.
int MsExchangeSubclient::readDate(const std::string& name, int code, YKDate& date, void* ctx)
{
    long long seconds = 0;
    const int status =
        RowAccess::get<long long, YkAbsent::Default, YkHow::Plain>(*this, name, code, seconds, 0LL, 0, ctx);
    if (status != 0) seconds = 0;
    date = YKDate(static_cast<long>(seconds));
    return status;
}

int MsExchangeSubclient::getLastExchangeEventCheckTime(YKDate& value, void* ctx)
{
    return readDate(kEventCheckTime, APPMGR_PROP_UINT, value, ctx);
}

// The time is stored as Unix seconds under the same UINT type code that the getter reads.
int MsExchangeSubclient::setLastExchangeEventCheckTime(const YKDate& value, void* ctx)
{
    const long long seconds = value.toUnixTime();
    return RowAccess::set<YkPit::Keep, long long>(*this, kEventCheckTime, APPMGR_PROP_UINT, seconds, ctx);
}

// name is the row itself, so each store has its own size row; the absent default is 0.
int MsExchangeSubclient::getStoreSize(std::string name, unsigned long long& size, void* ctx)
{
    return RowAccess::get<unsigned long long, YkAbsent::Default, YkHow::Plain>(*this, name, APPMGR_PROP_INT64,
                                                                               size, 0ULL, 0, ctx);
}

int MsExchangeSubclient::getActiveDirectorySize(std::string name, unsigned long& size, void* ctx)
{
    return RowAccess::get<unsigned long, YkAbsent::Default, YkHow::Plain>(*this, name, APPMGR_PROP_INT, size, 0UL,
                                                                          0, ctx);
}

// ---------------------------------------------------------------- lists

// Appends the stored items (decoded) to the caller's list; absent adds
// nothing with status 0.
int MsExchangeSubclient::readList(const std::string& name, std::list<std::string>& items, void* ctx)
{
    std::string text;
    const int status = RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(*this, name, APPMGR_PROP_STRING,
                                                                                 text, std::string(), 0, ctx);
    if (status == YK_PROP_NOT_FOUND) return status_ = 0;
    if (status != 0) return status;
    std::vector<std::string> decoded;
    // decodeStringList reverses the encodeStringList that writeList applies.
    decodeStringList(text, decoded);
    items.insert(items.end(), decoded.begin(), decoded.end());
    return 0;
}

int MsExchangeSubclient::writeList(const std::string& name, const std::list<std::string>& items, void* ctx)
{
    // The list is copied into a vector because the encoder takes a vector.
    const std::string text = encodeStringList(std::vector<std::string>(items.begin(), items.end()));
    return RowAccess::set<YkPit::Keep, std::string>(*this, name, APPMGR_PROP_STRING, text, ctx);
}

int MsExchangeSubclient::getStoreAssociations(std::list<std::string>& stores, void* ctx)
{
    return readList(kAssociatedStores, stores, ctx);
}
int MsExchangeSubclient::getActiveDirectoryAssociations(std::list<std::string>& directories, void* ctx)
{
    return readList(kAssociatedActiveDirs, directories, ctx);
}
int MsExchangeSubclient::getWilcardExpAssociation(std::list<std::string>& expressions, void* ctx)
{
    return readList(kWildcardExpression, expressions, ctx);
}
int MsExchangeSubclient::SetWilcardExpAssociation(const std::list<std::string>& expressions, void* ctx)
{
    return writeList(kWildcardExpression, expressions, ctx);
}
int MsExchangeSubclient::getFoldersToMigrateList(std::list<std::string>& folders, void* ctx)
{
    // Only this getter empties the caller's list first; every other list getter here appends to
    // whatever the caller passed.
    folders.clear();
    return readList(YK_MB_MIGRATE_FOLDER_LIST, folders, ctx);
}
int MsExchangeSubclient::setFoldersToMigrateList(std::list<std::string> folders, void* ctx)
{
    return writeList(YK_MB_MIGRATE_FOLDER_LIST, folders, ctx);
}
int MsExchangeSubclient::getFoldersToExcludeList(std::list<std::string>& folders, void* ctx)
{
    return readList(YK_MB_EXCLUDE_FOLDER_LIST, folders, ctx);
}
int MsExchangeSubclient::setFoldersToExcludeList(std::list<std::string> folders, void* ctx)
{
    return writeList(YK_MB_EXCLUDE_FOLDER_LIST, folders, ctx);
}

// The associations go straight to the back end; the record's looked-up state
// is left alone, so that a later update still sends the stored record.
int MsExchangeSubclient::writeAssociations(bool stores, const std::list<std::string>& names, void* ctx)
{
    clearErrors();
    return scCall(YK_ACCESS_WRITE, stores ? "MsExchangeSubclient::setStoreAssociations"
                                          : "MsExchangeSubclient::setActiveDirectoryAssociations")
        .directRoad()
        .sendsEach(names)
        .run([&](SCInterface& sc) {
            // One lambda serves both setters: the stores flag picks the interface call as well as
            // the name passed to scCall.
            return stores ? sc.writeStoreAssociations(subclientId_, names, errorText_, ctx)
                          : sc.writeActiveDirectoryAssociations(subclientId_, names, errorText_, ctx);
        });
}

int MsExchangeSubclient::setStoreAssociations(const std::list<std::string>& stores, void* ctx)
{
    return writeAssociations(true, stores, ctx);
}
int MsExchangeSubclient::setActiveDirectoryAssociations(const std::list<std::string>& directories, void* ctx)
{
    return writeAssociations(false, directories, ctx);
}

// ---------------------------------------------------------------- filters

int MsExchangeSubclient::getExchangeFilters(BackupContent& filters, void* ctx)
{
    // Same getFilters flags as the Notes filters; only the content list differs.
    return SubclientConf::getFilters(YK_EXCHANGE_EXCL_FILTERS, filters, ctx, true, true, false);
}
int MsExchangeSubclient::updateExchangeFilters(const BackupContent& add, const BackupContent& del, void* ctx)
{
    return ApplBackupContent::updateFilters(YK_EXCHANGE_EXCL_FILTERS, add, del, ctx, nullptr);
}
int MsExchangeSubclient::addToExchangeFilters(const BackupContent& add, void* ctx)
{
    return ApplBackupContent::addToFilters(YK_EXCHANGE_EXCL_FILTERS, add, ctx, nullptr);
}
int MsExchangeSubclient::removeFromExchangeFilters(const BackupContent& del, void* ctx)
{
    return ApplBackupContent::removeFromFilters(YK_EXCHANGE_EXCL_FILTERS, del, ctx, nullptr);
}

// ---------------------------------------------------------------- quota texts and PST mailboxes

int MsExchangeSubclient::readQuotaText(const std::string& name, unsigned long messageId, std::string& text,
                                       void* ctx)
{
    // A row that is found is returned as stored, and a read error is returned with its status.
    // Only an absent row falls back to the localized default.
    const int status =
        RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(*this, name, APPMGR_PROP_STRING, text,
                                                                  std::string(), 0, ctx);
    if (status != YK_PROP_NOT_FOUND) return status;
    // If the message library cannot be used, the text becomes one of GetLocalizedMessageRaw's
    // fixed English sentences, still with status 0.
    text = GetLocalizedMessageRaw(messageId, 0);
    return status_ = 0;
}

int MsExchangeSubclient::getQuotaNearWarningSubject(std::string& text, void* ctx)
{
    return readQuotaText(YK_EXMB_QUOTA_NEAR_SUBJECT, kQuotaNearSubjectMsg, text, ctx);
}
int MsExchangeSubclient::getQuotaNearWarningBody(std::string& text, void* ctx)
{
    return readQuotaText(YK_EXMB_QUOTA_NEAR_BODY, kQuotaNearBodyMsg, text, ctx);
}
int MsExchangeSubclient::getQuotaOverWarningSubject(std::string& text, void* ctx)
{
    return readQuotaText(YK_EXMB_QUOTA_OVER_SUBJECT, kQuotaOverSubjectMsg, text, ctx);
}
int MsExchangeSubclient::getQuotaOverWarningBody(std::string& text, void* ctx)
{
    return readQuotaText(YK_EXMB_QUOTA_OVER_BODY, kQuotaOverBodyMsg, text, ctx);
}

int MsExchangeSubclient::setPSTMailboxGuids(std::string& guids, void* ctx)
{
    return guarded("MsExchangeSubclient::setPSTMailboxGuids", [&] {
        // componentId starts at 0; the lookup finds the target by COMPONENT_TYPE_SUBCLIENT and
        // subclientId_.
        ComponentLookup lookup;
        lookup.setPreservePIT(false);
        unsigned long componentId = 0;
        return lookup.setComponentProp(componentId, kPstMailboxGuidsProp, COMPONENT_TYPE_SUBCLIENT, subclientId_,
                                       APPMGR_PROP_STRING, 0, 0, guids, errorText_, true, ctx);
    });
}

// Loads the library on every call, looks up EvGetTextRaw and calls it with the message id and
// locale. Every failure returns a fixed English sentence instead of an error code, so callers
// always get some text.
std::string MsExchangeSubclient::GetLocalizedMessageRaw(unsigned long messageId, unsigned long localeId)
{
    typedef const char* (*GetTextRaw)(unsigned int, int);
    CWyLibrary library(true);
    if (library.Load(CWyLibrary::GetLibraryNameForName("YkLib"), true).IsError())
        return "Unable to load library for locale messages";
    void* entry = nullptr;
    if (library.GetAddress("EvGetTextRaw", &entry).IsError() || entry == nullptr)
        return "Unable to get process address for locale messages";
    // A localeId of 0 means the current event locale.
    if (localeId == 0) localeId = EvEvent::getLocaleId();
    const char* text =
        reinterpret_cast<GetTextRaw>(entry)(static_cast<unsigned int>(messageId), static_cast<int>(localeId));
    if (text == nullptr) return "Unable to get localized message";
    // The text is copied into the returned string before library goes out of scope.
    return text;
}

// All entries go into one property list and one setProperties call. The guard is named
// createDefaults for every caller, and text receives errorText_ whatever the status.
int MsExchangeSubclient::writeDefaults(const std::vector<DefaultEntry>& entries, std::string& text, void* ctx)
{
    clearErrors();
    const int status = guarded("MsExchangeSubclient::createDefaults", [&] {
        PropertiesList list;
        for (const DefaultEntry& e : entries) list.addToPropList(e.name, e.type, e.value, 0);
        return setProperties(list, ctx, nullptr);
    });
    text = errorText_;
    return status;
}
