// Adapters interface (kind 1) operations served from the store: the lists
// group. AdaptersListsServed<Base> adds its slots to an adapters interface
// class Base (see AdaptersBackend.cpp, which stacks the groups).
#pragma once

#include "AppMgr/appMgrInterfaces.h"

namespace ykbackend {

template <class Base>
class AdaptersListsServed : public Base {
public:
};

}  // namespace ykbackend
