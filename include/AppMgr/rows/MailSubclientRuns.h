// Expands the rows of one class of AppMgr/rows/MailSubclientRows.def inside
// its body (the class defines YK_ROW_IN_<Class> as YK_ROW_SELECTED first,
// AppMgr/MailSubclients.h the declaring row shapes): its overrides of base
// operations, its new virtual operations in table order, then its plain
// members. Overrides and plain members take no new entry of the class's
// table, so only the order inside run 1 matters.
// No include guard: included once per class.

#define YK_ROW_SECTION(n) ((n) == 2)
#define YK_MAIL_VIRTUAL
#define YK_MAIL_OVERRIDE override
#include "AppMgr/rows/MailSubclientRows.def"
#undef YK_ROW_SECTION
#undef YK_MAIL_VIRTUAL
#undef YK_MAIL_OVERRIDE

#define YK_ROW_SECTION(n) ((n) == 1)
#define YK_MAIL_VIRTUAL virtual
#define YK_MAIL_OVERRIDE
#include "AppMgr/rows/MailSubclientRows.def"
#undef YK_ROW_SECTION
#undef YK_MAIL_VIRTUAL
#undef YK_MAIL_OVERRIDE

#define YK_ROW_SECTION(n) ((n) == 0)
#define YK_MAIL_VIRTUAL
#define YK_MAIL_OVERRIDE
#include "AppMgr/rows/MailSubclientRows.def"
#undef YK_ROW_SECTION
#undef YK_MAIL_VIRTUAL
#undef YK_MAIL_OVERRIDE
