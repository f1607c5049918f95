// What the units of the SQL Server, file-replication, database,
// storage-resource, combined mail-agent, directory and distributed-system
// agent types share: everything of AppTypeUnit.h, and their own literal keys
// (src/names/AppTypeLiteralKeys2.def) under the same local:: qualifier.
#pragma once

#include "agents/apptypes/AppTypeUnit.h"

namespace {
namespace local {
#define YK_PROPNAME_UNIT(id, literal) [[maybe_unused]] const std::string id = literal;
#include "names/AppTypeLiteralKeys2.def"
}  // namespace local

// The catalogue text of a status, "" when it has none.
[[maybe_unused]] inline std::string statusTextOf(int status)
{
    const char* text = ykStatusText(status);
    return text != nullptr ? text : "";
}
}  // namespace
