// The record shape that backup sets, subclients and instances share: a
// name, a GUID and four numbers. Their interfaces have no create
// operation: an update of an id that is not stored yet creates it (with a
// new GUID unless one is given).
#pragma once

#include <string>

#include "Backend.h"

namespace ykbackend {

struct NamedRecord {
    std::string name;
    std::string guid;
    unsigned long flags = 0;
    unsigned long krpId = 0;
    unsigned long krpTime = 0;
    unsigned long origKrId = 0;
    unsigned long modified = 0;  // seconds since the epoch of the last store
    unsigned long id = 0;

    // What an update sends: name, flags word, KRPid and KRPtime.
    static NamedRecord sent(const std::string& name, unsigned long flags, unsigned long krpId,
                            unsigned long krpTime)
    {
        NamedRecord r;
        r.name = name;
        r.flags = flags;
        r.krpId = krpId;
        r.krpTime = krpTime;
        return r;
    }
    // What every lookup hands out: name, flags word, KRPid, KRPtime and the
    // Korvel id of origin.
    void handOut(std::string& outName, unsigned long& outFlags, unsigned long& outKrpId,
                 unsigned long& outKrpTime, unsigned long& outOrigKrId) const
    {
        outName = name;
        outFlags = flags;
        outKrpId = krpId;
        outKrpTime = krpTime;
        outOrigKrId = origKrId;
    }
};

// 0, or YK_DB_NODATA with errorText when the id is not stored.
int lookupNamedRecord(const EntityRef& ref, NamedRecord& out, std::string& errorText, const char* operation);
// By GUID (matched without regard to case).
int lookupNamedRecordByGuid(int kind, const std::string& guid, NamedRecord& out, std::string& errorText,
                            const char* operation);
// Stores name, flags, KRPid and KRPtime, and the Korvel id of origin and
// GUID when given (keepOrigin false / non-empty guid). Id 0 is refused.
int storeNamedRecord(const EntityRef& ref, const NamedRecord& in, bool setOrigin, std::string& errorText,
                     const char* operation);

}  // namespace ykbackend
