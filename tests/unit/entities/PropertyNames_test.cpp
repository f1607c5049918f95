// Property names and values that a caller hands in. A back end reads them
// as C strings, so a name such as "Threshold\0-other" would write or remove
// "Threshold", "\0x" a property with an empty name, and a value would be
// stored cut. Every public
// road that takes a name refuses such a name with YK_INVALID_DATA before it
// reaches the back end. A value holding a NUL byte, or a list carrying such a
// name or value, is refused the same way: nothing of the write is sent.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationType.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/ExtendedProperties.h"
#include "AppMgr/Instance.h"
#include "AppMgr/OpWindow.h"
#include "AppMgr/Subclient.h"
#include "AppMgr/SubclientConf.h"
#include "ClientBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x5eed);
constexpr unsigned long kId = 42;

struct NameRoad {
    const char* label;
    std::function<int(const std::string& name)> call;
};

template <class E>
int removeByName(E& entity, const std::string& name)
{
    return entity.removeProperties(PropNameList{name}, kCtx, nullptr);
}

const std::vector<NameRoad>& nameRoads()
{
    static const std::vector<NameRoad> roads = {
        {"ApplProperties::setStringProperty",
         [](const std::string& n) { ClientProperties cp(kId); return cp.setStringProperty(n, "5", kCtx); }},
        {"ApplProperties::setTypedProperty",
         [](const std::string& n) { ClientProperties cp(kId); return cp.setTypedProperty(n, APPMGR_PROP_INT, 5, kCtx); }},
        {"ApplProperties::removeProperty",
         [](const std::string& n) { ClientProperties cp(kId); return cp.removeProperty(n, kCtx); }},
        {"ClientProperties::setPropertyByType",
         [](const std::string& n) {
             ClientProperties cp(kId);
             int status = cp.setPropertyByType(5, n, APPMGR_PROP_INT, kCtx);
             EXPECT_EQ(cp.getErrorCode(), status);
             return status;
         }},
        {"ClientProperties::removeProperties",
         [](const std::string& n) { ClientProperties cp(kId); return removeByName(cp, n); }},
        {"YKApplicationType::set",
         [](const std::string& n) {
             YKApplicationType at(kId, 33UL);
             OpWindow window;
             return at.set(n, window, kCtx);
         }},
        {"YKApplicationType::removeProperties",
         [](const std::string& n) { YKApplicationType at(kId, 33UL); return removeByName(at, n); }},
        {"BackupSet::removeProperties",
         [](const std::string& n) { BackupSet bs(kId); return removeByName(bs, n); }},
        {"Instance::removeProperties",
         [](const std::string& n) { Instance inst(kId); return removeByName(inst, n); }},
        {"Subclient::removeProperties",
         [](const std::string& n) { Subclient sc(kId); return removeByName(sc, n); }},
        // The command's kind is part of its property name.
        {"Subclient::addPreCommand",
         [](const std::string& n) { Subclient sc(kId); return sc.addPreCommand(n, "/bin/true", kCtx, nullptr); }},
        {"Subclient::delPostCommand",
         [](const std::string& n) { Subclient sc(kId); return sc.delPostCommand(n, kCtx, nullptr); }},
        {"Subclient::setIntegerProperty",
         [](const std::string& n) {
             Subclient sc(kId);
             return sc.setIntegerProperty(n, APPMGR_PROP_INT64, 5LL, kCtx);
         }},
    };
    return roads;
}

class PropertyNamesTest : public tb::BackendTest {};

TEST_F(PropertyNamesTest, NamesHoldingANulByteAreRefusedBeforeTheBackEnd)
{
    const std::string badNames[] = {std::string("Threshold\0-other", 16), std::string("\0x", 2),
                                    std::string("Threshold\0", 10)};
    for (const NameRoad& road : nameRoads()) {
        SCOPED_TRACE(road.label);
        for (const std::string& name : badNames) {
            const int before = backend().created();
            EXPECT_EQ(road.call(name), YK_INVALID_DATA);
            EXPECT_EQ(backend().created(), before) << "no interface object was fetched";
        }
        // The same road with a plain name does reach the back end.
        const int before = backend().created();
        EXPECT_EQ(road.call("Threshold"), 0);
        EXPECT_GT(backend().created(), before);
    }
    EXPECT_EQ(backend().live(), 0);
}

// Lists of two records: both plain, the second named with a NUL byte, the
// second holding a NUL byte in its value.
PropertiesList makeList(const std::string& secondName, const std::string& secondValue)
{
    PropertiesList list;
    list.addToPropList("Good", APPMGR_PROP_INT, "9", 0);
    list.addToPropList(secondName, APPMGR_PROP_STRING, secondValue, 0);
    return list;
}
const PropertiesList& good()
{
    static const PropertiesList list = makeList("Other", "x");
    return list;
}
const PropertiesList& withBadName()
{
    static const PropertiesList list = makeList(std::string("Threshold\0-other", 16), "x");
    return list;
}
const PropertiesList& withBadValue()
{
    static const PropertiesList list = makeList("Other", std::string("7\0" "8", 3));
    return list;
}

// Through a property set with a stored "Threshold": the write and the
// removals of a name that holds a NUL byte leave it as it was, and no
// property with an empty name appears.
class StoredThresholdTest : public tb::ClientBackendTest {};

TEST_F(StoredThresholdTest, StoredPropertyKeepsItsValue)
{
    store.put(kId, "Threshold", APPMGR_PROP_INT, "5");
    ClientProperties cp(kId);
    int value = 0;
    ASSERT_EQ(cp.getPropertyByType(value, "Threshold", APPMGR_PROP_INT, 0, kCtx, true), 0);

    for (const std::string& name : {std::string("Threshold\0-other", 16), std::string("\0x", 2)}) {
        EXPECT_EQ(cp.setPropertyByType(9, name, APPMGR_PROP_INT, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(cp.removeProperty(name, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(cp.removeProperties(PropNameList{"Other", name}, kCtx, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
        EXPECT_EQ(cp.getErrorString(), "Invalid data.");
    }
    ASSERT_NE(store.find(kId, "Threshold"), nullptr);
    EXPECT_EQ(store.find(kId, "Threshold")->value, "5");
    EXPECT_EQ(store.find(kId, ""), nullptr);
    EXPECT_EQ(store.properties(kId).size(), 1u);
    EXPECT_EQ(cp.getPropertyByType(value, "Threshold", APPMGR_PROP_INT, 0, kCtx, true), 0);
    EXPECT_EQ(value, 5);

    // A list carrying such a name, or a value holding a NUL byte, is refused
    // as a whole: its other records are not written either.
    for (const PropertiesList* list : {&withBadName(), &withBadValue()}) {
        EXPECT_EQ(cp.setProperties(*list, kCtx, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(cp.getErrorString(), "Invalid data.");
    }
    EXPECT_EQ(cp.setPropertyByType(std::string("7\0" "8", 3), "Threshold", APPMGR_PROP_STRING, kCtx),
              YK_INVALID_DATA);
    EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
    EXPECT_EQ(store.find(kId, "Threshold")->value, "5");
    EXPECT_EQ(store.find(kId, "Good"), nullptr);
    EXPECT_EQ(store.properties(kId).size(), 1u);
    EXPECT_EQ(cp.getPropertyByType(value, "Threshold", APPMGR_PROP_INT, 0, kCtx, true), 0);
    EXPECT_EQ(value, 5);
}

// Every write of records (and every removal of records, by their names)
// looks at the whole list before it sends anything: one record whose name
// or (for a write) value holds a NUL byte refuses the list, and no
// interface object is fetched. The same list without it goes through.
struct RecordRoad {
    const char* label;
    bool write;  // a removal looks at names only
    std::function<int(const PropertiesList& list)> call;
};

template <class E>
int writeList(E& entity, const PropertiesList& list)
{
    return entity.setProperties(list, kCtx, nullptr);
}

template <class E>
int removeList(E& entity, const PropertiesList& list)
{
    return entity.removeProperties(list, kCtx, nullptr);
}

const std::vector<RecordRoad>& recordRoads()
{
    static const std::vector<RecordRoad> roads = {
        {"ClientProperties::setProperties", true,
         [](const PropertiesList& l) { ClientProperties cp(kId); return writeList(cp, l); }},
        {"ClientProperties::removeProperties", false,
         [](const PropertiesList& l) { ClientProperties cp(kId); return removeList(cp, l); }},
        {"YKApplicationType::setProperties", true,
         [](const PropertiesList& l) { YKApplicationType at(kId, 33UL); return writeList(at, l); }},
        {"YKApplicationType::removeProperties", false,
         [](const PropertiesList& l) { YKApplicationType at(kId, 33UL); return removeList(at, l); }},
        {"BackupSet::setProperties", true, [](const PropertiesList& l) { BackupSet bs(kId); return writeList(bs, l); }},
        {"BackupSet::removeProperties", false,
         [](const PropertiesList& l) { BackupSet bs(kId); return removeList(bs, l); }},
        {"Instance::setProperties", true, [](const PropertiesList& l) { Instance in(kId); return writeList(in, l); }},
        {"Instance::removeProperties", false,
         [](const PropertiesList& l) { Instance in(kId); return removeList(in, l); }},
        {"Subclient::setProperties", true, [](const PropertiesList& l) { Subclient sc(kId); return writeList(sc, l); }},
        {"Subclient::removeProperties", false,
         [](const PropertiesList& l) { Subclient sc(kId); return removeList(sc, l); }},
        // The second record alone through the cache's own write road.
        {"ApplProperties::setProperty", true,
         [](const PropertiesList& l) {
             ClientProperties cp(kId);
             return cp.setProperty(*l.getList().back(), kCtx);
         }},
    };
    return roads;
}

TEST_F(PropertyNamesTest, RecordListsHoldingANulByteAreRefusedWhole)
{
    for (const RecordRoad& road : recordRoads()) {
        SCOPED_TRACE(road.label);
        std::vector<const PropertiesList*> refused = {&withBadName()};
        if (road.write) refused.push_back(&withBadValue());
        for (const PropertiesList* list : refused) {
            const int before = backend().created();
            EXPECT_EQ(road.call(*list), YK_INVALID_DATA);
            EXPECT_EQ(backend().created(), before) << "no interface object was fetched";
        }
        const int before = backend().created();
        EXPECT_EQ(road.call(good()), 0);
        EXPECT_GT(backend().created(), before);
        if (!road.write) {
            // A removal does not look at values.
            EXPECT_EQ(road.call(withBadValue()), 0);
        }
    }
    EXPECT_EQ(backend().live(), 0);
}

// A refusal is the answer of the operation called like any other: the object
// holds YK_INVALID_DATA with its text afterwards, whatever an earlier
// operation left there (a success, or a failure of its own), and nothing is
// sent. Each road runs on one object: first with a plain name while the
// back end hands out no object of its kind (a failure with its own status and
// text), then refused, then with the plain name again (a success), then
// refused again.
struct Refusing {
    std::function<int(const std::string& name)> call;
    std::function<int()> status;
    std::function<std::string()> text;
};

int statusOf(const Instance& e) { return e.getStatus(); }
int statusOf(const Subclient& e) { return e.getStatus(); }
int statusOf(const YKApplicationType& e) { return e.getErrorCode(); }
int statusOf(const BackupSet& e) { return e.getErrorCode(); }
int statusOf(const ClientProperties& e) { return e.getErrorCode(); }
int statusOf(const ExtendedProperties& e) { return e.getStatus(); }

template <class E, class Call>
Refusing refusing(std::shared_ptr<E> entity, Call call)
{
    return Refusing{[entity, call](const std::string& name) { return call(*entity, name); },
                    [entity] { return statusOf(*entity); },
                    [entity] { return std::string(entity->getErrorString()); }};
}

template <class E>
Refusing removingOn(std::shared_ptr<E> entity)
{
    return refusing(entity, [](E& e, const std::string& name) { return e.removeProperty(name, kCtx); });
}

struct RefusalRoad {
    const char* label;
    AppMgrLibInterfaceType kind;  // what the road reaches with a plain name
    std::function<Refusing()> make;
};

const std::vector<RefusalRoad>& refusalRoads()
{
    static const std::vector<RefusalRoad> roads = {
        {"Instance::removeProperty", InstInterfaceType,
         [] { return removingOn(std::make_shared<Instance>(kId)); }},
        {"SubclientConf::removeProperty", SCInterfaceType,
         [] { return removingOn(std::make_shared<SubclientConf>(kId)); }},
        {"YKApplicationType::removeProperty", AppTypeInterfaceType,
         [] { return removingOn(std::make_shared<YKApplicationType>(kId, 33UL)); }},
        {"BackupSet::removeProperty", BSInterfaceType, [] { return removingOn(std::make_shared<BackupSet>(kId)); }},
        {"ClientProperties::removeProperty", ClientInterfaceType,
         [] { return removingOn(std::make_shared<ClientProperties>(kId)); }},
        {"ExtendedProperties::removeProperty", AdaptersInterfaceType,
         [] { return removingOn(std::make_shared<ExtendedProperties>(kId)); }},
        {"SubclientConf::setStringProperty", SCInterfaceType,
         [] {
             return refusing(std::make_shared<SubclientConf>(kId), [](SubclientConf& sc, const std::string& n) {
                 return sc.setStringProperty(n, "5", kCtx);
             });
         }},
        {"SubclientConf::addPreCommand", SCInterfaceType,
         [] {
             return refusing(std::make_shared<SubclientConf>(kId), [](SubclientConf& sc, const std::string& n) {
                 return sc.addPreCommand(n, "/bin/true", kCtx, nullptr);
             });
         }},
        // A component write: the refusal reaches the client's own text too.
        {"ClientProperties::setHostnames", AdaptersInterfaceType,
         [] {
             return refusing(std::make_shared<ClientProperties>(kId), [](ClientProperties& cp, const std::string& n) {
                 return cp.setHostnames({"host1", n}, kCtx);
             });
         }},
        {"ClientProperties::setIPAddresses", AdaptersInterfaceType,
         [] {
             return refusing(std::make_shared<ClientProperties>(kId), [](ClientProperties& cp, const std::string& n) {
                 return cp.setIPAddresses({n}, kCtx);
             });
         }},
    };
    return roads;
}

TEST_F(PropertyNamesTest, ARefusalLeavesItsStatusAndTextOnTheObjectCalled)
{
    const std::string bad("Threshold\0-other", 16);
    for (const RefusalRoad& road : refusalRoads()) {
        SCOPED_TRACE(road.label);
        Refusing object = road.make();
        auto expectRefused = [&](const char* after) {
            SCOPED_TRACE(after);
            const int before = backend().created();
            EXPECT_EQ(object.call(bad), YK_INVALID_DATA);
            EXPECT_EQ(backend().created(), before) << "no interface object was fetched";
            EXPECT_EQ(object.status(), YK_INVALID_DATA);
            EXPECT_EQ(object.text(), "Invalid data.");
        };

        backend().serve(road.kind, false);
        const int failed = object.call("Threshold");
        backend().serve(road.kind, true);
        ASSERT_NE(failed, 0);
        ASSERT_NE(failed, YK_INVALID_DATA);
        expectRefused("after a failure");

        ASSERT_EQ(object.call("Threshold"), 0);
        ASSERT_EQ(object.status(), 0);
        expectRefused("after a success");
    }
    EXPECT_EQ(backend().live(), 0);
}

}  // namespace
