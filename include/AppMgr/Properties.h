// The per-entity property cache and the callback interfaces through which a
// back end hands loaded properties and content to an entity.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/PropBuilder.h"
#include "AppMgr/appMgrStructDefines.h"

using PropNameList = std::list<std::string>;

// Hash and equality of property names without regard to ASCII letter case.
struct PropNameHash {
    size_t operator()(std::string_view s) const noexcept;
};
struct PropNameEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// The value of a property record read as T: a number read from the start of
// the text (0 when the text holds none), a bool by the bool rule (false for
// "", a text beginning with '0', or exactly "false"), a text unchanged.
template <class T>
T getPropertyValue(const ApplProperty& record)
{
    if constexpr (std::is_same<T, bool>::value) {
        return record.getBooleanValue();
    } else if constexpr (std::is_same<T, std::string>::value) {
        return record.getValueString();
    } else {
        T value{};
        BasicConversion::fromString(value, record.getValue());
        return value;
    }
}

// What a typed read makes of a lookup by name in a property cache (the
// record, or null, and the lookup's status). Found: out := the record read
// as R and converted to T, and 0. Absent (YK_PROP_NOT_FOUND): out := *def
// when a default is given, and absentStatus. Any other status: out
// unchanged, that status.
template <class R, class T>
int takeCachedValue(const ApplProperty* record, int status, T& out, const T* def, int absentStatus)
{
    if (record != nullptr) {
        if constexpr (std::is_same<R, std::string>::value && std::is_same<T, std::string>::value)
            out = record->getValueString();  // copied into out's own room: no temporary
        else
            out = static_cast<T>(getPropertyValue<R>(*record));
        return 0;
    }
    if (status == YK_PROP_NOT_FOUND) {
        if (def != nullptr) out = *def;
        return absentStatus;
    }
    return status;
}

// The property cache of one entity. It loads nothing by itself: the entity
// supplies initProperties (load everything once; return at once when loaded),
// setProperties and the two removeProperties, which reach the back end.
//
// Names match without regard to ASCII case, and of two records whose names
// match the one added first answers every read and update. Reads by name go
// through an index from the name to that first record, so they cost one hash
// lookup and allocate nothing; the records themselves stay in the order they
// were added (listing and copying use that order). The index is built when a
// second lookup comes: the one lookup that follows a load walks the list,
// which costs less than hashing every loaded name.
//
// A record that getProperty (name) hands out stays valid until the property
// is removed (removeProperty, delFromPropCache), the cache is cleared
// (clearProperties; every load begins with one) or the object is assigned to
// or destroyed. A write of the property does not end it: between two plain
// codes the record takes the written value and code in place; where the
// written code needs a record of another class (or has none), the cache puts
// a record of that class in its place and keeps the replaced one, unchanged,
// until the property is removed or the cache cleared. A later write that
// needs the replaced record's class again takes it back into the cache with
// the written value, so a property keeps at most one replaced record of each
// class, however many writes alternate between them.
//
// A write gives its property's entry the new record: a code without a record
// class leaves the entry null (as a load of that code does), and a later
// write of the name fills the same entry, so writes keep one entry a
// property; a removal of the name takes that entry out. A null entry that a
// load appended is not known by its name: a write of the name appends, and
// the null entry goes with the next clear.
class ApplProperties {
public:
    ApplProperties();
    ApplProperties(const ApplProperties& other);

    virtual int delFromPropCache(const ApplProperty& record);
    virtual int delFromPropCache(const std::string& name);
    // The first cached record of the record's name takes its value text and
    // its type code (keeping its own name and id; a record of another class
    // takes its place for a code of another class, and the replaced record
    // is kept until the property is removed or the cache cleared); with none,
    // the null entry a write left for the name takes a record of the code,
    // else a copy is appended. Returns 0.
    virtual int updatePropCache(const ApplProperty& record);
    virtual ~ApplProperties();
    virtual ApplProperties& operator=(const ApplProperties& other);
    virtual bool isProperty(const std::string& name);
    virtual int getProperties(PropertiesList& list, void* ctx);
    virtual int getProperty(ApplProperty& record, void* ctx);
    virtual int setProperty(const ApplProperty& record, void* ctx, int* change = nullptr);
    virtual int removeProperty(const ApplProperty& record, void* ctx, int* change = nullptr);
    // The cached record, or null. status: 0 (or 100 after a load that found
    // nothing) when found, YK_PROP_NOT_FOUND when absent, else the load status.
    // The record stays valid across writes, until a removal of its name or
    // the next clear (see above).
    virtual const ApplProperty* getProperty(const std::string& name, int& status, void* ctx);
    virtual int removeProperty(const std::string& name, void* ctx, int* change = nullptr);

    // Supplied by the entity.
    virtual int initProperties(void* ctx) = 0;
    virtual int setProperties(const PropertiesList& list, void* ctx, int* change) = 0;
    virtual int removeProperties(const PropertiesList& list, void* ctx, int* change) = 0;
    virtual int removeProperties(const PropNameList& names, void* ctx, int* change) = 0;

    // Copies of the cached records of that type code (low 32 bits) appended to
    // the list: 0 when at least one, 100 when none, else the load status.
    int getPropertiesByType(PropertiesList& list, int type, void* ctx);
    // text := the cached value (emptied first); status as getProperty by name.
    int getStringProperty(const std::string& name, std::string& text, void* ctx);
    // setProperty of the text record (name, code 1, value, id 0).
    int setStringProperty(const std::string& name, const std::string& value, void* ctx,
                          int* change = nullptr);

    // The roads of a write and a removal by name: setProperty of the record
    // (name, type, text, id 0), removeProperty of (name, type, "", id 0).
    // A write whose type code has no record class (PropertyBuilder makes no
    // record for it: 0, 9999, ...) cannot be sent: setProperty hands the
    // entity's setProperties a record that carries the code, and the entity
    // refuses it before anything is sent (YK_INVALID_DATA, stored on the
    // entity with "Invalid data: property type <code> has no record class.");
    // the cache is left as it was.
    // A name that isStorablePropertyName refuses (it holds a NUL byte) or a
    // text holding a NUL byte reaches the entity's setProperties or
    // removeProperties like any other, and the entity refuses it there
    // (YK_INVALID_DATA, stored with its text on the entity) before anything
    // is sent; removeProperty by name does the same through the entity's
    // removal by names. The cache is left as it was.
    int setNamedProperty(const std::string& name, int type, const std::string& text, void* ctx,
                         int* change = nullptr);
    int removeNamedProperty(const std::string& name, int type, void* ctx, int* change = nullptr);

    // Cache maintenance; no back end. A name holding a NUL byte is not kept.
    int addToPropCache(const ApplProperty& record);
    int addToPropCache(const std::string& name, int type, const std::string& value, int propId);
    // What a PropCallBack::getPropertiesCallback does: appends the loaded
    // record, keeping all 64 bits of its id. Returns 0.
    int addLoadedProperty(const std::string& name, unsigned long type, const std::string& value,
                          unsigned long propId);
    // What a getPropertiesCallbackUpdate override does: updatePropCache of the
    // record built from the four values (64-bit id kept). Returns 0.
    int updateLoadedProperty(const std::string& name, unsigned long type, const std::string& value,
                             unsigned long propId);
    void copyCacheTo(PropertiesList& list) const;
    // Empties the cache. Its records are kept aside for the next load to
    // refill (addLoadedProperty) until the load completes
    // (setPropsInitialized) or the next clear.
    void clearProperties();
    const PropertiesList& getPropCache() const { return cache_; }

    bool arePropsInitialized() const { return loaded_; }
    // Marks the cache loaded and releases the records the load did not refill.
    void setPropsInitialized()
    {
        loaded_ = true;
        if (!spare_.empty()) releaseAll(spare_);
        if (!nodes_.empty()) keepNodes();
    }
    void resetPropsInitialized() { loaded_ = false; }

    // ---- Accessor recipes -------------------------------------------------
    // Typed read of `name`. Found: out := its text converted to T (0, false or
    // 0.0 when the text holds no number) and 0. Absent: out := def and
    // notFoundStatus (0 as a rule). Any other failure: that status, out left
    // unchanged. The type code is the accessor's and plays no part in the
    // lookup. A cached numeric read allocates nothing.
    template <class T>
    int getTypedProperty(const std::string& name, int type, T& out, const T& def, void* ctx,
                         int notFoundStatus = 0)
    {
        (void)type;
        int status = 0;
        const ApplProperty* rec = getProperty(name, status, ctx);
        if (rec != nullptr) {
            T value{};
            BasicConversion::fromString(value, rec->getValue());
            out = value;
            return 0;
        }
        if (status == YK_PROP_NOT_FOUND) {
            out = def;
            return notFoundStatus;
        }
        return status;
    }

    // Typed write of `name` with the accessor's type code: the value as text
    // (BasicConversion::toString) in a record of that code, id 0, through
    // setNamedProperty. Returns the write status.
    template <class T>
    int setTypedProperty(const std::string& name, int type, const T& value, void* ctx,
                         int* change = nullptr)
    {
        std::string text;
        BasicConversion::toString(value, text);
        return setNamedProperty(name, type, text, ctx, change);
    }

private:
    // Open-addressing index from a case-folded name to the first record of
    // that name; a slot with a null record is free. Removals rebuild it.
    struct IndexSlot {
        size_t hash;
        const ApplProperty* record;
    };

    const ApplProperty* findCached(const std::string& name) const;
    void indexAppended(const ApplProperty* record);
    void indexFlush() const;
    bool indexInsert(size_t hash, const ApplProperty* record) const;
    bool indexGrow(size_t needed) const;
    void indexClear();
    void rebuildIndex();
    void buildIndex() const;
    const ApplProperty* scanFor(const std::string& name) const;  // the first match, walking the list
    void copyFrom(const ApplProperties& other);

    ApplProperty* refillSpare(const std::string& name, int type, const std::string& value,
                              unsigned long propId);

    // A record that a write replaced with a record of another class (or with
    // the null entry of a code without one), and the cache entry of its
    // property, which holds the replacing record. Every kept record of a
    // property refers to the one entry of that property, and the entry
    // holds a record of the kept record's very name or is null. A null entry
    // appended by a write (a code without a record class, a name the cache
    // did not hold) is known by a bare record of the written name and code,
    // which no reader is given.
    struct KeptRecord {
        const ApplProperty* record;
        PropertiesList::RecordList::iterator entry;
    };
    using KeptList = std::list<KeptRecord>;

    void retypeCached(ApplProperty& own, const ApplProperty& record);
    KeptList::iterator takeKept(PropertiesList::RecordList::iterator entry, const ApplProperty& own, int type,
                                const std::string& value);
    bool fillNamedEntry(const ApplProperty& record);
    void nameAppendedEntry(const ApplProperty& record);
    void releaseKept(const std::string& name);
    void releaseAllKept() noexcept;

    // Plain records that a load appends are made in blocks of the cache's
    // own, many records to one allocation; every other record is the
    // builder's. Records of a block never leave the cache (copies are the
    // builder's), and the cache destroys every record it drops through
    // releaseRecord, which tells the two apart. A block is freed when its
    // last record goes.
    struct RecordBlock {
        ApplNativeProperty* records;
        size_t capacity;
        size_t used;
        size_t live;
    };
    ApplProperty* makeLoadedRecord(const std::string& name, int type, const std::string& value,
                                   unsigned long propId);
    void releaseRecord(const ApplProperty* record);
    void releaseAll(PropertiesList& list);
    void keepNodes() noexcept;  // gives the unused nodes back to the process's stock
    size_t blockOf(const ApplProperty* record) const;  // index in blocks_, or blocks_.size()

    bool caseSensitive_;
    bool loaded_;
    PropertiesList cache_;
    // Records of the cache before its last clear, refilled in order by a
    // load instead of building new ones.
    PropertiesList spare_;
    // Records that a write replaced with a record of another class
    // (retypeCached): a caller may still hold them, so they stay, unchanged,
    // until their property is removed or the cache cleared. A later write of
    // the same property takes one back when it is of the class needed.
    KeptList retired_;
    // Appended records wait in `pending` (with their hashes, in order) until
    // the next lookup indexes them in one batch.
    mutable std::vector<IndexSlot> index_;
    mutable std::vector<IndexSlot> pending_;
    mutable size_t indexUsed_ = 0;
    mutable bool indexBroken_ = false;  // the index could not be kept; lookups walk the list
    // The index is built by the second lookup after a clear or a removal;
    // until then appended records are not hashed and a lookup walks the
    // list (scans_ counts those walks).
    mutable bool indexBuilt_ = false;
    mutable unsigned scans_ = 0;
    std::vector<RecordBlock> blocks_;
    mutable size_t lastBlock_ = 0;  // where the last blockOf found a record
    // List nodes without a record that a load appends its records with,
    // taken from the stock of the process once a load (nodesTaken_).
    PropertiesList::RecordList nodes_;
    bool nodesTaken_ = false;
};

// Through it a back end hands each stored property to the entity while the
// entity's load runs. Entities implement getPropertiesCallback, as a rule with
// ApplProperties::addLoadedProperty.
class PropCallBack {
public:
    virtual int getPropertiesCallback(const std::string& name, unsigned long type,
                                      const std::string& value, unsigned long propId) = 0;
    virtual int getPropertiesCallbackUpdate(const std::string& name, unsigned long type,
                                            const std::string& value, unsigned long propId, bool flag);

protected:
    ~PropCallBack() = default;
};

// Through it a back end hands each stored content entry to the entity.
class ContentCallBack {
public:
    virtual void initContentCallback(unsigned long contentType, const std::string& text) = 0;
    virtual void SetCaseSensitive(bool caseSensitive) = 0;

protected:
    ~ContentCallBack() = default;
};
