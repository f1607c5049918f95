// The road of the auxiliary facades (snap records, log monitoring, agent
// requests): the object's own interface getter only (the loaded back end's
// entry, no interface switch, no local database), no repeat on
// YK_APPMGR_LQSDB_NET_FALLBACK, one interface object per operation.
#pragma once

#include <functional>
#include <string>

#include "AppMgr/BackendCall.h"

template <class Iface>
YkBackendCall<Iface> ykFacadeCall(int& status, std::string& errorText, unsigned long& platformType,
                                  std::function<Iface*()> getter, const char* label)
{
    YkBackendCall<Iface> call(status, errorText);
    call.platformType(platformType).directRoad().getter(std::move(getter)).label(label);
    return call;
}
