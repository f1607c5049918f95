// The database, discovery and document-repository subclient units' own names
// and the definitions of their table rows (Subclient::RowAccess).
//
// Every unit that includes this holds its own copies of the shared and
// unit-local names of names/SubclientDerivedPropNames.def, in the namespace
// ykscd beside `using` declarations of the exported ones, so that a row names
// any of them as ykscd::<id> (the subclient's own units name some of the same
// identifiers at file scope).
#pragma once

#include <string>

#include "AppMgr/SubclientDerivedPropNames.h"
#include "entities/SubclientInternal.h"

namespace {
namespace ykscd {
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) using ::id;
#include "names/SubclientDerivedPropNames.def"
}  // namespace ykscd
}  // namespace

// One definition per row, each one call of the row's RowAccess recipe. A
// unit defines its rows with
//   #define YK_ROW_GET YK_SCD_DEFINE_GET
//   #define YK_ROW_SET YK_SCD_DEFINE_SET
//   #include "AppMgr/rows/<Family>SubclientRows.def"
// A setter of a value runs RowAccess::setRow with its `how` (Plain, Bounded,
// Ranged; arg the bounds); a Fixed setter writes `arg`.
#define YK_SCD_DEFINE_GET(Class, fn, T, R, name, code, absent, def, how, arg)                         \
    int Class::fn(T& value, void* ctx)                                                               \
    {                                                                                                \
        return RowAccess::get<R, YkAbsent::absent, YkHow::how>(*this, ykscd::name, code, value, def, arg, ctx); \
    }
#define YK_SCD_DEFINE_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_SCD_SET_##how(Class, fn, T, R, name, code, pit, how, arg)
#define YK_SCD_SET_VALUE(Class, fn, T, R, name, code, pit, how, ...)                                        \
    int Class::fn(T value, void* ctx)                                                                      \
    {                                                                                                      \
        return RowAccess::setRow<YkHow::how, YkPit::pit, R>(*this, ykscd::name, code, value, ctx, __VA_ARGS__);  \
    }
#define YK_SCD_SET_Plain YK_SCD_SET_VALUE
#define YK_SCD_SET_Bounded YK_SCD_SET_VALUE
#define YK_SCD_SET_Ranged YK_SCD_SET_VALUE
#define YK_SCD_SET_Fixed(Class, fn, T, R, name, code, pit, how, arg) \
    int Class::fn(void* ctx) { return RowAccess::set<YkPit::pit, R>(*this, ykscd::name, code, static_cast<R>(arg), ctx); }
