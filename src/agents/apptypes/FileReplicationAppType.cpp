// The file-replication agent type: its settings (rows of
// FileReplicationAppTypeRows.def) and the log file's two writes.
#include "agents/apptypes/AppTypeUnit2.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeFileReplication, ApplicationTypeReplication)

#include "AppMgr/rows/FileReplicationAppTypeRows.def"

// The GUID goes first; the path is written even when the GUID was not, and
// the first failure is the answer (with its error text).
int ApplicationTypeFileReplication::setLogFileLocation(const std::string& path, std::string& guid,
                                                       std::list<DataPairConflict>& /*conflicts*/, void* ctx)
{
    return guarded("ApplicationTypeFileReplication::setLogFileLocation", [&] {
        const int guidStatus = setLogFileGUID(guid, ctx);
        const std::string guidText = getErrorString();
        const int pathStatus = rowSet<std::string>(local::kFlrLogFilePath, APPMGR_PROP_STRING, path, ctx);
        return guidStatus != 0 ? storeStatus(guidStatus, guidText) : pathStatus;
    });
}
