// Element and attribute names of the message text form.
#ifndef YK_XML_XMLNAMES_H
#define YK_XML_XMLNAMES_H

#include "QMMessageBase.h"

#include <cstring>

namespace ykxml {

constexpr const char* kIntElement = "int";
constexpr const char* kTextElement = "str";
constexpr const char* kMessageElement = "msg";
constexpr const char* kMessageListElement = "list";
constexpr const char* kTextListElement = "strlist";
constexpr const char* kTextItemElement = "str";

constexpr const char* kIndexAttr = "idx";
constexpr const char* kPositionAttr = "pos";
constexpr const char* kTagAttr = "tag";
constexpr const char* kFamilyAttr = "family";
constexpr const char* kTypeAttr = "type";
constexpr const char* kIdAttr = "id";

constexpr std::size_t kMaxElementNameLength = 200;

// A root element name this library writes: an ASCII letter or '_', then
// letters, digits, '_', '-' or '.'; not the generic name.
inline bool isMessageElementName(const char* name)
{
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t length = std::strlen(name);
    if (length == 0 || length > kMaxElementNameLength || !letter(name[0]))
        return false;
    for (std::size_t i = 1; i < length; ++i)
        if (!letter(name[i]) && !digit(name[i]) && name[i] != '-' && name[i] != '.')
            return false;
    return std::strcmp(name, QMMessageBase::kGenericElement) != 0;
}

} // namespace ykxml

#endif
