/*
 * Implements the shared in-memory property store: per-entity-id vectors of properties looked up
 * through propertyNamesMatch, and per-slot queues of scripted failures taken in order. Each of the
 * four operation bodies takes the slot's next failure first. A taken failure makes the write and
 * the removals answer without changing the store. A load still hands out the stored properties
 * before answering when the failure's deliverFirst is set. put and remove are the only ways the
 * operations change the data.
 */
#include "PropertyStore.h"

#include "AppMgr/ApplProperty.h"
#include "AppMgr/Properties.h"

namespace tb {

namespace {
// A shared empty vector lets properties() return a reference for an unknown id without inserting
// an entry into props_.
const std::vector<StoredProperty> kNone;
}

void PropertyStore::put(unsigned long id, const std::string& name, unsigned long type, const std::string& value,
                        unsigned long propId)
{
    // operator[] creates an empty vector for a new id, so the first put of an id always appends.
    std::vector<StoredProperty>& props = props_[id];
    for (StoredProperty& p : props) {
        // Only the first matching entry is updated, and its stored name and propId are kept; the
        // new propId is used only for an appended entry.
        if (propertyNamesMatch(p.name, name, false)) {
            p.type = type;
            p.value = value;
            return;
        }
    }
    props.push_back({name, type, value, propId});
}

const StoredProperty* PropertyStore::find(unsigned long id, const std::string& name) const
{
    // Goes through properties() so that looking up an unknown id adds no entry.
    for (const StoredProperty& p : properties(id))
        if (propertyNamesMatch(p.name, name, false)) return &p;
    return nullptr;
}

const std::vector<StoredProperty>& PropertyStore::properties(unsigned long id) const
{
    auto it = props_.find(id);
    return it == props_.end() ? kNone : it->second;
}

void PropertyStore::fail(int slot, int status, const std::string& text, bool deliverFirst)
{
    failures_[slot].push_back({status, text, deliverFirst});
}

bool PropertyStore::takeFailure(int slot, Failure& f)
{
    auto it = failures_.find(slot);
    if (it == failures_.end() || it->second.empty()) return false;
    // Copied out before pop_front, which destroys the queued element.
    f = it->second.front();
    it->second.pop_front();
    return true;
}

int PropertyStore::answer(const Failure& f, std::string& err)
{
    // A failure without text leaves err as the caller had it.
    if (!f.text.empty()) err = f.text;
    return f.status;
}

int PropertyStore::answerFailure(int slot, std::string& err, bool& deliver)
{
    Failure f;
    if (!takeFailure(slot, f)) return 0;
    deliver = f.deliverFirst;
    return answer(f, err);
}

void PropertyStore::remove(unsigned long id, const std::string& name)
{
    // An unknown id gets an empty entry here and the loop removes nothing.
    std::vector<StoredProperty>& props = props_[id];
    for (auto it = props.begin(); it != props.end();) {
        // erase returns the following iterator, so every matching entry is dropped, not only the
        // first.
        if (propertyNamesMatch(it->name, name, false))
            it = props.erase(it);
        else
            ++it;
    }
}

int PropertyStore::loadProperties(int slot, unsigned long id, std::string& err, PropCallBack* callback)
{
    Failure f;
    bool failing = takeFailure(slot, f);
    // Properties are handed out when no failure is queued, or when the failure has deliverFirst;
    // e.g. fail(slot, 7, "", true) delivers every property and then answers 7.
    if (!failing || f.deliverFirst) {
        // A copy: a callback may not change the store, but be safe.
        std::vector<StoredProperty> props = properties(id);
        // callback is called without a null check, so it must be non-null whenever id has stored
        // properties.
        for (const StoredProperty& p : props) callback->getPropertiesCallback(p.name, p.type, p.value, p.propId);
    }
    if (!failing) return 0;
    return answer(f, err);
}

int PropertyStore::writeProperties(int slot, unsigned long id, const std::list<const ApplProperty*>& records,
                                   std::string& err)
{
    Failure f;
    // The failure answers before any record is stored, so a failed write leaves the store
    // unchanged.
    if (takeFailure(slot, f)) return answer(f, err);
    for (const ApplProperty* r : records)
        if (r)
            put(id, r->getNameString(), static_cast<unsigned long>(r->getType()), r->getValueString(),
                r->getPropId());
    return 0;
}

int PropertyStore::removeProperties(int slot, unsigned long id, const std::list<const ApplProperty*>& records,
                                    std::string& err)
{
    Failure f;
    if (takeFailure(slot, f)) return answer(f, err);
    for (const ApplProperty* r : records)
        if (r) remove(id, r->getNameString());
    return 0;
}

int PropertyStore::removePropertyNames(int slot, unsigned long id, const std::list<std::string>& names,
                                       std::string& err)
{
    Failure f;
    if (takeFailure(slot, f)) return answer(f, err);
    for (const std::string& n : names) remove(id, n);
    return 0;
}

}  // namespace tb
