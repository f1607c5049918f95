#include "XmlLogText.h"

#include "XmlReadRules.h"

namespace ykxml {

namespace {

// Elements of any kind nested below the root; deeper texts are refused (the
// walk is recursive, and a message text never comes near).
constexpr int kMaxLogDepth = 4 * QMMessageBase::kMaxDepth;

class LogView {
public:
    LogView(const LogViewRules& rules, std::string& out) : rules_(rules), out_(out) {}

    std::size_t leftOut() const { return leftOut_; }

    int element(const pugi::xml_node& node, int depth)
    {
        if (depth > kMaxLogDepth)
            return QM_ERR_TOO_DEEP;
        const char* name = node.name();
        FieldKind kind;
        const bool field = kindOfElement(name, kind);
        bool secret = depth > 0 && !field && rules_.secretName(name);
        put("<");
        put(name);
        for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
            put(" ");
            put(attr.name());
            put("=\"");
            if (rules_.secretName(attr.name()))
                put(rules_.mask);
            else
                putData(attr.value(), true);
            put("\"");
            if (field && std::strcmp(attr.name(), kTagAttr) == 0) {
                std::uint32_t tag = 0;
                if (!parseNumberValue(attr.value(), tag))
                    return QM_ERR_STRUCTURE;
                secret = secret || rules_.secretField(tag);
            }
        }
        // An element whose view holds nothing is shown as a reader gives it
        // back: empty.
        if (!holdsContent(node) || (secret && *rules_.mask == '\0')) {
            put("/>");
            return QM_SUCCESS;
        }
        put(">");
        if (secret) {
            put(rules_.mask);
        } else if (int status = content(node, depth)) {
            return status;
        }
        put("</");
        put(name);
        put(">");
        return QM_SUCCESS;
    }

private:
    // Whether an element holds anything to show: a child element or a text
    // piece that is not empty.
    static bool holdsContent(const pugi::xml_node& node)
    {
        if (*node.value() != '\0')
            return true;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element || *child.value() != '\0')
                return true;
        return false;
    }

    // The children of an element and its text pieces.  The parser keeps the
    // first piece of character data in the element's own value, the others
    // (and CDATA sections) as children; comments and processing
    // instructions are no nodes.  The pieces between two child elements (or
    // before the first, after the last) are shown as one text, which a
    // reader drops when it is blank: so a blank text beside child elements,
    // however it came (references, CDATA), is left out, as the reader keeps
    // nothing of it either.
    int content(const pugi::xml_node& node, int depth)
    {
        bool elements = false;
        for (pugi::xml_node child = node.first_child(); child && !elements; child = child.next_sibling())
            elements = child.type() == pugi::node_element;
        const char* value = node.value();
        for (pugi::xml_node from = node.first_child();;) {
            pugi::xml_node to = from;  // the text pieces are [from, to)
            while (to && to.type() != pugi::node_element)
                to = to.next_sibling();
            bool blank = elements && isBlankData(value);
            for (pugi::xml_node piece = from; blank && piece != to; piece = piece.next_sibling())
                blank = isBlankPiece(piece);
            if (!blank) {
                putData(value, false);
                for (pugi::xml_node piece = from; piece != to; piece = piece.next_sibling()) {
                    if (piece.type() == pugi::node_pcdata)
                        putData(piece.value(), false);
                    else if (piece.type() == pugi::node_cdata)
                        putEscaped(piece.value(), false);
                }
            }
            if (!to)
                return QM_SUCCESS;
            if (int status = element(to, depth + 1))
                return status;
            from = to.next_sibling();
            value = "";
        }
    }

    void put(std::string_view text)
    {
        const std::size_t room = out_.size() < rules_.maxBytes ? rules_.maxBytes - out_.size() : 0;
        if (text.size() <= room) {
            out_.append(text);
            return;
        }
        // Cut before a UTF-8 continuation byte, never inside a character.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        out_.append(text.substr(0, cut));
        leftOut_ += text.size() - cut;
    }

    // Text written so that a reader gives it back: '"' is escaped only in
    // attribute values; a carriage return (which a reader turns into a line
    // feed) is written as a reference, and so are tab and line feed in
    // attribute values (which a reader turns into spaces).
    void putEscaped(std::string_view text, bool attribute)
    {
        std::size_t run = 0;
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            const char* escaped = c == '&'   ? "&amp;"
                                  : c == '<' ? "&lt;"
                                  : c == '>' ? "&gt;"
                                  : c == '\r' ? "&#13;"
                                  : c == '"' && attribute ? "&quot;"
                                  : c == '\t' && attribute ? "&#9;"
                                  : c == '\n' && attribute ? "&#10;"
                                             : nullptr;
            if (!escaped)
                continue;
            put(text.substr(run, at - run));
            put(escaped);
            run = at + 1;
        }
        put(text.substr(run));
    }

    // Character data or an attribute value, its references resolved and the
    // text escaped again; a byte reference stays a reference, since the byte
    // it gives is no UTF-8.
    void putData(const char* piece, bool attribute)
    {
        resolveReferences(
            piece, [&](std::string_view run) { putEscaped(run, attribute); },
            [&](unsigned char byte) {
                char reference[] = "&#xdc00;";
                static const char digits[] = "0123456789abcdef";
                reference[5] = digits[byte >> 4];
                reference[6] = digits[byte & 0xF];
                put(reference);
            });
    }

    const LogViewRules& rules_;
    std::string& out_;
    std::size_t leftOut_ = 0;
};

} // namespace

int messageLogView(const char* data, std::size_t size, const LogViewRules& rules, std::string& view,
                   std::size_t& leftOut)
{
    view.clear();
    leftOut = 0;
    pugi::xml_document document;
    pugi::xml_node root;
    int status = loadMessageDocument(document, data, size, root);
    if (status == QM_SUCCESS) {
        LogView writer(rules, view);
        status = writer.element(root, 0);
        leftOut = writer.leftOut();
    }
    if (status != QM_SUCCESS) {
        view.clear();
        leftOut = 0;
    }
    return status;
}

} // namespace ykxml
