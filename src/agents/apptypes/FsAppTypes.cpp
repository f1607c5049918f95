// The file-system agent type: its settings (rows of FsAppTypeRows.def) and
// the archive switch that never clears a stored true.
#include "agents/apptypes/AppTypeUnit.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeFS, YKApplicationType)

#include "AppMgr/rows/FsAppTypeRows.def"

// Once the archive flag is stored true, this operation never writes it again
// (a caller cannot turn archiving off here); a failed read writes nothing.
int ApplicationTypeFS::setEnableArchiveProperties(bool& value, void* ctx)
{
    bool stored = false;
    int status = ApplicationTypeFS::isEnableArchiveProperties(stored, ctx);
    if (status != 0 || stored) return status;
    return rowSet<bool>(local::kEnableArchive, APPMGR_PROP_BOOL, value, ctx);
}
