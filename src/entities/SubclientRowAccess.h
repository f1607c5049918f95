// Subclient::RowAccess, the row access of the subclient and of every class
// derived from it (AppMgr/rows/YkRowsDefine.h), apart from the subclient's
// names, so that a unit with names of its own can define rows through it.
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/Subclient.h"
#include "AppMgr/rows/YkPropertyRows.h"
#include "entities/EntityAccessors.h"
#include "entities/PasswordCipher.h"
#include "entities/PropertyEntity.h"

namespace {
[[maybe_unused]] const char* const kInvalidData = "Invalid data.";
}  // namespace

// The access helper of Subclient's rows (AppMgr/rows/SubclientRows.def): one
// recipe per row shape over the shared entity recipes, the row's behaviour
// chosen at compile time. Each clears the errors first, stores its status
// and returns it.
struct Subclient::RowAccess {
    // The rows these recipes serve.
    template <YkHow H>
    static constexpr bool can()
    {
        return H == YkHow::Plain || H == YkHow::Preset || H == YkHow::PresetArg || H == YkHow::Wide ||
               H == YkHow::AbsentStatus || H == YkHow::Positive || H == YkHow::Fixed ||
               H == YkHow::Bounded || H == YkHow::Ranged || H == YkHow::PitOff || H == YkHow::DecryptAsStored;
    }

    // A typed read: the stored text read as R and converted to the value's
    // type. Absent: what A says (Default: def and 0; NotFound: def and
    // YK_PROP_NOT_FOUND; Keep: the value as it was, YK_PROP_NOT_FOUND). Any
    // other failure leaves the value as it was, or as preset by H (Preset:
    // def, PresetArg: arg).
    template <class R, YkAbsent A, YkHow H, class T, class D, class P>
    static int get(Subclient& o, const std::string& name, int code, T& value, const D& def, const P& arg, void* ctx)
    {
        static_assert(A == YkAbsent::Default || A == YkAbsent::NotFound || A == YkAbsent::Keep,
                      "a subclient row's absence is Default, NotFound or Keep");
        static_assert(H == YkHow::Plain || H == YkHow::Preset || H == YkHow::PresetArg ||
                          H == YkHow::Wide || H == YkHow::AbsentStatus || H == YkHow::Positive,
                      "not a getter's behaviour");
        static_assert(H != YkHow::Wide || std::is_same<T, std::wstring>::value, "a wide row reads a wide text");
        if constexpr (H == YkHow::Wide) {
            // A wide text kept as UTF-8: a stored text with no wide form
            // answers YK_UTF8_TO_UCS2_CONV_FAILED and leaves the value.
            (void)code;
            (void)arg;
            const T fallback = static_cast<T>(def);
            constexpr int absentStatus = A == YkAbsent::Default ? 0 : YK_PROP_NOT_FOUND;
            o.clearErrors();
            return o.guarded("Subclient::getProperty", [&] {
                return ykrows::readWide(o, name, value, A == YkAbsent::Keep ? nullptr : &fallback, absentStatus, ctx);
            });
        } else if constexpr (H == YkHow::AbsentStatus) {
            // Absent: status `arg`, and the value kept (Keep) or def.
            (void)code;
            const T fallback = static_cast<T>(def);
            o.clearErrors();
            return o.guarded("Subclient::getProperty", [&] {
                return ykrows::readCached<R>(o, name, value, A == YkAbsent::Keep ? nullptr : &fallback,
                                             static_cast<int>(arg), ctx);
            });
        } else if constexpr (H == YkHow::Positive) {
            // A flag: whether the number stored (read as R) is above 0; absent:
            // false with status 0.
            static_assert(A == YkAbsent::Default, "a Positive subclient row reads false when absent");
            (void)def;
            R number{};
            const int status = getTyped<R, A, YkHow::Plain>(o, name, code, number, R{}, arg, ctx);
            if (status == 0) value = number > R{};
            return status;
        } else {
            return getTyped<R, A, H>(o, name, code, value, def, arg, ctx);
        }
    }

    // A DecryptAsStored getter row: the secret as getSecret reads it, raw
    // when the caller asks for the stored text.
    template <class R, YkAbsent A, YkHow H, class T, class D, class P>
    static int get(Subclient& o, const std::string& name, int, T& value, const D& def, const P&, void* ctx,
                   bool asStored)
    {
        static_assert(H == YkHow::DecryptAsStored && A == YkAbsent::Default,
                      "only a DecryptAsStored getter takes asStored");
        return getSecret(o, name, value, def, asStored, ctx);
    }

    // The typed read of get for the rows without a wide text or an absent
    // status of their own.
    template <class R, YkAbsent A, YkHow H, class T, class D, class P>
    static int getTyped(Subclient& o, const std::string& name, int code, T& value, const D& def, const P& arg, void* ctx)
    {
        if constexpr (H == YkHow::Preset)
            value = static_cast<T>(def);
        else if constexpr (H == YkHow::PresetArg)
            value = static_cast<T>(arg);
        else
            (void)arg;
        constexpr int absentStatus = A == YkAbsent::Default ? 0 : YK_PROP_NOT_FOUND;
        if constexpr (A == YkAbsent::Keep) {
            (void)def;
            (void)code;
            o.clearErrors();
            return o.guarded("Subclient::getProperty", [&] {
                int found = 0;
                const ApplProperty* record = o.ApplProperties::getProperty(name, found, ctx);
                return takeCachedValue<R>(record, found, value, static_cast<const T*>(nullptr), YK_PROP_NOT_FOUND);
            });
        } else {
            (void)code;
            const T fallback = static_cast<T>(def);
            o.clearErrors();
            return o.guarded("Subclient::getProperty", [&] {
                int found = 0;
                const ApplProperty* record = o.ApplProperties::getProperty(name, found, ctx);
                return takeCachedValue<R>(record, found, value, &fallback, absentStatus);
            });
        }
    }

    // A password kept through the platform's password cipher, read as text:
    // raw, the stored text; otherwise its clear text (one cipher per call,
    // over a 1024-byte buffer), a stored "" giving "" without the cipher.
    // A text the cipher refuses answers YK_DECRYPT_PSWD_FAILED with the value
    // untouched; neither text nor the cipher's reason is logged. Absent: def
    // and 0.
    template <class T, class D>
    static int getSecret(Subclient& o, const std::string& name, T& value, const D& def, bool raw, void* ctx)
    {
        o.clearErrors();
        return o.guarded("Subclient::getProperty", [&] {
            int found = 0;
            const ApplProperty* record = o.ApplProperties::getProperty(name, found, ctx);
            if (record == nullptr) {
                if (found != YK_PROP_NOT_FOUND) return found;
                value = def;
                return 0;
            }
            const std::string& stored = record->getValueString();
            if (raw || stored.empty()) {
                value = stored;
                return 0;
            }
            std::string clear, why;
            if (!ykentity::runCipher(false, stored, clear, why, 1024)) return static_cast<int>(YK_DECRYPT_PSWD_FAILED);
            value.swap(clear);
            ykentity::wipe(&clear[0], clear.size());
            return 0;
        });
    }

    // A typed write of value's text ("1"/"0", decimal, or the text itself)
    // under code, written at once, with the preserve-PIT flag P says (Off /
    // On: for this one write, put back on every path).
    template <YkPit P, class V>
    static int set(Subclient& o, const std::string& name, int code, const V& value, void* ctx)
    {
        const bool kept = o.preservePIT_;
        if constexpr (P != YkPit::Keep) o.preservePIT_ = P == YkPit::On;
        o.clearErrors();
        const int status = o.guarded("Subclient::setProperty",
                                     [&] { return ykrows::writeRow<V>(o, name, code, value, ctx); });
        o.preservePIT_ = kept;
        return status;
    }

    // A setter row by its `how`: Plain, Fixed (its `arg` as the value) and
    // Wide are set above (a wide text
    // with no UTF-8 form is refused there); Bounded first tests the
    // value against arg = (low, high) and answers -1 to a value outside them
    // with the errors cleared and nothing sent; Ranged answers such a value
    // with YK_INVALID_DATA and "Invalid data.", stored, nothing sent. The test stands outside
    // guarded, which would store the -1 as the object's status.
    template <YkHow H, YkPit P, class R, class V, class... Arg>
    static int setRow(Subclient& o, const std::string& name, int code, const V& value, void* ctx, const Arg&... arg)
    {
        if constexpr (H == YkHow::Bounded) {
            static_assert(sizeof...(Arg) == 2, "a bounded setter takes YK_ARGS(low, high)");
            if (!inBounds(static_cast<R>(value), arg...)) {
                o.clearErrors();
                return -1;
            }
        } else if constexpr (H == YkHow::Ranged) {
            static_assert(sizeof...(Arg) == 2, "a ranged setter takes YK_ARGS(low, high)");
            if (!inBounds(static_cast<R>(value), arg...)) return refuseInvalidData(o);
        } else {
            static_assert(H == YkHow::Plain || H == YkHow::Wide || H == YkHow::Fixed,
                          "no recipe for this subclient write");
        }
        return set<P, R>(o, name, code, value, ctx);
    }

    // Refuses a call's arguments: YK_INVALID_DATA with "Invalid data.",
    // stored and returned; nothing is sent.
    static int refuseInvalidData(Subclient& o)
    {
        o.clearErrors();
        o.errorText_ = kInvalidData;
        return o.status_ = YK_INVALID_DATA;
    }

    // A removal, with the preserve-PIT flag P says (Off: for this one
    // removal, put back on every path).
    template <YkPit P = YkPit::Keep>
    static int remove(Subclient& o, const std::string& name, int code, void* ctx)
    {
        static_assert(P == YkPit::Keep || P == YkPit::Off, "a subclient removal keeps or lowers the flag");
        const bool kept = o.preservePIT_;
        if constexpr (P == YkPit::Off) o.preservePIT_ = false;
        o.clearErrors();
        const int status =
            o.guarded("Subclient::removeProperty", [&] { return ykrows::removeRow(o, name, code, ctx); });
        o.preservePIT_ = kept;
        return status;
    }

    // A remover row: Plain as it stands, PitOff with the preserve-PIT flag
    // lowered for the removal.
    template <YkHow H>
    static int removeRow(Subclient& o, const std::string& name, int code, void* ctx)
    {
        static_assert(H == YkHow::Plain || H == YkHow::PitOff, "no recipe for this subclient removal");
        return remove<H == YkHow::PitOff ? YkPit::Off : YkPit::Keep>(o, name, code, ctx);
    }

    // A flag row: a bit of the record's flags word (its name column says
    // Record), tested or changed as test and change do.
    static int testBit(Subclient& o, YkRecordFlags, int, bool& value, unsigned long bit, void* ctx)
    {
        return test(o, bit, value, ctx);
    }
    template <YkFlagWrite W>
    static int changeBit(Subclient& o, YkRecordFlags, int, bool on, unsigned long bit, void* ctx)
    {
        return change<W>(o, bit, on, ctx);
    }

    // A bit of the record's flags word, after the lookup.
    static int test(Subclient& o, unsigned long bit, bool& value, void* ctx)
    {
        return ykentity::testFlag(o, o.flags_, bit, value, ctx);
    }

    // Changes a bit of the record's flags word after the lookup: Deferred
    // kinds in memory, the record marked modified; Immediate kinds through
    // update at once, the word put back when it fails. The ...ClearAnswersZero
    // kind answers 0 to a clear, its status kept in the object.
    template <YkFlagWrite W>
    static int change(Subclient& o, unsigned long bit, bool on, void* ctx)
    {
        constexpr bool deferred = W == YkFlagWrite::Deferred || W == YkFlagWrite::DeferredSetOnly;
        o.clearErrors();
        int status = o.lookup(ctx);
        if (status == 0) {
            unsigned long changed = o.flags_;
            ykentity::changeFlag(changed, bit, on);
            if constexpr (deferred) {
                o.flags_ = changed;
                o.modified_ = true;
                status = o.status_ = 0;
            } else {
                status = ykentity::updateField(o, o.flags_, changed, ctx);
            }
        }
        if constexpr (W == YkFlagWrite::ImmediateClearAnswersZero)
            return on ? status : 0;
        else
            return status;
    }

private:
    template <class R, class L, class H>
    static bool inBounds(const R& value, const L& low, const H& high)
    {
        return !(value < static_cast<R>(low)) && !(static_cast<R>(high) < value);
    }
};
