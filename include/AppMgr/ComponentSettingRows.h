// What the headers of the setting classes need to declare their rows of
// AppMgr/ComponentSettings.def. Inside a class body:
//
//   #define YK_COMP_GET YK_COMP_DECLARE_GET
//   #define YK_COMP_SET YK_COMP_DECLARE_SET
//   #define YK_COMP_IN_<Class>(...) __VA_ARGS__
//   #include "AppMgr/ComponentSettings.def"
//
// The .def undefines the three macros again.
#pragma once

#include <cstdint>
#include <string>

#include "AppMgr/ComponentLookup.h"

#define YK_COMP_DECLARE_GET(Class, op, T, prop, kind, absent, def) YK_COMP_IN_##Class(int op(T& value, void* ctx);)
#define YK_COMP_DECLARE_SET(Class, op, P, prop, kind, pit) YK_COMP_IN_##Class(int op(P value, void* ctx);)

// The accessor recipes (components/ComponentSettings.h); each setting class
// makes it a friend.
struct ComponentSettingAccess;
