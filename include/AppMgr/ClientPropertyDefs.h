// Free-standing declarations of the client property set: the exported
// property names and the name table, the value helpers used by the typed
// accessors, the stored enumerations and the data-interface pair hook.
// AppMgr/ClientProperties.h includes this header.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/Properties.h"


// Exported names of the client property-name table, one extern declaration
// per row of AppMgr/names/ClientPropNamesExported.def (the literal, not the
// identifier, is the key the back end stores and the property cache compares
// without regard to case). The complete table, unit-local rows included, can
// be walked through ykClientPropNameTable.
#define YK_PROPNAME_EXPORTED(id, literal) extern const std::string id;
#include "AppMgr/names/ClientPropNamesExported.def"

// One row of a property-name table (AppMgr/SubclientPropNames.h).
struct YkPropNameRow;
// The client names, in build order (shared definitions first).
const YkPropNameRow* ykClientPropNameTable(size_t& count);

// getPropertyValue<T> (a record's value read as T) comes with
// AppMgr/Properties.h.

// The stored text of a value: numbers in decimal ("%d", "%u", "%lu", ...),
// a bool as "1" or "0", a text unchanged.
template <class T>
std::string getStringValue(const T& value)
{
    std::string text;
    BasicConversion::toString(value, text);
    return text;
}

// The type code that a value of type T is written with by its native record
// constructor (bool 2, int 7, unsigned int 8, long 9, unsigned long 10,
// double 12, text 1).
template <class T>
constexpr int nativePropertyType()
{
    if constexpr (std::is_same<T, bool>::value) return APPMGR_PROP_BOOL;
    else if constexpr (std::is_same<T, unsigned char>::value) return APPMGR_PROP_UCHAR;
    else if constexpr (std::is_same<T, char>::value) return APPMGR_PROP_CHAR;
    else if constexpr (std::is_same<T, short>::value) return APPMGR_PROP_SHORT;
    else if constexpr (std::is_same<T, unsigned short>::value) return APPMGR_PROP_USHORT;
    else if constexpr (std::is_same<T, int>::value) return APPMGR_PROP_INT;
    else if constexpr (std::is_same<T, unsigned int>::value) return APPMGR_PROP_UINT;
    else if constexpr (std::is_same<T, long>::value) return APPMGR_PROP_LONG;
    else if constexpr (std::is_same<T, unsigned long>::value) return APPMGR_PROP_ULONG;
    else if constexpr (std::is_same<T, float>::value) return APPMGR_PROP_FLOAT;
    else if constexpr (std::is_same<T, double>::value) return APPMGR_PROP_DOUBLE;
    else {
        static_assert(std::is_same<T, std::string>::value, "no native record for this type");
        return APPMGR_PROP_STRING;
    }
}

// The client's deduplication setting, stored as its integer value under
// "Enable DeDuplication". 2 means off (also when the property is absent);
// every other value means on.
enum ClientDeduplication : int {
    YK_CLIENT_DEDUP_ON_CLIENT = 0,
    YK_CLIENT_DEDUP_ON_MEDIA_AGENT = 1,
    YK_CLIENT_DEDUP_OFF = 2,
};

// How a client stands in reference copies, stored as its int value under
// "ReferenceCopyClientType" (absent: 0).
enum RefCopyClientType : int {
    YK_REFCOPY_CLIENT_NONE = 0,
    YK_REFCOPY_CLIENT_INLINE = 1,
    YK_REFCOPY_CLIENT_OFFLINE = 2,
};

namespace App {
// What changed on a client whose data-interface pairs are to follow: its IP
// addresses (6) or its host names (7).
enum WildcardDIPProcessRequestType : int {
    WILDCARD_DIP_IP_ADDRESSES_CHANGED = 6,
    WILDCARD_DIP_HOST_NAMES_CHANGED = 7,
};
}  // namespace App

// Called after a client's IP addresses or host names were written. This
// library keeps no data-interface pairs: the call has no effect.
void UpdateDataInterfacePairs(int clientId, App::WildcardDIPProcessRequestType requestType);
