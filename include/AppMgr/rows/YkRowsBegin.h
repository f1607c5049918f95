// Opens an accessor table: every row macro the includer did not define falls
// back to the generic YK_ROW, which expands to nothing unless defined.
// No include guard: included once at the top of every table.
// (The vocabulary and the columns: AppMgr/rows/YkRows.h.)

#ifndef YK_ROW
#define YK_ROW(Shape, Class, fn, ...)
#endif
// A unit that includes AppMgr/rows/YkRowsDefine.h defines the rows of its
// classes, each through its class's row access.
#ifdef YK_ROWS_DEFINITIONS
#ifndef YK_ROW_GET
#define YK_ROW_GET YK_ROW_DEFINITION_GET
#endif
#ifndef YK_ROW_SET
#define YK_ROW_SET YK_ROW_DEFINITION_SET
#endif
#ifndef YK_ROW_FLAG
#define YK_ROW_FLAG YK_ROW_DEFINITION_FLAG
#endif
#ifndef YK_ROW_REMOVE
#define YK_ROW_REMOVE YK_ROW_DEFINITION_REMOVE
#endif
#endif
#ifndef YK_ROW_GET
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW(Get, Class, fn, T, R, name, code, absent, def, how, arg)
#endif
#ifndef YK_ROW_SET
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) YK_ROW(Set, Class, fn, T, R, name, code, pit, how, arg)
#endif
#ifndef YK_ROW_FLAG
#define YK_ROW_FLAG(Class, is, set, clear, name, code, bit, write) \
    YK_ROW(Flag, Class, is, set, clear, name, code, bit, write)
#endif
#ifndef YK_ROW_REMOVE
#define YK_ROW_REMOVE(Class, fn, name, code, how) YK_ROW(Remove, Class, fn, name, code, how)
#endif
#ifndef YK_ROW_OWN
#define YK_ROW_OWN(Class, fn, params) YK_ROW(Own, Class, fn, params)
#endif
#ifndef YK_ROW_SECTION
#define YK_ROW_SECTION(n) 1
#endif
