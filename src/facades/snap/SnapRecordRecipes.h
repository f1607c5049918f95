// What the two snapshot record facades share: the refused request, the
// looked-up flag after a write, the lazy getter and the plain setters.
#pragma once

#include <string>

#include "AppMgr/appMgrStructDefines.h"
#include "entities/EntityAccessors.h"

// A request without its key: YK_BAD_REQUEST, nothing sent.
inline int ykRefuseRequest(int& status, std::string& errorText)
{
    status = YK_BAD_REQUEST;
    errorText = "Cannot handle received request.";
    return status;
}

// After a successful create, update or remove the object's copy counts as
// current, except on the Ruvadare (platform type bit 0), where the next
// lookup reads the record again.
inline void ykAfterWrite(int status, unsigned long platformType, bool& lookedUp)
{
    if (status == 0) lookedUp = (platformType & 1) == 0;
}

inline bool ykHoldsValue(unsigned long v) { return v != 0; }
inline bool ykHoldsValue(const std::string& v) { return !v.empty(); }

// A field that holds a value answers at once; otherwise the object's
// (virtual) lookup runs and the field is copied out only when it succeeds,
// even if it is still 0 or empty.
template <class Obj, class T>
int ykLazyGet(Obj& obj, const T& field, T& out, void* ctx)
{
    obj.clearErrors();
    if (ykHoldsValue(field)) {
        out = field;
        return 0;
    }
    int status = obj.lookup(ctx);
    if (status == 0) out = field;
    return status;
}

// Plain setters: the object's copy only; nothing is cleared or sent.
template <class T>
int ykSetField(T& field, const T& value)
{
    field = value;
    return 0;
}

// Text setters that trim: the entities' recipe.
using ykentity::setTrimmed;
