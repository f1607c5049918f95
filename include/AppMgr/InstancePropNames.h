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

extern const std::string DefaultInstanceName;  // "defaultInstance"
extern const std::string DefaultOracleInstanceName;  // "defaultDummyInstanceForOracle"
extern const std::string DefaultSAPInstanceName;  // "defaultDummyInstanceForSAP"
extern const std::string IndexingInstanceName;  // "indexingInstance"
extern const std::string YK_PROP_DELETED_INSTANCE_FLAG;  // "deleted"
extern const std::string YK_PROP_INSTANCE_IGNORE_KORVEL_OPERATION;  // "Ignore korvel operation rule"

// The instance names, in build order (the shared definition first).
const YkPropNameRow* ykInstancePropNameTable(size_t& count);
