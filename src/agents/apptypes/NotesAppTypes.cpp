// The Notes, object-server and directory agent types (rows of
// NotesAppTypeRows.def).
#include "agents/apptypes/AppTypeUnit.h"

// Six agent-type constructors: the two version-6 Notes types build on the Notes document and
// database types, and the other four build directly on ApplicationTypeFS. The rows included from
// NotesAppTypeRows.def supply their settings.
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeLNotesDoc, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeLNotes6Doc, ApplicationTypeLNotesDoc)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeLNotesDB, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeLNotes6DB, ApplicationTypeLNotesDB)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeObjectServer, ApplicationTypeFS)
YK_APPTYPE_CONSTRUCTOR(ApplicationTypeGranAD, ApplicationTypeFS)

#include "AppMgr/rows/NotesAppTypeRows.def"
