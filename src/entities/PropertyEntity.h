// Recipes of the entities that keep their settings in a property cache (the
// ApplProperties base: application type, backup set, instance, subclient,
// client property set, extended properties): the load-once road, what a
// successful property write or removal does to the cache, and the property
// road over an entity's YkEntityPlumbing. Each entity's load, write and
// removals are one call of these around its own back-end operation.
#pragma once

#include <memory>
#include <string>

#include "AppMgr/Content.h"
#include "AppMgr/EntityPlumbing.h"
#include "AppMgr/Properties.h"
#include "AppMgr/YKDate.h"
#include "properties/NulScan.h"

namespace ykentity {

// The reference time, status and error text of an entity live in its
// YkEntityPlumbing base (AppMgr/EntityPlumbing.h).

// ---- defaults written back by getters -----------------------------------------

// Whether a read with these reference-time seconds reads the present: the
// back end reads the current values for 0 (no reference time) or less, and
// the values as of that time otherwise.
inline bool readsPresent(long refSeconds) { return refSeconds <= 0; }

// The answer of a getter that found its property absent and has handed out
// its default. When its read was of the present, write() stores the default
// and its status is the answer. Under a past reference time the property
// may have been absent then and be stored now: writing the default would
// stamp it as today's value over what is stored now, so nothing is written
// and the answer is absentStatus.
template <class Write>
int writeBackDefault(long readSeconds, int absentStatus, Write&& write)
{
    return readsPresent(readSeconds) ? write() : absentStatus;
}

// ---- the property road ------------------------------------------------------

// The refusal of a text that cannot be stored: the entity's status becomes
// YK_INVALID_DATA with its text. Returns false (nothing is to be sent).
inline bool refuseUnstorable(YkEntityPlumbing& entity)
{
    entity.storeStatus(YK_INVALID_DATA, ykStatusText(YK_INVALID_DATA));
    return false;
}

// Before a removal by names: every name must be storable (no NUL byte, see
// isStorablePropertyName), or the back end would remove other properties.
// Otherwise refuseUnstorable: nothing is sent.
inline bool acceptNames(const PropNameList& names, YkEntityPlumbing& entity)
{
    for (const std::string& name : names)
        if (!isStorablePropertyName(name)) return refuseUnstorable(entity);
    return true;
}

// The refusal of a written record whose type code has no record class
// (PropertyBuilder makes none for it): nothing could store it as a property
// that a load gives back. The entity's status becomes YK_INVALID_DATA with a
// text that names the code. Returns false (nothing is to be sent).
inline bool refuseClassless(long type, YkEntityPlumbing& entity)
{
    entity.storeStatus(YK_INVALID_DATA,
                       "Invalid data: property type " + std::to_string(type) + " has no record class.");
    return false;
}

// Before a write (withValues) or a removal of records: every name, and for a
// write every value, must hold no NUL byte, or the back end would store
// another name or a cut value. One such record refuses the whole list
// (refuseUnstorable): nothing of it is sent. So does, in a write, a record
// whose type code has no record class (refuseClassless): the cache's
// setProperty hands one over for such a code. Null entries are passed over,
// as the back end passes them over.
inline bool acceptRecords(const PropertiesList& list, bool withValues, YkEntityPlumbing& entity)
{
    for (const ApplProperty* record : list) {
        if (record == nullptr) continue;
        if (ykHoldsNul(record->getNameString()) || (withValues && ykHoldsNul(record->getValueString())))
            return refuseUnstorable(entity);
        const int type = static_cast<int>(record->getType());
        if (withValues && !isPlainPropertyType(type) && !isCompoundPropertyType(type))
            return refuseClassless(record->getType(), entity);
    }
    return true;
}

// Before a content write: no item of the additions or the deletions may
// hold a NUL byte, or the back end would store or remove another item.
// Otherwise refuseUnstorable: nothing of the write is sent.
inline bool acceptContent(const BackupContent& add, const BackupContent& del, YkEntityPlumbing& entity)
{
    return (add.holdsNul() || del.holdsNul()) ? refuseUnstorable(entity) : true;
}

// Loads the cache once: nothing when it is loaded; otherwise it is emptied
// and load() runs (the entity's back-end call, whose repeat hook empties it
// again). Only 0 marks the cache loaded. Returns load's status.
template <class Load>
int loadPropertiesOnce(ApplProperties& cache, Load&& load)
{
    if (cache.arePropsInitialized()) return 0;
    cache.clearProperties();
    int status = load();
    if (status == 0) cache.setPropsInitialized();
    return status;
}

// Whether a successful write or removal through this entity leaves its
// cache to be loaded again rather than changed in place. On the Ruvadare it
// does. So it does under a reference time: the write changed the present,
// while the cache holds the values as of that time, which the write did not
// change (a time before the write) or did (a time after it); the back end
// tells which, so the next read loads again as of the reference time and
// answers what a fresh object with that time answers.
inline bool changeReloadsCache(const YkEntityPlumbing& entity)
{
    return entity.onRuvadare() || !readsPresent(entity.refSeconds());
}

// After a successful property write or removal: when reload is set
// (changeReloadsCache) the cache is marked not loaded and the next read
// loads everything again; otherwise a loaded cache takes the change in place
// and one not loaded stays so.
template <class Change>
void followPropertyChange(ApplProperties& cache, bool reload, Change&& change)
{
    if (reload)
        cache.resetPropsInitialized();
    else if (cache.arePropsInitialized())
        change();
}

// The same for the usual three changes: records written, records removed,
// names removed.
inline void followWrite(ApplProperties& cache, bool reload, const PropertiesList& list)
{
    followPropertyChange(cache, reload, [&] {
        for (const ApplProperty* record : list)
            if (record != nullptr) cache.updatePropCache(*record);
    });
}

inline void followRemoval(ApplProperties& cache, bool reload, const PropertiesList& list)
{
    followPropertyChange(cache, reload, [&] {
        for (const ApplProperty* record : list)
            if (record != nullptr) cache.delFromPropCache(*record);
    });
}

inline void followRemoval(ApplProperties& cache, bool reload, const PropNameList& names)
{
    followPropertyChange(cache, reload, [&] {
        for (const std::string& name : names) cache.delFromPropCache(name);
    });
}

// ---- the property road of an entity --------------------------------------
// Each takes the entity's cache, its plumbing (status, text, platform word),
// the call builder preconfigured with the access and label of the operation,
// and the entity's own back-end operation as op(iface).

// The load: once (loadPropertiesOnce); a repeat on
// YK_APPMGR_LQSDB_NET_FALLBACK empties the cache first. emptyOnFailure: a
// failed load also leaves the cache empty, whatever the back end handed over
// before it answered.
// makeCall builds the call only when the cache is not loaded yet, so that a
// read from a loaded cache costs no call builder.
template <class MakeCall, class Load>
int loadProperties(ApplProperties& cache, MakeCall&& makeCall, Load&& load, bool emptyOnFailure = false)
{
    int status = loadPropertiesOnce(cache, [&] {
        return makeCall().repeatOnFallback([&cache] { cache.clearProperties(); }).run(load);
    });
    if (status != 0 && emptyOnFailure) cache.clearProperties();
    return status;
}

// Runs op through call; after a success, follow() makes the cache follow
// the change (it reads the platform word this very call wrote).
template <class Iface, class Op, class Follow>
int changeProperties(YkBackendCall<Iface>& call, Op& op, Follow&& follow)
{
    return call.run([&](Iface& iface) {
        int status = op(iface);
        if (status == 0) follow();
        return status;
    });
}

// A write or a removal of records: after a success the cache follows
// (followWrite, followRemoval), or is loaded again (changeReloadsCache).
// Both are refused (YK_INVALID_DATA, nothing sent) when a record cannot be
// stored (acceptRecords).
template <class Iface, class Op>
int writeProperties(ApplProperties& cache, YkEntityPlumbing& entity, YkBackendCall<Iface> call,
                    const PropertiesList& list, Op&& op)
{
    if (!acceptRecords(list, true, entity)) return entity.getStoredStatus();
    return changeProperties(call, op, [&] { followWrite(cache, changeReloadsCache(entity), list); });
}

template <class Iface, class Op>
int removeProperties(ApplProperties& cache, YkEntityPlumbing& entity, YkBackendCall<Iface> call,
                     const PropertiesList& list, Op&& op)
{
    if (!acceptRecords(list, false, entity)) return entity.getStoredStatus();
    return changeProperties(call, op, [&] { followRemoval(cache, changeReloadsCache(entity), list); });
}

// A removal by names: refused (YK_INVALID_DATA, nothing sent) when a name
// cannot be stored (acceptNames).
template <class Iface, class Op>
int removeProperties(ApplProperties& cache, YkEntityPlumbing& entity, YkBackendCall<Iface> call,
                     const PropNameList& names, Op&& op)
{
    if (!acceptNames(names, entity)) return entity.getStoredStatus();
    return changeProperties(call, op, [&] { followRemoval(cache, changeReloadsCache(entity), names); });
}

}  // namespace ykentity
