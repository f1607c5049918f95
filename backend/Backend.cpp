// The entry point of the back end and the property and content roads
// shared by its interface classes.
#include "Backend.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "NotServed.h"

namespace ykbackend {

int notServed(std::string& errorText, const char* kind, const char* operation)
{
    try {
        errorText = std::string(kind) + "::" + operation + " is not served by this back end";
    } catch (...) {
    }
    return YK_NOT_IMPLEMENTED;
}

int failWith(std::string& errorText, const char* operation, int status, const std::string& text)
{
    errorText = std::string(operation) + ": " + text;
    return status;
}

std::string newGuid()
{
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    std::uint64_t a = gen(), b = gen();
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-4%03X-%04X-%012llX", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
}

std::string entityLabel(const EntityRef& ref)
{
    std::string label = std::string(ref.what) + " " + std::to_string(ref.id1);
    if (ref.id2) label += " of " + std::to_string(ref.id2);
    return label;
}

bool removeStoredEntity(int kind, unsigned long id1, unsigned long id2)
{
    Session s;
    return s.write([&] {
        std::int64_t key = entityKey(s, kind, id1, id2);
        if (key) removeEntity(s, key);
        return key != 0;
    });
}

namespace {

std::int64_t storedKey(Session& s, const EntityRef& ref)
{
    return entityKey(s, ref.kind, ref.id1, ref.id2);
}

// Whether the process that loaded the back end runs on the Ruvadare (bit 0
// of the platform type its platform singleton holds). There the library
// turns a full content update into explicit additions and deletions before
// it calls; elsewhere it sends the complete new list and the back end
// replaces what is stored. A process without the library (nothing to ask)
// counts as not on the Ruvadare.
bool onRuvadare()
{
    using PlatformTypeGetter = unsigned long (*)();
    static const PlatformTypeGetter getter = [] {
        void* address = ::dlsym(RTLD_DEFAULT, "ykAppMgrPlatformType");
        PlatformTypeGetter fn = nullptr;
        static_assert(sizeof fn == sizeof address, "function and object pointers differ in size");
        std::memcpy(&fn, &address, sizeof fn);
        return fn;
    }();
    return getter && (getter() & 0x1);
}

}  // namespace

int loadEntityProperties(const EntityRef& ref, long refTime, PropCallBack* callback,
                         std::string& errorText, const char* operation)
{
    return guarded(errorText, operation, [&] {
        if (!callback) return failWith(errorText, operation, YK_BAD_ARGS, "no callback");
        // The buffer's room goes back for the next load however this one ends.
        struct Lease {
            StoredProperties rows = StoredProperties::take();
            ~Lease() { StoredProperties::release(std::move(rows)); }
        } lease;
        StoredProperties& rows = lease.rows;
        {
            // One statement finds the entity and reads its properties: a
            // read transaction of its own.
            Session s;
            loadPropertiesOf(s, ref.kind, ref.id1, ref.id2, refTime, rows);
        }
        // The callbacks run after the database is free again: an entity may
        // reach the back end from inside its callback.
        rows.forEach([callback](const std::string& name, unsigned long type, const std::string& value,
                                unsigned long propId) { callback->getPropertiesCallback(name, type, value, propId); });
        if (rows.empty()) return failWith(errorText, operation, YK_DB_NODATA, "no properties stored for " + entityLabel(ref));
        return 0;
    });
}

int refuseNul(std::string& errorText, const char* operation, const char* what)
{
    return failWith(errorText, operation, YK_INVALID_DATA, std::string(what) + " holds a NUL byte");
}

int refuseNul(std::string& errorText, const char* operation, const char* what, const EntityRef& ref)
{
    try {
        return failWith(errorText, operation, YK_INVALID_DATA,
                        std::string(what) + " for " + entityLabel(ref) + " holds a NUL byte");
    } catch (...) {
        return YK_INVALID_DATA;
    }
}

namespace {

bool anyHoldsNul(const std::vector<const std::string*>& texts)
{
    for (const std::string* t : texts)
        if (holdsNul(*t)) return true;
    return false;
}

// Runs write(session) (how many properties it changed, -1 when the entity
// is not stored) and answers as every property write of an entity does.
template <class Write>
int answerWrite(const EntityRef& ref, std::string& errorText, int* change, const char* operation, Write&& write)
{
    return guarded(errorText, operation, [&] {
        int changed;
        {
            Session s;
            changed = write(s);
        }
        if (changed < 0) return failWith(errorText, operation, ref.notFound, entityLabel(ref) + " is not stored");
        if (change) *change = changed;
        return 0;
    });
}

// fn(session, stored key) in one write transaction with the entity's key.
template <class Fn>
int writeTo(const EntityRef& ref, std::string& errorText, int* change, const char* operation, Fn&& fn)
{
    return answerWrite(ref, errorText, change, operation, [&](Session& s) {
        int changed = -1;
        s.write([&] {
            std::int64_t key = storedKey(s, ref);
            if (key) changed = fn(s, key);
        });
        return changed;
    });
}

// A write of one property: one statement finds the entity and sets it.
int writeOne(const EntityRef& ref, const PropertyWrite& record, std::string& errorText, int* change,
             const char* operation)
{
    return answerWrite(ref, errorText, change, operation,
                       [&](Session& s) { return writeOneProperty(s, ref.kind, ref.id1, ref.id2, record); });
}

}  // namespace

int writeEntityProperties(const EntityRef& ref, const std::list<const ApplProperty*>& records,
                          std::string& errorText, int* change, const char* operation)
{
    // The common write of one property takes the one-statement road.
    const ApplProperty* only = nullptr;
    size_t count = 0;
    for (const ApplProperty* r : records) {
        if (!r) continue;
        if (holdsNul(r->getNameString()) || holdsNul(r->getValueString()))
            return refuseNul(errorText, operation, "a property name or value", ref);
        if (++count == 1) only = r;
    }
    if (count == 1)
        return writeOne(ref, PropertyWrite{&only->getNameString(), only->getType(), &only->getValueString()},
                        errorText, change, operation);
    std::vector<PropertyWrite> writes;
    for (const ApplProperty* r : records) {
        if (!r) continue;
        writes.push_back(PropertyWrite{&r->getNameString(), r->getType(), &r->getValueString()});
    }
    return writeTo(ref, errorText, change, operation,
                   [&](Session& s, std::int64_t key) { return writeProperties(s, key, writes); });
}

int writeEntityProperty(const EntityRef& ref, const std::string& name, long type, const std::string& value,
                        std::string& errorText, const char* operation)
{
    if (holdsNul(name) || holdsNul(value)) return refuseNul(errorText, operation, "a property name or value", ref);
    return writeOne(ref, PropertyWrite{&name, type, &value}, errorText, nullptr, operation);
}

int removeEntityProperties(const EntityRef& ref, const std::list<const ApplProperty*>& records,
                           std::string& errorText, int* change, const char* operation)
{
    std::vector<const std::string*> names;
    for (const ApplProperty* r : records)
        if (r) names.push_back(&r->getNameString());
    if (anyHoldsNul(names)) return refuseNul(errorText, operation, "a property name", ref);
    return writeTo(ref, errorText, change, operation,
                   [&](Session& s, std::int64_t key) { return removeProperties(s, key, names); });
}

int removeEntityPropertiesByName(const EntityRef& ref, const std::list<std::string>& names,
                                 std::string& errorText, int* change, const char* operation)
{
    std::vector<const std::string*> list;
    for (const std::string& n : names) list.push_back(&n);
    if (anyHoldsNul(list)) return refuseNul(errorText, operation, "a property name", ref);
    return writeTo(ref, errorText, change, operation,
                   [&](Session& s, std::int64_t key) { return removeProperties(s, key, list); });
}

int loadEntityContent(const EntityRef& ref, long refTime, int contentType, ContentCallBack* callback,
                      std::string& errorText, const char* operation)
{
    return guarded(errorText, operation, [&] {
        if (!callback) return failWith(errorText, operation, YK_BAD_ARGS, "no callback");
        std::vector<StoredContent> rows;
        bool stored = false;
        {
            Session s;
            rows = s.read([&] {
                std::int64_t key = storedKey(s, ref);
                stored = key != 0;
                return stored ? loadContent(s, key, refTime, contentType) : std::vector<StoredContent>();
            });
        }
        // The content of a stored entity is complete also when it is empty:
        // the library reads it before a first full update and takes any
        // answer but 0 as a failure.
        if (!stored) return failWith(errorText, operation, YK_DB_NODATA, entityLabel(ref) + " is not stored");
        // Entries are stored and matched byte for byte; the caller's cache
        // is told so, so that what it removes in place is what was removed
        // here.
        callback->SetCaseSensitive(true);
        for (const StoredContent& c : rows) callback->initContentCallback(c.type, c.text);
        return 0;
    });
}

int writeEntityContent(const EntityRef& ref, int contentType, const std::list<std::string*>& adds,
                       const std::list<std::string*>& removes, bool full, std::string& errorText,
                       int* change, const char* operation)
{
    std::vector<const std::string*> addList, removeList;
    for (const std::string* t : adds)
        if (t) addList.push_back(t);
    for (const std::string* t : removes)
        if (t) removeList.push_back(t);
    if (anyHoldsNul(addList) || anyHoldsNul(removeList)) return refuseNul(errorText, operation, "a content item", ref);
    // A full update replaces the stored entries of the type with the add
    // list, unless the library already reduced it to differences.
    const bool replace = full && !onRuvadare();
    return writeTo(ref, errorText, change, operation, [&](Session& s, std::int64_t key) {
        return writeContent(s, key, contentType, addList, removeList, replace);
    });
}

}  // namespace ykbackend

// ------------------------------------------------------------ entry point

// A new interface object of the kind; kinds this back end does not serve
// get an object whose every operation answers YK_NOT_IMPLEMENTED.
extern "C" __attribute__((visibility("default"))) void* getLibraryInterface(AppMgrLibInterfaceType type)
{
    using namespace ykbackend;
    try {
        switch (type) {
        case ClientInterfaceType: return newClientInterface();
        case ClientGroupInterfaceType: return newClientGroupInterface();
        case AppTypeInterfaceType: return newAppTypeInterface();
        case BSInterfaceType: return newBackupSetInterface();
        case SCInterfaceType: return newSubclientInterface();
        case InstInterfaceType: return newInstanceInterface();
        case GlobalParamInterfaceType: return newGlobalParamInterface();
        case KorvelInterfaceType: return newKorvelInterface();
        case SnapInterfaceType: return newSnapInterface();
        case PlxBackupInterfaceType: return newPlxBackupInterface();
        case AdaptersInterfaceType: return newAdaptersInterface();
        case AppIdInterfaceType: return newAppIdInterface();
        case LogMonitorInterfaceType: return newLogMonitorInterface();
#define YK_BACKEND_NOT_SERVED(Name, Kind) \
    case Kind: return static_cast<::Name*>(new NotServed##Name());
        YK_BACKEND_NOT_SERVED(MailBoxDelegateInterface, MailBoxDelegateInterfaceType)
        YK_BACKEND_NOT_SERVED(CACertificateInterface, CACertificateInterfaceType)
        YK_BACKEND_NOT_SERVED(CertificateInterface, CertificateInterfaceType)
#undef YK_BACKEND_NOT_SERVED
        default: return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
}
