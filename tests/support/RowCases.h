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
// gives its entity a valueFor<V>(sample). An operation that takes an argument
// beyond the value (a filter list's withTolven, the report server, the
// application type) takes the entity's callArg<H>(); a type the walker cannot
// sample travels through a view (YK_CASE_VIEW), which may also make typed
// checks of each row; a case keeps its operation (`op`); YK_CASE_OWN_ENTRY
// keeps the hand-written rows' table entries (see "Calls with an argument of
// the walk's choosing" below).
#pragma once

#include <any>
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

// ---- Calls with an argument of the walk's choosing; values seen through a
// view; hand-written rows' table entries -------------------------------------
//
// Call shapes (YkRows.h's YK_ROW_GET_SHAPE_*) that pass one argument beyond the
// value and the context: a RowCall with an `Arg` passes it, taken from the
// walked type's member template callArg<H>() when it has one, else from the
// shape's byDefault() (a shape without one needs the walked type's choice).
template <YkHow H, class = void>
struct RowTakesArg : std::false_type {};
template <YkHow H>
struct RowTakesArg<H, std::void_t<typename RowCall<H>::Arg>> : std::true_type {};
template <YkHow H, class E, class = void>
struct HasCallArg : std::false_type {};
template <YkHow H, class E>
struct HasCallArg<H, E, std::void_t<decltype(std::declval<E&>().template callArg<H>())>> : std::true_type {};

template <YkHow H, class E>
typename RowCall<H>::Arg rowCallArg(E& e)
{
    if constexpr (HasCallArg<H, E>::value)
        return e.template callArg<H>();
    else
        return RowCall<H>::byDefault();
}

// The call of a shape that passes its argument `Arg` after the value or
// (Before) ahead of it; InSet: the shape's setter takes it too.
template <class A, bool Before, bool InSet = true>
struct RowArgCall {
    using Arg = A;
    static constexpr bool argInSet = InSet;
    template <class Op, class C, class T>
    static int call(const Op& op, C& o, T& v, void* ctx, Arg a)
    {
        if constexpr (Before)
            return op(o, a, v, ctx);
        else
            return op(o, v, a, ctx);
    }
};

template <YkHow H, class Op, class E, class C, class T>
int rowGetCall(const Op& op, E& e, C& o, T& v, void* ctx)
{
    if constexpr (RowTakesArg<H>::value)
        return RowCall<H>::call(op, o, v, ctx, rowCallArg<H>(e));
    else
        return RowCall<H>::get(op, o, v, ctx);
}

template <YkHow H, class Op, class E, class C, class V>
int rowSetCall(const Op& op, E& e, C& o, V& v, void* ctx)
{
    if constexpr (RowTakesArg<H>::value) {
        if constexpr (RowCall<H>::argInSet)
            return RowCall<H>::call(op, o, v, ctx, rowCallArg<H>(e));
        else
            return op(o, v, ctx);
    } else {
        return op(o, v, ctx);
    }
}

// (list, bool withTolven, ctx): a filter list, without its Tolven list unless
// the walk asks; its setter is (list, ctx).
template <>
struct RowCall<YkHow::FilterList> : RowArgCall<bool, false, false> {
    static Arg byDefault() { return false; }
    template <class C, class T>
    using Getter = int (C::*)(T&, bool, void*);
    template <class C, class T>
    using Setter = int (C::*)(T, void*);
};

// (value, bool reportServer, ctx): the main server's parameter unless the
// walk asks for the report server's.
template <>
struct RowCall<YkHow::ReportServer> : RowArgCall<bool, false> {
    static Arg byDefault() { return false; }
    template <class C, class T>
    using Getter = int (C::*)(T&, bool, void*);
    template <class C, class T>
    using Setter = int (C::*)(T, bool, void*);
};

// (appTypeId, value, ctx): one application type's setting; the walked type
// chooses the type (callArg).
template <>
struct RowCall<YkHow::AppType> : RowArgCall<int, true> {
    template <class C, class T>
    using Getter = int (C::*)(const int&, T&, void*);
    template <class C, class T>
    using Setter = int (C::*)(const int&, T, void*);
};
template <>
struct RowCall<YkHow::AppTypeFixed> : RowCall<YkHow::AppType> {};

// A caller's type the walker cannot sample (a list) travels through the walk
// as another (its text): the includer names a view in YK_CASE_VIEW (#undef it
// first), a type with
//   template <class T> using Of = <what the walker sees for T>;
//   template <class T> static int read(Of<T>& seen, call)    call(T&) reads
//   template <class T> static int write(Of<T>& value, call)  call(T&) writes
// RowSame, the default, shows every type as it is.
struct RowSame {
    template <class T>
    using Of = T;
    template <class T, class Call>
    static int read(T& seen, const Call& call)
    {
        return call(seen);
    }
    template <class T, class Call>
    static int write(T& value, const Call& call)
    {
        return call(value);
    }
};
template <class View, class T>
using RowSeen = typename View::template Of<std::decay_t<T>>;

// The view of one type L (a list) as a text, through Text's static members
// show(const L& read, int status, std::string& seen) and make(text) -> L;
// every other type as it is.
template <class L, class Text>
struct RowTextView {
    template <class T>
    using Of = std::conditional_t<std::is_same_v<T, L>, std::string, T>;
    template <class T, class Call>
    static int read(Of<T>& seen, const Call& call)
    {
        if constexpr (std::is_same_v<T, L>) {
            L value;
            const int status = call(value);
            Text::show(value, status, seen);
            return status;
        } else {
            return call(seen);
        }
    }
    template <class T, class Call>
    static int write(Of<T>& text, const Call& call)
    {
        if constexpr (std::is_same_v<T, L>) {
            L value = Text::make(text);
            return call(value);
        } else {
            return call(text);
        }
    }
};

// A view may also make something of each getter's and setter's types: a
// static member template typed<Shape, T, R>(const RowCase<E>&) (Shape Get or
// Set; T the caller's type, decayed for a setter; R the stored type), whose
// answer the case keeps in `typed` for the walk's `extra` (checks that need
// the row's types).
template <class View, RowShape S, class T, class R, class E, class = void>
struct HasTyped : std::false_type {};
template <class View, RowShape S, class T, class R, class E>
struct HasTyped<View, S, T, R, E,
                std::void_t<decltype(View::template typed<S, T, R>(std::declval<const RowCase<E>&>()))>>
    : std::true_type {};
template <class View, RowShape S, class T, class R, class E>
std::any rowTyped(const RowCase<E>& r)
{
    if constexpr (HasTyped<View, S, T, R, E>::value)
        return View::template typed<S, T, R>(r);
    else
        return {};
}

// A row's def as the view shows it.
template <class View, class T, class D>
RowSeen<View, T> rowDef(const D& def)
{
    return static_cast<RowSeen<View, T>>(def);
}

// A hand-written row (YK_ROW_OWN) as a case of its own: its table entry, for
// a walk that pins the entries in table order.
template <class E>
RowCase<E> caseOwn(const char* cls, const char* fn, long slot)
{
    RowCase<E> r;
    r.shape = RowShape::Own;
    r.cls = cls;
    r.fn = fn;
    r.slot = slot;
    return r;
}
// A base of a walked type whose setters of a number send `number`, when one
// is given, in place of the walker's sample (range checks), and such a write.
struct RowNumberChoice {
    std::optional<long> number;
    template <class V>
    V valueFor(const V& sample) const
    {
        if constexpr (std::is_arithmetic_v<V>)
            return number ? static_cast<V>(*number) : sample;
        else
            return sample;
    }
};
template <class E>
int rowWriteNumber(const RowCase<E>& row, E& e, long value)
{
    e.number = value;
    std::string sent;
    return row.write(e, 0, sent);
}

// A case with its operation (a flag row that switches: its set accessor).
template <class E>
RowCase<E> withOp(RowCase<E> r, std::any op)
{
    r.op = std::move(op);
    return r;
}
// ---- (end of the calls, views and hand-written rows)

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

// ---- The stored form of a secret, on the walk's choice --------------------
// A DecryptAsStored getter reads the clear text, unless the walked type's
// member template callArg<YkHow::DecryptAsStored>() answers true (a walk
// whose setters store the samples as given): then the text as stored.
template <class E, class = void>
struct ChoosesAsStored : std::false_type {};
template <class E>
struct ChoosesAsStored<E, std::void_t<decltype(std::declval<E&>().template callArg<YkHow::DecryptAsStored>())>>
    : std::true_type {};

template <YkHow H, class E, class Op>
auto rowReadOp(E& e, const Op& op)
{
    if constexpr (H == YkHow::DecryptAsStored && ChoosesAsStored<E>::value) {
        const bool asStored = e.template callArg<YkHow::DecryptAsStored>();
        return [op, asStored](auto& o, auto& v, void* ctx, bool) -> int { return op(o, v, ctx, asStored); };
    } else {
        return op;
    }
}
// ---- (end of the stored form of a secret)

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

template <class E, class C, class T, YkHow H, class View = RowSame, class R = T, class Op, class M>
RowCase<E> caseGet(const RowColumns& c, YkAbsent absent, const RowSeen<View, T>& def, const char* defColumn,
                   void* ctx, std::optional<long> absentStatus, Op op, M member)
{
    RowCase<E> r = rowGet<E, RowSeen<View, T>>(c.cls, c.fn, c.nameId, c.key, c.code, absent, def, H,
                                [op, ctx](E& e, RowSeen<View, T>& w) {
                                    return View::template read<T>(w, [&](T& v) {
                                        return rowGetCall<H>(rowReadOp<H>(e, op), e, rowObject<C>(e), v, ctx);
                                    });
                                },
                                tableEntry(member));
    r.argText = c.arg;
    r.absentStatus = absentStatus;
    r.op = member;
    r.defColumn = defColumn;
    r.typed = rowTyped<View, RowShape::Get, T, R>(r);
    return r;
}

template <class E, class C, class V, YkHow H, class View = RowSame, class R = V, class Op, class M>
RowCase<E> caseSet(const RowColumns& c, YkPit pit, void* ctx, Op op, std::vector<long> bounds, M member)
{
    RowCase<E> r = rowSet<E, RowSeen<View, V>>(c.cls, c.fn, c.nameId, c.key, c.code, pit, H,
                                [op, ctx](E& e, RowSeen<View, V> w) {
                                    RowSeen<View, V> value = rowValue(e, std::move(w));
                                    return View::template write<V>(value, [&](auto& v) {
                                        return rowSetCall<H>(op, e, rowObject<C>(e), v, ctx);
                                    });
                                },
                                tableEntry(member));
    r.argText = c.arg;
    r.bounds = std::move(bounds);
    r.op = member;
    r.typed = rowTyped<View, RowShape::Set, V, R>(r);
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
    if constexpr (!std::is_same_v<Off, std::nullptr_t>)  // a flag without a clear: no `off`
        r.off = [off, ctx](E& e) { return off(rowObject<C>(e), ctx); };
    return r;
}

// ---- Rows with their class's object ------------------------------------------
// The cases of a walk whose checks reach the object a row runs on (as its
// base B) by the row's class: `#define YK_CASE_OUT_OF(Class) t.of<Class>(#Class)`
// (with t a RowsByClass) notes the way to each class's object.
template <class E, class B>
struct RowsByClass {
    std::vector<RowCase<E>> rows;
    std::map<std::string, std::function<B&(E&)>> object;  // by the Class column

    template <class C>
    std::vector<RowCase<E>>& of(const char* cls)
    {
        object[cls] = [](E& e) -> B& { return rowObject<C>(e); };
        return rows;
    }
};
// ---- (end of rows with their class's object)

// ---- Columns a walk reads beyond the walker's checks ----------------------
// Get and Set rows keep their T and R columns as written; a Flag row its
// `write`, its bit and the table entries of its changes (see RowCase).
template <class E>
void rowTypes(RowCase<E>& r, const char* type, const char* storedType)
{
    r.typeText = type;
    r.storedTypeText = storedType;
}

template <class E>
RowCase<E> flagColumns(RowCase<E> r, YkFlagWrite write, unsigned long bit, std::map<std::string, long> changeSlots)
{
    r.flagWrite = write;
    r.bit = bit;
    r.changeSlots = std::move(changeSlots);
    return r;
}
// ---- (end of columns a walk reads beyond the walker's checks)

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

// ---- Rows by how --------------------------------------------------------------
// A walk leaves out the rows of a `how` it does not walk (rows whose call
// shape another walk covers) with
//   #define YK_CASE_LEAVE_FilterList YK_ROW_SELECTED
// before the expansion; it undefines the name after it.
#define YK_CASE_UNLESS_0(...) __VA_ARGS__
#define YK_CASE_UNLESS_1(...)
#define YK_CASE_UNLESS_(selector, ...) YK_ROW_CAT_(YK_CASE_UNLESS_, YK_ROW_IS_SELECTED_(selector))(__VA_ARGS__)
// A row of Class and `how` that the walk takes.
#define YK_CASE_TAKEN_HOW_(Class, how, ...) YK_CASE_TAKEN_(Class, YK_CASE_UNLESS_(YK_CASE_LEAVE_##how, __VA_ARGS__))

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
    YK_CASE_TAKEN_HOW_(Class, how, YK_CASE_OUT_OF(Class).push_back(tb::caseGet<YK_CASE_ENTITY_OF(Class), Class, T, YkHow::how, YK_CASE_VIEW, R>(                                   \
        YK_CASE_COLUMNS(Class, fn, name, code, arg), YkAbsent::absent, tb::rowDef<YK_CASE_VIEW, T>(def), #def, YK_CASE_CTX,       \
        tb::rowAbsentStatus(YK_ROW_PICK(YK_CASE_IS_##how, arg)), YK_CASE_OP(fn),                                                  \
        static_cast<typename tb::RowCall<YkHow::how>::template Getter<Class, T>>(&Class::fn))); \
        tb::rowTypes(YK_CASE_OUT_OF(Class).back(), #T, #R);)
#define YK_CASE_SET(Class, fn, T, R, name, code, pit, how, ...) \
    YK_CASE_TAKEN_HOW_(Class, how, YK_CASE_SET_##how(Class, fn, T, R, name, code, pit, how, __VA_ARGS__) \
                              tb::rowTypes(YK_CASE_OUT_OF(Class).back(), #T, #R);)
#define YK_CASE_REMOVE(Class, fn, name, code, how)                                                   \
    YK_CASE_TAKEN_HOW_(Class, how, YK_CASE_OUT_OF(Class).push_back(tb::caseRemove<YK_CASE_ENTITY_OF(Class), Class>(YK_CASE_COLUMNS(Class, fn, name, code, 0), \
                                                                YkHow::how, YK_CASE_CTX, YK_CASE_OP(fn), \
                                                                tb::tableEntry(&Class::fn))));
#define YK_CASE_FLAG(Class, is, set, clear, name, code, bit, write) \
    YK_CASE_TAKEN_(Class, YK_ROW_CAT_(YK_CASE_FLAG_, YK_ROW_SHAPE_(YK_CASE_FLAG_SHAPE_, write))(                  \
                              Class, is, set, clear, name, code, bit, write))
#define YK_CASE_OWN(Class, fn, params)

#define YK_CASE_SET_ROW(Class, fn, T, R, name, code, pit, how, ...)                                           \
    YK_CASE_OUT_OF(Class).push_back(tb::caseSet<YK_CASE_ENTITY_OF(Class), Class, std::decay_t<T>, YkHow::how, YK_CASE_VIEW, R>(                  \
        YK_CASE_COLUMNS(Class, fn, name, code, __VA_ARGS__), YkPit::pit, YK_CASE_CTX, YK_CASE_OP(fn),               \
        std::vector<long>{YK_ROW_PICK(YK_CASE_BOUNDS_##how, __VA_ARGS__)},                                  \
        static_cast<typename tb::RowCall<YkHow::how>::template Setter<Class, T>>(&Class::fn)));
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

// ---- Flags by their `write` -------------------------------------------------
// is(bool&, ctx) and set(ctx), clear(ctx); set alone (no `off`); or one
// switch set(bool on, ctx) for both. The case keeps the `write`, the bit and
// the table entries of the changes by name; a switch keeps its set accessor
// as its `op`.
#define YK_CASE_FLAG_SHAPE_ImmediateSetOnly ~, SetOnly
#define YK_CASE_FLAG_SHAPE_DeferredSetOnly ~, SetOnly
#define YK_CASE_FLAG_SHAPE_ImmediateSwitch ~, Switch
#define YK_CASE_CHANGE_SLOT(Class, fn, params) {#fn, tb::tableEntry(static_cast<int(Class::*) params>(&Class::fn))}
#define YK_CASE_FLAG_ROW(Class, is, name, code, bit, write, on, off, slots, op)                                \
    YK_CASE_OUT_OF(Class).push_back(tb::withOp(tb::flagColumns(                                                 \
        tb::caseFlag<YK_CASE_ENTITY_OF(Class), Class>(YK_CASE_COLUMNS(Class, is, name, code, bit), YK_CASE_CTX,   \
                                                      YK_CASE_OP(is), on, off, tb::tableEntry(&Class::is)),       \
        YkFlagWrite::write, static_cast<unsigned long>(bit), std::map<std::string, long> slots), op));
#define YK_CASE_FLAG_Plain(Class, is, set, clear, name, code, bit, write)                                \
    YK_CASE_FLAG_ROW(Class, is, name, code, bit, write, YK_CASE_OP(set), YK_CASE_OP(clear),             \
                     ({YK_CASE_CHANGE_SLOT(Class, set, (void*)), YK_CASE_CHANGE_SLOT(Class, clear, (void*))}), std::any())
#define YK_CASE_FLAG_SetOnly(Class, is, set, clear, name, code, bit, write)         \
    YK_CASE_FLAG_ROW(Class, is, name, code, bit, write, YK_CASE_OP(set), nullptr, \
                     ({YK_CASE_CHANGE_SLOT(Class, set, (void*))}), std::any())
#define YK_CASE_FLAG_Switch(Class, is, set, clear, name, code, bit, write)                                   \
    YK_CASE_FLAG_ROW(Class, is, name, code, bit, write,                                                     \
                     [](auto& o, void* ctx) -> int { return o.set(true, ctx); },                            \
                     [](auto& o, void* ctx) -> int { return o.set(false, ctx); },                           \
                     ({YK_CASE_CHANGE_SLOT(Class, set, (bool, void*))}),                                   \
                     static_cast<int (Class::*)(bool, void*)>(&Class::set))
// ---- (end of flags by their `write`)
// ---- Calls with an argument of the walk's choosing, values seen through a
// view, hand-written rows' table entries (see the block of the same name
// above).
#ifndef YK_CASE_VIEW
#define YK_CASE_VIEW tb::RowSame
#endif
#define YK_CASE_SET_FilterList YK_CASE_SET_ROW
#define YK_CASE_SET_ReportServer YK_CASE_SET_ROW
#define YK_CASE_SET_AppType YK_CASE_SET_ROW
// A walk that pins the table entries of the hand-written rows too defines
// YK_ROW_OWN as YK_CASE_OWN_ENTRY (YK_CASE_OWN leaves them out).
#define YK_CASE_OWN_ENTRY(Class, fn, params)                                                           \
    YK_CASE_TAKEN_(Class, YK_CASE_OUT_OF(Class).push_back(tb::caseOwn<YK_CASE_ENTITY_OF(Class)>(      \
        #Class, #fn, tb::tableEntry(static_cast<int(Class::*) params>(&Class::fn)))));
