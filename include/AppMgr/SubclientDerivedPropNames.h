// Names under which the agent-specific subclient classes (database, mail,
// groupware, file-system, replication, virtual-server and cloud-application
// subclients) store their properties, with a few defaults and separators.
//
// The literal of a constant, not its identifier, is the stored key. The
// exported constants are declared here and defined once in the library; the
// two exported names of NTAPMovariSubclientConfiguration are static members
// of that class.
#pragma once

#include "AppMgr/SubclientPropNames.h"

// The exported names, one extern declaration per row of
// AppMgr/names/SubclientDerivedPropNamesExported.def.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/SubclientDerivedPropNamesExported.def"

// The derived-subclient names, in build order (shared definitions first).
const YkPropNameRow* ykDerivedSubclientPropNameTable(size_t& count);
