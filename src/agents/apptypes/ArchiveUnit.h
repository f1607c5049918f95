// The units of the file-archiving, image and data-classification agent
// types: AppTypeUnit.h, and the literal keys of their own rows.
#pragma once

#include "agents/apptypes/AppTypeUnit.h"

namespace {
namespace local {
#define YK_PROPNAME_UNIT(id, literal) [[maybe_unused]] const std::string id = literal;
#include "names/ArchiveAppTypeLiteralKeys.def"
}  // namespace local
}  // namespace
