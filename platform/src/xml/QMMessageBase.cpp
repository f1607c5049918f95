// Construction, kind registry and field operations of QMMessageBase.
#include "QMMessageBase.h"

#include "MessageFields.h"
#include "XmlNames.h"

#include <mutex>

#include <pthread.h>
#include <type_traits>
#include <unordered_map>

namespace {

// What registerKind recorded for one (family, type) pair.
struct KindInfo {
    std::uint32_t tagId = 0;
    std::string elementName;
};

// Process-wide map from message kind to its registered tag id and element name; registerKind
// writes it and getTagID and getElementName read it through find, all under the mutex.
struct KindRegistry {
    std::mutex lock;
    std::unordered_map<std::uint64_t, KindInfo> kinds;

    // Family fills the high 32 bits and type the low 32; going through uint32_t first stops a
    // negative value from sign-extending over the other half, e.g. family 1, type 2 gives
    // 0x0000000100000002.
    static std::uint64_t key(int family, int type)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(family)) << 32) |
               static_cast<std::uint32_t>(type);
    }
    bool find(int family, int type, KindInfo& out)
    {
        std::lock_guard<std::mutex> guard(lock);
        auto it = kinds.find(key(family, type));
        if (it == kinds.end())
            return false;
        // The entry is copied out under the lock, so a later registration cannot change what the
        // caller holds.
        out = it->second;
        return true;
    }
};

// The registry's lock is kept usable across fork(): a leaf, taken after
// every lock of the libraries above this one. Their handlers are installed
// later, when they are loaded, and so prepare before this one.
void lockBeforeFork();
void unlockAfterFork();

// Function-local statics build the registry on first use, and the second static runs
// pthread_atfork once, after the instance exists, so the handlers never see an unbuilt registry.
KindRegistry& registry()
{
    static KindRegistry instance;
    static const bool acrossFork = (::pthread_atfork(lockBeforeFork, unlockAfterFork, unlockAfterFork), true);
    (void)acrossFork;
    return instance;
}

// Taken in the parent just before fork so no other thread holds it across the fork; both the
// parent and the child release it again afterwards.
void lockBeforeFork() { registry().lock.lock(); }
// A plain mutex: the child's unlock does not check the owner.
void unlockAfterFork() { registry().lock.unlock(); }

// Installed when this library is loaded.
[[maybe_unused]] const bool kRegistryReady = (registry(), true);

// Readers that return a reference answer this for a missing field; being static, it outlives every
// call.
const std::string& emptyText()
{
    static const std::string empty;
    return empty;
}

// Pointer to the value when the field holds kind K, null otherwise; readers use it to fall back to
// a default instead of throwing std::bad_variant_access.
template <FieldKind K>
auto* valueIf(const MessageField& field)
{
    return std::get_if<static_cast<std::size_t>(K)>(&field.value);
}

} // namespace

// A scalar counts only when marked; a sub-message or list also counts once it holds something, so
// a list fetched unmarked through getlistobject and then filled through the returned reference is
// still written out.
bool MessageField::hasValue() const
{
    switch (kind()) {
    case FieldKind::Message:
        return marked || !std::get<QMMessageBase>(value).isEmpty();
    case FieldKind::MessageList:
        return marked || !std::get<std::vector<QMMessageBase>>(value).empty();
    case FieldKind::TextList:
        return marked || !std::get<std::vector<std::string>>(value).empty();
    default:
        return marked;
    }
}

// ---------------------------------------------------------------- life cycle

QMMessageBase::QMMessageBase(int family, int type) : m_family(family), m_type(type), m_tagId(0) {}

// A name that fails isMessageElementName is dropped, leaving the name empty so getElementName
// falls back to the registry.
QMMessageBase::QMMessageBase(int family, int type, std::uint32_t tagId, const char* elementName)
    : m_family(family), m_type(type), m_tagId(tagId)
{
    if (elementName != nullptr && ykxml::isMessageElementName(elementName))
        m_elementName = elementName;
}

// Deep copy: the field map is cloned along with every nested message it holds; a message without a
// map stays without one.
QMMessageBase::QMMessageBase(const QMMessageBase& other)
    : m_family(other.m_family), m_type(other.m_type), m_tagId(other.m_tagId), m_elementName(other.m_elementName),
      m_fields(other.m_fields ? std::make_unique<Fields>(*other.m_fields) : nullptr)
{
}

QMMessageBase::QMMessageBase(QMMessageBase&& other) noexcept = default;

// Copying into a temporary first matters when other is one of this message's own fields: assigning
// directly would free this message's fields while other was still being read.
QMMessageBase& QMMessageBase::operator=(const QMMessageBase& other)
{
    if (this != &other) {
        QMMessageBase copy(other);  // other may live inside this message
        *this = std::move(copy);
    }
    return *this;
}

QMMessageBase& QMMessageBase::operator=(QMMessageBase&& other) noexcept
{
    if (this != &other) {
        // The old map stays alive in keep until the block ends, so when other lives inside it, its
        // members are moved out before it is destroyed.
        std::unique_ptr<Fields> keep = std::move(m_fields);  // other may live inside it
        m_family = other.m_family;
        m_type = other.m_type;
        m_tagId = other.m_tagId;
        m_elementName = std::move(other.m_elementName);
        m_fields = std::move(other.m_fields);
    }
    return *this;
}

QMMessageBase::~QMMessageBase() = default;

// Nothing to prepare; it answers QM_SUCCESS in every case.
int QMMessageBase::Initialize()
{
    return QM_SUCCESS;
}

// A null or invalid element name is refused; registering the same family and type again replaces
// the earlier entry.
int QMMessageBase::registerKind(int family, int type, std::uint32_t tagId, const char* elementName)
{
    if (elementName == nullptr || !ykxml::isMessageElementName(elementName))
        return QM_ERR_BAD_ARGUMENT;
    KindRegistry& reg = registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    reg.kinds[KindRegistry::key(family, type)] = KindInfo{tagId, elementName};
    return QM_SUCCESS;
}

const char* QMMessageBase::statusText(int status)
{
    switch (status) {
    case QM_SUCCESS: return "success";
    case QM_ERR_EMPTY_INPUT: return "empty XML text";
    case QM_ERR_TOO_LARGE: return "XML text too large";
    case QM_ERR_DECLARATION: return "DOCTYPE or markup declaration refused";
    case QM_ERR_ENTITY: return "undeclared or invalid entity reference";
    case QM_ERR_SYNTAX: return "XML not well-formed";
    case QM_ERR_WRONG_MESSAGE: return "XML holds another message kind";
    case QM_ERR_STRUCTURE: return "XML is not a valid message";
    case QM_ERR_TOO_DEEP: return "messages nested too deeply";
    case QM_ERR_ENCODING: return "text is not valid UTF-8";
    case QM_ERR_UNREPRESENTABLE: return "text holds a NUL character";
    case QM_ERR_BAD_ARGUMENT: return "bad argument";
    case QM_ERR_TOO_MANY_NODES: return "XML text has too many elements, attributes or text pieces";
    default: return "unknown status";
    }
}

// Order: the message's own tag id, then a non-zero registered one, then one derived from family in
// the top 8 bits and the low 24 bits of type, e.g. family 3, type 5 gives 0x03000005.
std::uint32_t QMMessageBase::getTagID() const
{
    if (m_tagId != 0)
        return m_tagId;
    KindInfo info;
    if (registry().find(m_family, m_type, info) && info.tagId != 0)
        return info.tagId;
    return (static_cast<std::uint32_t>(m_family) << 24) | (static_cast<std::uint32_t>(m_type) & 0xFFFFFFu);
}

// The message's own name, then the registered one, else empty; the codec writes the generic
// element when this is empty.
std::string QMMessageBase::getElementName() const
{
    if (!m_elementName.empty())
        return m_elementName;
    KindInfo info;
    if (registry().find(m_family, m_type, info))
        return info.elementName;
    return std::string();
}

// Drops every field; family, type, tag id and element name are kept.
void QMMessageBase::reset()
{
    m_fields.reset();
}

// True when there is no map or no field passes hasValue, so a holder fetched only for reading
// leaves the message empty.
bool QMMessageBase::isEmpty() const
{
    if (!m_fields)
        return true;
    for (const auto& entry : m_fields->byTag)
        if (entry.second.hasValue())
            return false;
    return true;
}

// Creates the map on demand; readers test m_fields directly, so reading never allocates.
QMMessageBase::Fields& QMMessageBase::fields()
{
    if (!m_fields)
        m_fields = std::make_unique<Fields>();
    return *m_fields;
}

// Example: a message of family 2 with no tag id takes owner tag 0x02000010, but ignores 0x03000010
// because its top byte names family 3.
void QMMessageBase::adoptOwnerTag(std::uint32_t ownerTag)
{
    // A message made by kind alone learns its tag id from the callers, who
    // pass it as owner tag; only a tag of this message's family is taken.
    if (m_tagId == 0 && ownerTag != 0 && m_family >= 0 && m_family <= 0xFF &&
        (ownerTag >> 24) == static_cast<std::uint32_t>(m_family))
        m_tagId = ownerTag;
}

// ---------------------------------------------------------------- writers

namespace {

// operator[] creates the field when it is missing; a value of any kind already there is replaced,
// and the field is marked with the new index and position.
template <class Value>
void store(FieldMap& fields, int index, int position, std::uint32_t fieldTag, Value&& value)
{
    MessageField& field = fields[fieldTag];
    field.index = index;
    field.position = position;
    field.marked = true;
    // std::decay_t makes a forwarded lvalue or const reference store the plain value type.
    field.value.template emplace<std::decay_t<Value>>(std::forward<Value>(value));
}

} // namespace

int QMMessageBase::setint64(int index, int position, std::int64_t value, std::uint32_t ownerTag,
                            std::uint32_t fieldTag)
{
    adoptOwnerTag(ownerTag);
    store(fields().byTag, index, position, fieldTag, value);
    return QM_SUCCESS;
}

int QMMessageBase::setstring(int index, int position, const std::string& value, std::uint32_t ownerTag,
                             std::uint32_t fieldTag)
{
    adoptOwnerTag(ownerTag);
    // The explicit copy gives store a temporary that it moves into the variant.
    store(fields().byTag, index, position, fieldTag, std::string(value));
    return QM_SUCCESS;
}

int QMMessageBase::setObjectAccessor(const QMMessageBase& message, int index, int position, std::uint32_t ownerTag,
                                     std::uint32_t fieldTag)
{
    adoptOwnerTag(ownerTag);
    QMMessageBase copy(message);  // message may be this one or live inside it
    store(fields().byTag, index, position, fieldTag, std::move(copy));
    return QM_SUCCESS;
}

// The list is taken by value so a caller can move it in without a copy.
int QMMessageBase::setlistobject(int index, int position, std::vector<QMMessageBase> list, std::uint32_t ownerTag,
                                 std::uint32_t fieldTag)
{
    adoptOwnerTag(ownerTag);
    store(fields().byTag, index, position, fieldTag, std::move(list));
    return QM_SUCCESS;
}

int QMMessageBase::setliststring(int index, int position, std::vector<std::string> list, std::uint32_t ownerTag,
                                 std::uint32_t fieldTag)
{
    adoptOwnerTag(ownerTag);
    store(fields().byTag, index, position, fieldTag, std::move(list));
    return QM_SUCCESS;
}

// ---------------------------------------------------------------- readers

bool QMMessageBase::isSet(int, std::uint32_t, std::uint32_t fieldTag) const
{
    // Readers look up by field tag alone; the index and owner tag arguments are ignored.
    if (!m_fields)
        return false;
    auto it = m_fields->byTag.find(fieldTag);
    return it != m_fields->byTag.end() && it->second.hasValue();
}

// 0 answers a missing map, a missing field and a field of another kind alike, so it cannot be told
// apart from a stored 0.
std::int64_t QMMessageBase::getint64(int, std::uint32_t, std::uint32_t fieldTag) const
{
    if (!m_fields)
        return 0;
    auto it = m_fields->byTag.find(fieldTag);
    if (it == m_fields->byTag.end())
        return 0;
    const std::int64_t* value = valueIf<FieldKind::Int>(it->second);
    return value ? *value : 0;
}

// The reference points into the map node, which stays valid while other fields come and go, but
// only until this field is replaced, the message is reset or it is destroyed.
const std::string& QMMessageBase::getstringByRef(int, int, std::uint32_t, std::uint32_t fieldTag) const
{
    if (!m_fields)
        return emptyText();
    auto it = m_fields->byTag.find(fieldTag);
    if (it == m_fields->byTag.end())
        return emptyText();
    const std::string* value = valueIf<FieldKind::Text>(it->second);
    return value ? *value : emptyText();
}

std::string QMMessageBase::getstring(int index, int position, std::uint32_t ownerTag, std::uint32_t fieldTag) const
{
    return getstringByRef(index, position, ownerTag, fieldTag);
}

pstring QMMessageBase::getpstringobject(int index, int position, std::uint32_t ownerTag,
                                        std::uint32_t fieldTag) const
{
    return pstring(getstringByRef(index, position, ownerTag, fieldTag));
}

// ---------------------------------------------------------------- holders

namespace {

// The field of the tag holding a value of kind K; a field of another kind is
// replaced by an empty value of kind K (unset unless forWrite).
template <FieldKind K, class Make>
auto& holder(FieldMap& fields, int index, int position, std::uint32_t fieldTag, bool forWrite,
             Make makeEmpty)
{
    // A missing field or one of another kind turns into an unset, empty value of kind K;
    // try_emplace keeps the existing node, whose old value is then discarded, e.g. an int at tag 7
    // is lost when getlistobject asks for tag 7.
    constexpr std::size_t alt = static_cast<std::size_t>(K);
    auto found = fields.find(fieldTag);
    if (found == fields.end() || found->second.kind() != K) {
        found = fields.try_emplace(fieldTag).first;
        MessageField& field = found->second;
        field.index = index;
        field.position = position;
        field.marked = false;
        field.value.template emplace<alt>(makeEmpty());
    }
    MessageField& field = found->second;
    // Only the first write access marks the field and sets index and position; later calls with
    // other numbers leave the first ones in place.
    if (forWrite && !field.marked) {
        field.marked = true;
        field.index = index;
        field.position = position;
    }
    return std::get<alt>(field.value);
}

} // namespace

// The first flag is ignored; a missing sub-message is created empty with the given family and
// type.
QMMessageBase& QMMessageBase::getObjectAccessor(bool, bool forWrite, int index, int position,
                                                std::uint32_t ownerTag, std::uint32_t fieldTag, int family,
                                                int type)
{
    adoptOwnerTag(ownerTag);
    return holder<FieldKind::Message>(fields().byTag, index, position, fieldTag, forWrite,
                                      [&] { return QMMessageBase(family, type); });
}

std::vector<QMMessageBase>& QMMessageBase::getlistobject(int index, int position, std::uint32_t ownerTag,
                                                         std::uint32_t fieldTag, bool forWrite)
{
    adoptOwnerTag(ownerTag);
    return holder<FieldKind::MessageList>(fields().byTag, index, position, fieldTag, forWrite,
                                          [] { return std::vector<QMMessageBase>(); });
}

std::vector<std::string>& QMMessageBase::getliststring(int index, int position, std::uint32_t ownerTag,
                                                       std::uint32_t fieldTag, bool forWrite)
{
    adoptOwnerTag(ownerTag);
    return holder<FieldKind::TextList>(fields().byTag, index, position, fieldTag, forWrite,
                                       [] { return std::vector<std::string>(); });
}
