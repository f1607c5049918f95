// What the headers of the setting classes need to declare their rows of
// AppMgr/rows/ComponentSettingsRows.def. Inside a class body:
//
//   #define YK_COMP_IN_<Class> YK_COMP_SELECTED
//   #define YK_ROW_GET YK_COMP_DECLARE_GET
//   #define YK_ROW_SET YK_COMP_DECLARE_SET
//   #include "AppMgr/rows/ComponentSettingsRows.def"
//   #undef YK_COMP_IN_<Class>
//
// The table undefines the row macros again. A row is declared only when a
// selector YK_COMP_IN_<its Class> is defined (as YK_COMP_SELECTED): every
// other class's rows expand to nothing, so a new class needs no entry here.
#pragma once

#include <cstdint>
#include <string>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/rows/YkRows.h"

// The selector's value. YK_COMP_IN(Class, ...) gives its tokens when
// YK_COMP_IN_<Class> is defined as YK_COMP_SELECTED and nothing otherwise:
// the selected name expands to two arguments, which moves the 1 into the
// second place; an undefined name stays one argument and leaves the 0 there.
#define YK_COMP_SELECTED YK_ROW_SELECTED
#define YK_COMP_IN(Class, ...) YK_ROW_PICK(YK_COMP_IN_##Class, __VA_ARGS__)

#define YK_COMP_DECLARE_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_COMP_IN(Class, int fn(T& value, void* ctx);)
#define YK_COMP_DECLARE_SET(Class, fn, T, R, name, code, pit, how, arg) YK_COMP_IN(Class, int fn(T value, void* ctx);)

// The accessor recipes (components/ComponentSettings.h); each setting class
// makes it a friend.
struct ComponentSettingAccess;
