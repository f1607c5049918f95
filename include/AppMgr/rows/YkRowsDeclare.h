// Opens the declarations of a class's accessor rows in its header (see
// AppMgr/rows/YkPropertyRows.h): the row macros declare members and stay
// defined across the includes of the table, one per run of sections, until
// AppMgr/rows/YkRowsDeclareEnd.h.
// No include guard: included once per class.

#include "AppMgr/rows/YkPropertyRows.h"

#define YK_ROWS_KEEP
#define YK_ROW_OVERRIDE
#define YK_ROW_GET YK_ROW_DECLARE_GET
#define YK_ROW_SET YK_ROW_DECLARE_SET
#define YK_ROW_REMOVE YK_ROW_DECLARE_REMOVE
