// Text form of QMMessageBase: a writer of our own and a guarded pugixml reader.
#include "QMMessageBase.h"

#include "MessageFields.h"
#include "XmlNames.h"
#include "XmlReadRules.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

// Friend of QMMessageBase: the only code that reads and writes its text form.
class QMMessageCodec {
public:
    // Builds the text in a local string and assigns xml only on success; a failed write clears
    // xml.
    static int write(const QMMessageBase& message, std::string& xml, bool asciiOnly);
    // Parses into a separate message and merges into message only when every field is read, so a
    // failed read leaves message as it was.
    static int read(QMMessageBase& message, const char* data, std::size_t size);

private:
    // depth counts message nesting and is passed down to nested message writers, which refuse
    // anything beyond kMaxDepth.
    static int writeFields(const QMMessageBase& message, std::string& out, bool asciiOnly, int depth);
    static int writeField(std::uint32_t tag, const MessageField& field, std::string& out, bool asciiOnly,
                          int depth);
    static int writeMessageElement(const QMMessageBase& message, const char* extraAttrs, std::string& out,
                                   bool asciiOnly, int depth);
    // Adds each child element of a known field kind as one field of message.
    static int readFields(const pugi::xml_node& parent, QMMessageBase& message, int depth);
    static int readMessageElement(const pugi::xml_node& node, int depth, QMMessageBase& out);
};

namespace {

using ykxml::isXmlSpace;
using ykxml::kindOfElement;
using ykxml::parseNumber;

// ---------------------------------------------------------------- UTF-8

// Decodes one UTF-8 sequence at text[i]; returns its length, 0 when invalid
// (overlong forms, surrogates and values above U+10FFFF are invalid).
std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& codePoint)
{
    // Bytes are taken as unsigned so the range tests below work on 0 to 255.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length;
    std::uint32_t min;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is invalid.
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Example E2 82 AC: the lead leaves 0x2, then 0x82 gives 0x82, then 0xAC gives 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // The minimum catches overlong three- and four-byte forms such as E0 80 80, which would
    // otherwise decode to a value below 0x800.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Checks a text read: valid UTF-8 but for the bytes its byte references gave
// (at the places in `bytes`, in order).  Such a byte must be one that valid
// UTF-8 does not take there, as the writers of byte references write them:
// a byte that starts a valid sequence travels as itself, so every text has
// one form.
int checkReadText(std::string_view text, const std::vector<std::size_t>& bytes)
{
    std::uint32_t codePoint;
    std::size_t next = 0;  // bytes[next]: the next byte from a byte reference
    for (std::size_t i = 0; i < text.size();) {
        // Once no byte reference is left, byteAt is the end of the text, so everything after that
        // must be valid UTF-8.
        const std::size_t byteAt = next < bytes.size() ? bytes[next] : text.size();
        const std::size_t length = decodeUtf8(text, i, codePoint);
        if (i == byteAt) {
            // A referenced byte that starts a valid sequence is refused, e.g. a byte 0x41 from a
            // reference, since the writer would have sent it as itself.
            if (length != 0)
                return QM_ERR_ENCODING;
            ++next;
            ++i;
        } else {
            // A valid sequence must also end before the next referenced byte, so it cannot borrow
            // a byte that came from a reference.
            if (length == 0 || i + length > byteAt)
                return QM_ERR_ENCODING;
            i += length;
        }
    }
    return QM_SUCCESS;
}

// ---------------------------------------------------------------- writer

void appendNumber(std::string& out, long long value)
{
    // 24 bytes hold any long long in decimal, sign included.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void appendAttr(std::string& out, const char* name, long long value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendNumber(out, value);
    out += '"';
}

// Hexadecimal character reference; std::to_chars writes lowercase digits, e.g. 0x20AC becomes
// "&#x20ac;".
void appendCharRef(std::string& out, std::uint32_t codePoint)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, codePoint, 16);
    out += "&#x";
    out.append(buffer, result.ptr);
    out += ';';
}

// Character data, escaped so that the reader gives back exactly `text`.
int appendText(std::string& out, std::string_view text, bool asciiOnly)
{
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t':
            // Tab and newline pass through unchanged.
            case '\n': out += static_cast<char>(c); break;
            // XML 1.0 allows NUL neither raw nor as a reference, so the whole write fails.
            case '\0': return QM_ERR_UNREPRESENTABLE;
            default:
                if (c < 0x20)  // '\r' too: the reader folds raw line ends
                    appendCharRef(out, c);
                else
                    out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        std::uint32_t codePoint;
        std::size_t length = decodeUtf8(text, i, codePoint);
        // Invalid UTF-8 in a stored text makes the whole write fail rather than pass bad bytes on.
        if (length == 0)
            return QM_ERR_ENCODING;
        // In asciiOnly mode every non-ASCII character becomes a character reference, so the output
        // is pure ASCII; otherwise the validated bytes are copied as they stand.
        if (asciiOnly)
            appendCharRef(out, codePoint);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return QM_SUCCESS;
}

// Leaves the start tag open so the caller closes it with '>' or " />".
void appendFieldStart(std::string& out, const char* element, std::uint32_t tag, const MessageField& field)
{
    out += '<';
    out += element;
    appendAttr(out, ykxml::kIndexAttr, field.index);
    appendAttr(out, ykxml::kPositionAttr, field.position);
    appendAttr(out, ykxml::kTagAttr, tag);
}

// The id attribute is written only for a non-zero id that was stored; write and
// writeMessageElement pass m_tagId, never the one getTagID derives.
void appendKindAttrs(std::string& out, const QMMessageBase& message, std::uint32_t knownTagId)
{
    appendAttr(out, ykxml::kFamilyAttr, message.getFamily());
    appendAttr(out, ykxml::kTypeAttr, message.getType());
    if (knownTagId != 0)
        appendAttr(out, ykxml::kIdAttr, knownTagId);
}

// ---------------------------------------------------------------- reader helpers

// 0 when the attribute is absent (value untouched) or a valid number.
template <class Int>
int readNumberAttr(const pugi::xml_node& node, const char* name, Int& value, bool required)
{
    // A required attribute that is missing is a structure error; a present one must parse in full.
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr)
        return required ? QM_ERR_STRUCTURE : QM_SUCCESS;
    return ykxml::parseNumberValue(attr.value(), value) ? QM_SUCCESS : QM_ERR_STRUCTURE;
}

// Appends a piece of character data with its references resolved; the
// places of the bytes its byte references give go to `bytes`.
void appendCharacterData(std::string& text, const char* piece, std::vector<std::size_t>& bytes)
{
    // Literal runs are appended as they are; for a byte from a byte reference its offset is
    // recorded before the byte is appended, so the offset points at that byte.
    ykxml::resolveReferences(
        piece, [&](std::string_view run) { text.append(run); },
        [&](unsigned char byte) {
            bytes.push_back(text.size());
            text += static_cast<char>(byte);
        });
}

// The text of a leaf element: its character data with references resolved
// (byte references given back as their bytes) and its CDATA sections as
// they stand; child elements are not allowed.
// The parser keeps the first text piece in the element's own value.
int elementText(const pugi::xml_node& node, std::string& text)
{
    text.clear();
    std::vector<std::size_t> bytes;  // where the text holds a byte from a byte reference
    appendCharacterData(text, node.value(), bytes);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        switch (child.type()) {
        case pugi::node_pcdata: appendCharacterData(text, child.value(), bytes); break;
        // CDATA is taken raw, and none of its bytes are recorded as referenced, so it must be
        // valid UTF-8 by itself.
        case pugi::node_cdata: text += child.value(); break;
        case pugi::node_element: return QM_ERR_STRUCTURE;
        // Comments and processing instructions inside a leaf are ignored.
        default: break;
        }
    }
    return checkReadText(text, bytes);
}

} // namespace

// ---------------------------------------------------------------- writing

int QMMessageCodec::write(const QMMessageBase& message, std::string& xml, bool asciiOnly)
{
    std::string out;
    std::string name = message.getElementName();
    std::string attrs;
    // A kind with no own or registered name is written as the generic element with family and type
    // attributes, so a reader can still match it; a named root carries no kind attributes.
    if (name.empty()) {
        name = QMMessageBase::kGenericElement;
        appendKindAttrs(attrs, message, message.m_tagId);
    }
    out += '<';
    out += name;
    out += attrs;
    // An empty message becomes a self-closing element with no fields.
    if (message.isEmpty()) {
        out += " />";
    } else {
        out += '>';
        if (int status = writeFields(message, out, asciiOnly, 0)) {
            xml.clear();
            return status;
        }
        out += "</";
        out += name;
        out += '>';
    }
    xml = std::move(out);
    return QM_SUCCESS;
}

int QMMessageCodec::writeFields(const QMMessageBase& message, std::string& out, bool asciiOnly, int depth)
{
    if (!message.m_fields)
        return QM_SUCCESS;
    using Entry = std::pair<std::uint32_t, const MessageField*>;
    // Only fields passing hasValue are written, so unset holders leave no trace in the text.
    std::vector<Entry> order;
    order.reserve(message.m_fields->byTag.size());
    for (const auto& entry : message.m_fields->byTag)
        if (entry.second.hasValue())
            order.emplace_back(entry.first, &entry.second);
    // Layout order; the map already sorted by tag, which breaks ties.
    std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.second->position != b.second->position)
            return a.second->position < b.second->position;
        return a.second->index < b.second->index;
    });
    for (const Entry& entry : order)
        if (int status = writeField(entry.first, *entry.second, out, asciiOnly, depth))
            return status;
    return QM_SUCCESS;
}

// A nested message is always written as the generic message element with kind attributes;
// fieldAttrs carries the field's index, position and tag, and is empty for list entries.
int QMMessageCodec::writeMessageElement(const QMMessageBase& message, const char* fieldAttrs, std::string& out,
                                        bool asciiOnly, int depth)
{
    // Top-level fields are written at depth 0, and each nested message adds one, so a message at
    // depth kMaxDepth + 1 fails the write.
    if (depth > QMMessageBase::kMaxDepth)
        return QM_ERR_TOO_DEEP;
    out += '<';
    out += ykxml::kMessageElement;
    out += fieldAttrs;
    appendKindAttrs(out, message, message.m_tagId);
    if (message.isEmpty()) {
        out += " />";
        return QM_SUCCESS;
    }
    out += '>';
    if (int status = writeFields(message, out, asciiOnly, depth))
        return status;
    out += "</";
    out += ykxml::kMessageElement;
    out += '>';
    return QM_SUCCESS;
}

int QMMessageCodec::writeField(std::uint32_t tag, const MessageField& field, std::string& out, bool asciiOnly,
                               int depth)
{
    switch (field.kind()) {
    case FieldKind::Int:
        appendFieldStart(out, ykxml::kIntElement, tag, field);
        out += '>';
        appendNumber(out, std::get<std::int64_t>(field.value));
        out += "</int>";
        return QM_SUCCESS;
    case FieldKind::Text: {
        const std::string& text = std::get<std::string>(field.value);
        appendFieldStart(out, ykxml::kTextElement, tag, field);
        // An empty text is written self-closing, which the reader gives back as an empty string.
        if (text.empty()) {
            out += " />";
            return QM_SUCCESS;
        }
        out += '>';
        if (int status = appendText(out, text, asciiOnly))
            return status;
        out += "</str>";
        return QM_SUCCESS;
    }
    case FieldKind::Message: {
        // A sub-message has no wrapper element: the field's attributes go on the message element
        // itself.
        std::string fieldAttrs;
        appendAttr(fieldAttrs, ykxml::kIndexAttr, field.index);
        appendAttr(fieldAttrs, ykxml::kPositionAttr, field.position);
        appendAttr(fieldAttrs, ykxml::kTagAttr, tag);
        return writeMessageElement(std::get<QMMessageBase>(field.value), fieldAttrs.c_str(), out, asciiOnly,
                                   depth + 1);
    }
    case FieldKind::MessageList: {
        const auto& list = std::get<std::vector<QMMessageBase>>(field.value);
        appendFieldStart(out, ykxml::kMessageListElement, tag, field);
        if (list.empty()) {
            out += " />";
            return QM_SUCCESS;
        }
        out += '>';
        for (const QMMessageBase& entry : list)
            if (int status = writeMessageElement(entry, "", out, asciiOnly, depth + 1))
                return status;
        out += "</list>";
        return QM_SUCCESS;
    }
    case FieldKind::TextList: {
        const auto& list = std::get<std::vector<std::string>>(field.value);
        appendFieldStart(out, ykxml::kTextListElement, tag, field);
        if (list.empty()) {
            out += " />";
            return QM_SUCCESS;
        }
        out += '>';
        for (const std::string& text : list) {
            // An empty list item is written self-closing, so it reads back as an empty string.
            if (text.empty()) {
                out += "<str />";
                continue;
            }
            out += "<str>";
            if (int status = appendText(out, text, asciiOnly))
                return status;
            out += "</str>";
        }
        out += "</strlist>";
        return QM_SUCCESS;
    }
    }
    // Reached only by a variant index outside FieldKind.
    return QM_ERR_BAD_ARGUMENT;
}

// ---------------------------------------------------------------- reading

int QMMessageCodec::read(QMMessageBase& message, const char* data, std::size_t size)
{
    pugi::xml_document document;
    pugi::xml_node root;
    // Any failure status from the loader is returned as it stands, before anything is read.
    if (int status = ykxml::loadMessageDocument(document, data, size, root))
        return status;

    // The root names the message kind: by name, or generically by attributes.
    int family = message.m_family, type = message.m_type;
    std::uint32_t tagId = 0;
    if (readNumberAttr(root, ykxml::kFamilyAttr, family, false) ||
        readNumberAttr(root, ykxml::kTypeAttr, type, false) || readNumberAttr(root, ykxml::kIdAttr, tagId, false))
        return QM_ERR_STRUCTURE;
    if (family != message.m_family || type != message.m_type)
        return QM_ERR_WRONG_MESSAGE;
    std::string adoptName;
    // A named root must match the message's own or registered name; a message with neither adopts
    // the root's name when it is a valid message name, and the generic root is matched by
    // attributes alone.
    if (std::strcmp(root.name(), QMMessageBase::kGenericElement) != 0) {
        std::string ownName = message.getElementName();
        if (ownName.empty()) {
            if (ykxml::isMessageElementName(root.name()))
                adoptName = root.name();
        } else if (ownName != root.name()) {
            return QM_ERR_WRONG_MESSAGE;
        }
    }

    // Fields are read into a separate message so a failure part way through leaves the caller's
    // message untouched.
    QMMessageBase parsed(message.m_family, message.m_type);
    if (int status = readFields(root, parsed, 0))
        return status;

    // Success: merge into the caller's message, moving the parsed map's
    // nodes over (a copy would double the memory of a large message).
    if (parsed.m_fields) {
        FieldMap& target = message.fields().byTag;
        // An empty target just swaps maps, so no node is moved one at a time.
        if (target.empty()) {
            target.swap(parsed.m_fields->byTag);
        } else {
            FieldMap& source = parsed.m_fields->byTag;
            while (!source.empty()) {
                // extract and insert move whole map nodes without copying values; the erase comes
                // first because insert would otherwise keep the old field of the same tag.
                auto node = source.extract(source.begin());
                target.erase(node.key());
                target.insert(std::move(node));
            }
        }
    }
    if (!adoptName.empty())
        message.m_elementName = std::move(adoptName);
    // A tag id from the root is taken only when the message has none of its own; an absent
    // attribute leaves 0.
    if (message.m_tagId == 0)
        message.m_tagId = tagId;
    return QM_SUCCESS;
}

// Unlike the root, a nested message must carry family and type; the result goes to out only when
// every field is read.
int QMMessageCodec::readMessageElement(const pugi::xml_node& node, int depth, QMMessageBase& out)
{
    if (depth > QMMessageBase::kMaxDepth)
        return QM_ERR_TOO_DEEP;
    int family = 0, type = 0;
    std::uint32_t tagId = 0;
    if (readNumberAttr(node, ykxml::kFamilyAttr, family, true) || readNumberAttr(node, ykxml::kTypeAttr, type, true) ||
        readNumberAttr(node, ykxml::kIdAttr, tagId, false))
        return QM_ERR_STRUCTURE;
    QMMessageBase message(family, type);
    // The id is stored as read, 0 when the attribute is absent.
    message.m_tagId = tagId;
    if (int status = readFields(node, message, depth))
        return status;
    out = std::move(message);
    return QM_SUCCESS;
}

int QMMessageCodec::readFields(const pugi::xml_node& parent, QMMessageBase& message, int depth)
{
    // Any non-blank text between field elements, in the parent's own value or in later pieces, is
    // a structure error.
    if (!ykxml::isBlankData(parent.value()))
        return QM_ERR_STRUCTURE;
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            if (!ykxml::isBlankPiece(child))
                return QM_ERR_STRUCTURE;
            continue;
        }
        if (child.type() != pugi::node_element)
            continue;
        FieldKind kind;
        // Elements of other names are skipped together with everything inside them.
        if (!kindOfElement(child.name(), kind))
            continue;  // not ours: skipped whole

        std::uint32_t tag = 0;
        MessageField field;
        // Every parsed field counts as set, even an empty list or empty text.
        field.marked = true;
        if (readNumberAttr(child, ykxml::kTagAttr, tag, true) ||
            readNumberAttr(child, ykxml::kIndexAttr, field.index, false) ||
            readNumberAttr(child, ykxml::kPositionAttr, field.position, false))
            return QM_ERR_STRUCTURE;
        // Two children with the same tag, e.g. two with tag 4, make the whole read fail.
        if (message.m_fields && message.m_fields->byTag.count(tag) != 0)
            return QM_ERR_STRUCTURE;  // one value per field

        switch (kind) {
        case FieldKind::Int: {
            std::string text;
            std::int64_t value = 0;
            if (int status = elementText(child, text))
                return status;
            if (!parseNumber(text, value))
                return QM_ERR_STRUCTURE;
            field.value.emplace<std::int64_t>(value);
            break;
        }
        case FieldKind::Text: {
            std::string text;
            if (int status = elementText(child, text))
                return status;
            field.value.emplace<std::string>(std::move(text));
            break;
        }
        case FieldKind::Message: {
            // A placeholder that readMessageElement overwrites when it succeeds.
            QMMessageBase sub(0, 0);
            if (int status = readMessageElement(child, depth + 1, sub))
                return status;
            field.value.emplace<QMMessageBase>(std::move(sub));
            break;
        }
        case FieldKind::MessageList:
        case FieldKind::TextList: {
            std::vector<QMMessageBase> messages;
            std::vector<std::string> texts;
            const char* itemName =
                kind == FieldKind::MessageList ? ykxml::kMessageElement : ykxml::kTextItemElement;
            // A list holds only item elements and blank text between them.
            if (!ykxml::isBlankData(child.value()))
                return QM_ERR_STRUCTURE;
            // Sized once: growing by doubling would hold two copies at a time.
            std::size_t count = 0;
            // The first pass counts the items so the vector is reserved once before the second
            // pass reads them.
            for (pugi::xml_node item = child.first_child(); item; item = item.next_sibling())
                if (item.type() == pugi::node_element && std::strcmp(item.name(), itemName) == 0)
                    ++count;
            if (kind == FieldKind::MessageList)
                messages.reserve(count);
            else
                texts.reserve(count);
            for (pugi::xml_node item = child.first_child(); item; item = item.next_sibling()) {
                if (item.type() == pugi::node_pcdata || item.type() == pugi::node_cdata) {
                    if (!ykxml::isBlankPiece(item))
                        return QM_ERR_STRUCTURE;
                    continue;
                }
                // Elements other than the list's item name are skipped.
                if (item.type() != pugi::node_element || std::strcmp(item.name(), itemName) != 0)
                    continue;
                if (kind == FieldKind::MessageList) {
                    QMMessageBase entry(0, 0);
                    if (int status = readMessageElement(item, depth + 1, entry))
                        return status;
                    messages.push_back(std::move(entry));
                } else {
                    std::string text;
                    if (int status = elementText(item, text))
                        return status;
                    texts.push_back(std::move(text));
                }
            }
            if (kind == FieldKind::MessageList)
                field.value.emplace<std::vector<QMMessageBase>>(std::move(messages));
            else
                field.value.emplace<std::vector<std::string>>(std::move(texts));
            break;
        }
        }
        // The duplicate check above guarantees that the tag is not in the map yet, so emplace
        // always inserts.
        message.fields().byTag.emplace(tag, std::move(field));
    }
    return QM_SUCCESS;
}

// ---------------------------------------------------------------- members

int QMMessageBase::serializeUTF8(std::string& xml, bool) const
{
    // Raw UTF-8 output; the flag is ignored.
    return QMMessageCodec::write(*this, xml, false);
}

int QMMessageBase::serialize(std::string& xml, bool) const
{
    // Output in which all non-ASCII characters are character references; the flag is ignored.
    return QMMessageCodec::write(*this, xml, true);
}

int QMMessageBase::unserialize(const std::string& xml)
{
    return QMMessageCodec::read(*this, xml.data(), xml.size());
}

// The text need not end with a NUL, because its size is passed along with the pointer.
int QMMessageBase::unserialize(const char* data, std::size_t size)
{
    return QMMessageCodec::read(*this, data, size);
}
