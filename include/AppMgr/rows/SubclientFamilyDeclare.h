// Declarations of the rows of a subclient family table
// (AppMgr/rows/<Family>SubclientRows.def) inside a class body: the class
// defines YK_ROW_IN_<Class> as YK_ROW_SELECTED, includes its table and
// undefines the selector. Every declaration is a plain public member.
// Include this before the class bodies and AppMgr/rows/YkRowsEnd.h after the
// last one (with YK_ROWS_KEEP undefined first).
//
// A getter's parameters follow its `how`: a password getter that deciphers
// (DecryptAsStored) takes the raw flag after the context pointer.
// Included once before each family's class bodies (no include guard: the
// family header that came before undefined the row macros at its end).

#include "AppMgr/rows/YkRows.h"

#define YK_SC_GET_PARAMS_Plain(T) T& value, void* ctx
#define YK_SC_GET_PARAMS_Preset(T) T& value, void* ctx
#define YK_SC_GET_PARAMS_Wide(T) T& value, void* ctx
#define YK_SC_GET_PARAMS_AbsentStatus(T) T& value, void* ctx
#define YK_SC_GET_PARAMS_DecryptAsStored(T) T& value, void* ctx, bool raw

#define YK_ROWS_KEEP
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW_IN(Class, int fn(YK_SC_GET_PARAMS_##how(T));)
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) YK_ROW_IN(Class, int fn(T value, void* ctx);)
#define YK_ROW_REMOVE(Class, fn, name, code, how) YK_ROW_IN(Class, int fn(void* ctx);)
#define YK_ROW_OWN(Class, fn, params) YK_ROW_IN(Class, int fn params;)
