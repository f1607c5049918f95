// The record shape that backup sets, subclients and instances share: a
// name, a GUID and four numbers. They come into being with the application
// nodes that stand on them (backup sets also by their own create
// operation); an update changes a stored record and answers the kind's
// not-found status for an id that is not stored.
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
// GUID when given (keepOrigin false / non-empty guid). Id 0 is refused, and
// so is a new name that a sibling holds (a record of the kind below the
// same owner, or beside it in a node's level): YK_BS_ALREADY_EXISTS for a
// backup set, YK_APPMGR_GENERIC_ERROR for the others, as for clients. The
// check and the write are one transaction.
int storeNamedRecord(const EntityRef& ref, const NamedRecord& in, bool setOrigin, std::string& errorText,
                     const char* operation);

}  // namespace ykbackend
