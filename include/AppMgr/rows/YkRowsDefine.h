// The definitions of accessor rows. A unit that defines the operations of
// a table includes this header once (after its class headers), then the
// table itself:
//
//   #include "AppMgr/rows/YkRowsDefine.h"
//   #include "AppMgr/rows/BackupSetRows.def"
//
// and every row becomes one member function whose body is one call of the
// row access of the row's class, Class::RowAccess. A base class names its
// row access once (a nested struct, or a using-declaration of one); the
// classes derived from it inherit it. The row's columns choose the recipe
// at compile time; the access does the rest:
//
//   RowAccess::can<YkHow::how>()      whether the base has a recipe for `how`
//   RowAccess::get<R, absent, how>(o, name, code, value, def, arg, ctx, extra...)
//   RowAccess::setRow<how, pit, R>(o, name, code, value, ctx, arg...)
//   RowAccess::removeRow<how>(o, name, code, ctx)
//   RowAccess::testBit(o, name, code, value, bit, ctx)
//   RowAccess::changeBit<write>(o, name, code, on, bit, ctx)
//
// `name` is written as the table writes it: a unit sees its keys by name
// (a constant of its own, or a using-declaration of another namespace's),
// and a numbered property reaches the access as its number. The parameters
// of an operation follow its `how` (below; Plain unless a shape is named):
// a getter takes (T& value, void* ctx), a setter (T value, void* ctx).
//
// Rows by class: every row of a table is defined, unless the unit names the
// classes it defines (a table whose classes live in several units):
//
//   #define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
//   #define YK_ROW_IN_SubclientPolicy YK_ROW_SELECTED
//   #include "AppMgr/rows/MailboxBackupSetRows.def"
//
// Sections belong to the declaring headers (the order of a class's table of
// virtual operations); a unit never picks rows by them.
#pragma once

#include "AppMgr/rows/YkRows.h"

// The tables opened from here on define their rows (AppMgr/rows/YkRowsBegin.h).
#define YK_ROWS_DEFINITIONS

// A default that is a name-table text, written YK_ROW_NAME(constant) in a
// table: the constant as the unit sees it.
#ifndef YK_ROW_NAME
#define YK_ROW_NAME(name) name
#endif

// ---- Rows by class ----------------------------------------------------------
// YK_ROW_TAKE_<named only><named>: every row, or only the named classes'.
#define YK_ROW_TAKE_00 1
#define YK_ROW_TAKE_01 1
#define YK_ROW_TAKE_10 0
#define YK_ROW_TAKE_11 1
#define YK_ROW_TAKE_(only, named) YK_ROW_CAT_(YK_ROW_TAKE_, YK_ROW_CAT_(only, named))
#define YK_ROW_DEFINED_(Class, ...)                                                                           \
    YK_ROW_CAT_(YK_ROW_IF_, YK_ROW_TAKE_(YK_ROW_IS_SELECTED_(YK_ROW_ONLY_NAMED_CLASSES),                               \
                                         YK_ROW_IS_SELECTED_(YK_ROW_IN_##Class)))(__VA_ARGS__)

// Flags by their `write`: is, set and clear; set alone; or one switch.
#define YK_ROW_FLAG_SHAPE_ImmediateSetOnly ~, SetOnly
#define YK_ROW_FLAG_SHAPE_DeferredSetOnly ~, SetOnly
#define YK_ROW_FLAG_SHAPE_ImmediateSwitch ~, Switch
#define YK_ROW_FLAG_DEFINE_(write) YK_ROW_CAT_(YK_ROW_FLAG_DEFINE_, YK_ROW_SHAPE_(YK_ROW_FLAG_SHAPE_, write))
#define YK_ROW_FLAG_IS_(Class, is, name, code, bit) \
    int Class::is(bool& value, void* ctx) { return RowAccess::testBit(*this, name, code, value, bit, ctx); }
#define YK_ROW_FLAG_TO_(Class, fn, name, code, bit, write, on) \
    int Class::fn(void* ctx) { return RowAccess::changeBit<YkFlagWrite::write>(*this, name, code, on, bit, ctx); }
#define YK_ROW_FLAG_DEFINE_Plain(Class, is, set, clear, name, code, bit, write) \
    YK_ROW_FLAG_IS_(Class, is, name, code, bit)                                 \
    YK_ROW_FLAG_TO_(Class, set, name, code, bit, write, true)                   \
    YK_ROW_FLAG_TO_(Class, clear, name, code, bit, write, false)
#define YK_ROW_FLAG_DEFINE_SetOnly(Class, is, set, clear, name, code, bit, write) \
    YK_ROW_FLAG_IS_(Class, is, name, code, bit)                                   \
    YK_ROW_FLAG_TO_(Class, set, name, code, bit, write, true)
#define YK_ROW_FLAG_DEFINE_Switch(Class, is, set, clear, name, code, bit, write) \
    YK_ROW_FLAG_IS_(Class, is, name, code, bit)                                  \
    int Class::set(bool on, void* ctx)                                           \
    {                                                                            \
        return RowAccess::changeBit<YkFlagWrite::write>(*this, name, code, on, bit, ctx); \
    }

// ---- The definitions ----------------------------------------------------------
// A `how` the class's access has no recipe for stops the build, naming the row.
#define YK_ROW_CAN_(Class, fn, how)                            \
    static_assert(RowAccess::can<YkHow::how>(), #Class "::" #fn \
                  ": how " #how " is not a behaviour of this class's row access")

#define YK_ROW_DEFINITION_GET(Class, fn, T, R, name, code, absent, def, how, arg)                           \
    YK_ROW_DEFINED_(Class, int Class::fn(YK_ROW_GET_PARAMS(how, T)) {                                       \
        YK_ROW_CAN_(Class, fn, how);                                                                        \
        return RowAccess::get<R, YkAbsent::absent, YkHow::how>(*this, YK_ROW_KEY(how, name, arg), code, value, def, arg,          \
                                                               ctx YK_ROW_GET_EXTRA(how));                  \
    })
#define YK_ROW_DEFINITION_SET(Class, fn, T, R, name, code, pit, how, arg)                                   \
    YK_ROW_DEFINED_(Class, int Class::fn(YK_ROW_SET_PARAMS(how, T)) {                                       \
        YK_ROW_CAN_(Class, fn, how);                                                                        \
        return RowAccess::setRow<YkHow::how, YkPit::pit, R>(*this, YK_ROW_KEY(how, name, arg), code,                \
                                                            YK_ROW_SET_VALUE(how, R, arg), ctx, arg);                                      \
    })
#define YK_ROW_DEFINITION_REMOVE(Class, fn, name, code, how)                                                 \
    YK_ROW_DEFINED_(Class, int Class::fn(void* ctx) {                                                       \
        YK_ROW_CAN_(Class, fn, how);                                                                        \
        return RowAccess::removeRow<YkHow::how>(*this, YK_ROW_KEY(how, name, 0), code, ctx);                \
    })
#define YK_ROW_DEFINITION_FLAG(Class, is, set, clear, name, code, bit, write) \
    YK_ROW_DEFINED_(Class, YK_ROW_FLAG_DEFINE_(write)(Class, is, set, clear, name, code, bit, write))
