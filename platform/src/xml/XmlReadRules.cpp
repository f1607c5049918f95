#include "XmlReadRules.h"

namespace ykxml {

namespace {

// A reference at text[i] ('&'): one of the five predefined entities, a
// character reference to a valid character or a byte reference.  Its
// length, 0 when refused.
std::size_t referenceLength(std::string_view text, std::size_t i)
{
    std::size_t semicolon = text.find(';', i);
    if (semicolon == std::string_view::npos)
        return 0;
    std::string_view name = text.substr(i + 1, semicolon - i - 1);
    std::size_t length = semicolon - i + 1;
    if (name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot")
        return length;
    if (name.size() < 2 || name[0] != '#')
        return 0;
    int base = 10;
    name.remove_prefix(1);
    if (name[0] == 'x') {
        base = 16;
        name.remove_prefix(1);
    }
    std::uint32_t codePoint = 0;
    auto result = std::from_chars(name.data(), name.data() + name.size(), codePoint, base);
    if (name.empty() || result.ec != std::errc() || result.ptr != name.data() + name.size() || codePoint == 0 ||
        codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF && !isByteReference(codePoint)))
        return 0;
    return length;
}

// Checks made on the raw text before pugixml sees it: no NUL, no markup
// declaration (DOCTYPE, ENTITY, ...), every reference one of the five
// predefined entities, a character reference to a valid character or a
// byte reference (pugixml leaves unknown references as literal text, so
// they are refused here), and at most kMaxXmlNodes nodes.
//
// Nodes are what the parsed tree holds: elements, attributes, CDATA
// sections and text pieces that are not blank (blank pieces are dropped, or
// kept in their element at no cost).  The count follows the tokens pugixml
// reads; where the text is not well-formed pugixml stops at the first fault,
// and up to there both agree, so the count bounds the tree pugixml builds.

} // namespace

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
                            std::size_t length = referenceLength(text, i);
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
            std::size_t length = referenceLength(text, i);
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
    // (most elements of a message hold one text or none).
    const unsigned options =
        pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata | pugi::parse_doctype;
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
