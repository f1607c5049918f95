#include "XmlReadRules.h"

namespace ykxml {

std::size_t readReference(std::string_view text, std::size_t i, std::uint32_t& codePoint)
{
    std::size_t semicolon = text.find(';', i);
    if (semicolon == std::string_view::npos)
        return 0;
    std::string_view name = text.substr(i + 1, semicolon - i - 1);
    std::size_t length = semicolon - i + 1;
    static const std::pair<std::string_view, char> entities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'},
    };
    for (const auto& entity : entities) {
        if (name == entity.first) {
            codePoint = static_cast<unsigned char>(entity.second);
            return length;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    int base = 10;
    name.remove_prefix(1);
    if (name[0] == 'x') {
        base = 16;
        name.remove_prefix(1);
    }
    codePoint = 0;
    auto result = std::from_chars(name.data(), name.data() + name.size(), codePoint, base);
    if (name.empty() || result.ec != std::errc() || result.ptr != name.data() + name.size() || codePoint == 0 ||
        codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF && !isByteReference(codePoint)))
        return 0;
    return length;
}

std::size_t appendUtf8(char* out, std::uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

// Checks made on the raw text before pugixml sees it: no NUL, no markup
// declaration (DOCTYPE, ENTITY, ...), every reference one of the five
// predefined entities, a character reference to a valid character or a
// byte reference (resolveReferences would leave any other '&' as literal
// text, so it is refused here), and at most kMaxXmlNodes nodes.
//
// Nodes are what the parsed tree holds: elements, attributes, CDATA
// sections and text pieces that are not blank (blank pieces are dropped, or
// kept in their element at no cost).  The count follows the tokens pugixml
// reads; where the text is not well-formed pugixml stops at the first fault,
// and up to there both agree, so the count bounds the tree pugixml builds.
int checkRawText(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return QM_ERR_SYNTAX;
    std::size_t first = 0, last = text.size();
    while (first < last && isXmlSpace(text[first]))
        ++first;
    while (last > first && isXmlSpace(text[last - 1]))
        --last;
    if (first == last)
        return QM_ERR_EMPTY_INPUT;
    if (text[first] != '<' || text[last - 1] != '>')
        return QM_ERR_SYNTAX;  // text outside the root element

    std::size_t nodes = 0;
    bool textCounted = false;  // the current text piece is counted
    const auto skipTo = [&](std::size_t& i, std::string_view end) {
        std::size_t found = text.find(end, i);
        if (found == std::string_view::npos)
            return false;
        i = found + end.size();
        return true;
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '<') {
            textCounted = false;
            std::string_view rest = text.substr(i);
            if (rest.compare(0, 4, "<!--") == 0) {
                i += 4;
                if (!skipTo(i, "-->"))
                    return QM_ERR_SYNTAX;
            } else if (rest.compare(0, 9, "<![CDATA[") == 0) {
                ++nodes;
                i += 9;
                if (!skipTo(i, "]]>"))
                    return QM_ERR_SYNTAX;
            } else if (rest.compare(0, 2, "<!") == 0) {
                return QM_ERR_DECLARATION;
            } else if (rest.compare(0, 2, "<?") == 0) {
                i += 2;
                if (!skipTo(i, "?>"))
                    return QM_ERR_SYNTAX;
            } else if (rest.compare(0, 2, "</") == 0) {
                i += 2;
                if (!skipTo(i, ">"))
                    return QM_ERR_SYNTAX;
            } else {
                // A start tag: the element, and one attribute per '=' outside
                // quoted values; references in the values are checked too.
                ++nodes;
                for (++i;; ++i) {
                    if (i >= text.size())
                        return QM_ERR_SYNTAX;
                    if (text[i] == '>')
                        break;
                    if (text[i] == '=') {
                        ++nodes;
                    } else if (text[i] == '"' || text[i] == '\'') {
                        const char quote = text[i];
                        for (++i; i < text.size() && text[i] != quote; ++i) {
                            if (text[i] != '&')
                                continue;
                            std::uint32_t codePoint;
                            std::size_t length = readReference(text, i, codePoint);
                            if (length == 0)
                                return QM_ERR_ENTITY;
                            i += length - 1;
                        }
                        if (i >= text.size())
                            return QM_ERR_SYNTAX;
                    }
                }
                ++i;
            }
        } else if (c == '&') {
            std::uint32_t codePoint;
            std::size_t length = readReference(text, i, codePoint);
            if (length == 0)
                return QM_ERR_ENTITY;
            if (!textCounted)
                ++nodes;
            textCounted = true;
            i += length;
        } else {
            if (!textCounted && !isXmlSpace(c)) {
                ++nodes;
                textCounted = true;
            }
            ++i;
        }
        if (nodes > QMMessageBase::kMaxXmlNodes)
            return QM_ERR_TOO_MANY_NODES;
    }
    return QM_SUCCESS;
}

int loadMessageDocument(pugi::xml_document& document, const char* data, std::size_t size, pugi::xml_node& root)
{
    if (data == nullptr || size == 0)
        return QM_ERR_EMPTY_INPUT;
    if (size > QMMessageBase::kMaxXmlBytes)
        return QM_ERR_TOO_LARGE;
    if (int status = checkRawText(std::string_view(data, size)))
        return status;

    // Texts are kept in their elements rather than in nodes of their own
    // (most elements of a message hold one text or none).  References are
    // left as they arrive, for resolveReferences: resolved by pugixml, a
    // byte reference could not be told from the raw bytes of its surrogate.
    const unsigned options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata_single |
                             pugi::parse_embed_pcdata | pugi::parse_doctype;
    if (!document.load_buffer(data, size, options, pugi::encoding_utf8))
        return QM_ERR_SYNTAX;

    root = pugi::xml_node();
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype)
            return QM_ERR_DECLARATION;
        if (node.type() == pugi::node_element) {
            if (root)
                return QM_ERR_SYNTAX;  // a second root element
            root = node;
        }
    }
    return root ? QM_SUCCESS : QM_ERR_SYNTAX;
}

} // namespace ykxml
