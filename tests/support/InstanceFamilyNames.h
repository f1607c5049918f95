// The instance-family name table as the instance tests look it up.
#pragma once

#include <map>
#include <string>

#include "AppMgr/InstanceFamilyPropNames.h"

namespace tb {

// The instance-family name table: identifier -> stored text.
inline std::map<std::string, std::string> familyLiterals()
{
    size_t n = 0;
    const YkPropNameRow* names = ykInstanceFamilyPropNameTable(n);
    std::map<std::string, std::string> literals;
    for (size_t i = 0; i < n; ++i) literals[names[i].identifier] = std::string(names[i].literal, names[i].length);
    return literals;
}

// The stored text of a family name id ("?id" for an id the table lacks).
inline std::string familyKeyOf(const char* id)
{
    static const std::map<std::string, std::string> literals = familyLiterals();
    auto found = literals.find(id);
    return found == literals.end() ? std::string("?") + id : found->second;
}

}  // namespace tb
