// Accessor recipes shared by the entity classes: record fields held on the
// object (client, client group, Korvel) and named settings held in an
// entity's property cache (application type, backup set). Each accessor of
// those classes is one call of one of these.
#pragma once

#include <string>
#include <type_traits>

#include "AppMgr/ApplProperty.h"
#include "AppMgr/BasicConversion.h"
#include "AppMgr/Properties.h"
#include "AppMgr/appMgrStructDefines.h"
#include "AppMgr/rows/YkPropertyRows.h"

namespace ykentity {

template <class T>
bool isUnset(const T& value)
{
    if constexpr (std::is_same<T, std::string>::value)
        return value.empty();
    else
        return value == T{};
}

// Record field getter, "cached first": a field already set on the object is
// handed out without the back end; otherwise the entity's lookup runs (which
// stores its own status) and, on 0, the field is handed out. The entity's
// errors are cleared first.
template <class E, class Field, class Out>
int getCachedFirst(E& entity, const Field& field, Out& out, void* ctx)
{
    entity.clearErrors();
    if (!isUnset(field)) {
        out = static_cast<Out>(field);
        return 0;
    }
    int status = entity.lookup(ctx);
    if (status == 0) out = static_cast<Out>(field);
    return status;
}

// Record field getter, "looked up": lookup first (at once when the record is
// already on the object), then the field.
template <class E, class Field, class Out>
int getLookedUp(E& entity, const Field& field, Out& out, void* ctx)
{
    entity.clearErrors();
    int status = entity.lookup(ctx);
    if (status == 0) out = static_cast<Out>(field);
    return status;
}

// Flag test of a flags word after lookup.
template <class E, class Word>
int testFlag(E& entity, const Word& word, unsigned long long bit, bool& out, void* ctx)
{
    entity.clearErrors();
    int status = entity.lookup(ctx);
    if (status == 0) out = (static_cast<unsigned long long>(word) & bit) != 0;
    return status;
}

template <class Word>
void changeFlag(Word& word, unsigned long long bit, bool on)
{
    if (on)
        word = static_cast<Word>(static_cast<unsigned long long>(word) | bit);
    else
        word = static_cast<Word>(static_cast<unsigned long long>(word) & ~bit);
}

// Flag change of a flags word held on the object: after the lookup the bit
// changes in memory and the record counts as modified (the next update sends
// it). The entity's errors are cleared first.
template <class E, class Word>
int changeHeldFlag(E& entity, Word& word, unsigned long long bit, bool on, bool& modified, void* ctx)
{
    entity.clearErrors();
    int status = entity.lookup(ctx);
    if (status != 0) return status;
    changeFlag(word, bit, on);
    modified = true;
    return 0;
}

// Record field setter held in memory: the record counts as modified and the
// next update sends it.
template <class Field>
int setHeld(Field& field, const Field& value, bool& modified)
{
    field = value;
    modified = true;
    return 0;
}

// Text setter of a record field: store, then trim white space in place.
inline int setTrimmed(std::string& field, const std::string& value)
{
    field = value;
    trimWhiteSpace(field);
    return 0;
}

// A record field written through at once: field := value (a text then
// trimmed of white space when trim is set), then the entity's update; a
// failed update puts the old value back. Returns the update's status.
template <class E, class Field>
int updateField(E& entity, Field& field, const Field& value, void* ctx, bool trim = false)
{
    Field old = field;
    field = value;
    if constexpr (std::is_same<Field, std::string>::value) {
        if (trim) trimWhiteSpace(field);
    } else {
        (void)trim;
    }
    int status = entity.update(ctx);
    if (status != 0) field = old;
    return status;
}

// A property value as T: flags by the boolean rule, texts unchanged, numbers
// read as ReadAs (with its format) and then converted to T.
template <class T, class ReadAs = T>
T propertyValue(const ApplProperty& record)
{
    return static_cast<T>(getPropertyValue<ReadAs>(record));
}

// Named setting getter over a property cache (the caller clears its errors
// and stores the answer). Found: out := the value and 0. Absent: out := def
// and absentStatus. Any other status: out unchanged, that status.
template <class ReadAs, class T>
int readSetting(ApplProperties& cache, const std::string& name, T& out, const T& def,
                int absentStatus, void* ctx)
{
    return ykrows::readCached<ReadAs>(cache, name, out, &def, absentStatus, ctx);
}

}  // namespace ykentity
