// Closes the declarations opened by AppMgr/rows/YkRowsDeclare.h: every row
// macro is undefined.
// No include guard: included once per class.

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
#undef YK_ROW_VIRTUAL
#undef YK_ROW_OVERRIDE
