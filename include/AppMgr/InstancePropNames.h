// Names under which the properties of the instance base are stored, and the
// reserved names of four special instances.
//
// The literal of a constant, not its identifier, is the key the back end
// stores and the property cache compares (without regard to case). The
// exported constants are declared here and defined once in the library; the
// unit-local ones exist only inside the instance unit. The complete table,
// unit-local rows included, can be walked through ykInstancePropNameTable.
#pragma once

#include <cstddef>
#include <string>

#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow

// The exported names, one extern declaration per row of
// AppMgr/names/InstancePropNamesExported.def.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/InstancePropNamesExported.def"

// The instance names, in build order (the shared definition first).
const YkPropNameRow* ykInstancePropNameTable(size_t& count);
