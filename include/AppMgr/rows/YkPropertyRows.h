// The recipes of the accessor rows whose values live in an entity's property
// cache (ApplProperties): one read, one write and one removal, choosing by
// the row's YkAbsent / YkHow values at compile time. Each class's protected
// access helper wraps them with its own status, error text and write flag;
// the rows of its table expand into one call of that helper each.
//
// Also here: the declaration shapes of such rows (YK_ROW_DECLARE_*), for the
// class headers that expand their tables into member declarations.
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/utilities.h"

#include "AppMgr/BasicConversion.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/rows/YkRows.h"

namespace ykrows {

// The stored text of a value: flags "1"/"0", enumerations as ints, numbers
// in decimal, texts as they are.
template <class T>
std::string settingText(const T& value)
{
    std::string text;
    if constexpr (std::is_enum<T>::value)
        BasicConversion::toString(static_cast<int>(value), text);
    else
        BasicConversion::toString(value, text);
    return text;
}

// The status a read answers when nothing is stored: `arg` for AbsentStatus
// rows, 0 for AbsentOk rows, YK_PROP_NOT_FOUND for NotFound and Keep rows, 0
// otherwise.
template <YkAbsent A, YkHow H>
constexpr int absentStatus(int arg)
{
    if constexpr (H == YkHow::AbsentStatus)
        return arg;
    else if constexpr (H == YkHow::AbsentOk)
        return 0;
    else if constexpr (A == YkAbsent::NotFound || A == YkAbsent::Keep)
        return YK_PROP_NOT_FOUND;
    else
        return 0;
}

// A cached value read as R into value. Found: the value and 0. Absent: *def
// (value kept when def is null) and absentStatus. Any other status: value
// unchanged, that status.
template <class R, class T>
int readCached(ApplProperties& cache, const std::string& name, T& value, const T* def, int absentStatus,
               void* ctx)
{
    int status = 0;
    const ApplProperty* record = cache.getProperty(name, status, ctx);
    return takeCachedValue<R>(record, status, value, def, absentStatus);
}

// A wide text stored as UTF-8 (the rows whose caller's type is
// std::wstring): found and converted, the value and 0; a stored text with no
// wide form leaves the value and answers YK_UTF8_TO_UCS2_CONV_FAILED; absent
// and other failures as readCached.
inline int readWide(ApplProperties& cache, const std::string& name, std::wstring& value, const std::wstring* def,
                    int absentStatus, void* ctx)
{
    int status = 0;
    const ApplProperty* record = cache.getProperty(name, status, ctx);
    if (record == nullptr) {
        if (status != YK_PROP_NOT_FOUND) return status;
        if (def != nullptr) value = *def;
        return absentStatus;
    }
    return utf8ToUnicode(record->getValueString(), value) == 0 ? 0 : YK_UTF8_TO_UCS2_CONV_FAILED;
}

// The read of a getter row (the caller clears and stores its errors):
//   Preset    value := def before the read
//   Positive  value := whether the number read as R is greater than 0
//             (false when absent)
//   Keep      an absent value leaves the caller's value as it was
//   ParseInPlace  found: the text parsed into the caller's value itself
//   SignAware     found: "-..." read as a signed number, any other as R
template <class R, YkAbsent A, YkHow H, class T>
int readRow(ApplProperties& cache, const std::string& name, T& value, const T& def, int arg, void* ctx)
{
    static_assert(A != YkAbsent::DefaultClearText && H != YkHow::NotFoundText,
                  "not a behaviour of the property-cache rows");
    constexpr bool keep = A == YkAbsent::Keep;
    const int status = absentStatus<A, H>(arg);
    if constexpr (H == YkHow::Preset && !keep) value = def;
    if constexpr (std::is_same<T, std::wstring>::value) {
        return readWide(cache, name, value, keep ? nullptr : &def, status, ctx);
    } else if constexpr (H == YkHow::ParseInPlace || H == YkHow::SignAware) {
        int found = 0;
        const ApplProperty* record = cache.getProperty(name, found, ctx);
        if (record == nullptr) return takeCachedValue<R>(record, found, value, keep ? nullptr : &def, status);
        if constexpr (H == YkHow::ParseInPlace) {
            BasicConversion::fromString(value, record->getValue());
        } else {
            if (record->getValue()[0] == '-')
                value = static_cast<T>(getPropertyValue<long>(*record));
            else
                value = static_cast<T>(getPropertyValue<R>(*record));
        }
        return 0;
    } else if constexpr (H == YkHow::Positive) {
        R number{};
        const R zero{};
        int read = readCached<R>(cache, name, number, &zero, status, ctx);
        if (read == 0) value = number > zero;
        return read;
    } else {
        return readCached<R>(cache, name, value, keep ? nullptr : &def, status, ctx);
    }
}

// The value a setter row stores: converted to R where the caller's type
// differs.
template <class R, class V>
decltype(auto) storedValue(const V& value)
{
    if constexpr (std::is_same<std::decay_t<V>, R>::value)
        return (value);
    else
        return static_cast<R>(value);
}

// The write of a setter row: the value's text in a record of the row's type
// code, id 0 (a name holding a NUL byte: YK_INVALID_DATA, nothing written).
// A wide text is stored as UTF-8; one with no UTF-8 form (a character beyond
// one UTF-16 unit, a lone surrogate) is refused with
// YK_UCS2_TO_UTF8_CONV_FAILED and nothing is written, never cut.
template <class R, class V>
int writeRow(ApplProperties& cache, const std::string& name, int code, const V& value, void* ctx)
{
    if constexpr (std::is_same<std::decay_t<V>, std::wstring>::value) {
        std::string text;
        if (unicodeToUtf8(value, text) != 0) return YK_UCS2_TO_UTF8_CONV_FAILED;
        return cache.setNamedProperty(name, code, text, ctx, nullptr);
    } else {
        return cache.setNamedProperty(name, code, settingText(storedValue<R>(value)), ctx, nullptr);
    }
}

// The removal of a remover row: a record of the name with an empty value.
inline int removeRow(ApplProperties& cache, const std::string& name, int code, void* ctx)
{
    return cache.removeNamedProperty(name, code, ctx, nullptr);
}

// The read and write of an entity that clears its errors first and keeps
// the answer as its status (the application type's and the backup set's
// way), its write flag as the row's pit says for the one write.
template <class R, YkAbsent A, YkHow H, class E, class T>
int readKept(E& entity, int& status, const std::string& name, T& value, const T& def, int arg, void* ctx);
template <class R, YkPit P, class E, class V>
int writeKept(E& entity, int& status, bool& writeFlag, const std::string& name, int code, const V& value,
              void* ctx);

// A write flag (preserve-PIT) as a row says for the writes of one scope:
//   Keep       left as it stands
//   On, Off    raised or lowered, put back on every path
//   OnForGood  raised and left raised
//   OnThenOff  raised, and lowered at the end whatever it was before
class PitScope {
public:
    PitScope(bool& flag, YkPit pit) : flag_(flag), kept_(flag), pit_(pit)
    {
        if (pit != YkPit::Keep) flag_ = pit != YkPit::Off;
    }
    PitScope(bool& flag, bool value) : flag_(flag), kept_(flag), pit_(value ? YkPit::On : YkPit::Off)
    {
        flag_ = value;
    }
    ~PitScope()
    {
        if (pit_ == YkPit::OnThenOff)
            flag_ = false;
        else if (pit_ != YkPit::OnForGood)
            flag_ = kept_;
    }
    PitScope(const PitScope&) = delete;
    PitScope& operator=(const PitScope&) = delete;

private:
    bool& flag_;
    bool kept_;
    YkPit pit_;
};

template <class R, YkAbsent A, YkHow H, class E, class T>
int readKept(E& entity, int& status, const std::string& name, T& value, const T& def, int arg, void* ctx)
{
    entity.clearErrors();
    return status = readRow<R, A, H>(entity, name, value, def, arg, ctx);
}

template <class R, YkPit P, class E, class V>
int writeKept(E& entity, int& status, bool& writeFlag, const std::string& name, int code, const V& value,
              void* ctx)
{
    PitScope scope(writeFlag, P);
    entity.clearErrors();
    return status = writeRow<R>(entity, name, code, value, ctx);
}

}  // namespace ykrows

// ---- Declarations and definitions of rows ---------------------------------
// A class header declares the rows of its table, run by run, between
// #include "AppMgr/rows/YkRowsDeclare.h" and "AppMgr/rows/YkRowsDeclareEnd.h":
//   #define YK_ROW_VIRTUAL virtual             (or empty for plain members)
//   (a run of overrides of a base's rows: YK_ROW_VIRTUAL empty and
//   YK_ROW_OVERRIDE redefined as override, put back to empty after it)
//   #define YK_ROW_SECTION(n) ((n) == 1)       then #include the table
//   #undef YK_ROW_SECTION                      (and YK_ROW_VIRTUAL) after it
// Its unit defines the rows through AppMgr/rows/YkRowsDefine.h. The
// parameters follow the row's `how` (AppMgr/rows/YkRows.h): a getter takes
// its value by reference; a setter its value as the T column writes it, or
// nothing when its `how` is Fixed (it writes `arg`); a remover nothing.

#define YK_ROW_DECLARE_GET(Class, fn, T, R, name, code, absent, def, how, arg) \
    YK_ROW_VIRTUAL int fn(YK_ROW_GET_PARAMS(how, T)) YK_ROW_OVERRIDE;
#define YK_ROW_DECLARE_SET(Class, fn, T, R, name, code, pit, how, arg) \
    YK_ROW_VIRTUAL int fn(YK_ROW_SET_PARAMS(how, T)) YK_ROW_OVERRIDE;
#define YK_ROW_DECLARE_REMOVE(Class, fn, name, code, how) YK_ROW_VIRTUAL int fn(void* ctx);

// The row access (AppMgr/rows/YkRowsDefine.h) of a class whose rows are
// its own member templates rowGet, rowSet and rowRemove, written inside the
// class body; `serves` is a constexpr function of a YkHow saying which rows
// those members serve (ykrows::cachedRowCan: the property-cache recipes).
#define YK_ROW_MEMBER_ACCESS(serves)                                                                               \
    struct RowAccess {                                                                                           \
        template <YkHow H>                                                                                       \
        static constexpr bool can()                                                                              \
        {                                                                                                        \
            return serves(H);                                                                                     \
        }                                                                                                        \
        template <class R, YkAbsent A, YkHow H, class O, class K, class T, class D, class P>                     \
        static int get(O& o, const K& name, int code, T& value, const D& def, const P& arg, void* ctx)           \
        {                                                                                                        \
            return o.template rowGet<R, A, H>(name, code, value, static_cast<T>(def), arg, ctx);                 \
        }                                                                                                        \
        template <YkHow H, YkPit P, class R, class O, class K, class V, class... Arg>                            \
        static int setRow(O& o, const K& name, int code, const V& value, void* ctx, const Arg&...)              \
        {                                                                                                        \
            return o.template rowSet<R, P>(name, code, value, ctx);                                              \
        }                                                                                                        \
        template <YkHow H, class O, class K>                                                                     \
        static int removeRow(O& o, const K& name, int code, void* ctx)                                           \
        {                                                                                                        \
            return o.rowRemove(name, code, ctx);                                                                 \
        }                                                                                                        \
    };

namespace ykrows {

// The rows the property-cache recipes serve (readRow, writeRow, removeRow):
// the getters' absences and readings, plain and fixed setters, removers.
constexpr bool cachedRowCan(YkHow how)
{
    switch (how) {
        case YkHow::Plain:
        case YkHow::Preset:
        case YkHow::Positive:
        case YkHow::AbsentStatus:
        case YkHow::AbsentOk:
        case YkHow::ParseInPlace:
        case YkHow::SignAware:
        case YkHow::Fixed:
            return true;
        default:
            return false;
    }
}

}  // namespace ykrows

// The protected access helper of a class whose reads, writes and removals
// clear its errors and keep their answer in its member `status`, and whose
// writes send its member `writeFlag` (ykrows::readKept, writeKept). Each
// runs under the class's guarded (YkEntityPlumbing): an exception becomes
// YK_NEW_UNKNOWN_EXCEPTION, logged:
//   rowGet<R, absent, how>  the stored value read as R, handed out as T
//                           (ykrows::readRow); arg: the absent status of an
//                           AbsentStatus row
//   rowSet<R, pit>          the value (as R) stored as text under code, with
//                           the write flag as pit says for this one write
//   rowRemove               the removal of the property
//   readSetting, writeSetting  the same with the absent status given at run
//                           time and the write flag as it stands
// and the class's RowAccess over them.
#define YK_ROW_KEPT_ACCESS(status, writeFlag)                                                                    \
    template <class R, YkAbsent A, YkHow H = YkHow::Plain, class T>                                              \
    int rowGet(const std::string& name, int /*code*/, T& value, const T& def, int arg, void* ctx)                \
    {                                                                                                            \
        return guarded("row accessor",                                                                           \
                       [&] { return ykrows::readKept<R, A, H>(*this, status, name, value, def, arg, ctx); });   \
    }                                                                                                            \
    template <class R, YkPit P = YkPit::Keep, class V>                                                           \
    int rowSet(const std::string& name, int code, const V& value, void* ctx)                                     \
    {                                                                                                            \
        return guarded("row accessor",                                                                           \
                       [&] { return ykrows::writeKept<R, P>(*this, status, writeFlag, name, code, value, ctx); }); \
    }                                                                                                            \
    int rowRemove(const std::string& name, int code, void* ctx)                                                  \
    {                                                                                                            \
        return guarded("row accessor", [&] {                                                                     \
            clearErrors();                                                                                       \
            return ykrows::removeRow(*this, name, code, ctx);                                                    \
        });                                                                                                      \
    }                                                                                                            \
    template <class ReadAs, class T>                                                                             \
    int readSetting(const std::string& name, T& out, const T& def, int absentStatus, void* ctx)                  \
    {                                                                                                            \
        return rowGet<ReadAs, YkAbsent::Default, YkHow::AbsentStatus>(name, 0, out, def, absentStatus, ctx);     \
    }                                                                                                            \
    template <class T>                                                                                           \
    int writeSetting(const std::string& name, int type, const T& value, void* ctx)                               \
    {                                                                                                            \
        return rowSet<T>(name, type, value, ctx);                                                                \
    }                                                                                                            \
    YK_ROW_MEMBER_ACCESS(ykrows::cachedRowCan)
