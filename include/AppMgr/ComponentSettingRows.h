// What the headers of the setting classes need to declare their rows of
// AppMgr/rows/ComponentSettingsRows.def. Inside a class body:
//
//   #define YK_ROW_IN_<Class> YK_ROW_SELECTED
//   #define YK_ROW_GET YK_COMP_DECLARE_GET
//   #define YK_ROW_SET YK_COMP_DECLARE_SET
//   #include "AppMgr/rows/ComponentSettingsRows.def"
//   #undef YK_ROW_IN_<Class>
//
// The table undefines the row macros again. A row is declared only when a
// selector YK_ROW_IN_<its Class> is defined (as YK_ROW_SELECTED, the class
// pick of AppMgr/rows/YkRows.h): every other class's rows expand to nothing,
// so a new class needs no entry here. The class's row access is
// ComponentSettingAccess (`using RowAccess = ComponentSettingAccess;`).
#pragma once

#include <cstdint>
#include <string>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/rows/YkRows.h"

#define YK_COMP_DECLARE_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW_IN(Class, int fn(YK_ROW_GET_PARAMS(how, T));)
#define YK_COMP_DECLARE_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_ROW_IN(Class, int fn(YK_ROW_SET_PARAMS(how, T));)

// The accessor recipes (components/ComponentSettings.h); each setting class
// makes it a friend.
struct ComponentSettingAccess;
