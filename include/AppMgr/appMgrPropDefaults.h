// Defaults that the typed property getters of the entities hand out when a
// property is absent.
#pragma once

constexpr int YK_DEFAULT_INT_PROP_VALUE = 0;
constexpr unsigned int YK_DEFAULT_UINT_PROP_VALUE = 0;
constexpr unsigned long YK_DEFAULT_ULONG_PROP_VALUE = 0;
constexpr bool YK_DEFAULT_BOOL_PROP_VALUE = false;
constexpr int YK_DEFAULT_CLIENT_PRIORITY = 6;
