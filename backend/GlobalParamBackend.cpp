// Global parameters (kind 9): the domain's named parameters and the
// settings of each application type, kept as the properties of two kinds of
// store entity of this kind, so that every value keeps its history and can
// be read as of a past time:
//   (9, 0, 0)           the domain's global parameters, by name;
//   (9, appTypeId, 1)   the settings of one application type, named by the
//                       decimal text of their property index.
// The entities are made by the first write. Names match without regard to
// case, as the property tables match them. A parameter that is not stored
// reads as YK_DB_NODATA; removing one that is not stored succeeds. A write
// or removal of a name or value holding a NUL byte is refused
// (YK_INVALID_DATA): the name would be matched only up to that byte.
#include <string>
#include <vector>

#include "Backend.h"
#include "NotServed.h"

namespace ykbackend {
namespace {

constexpr int kKind = GlobalParamInterfaceType;
constexpr unsigned long kGlobals = 0;   // id2 of the domain's parameters
constexpr unsigned long kAppTypes = 1;  // id2 of an application type's settings

std::int64_t ensureEntity(Session& s, unsigned long id1, unsigned long id2)
{
    if (std::int64_t key = entityKey(s, kKind, id1, id2)) return key;
    Entity e;
    e.kind = kKind;
    e.id1 = id1;
    e.id2 = id2;
    insertEntity(s, e);
    return e.ekey;
}

int readValue(unsigned long id1, unsigned long id2, const std::string& name, long refTime, std::string& value,
              std::string& errorText, const char* operation)
{
    return guarded(errorText, operation, [&] {
        Session s;
        bool found = s.read([&] {
            std::int64_t key = entityKey(s, kKind, id1, id2);
            return key != 0 && loadProperty(s, key, refTime, name, value);
        });
        if (!found) return failWith(errorText, operation, YK_DB_NODATA, "\"" + name + "\" is not stored");
        return 0;
    });
}

int writeValue(unsigned long id1, unsigned long id2, const std::string& name, long type, const std::string& value,
               std::string& errorText, const char* operation)
{
    if (holdsNul(name) || holdsNul(value)) return refuseNul(errorText, operation, "a parameter name or value");
    return guarded(errorText, operation, [&] {
        Session s;
        s.write([&] {
            std::int64_t key = ensureEntity(s, id1, id2);
            writeProperties(s, key, {PropertyWrite{&name, type, &value}});
        });
        return 0;
    });
}

int removeValue(const std::string& name, std::string& errorText, const char* operation)
{
    if (holdsNul(name)) return refuseNul(errorText, operation, "a parameter name");
    return guarded(errorText, operation, [&] {
        Session s;
        s.write([&] {
            if (std::int64_t key = entityKey(s, kKind, 0, kGlobals)) removeProperties(s, key, {&name});
        });
        return 0;
    });
}

class GlobalParamBackend : public NotServedGlobalParamInterface {
public:
    int getGlobalParam(const std::string& name, std::string& value, std::string& errorText, long refTime,
                       void*) override
    {
        return readValue(0, kGlobals, name, refTime, value, errorText, "getGlobalParam");
    }
    int setGlobalParam(const ApplProperty& prop, std::string& errorText, bool, void*) override
    {
        return writeValue(0, kGlobals, prop.getNameString(), prop.getType(), prop.getValueString(), errorText,
                          "setGlobalParam");
    }
    int removeGlobalParam(const ApplProperty& prop, std::string& errorText, void*) override
    {
        return removeValue(prop.getNameString(), errorText, "removeGlobalParam");
    }
    int removeGlobalParamByName(const std::string& name, std::string& errorText, void*) override
    {
        return removeValue(name, errorText, "removeGlobalParamByName");
    }
    int getAppTypeParam(unsigned long appTypeId, unsigned long index, std::string& value, std::string& errorText,
                        void*) override
    {
        return readValue(appTypeId, kAppTypes, std::to_string(index), 0, value, errorText, "getAppTypeParam");
    }
    int setAppTypeParam(unsigned long appTypeId, unsigned long index, const std::string& value,
                        std::string& errorText, void*) override
    {
        return writeValue(appTypeId, kAppTypes, std::to_string(index), 1, value, errorText, "setAppTypeParam");
    }
};

}  // namespace

void* newGlobalParamInterface()
{
    return static_cast<::GlobalParamInterface*>(new GlobalParamBackend());
}

}  // namespace ykbackend
