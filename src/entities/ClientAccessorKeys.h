// Keys and values of the client accessor table (AppMgr/ClientAccessors.def)
// that are not constants of the client's name table.
#pragma once

#include <string>

#include "names/ForceEncryption.h"
#include "names/WbaConfiguration.h"

// Keys the accessors name by their literal.
inline const std::string YK_CA_KEY_NAS_CLIENT_TYPE = "NAS Client Type";
inline const std::string YK_CA_KEY_NAS_VSERVER_NAME = "NAS vServer Name";
inline const std::string YK_CA_KEY_WBA_CONFIG = "WBA Configuration Parameters";
inline const std::string YK_CA_KEY_WBA_OVERRIDE = "WBA Override Global settings";
inline const std::string YK_CA_KEY_OBJSRV_WEBSVC_URL = "Object Server: Web Service URL";
// The data-security mark: the force-encryption property holding its on text.
inline const std::string YK_CA_KEY_DATA_SECURITY = YK_FORCE_ENCRYPTION_PROP_NAME;
inline const std::string YK_CA_DATA_SECURITY_MARKER = YK_FORCE_ENCRYPTION_ON;

// Where the default service password lives in the local configuration store,
// and the value it has when the store holds none.
inline constexpr char YK_CA_DEFAULT_PASSWORD_SECTION[] = "AppMgr";
inline constexpr char YK_CA_DEFAULT_PASSWORD_KEY[] = "sDefaultServicePassword";
inline constexpr char YK_CA_DEFAULT_PASSWORD_FALLBACK[] = "0";

// The password the job-results directory and the DAG name-server password
// getters deliver when their property is absent: the store's setting, else
// the fallback. Never logged.
std::string defaultServicePassword();
