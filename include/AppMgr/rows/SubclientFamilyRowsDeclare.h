// Opens the declarations of the rows of a subclient family's table (a table
// with several classes in its Class column) inside the class bodies of the
// family's header: each class body selects its own rows with
//   #define YK_ROW_IN_<Class> YK_ROW_SELECTED
//   #include "AppMgr/rows/<Family>SubclientRows.def"
//   #undef YK_ROW_IN_<Class>
// and the header closes with AppMgr/rows/SubclientFamilyRowsDeclareEnd.h.
// Getters take their value by reference, setters as the T column writes it
// (a Fixed setter only the context), YK_ROW_OWN rows their own parameters.
// No include guard: included once per header.

#include "AppMgr/rows/YkPropertyRows.h"
#include "AppMgr/rows/YkRows.h"

#define YK_ROWS_KEEP
#define YK_ROW_GET(Class, fn, T, R, name, code, absent, def, how, arg) YK_ROW_IN(Class, int fn(T& value, void* ctx);)
#define YK_ROW_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_ROW_IN(Class, int fn(YK_ROW_SET_PARAMS(how, T));)
#define YK_ROW_OWN(Class, fn, params) YK_ROW_IN(Class, int fn params;)
