// Names and message fields shared by the ClientProperties sources.
#pragma once

#include <cstdint>
#include <string>

#include "QMMessageClasses.h"

// The shared and unit-local property names, each unit's own copies (the
// exported ones are declared in AppMgr/ClientProperties.h and defined once in
// ClientProperties.cpp).
#define YK_PROPNAME_SHARED(id, literal) static const std::string id(literal);
#define YK_PROPNAME_UNIT(id, literal) static const std::string id(literal);
#include "names/ClientPropNames.def"

namespace {

// Fields of the generic entity in the member-server and proxy-client
// messages (type identifier of the owning class, field identifier).
constexpr std::uint32_t kGenericEntityTag = ykTag::kGenericEntityType;
constexpr std::uint32_t kEntityClientIdField = ykTag::kClientId;

}  // namespace
