// The property builder and the owning property list.
#include "AppMgr/PropBuilder.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "AppMgr/DerivedProperties.h"
#include "AppMgr/appMgrStructDefines.h"
#include "properties/NulScan.h"

// ---- PropertyBuilder ------------------------------------------------------------

ApplProperty* PropertyBuilder::build64(const std::string& name, int type, const std::string& value,
                                       unsigned long long propId) const
{
    // Allocation failures become a null return. A type that is neither plain nor compound also
    // gives null.
    try {
        if (isPlainPropertyType(type)) {
            // Every plain type becomes an ApplNativeProperty. The id is set after construction
            // because the constructor is passed 0.
            ApplProperty* record = new ApplNativeProperty(name, type, value, 0);
            record->setPropId(propId);
            return record;
        }
        if (isCompoundPropertyType(type))
            return buildCompoundProperty(name, type, value, propId);
    } catch (...) {
        // Out of memory: no record, as for a code without a class.
    }
    return nullptr;
}

// Reuses an existing plain record in place. It returns false and leaves the record untouched when
// either the old or the new type is not plain, or when the name cannot be stored.
bool PropertyBuilder::refill(ApplProperty& record, const std::string& name, int type, const std::string& value,
                             unsigned long long propId) const
{
    if (!isPlainPropertyType(type) || !isPlainPropertyType(static_cast<int>(record.type_)) ||
        !isStorablePropertyName(name))
        return false;
    record.name_.assign(name);
    // The value is cut at its first NUL, so "ab\0cd" stores "ab". The name is stored whole.
    record.value_.assign(value.data(), ykNulAt(value));
    record.type_ = type;
    record.propId_ = propId;
    return true;
}

ApplProperty* PropertyBuilder::build(const std::string& name, int type, const std::string& value,
                                     int propId) const
{
    // The id is sign-extended through long long, so -1 becomes the largest unsigned long long.
    return build64(name, type, value, static_cast<unsigned long long>(static_cast<long long>(propId)));
}

ApplProperty* PropertyBuilder::build(const std::string& name, int type) const
{
    return build64(name, type, std::string(), 0);
}

ApplProperty* PropertyBuilder::build(const ApplProperty& source) const
{
    return build64(source.getNameString(), static_cast<int>(source.getType()), source.getValueString(),
                   source.getPropId());
}

// Deletes through the class the builder used: plain types as ApplNativeProperty. Other records go
// to destroyCompoundProperty first, and one it does not claim is deleted as a bare ApplProperty. A
// null record is ignored.
void PropertyBuilder::destroy(const ApplProperty* record)
{
    if (record == nullptr)
        return;
    if (isPlainPropertyType(static_cast<int>(record->getType())))
        delete static_cast<const ApplNativeProperty*>(record);
    else if (!destroyCompoundProperty(record))
        delete record;  // not the builder's: a bare record
}

bool isStorablePropertyName(const std::string& name)
{
    return ykIsStorableName(name);
}

// ---- name matching --------------------------------------------------------------

namespace {

// Only A to Z fold. Every other byte, including those of 0x80 and above, compares unchanged.
inline unsigned char foldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

}  // namespace

// Lengths must match first, so "Name" matches "NAME" without case sensitivity but never matches
// "Names".
bool propertyNamesMatch(const std::string& a, const std::string& b, bool caseSensitive)
{
    if (a.size() != b.size())
        return false;
    if (caseSensitive)
        return a == b;
    for (std::string::size_type i = 0; i < a.size(); ++i) {
        if (foldAscii(static_cast<unsigned char>(a[i])) != foldAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// ---- PropertiesList -------------------------------------------------------------

PropertiesList::PropertiesList(const PropertiesList& other)
{
    // Makes a deep copy: each source record is rebuilt by the builder, so the two lists never
    // share records.
    insertAtEnd(other.begin(), other.end());
}

PropertiesList& PropertiesList::operator=(const PropertiesList& other)
{
    // Without this check, cleanUpList would destroy the very records about to be copied.
    if (this != &other) {
        cleanUpList();
        insertAtEnd(other.begin(), other.end());
    }
    return *this;
}

PropertiesList::~PropertiesList()
{
    cleanUpList();
}

// Takes ownership even on failure: if push_back throws, the record is destroyed and false is
// returned. A null record is stored as a null entry.
bool PropertiesList::adopt(ApplProperty* record)
{
    try {
        list_.push_back(record);
    } catch (...) {
        PropertyBuilder::destroy(record);
        return false;
    }
    return true;
}

void PropertiesList::addToPropList(const std::string& name, int type, const std::string& value, int propId)
{
    // A failed build still appends a null entry, which lookups and copies skip.
    adopt(PropertyBuilder().build(name, type, value, propId));
}

void PropertiesList::addToPropList64(const std::string& name, int type, const std::string& value,
                                     unsigned long long propId)
{
    adopt(PropertyBuilder().build64(name, type, value, propId));
}

void PropertiesList::addToPropList(const ApplProperty& record)
{
    adopt(PropertyBuilder().build(record));
}

int PropertiesList::delFromPropList(const ApplProperty& record, bool caseSensitive)
{
    return delFromPropList(record.getNameString(), caseSensitive);
}

int PropertiesList::delFromPropList(const std::string& wanted, bool caseSensitive)
{
    // The name may belong to one of our own records: match against a copy,
    // which stays valid after that record is destroyed.
    std::string name;
    // If copying the name throws, the call reports zero records removed.
    try {
        name = wanted;
    } catch (...) {
        return 0;
    }
    int removed = 0;
    // Removes every match, not only the first. Each entry is erased before its record is
    // destroyed, so the list never holds a freed pointer.
    for (auto it = list_.begin(); it != list_.end();) {
        const ApplProperty* record = *it;
        if (record != nullptr && propertyNamesMatch(record->getNameString(), name, caseSensitive)) {
            it = list_.erase(it);
            PropertyBuilder::destroy(record);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void PropertiesList::insertAtEnd(const_iterator first, const_iterator last)
{
    // Snapshot the range first, so that a range of this list itself copies
    // the entries it held when the call began.
    std::vector<const ApplProperty*> sources;
    // Null entries are left out. If the snapshot cannot be allocated, nothing is appended.
    try {
        for (auto it = first; it != last; ++it) {
            if (*it != nullptr)
                sources.push_back(*it);
        }
    } catch (...) {
        return;
    }
    PropertyBuilder builder;
    // A build that fails still appends a null entry through adopt.
    for (const ApplProperty* source : sources)
        adopt(builder.build(*source));
}

void PropertiesList::cleanUpList()
{
    // Fetch records a few entries ahead: a big list's records are spread over
    // the heap, and each deletion would otherwise wait for its record.
    auto ahead = list_.begin();
    // Starts the look-ahead iterator up to four entries past the first.
    for (int i = 0; i < 4 && ahead != list_.end(); ++i)
        ++ahead;
    for (const ApplProperty*& record : list_) {
        if (ahead != list_.end()) {
            __builtin_prefetch(*ahead);
            ++ahead;
        }
        // destroy picks the matching delete for each record's class, and nulling the entry keeps a
        // destroyed record from being reached before the clear.
        PropertyBuilder::destroy(record);
        record = nullptr;
    }
    list_.clear();
}
