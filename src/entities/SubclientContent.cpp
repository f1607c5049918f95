// Subclient: content options: NDMP Unicode, IBM i DR libraries, disk-cleanup
// file types and owners, block-level replication and symbolic links.
#include "AppMgr/Subclient.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "AppMgr/APPEventWrapper.h"
#include "AppMgr/Client.h"
#include "AppMgr/DerivedProperties.h"
#include "AppMgr/SubclientMessages.h"
#include "EvDebug.h"
#include "entities/EntityAccessors.h"
#include "entities/PropertyEntity.h"
#include "entities/TimeZoneText.h"
#include "foundation/LogMask.h"
#include "foundation/ServiceRoad.h"
#include "entities/SubclientInternal.h"

// ---------------------------------------------------------------- NDMP Unicode and IBM i DR libraries

namespace {
const std::string* const kNdmpUnicodeNames[] = {&YK_PROP_NDMP_UTF8_VOLUMES_INFO, &YK_PROP_NDMP_NOT_UTF8_VOLUMES_INFO,
                                                &YK_PROP_NDMP_UNKNOWN_UTF8_VOLUMES_INFO};
const char kIbmiLibraryOpen[] = "<App_IBMIDRBackupLibraryPath path=\"";
const char kIbmiLibraryClose[] = "\"/>";
}  // namespace

// A failed read of the first text ends the read; a failed read of a later one
// does not stop the others but is the answer (the first such failure, with
// its text). Texts of failed reads keep their values.
int Subclient::getNdmpUnicodeInfo(std::string& utf8, std::string& notUtf8, std::string& unknown, void* ctx)
{
    std::string* const texts[] = {&utf8, &notUtf8, &unknown};
    int failure = 0;
    std::string failureText;
    for (int i = 0; i < 3; ++i) {
        const int status = RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
            *this, *kNdmpUnicodeNames[i], APPMGR_PROP_STRING, *texts[i], std::string(), 0, ctx);
        if (status != 0 && i == 0)
            return status;
        if (status != 0 && failure == 0) {
            failure = status;
            failureText = errorText_;
        }
    }
    if (failure != 0) {
        errorText_ = failureText;
        status_ = failure;
    }
    return status_;
}

// An empty text removes its property. The three go with the preserve-PIT
// flag off; the first failure ends the run.
int Subclient::setNdmpUnicodeInfo(const std::string& utf8, const std::string& notUtf8, const std::string& unknown,
                                  void* ctx)
{
    const std::string* const texts[] = {&utf8, &notUtf8, &unknown};
    clearErrors();
    PitOff off(*this);
    for (int i = 0; i < 3; ++i) {
        const int status = texts[i]->empty() ? removeProp(*kNdmpUnicodeNames[i], APPMGR_PROP_STRING, ctx)
                                             : setProp(*kNdmpUnicodeNames[i], APPMGR_PROP_STRING, *texts[i], ctx);
        if (status != 0)
            return status;
    }
    return status_;
}

int Subclient::removeNdmpUnicodeInfo(void* ctx)
{
    const std::string none;
    return setNdmpUnicodeInfo(none, none, none, ctx);
}

// The paths of the stored run of <App_IBMIDRBackupLibraryPath path="..."/>
// elements, appended in order. Pieces are cut at each closing text; a piece
// that does not begin with the element (case ignored) is skipped.
int Subclient::getIbmiDrBackupLibraryPaths(std::vector<std::string>& paths, void* ctx)
{
    std::string xml;
    const int status = RowAccess::get<std::string, YkAbsent::Keep, YkHow::Plain>(
        *this, YK_PROP_IBMi_DR_BACKUP_LIBRARY_PATH_XML, APPMGR_PROP_STRING, xml, 0, 0, ctx);
    if (status != 0)
        return status;
    return guarded("Subclient::getIbmiDrBackupLibraryPaths", [&] {
        const std::size_t openLength = sizeof kIbmiLibraryOpen - 1;
        const std::size_t closeLength = sizeof kIbmiLibraryClose - 1;
        std::size_t from = 0;
        while (from < xml.size()) {
            std::size_t end = xml.find(kIbmiLibraryClose, from);
            if (end == std::string::npos)
                end = xml.size();
            if (end - from >= openLength && strncasecmp(xml.c_str() + from, kIbmiLibraryOpen, openLength) == 0)
                paths.push_back(xml.substr(from + openLength, end - from - openLength));
            from = end + closeLength;
        }
        return 0;
    });
}


// ---------------------------------------------------------------- disk-cleanup file types and owners

namespace {

// "%name%": a group of file types (the entry "%" names the empty group).
bool fileTypeGroup(const std::string& entry, std::string& name)
{
    if (entry.empty() || entry[0] != '%' || entry.rfind('%') != entry.size() - 1)
        return false;
    name = entry.size() < 2 ? std::string() : entry.substr(1, entry.size() - 2);
    return true;
}

}  // namespace

// The plain entries in stored order, then the extensions of every group in
// the order of the back end's answer (each without its first "\/\/" run).
// The caller's list is appended to.
int Subclient::getExpandedDiskCleanupFileTypes(std::list<std::string>& types, void* ctx)
{
    const char* const label = "Subclient::getExpandedDiskCleanupFileTypes";
    EvEvent log(label);
    std::string xml;
    const int status = getDiskCleanupFileTypesXML(xml, ctx);
    if (status != 0)
        return status;
    return guarded(label, [&] {
        App::DiskCleanupFileTypes stored;
        stored.unserialize(xml);
        const std::vector<std::string>& entries = ykmsg::texts(stored, ykmsg::kDiskCleanupFileTypes);
        if (entries.empty()) {
            log.Error(label, "%s", "Disk Cleanup File Type list is empty/NULL in DB.");
            return 0;
        }
        std::vector<std::string> groups;
        for (const std::string& entry : entries) {
            std::string name;
            if (fileTypeGroup(entry, name))
                groups.push_back(name);
            else
                types.push_back(entry);
        }
        if (groups.empty())
            return 0;

        App::FileTypesAndExtensionsReq request;
        ykmsg::setTexts(request, ykmsg::kFileTypesRequestGroups, groups);
        std::string text;
        int result = request.serialize(text, false);
        if (result != 0) {
            log.Error(label, "Unable to serialize request XML [%s] ", ykservice::maskSecretXmlAt(-1, text).c_str());
            return result;
        }
        log.DebugLvl(label, 3, "App_FileTypesAndExtensionsReq request XML [%s] ",
                     ykservice::maskSecretXmlAt(3, text).c_str());
        result = getExtensionForFileType(text, ctx);
        if (result != 0)
            return result;
        App::FileTypesAndExtensionsResp response;
        result = response.unserialize(text);
        if (result != 0) {
            log.Error(label, "Unable to unserialize response XML [%s] ", ykservice::maskSecretXmlAt(-1, text).c_str());
            return result;
        }
        log.DebugLvl(label, 3, "App_FileTypesAndExtensionsResp response XML [%s] ",
                     ykservice::maskSecretXmlAt(3, text).c_str());
        for (QMMessageBase& group : ykmsg::entries(response, ykmsg::kFileTypesResponseGroups)) {
            for (std::string extension : ykmsg::texts(group, ykmsg::kFileTypeExtensions)) {
                const std::string::size_type marker = extension.find("\\/\\/");
                if (marker != std::string::npos)
                    extension.erase(marker, 4);
                types.push_back(std::move(extension));
            }
        }
        return 0;
    });
}

// The stored owner entries, appended; an absent property adds none.
int Subclient::getDiskCleanUpFileOwnerInfo(std::list<App::OwnerInfo>& owners, void* ctx)
{
    std::string xml;
    const int status = RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
        *this, YK_PROP_DISK_CLEANUP_FILE_OWNER_INFO, APPMGR_PROP_STRING, xml, std::string(), 0, ctx);
    if (status != 0 || xml.empty())
        return status;
    return guarded("Subclient::getDiskCleanUpFileOwnerInfo", [&] {
        App::DiskCleanupFileOwnerInfo info;
        info.unserialize(xml);
        for (const QMMessageBase& entry : ykmsg::entries(info, ykmsg::kDiskCleanupOwners))
            owners.emplace_back(entry);
        return 0;
    });
}

// ---------------------------------------------------------------- block-level replication

namespace {

// Volume names are packed "first+second" joined by ','; a name holding either
// separator could not be read back as written.
bool packableVolume(const std::string& volume)
{
    return volume.find_first_of(",+") == std::string::npos;
}

}  // namespace

// The caller's map is emptied first, so every failure leaves it empty. A
// later pair for the same volume replaces an earlier one; parent ids keep
// their low 32 bits.
int Subclient::getParentVolumeSubclientMapBLRSC(std::map<std::string, int>& parents, void* ctx)
{
    parents.clear();
    std::string xml;
    const int status = RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
        *this, YK_BLR_REP_PARENT_SUBCLIENT_ID, APPMGR_PROP_STRING, xml,
        std::string("<App_FSBLRParentVolumeSubclientMap />"), 0, ctx);
    if (status != 0)
        return status;
    return guarded("Subclient::getParentVolumeSubclientMapBLRSC", [&] {
        App::FSBLRParentVolumeSubclientMap map;
        map.unserialize(xml);
        for (const QMMessageBase& pair : ykmsg::entries(map, ykmsg::kBLRParentMapPairs))
            parents[ykmsg::text(pair, ykmsg::kBLRPairVolume)] =
                static_cast<int>(static_cast<std::uint32_t>(ykmsg::number(pair, ykmsg::kBLRPairParentId)));
        return 0;
    });
}

// A map that cannot be serialised is not written: its status is the answer.
int Subclient::setParentVolumeSubclientMapBLRSC(const std::map<std::string, int>& parents, void* ctx)
{
    clearErrors();
    std::string xml;
    const int status = guarded("Subclient::setParentVolumeSubclientMapBLRSC", [&] {
        App::FSBLRParentVolumeSubclientMap map;
        std::vector<QMMessageBase> pairs;
        pairs.reserve(parents.size());
        for (const auto& entry : parents) {
            App::FSBLRVolumeSubclientPair pair;
            ykmsg::setText(pair, ykmsg::kBLRPairVolume, entry.first);
            ykmsg::setNumber(pair, ykmsg::kBLRPairParentId, entry.second);
            pairs.push_back(std::move(pair));
        }
        if (!pairs.empty())
            ykmsg::setEntries(map, ykmsg::kBLRParentMapPairs, pairs);
        const int result = map.serialize(xml, false);
        if (result != 0)
            errorText_ = QMMessageBase::statusText(result);
        return result;
    });
    if (status != 0)
        return status;
    return RowAccess::set<YkPit::Keep>(*this, YK_BLR_REP_PARENT_SUBCLIENT_ID, APPMGR_PROP_STRING, xml, ctx);
}

// The distinct parent ids, ascending; the list is emptied first.
int Subclient::getParentSubclientIdForBLRSC(std::vector<int>& ids, void* ctx)
{
    ids.clear();
    std::map<std::string, int> parents;
    const int status = getParentVolumeSubclientMapBLRSC(parents, ctx);
    if (status != 0)
        return status;
    std::set<int> distinct;
    for (const auto& entry : parents)
        distinct.insert(entry.second);
    ids.assign(distinct.begin(), distinct.end());
    return status_;
}

int Subclient::getParentSubclientIdForBLRSC(int& id, void* ctx)
{
    std::vector<int> ids;
    const int status = getParentSubclientIdForBLRSC(ids, ctx);
    if (status == 0 && !ids.empty())
        id = ids.front();
    return status;
}

int Subclient::setSynthFullYetToRunForBLR(void* ctx)
{
    return RowAccess::set<YkPit::Keep>(*this, YK_BLR_YET_TO_RUN_SYNTH_FULL, APPMGR_PROP_INT, 1, ctx);
}

// Neither clears nor stores the object's status: the removal's answer only.
int Subclient::removeSynthFullYetToRunForBLR(void* ctx)
{
    const int kept = status_;
    const std::string keptText = errorText_;
    const int status = removeProp(YK_BLR_YET_TO_RUN_SYNTH_FULL, APPMGR_PROP_INT, ctx);
    status_ = kept;
    errorText_ = keptText;
    return status;
}

// Pairs "a+b" joined by ','; entries that do not split into two parts are
// skipped. The caller's list is appended to.
int Subclient::getBLRVolumePairs(std::vector<Common::BLRFSVolumePair>& pairs, void* ctx)
{
    std::string text;
    const int status = RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
        *this, YK_PROP_FS_BLR_VOLUME_PAIRS, APPMGR_PROP_STRING, text, std::string(), 0, ctx);
    if (status != 0 || text.empty())
        return status;
    return guarded("Subclient::getBLRVolumePairs", [&] {
        std::string::size_type from = 0;
        while (from <= text.size()) {
            std::string::size_type end = text.find(',', from);
            if (end == std::string::npos)
                end = text.size();
            const std::string entry = text.substr(from, end - from);
            const std::string::size_type plus = entry.find('+');
            if (plus != std::string::npos && entry.find('+', plus + 1) == std::string::npos) {
                Common::BLRFSVolumePair pair;
                ykmsg::setText(pair, ykmsg::kBLRVolumePairFirst, entry.substr(0, plus));
                ykmsg::setText(pair, ykmsg::kBLRVolumePairSecond, entry.substr(plus + 1));
                pairs.push_back(std::move(pair));
            }
            from = end + 1;
        }
        return 0;
    });
}

// A volume holding ',' or '+' would be split apart on the next read: such a
// list is refused with YK_INVALID_DATA and nothing is written.
int Subclient::setBLRVolumePairs(const std::vector<Common::BLRFSVolumePair>& pairs, void* ctx)
{
    clearErrors();
    std::string text;
    for (const Common::BLRFSVolumePair& pair : pairs) {
        const std::string first = ykmsg::text(pair, ykmsg::kBLRVolumePairFirst);
        const std::string second = ykmsg::text(pair, ykmsg::kBLRVolumePairSecond);
        if (!packableVolume(first) || !packableVolume(second)) {
            errorText_ = kInvalidData;
            return status_ = YK_INVALID_DATA;
        }
        if (!text.empty())
            text += ',';
        text += first + "+" + second;
    }
    return RowAccess::set<YkPit::Keep>(*this, YK_PROP_FS_BLR_VOLUME_PAIRS, APPMGR_PROP_STRING, text, ctx);
}

// Sends the parents' source jobs to the Ruvadare with the full 64-bit
// subclient id. A request that cannot be serialised is not sent; a failure
// is stored in the object with its text.
int Subclient::setBLRSCSourceBackupJobs(const std::vector<Plx::BLRFSSourceJobs>& jobs, void* ctx)
{
    const char* const label = "Subclient::setBLRSCSourceBackupJobs";
    EvEvent log(label);
    clearErrors();
    return guarded(label, [&] {
        Plx::SetBLRSubclientParentJobs message;
        ykmsg::setNumber(message, ykmsg::kBLRParentJobsSubclientId, static_cast<std::int64_t>(subclientId_));
        ykmsg::setEntries(message, ykmsg::kBLRParentJobsSourceJobs, jobs);
        std::string request;
        int result = message.serialize(request, false);
        if (result != 0) {
            errorText_ = QMMessageBase::statusText(result);
            return result;
        }
        std::string response, gatewayText;
        result = ykservice::sendServiceRequest(ykservice::serviceRoad(ykservice::Road::BlrSubclientParentJobs),
                                               request, response, ctx, gatewayText);
        if (result != 0) {
            log.Error(label, "Failed to execute App::Tag_SetBLRSubclientParentJobs. Input XML [%s]",
                      ykservice::maskSecretXmlAt(-1, request).c_str());
            errorText_ = gatewayText;
        }
        return result;
    });
}


// ---------------------------------------------------------------- symbolic links
// One type-124 property per link. Link names match exactly (byte by byte)
// everywhere; records of other type codes are never taken for links.

namespace {

std::vector<std::string> associationsOf(const ApplProperty& record)
{
    SymbolicLinkProperty link(record.getNameString(), record.getValueString());
    SymbolicLinkProperty::List items;
    link.GetValue(items);
    return std::vector<std::string>(items.begin(), items.end());
}

bool isLink(const ApplProperty* record)
{
    return record != nullptr && static_cast<int>(record->getType()) == APPMGR_PROP_SYMBOLIC_LINK;
}

}  // namespace

int Subclient::getSymbolicLinkContentAssociations(SymbolicLinkAssociations& links, void* ctx)
{
    clearErrors();
    return guarded("Subclient::getSymbolicLinkContentAssociations", [&] {
        PropertiesList current;
        int status = getProperties(current, ctx);
        if (status != 0)
            return status;
        // Of two link records of one name the first answers, as in every
        // other read of the cache.
        SymbolicLinkAssociations read;
        for (const ApplProperty* record : current)
            if (isLink(record))
                read.emplace(record->getNameString(), associationsOf(*record));
        for (auto& entry : read)
            links[entry.first] = std::move(entry.second);
        return 0;
    });
}

int Subclient::updateSymbolicLinkAssociations(const SymbolicLinkAssociations& links, void* ctx)
{
    clearErrors();
    return guarded("Subclient::updateSymbolicLinkAssociations", [&] {
        PropertiesList current;
        int status = getProperties(current, ctx);
        if (status != 0)
            return status;
        std::map<std::string, const ApplProperty*> stored;
        for (const ApplProperty* record : current)
            if (isLink(record))
                stored.emplace(record->getNameString(), record);

        // Every link of the map, in map order; a stored link keeps its id.
        // The cache changes only when the write succeeds.
        PropertiesList update;
        for (const auto& link : links) {
            SymbolicLinkProperty::List items(link.second.begin(), link.second.end());
            auto record = std::make_unique<SymbolicLinkProperty>(link.first, items);
            auto found = stored.find(link.first);
            if (found != stored.end())
                record->setPropId(found->second->getPropId());
            update.adopt(record.release());
        }

        // Stored links the map does not name go first, one removal each; a
        // failed removal ends the update before anything is written.
        for (const ApplProperty* record : current) {
            if (!isLink(record) || links.count(record->getNameString()) != 0)
                continue;
            SymbolicLinkProperty stale(record->getNameString(), record->getValueString());
            stale.setPropId(record->getPropId());
            status = ApplProperties::removeProperty(stale, ctx, nullptr);
            if (status != 0)
                return status;
        }
        return setProperties(update, ctx, nullptr);
    });
}
