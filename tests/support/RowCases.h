// The one expansion of accessor-table rows (AppMgr/rows/YkRows.h) into
// tb::RowCase values for tb::walkRows, for every table and every shape.
//
// The includer defines, before it expands a table,
//   YK_CASE_ENTITY      the type the walk runs on: the rows' class, a base or
//                       a derived class of it, or a type with a member
//                       template as<Class>() that hands out the row's object
//                       (and, if it wants to choose what setters send, a
//                       member template valueFor<V>(sample); see rowValue)
//   YK_CASE_KEY(name)   the stored key of a row's name (tb::rowKey(name) for
//                       the constant's text, or a number)
//   YK_CASE_CTX         the context pointer the operations take
//   YK_CASE_OUT         the vector the cases go to (`rows` unless defined
//                       before this header)
// A walk that keeps one list per class redefines YK_CASE_ENTITY_OF(Class)
// and YK_CASE_OUT_OF(Class) (#undef them first; the defaults give
// YK_CASE_ENTITY and YK_CASE_OUT whatever the class).
// and then either `#define YK_ROW YK_CASE` (every shape) or the shapes it
// wants: `#define YK_ROW_GET YK_CASE_GET` (and _SET, _FLAG, _REMOVE, _OWN).
// RowCasesEnd.h undefines the includer's three macros after an expansion.
//
// Rows by class: every row of a table makes a case, unless the walk names
// the classes it takes, with the names and meaning a unit of the library
// uses (AppMgr/rows/YkRowsDefine.h):
//   #define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
//   #define YK_ROW_IN_VUZInstance YK_ROW_SELECTED
// and a row of any other class makes none. RowCasesEnd.h undefines
// YK_ROW_ONLY_NAMED_CLASSES with the includer's other macros; the includer
// undefines its own YK_ROW_IN_<Class> names (and, when it does not include
// RowCasesEnd.h, YK_ROW_ONLY_NAMED_CLASSES too) before the next expansion.
//
// What a row's `how` changes lives in tb::RowCall below: the call's shape
// (extra arguments of the operation), and for the setters without a value
// (Fixed) the value sent. Every case keeps its `arg` as written (argText);
// an AbsentStatus getter also carries the status its absence answers, which
// the walker checks, and a Bounded or Ranged setter its range (`bounds`).
// A test that checks more of a `how` does it in its harness's `extra` or
// `ownCheck`, reading the case's columns; one that sends values of its own
// gives its entity a valueFor<V>(sample).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "RowWalker.h"
#include "VirtualTable.h"

namespace tb {

// The object of class C a row runs on, reached from the walked object.
template <class C, class E>
C& rowObject(E& e)
{
    if constexpr (std::is_base_of_v<C, E>)
        return e;
    else if constexpr (std::is_base_of_v<E, C>)
        return dynamic_cast<C&>(e);
    else
        return e.template as<C>();
}

// The value a setter sends: the walker's sample, unless the walked type has
// a member template valueFor<V>(sample) that hands out the value to send in
// its place (a test that writes values of its own choosing through the rows).
template <class E, class V, class = void>
struct HasValueFor : std::false_type {};
template <class E, class V>
struct HasValueFor<E, V, std::void_t<decltype(std::declval<E&>().template valueFor<V>(std::declval<const V&>()))>>
    : std::true_type {};

template <class E, class V>
V rowValue(E& e, V sample)
{
    if constexpr (HasValueFor<E, V>::value)
        return e.template valueFor<V>(sample);
    else
        return sample;
}

// The call shapes of the rows by `how`: the extra arguments a getter or
// setter takes, and the member types its table entry is taken through.
template <YkHow H>
struct RowCall {
    template <class C, class T>
    using Getter = int (C::*)(T&, void*);
    template <class C, class T>
    using Setter = int (C::*)(T, void*);
    template <class Op, class C, class T>
    static int get(const Op& op, C& o, T& v, void* ctx)
    {
        return op(o, v, ctx);
    }
};

template <>
struct RowCall<YkHow::DecryptAsStored> {
    template <class C, class T>
    using Getter = int (C::*)(T&, void*, bool);
    template <class C, class T>
    using Setter = int (C::*)(T, void*);
    // The clear text, not the stored one.
    template <class Op, class C, class T>
    static int get(const Op& op, C& o, T& v, void* ctx)
    {
        return op(o, v, ctx, false);
    }
};

template <>
struct RowCall<YkHow::Fixed> {
    template <class C, class T>
    using Setter = int (C::*)(void*);
};

// The status an AbsentStatus getter's absence answers (its `arg`); the
// other rows pass no argument (their `arg` may name what the test does not
// declare).
inline std::optional<long> rowAbsentStatus() { return std::nullopt; }
inline std::optional<long> rowAbsentStatus(long status) { return status; }

// The fn -> absent status of a table's AbsentStatus getters.
template <class E>
std::map<std::string, int> absentStatusesOf(const std::vector<RowCase<E>>& rows)
{
    std::map<std::string, int> statuses;
    for (const RowCase<E>& r : rows)
        if (r.absentStatus) statuses[r.fn] = static_cast<int>(*r.absentStatus);
    return statuses;
}

// The columns every shape shares.
struct RowColumns {
    const char* cls;
    const char* fn;
    const char* nameId;
    std::string key;
    unsigned long code;
    const char* arg;
};

template <class E>
RowCase<E> rowColumns(RowShape shape, const RowColumns& c, long slot)
{
    RowCase<E> r;
    r.shape = shape;
    r.cls = c.cls;
    r.fn = c.fn;
    r.nameId = c.nameId;
    r.key = c.key;
    r.code = c.code;
    r.argText = c.arg;
    r.slot = slot;
    return r;
}

template <class E, class C, class T, YkHow H, class Op>
RowCase<E> caseGet(const RowColumns& c, YkAbsent absent, const T& def, void* ctx, std::optional<long> absentStatus,
                   Op op, long slot)
{
    RowCase<E> r = rowGet<E, T>(c.cls, c.fn, c.nameId, c.key, c.code, absent, def, H,
                                [op, ctx](E& e, T& v) {
                                    return RowCall<H>::get(op, rowObject<C>(e), v, ctx);
                                },
                                slot);
    r.argText = c.arg;
    r.absentStatus = absentStatus;
    return r;
}

template <class E, class C, class V, YkHow H, class Op>
RowCase<E> caseSet(const RowColumns& c, YkPit pit, void* ctx, Op op, std::vector<long> bounds, long slot)
{
    RowCase<E> r = rowSet<E, V>(c.cls, c.fn, c.nameId, c.key, c.code, pit, H,
                                [op, ctx](E& e, V v) {
                                    V value = rowValue(e, std::move(v));
                                    return op(rowObject<C>(e), value, ctx);
                                },
                                slot);
    r.argText = c.arg;
    r.bounds = std::move(bounds);
    return r;
}

// A setter without a value: it writes `fixed` whatever sample the walker
// offers, and says so as the value sent.
template <class E, class C, class R, class Op>
RowCase<E> caseFixed(const RowColumns& c, YkPit pit, void* ctx, const R& fixed, Op op, long slot)
{
    RowCase<E> r = rowColumns<E>(RowShape::Set, c, slot);
    r.pit = pit;
    r.how = YkHow::Fixed;
    r.write = [op, ctx, text = rowText(fixed)](E& e, int, std::string& sent) {
        sent = text;
        return op(rowObject<C>(e), ctx);
    };
    return r;
}

template <class E, class C, class Op>
RowCase<E> caseRemove(const RowColumns& c, YkHow how, void* ctx, Op op, long slot)
{
    RowCase<E> r = rowColumns<E>(RowShape::Remove, c, slot);
    r.how = how;
    r.remove = [op, ctx](E& e) { return op(rowObject<C>(e), ctx); };
    return r;
}

template <class E, class C, class Is, class On, class Off>
RowCase<E> caseFlag(const RowColumns& c, void* ctx, Is is, On on, Off off, long slot)
{
    RowCase<E> r = rowColumns<E>(RowShape::Flag, c, slot);
    r.test = [is, ctx](E& e, bool& v) { return is(rowObject<C>(e), v, ctx); };
    r.on = [on, ctx](E& e) { return on(rowObject<C>(e), ctx); };
    r.off = [off, ctx](E& e) { return off(rowObject<C>(e), ctx); };
    return r;
}

}  // namespace tb

#ifndef YK_CASE_OUT
#define YK_CASE_OUT rows
#endif
#ifndef YK_CASE_OUT_OF
#define YK_CASE_OUT_OF(Class) YK_CASE_OUT
#endif
#ifndef YK_CASE_ENTITY_OF
#define YK_CASE_ENTITY_OF(Class) YK_CASE_ENTITY
#endif

// ---- Rows by class ------------------------------------------------------------
// YK_CASE_TAKE_<named only><named>: every row, or only the named classes'.
#define YK_CASE_TAKE_00 1
#define YK_CASE_TAKE_01 1
#define YK_CASE_TAKE_10 0
#define YK_CASE_TAKE_11 1
#define YK_CASE_TAKEN_(Class, ...)                                                                     \
    YK_ROW_CAT_(YK_ROW_IF_, YK_ROW_CAT_(YK_CASE_TAKE_, YK_ROW_CAT_(YK_ROW_IS_SELECTED_(YK_ROW_ONLY_NAMED_CLASSES), \
                                                                YK_ROW_IS_SELECTED_(YK_ROW_IN_##Class))))(__VA_ARGS__)

// A call of member fn with whatever arguments the row's call shape gives.
#define YK_CASE_OP(fn) [](auto& o, auto&&... a) -> int { return o.fn(std::forward<decltype(a)>(a)...); }
#define YK_CASE_COLUMNS(Class, fn, name, code, ...) \
    tb::RowColumns { #Class, #fn, #name, YK_CASE_KEY(name), static_cast<unsigned long>(code), #__VA_ARGS__ }

// The `how` values whose `arg` the cases take as a value.
#define YK_CASE_IS_AbsentStatus YK_ROW_SELECTED
// The setters whose `arg` is their range (low, high), kept in the case's
// `bounds`.
#define YK_CASE_BOUNDS_Bounded YK_ROW_SELECTED
#define YK_CASE_BOUNDS_Ranged YK_ROW_SELECTED

#define YK_CASE(Shape, Class, fn, ...) YK_CASE_##Shape(Class, fn, __VA_ARGS__)
#define YK_CASE_Get YK_CASE_GET
#define YK_CASE_Set YK_CASE_SET
#define YK_CASE_Flag YK_CASE_FLAG
#define YK_CASE_Remove YK_CASE_REMOVE
#define YK_CASE_Own YK_CASE_OWN

#define YK_CASE_GET(Class, fn, T, R, name, code, absent, def, how, arg)                                          \
    YK_CASE_TAKEN_(Class, YK_CASE_OUT_OF(Class).push_back(tb::caseGet<YK_CASE_ENTITY_OF(Class), Class, T, YkHow::how>(                                   \
        YK_CASE_COLUMNS(Class, fn, name, code, arg), YkAbsent::absent, static_cast<T>(def), YK_CASE_CTX,       \
        tb::rowAbsentStatus(YK_ROW_PICK(YK_CASE_IS_##how, arg)), YK_CASE_OP(fn),                                                  \
        tb::tableEntry(static_cast<typename tb::RowCall<YkHow::how>::template Getter<Class, T>>(&Class::fn)))));
#define YK_CASE_SET(Class, fn, T, R, name, code, pit, how, ...) \
    YK_CASE_TAKEN_(Class, YK_CASE_SET_##how(Class, fn, T, R, name, code, pit, how, __VA_ARGS__))
#define YK_CASE_REMOVE(Class, fn, name, code, how)                                                   \
    YK_CASE_TAKEN_(Class, YK_CASE_OUT_OF(Class).push_back(tb::caseRemove<YK_CASE_ENTITY_OF(Class), Class>(YK_CASE_COLUMNS(Class, fn, name, code, 0), \
                                                                YkHow::how, YK_CASE_CTX, YK_CASE_OP(fn), \
                                                                tb::tableEntry(&Class::fn))));
#define YK_CASE_FLAG(Class, is, set, clear, name, code, bit, write)                                        \
    YK_CASE_TAKEN_(Class, YK_CASE_OUT_OF(Class).push_back(tb::caseFlag<YK_CASE_ENTITY_OF(Class), Class>(                                           \
        YK_CASE_COLUMNS(Class, is, name, code, bit), YK_CASE_CTX, YK_CASE_OP(is), YK_CASE_OP(set),       \
        YK_CASE_OP(clear), tb::tableEntry(&Class::is))));
#define YK_CASE_OWN(Class, fn, params)

#define YK_CASE_SET_ROW(Class, fn, T, R, name, code, pit, how, ...)                                           \
    YK_CASE_OUT_OF(Class).push_back(tb::caseSet<YK_CASE_ENTITY_OF(Class), Class, std::decay_t<T>, YkHow::how>(                  \
        YK_CASE_COLUMNS(Class, fn, name, code, __VA_ARGS__), YkPit::pit, YK_CASE_CTX, YK_CASE_OP(fn),               \
        std::vector<long>{YK_ROW_PICK(YK_CASE_BOUNDS_##how, __VA_ARGS__)},                                  \
        tb::tableEntry(static_cast<typename tb::RowCall<YkHow::how>::template Setter<Class, T>>(&Class::fn))));
#define YK_CASE_SET_Fixed(Class, fn, T, R, name, code, pit, how, arg)                                       \
    YK_CASE_OUT_OF(Class).push_back(tb::caseFixed<YK_CASE_ENTITY_OF(Class), Class>(                                             \
        YK_CASE_COLUMNS(Class, fn, name, code, arg), YkPit::pit, YK_CASE_CTX, static_cast<R>(arg),          \
        YK_CASE_OP(fn), tb::tableEntry(static_cast<int (Class::*)(void*)>(&Class::fn))));
// Every other `how` of a setter: fn(value, ctx).
#define YK_CASE_SET_Plain YK_CASE_SET_ROW
#define YK_CASE_SET_Logged YK_CASE_SET_ROW
#define YK_CASE_SET_Encrypt YK_CASE_SET_ROW
#define YK_CASE_SET_Wide YK_CASE_SET_ROW
#define YK_CASE_SET_Ranged YK_CASE_SET_ROW
#define YK_CASE_SET_Bounded YK_CASE_SET_ROW
#define YK_CASE_SET_RemoveOn YK_CASE_SET_ROW
#define YK_CASE_SET_ByType YK_CASE_SET_ROW
