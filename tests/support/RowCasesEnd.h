// Closes an expansion through RowCases.h: the includer's entity, key and
// context macros and its class pick (YK_ROW_ONLY_NAMED_CLASSES) are
// undefined so that the next expansion starts clean; the includer undefines
// its own YK_ROW_IN_<Class> names.
// No include guard: included once after each expansion.
#undef YK_CASE_ENTITY
#undef YK_CASE_KEY
#undef YK_CASE_CTX
#undef YK_ROW_ONLY_NAMED_CLASSES
