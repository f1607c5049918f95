// The owning list of property records and the builder that makes a record of
// the class of its type code.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "AppMgr/ApplProperty.h"

// Makes property records. Plain codes give ApplNativeProperty records,
// compound codes their record classes; any other code gives nullptr. Name and
// value are kept as given (a name or value holding a NUL byte too: the write
// that would carry it refuses it). Records have no
// virtual destructor: a record that the builder made is destroyed with
// destroy (or held by a PropertyPtr or a PropertiesList).
class PropertyBuilder {
public:
    // The id is taken as a signed int and widened with its sign.
    ApplProperty* build(const std::string& name, int type, const std::string& value, int propId) const;
    ApplProperty* build(const std::string& name, int type) const;
    // A copy of `source` as a new record of the class of its type code, with
    // all 64 bits of its id.
    ApplProperty* build(const ApplProperty& source) const;
    // As the first form, with a full 64-bit id.
    ApplProperty* build64(const std::string& name, int type, const std::string& value,
                          unsigned long long propId) const;

    // Gives a plain record that build made the four values of a loaded
    // property in place of its own, reusing its storage: the value up to its
    // first NUL byte, as a load keeps it. False, with the record unchanged,
    // where build64 would not make a plain record or the name is not
    // storable (a load keeps no such property).
    // Throws std::bad_alloc (the record is then to be destroyed).
    bool refill(ApplProperty& record, const std::string& name, int type, const std::string& value,
                unsigned long long propId) const;

    // Destroys a record that build made, as the class of its type code (the
    // same table as for making it). Null: nothing.
    static void destroy(const ApplProperty* record);
};

// Owner of one record that PropertyBuilder made.
struct PropertyDeleter {
    void operator()(const ApplProperty* record) const { PropertyBuilder::destroy(record); }
};
using PropertyPtr = std::unique_ptr<ApplProperty, PropertyDeleter>;

// True when a write or a removal may carry this property name: it holds no
// NUL byte. A back end that reads the name as a C string would take such a
// name ("Threshold\0-other", "\0x") as another property's.
bool isStorablePropertyName(const std::string& name);

// An ordered list of records that owns them. Entries may be null (a type code
// without a record class); every reader skips them. Records are destroyed
// with PropertyBuilder::destroy.
class PropertiesList {
public:
    using RecordList = std::list<const ApplProperty*>;
    using const_iterator = RecordList::const_iterator;

    PropertiesList() = default;
    PropertiesList(const PropertiesList& other);
    PropertiesList& operator=(const PropertiesList& other);
    ~PropertiesList();

    // Appends what the builder gives for the four values, null included.
    void addToPropList(const std::string& name, int type, const std::string& value, int propId);
    void addToPropList64(const std::string& name, int type, const std::string& value,
                         unsigned long long propId);
    // Appends a builder copy of `record`; the caller keeps its own.
    void addToPropList(const ApplProperty& record);
    // Takes ownership of a record made by PropertyBuilder (null allowed).
    // False when the entry could not be appended: the record is then
    // destroyed and must not be used.
    bool adopt(ApplProperty* record);

    // Removes (and destroys) every record whose name matches; ASCII case is
    // ignored unless caseSensitive. Returns how many went.
    int delFromPropList(const ApplProperty& record, bool caseSensitive);
    int delFromPropList(const std::string& name, bool caseSensitive);

    // Appends builder copies of the non-null entries of [first, last). A range
    // of this list itself copies the entries it held when the call began.
    void insertAtEnd(const_iterator first, const_iterator last);

    // Destroys every record and empties the list.
    void cleanUpList();

    const RecordList& getList() const { return list_; }
    const_iterator begin() const { return list_.begin(); }
    const_iterator end() const { return list_.end(); }
    size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

private:
    friend class ApplProperties;
    RecordList list_;
};

// Name matching of the property cache: byte for byte, except that ASCII letters
// compare without regard to case unless caseSensitive.
bool propertyNamesMatch(const std::string& a, const std::string& b, bool caseSensitive);
