// The file-archiving agent types (file system, its Unix variant, filer) and
// the image-level file-system agent type: their settings (rows of
// ArchiveAppTypeRows.def), the end-user erase folder list and the current
// storage-resource action subclient.
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedAppTypes2.h"
#include "agents/apptypes/ArchiveUnit.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeWinFSMovari, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeUnixFSMovari, ApplicationTypeWinFSMovari)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeNTAPMovari, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeImageWindowFS, ApplicationTypeFS)

// The rows of the table's file-archiving and image classes (the
// data-classification ones live in its own unit).
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeWinFSMovari YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeNTAPMovari YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeImageWindowFS YK_ROW_SELECTED
#include "AppMgr/rows/ArchiveAppTypeRows.def"

namespace {
// The separator of the folder list and the escape that keeps it out of a
// folder; ';' inside a piece also separates folders on reading.
constexpr char kFolderSeparator = ' ';
constexpr char kFolderSplit = ';';
}  // namespace

// The folder list is written in the plain form of the Exchange server list
// (items split at ' ', '+' as escape, names split at ';'): one reader serves
// both.
void ykAppendEraseFolders(const std::string& stored, std::list<std::string>& folders)
{
    ApplicationTypeExchangeSinglor::decodeServerList(stored, folders);
}

// A folder holding ';' would come back as several folders, so none is
// written.
int ApplicationTypeWinFSMovari::setEndUserEraseFolderList(std::list<std::string> folders, void* ctx)
{
    return guarded("ApplicationTypeWinFSMovari::setEndUserEraseFolderList", [&] {
        clearErrors();
        for (const std::string& folder : folders)
            if (folder.find(kFolderSplit) != std::string::npos) {
                errorText_ = ykStatusText(YK_INVALID_DATA);
                return YK_INVALID_DATA;
            }
        const std::vector<std::string> items(folders.begin(), folders.end());
        return rowSet<std::string>(local::kEndUserEraseFolderList, APPMGR_PROP_STRING,
                                   encodeStringList(items, kFolderSeparator), ctx);
    });
}

int ApplicationTypeWinFSMovari::getEndUserEraseFolderList(std::list<std::string>& folders, void* ctx)
{
    return guarded("ApplicationTypeWinFSMovari::getEndUserEraseFolderList", [&] {
        std::string stored;
        const int status = rowGet<std::string, YkAbsent::Default>(local::kEndUserEraseFolderList, APPMGR_PROP_STRING,
                                                                  stored, std::string(), 0, ctx);
        if (status == 0) ykAppendEraseFolders(stored, folders);
        return status;
    });
}

// What the back end wrote into the arguments stays there whatever it
// answers.
int ApplicationTypeWinFSMovari::getCurrentSRMActionSubClient(unsigned long& subclientId, std::string& text, void* ctx)
{
    return propertyCall(YK_ACCESS_READ, "ApplicationTypeWinFSMovari::getCurrentSRMActionSubClient")
        .directRoad()
        .run([&](AppTypeInterface& iface) {
            return iface.getSRMActionSubclient(getClientId(), getAppTypeId(), subclientId, text, ctx);
        });
}
