// Closes an expansion through RowCases.h: the includer's entity, key and
// context macros are undefined so that the next expansion starts clean.
// No include guard: included once after each expansion.
#undef YK_CASE_ENTITY
#undef YK_CASE_KEY
#undef YK_CASE_CTX
