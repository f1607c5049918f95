// Closes the declarations opened by AppMgr/rows/SubclientFamilyRowsDeclare.h:
// every row macro is undefined.
// No include guard: included once per header.

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"
