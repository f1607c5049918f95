// Queries of ClientApplicationList built on its own list operations: the
// default and the 0x1000-flagged backup set, installed and file-system agent
// types, the default subclient by agent type, and the replication
// destination paths and volumes. Those that resolve nodes or read an agent
// family are in nodequeries/ClientApplicationNodes.cpp.
#include <string>

#include "EvDebug.h"

#include "AppMgr/ApplicationType.h"
#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Subclient.h"

namespace {

using IdList = std::list<unsigned long>;
using NameList = std::list<std::string>;

// Walks ids, names and flags in step and stops when any of them ends (the
// back end may give fewer names or flags than ids). The first entry whose
// flag pick() accepts gives id and name: true.
template <class Flags, class Pick>
bool pickEntry(const IdList& ids, const NameList& names, const Flags& flags, Pick&& pick, unsigned long& id,
               std::string& name)
{
    auto i = ids.begin();
    auto n = names.begin();
    auto f = flags.begin();
    // Example: ids {5,6,7}, names {a,b} and flags {false,true,true}. The walk stops after two
    // entries and yields id 6 with name b; the third id is never seen.
    for (; i != ids.end() && n != names.end() && f != flags.end(); ++i, ++n, ++f) {
        if (pick(*f)) {
            id = *i;
            name = *n;
            return true;
        }
    }
    return false;
}

bool isFileSystemAppType(unsigned long id)
{
    // getDefaultFileSystemAppType takes the first id, in the order the list was returned, that is
    // in this set, not the smallest one.
    return id == 33 || id == 11 || id == 1 || id == 34 || id == 42 || id == 43;
}

// Two backslashes and then neither '.' nor '?' (local device paths).
bool isNetworkPath(const std::string& path)
{
    return path.size() > 2 && path[0] == '\\' && path[1] == '\\' && path[2] != '.' && path[2] != '?';
}

}  // namespace

// Deduplicates by path only, using a linear scan. The first entry for a path wins and later ones
// with the same path are dropped, so building a list of n entries costs up to n squared
// comparisons.
void insertUniqeDestVolInfo(DestVolumesInfo entry, std::list<DestVolumesInfo>& volumes)
{
    for (const DestVolumesInfo& held : volumes)
        if (held.path == entry.path) return;
    volumes.push_back(std::move(entry));
}

int ClientApplicationList::getDefaultBackupSet(unsigned long id1, unsigned long id2, unsigned long& backupSetId,
                                               std::string& backupSetName, void* ctx)
{
    // Delegates with id3 set to 0.
    return getDefaultBackupSet(id1, id2, 0, backupSetId, backupSetName, ctx);
}

int ClientApplicationList::getDefaultBackupSet(unsigned long id1, unsigned long id2, unsigned long id3,
                                               unsigned long& backupSetId, std::string& backupSetName, void* ctx)
{
    IdList ids;
    NameList names;
    std::list<bool> isDefault;
    int result = getBackupSetList(ids, names, isDefault, id1, id2, id3, ctx, 1);
    if (result != 0) return result;
    // pickEntry's result is ignored. With no default flagged, the call still returns 0 and leaves
    // backupSetId and backupSetName as the caller set them.
    pickEntry(ids, names, isDefault, [](bool d) { return d; }, backupSetId, backupSetName);
    return 0;
}

int ClientApplicationList::getWBABackupSet(unsigned long id1, unsigned long id2, unsigned long& backupSetId,
                                           std::string& backupSetName, void* ctx)
{
    IdList ids;
    NameList names;
    std::list<int> values;
    int result = getBackupSetList(ids, names, values, id1, id2, 0, ctx, 1);
    if (result != 0) return result;
    // Uses the int-flag overload of getBackupSetList. Returns 1 when no backup set has bit 0x1000
    // set, and the outputs are then left untouched.
    return pickEntry(ids, names, values, [](int v) { return (v & 0x1000) != 0; }, backupSetId, backupSetName) ? 0
                                                                                                              : 1;
}

bool ClientApplicationList::isAppTypeInstalled(unsigned long clientId, unsigned long appTypeId, void* ctx)
{
    clearErrors();
    bool installed = false;
    IdList ids;
    NameList names;
    // The return code of getApplicationTypes is not checked. installed becomes true only when
    // appTypeId is listed and isDeleted succeeds with deleted false. status keeps isDeleted's code
    // for the caller.
    getApplicationTypes(ids, names, clientId, ctx, 0);
    for (unsigned long id : ids) {
        if (id != appTypeId) continue;
        YKApplicationType appType(clientId, appTypeId);
        bool deleted = false;
        status = appType.isDeleted(deleted, ctx);
        if (status == 0) installed = !deleted;
        break;
    }
    return installed;
}

int ClientApplicationList::getDefaultFileSystemAppType(unsigned long clientId, unsigned long& appTypeId, void* ctx)
{
    clearErrors();
    clear();
    // appTypeId stays 0 on every exit unless a match is found, including the error return below.
    appTypeId = 0;
    IdList ids;
    NameList names;
    int result = getApplicationTypes(ids, names, clientId, ctx, 1);
    if (result != 0) return result;
    for (unsigned long id : ids) {
        if (isFileSystemAppType(id)) {
            appTypeId = id;
            break;
        }
    }
    return 0;
}

int ClientApplicationList::getDefaultSubclient(YKAppType appType, unsigned long backupSetId,
                                               unsigned long& subclientId, void* ctx)
{
    IdList ids;
    NameList names;
    std::list<bool> flags;
    int result = getSubclientList(ids, names, flags, static_cast<unsigned long>(appType), backupSetId, ctx, 0);
    if (result != 0) return result;
    // Each listed subclient is loaded and asked whether it is the default, and the codes of lookup
    // and isDefaultSubclient are not checked. If no default is found, subclientId is left
    // unchanged and 0 is still returned.
    for (unsigned long id : ids) {
        Subclient subclient(id);
        subclient.lookup(ctx);
        bool isDefault = false;
        subclient.isDefaultSubclient(isDefault, ctx);
        if (isDefault) {
            subclientId = id;
            break;
        }
    }
    return 0;
}

int ClientApplicationList::GetAllRQXDestinationPathsByClient(unsigned int clientId, NameList& paths, int pathKind)
{
    static const char* const label = "ClientApplicationList::GetAllRQXDestinationPathsByClient";
    clearErrors();
    NameList found;
    paths.clear();
    clear();
    // The adaptersOp result is dropped; the method returns the status member instead.
    adaptersOp<126>(nullptr, nullptr, [&](AdaptersInterface& iface, std::string& text, void*) {
        return iface.getAllRQXDestinationPathsByClient(clientId, found, text);
    });
    EvDebug log;
    for (const std::string& path : found) {
        // pathKind 0 keeps local paths only, 1 keeps network paths only and 2 keeps all; any other
        // value keeps none. Example: with 0, D:\data is kept and \\srv\x is skipped.
        const bool unc = isNetworkPath(path);
        const char* format = nullptr;
        if (pathKind == 0 && !unc)
            format = "push local only Path[%s], bUNC [%u]";
        else if (pathKind == 1 && unc)
            format = "push NetWorkOnly Path[%s], bUNC [%u]";
        else if (pathKind == 2)
            format = "push AllPath Path[%s], bUNC [%u]";
        if (format == nullptr) continue;
        paths.push_back(path);
        log.Debug(label, format, path.c_str(), unc ? 1u : 0u);
    }
    return status;
}

int ClientApplicationList::GetRQXDestinationVolsByDestClient(unsigned int destClientId,
                                                             std::list<DestVolumesInfo>& volumes,
                                                             std::string& errorText)
{
    clearErrors();
    volumes.clear();
    clear();
    std::list<DestVolumesInfo> found;
    adaptersOp<130>(&errorText, nullptr, [&](AdaptersInterface& iface, std::string& text, void*) {
        return iface.getRQXDestinationVolsByDestClient(destClientId, found, text);
    });
    for (const DestVolumesInfo& entry : found) {
        DestVolumesInfo volume = entry;
        if (volume.path.size() >= 2 && volume.path[0] == '\\' && volume.path[1] == '\\')
            volume.path = volume.volumeName;
        else if (volume.path.size() > 3)
            volume.path.resize(3);
        insertUniqeDestVolInfo(volume, volumes);
    }
    return status;
}
