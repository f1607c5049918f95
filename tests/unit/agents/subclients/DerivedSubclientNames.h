// The derived-subclient name table as the table tests look it up: the text
// of a name id, or nothing for a key written as a literal.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "AppMgr/SubclientDerivedPropNames.h"

namespace tb {

inline std::optional<std::string> derivedSubclientLiteral(const std::string& nameId)
{
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> m;
        size_t n = 0;
        const YkPropNameRow* rows = ykDerivedSubclientPropNameTable(n);
        for (size_t i = 0; i < n; ++i) m[rows[i].identifier] = std::string(rows[i].literal, rows[i].length);
        return m;
    }();
    auto it = names.find(nameId);
    if (it == names.end()) return std::nullopt;
    return it->second;
}

}  // namespace tb
