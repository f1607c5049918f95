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
#include <string>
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
// reader gives the byte back; only such a reference gives one: the raw bytes
// of these surrogates are no UTF-8, in character data as in CDATA.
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

// A reference at text[i] ('&'): one of the five predefined entities, a
// character reference to a valid character or a byte reference.  Its length
// and the code point it names (a byte reference's is U+DC00 plus the byte),
// or 0 when refused.
std::size_t readReference(std::string_view text, std::size_t i, std::uint32_t& codePoint);

// Writes the UTF-8 form of a code point below U+110000 to out (room for 4);
// its length.
std::size_t appendUtf8(char* out, std::uint32_t codePoint);

// The text of a piece of character data or of an attribute value, which the
// parser leaves with its references as they arrived (the raw-text checks
// found every one valid): text(std::string_view) gets each run between
// references and the UTF-8 form of each character a reference names, in
// order, and byte(unsigned char) the byte of each byte reference.
template <class Text, class Byte>
void resolveReferences(const char* piece, Text&& text, Byte&& byte)
{
    const std::string_view rest(piece);
    std::size_t run = 0;  // start of the run not yet handed on
    for (std::size_t at = rest.find('&'); at != std::string_view::npos; at = rest.find('&', at + 1)) {
        std::uint32_t codePoint;
        const std::size_t length = readReference(rest, at, codePoint);
        if (length == 0)
            continue;  // left as text
        if (at != run)
            text(rest.substr(run, at - run));
        if (isByteReference(codePoint)) {
            byte(static_cast<unsigned char>(codePoint - kByteReferenceBase));
        } else {
            char utf8[4];
            text(std::string_view(utf8, appendUtf8(utf8, codePoint)));
        }
        run = at + length;
        at = run - 1;
    }
    if (run != rest.size())
        text(rest.substr(run));
}

// Whether a piece of character data (references unresolved) is blank.
inline bool isBlankData(const char* piece)
{
    if (!std::strchr(piece, '&'))
        return isBlank(piece);
    bool blank = true;
    resolveReferences(
        piece,
        [&](std::string_view run) {
            for (char c : run)
                blank = blank && isXmlSpace(c);
        },
        [&](unsigned char) { blank = false; });
    return blank;
}

// Whether a text piece (a node of character data or a CDATA section) is
// blank: character data is read with its references resolved, a CDATA
// section as it stands.
inline bool isBlankPiece(const pugi::xml_node& piece)
{
    return piece.type() == pugi::node_pcdata ? isBlankData(piece.value()) : isBlank(piece.value());
}

// An attribute value (references unresolved) read as a number.
template <class Int>
bool parseNumberValue(const char* value, Int& number)
{
    if (!std::strchr(value, '&'))
        return parseNumber(std::string_view(value), number);
    std::string text;
    bool byte = false;  // no number holds a byte that is not UTF-8
    resolveReferences(
        value, [&](std::string_view run) { text.append(run); }, [&](unsigned char) { byte = true; });
    return !byte && parseNumber(std::string_view(text), number);
}

// The raw-text checks made before pugixml sees a text; 0 or the status.
int checkRawText(std::string_view text);

// Parses a message text into document as the message reader does: the
// raw-text checks, pugixml with the reader's options, exactly one root
// element (returned in root) and no DOCTYPE.  0 or the reader's status.
int loadMessageDocument(pugi::xml_document& document, const char* data, std::size_t size, pugi::xml_node& root);

} // namespace ykxml

#endif
