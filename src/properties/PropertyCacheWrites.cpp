// The property cache kept in step with writes and removals: a written record
// takes the place of its property's cached one, and the records it replaces
// wait until their property is removed or the cache cleared.
#include "AppMgr/Properties.h"

#include <algorithm>
#include <iterator>

namespace {

bool hasRecordClass(int type)
{
    return isPlainPropertyType(type) || isCompoundPropertyType(type);
}

}  // namespace

int ApplProperties::updatePropCache(const ApplProperty& record)
{
    const ApplProperty* cached = findCached(record.getNameString());
    if (cached == nullptr) {
        if (!retired_.empty() && fillNamedEntry(record))
            return 0;
        const size_t entries = cache_.size();
        addToPropCache(record);
        if (cache_.size() != entries && cache_.list_.back() == nullptr)
            nameAppendedEntry(record);
        return 0;
    }
    // The cache made this record and owns it.
    ApplProperty& own = *const_cast<ApplProperty*>(cached);
    if (own.getType() == record.getType())
        own.setValue(record.getValueString());
    else
        retypeCached(own, record);
    return 0;
}

// Of the records kept for the property at `entry`, one that can stand for a
// write of `type`: one of that very code, or a plain one for a plain code. It
// takes the written value (and code), own's name and the id a record built
// from own for the write would have. The end of the kept records when there
// is none, when the code has no record class, or when memory runs out (the
// caller then builds anew).
ApplProperties::KeptList::iterator ApplProperties::takeKept(PropertiesList::RecordList::iterator entry,
                                                            const ApplProperty& own, int type,
                                                            const std::string& value)
{
    const bool plain = isPlainPropertyType(type);
    if (!hasRecordClass(type))
        return retired_.end();
    for (auto it = retired_.begin(); it != retired_.end(); ++it) {
        if (it->entry != entry)
            continue;
        ApplProperty* record = const_cast<ApplProperty*>(it->record);  // the cache made it and owns it
        const int code = static_cast<int>(record->getType());
        try {
            if (plain && isPlainPropertyType(code))
                return PropertyBuilder().refill(*record, own.getNameString(), type, value, own.getPropId())
                           ? it
                           : retired_.end();
            if (code == type) {
                // Some compound classes keep the id they are built with, others
                // one of their own: ask the builder which.
                const PropertyPtr probe(PropertyBuilder().build64(std::string(), type, std::string(), own.getPropId()));
                if (probe == nullptr)
                    return retired_.end();
                record->setValue(value);
                record->setPropId(probe->getPropId());
                return it;
            }
        } catch (...) {
            return retired_.end();
        }
    }
    return retired_.end();
}

// A write stores the type code with the value: the cached record takes both,
// keeping its own name and id, as a load of the written property gives it.
// Between plain codes the record changes in place; otherwise a record of the
// new code's class takes its place (a null entry for a code without one,
// which reads pass over as a load leaves it). The replaced record is not
// destroyed: getProperty may have handed it to a caller, so it waits,
// unchanged, among the kept records until its property is removed or the
// cache cleared.
void ApplProperties::retypeCached(ApplProperty& own, const ApplProperty& record)
{
    const int type = static_cast<int>(record.getType());
    const std::string& value = record.getValueString();
    PropertyBuilder builder;
    if (isPlainPropertyType(type) && isPlainPropertyType(static_cast<int>(own.getType()))) {
        try {
            if (builder.refill(own, own.getNameString(), type, value, own.getPropId()))
                return;
        } catch (...) {
            // Out of memory: the record is rebuilt below, or keeps its class.
        }
    }
    PropertiesList::RecordList& records = cache_.list_;
    const auto at = std::find(records.begin(), records.end(), &own);
    if (at == records.end()) {
        own.setValue(value);
        return;
    }
    // A record this property had before, of the class needed: it comes back
    // and the replaced one is kept in its stead, last, as the property's
    // latest replaced record.
    const auto back = takeKept(at, own, type, value);
    if (back != retired_.end()) {
        *at = back->record;
        back->record = &own;
        retired_.splice(retired_.end(), retired_, back);
        rebuildIndex();  // the index points at the replaced record
        return;
    }
    ApplProperty* fresh = builder.build64(own.getNameString(), type, value, own.getPropId());
    bool kept = fresh != nullptr || !hasRecordClass(type);
    if (kept) {
        try {
            retired_.push_back(KeptRecord{&own, at});
        } catch (...) {
            kept = false;
        }
    }
    if (!kept) {
        // Out of memory: the record keeps its class and takes the written
        // value.
        PropertyBuilder::destroy(fresh);
        own.setValue(value);
        return;
    }
    *at = fresh;
    rebuildIndex();
}

// A write of a name the cache holds no record of: when an earlier write left
// the property's entry null (a code without a record class), that entry takes
// the write, as retypeCached would give it to the record the null replaced:
// a kept record of the class needed comes back, else one is built. False when
// the name has no such entry.
bool ApplProperties::fillNamedEntry(const ApplProperty& record)
{
    const std::string& name = record.getNameString();
    auto last = retired_.end();  // the property's latest replaced record
    for (auto it = retired_.begin(); it != retired_.end(); ++it) {
        if (*it->entry == nullptr && propertyNamesMatch(it->record->getNameString(), name, caseSensitive_))
            last = it;
    }
    if (last == retired_.end())
        return false;
    const int type = static_cast<int>(record.getType());
    if (!hasRecordClass(type))
        return true;  // the entry stays null, as a load of the code leaves it
    const auto at = last->entry;
    const ApplProperty& own = *last->record;
    ApplProperty* filled = nullptr;
    const auto back = takeKept(at, own, type, record.getValueString());
    if (back != retired_.end()) {
        filled = const_cast<ApplProperty*>(back->record);
        retired_.erase(back);  // in the cache again
    } else {
        filled = PropertyBuilder().build64(own.getNameString(), type, record.getValueString(), own.getPropId());
        if (filled == nullptr)
            return true;  // out of memory: the entry stays null
        if (!hasRecordClass(static_cast<int>(own.getType()))) {
            // Only the bare record that named the entry: nothing else refers
            // to it.
            releaseRecord(last->record);
            retired_.erase(last);
        }
    }
    *at = filled;
    indexAppended(filled);  // no other record has the name
    return true;
}

// The null entry just appended for a write of a code without a record class
// is known by a bare record of the name, so that a later write or a removal
// of the name finds it. Out of memory, it stays unnamed, as a load leaves one.
void ApplProperties::nameAppendedEntry(const ApplProperty& record)
{
    ApplProperty* bare = nullptr;
    try {
        bare = new ApplProperty(record.getNameString(), static_cast<int>(record.getType()), std::string(), 0);
        retired_.push_back(KeptRecord{bare, std::prev(cache_.list_.end())});
    } catch (...) {
        delete bare;
    }
}

// The property of that name is gone: the records writes replaced for it go,
// and so does the null entry a write left in its place. A record of a
// property whose entry holds one is left to the caller, which drops the entry
// with it.
void ApplProperties::releaseKept(const std::string& name)
{
    KeptList gone;
    for (auto it = retired_.begin(); it != retired_.end();) {
        const auto next = std::next(it);
        if (propertyNamesMatch(it->record->getNameString(), name, caseSensitive_))
            gone.splice(gone.end(), retired_, it);
        it = next;
    }
    PropertiesList::RecordList& records = cache_.list_;
    for (KeptRecord& kept : gone) {
        if (kept.entry != records.end() && *kept.entry == nullptr) {
            const auto entry = kept.entry;
            for (KeptRecord& other : gone) {  // the property's records share its entry
                if (other.entry == entry)
                    other.entry = records.end();
            }
            records.erase(entry);
        }
        releaseRecord(kept.record);
    }
}

void ApplProperties::releaseAllKept() noexcept
{
    // The kept records take the room of the list they replaced in the object.
    static_assert(sizeof(KeptList) == sizeof(PropertiesList) && alignof(KeptList) == alignof(PropertiesList),
                  "the cache's layout changed");
    for (const KeptRecord& kept : retired_)
        releaseRecord(kept.record);
    retired_.clear();
}

int ApplProperties::delFromPropCache(const ApplProperty& record)
{
    // Copy the name first: the record may be one of the cache's own.
    std::string name(record.getNameString());
    return delFromPropCache(name);
}

int ApplProperties::delFromPropCache(const std::string& wanted)
{
    // Match against a copy: the name may be one of the cache's own records'.
    std::string name(wanted);
    if (!retired_.empty())
        releaseKept(name);
    bool removed = false;
    PropertiesList::RecordList& records = cache_.list_;
    for (auto it = records.begin(); it != records.end();) {
        const ApplProperty* record = *it;
        if (record != nullptr && propertyNamesMatch(record->getNameString(), name, caseSensitive_)) {
            it = records.erase(it);
            releaseRecord(record);
            removed = true;
        } else {
            ++it;
        }
    }
    if (removed)
        rebuildIndex();
    return 0;
}
