// How the message parser reads a text, shared by the message reader and the
// log view of message texts: the raw-text checks, the pugixml options, the
// field elements and the numbers of attributes.
#ifndef YK_XML_XMLREADRULES_H
#define YK_XML_XMLREADRULES_H

#include "MessageFields.h"
#include "XmlNames.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

namespace ykxml {

inline bool isXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A byte of a text that is not part of valid UTF-8 travels as a character
// reference to U+DC00 plus the byte: U+DC80..U+DCFF, lone surrogates, which
// no text holds, so no text that is valid UTF-8 reads any differently.  The
// reader gives the byte back.
constexpr std::uint32_t kByteReferenceBase = 0xDC00;

inline bool isByteReference(std::uint32_t codePoint)
{
    return codePoint >= kByteReferenceBase + 0x80 && codePoint <= kByteReferenceBase + 0xFF;
}

inline bool isBlank(const char* text)
{
    for (; *text; ++text)
        if (!isXmlSpace(*text))
            return false;
    return true;
}

template <class Int>
bool parseNumber(std::string_view text, Int& value)
{
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

inline bool kindOfElement(const char* name, FieldKind& kind)
{
    static const std::pair<const char*, FieldKind> elements[] = {
        {ykxml::kIntElement, FieldKind::Int},
        {ykxml::kTextElement, FieldKind::Text},
        {ykxml::kMessageElement, FieldKind::Message},
        {ykxml::kMessageListElement, FieldKind::MessageList},
        {ykxml::kTextListElement, FieldKind::TextList},
    };
    for (const auto& element : elements) {
        if (std::strcmp(name, element.first) == 0) {
            kind = element.second;
            return true;
        }
    }
    return false;
}

// The raw-text checks made before pugixml sees a text; 0 or the status.
int checkRawText(std::string_view text);

// Parses a message text into document as the message reader does: the
// raw-text checks, pugixml with the reader's options, exactly one root
// element (returned in root) and no DOCTYPE.  0 or the reader's status.
int loadMessageDocument(pugi::xml_document& document, const char* data, std::size_t size, pugi::xml_node& root);

} // namespace ykxml

#endif
