// The NetWare-family agent types: the file-system account (rows of
// NetwareAppTypeRows.def), the directory tree, and the Centera names.
#include "agents/apptypes/AppTypeUnit.h"

YK_APPTYPE_CONSTRUCTOR(ApplicationTypeNetwareFS, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeNDS, ApplicationTypeNetwareFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeGroupwise, ApplicationTypeNetwareFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeNASFS, ApplicationTypeNetwareFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeCenteraFS, ApplicationTypeNetwareFS)

#include "AppMgr/rows/NetwareAppTypeRows.def"
