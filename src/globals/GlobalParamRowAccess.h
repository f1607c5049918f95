// The access helper of YKGlobalParam's rows (AppMgr/rows/GlobalParamRows.def
// and AppTypeGlobalParamRows.def): one read and one write recipe, each
// choosing by the row's columns at compile time. Included by the units that
// define the rows.
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/ykGlobalParam.h"

namespace ykgp {

// A value inside [low, high].
template <class T, class L, class H>
bool inRange(const T& value, const L& low, const H& high)
{
    // The bounds are inclusive, and the test is written as a negation, so T needs only `<` and `>`
    // against L and H. For example, with the value 5 and the bounds 1 and 5, neither comparison
    // holds, so the result is true.
    return !(value < low || value > high);
}

}  // namespace ykgp

template <YkAbsent A, YkHow H, class R, class Key, class T, class... Arg>
int YKGlobalParam::rowGet(const Key& key, T& value, const R& def, void* ctx, const Arg&... arg)
{
    // The default must already have the caller's exact type, so no conversion happens between def
    // and value.
    static_assert(std::is_same_v<R, T>, "a global parameter is read as the caller's type");
    if constexpr (std::is_same_v<Key, AppKey>) {
        // A per-application-type read that is not Keep with AppType or AppTypeFixed stops the
        // build here.
        static_assert(A == YkAbsent::Keep && (H == YkHow::AppType || H == YkHow::AppTypeFixed),
                      "a per-application-type read keeps the caller's value when it fails");
        if constexpr (std::is_same_v<T, std::string>) {
            const char* answer1000 = nullptr;
            // `(arg, ...)` folds over the comma operator and yields the last extra argument.
            // appTextGet returns that fixed text instead of asking the back end, but only for
            // kFixedAppType.
            if constexpr (H == YkHow::AppTypeFixed) answer1000 = (arg, ...);
            return appTextGet(key.appTypeId, key.index, answer1000, value, ctx);
        } else {
            if constexpr (H == YkHow::AppTypeFixed) {
                // For a non-text row, the fixed application type takes its value straight from the
                // last extra argument, with no back-end call.
                if (key.appTypeId == kFixedAppType) {
                    value = (arg, ...);
                    return 0;
                }
            }
            std::string text;
            // Any non-zero status from the back end becomes YK_INVALID_GLOBAL_PROP, and value
            // keeps what the caller put in it.
            if (getAppProperty(static_cast<unsigned long>(key.appTypeId), key.index, text, ctx) != 0)
                return YK_INVALID_GLOBAL_PROP;
            BasicConversion::fromString(value, text);
            return 0;
        }
    } else if constexpr (std::is_same_v<Key, OnceKey<R>>) {
        static_assert(A == YkAbsent::Default && H == YkHow::Once, "a once-per-process read gives def when absent");
        return getOnce(key.once, key.name, value, def, ctx);
    } else if constexpr (A == YkAbsent::Keep) {
        static_assert(H == YkHow::AbsentOk, "a global parameter read that keeps the caller's value answers 0");
        // A Keep row on a plain key never uses def.
        return getPlainNoDefault(key, value, ctx);
    } else {
        static_assert(A == YkAbsent::Default, "a global parameter read gives def or keeps the caller's value");
        if constexpr (H == YkHow::Trim) {
            return getTrimmed(key, value, def, ctx);
        } else {
            static_assert(H == YkHow::Plain || H == YkHow::ReportServer, "no recipe for this read");
            // For text, getText replaces value with def only when the property is
            // YK_PROP_NOT_FOUND; other failures pass through.
            if constexpr (std::is_same_v<T, std::string>)
                return getText(key, value, def, ctx);  // read straight into value
            else
                return getPlain(key, value, def, ctx);
        }
    }
}

template <YkPit P, YkHow H, class R, class Key, class T, class... Arg>
int YKGlobalParam::rowSet(const Key& key, int code, const T& value, void* ctx, const Arg&... arg)
{
    // Only the Keep flag compiles; the object's own preserve flag is the one sent on the write.
    static_assert(P == YkPit::Keep, "a global parameter is written with the object's preserve-PIT flag");
    if constexpr (std::is_same_v<Key, AppKey>) {
        static_assert(H == YkHow::AppType, "a per-application-type write sends text");
        const unsigned long appTypeId = static_cast<unsigned long>(key.appTypeId);
        if constexpr (std::is_same_v<R, std::string>) {
            return setAppProperty(appTypeId, key.index, value, ctx);
        } else {
            std::string text;
            // The per-application-type store takes text, so a non-text value is cast to the row
            // type R and then converted.
            BasicConversion::toString(static_cast<R>(value), text);
            return setAppProperty(appTypeId, key.index, text, ctx);
        }
    } else {
        if constexpr (H == YkHow::Ranged) {
            // For Ranged rows, arg... must be exactly a low and a high bound. A value outside
            // them, such as 0 against 1 and 10, returns invalidData() and writes nothing.
            if (!ykgp::inRange(value, arg...)) return invalidData();
        } else {
            static_assert(H == YkHow::Plain || H == YkHow::ReportServer, "no recipe for this write");
        }
        // Text rows go through setRecord with the row's code; every other type goes through
        // setPlain<R> after a cast to R.
        if constexpr (std::is_same_v<R, std::string>)
            return setRecord(key, code, value, ctx);
        else
            return setPlain<R>(key, code, static_cast<R>(value), ctx);
    }
}
