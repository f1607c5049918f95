// Adapters interface (kind 1) operations served from the store: the records
// group. AdaptersRecordsServed<Base> adds its slots to an adapters interface
// class Base (see AdaptersBackend.cpp, which stacks the groups).
#pragma once

#include "AppMgr/appMgrInterfaces.h"

namespace ykbackend {

template <class Base>
class AdaptersRecordsServed : public Base {
public:
};

}  // namespace ykbackend
