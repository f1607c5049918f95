// Expands a table of property-cache rows (AppMgr/rows/YkPropertyRows.h: the
// instance, application type, backup set and subclient-conf tables) into
// tb::RowCase values for tb::walkRows. The includer defines
//   YK_CASE_ENTITY       the entity type the cases run on
//   YK_CASE_KEY(name)    the stored key of a row's name id (a std::string)
//   YK_CASE_CTX          the context pointer the operations take
// then, around the #include of the table,
//   #define YK_ROW_GET YK_CASE_GET      (and _SET, _REMOVE)
// with a std::vector<tb::RowCase<YK_CASE_ENTITY>> named `rows` and a
// std::map<std::string, int> named `absentStatuses` in scope.
//
// Translations for the walker: an AbsentStatus getter becomes a Plain getter
// whose absence the walker does not check (Pass); its absent status is noted
// in absentStatuses for the harness's own check. A Fixed setter writes its
// `arg` whatever sample the walker offers, and says so as the value sent.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "PropertyStore.h"
#include "RowWalker.h"
#include "VirtualTable.h"

namespace tb {

// The walker's view of the properties of one entity of a PropertyStore: the
// value stored under exactly the row's key.
inline std::function<std::optional<RowStored>(const std::string&)> storedIn(const PropertyStore& store,
                                                                            unsigned long id)
{
    return [&store, id](const std::string& key) -> std::optional<RowStored> {
        const StoredProperty* p = store.find(id, key);
        if (p == nullptr || p->name != key) return std::nullopt;
        return RowStored{p->name, p->type, p->value};
    };
}

}  // namespace tb

#define YK_CASE_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                         \
    YK_CASE_NOTE_##how(fn, arg) rows.push_back(tb::rowGet<YK_CASE_ENTITY, T>(                                  \
        #Class, #fn, #name, YK_CASE_KEY(name), code, YK_CASE_ABSENT_##how(absent), static_cast<T>(def),        \
        YK_CASE_HOW_##how, [](YK_CASE_ENTITY& e, T& v) { return e.fn(v, YK_CASE_CTX); },                     \
        tb::tableEntry(&Class::fn)));
#define YK_CASE_SET(Class, fn, T, R, name, code, pit, how, arg)                                                 \
    rows.push_back(YK_CASE_SETTER_##how(Class, fn, std::decay_t<T>, R, name, code, pit, arg));
#define YK_CASE_REMOVE(Class, fn, name, code, how)                                                              \
    rows.push_back(tb::rowRemove<YK_CASE_ENTITY>(#Class, #fn, #name, YK_CASE_KEY(name), code,                  \
                                                 [](YK_CASE_ENTITY& e) { return e.fn(YK_CASE_CTX); },         \
                                                 tb::tableEntry(&Class::fn)));

#define YK_CASE_SETTER_Plain(Class, fn, V, R, name, code, pit, arg)                                               \
    tb::rowSet<YK_CASE_ENTITY, V>(#Class, #fn, #name, YK_CASE_KEY(name), code, YkPit::pit, YkHow::Plain,          \
                                  [](YK_CASE_ENTITY& e, V v) { return e.fn(v, YK_CASE_CTX); },                  \
                                  tb::tableEntry(&Class::fn))
#define YK_CASE_SETTER_Fixed(Class, fn, V, R, name, code, pit, arg)                                               \
    [] {                                                                                                          \
        tb::RowCase<YK_CASE_ENTITY> c = tb::rowSet<YK_CASE_ENTITY, V>(                                            \
            #Class, #fn, #name, YK_CASE_KEY(name), code, YkPit::pit, YkHow::Fixed,                                \
            [](YK_CASE_ENTITY& e, V) { return e.fn(YK_CASE_CTX); }, tb::tableEntry(&Class::fn));                  \
        c.write = [](YK_CASE_ENTITY& e, int, std::string& sent) {                                                 \
            sent = tb::rowText(static_cast<R>(arg));                                                              \
            return e.fn(YK_CASE_CTX);                                                                             \
        };                                                                                                        \
        return c;                                                                                                 \
    }()

#define YK_CASE_ABSENT_Plain(absent) YkAbsent::absent
#define YK_CASE_ABSENT_Preset(absent) YkAbsent::absent
#define YK_CASE_ABSENT_Positive(absent) YkAbsent::absent
#define YK_CASE_ABSENT_AbsentStatus(absent) YkAbsent::Pass
#define YK_CASE_HOW_Plain YkHow::Plain
#define YK_CASE_HOW_Preset YkHow::Preset
#define YK_CASE_HOW_Positive YkHow::Positive
#define YK_CASE_HOW_AbsentStatus YkHow::Plain
#define YK_CASE_NOTE_Plain(fn, arg)
#define YK_CASE_NOTE_Preset(fn, arg)
#define YK_CASE_NOTE_Positive(fn, arg)
#define YK_CASE_NOTE_AbsentStatus(fn, arg) absentStatuses[#fn] = (arg);
