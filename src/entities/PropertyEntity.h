// Recipes of the entities that keep their settings in a property cache (the
// ApplProperties base: application type, backup set, subclient, client
// property set): the reference time the cache is loaded as of, the
// load-once road, and what a successful property write or removal does to
// the cache. Each entity's property road is a few calls of these around its
// own back-end call.
#pragma once

#include <memory>
#include <string>

#include "AppMgr/Properties.h"
#include "AppMgr/YKDate.h"

namespace ykentity {

// ---- reference time (null: now) ---------------------------------------------

// A copy of a reference time; null stays null.
inline std::unique_ptr<YKDate> copyRefTime(const YKDate* from)
{
    return from ? std::make_unique<YKDate>(*from) : nullptr;
}

// Keeps a copy of date as the reference time. True when that changed it (a
// first date, or a different one): what the entity loaded as of the old
// time is then out of date. An equal date changes nothing.
inline bool changeRefTime(std::unique_ptr<YKDate>& refTime, const YKDate& date)
{
    if (!refTime) {
        refTime = std::make_unique<YKDate>(date);
        return true;
    }
    if (*refTime != date) {
        *refTime = date;
        return true;
    }
    return false;
}

// Drops the reference time; true when there was one.
inline bool dropRefTime(std::unique_ptr<YKDate>& refTime)
{
    if (!refTime) return false;
    refTime.reset();
    return true;
}

// Seconds of the reference time, 0 when there is none.
inline long refSeconds(const std::unique_ptr<YKDate>& refTime)
{
    return refTime ? refTime->toUnixTime() : 0;
}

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

// Before a removal by names: every name must be storable (no NUL byte, see
// isStorablePropertyName), or the back end would remove other properties.
// Otherwise the entity's status becomes YK_INVALID_DATA with its text,
// nothing is sent, and this returns false.
inline bool acceptNames(const PropNameList& names, int& status, std::string& errorText)
{
    for (const std::string& name : names) {
        if (!isStorablePropertyName(name)) {
            errorText = ykStatusText(YK_INVALID_DATA);
            status = YK_INVALID_DATA;
            return false;
        }
    }
    return true;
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

// After a successful property write or removal: on the Ruvadare the cache
// is marked not loaded (the next read loads everything again); elsewhere a
// loaded cache takes the change in place and one not loaded stays so.
template <class Change>
void followPropertyChange(ApplProperties& cache, bool onRuvadare, Change&& change)
{
    if (onRuvadare)
        cache.resetPropsInitialized();
    else if (cache.arePropsInitialized())
        change();
}

// The same for the usual three changes: records written, records removed,
// names removed.
inline void followWrite(ApplProperties& cache, bool onRuvadare, const PropertiesList& list)
{
    followPropertyChange(cache, onRuvadare, [&] {
        for (const ApplProperty* record : list)
            if (record != nullptr) cache.updatePropCache(*record);
    });
}

inline void followRemoval(ApplProperties& cache, bool onRuvadare, const PropertiesList& list)
{
    followPropertyChange(cache, onRuvadare, [&] {
        for (const ApplProperty* record : list)
            if (record != nullptr) cache.delFromPropCache(*record);
    });
}

inline void followRemoval(ApplProperties& cache, bool onRuvadare, const PropNameList& names)
{
    followPropertyChange(cache, onRuvadare, [&] {
        for (const std::string& name : names) cache.delFromPropCache(name);
    });
}

}  // namespace ykentity
