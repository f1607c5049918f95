// Closes an accessor table: the row macros are undefined so that the next
// table starts clean, unless the includer keeps them (YK_ROWS_KEEP) for a
// further expansion of sections.
// No include guard: included once at the end of every table.

#ifndef YK_ROWS_KEEP
#undef YK_ROW
#undef YK_ROW_GET
#undef YK_ROW_SET
#undef YK_ROW_FLAG
#undef YK_ROW_REMOVE
#undef YK_ROW_OWN
#undef YK_ROW_SECTION
#endif
