// Named agent-type (application type) ids: YK_APPTYPE_<Name>, one constant
// per row of AppTypeIds.def.
#pragma once

#define YK_APPTYPE_ID(name, id) constexpr unsigned long YK_APPTYPE_##name = id;
#include "AppMgr/AppTypeIds.def"
