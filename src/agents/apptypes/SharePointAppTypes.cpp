// The SharePoint agent types (rows of SharePointAppTypeRows.def).
#include "agents/apptypes/AppTypeUnit.h"

// Four constructors chain ApplicationTypeFS through the document type to its V2 form, and the V2
// form is the base of the database and MV types. SharePointAppTypeRows.def adds their settings
// rows.
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeSharePointDoc, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeSharePointV2Doc, ApplicationTypeSharePointDoc)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeMsSharePointV2DB, ApplicationTypeSharePointV2Doc)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeSharePointMV, ApplicationTypeSharePointV2Doc)

#include "AppMgr/rows/SharePointAppTypeRows.def"
