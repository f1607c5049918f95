// The accessor recipes of the setting classes: one getter and one setter
// shape for every row of AppMgr/rows/ComponentSettingsRows.def, and the target of
// each class (component type, component id, when it refuses to run).
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/BackendCall.h"
#include "AppMgr/ClientGroupSettings.h"
#include "AppMgr/ContentIndexEngine.h"

struct ComponentSettingAccess {
    // The row access of the setting classes (AppMgr/rows/YkRowsDefine.h):
    // a setting row reads plainly and raises the preserve flag or keeps it
    // (the recipe cannot lower it).
    template <YkHow H>
    static constexpr bool can()
    {
        return H == YkHow::Plain;
    }

    // The bound cloud; nothing while none is bound.
    static int target(const ContentIndexEngine& o, bool /*write*/, ComponentTypeEnum& type, unsigned long& id)
    {
        if (o.cloudId_ == 0) return YK_INVALID_DATA;
        type = COMPONENT_TYPE_SEARCH_ENGINE;
        id = o.cloudId_;
        return 0;
    }
    // The client group; writes refuse group 0, reads ask for it.
    template <class C>
    static int target(const C& o, bool write, ComponentTypeEnum& type, unsigned long& id)
    {
        if (write && o.m_clientGroupId == 0) return YK_INVALID_DATA;
        type = COMPONENT_TYPE_CLIENT_GROUP;
        id = o.m_clientGroupId;
        return 0;
    }

    // A getter row: the property read into value through the output of its
    // kind, with the object's error text; an absent value as the row says.
    template <class R, YkAbsent A, YkHow H, class C, class T, class D, class P>
    static int get(C& o, unsigned long prop, int code, T& value, const D& def, const P&, void* ctx)
    {
        static_assert(std::is_same_v<T, R>, "a setting is read as the caller's type");
        ComponentTypeEnum type{};
        unsigned long id = 0;
        if (int refused = target(o, false, type, id)) return refused;
        return ykNoThrow(o.status, o.errorString, "ComponentSettingAccess::get", [&] {
            read(o, type, id, prop, static_cast<PROPERTY_ENUM>(code), value, o.errorString, ctx);
            if (A != YkAbsent::Pass && ykComponentPropAbsent(o.status)) {
                value = static_cast<T>(def);
                if (A == YkAbsent::DefaultClearText) o.errorString.clear();
                o.status = 0;
            }
            return o.status;
        });
    }

    // A setter row: value written through the argument of its kind (0 and
    // "" in the others), with the object's error text and add-new false.
    template <YkHow H, YkPit P, class R, class C, class V, class... Arg>
    static int setRow(C& o, unsigned long prop, int code, const V& value, void* ctx, const Arg&...)
    {
        static_assert(P != YkPit::Off, "a setting is not written with the preserve flag lowered");
        ComponentTypeEnum type{};
        unsigned long id = 0;
        if (int refused = target(o, true, type, id)) return refused;
        return ykNoThrow(o.status, o.errorString, "ComponentSettingAccess::set", [&] {
            const bool kept = o.getPreservePIT();
            if constexpr (P == YkPit::On) o.setPreservePIT(true);
            int status = write(o, type, id, prop, static_cast<PROPERTY_ENUM>(code), value, o.errorString, ctx);
            o.setPreservePIT(kept);
            return status;
        });
    }

    // One read of the property into value (text, or the numeric or 64-bit
    // output by kind); the other outputs are dropped. Returns the status.
    template <class T>
    static int read(ComponentLookup& o, ComponentTypeEnum type, unsigned long id, unsigned long prop,
                    PROPERTY_ENUM kind, T& value, std::string& errorText, void* ctx)
    {
        unsigned long num = 0, found = 0;
        long long i64 = 0;
        if constexpr (std::is_same_v<T, std::string>) {
            return o.getComponentProp(prop, type, id, kind, num, i64, value, found, 0, errorText, ctx);
        } else {
            std::string text;
            const bool wide = kind == APPMGR_PROP_INT64;
            if (wide)
                i64 = static_cast<long long>(value);
            else
                num = static_cast<unsigned long>(value);
            int status = o.getComponentProp(prop, type, id, kind, num, i64, text, found, 0, errorText, ctx);
            value = wide ? static_cast<T>(i64) : static_cast<T>(num);
            return status;
        }
    }

    // One write of value (text, or the numeric or 64-bit value by kind).
    template <class V>
    static int write(ComponentLookup& o, ComponentTypeEnum type, unsigned long id, unsigned long prop,
                     PROPERTY_ENUM kind, const V& value, std::string& errorText, void* ctx)
    {
        unsigned long created = 0;
        if constexpr (std::is_convertible_v<const V&, const std::string&>) {
            return o.setComponentProp(created, prop, type, id, kind, 0, 0, value, errorText, false, ctx);
        } else {
            const bool wide = kind == APPMGR_PROP_INT64;
            return o.setComponentProp(created, prop, type, id, kind, wide ? 0 : static_cast<unsigned long>(value),
                                      wide ? static_cast<long long>(value) : 0, std::string(), errorText, false,
                                      ctx);
        }
    }
};
