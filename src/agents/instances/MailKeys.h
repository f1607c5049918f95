// Keys that the mail and file-system instance units hold as literals of
// their own (not entries of the instance-family name table), next to the
// table's names (FamilyNames.h): each the unit's own constant ykfam::<id>,
// seen by name like the table's.
#pragma once

#include <string>

#include "agents/instances/FamilyNames.h"

#define YK_LITERAL_KEY(id, literal) \
    namespace ykfam {               \
    static const std::string id = literal; \
    }
