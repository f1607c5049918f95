// The content-bearing subclient: content load and write, filter expansion
// and its own settings.
#include "AppMgr/SubclientConf.h"

#include <cstdlib>
#include <map>
#include <set>
#include <strings.h>

#include "AppMgr/SubclientDerivedPropNames.h"
#include "AppMgr/SubclientMessages.h"
#include "AppMgr/utilities.h"
#include "AppMgr/ykGlobalParam.h"
#include "EvDebug.h"
#include "FXString.h"
#include "QMMessageBase.h"
#include "XMLDecoder.h"
#include "entities/PropertyEntity.h"
#include "entities/SubclientRowAccess.h"
#include "foundation/LogMask.h"
#include "AppMgr/rows/YkRowsDefine.h"

// ---------------------------------------------------------------- names

#define YK_PROPNAME_SHARED(id, literal) static const std::string id = literal;
// The names listed in SubclientConfPropNames.def become strings private to this unit.
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#include "names/SubclientConfPropNames.def"

namespace {

// Messages of the platform's message library read here.
// (the file-type answer is App::FileTypesAndExtensionsResp, AppMgr/SubclientMessages.h)
namespace msg {
// Declares the SharePoint database list message. Its last number equals kSpDatabaseListTag, which
// is the tag used to read it below.
QM_MESSAGE_CLASS(IdxMetadata, SharePoint_DatabaseList, 101, 44, 1694498860)
}  // namespace msg

constexpr std::uint32_t kSpDatabaseListTag = 1694498860;
// Field numbers of the list and of each database entry, as passed to isSet, getlistobject and
// getstring.
constexpr std::uint32_t kSpDbInfoTag = 1694498861;  // IdxMetadata::SharePoint_DBInfo (101, 45)
constexpr std::uint32_t kSpDatabasesField = 1;
constexpr std::uint32_t kSpDirectoryField = 4;
constexpr std::uint32_t kSpDatabaseField = 5;
constexpr std::uint32_t kSpServerField = 6;

// Put in errorText_ when updateContent refuses a deleted or uninstalled subclient.
const char* const kUnavailableText =
    "Subclient logically uninstalled OR deleted, hence not available for modifications.";

// File-type names compare without regard to case.
struct LessNoCase {
    // strcasecmp ordering makes "PDF" and "pdf" the same key, both in the file-type map and in the
    // set of groups already expanded.
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// "*.ext" with a plain extension becomes the marker form "<MR>ext".
std::string OptimizePattern(const std::string& pattern)
{
    // For example, "*.doc" becomes "<MR>doc". "*.d?c" is kept, because a wildcard, bracket or
    // slash after the prefix keeps the pattern as it is.
    if (FXString::MatchLeft(pattern, "*.") && pattern.find_first_of("*?[/\\", 2) == std::string::npos)
        return "<MR>" + pattern.substr(2);
    return pattern;
}

// A file-type group item: \%Name% or /%Name% (at least three characters).
bool groupName(const std::string& item, std::string& name)
{
    // For example, "\%Documents%" yields "Documents". The shortest accepted item, "/%%", yields an
    // empty name.
    if (item.size() < 3 || (item[0] != '\\' && item[0] != '/') || item[1] != '%' || item.back() != '%') return false;
    name = item.substr(2, item.size() - 3);
    return true;
}

// Level -1 is written whenever a log writer exists; other levels also need a debug level above 4.
bool logWriterAt(int level) { return g_ptrLogWriter && (level < 0 || EvDebug::getDebugLevel() > 4); }

}  // namespace

// ---------------------------------------------------------------- construction

SubclientConf::SubclientConf(unsigned long subclientId)
    : PropCallBack(), ApplProperties(), ApplBackupContent(), ContentCallBack(), Subclient(subclientId)
{
}

// The record fields and lookedUp_ come over through Subclient(other), so the copy does not look
// the record up again.
SubclientConf::SubclientConf(const SubclientConf& other)
    : PropCallBack(), ApplProperties(), ApplBackupContent(), ContentCallBack(), Subclient(other)
{
    // Both caches of a copy start empty and not loaded.
    clearProperties();
    resetPropsInitialized();
}

// The bases release their own caches.
SubclientConf::~SubclientConf() = default;

SubclientConf& SubclientConf::operator=(const SubclientConf& other)
{
    // Only the Subclient part is assigned here.
    if (this != &other) Subclient::operator=(other);
    return *this;
}

// Loading everything for this class means loading content, with loadFlagA true and loadFlagB
// false.
int SubclientConf::initAll(void* ctx) { return initContent(ctx, true, false); }

// Clearing the content mark makes the next initContent reload. Subclient's setSubclientId and
// reference-time setters call this.
void SubclientConf::resetAll() { resetContentInitialized(); }

void SubclientConf::initContentCallback(unsigned long contentType, const std::string& text)
{
    // The back end calls this once for each content item during loadSubclientContent; the item is
    // appended to the cache slot of its type.
    addToContentCache(static_cast<int>(contentType), text);
}

void SubclientConf::SetCaseSensitive(bool caseSensitive)
{
    // This setting decides how updateContent compares a new list with the stored one.
    if (caseSensitive)
        setContentCaseSensitive();
    else
        setContentCaseInsensitive();
}

void SubclientConf::emptyContentCache()
{
    // The range is inclusive at both ends, so every type slot is cleared.
    for (int type = YK_CONTENT_MIN_INDEX; type <= YK_CONTENT_MAX_INDEX; ++type) clearContentCache(type);
}

// ---------------------------------------------------------------- content

int SubclientConf::initContent(void* ctx, bool loadFlagA, bool loadFlagB)
{
    // Loaded content is not fetched again; status_ is returned as it is.
    clearErrors();
    if (isContentInitialized()) return status_;
    // Items are appended through initContentCallback, so the cache is emptied before loading.
    emptyContentCache();
    const long seconds = refSeconds();
    // A repeat after YK_APPMGR_LQSDB_NET_FALLBACK starts from empty lists, so
    // entries the failed attempt delivered are not held twice.
    return scCall(YK_ACCESS_READ, "SubclientConf::initContent")
        .repeatOnFallback([this] { emptyContentCache(); })
        .run([&](SCInterface& sc) {
            int status = sc.loadSubclientContent(subclientId_, seconds, errorText_,
                                                 static_cast<ContentCallBack*>(this), ctx, loadFlagA, 0, loadFlagB);
            // The mark is set only on success, so a failed load is retried by the next call.
            if (status == 0) setContentInitialized();
            return status;
        });
}

int SubclientConf::updateContent(unsigned int type, const BackupContent& add, const BackupContent& del, bool full,
                                 void* ctx, int* errs)
{
    // The list an add or remove form handed over, passed straight here as a
    // full update by that form's call: only what that form asked for is sent.
    int formStatus = 0;
    // When sendFormChanges takes the request, it is sent again as a non-full update for the chosen
    // items, and its status is returned without the steps below.
    if (full && sendFormChanges(type, add, del,
                                [&](const BackupContent& a, const BackupContent& d) {
                                    return SubclientConf::updateContent(type, a, d, false, ctx, errs);
                                },
                                formStatus))
        return formStatus;
    static const char* const label = "SubclientConf::updateContent";
    clearErrors();
    // ykentity::acceptContent screens the lists first; when it rejects them, status_ is returned
    // and nothing is written.
    if (!ykentity::acceptContent(add, del, *this)) return status_;
    return guarded(label, [&] {
        bool deleted = false, uninstalled = false;
        int status = isDeleted(deleted, ctx);
        if (status != 0) return status;
        status = isUninstalled(uninstalled, ctx);
        if (status != 0) return status;
        // A deleted or uninstalled subclient gets no write, and kUnavailableText explains why.
        if (deleted || uninstalled) {
            errorText_ = kUnavailableText;
            return YK_SUBCLIENT_UNAVAILABLE;
        }
        return scCall(YK_ACCESS_WRITE, label).run([&](SCInterface& sc) {
            BackupContent additions;
            BackupContent deletions(del);
            // Only a full update on the Ruvadare is turned into a difference against the stored
            // list; anywhere else, the lists are sent as given.
            const bool reconcile = full && onRuvadare();
            if (reconcile) {
                if (!ykIsContentType(type)) {
                    errorText_ = "Content type out of range for a full update.";
                    return YK_BAD_CONTENT_TYPE;
                }
                const int t = static_cast<int>(type);
                // If the whole content is not loaded yet, only this type is loaded, with reference
                // time 0. This does not set the content-loaded mark.
                if (!isContentInitialized()) {
                    clearContentCache(t);
                    int loaded = sc.loadSubclientContent(subclientId_, 0, errorText_,
                                                         static_cast<ContentCallBack*>(this), ctx, true, t, true);
                    if (loaded != 0) {
                        EvDebug log;
                        log.Debug(label, "Error [%d] fetching existing content for subclient [%lu]", loaded,
                                  subclientId_);
                        return loaded;
                    }
                }
                // The complete new list against the stored one: what went,
                // what came, and what only changed letter case.
                const BackupContent& stored = *accessContentCache()[t];
                const bool exact = isContentCaseSensitive();
                const bool xml = ykIsXmlContentType(t);
                BackupContent::ItemList removed, added, recased;
                if (xml) {
                    getXMLContentDifference(stored, add, removed, exact);
                    getXMLContentDifference(add, stored, added, exact);
                    if (!exact) getXMLCaseContentDifference(add, stored, recased);
                } else {
                    getContentDifference(stored, add, removed, exact);
                    getContentDifference(add, stored, added, exact);
                    if (!exact) getCaseContentDifference(add, stored, recased);
                }
                // An item in recased goes into both lists. Removed items join the caller's
                // deletions, and added items join the additions. For example, with a stored {A, B}
                // and a new {B, C}, A is deleted and C is added.
                for (const std::string* item : recased) additions.addToContent(*item);
                for (const std::string* item : recased) deletions.addToContent(*item);
                for (const std::string* item : removed) deletions.addToContent(*item);
                for (const std::string* item : added) additions.addToContent(*item);
            } else {
                // The caller's deletions were already copied into deletions above.
                additions = add;
            }
            // Nothing to send: a plain update without items, or a reconciled
            // full update that changes nothing. A full update off the
            // Ruvadare is always sent: with both lists empty it empties the
            // stored list of the type.
            if (additions.size() == 0 && deletions.size() == 0 && !(full && !reconcile)) return status_;
            // The flag after the deletion list is true only for YK_CONTENT_TYPE_FILES; full is
            // passed on as given.
            int written = sc.writeSubclientContent(subclientId_, static_cast<int>(type), additions.getList(),
                                                   deletions.getList(), type == YK_CONTENT_TYPE_FILES, preservePIT_,
                                                   full, errorText_, ctx, errs);
            // After a successful write, the cached content is out of date, so the next read
            // reloads it.
            if (written == 0) resetContentInitialized();
            return written;
        });
    });
}

// ---------------------------------------------------------------- filters

int SubclientConf::getFilters(int type, BackupContent& filters, void* ctx, bool appendFlag, bool loadFlagA,
                              bool loadFlagB)
{
    // getFilters is getFilters2 without pattern optimisation.
    return getFilters2(type, filters, ctx, appendFlag, loadFlagA, loadFlagB, false);
}

int SubclientConf::getRawFilters(int type, BackupContent& filters, void* ctx, bool appendFlag, bool loadFlagA,
                                 bool loadFlagB)
{
    // The base lookup only: group items are returned as stored, without expansion.
    return ApplBackupContent::getFilters(type, filters, ctx, appendFlag, loadFlagA, loadFlagB);
}

int SubclientConf::getFilters2(int type, BackupContent& filters, void* ctx, bool appendFlag, bool loadFlagA,
                               bool loadFlagB, bool optimizePatterns)
{
    int status = ApplBackupContent::getFilters(type, filters, ctx, appendFlag, loadFlagA, loadFlagB);
    // With loadFlagB set, or when the load failed, the list is returned without group expansion.
    if (loadFlagB || status != 0) return status;

    std::string xml;
    // An empty request goes to the back end, and the answer with file types and extensions comes
    // back in xml.
    status = getExtensionForFileType(xml, ctx);
    if (status != 0) return status;

    int result = 0;
    // Returning 1 from the lambda makes 1 the method's result; an exception is handled by
    // ykNoThrow, with errorText_ and the label given to it.
    ykNoThrow(result, errorText_, "SubclientConf::getFilters2", [&] {
        XMLDecoder decoder;
        if (decoder.initialize() != 0) {
            if (logWriterAt(-1)) g_ptrLogWriter->write(-1, __PRETTY_FUNCTION__, __LINE__, "Failed to initialize XMLDecoder");
            return 1;
        }
        App::FileTypesAndExtensionsResp response;
        if (decoder.unSerialize(response, xml, nullptr) != 0) {
            if (logWriterAt(5))
                g_ptrLogWriter->write(5, __PRETTY_FUNCTION__, __LINE__, "Unserialize failed, InputXML=[%s]",
                                     ykservice::maskSecretXml(xml).c_str());
            return 1;
        }

        // A group name that appears in several entries collects the patterns of all of them.
        std::map<std::string, std::vector<std::string>, LessNoCase> fileTypes;
        for (QMMessageBase& entry : ykmsg::entries(response, ykmsg::kFileTypesResponseGroups)) {
            std::vector<std::string>& patterns = fileTypes[ykmsg::text(entry, ykmsg::kFileTypeName)];
            for (const std::string& pattern : ykmsg::texts(entry, ykmsg::kFileTypeExtensions))
                patterns.push_back(pattern);
        }

        // Walk the list, items appended by the walk included. A group reached
        // again through an expansion is dropped without a second expansion,
        // so definitions that name themselves (directly or in a cycle) end.
        const std::size_t stored = filters.size();
        std::set<std::string, LessNoCase> expanded;
        std::vector<std::string> noted;
        std::size_t index = 0;
        for (auto it = filters.begin(); it != filters.end(); ++it, ++index) {
            const std::string item = **it;
            std::string name;
            if (!groupName(item, name)) continue;
            auto found = fileTypes.find(name);
            if (found == fileTypes.end()) continue;
            const bool firstTime = expanded.insert(found->first).second;
            noted.push_back(item);
            // Stored items are always expanded. An appended item naming a group already expanded
            // is only noted, which ends the cycles.
            if (index >= stored && !firstTime) continue;
            if (logWriterAt(5))
                g_ptrLogWriter->write(5, __PRETTY_FUNCTION__, __LINE__, "Expanding filter group [%s] with [%lld] items",
                                      name.c_str(), ykcast::lld(static_cast<long>(found->second.size())));
            for (const std::string& pattern : found->second) {
                // For example, with the group "\%Docs%" defined as {"*.doc", "/%Docs%"}, the walk
                // appends both patterns; the second is noted and skipped, and the result is
                // {"*.doc"}, or {"<MR>doc"} with optimisation.
                std::string text = optimizePatterns ? OptimizePattern(pattern) : pattern;
                filters.addToContent(text);
                if (logWriterAt(5))
                    g_ptrLogWriter->write(5, __PRETTY_FUNCTION__, __LINE__,
                                          "Found Filter (Type [%u]): [%s] as part of content group [%s]",
                                          static_cast<unsigned int>(type), text.c_str(), name.c_str());
            }
        }
        // Group items are removed only after the walk ends, so the list does not shrink while it
        // is being walked. Names with no definition stay in the list.
        for (const std::string& item : noted) filters.delFromContent(item, false);
        return 0;
    });
    return result;
}

// ---------------------------------------------------------------- settings

#include "AppMgr/rows/SubclientConfRows.def"

int SubclientConf::setEnableStubbing(bool value, void* ctx)
{
    // Turning stubbing off writes only this flag.
    int first = setProp(YK_TURBO_ENABLE_STUBBING, APPMGR_PROP_BOOL, value, ctx);
    if (!value) return first;
    const std::string firstText = errorText_;
    int second = setProp(YK_IS_TURBO_SUBCLIENT, APPMGR_PROP_BOOL, true, ctx);
    // If the first write failed, its status and message are reported even when the second write
    // succeeded. For example, 7 then 0 returns 7 with the first message.
    if (first == 0) return second;
    errorText_ = firstText;
    return status_ = first;
}

int SubclientConf::setConvertNextJobToFull(bool convert, YKClearReason reason, void* ctx)
{
    static const std::string name = "Convert Next Job To Full";
    clearErrors();
    // PitOff stays active until the function returns, so it covers either write.
    PitOff off(*this);
    // The reason is stored as the property value and read back by isConvertNextJobToFull.
    if (convert) return setProp(name, APPMGR_PROP_UINT, static_cast<unsigned int>(reason), ctx);
    return removeProp(name, APPMGR_PROP_UINT, ctx);
}

bool SubclientConf::isConvertNextJobToFull(YKClearReason* reason, void* ctx)
{
    int value = 0;
    // This returns true only when the property exists and is read without error; *reason is
    // written only then.
    int status = getPropNoDefault<int>(std::string("Convert Next Job To Full"), APPMGR_PROP_UINT, value, ctx);
    // A missing property is a plain "no", so the recorded status is cleared; the method still
    // returns false.
    if (status == YK_PROP_NOT_FOUND) status_ = 0;
    if (status != 0) return false;
    if (reason != nullptr) *reason = static_cast<YKClearReason>(value);
    return true;
}

int SubclientConf::readSharePointDatabases(SpField field, std::vector<std::string>* names, std::string* server,
                                           void* ctx)
{
    std::string xml;
    int status = getPropNoDefault<std::string>(YK_SHAREPOINT_DB_INFO, APPMGR_PROP_STRING, xml, ctx);
    // A missing property gives success with an unchanged list for names; for the server name, it
    // is reported as YK_PROP_NOT_FOUND.
    if (status == YK_PROP_NOT_FOUND && field != SpField::ServerName) return status_ = 0;
    if (status != 0) return status;
    return guarded("SubclientConf::readSharePointDatabases", [&] {
        msg::IdxMetadata::SharePoint_DatabaseList list;
        (void)list.unserialize(xml);  // a text that does not parse leaves the list empty
        // A list without the databases field gives success, with the outputs left untouched.
        if (!list.isSet(0, kSpDatabaseListTag, kSpDatabasesField)) return 0;
        std::vector<QMMessageBase>& databases =
            list.getlistobject(0, 0, kSpDatabaseListTag, kSpDatabasesField, false);
        if (field == SpField::ServerName) {
            // Only the first database entry is asked for a server name.
            if (databases.empty() || !databases.front().isSet(0, kSpDbInfoTag, kSpServerField))
                return YK_PROP_NOT_FOUND;
            *server = databases.front().getstring(0, 0, kSpDbInfoTag, kSpServerField);
            return 0;
        }
        const std::uint32_t tag = field == SpField::DatabaseName ? kSpDatabaseField : kSpDirectoryField;
        for (const QMMessageBase& database : databases) {
            if (!database.isSet(0, kSpDbInfoTag, tag)) continue;
            std::string text = database.getstring(0, 0, kSpDbInfoTag, tag);
            // Empty directory names are skipped, but empty database names are kept. Names are
            // appended, and the vector is never cleared here.
            if (field == SpField::DirectoryName && text.empty()) continue;
            names->push_back(text);
        }
        return 0;
    });
}

int SubclientConf::getSharepointContentDBName(std::vector<std::string>& names, void* ctx)
{
    // The three SharePoint getters differ only in the field they ask readSharePointDatabases for.
    return readSharePointDatabases(SpField::DatabaseName, &names, nullptr, ctx);
}

int SubclientConf::getSharepointContentDirectoryName(std::vector<std::string>& names, void* ctx)
{
    return readSharePointDatabases(SpField::DirectoryName, &names, nullptr, ctx);
}

int SubclientConf::getSharepointContentDBServerName(std::string& serverName, void* ctx)
{
    return readSharePointDatabases(SpField::ServerName, nullptr, &serverName, ctx);
}

// ---------------------------------------------------------------- default rule sets

int SubclientConf::setImageArchivingOEMDefaultsFromTKR(void* ctx)
{
    // Each step runs only if every step before it succeeded, and the first failure is returned.
    unsigned long ruleFlag = 0;
    int status = getMVRuleFlag(ruleFlag, ctx);
    // The OR keeps every rule bit already set and adds 2.
    if (status == 0) status = setMVRuleFlag(ruleFlag | 2, ctx);
    if (status == 0) status = setMinFileSize(1000, ctx);
    if (status == 0) status = setNumDaysOld(90, ctx);
    if (status == 0) status = setNumDaysOldModified(90, ctx);
    if (status == 0) status = setPercentFreeDiskSpace(80, ctx);
    if (status == 0) status = setLowPercentFreeDiskSpace(50, ctx);
    if (status == 0) status = setEnableStubbing(true, ctx);
    // These calls name the Subclient versions of the setters explicitly.
    if (status == 0) status = Subclient::setBackupOnlyArchivingFiles(true, ctx);
    if (status == 0) status = Subclient::setIsKeepItemPastExpiryTime(false, ctx);
    if (status == 0) status = Subclient::setArchivedExpirationDays(-1, ctx);
    return status;
}

int SubclientConf::setAdvancedFSDefaultsFromTKR(void* ctx)
{
    clearErrors();
    std::string brand;
    // guarded's result is not used. If the read fails, brand stays empty, atoi gives 0, and the
    // writes below go ahead.
    guarded("SubclientConf::setAdvancedFSDefaultsFromTKR", [&] {
        YKGlobalParam globals;
        const int read = globals.getProperty(YK_MINI_BRAND_ID, brand, ctx);
        if (read != 0) errorText_ = globals.getErrorString();
        return read;
    });
    // When the brand reads as 107, nothing is written and status_ is returned.
    if (std::atoi(brand.c_str()) == 107) return status_;
    // The three writes run in order and stop at the first non-zero status.
    int status = Subclient::setIsKeepItemPastExpiryTime(true, ctx);
    if (status == 0) status = setItemPastExpiryDays(0, ctx);
    if (status == 0) status = Subclient::setArchivedExpirationDays(-1, ctx);
    return status;
}
