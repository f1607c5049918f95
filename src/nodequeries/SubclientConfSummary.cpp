// Summary of the subclients below a node and of what each protects.
#include "AppMgr/SubclientConfSummary.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>

#include "EvDebug.h"
#include "QMMessageBase.h"
#include "QMMessageClasses.h"
#include "XMLDecoder.h"

#include "AppMgr/ApplProperty.h"
#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/DerivedProperties.h"
#include "AppMgr/DocumentumSubclient.h"
#include "AppMgr/PropBuilder.h"
#include "AppMgr/PropertyQueries.h"
#include "AppMgr/ReplicationSubclients.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientPropNames.h"
#include "foundation/LogMask.h"

namespace {

// The function texts of the log lines (the same with every compiler).
const char* const kLookupFn = "virtual int SubclientConfSummary::lookup(std::vector<long unsigned int>*, bool, void*)";
// Label for the log lines of the file-system branch, including the entry and exit lines.
const char* const kContentFn =
    "int SubclientConfSummary::getContentForFSSubclient(std::vector<long unsigned int>&, bool, long unsigned int, "
    "void*)";

// One line through the global log writer (it filters by level itself).
#define YK_SUMMARY_LOG(level, fn, ...)                                                   \
    do {                                                                                 \
        if (g_ptrLogWriter) g_ptrLogWriter->write(level, fn, __LINE__, __VA_ARGS__);    \
    } while (0)

// Agent families of the summary.
enum class Family { NotSupported, Replication, Mailbox, ExchangeDatabase, VirtualServer, DisasterRecovery, Documentum,
                    FileSystem };

// Type 0 is in this set, but walk refuses only a node whose resolved type is nonzero; an
// application of type 0 found in the listing is simply skipped by summarise.
constexpr unsigned long kNotSupported[] = {0, 2, 3, 4, 16, 22, 23, 37, 61, 62, 70, 79, 80, 103, 126};
constexpr unsigned long kMailbox[] = {8, 14, 45, 54, 56, 57, 67, 68, 105};
constexpr unsigned long kExchangeDatabase[] = {9, 15, 27, 31, 53};

template <std::size_t N>
bool among(const unsigned long (&set)[N], unsigned long value)
{
    return std::find(std::begin(set), std::end(set), value) != std::end(set);
}

// The three sets are checked before the fixed types, and any type that matches nothing is treated
// as FileSystem. For example, 9 gives ExchangeDatabase, 107 gives Replication and 200 gives
// FileSystem.
Family familyOf(unsigned long appType)
{
    if (among(kNotSupported, appType)) return Family::NotSupported;
    if (among(kMailbox, appType)) return Family::Mailbox;
    if (among(kExchangeDatabase, appType)) return Family::ExchangeDatabase;
    switch (appType) {
    case 107: return Family::Replication;
    case 106: return Family::VirtualServer;
    case 1000: return Family::DisasterRecovery;
    case 128: return Family::Documentum;
    default: return Family::FileSystem;
    }
}

// The property codes whose names are content of their family.
constexpr long kMailboxCode = 111, kExchangeCode = 112;

// Messages of the file-system answer: owner tags and fields (index, value
// position, field tag).
struct Field {
    // These three values are passed unchanged to the QMMessageBase accessors as the field index,
    // value position and field tag.
    int index;
    int position;
    std::uint32_t tag;
};
constexpr std::uint32_t kBackupSetInfoTag = ykTag::kBackupSetInfoType, kSubclientInfoTag = ykTag::kSubclientInfoType,
                        kSubclientEntityTag = ykTag::kSubclientEntityType, kContentsTag = 515936837u,
                        kFileTypesTag = 508450046u, kExtensionsTag = 506385698u;
constexpr Field kSubclients{6, 6, 1901929u}, kEntity{1, 1, ykTag::kSubclientEntity}, kContents{9, 12, 12006521u},
    kEntityName{1, 1, ykTag::kSubclientName}, kContentPath{1, 1, 3433509u}, kFileTypeList{1, 1, 10706760u},
    kGroupName{1, 1, 2677462u}, kGroupPatterns{2, 5, 2820477u};

struct NoCaseLess {
    // Because the comparison ignores case, the map treats "Docs" and "docs" as one key: their
    // patterns merge, and a content reference finds the group in either case.
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
using ContentGroups = std::map<std::string, std::list<std::string>, NoCaseLess>;

// "\%name%" or "/%name%": true with the group name.
bool groupReference(const std::string& p, std::string& group)
{
    // "\%Office%" gives true and "Office", and "/%%" gives true with an empty name. "\%" is too
    // short, and "%Office%" does not start with a separator, so both give false.
    if (p.size() <= 2 || (p[0] != '\\' && p[0] != '/') || p[1] != '%' || p.back() != '%') return false;
    group = p.substr(2, p.size() - 3);
    return true;
}

// Entry and exit lines of the file-system branch, when the writer's level
// is above 2.
class FunctionTrace {
public:
    // on_ is fixed when the object is made, so the exit line appears only if the entry line did,
    // even if the level changes in between.
    FunctionTrace(unsigned long backupSetId, bool includeDeleted)
        : on_(g_ptrLogWriter && g_ptrLogWriter->getLevel() > 2)
    {
        if (on_)
            YK_SUMMARY_LOG(3, kContentFn, "Entering: BackupsetId=[%lu], IncludeDeleted=[%u]", backupSetId,
                           includeDeleted ? 1u : 0u);
    }
    ~FunctionTrace()
    {
        if (on_) YK_SUMMARY_LOG(3, kContentFn, "Leaving");
    }

private:
    bool on_;
};

// The line of a storage area or full-text index: under "/<kind>/" when its
// path is a Unix path, else under "\\<kind>\\".
std::string componentLine(const char* kind, const std::string& name, const std::string& path)
{
    // For kind "Storage Area" and name "sa1", the path "/data" gives "/Storage Area/sa1", while
    // "C:\sa" or an empty path gives "\Storage Area\sa1".
    if (!path.empty() && path[0] == '/') return std::string("/") + kind + "/" + name;
    return std::string("\\") + kind + "\\" + name;
}

// The lines of a replication pair: its subclient line, then its source path
// as of refTime as a content line when that reads 0 and is not empty; no id
// is collected. The factories build a plain Subclient for the node, so the
// path is read through a pair object of the node's subclient. status takes
// the name read's answer.
void replicationLines(ApplicationId& app, const YKDate& refTime, int& status,
                      const std::function<void(const std::string&)>& line, void* ctx)
{
    Subclient* subclient = app.getSubclient(ctx);
    if (!subclient) {
        YK_SUMMARY_LOG(-1, kLookupFn, "No subclient for apptype [%lu]; skipped", 107UL);
        return;
    }
    std::string name;
    // status keeps the answer of the name read, and the subclient line is written whatever that
    // answer is.
    status = subclient->getSubclientName(name, ctx);
    subclient->setRefTime(refTime);
    line("\t" + name);
    // The pair object is built from the subclient's id and is given the reference time separately
    // from the node's subclient.
    FileReplicationSubClient pair(subclient->getSubclientId());
    pair.setRefTime(refTime);
    std::string path;
    // If the path read fails or the path is empty, no content line is written, and status is not
    // changed.
    if (pair.getsrcPath(path, ctx) == 0 && !path.empty()) line(path);
}

}  // namespace

// Shortens a bare extension pattern: "*.doc" becomes "<MR>doc" and "*.tar.gz" becomes
// "<MR>tar.gz". "*.d?c" and "*.a/b" are returned unchanged because of a wildcard or separator
// after the prefix, as is any pattern that does not start with "*.".
std::string OptimizePattern(const std::string& pattern)
{
    if (pattern.compare(0, 2, "*.") != 0) return pattern;
    if (pattern.find_first_of("*?[/\\", 2) != std::string::npos) return pattern;
    return "<MR>" + pattern.substr(2);
}

// The node is held by reference, so the caller's ApplicationId must outlive this summary.
SubclientConfSummary::SubclientConfSummary(ApplicationId& node, long refTime) : node_(node), refTime_(refTime) {}

SubclientConfSummary::~SubclientConfSummary() = default;

std::istream* SubclientConfSummary::getSubclientConfSummary(void* ctx)
{
    return getSubclientConfSummary(nullptr, ctx);
}

std::istream* SubclientConfSummary::getSubclientConfSummary(std::vector<unsigned long>* appIds, void* ctx)
{
    // After a successful lookup, the stored lines are handed out again instead of being rebuilt;
    // appIds is not touched on this path.
    if (lookedUp_ && stream_) {
        // A caller that read to the end left the stream at end of file: the
        // state goes before the read position moves back.
        stream_->clear();
        stream_->seekg(0);
        return stream_.get();
    }
    lookup(appIds, false, ctx);
    // After a failed lookup, the stream still holds whatever lines were written before the
    // failure.
    return stream_.get();
}

int SubclientConfSummary::lookup(void* ctx) { return lookup(nullptr, false, ctx); }

int SubclientConfSummary::lookup(std::vector<unsigned long>* appIds, bool includeDeleted, void* ctx)
{
    clearErrors();
    // After a success, calls return the stored status without walking again, whatever appIds or
    // includeDeleted they pass.
    if (lookedUp_) return status;
    // Not ykNoThrow: the result is not always the stored status (an agent
    // without a summary answers YK_CONTENT_NOT_FOUND with the status 0).
    try {
        if (appIds) appIds->clear();
        // Afresh: what a failed lookup wrote goes, and the stream is usable
        // again whatever the caller's reads left in its state.
        buffer_.str(std::string());
        // The stream is created once over buffer_ and reused by every later lookup.
        if (!stream_) stream_ = std::make_unique<std::istream>(&buffer_);
        stream_->clear();
        const int rc = walk(appIds, includeDeleted, ctx);
        // The result is cached only when both the walk result and status are 0.
        // YK_CONTENT_NOT_FOUND with status 0 is not cached, so the next call walks again.
        if (rc == 0 && status == 0) lookedUp_ = true;
        return rc;
    } catch (const std::exception& e) {
        errorString = e.what();
    } catch (...) {
        errorString = "Unhandled exception occurred!";
    }
    ykLogUnhandledException(kLookupFn);
    return status = YK_NEW_UNKNOWN_EXCEPTION;
}

SubclientConfSummary::Ids SubclientConfSummary::nodeIds() const
{
    // The node must already carry its info, because the pointer is dereferenced without a check.
    const AppIdInfo& info = *node_.getAppIdInfo();
    Ids ids;
    ids.korvel = info.korvelId;
    ids.client = info.clientId;
    ids.appType = info.appTypeId;
    ids.instance = info.instanceId;
    ids.backupSet = info.backupSetId;
    return ids;
}

int SubclientConfSummary::walk(std::vector<unsigned long>* appIds, bool includeDeleted, void* ctx)
{
    Ids ids = nodeIds();
    // An application type of 0 means the node's ids have not been resolved yet.
    if (ids.appType == 0) {
        // Asking for the type resolves the node: the ids are read again.
        YKApplicationType* type = node_.getApplicationType(ctx);
        if (!type) {
            YK_SUMMARY_LOG(-1, kLookupFn, "The node has no application type");
            errorString = "the node has no application type";
            return status = YK_APPTYPE_NOT_FOUND;
        }
        const unsigned long appType = type->getAppTypeId();
        ids = nodeIds();
        // If the re-read ids still show type 0, the id taken from the type object is used instead.
        if (ids.appType == 0) ids.appType = appType;
    }
    YK_SUMMARY_LOG(3, kLookupFn, "KorvelId=[%lu], ClientId=[%lu], AppTypeId=[%lu], InstanceId=[%lu], BackupSetId=[%lu]",
                   ids.korvel, ids.client, ids.appType, ids.instance, ids.backupSet);
    // A node of type 0 is let through here and its applications are judged one by one.
    if (familyOf(ids.appType) == Family::NotSupported && ids.appType != 0) {
        YK_SUMMARY_LOG(3, kLookupFn, "API is not supported for apptype [%lu]", ids.appType);
        return YK_CONTENT_NOT_FOUND;
    }

    std::list<std::string> texts;
    ClientApplicationList list;
    // status takes the list answer, and the loop still runs over whatever texts came back.
    status = list.getApplications(texts, ids.korvel, ids.client, ids.appType, ids.instance, ids.backupSet, ctx,
                                  false);
    for (const std::string& text : texts) {
        ApplicationId app(text);
        status = app.getApplicationId(ctx);
        // An id that does not resolve ends the walk with its status, and the lines already written
        // stay in the buffer.
        if (status != 0) return status;
        YKApplicationType* type = app.getApplicationType(ctx);
        if (!type) {
            YK_SUMMARY_LOG(-1, kLookupFn, "No application type for application [%s]; skipped", text.c_str());
            continue;
        }
        // Only the file-system branch answers false: it writes the whole backup set at once, so
        // the remaining applications are not visited.
        if (!summarise(app, type->getAppTypeId(), appIds, includeDeleted, ctx)) break;
    }
    // The return value is the status left by the last step taken.
    return status;
}

void SubclientConfSummary::line(const std::string& text)
{
    // Each text is followed by a newline and nothing is escaped, so a name that contains a newline
    // spans two lines.
    buffer_.sputn(text.data(), static_cast<std::streamsize>(text.size()));
    buffer_.sputc('\n');
}

bool SubclientConfSummary::summarise(ApplicationId& app, unsigned long appType, std::vector<unsigned long>* appIds,
                                     bool includeDeleted, void* ctx)
{
    // When the id cannot be read, 0 is pushed instead, so there is one entry for each subclient
    // line that calls collect. The replication and Documentum branches do not call it.
    auto collect = [&]() {
        if (!appIds) return;
        unsigned long id = 0;
        if (app.getAppId(id, ctx) != 0) id = 0;
        appIds->push_back(id);
    };
    const Family family = familyOf(appType);
    switch (family) {
    case Family::NotSupported:
        YK_SUMMARY_LOG(3, kLookupFn, "API is not supported for apptype [%lu]", appType);
        return true;
    case Family::DisasterRecovery:
        line("\t" + ERSubclientName);
        collect();
        return true;
    case Family::FileSystem: {
        // getContentForFSSubclient needs a vector, so scratch stands in when the caller asked for
        // no ids.
        std::vector<unsigned long> scratch;
        status = getContentForFSSubclient(appIds ? *appIds : scratch, includeDeleted,
                                          static_cast<std::uint32_t>(refTime_.toUnixTime()), ctx);
        // Returning false stops the walk after the file-system content has been written.
        return false;
    }
    case Family::Documentum:
        documentumLines(app, ctx);
        return true;
    case Family::Replication:
        replicationLines(app, refTime_, status, [this](const std::string& text) { line(text); }, ctx);
        return true;
    case Family::Mailbox:
    case Family::ExchangeDatabase:
    case Family::VirtualServer:
        break;
    }

    if (family == Family::ExchangeDatabase)
        YK_SUMMARY_LOG(5, kLookupFn, "AppType[%lu]: setting isExchangeDBlike[true]", appType);
    Subclient* subclient = app.getSubclient(ctx);
    if (!subclient) {
        YK_SUMMARY_LOG(-1, kLookupFn, "No subclient for apptype [%lu]; skipped", appType);
        return true;
    }
    subclient->setRefTime(refTime_);
    PropertiesList properties;
    std::string name;
    // Both reads overwrite status, so only the name read's answer is kept.
    status = subclient->getProperties(properties, ctx);
    status = subclient->getSubclientName(name, ctx);
    bool erase = false;
    subclient->isEraseBackupSubclient(erase, ctx);
    // An erase-backup subclient writes no line and adds no id.
    if (erase) return true;
    bool deleted = false;
    // The deleted test runs only when deleted subclients are excluded; with includeDeleted set,
    // deleted stays false.
    if (!includeDeleted) subclient->isDeleted(deleted, ctx);
    if (deleted) {
        long deletedAt = 0;
        SubclientHelper().getDeletedTime(subclient->getSubclientId(), deletedAt, nullptr);
        const long ref = refTime_.toUnixTime();
        // A deleted subclient is shown only when the reference time is nonzero and not later than
        // its deletion. If it was deleted at 1000, a reference of 900 shows it, while 1100 or 0
        // skips it.
        if (ref == 0 || ref > deletedAt) return true;
    }
    line("\t" + name);
    collect();
    // Property lines follow the subclient line. Properties that are null or unnamed, or whose code
    // does not belong to the family, are passed over.
    for (const ApplProperty* p : properties) {
        if (!p || p->getNameString().empty()) continue;
        const long code = p->getType();
        if (family == Family::Mailbox && code == kMailboxCode) {
            line(p->getNameString());
        } else if (family == Family::ExchangeDatabase && code == kExchangeCode) {
            const std::string path = "Microsoft Information Store\\" + p->getNameString();
            YK_SUMMARY_LOG(3, kLookupFn, "Adding pathname [%s]", path.c_str());
            line(path);
        } else if (family == Family::VirtualServer && code == APPMGR_PROP_VIRTUAL_SERVER) {
            line(p->getNameString());
            // Records of this code are built as VirtualServerProperty.
            auto* vm = const_cast<VirtualServerProperty*>(static_cast<const VirtualServerProperty*>(p));
            const std::string guest = vm->getGuestOS();
            // The guest OS line follows its server line and starts with a 0x12 byte; an empty
            // guest OS writes nothing.
            if (!guest.empty()) line("\x12" + guest);
        }
    }
    return true;
}

void SubclientConfSummary::documentumLines(ApplicationId& app, void* ctx)
{
    Subclient* node = app.getSubclient(ctx);
    if (!node) {
        YK_SUMMARY_LOG(-1, kLookupFn, "No subclient for apptype [%lu]; skipped", 128UL);
        return;
    }
    // The node's object is a document-repository subclient where the
    // factories build one; otherwise one is made for its id.
    std::unique_ptr<DocumentumSubclient> own;
    // When the node's subclient is not a DocumentumSubclient, own holds a temporary one for the
    // rest of this call.
    DocumentumSubclient* sc = dynamic_cast<DocumentumSubclient*>(node);
    if (!sc) {
        own = std::make_unique<DocumentumSubclient>(node->getSubclientId());
        sc = own.get();
    }
    sc->setRefTime(refTime_);
    bool erase = false, commandLine = false;
    sc->isEraseBackupSubclient(erase, ctx);
    sc->isCommandLineSubclient(commandLine, ctx);
    // Erase-backup and command-line subclients give no lines, and status is left unchanged.
    if (erase || commandLine) return;
    std::string name;
    status = sc->getSubclientName(name, ctx);
    line("\t" + name);

    std::list<unsigned long> ids;
    std::list<std::string> names, paths;
    sc->getSAList(ids, names, paths, ctx);
    // Names and paths are paired in step, and the loop stops at the shorter list; the ids are not
    // used.
    for (auto n = names.cbegin(), p = paths.cbegin(); n != names.cend() && p != paths.cend(); ++n, ++p) {
        line(componentLine("Storage Area", *n, *p));
        YK_SUMMARY_LOG(1, kLookupFn, " SA component name =/Storage Area/%s/%s", n->c_str(), p->c_str());
    }
    // The lists are emptied so that the index loop sees only what getFTIList puts in them.
    ids.clear();
    names.clear();
    paths.clear();
    // One line per index, whatever its path holds.
    sc->getFTIList(ids, names, paths, ctx);
    for (auto n = names.cbegin(), p = paths.cbegin(); n != names.cend() && p != paths.cend(); ++n, ++p) {
        line(componentLine("Full Text Index", *n, *p));
        YK_SUMMARY_LOG(1, kLookupFn, " FTI component name = /Full Text Index/%s", n->c_str());
    }
}

int SubclientConfSummary::getContentForFSSubclient(std::vector<unsigned long>& appIds, bool includeDeleted,
                                                   unsigned long refTime, void* ctx)
{
    // ykNoThrow records any failure or exception in status and errorString under kContentFn.
    return ykNoThrow(status, errorString, kContentFn,
                     [&]() { return backupSetContent(appIds, includeDeleted, refTime, ctx); });
}

int SubclientConfSummary::backupSetContent(std::vector<unsigned long>& appIds, bool includeDeleted,
                                           unsigned long refTime, void* ctx)
{
    const Ids ids = nodeIds();
    // trace lives on the stack, so its exit line is written on every return from here on.
    FunctionTrace trace(ids.backupSet, includeDeleted);
    // A plain Subclient for the node's subclient id is used only to request the backup set's
    // content as two XML texts.
    Subclient subclient(node_.getAppIdInfo()->subclientId);
    std::string backupSetText, fileTypesText;
    const int rc = subclient.getFSBackupsetContent(ids.korvel, ids.client, ids.appType, ids.instance, ids.backupSet,
                                                   refTime, includeDeleted, backupSetText, fileTypesText, appIds, ctx);
    // A nonzero answer is returned before anything is parsed, and no lines are written.
    if (rc != 0) return rc;

    QMMessageBase backupSet(30, 289, kBackupSetInfoTag, "App_BackupSetInfo");
    QMMessageBase fileTypes(30, 380, kFileTypesTag, "App_FileTypesAndExtensionsResp");
    XMLDecoder decoder;
    decoder.initialize();
    for (auto [message, text] : {std::make_pair(&backupSet, &backupSetText), std::make_pair(&fileTypes, &fileTypesText)}) {
        // If either text fails to parse, it is logged with secrets masked and 1 is returned; no
        // content lines have been written at that point.
        if (decoder.unSerialize(*message, *text, nullptr) != 0) {
            YK_SUMMARY_LOG(-1, kContentFn, "Unserialize failed, InputXML=[%s]",
                           ykservice::maskSecretXml(*text).c_str());
            return 1;
        }
    }

    // Builds a map from content-group name to its patterns; groups with the same name, ignoring
    // case, append to one list.
    ContentGroups groups;
    for (QMMessageBase& type : fileTypes.getlistobject(kFileTypeList.index, kFileTypeList.position, kFileTypesTag,
                                                       kFileTypeList.tag, false)) {
        std::list<std::string>& patterns =
            groups[type.getstring(kGroupName.index, kGroupName.position, kExtensionsTag, kGroupName.tag)];
        for (const std::string& pattern : type.getliststring(kGroupPatterns.index, kGroupPatterns.position,
                                                             kExtensionsTag, kGroupPatterns.tag, false))
            patterns.push_back(pattern);
    }

    for (QMMessageBase& info : backupSet.getlistobject(kSubclients.index, kSubclients.position, kBackupSetInfoTag,
                                                       kSubclients.tag, false)) {
        // Entries without a subclient entity are skipped whole, content included.
        if (!info.isSet(kEntity.index, kSubclientInfoTag, kEntity.tag)) {
            // Without its entity the entry has no name to open it with: its
            // content would land under the subclient before it.
            YK_SUMMARY_LOG(-1, kContentFn, "Subclient entry without its entity; skipped");
            continue;
        }
        const QMMessageBase& entity = info.getObjectAccessor(true, false, kEntity.index, kEntity.position,
                                                             kSubclientInfoTag, kEntity.tag, 18, 10);
        const std::string name =
            entity.getstring(kEntityName.index, kEntityName.position, kSubclientEntityTag, kEntityName.tag);
        line("\t" + name);
        YK_SUMMARY_LOG(3, kContentFn, "Started reading content for subclient [%s]", name.c_str());
        for (QMMessageBase& content : info.getlistobject(kContents.index, kContents.position, kSubclientInfoTag,
                                                         kContents.tag, false)) {
            const std::string p =
                content.getstring(kContentPath.index, kContentPath.position, kContentsTag, kContentPath.tag);
            std::string group;
            // Only a path of the form "\%name%" or "/%name%" whose group is known is expanded, so
            // "\%Office%" is written as the Office group's patterns, one per line. Any other path,
            // or an unknown group, is written as it stands.
            auto found = groupReference(p, group) ? groups.find(group) : groups.end();
            if (found == groups.end()) {
                line(p);
                YK_SUMMARY_LOG(4, kContentFn, "Added content [%s] for subclient [%s]", p.c_str(), name.c_str());
                continue;
            }
            YK_SUMMARY_LOG(3, kContentFn, "Expanding content group [%s] with [%lld] items for subclient [%s]",
                           group.c_str(), static_cast<long long>(found->second.size()), name.c_str());
            for (const std::string& pattern : found->second) {
                // When optimize_ is set, each expanded pattern goes through OptimizePattern; plain
                // content paths never do.
                const std::string item = optimize_ ? OptimizePattern(pattern) : pattern;
                line(item);
                YK_SUMMARY_LOG(4, kContentFn, "Added item [%s]", item.c_str());
            }
        }
        YK_SUMMARY_LOG(3, kContentFn, "Finished reading content for subclient [%s]", name.c_str());
    }
    // rc is 0 at this point, because a nonzero value returned earlier.
    return rc;
}

// Hands the request to the node unchanged.
int SubclientConfSummary::getDefaultSubClient(Subclient& subclient) { return node_.getDefaultSubClient(subclient); }
