// Declares one class's rows of AppMgr/rows/CloudServiceInstanceRows.def
// inside its class body: section YK_CLOUDSVC_SECTION as plain members (its
// hand-written rows included), section YK_CLOUDSVC_SECTION + 1 as overrides
// of the base's virtual operations.
// No include guard: included once per class; undefines YK_CLOUDSVC_SECTION.

#include "AppMgr/rows/YkRowsDeclare.h"
#define YK_ROW_OWN(Class, fn, params) int fn params YK_ROW_OVERRIDE;
#define YK_ROW_VIRTUAL
#define YK_ROW_SECTION(n) ((n) == YK_CLOUDSVC_SECTION)
#include "AppMgr/rows/CloudServiceInstanceRows.def"
#undef YK_ROW_SECTION
#undef YK_ROW_OVERRIDE
#define YK_ROW_OVERRIDE override
#define YK_ROW_SECTION(n) ((n) == YK_CLOUDSVC_SECTION + 1)
#include "AppMgr/rows/CloudServiceInstanceRows.def"
#undef YK_ROW_SECTION
#include "AppMgr/rows/YkRowsDeclareEnd.h"
#undef YK_CLOUDSVC_SECTION
