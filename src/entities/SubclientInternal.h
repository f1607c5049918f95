// Subclient: names and constants shared by the units of the subclient.
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/Subclient.h"
#include "AppMgr/rows/YkRows.h"
#include "entities/EntityAccessors.h"
#include "entities/PasswordCipher.h"
#include "entities/PropertyEntity.h"
#include "entities/SubclientRowAccess.h"

// Shared definitions and unit-local names are each unit's own copies;
// exported names are defined once, in Subclient.cpp.
#define YK_PROPNAME_SHARED(id, literal) static const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) static const std::string id = literal;
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "names/SubclientPropNames.def"

namespace {

#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientUnitNames.def"

// The name column of a flag row whose bit is one of the record's own flags.
[[maybe_unused]] constexpr YkRecordFlags Record{};

}  // namespace

// The definitions of an agent family's subclient rows, one call of
// Subclient::RowAccess each. The family's unit defines YK_ROW_NAME(name) (how
// it names a key) and YK_ROW_GET / _SET / _REMOVE as these, then includes its
// table. A setter takes its value as the T column writes it, or nothing when
// its `how` is Fixed (it writes `arg`).
#define YK_SC_ROW_DEFINE_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                    \
    int Class::fn(T& value, void* ctx)                                                                              \
    {                                                                                                               \
        return RowAccess::get<R, YkAbsent::absent, YkHow::how>(*this, YK_ROW_NAME(name), code, value, def, arg, ctx); \
    }
#define YK_SC_ROW_DEFINE_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_SC_ROW_DEFINE_SET_##how(Class, fn, T, R, name, code, pit, arg)
#define YK_SC_ROW_DEFINE_SET_Plain(Class, fn, T, R, name, code, pit, arg)                                       \
    int Class::fn(T value, void* ctx)                                                                          \
    {                                                                                                          \
        return RowAccess::setRow<YkHow::Plain, YkPit::pit, R>(*this, YK_ROW_NAME(name), code, value, ctx, arg); \
    }
#define YK_SC_ROW_DEFINE_SET_Fixed(Class, fn, T, R, name, code, pit, arg) \
    int Class::fn(void* ctx) { return RowAccess::set<YkPit::pit, R>(*this, YK_ROW_NAME(name), code, arg, ctx); }
#define YK_SC_ROW_DEFINE_REMOVE(Class, fn, name, code, how) \
    int Class::fn(void* ctx) { return RowAccess::remove(*this, YK_ROW_NAME(name), code, ctx); }
