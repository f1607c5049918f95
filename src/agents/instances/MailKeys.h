// Keys that the mail and file-system instance units hold as literals of
// their own (not entries of the instance-family name table), next to the
// table's names (FamilyNames.h). A literal key is a function with a
// function-local static text, so it is built on first use; the units name
// every key with YK_ROW_NAME, which takes either kind.
#pragma once

#include <string>

#include "agents/instances/FamilyNames.h"

#define YK_LITERAL_KEY(id, literal)                 \
    namespace ykfam {                               \
    inline const std::string& id()                  \
    {                                               \
        static const std::string key(literal);      \
        return key;                                 \
    }                                               \
    }

namespace ykfam {
inline const std::string& rowKey(const std::string& key) { return key; }
inline const std::string& rowKey(const std::string& (*key)()) { return key(); }
}  // namespace ykfam

#undef YK_ROW_NAME
#define YK_ROW_NAME(name) ykfam::rowKey(ykfam::name)
