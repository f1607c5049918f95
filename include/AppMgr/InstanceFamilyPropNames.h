// Names under which the agent-specific instance classes (database, mail,
// groupware, document-management, virtual-server, cluster, big-data and
// cloud-application instances) store their properties, with some of their
// default texts and prefixes.
//
// The literal of a constant, not its identifier, is the key the back end
// stores and the property cache compares (without regard to case): names
// that differ only in case ("Oracle DB ID", "Oracle DB id") address one
// stored property. The exported constants are declared here; the complete
// table, unit-local rows included, can be walked through
// ykInstanceFamilyPropNameTable.
#pragma once

#include <cstddef>
#include <string>

#include "AppMgr/SubclientPropNames.h"  // YkPropNameRow

// The exported names, one extern declaration per row of
// AppMgr/names/InstanceFamilyPropNamesExported.def.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/InstanceFamilyPropNamesExported.def"

// Settings of Kubernetes instances; the class has no other member.
class K8sInstance {
public:
    static const std::string ENDPOINT_URL;  // "K8s Endpoint URL"
    static const std::string SECRET_NAME;   // "K8s Secret Name"
    static const std::string SECRET_KEY;    // "K8s Secret Key"
    static const std::string SECRET_TYPE;   // "K8s Secret Type"
};

// The instance-family names, in build order (shared definitions first).
const YkPropNameRow* ykInstanceFamilyPropNameTable(size_t& count);
