// What the units of the subclient families share: the derived-subclient
// names (each unit its own copies of the shared and unit-local rows of
// names/SubclientDerivedPropNames.def, at file scope beside the exported
// ones), the access helper of their rows (Subclient::RowAccess), and the
// definitions of the rows of a family table (AppMgr/rows/<Family>SubclientRows.def):
// every row one call of RowAccess, its key a function-local constant made
// once from the name column (a literal or a name constant).
#pragma once

#include <string>

#include "AppMgr/SubclientDerivedPropNames.h"
#include "entities/SubclientInternal.h"

namespace {
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientDerivedPropNames.def"
}  // namespace

#define YK_SC_DEFINE_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_SC_DEFINE_GET_##how(Class, fn, T, R, name, code, absent, def, how, arg)
#define YK_SC_DEFINE_GET_Plain(Class, fn, T, R, name, code, absent, def, how, arg)                     \
    int Class::fn(T& value, void* ctx)                                                                 \
    {                                                                                                  \
        static const std::string key(name);                                                            \
        return RowAccess::get<R, YkAbsent::absent, YkHow::how>(*this, key, code, value, def, arg, ctx);         \
    }
#define YK_SC_DEFINE_GET_Preset YK_SC_DEFINE_GET_Plain
#define YK_SC_DEFINE_GET_Wide YK_SC_DEFINE_GET_Plain
#define YK_SC_DEFINE_GET_AbsentStatus YK_SC_DEFINE_GET_Plain
#define YK_SC_DEFINE_GET_DecryptAsStored(Class, fn, T, R, name, code, absent, def, how, arg) \
    int Class::fn(T& value, void* ctx, bool raw)                                             \
    {                                                                                        \
        static const std::string key(name);                                                  \
        return RowAccess::getSecret(*this, key, value, def, raw, ctx);                       \
    }
#define YK_SC_DEFINE_SET(Class, fn, T, R, name, code, pit, how, arg)                \
    int Class::fn(T value, void* ctx)                                               \
    {                                                                               \
        static const std::string key(name);                                         \
        return RowAccess::setRow<YkHow::how, YkPit::pit, R>(*this, key, code, value, ctx); \
    }
#define YK_SC_DEFINE_REMOVE(Class, fn, name, code, how) \
    int Class::fn(void* ctx)                            \
    {                                                   \
        static const std::string key(name);             \
        return RowAccess::remove(*this, key, code, ctx); \
    }
