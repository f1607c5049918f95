// QMMessageBase: the typed XML message of the product's message library.
//
// A message has a kind (family, type), a 32-bit tag id whose top eight bits
// are the family, and a set of fields.  A field is addressed by its field
// index, its value position, the owning message's tag id and its field tag;
// the field tag alone identifies the field inside one message, the other
// numbers are kept for the text form.  A field holds one of
//   a 64-bit integer, a text, a sub-message, a list of sub-messages or a
//   list of texts.
//
// Text form (UTF-8 XML, element names are this library's own):
//
//   <App_DataAccessNodes>                       root: the kind's name, or
//     <list idx="1" pos="1" tag="6051235">      <QMMessage family=".." type=".." id="..">
//       <msg family="18" type="4" id="305124270">
//         <int idx="0" pos="0" tag="2438726">12</int>
//         <str idx="1" pos="1" tag="11732214">client1</str>
//       </msg>
//     </list>
//   </App_DataAccessNodes>
//
// A field element is <int>, <str>, <msg family type [id]>, <list> (of <msg>)
// or <strlist> (of <str>).  An empty message is its self-closing root,
// "<App_DataAccessNodes />".  The parser ignores elements it does not know.
//
// A text is UTF-8.  A byte of a stored text that is not part of valid UTF-8
// (a text of another code page, a cut sequence) travels as a character
// reference to U+DC00 plus the byte ("caf&#xdce9;" for "caf\xe9"): a lone
// surrogate, which no text holds; the parser gives the byte back.  Only such
// a reference gives a byte (in CDATA a reference is text): the raw bytes of
// a surrogate are not UTF-8, and a byte that valid UTF-8 takes where it
// stands travels as itself, never as a reference (both QM_ERR_ENCODING), so
// a text has one form.  The writer of this library refuses a text holding a
// byte that is not UTF-8 (QM_ERR_ENCODING).
//
// Every operation that can fail returns an int: 0 (QM_SUCCESS) or one of the
// QMMessageStatus codes below.  Parsing never resolves entities, refuses any
// document with a DOCTYPE (or any other markup declaration), and bounds the
// input size, the number of nodes and the nesting depth.
#ifndef YK_QMMESSAGEBASE_H
#define YK_QMMESSAGEBASE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

enum QMMessageStatus : int {
    QM_SUCCESS = 0,
    QM_ERR_EMPTY_INPUT = 1,       // nothing to parse
    QM_ERR_TOO_LARGE = 2,         // input above QMMessageBase::kMaxXmlBytes
    QM_ERR_DECLARATION = 3,       // DOCTYPE or another <!...> declaration
    QM_ERR_ENTITY = 4,            // reference to an undeclared or invalid entity
    QM_ERR_SYNTAX = 5,            // not well-formed XML
    QM_ERR_WRONG_MESSAGE = 6,     // the root names another message kind
    QM_ERR_STRUCTURE = 7,         // well-formed, but not a message (bad number, missing tag, ...)
    QM_ERR_TOO_DEEP = 8,          // sub-messages nested deeper than kMaxDepth
    QM_ERR_ENCODING = 9,          // a text is not valid UTF-8
    QM_ERR_UNREPRESENTABLE = 10,  // a text holds a NUL character
    QM_ERR_BAD_ARGUMENT = 11,     // e.g. a null message or an invalid kind name
    QM_ERR_TOO_MANY_NODES = 12,   // more than QMMessageBase::kMaxXmlNodes nodes
};

// Text holder handed out by the library; c_str() gives its text.
class bstring {
public:
    bstring() = default;
    explicit bstring(std::string text) : m_text(std::move(text)) {}
    const char* c_str() const noexcept { return m_text.c_str(); }
    const std::string& str() const noexcept { return m_text; }
    std::size_t length() const noexcept { return m_text.size(); }
    bool empty() const noexcept { return m_text.empty(); }

protected:
    std::string m_text;
};

// A password text as stored in a message (kept encrypted by its writers).
class pstring : public bstring {
public:
    using bstring::bstring;
};

class QMMessageBase {
public:
    // Limits that keep hostile text from exhausting memory or the stack.
    static constexpr std::size_t kMaxXmlBytes = 64u * 1024u * 1024u;
    static constexpr int kMaxDepth = 64;  // levels of sub-messages below the root
    // Nodes of one text: elements, attributes, CDATA sections and text pieces
    // that are not blank.  Bounds the memory a parse takes, which the byte
    // limit alone does not (a list of empty texts costs about 100 bytes of
    // memory per 6 bytes of text).  Within both limits a parse, the text
    // included, stays below eight times kMaxXmlBytes.
    static constexpr std::size_t kMaxXmlNodes = 2u * 1024u * 1024u;

    // Name of a root element when the kind has no name of its own.
    static constexpr const char* kGenericElement = "QMMessage";

    // An empty message of the kind.  Its tag id and element name come from
    // registerKind when the kind was registered; otherwise the tag id is taken
    // from the first field operation whose owner tag carries this family (or
    // from a parsed text), and falls back to (family << 24) | (type & 0xFFFFFF).
    QMMessageBase(int family, int type);
    // A message whose tag id and element name are known (the named message
    // classes pass theirs; see QM_MESSAGE_CLASS).
    QMMessageBase(int family, int type, std::uint32_t tagId, const char* elementName);

    QMMessageBase(const QMMessageBase& other);
    QMMessageBase(QMMessageBase&& other) noexcept;
    QMMessageBase& operator=(const QMMessageBase& other);
    QMMessageBase& operator=(QMMessageBase&& other) noexcept;
    virtual ~QMMessageBase();

    // Prepares the library; 0.  Calling it is optional.
    static int Initialize();
    // Makes messages constructed with (family, type) know their tag id and
    // root element name.  The name must be an XML name of ASCII letters,
    // digits, '_', '-', '.'.  0, or QM_ERR_BAD_ARGUMENT.
    static int registerKind(int family, int type, std::uint32_t tagId, const char* elementName);
    // A short English text for a status of this library.
    static const char* statusText(int status);

    int getFamily() const noexcept { return m_family; }
    int getType() const noexcept { return m_type; }
    std::uint32_t getTagID() const;
    // The root element name ("" when the kind has none).
    std::string getElementName() const;

    // Removes every field; the kind stays.
    void reset();
    // True when no field is set.
    bool isEmpty() const;

    // ---- writers: the field is set afterwards --------------------------
    int setint64(int index, int position, std::int64_t value, std::uint32_t ownerTag, std::uint32_t fieldTag);
    int setstring(int index, int position, const std::string& value, std::uint32_t ownerTag, std::uint32_t fieldTag);
    // The message keeps its own copy of the sub-message.
    int setObjectAccessor(const QMMessageBase& message, int index, int position, std::uint32_t ownerTag,
                          std::uint32_t fieldTag);
    // The message keeps its own copies of the entries.
    int setlistobject(int index, int position, std::vector<QMMessageBase> list, std::uint32_t ownerTag,
                      std::uint32_t fieldTag);
    // Any container of messages or named message classes (copied, in order).
    template <class Container>
    int setlistobject(int index, int position, const Container& list, std::uint32_t ownerTag,
                      std::uint32_t fieldTag)
    {
        return setlistobject(index, position, std::vector<QMMessageBase>(list.begin(), list.end()), ownerTag,
                             fieldTag);
    }
    int setliststring(int index, int position, std::vector<std::string> list, std::uint32_t ownerTag,
                      std::uint32_t fieldTag);
    template <class Container>
    int setliststring(int index, int position, const Container& list, std::uint32_t ownerTag,
                      std::uint32_t fieldTag)
    {
        return setliststring(index, position, std::vector<std::string>(list.begin(), list.end()), ownerTag,
                             fieldTag);
    }

    // ---- readers --------------------------------------------------------
    // True when the field has a value (a sub-message or list also when
    // something was put into it).
    bool isSet(int index, std::uint32_t ownerTag, std::uint32_t fieldTag) const;
    // The value, or 0 / "" when the field is absent or holds another type.
    std::int64_t getint64(int position, std::uint32_t ownerTag, std::uint32_t fieldTag) const;
    std::string getstring(int index, int position, std::uint32_t ownerTag, std::uint32_t fieldTag) const;
    // Valid until the field is changed or the message is destroyed.
    const std::string& getstringByRef(int index, int position, std::uint32_t ownerTag,
                                      std::uint32_t fieldTag) const;
    pstring getpstringobject(int index, int position, std::uint32_t ownerTag, std::uint32_t fieldTag) const;

    // ---- holders: references into the message, valid while the field is
    // not replaced by a value of another type and the message lives --------
    // The field's sub-message; an empty one of kind (family, type) when the
    // field is absent.  forWrite true also marks the field as set.  The first
    // flag is accepted for compatibility and has no effect.  Use the result as
    // a QMMessageBase; it is not an object of a named message class.
    QMMessageBase& getObjectAccessor(bool create, bool forWrite, int index, int position, std::uint32_t ownerTag,
                                     std::uint32_t fieldTag, int family, int type);
    // The field's list of sub-messages, empty when absent; forWrite true also
    // marks the field as set.  Appending named message classes copies them.
    std::vector<QMMessageBase>& getlistobject(int index, int position, std::uint32_t ownerTag,
                                              std::uint32_t fieldTag, bool forWrite);
    std::vector<std::string>& getliststring(int index, int position, std::uint32_t ownerTag,
                                            std::uint32_t fieldTag, bool forWrite);

    // ---- text form ------------------------------------------------------
    // The XML in UTF-8.  `forProperty` is accepted for compatibility: the text
    // is the same either way.  On failure `xml` is emptied.
    int serializeUTF8(std::string& xml, bool forProperty = false) const;
    // The XML in 7-bit ASCII: every character above U+007F is written as a
    // character reference.  Parses back to the same message.
    int serialize(std::string& xml, bool forProperty = false) const;
    // Parses the text into this message.  Fields in the text replace fields of
    // the same tag; other fields keep their values (call reset() first for a
    // clean parse).  On failure the message is left unchanged.
    int unserialize(const std::string& xml);
    int unserialize(const char* data, std::size_t size);

private:
    struct Fields;
    friend class QMMessageCodec;

    Fields& fields();
    void adoptOwnerTag(std::uint32_t ownerTag);

    int m_family;
    int m_type;
    std::uint32_t m_tagId;        // 0 while unknown
    std::string m_elementName;    // "" while unknown
    std::unique_ptr<Fields> m_fields;  // null while no field was ever touched
};

// Declares a named message class: a QMMessageBase of one kind that adds
// nothing, e.g.  QM_MESSAGE_CLASS(App, DataAccessNodes, 30, 561, 518983043)
// gives App::DataAccessNodes, whose root element is "App_DataAccessNodes".
// Use at namespace scope.
#define QM_MESSAGE_CLASS(ns, cls, family, type, tagId)                                   \
    namespace ns {                                                                       \
    class cls : public QMMessageBase {                                                   \
    public:                                                                              \
        cls() : QMMessageBase((family), (type), (tagId), #ns "_" #cls) {}                \
    };                                                                                   \
    }

#endif
