// The plumbing the six property-cache entities share (YkEntityPlumbing and
// the property road over it), walked over every class in one table: what a
// copy and an assignment take of the status, the error text and the
// reference time, the load callback keeping all 64 bits of an id, and what a
// write or a removal leaves an object that reads as of a reference time.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/ApplicationType.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/ExtendedProperties.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Subclient.h"
#include "ScriptableBackend.h"

namespace {

// One object of a class seen through what the plumbing gives it.
struct Entity {
    std::function<int()> status;
    std::function<std::string()> errorText;
    std::function<YKDate*()> refTime;
    std::function<void(YKDate&)> setRefTime;
    std::function<void()> clearRefTime;
    std::function<void()> failFetch;  // the direct interface getter with no back end serving it
    std::function<const ApplProperty*(const std::string&)> cached;
    ApplProperties* cache;  // the property road of the class, through its virtual operations
};

// A stored property as a load hands it over.
struct Row {
    std::string name;
    unsigned long type;
    std::string value;
    unsigned long id;
};

template <class T, class A>
void pickArg(A&& a, T& into)
{
    if constexpr (std::is_same_v<std::remove_cv_t<std::remove_reference_t<A>>, T>) into = a;
}

// The property load of the class's interface (slot Slot) served as a store
// with history serves it: as of a reference time (refTime above 0) the rows
// of that time, for the present the rows stored now. Writes and removals
// answer 0.
template <class Iface, int Slot>
void serveLoadOf(tb::ScriptableBackend& backend, const std::vector<Row>& then, const std::vector<Row>& now)
{
    backend.on<Iface, Slot>([then, now](auto&&... a) {
        PropCallBack* callback = nullptr;
        long refTime = 0;
        (pickArg(a, callback), ...);
        (pickArg(a, refTime), ...);
        for (const Row& r : refTime > 0 ? then : now) callback->getPropertiesCallback(r.name, r.type, r.value, r.id);
    });
}

// The operations of the class, on one heap object each.
struct EntityKind {
    const char* name;
    AppMgrLibInterfaceType kind;
    bool assignmentTakesStatus;  // documented per class
    std::function<std::shared_ptr<void>()> make;
    std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> copy;
    std::function<void(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> assign;
    std::function<Entity(const std::shared_ptr<void>&)> view;
    int loadSlot;
    std::function<void(tb::ScriptableBackend&, const std::vector<Row>&, const std::vector<Row>&)> serveLoad;
};

template <class T>
T& as(const std::shared_ptr<void>& p)
{
    return *static_cast<T*>(p.get());
}

template <class T, class Iface, int LoadSlot, class Status, class Fetch, class... Args>
EntityKind kindOf(const char* name, bool takesStatus, Status status, Fetch fetch, Args... args)
{
    EntityKind k;
    k.name = name;
    k.kind = Iface::kKind;
    k.loadSlot = LoadSlot;
    k.serveLoad = serveLoadOf<Iface, LoadSlot>;
    k.assignmentTakesStatus = takesStatus;
    k.make = [=] { return std::shared_ptr<void>(std::make_shared<T>(args...)); };
    k.copy = [](const std::shared_ptr<void>& p) { return std::shared_ptr<void>(std::make_shared<T>(as<T>(p))); };
    k.assign = [](const std::shared_ptr<void>& to, const std::shared_ptr<void>& from) { as<T>(to) = as<T>(from); };
    k.view = [=](const std::shared_ptr<void>& p) {
        T* t = static_cast<T*>(p.get());
        Entity e;
        e.status = [=] { return (t->*status)(); };
        e.errorText = [=] { return std::string(t->getErrorString()); };
        e.refTime = [=] { return t->getRefTime(); };
        e.setRefTime = [=](YKDate& d) { t->setRefTime(d); };
        e.clearRefTime = [=] { t->clearRefTime(); };
        e.failFetch = [=] { delete (t->*fetch)(); };
        e.cached = [=](const std::string& n) {
            for (const ApplProperty* r : t->getPropCache())
                if (r != nullptr && r->getNameString() == n) return r;
            return static_cast<const ApplProperty*>(nullptr);
        };
        e.cache = t;
        return e;
    };
    return k;
}

std::vector<EntityKind> kinds()
{
    return {
        kindOf<Subclient, SCInterface, 5>("Subclient", false, &Subclient::getStatus, &Subclient::getSCInterface, 5UL),
        kindOf<Instance, InstInterface, 6>("Instance", false, &Instance::getStatus, &Instance::getInstInterface, 5UL),
        kindOf<BackupSet, BSInterface, 12>("BackupSet", false, &BackupSet::getErrorCode, &BackupSet::getBSInterface,
                                           5UL),
        kindOf<YKApplicationType, AppTypeInterface, 8>("YKApplicationType", false, &YKApplicationType::getErrorCode,
                                                       &YKApplicationType::getAppTypeInterface, 2UL, 5UL),
        kindOf<ClientProperties, ClientInterface, 6>("ClientProperties", true, &ClientProperties::getErrorCode,
                                                     &ClientProperties::getClientInterface, 5UL),
        kindOf<ExtendedProperties, AdaptersInterface, 96>("ExtendedProperties", true, &ExtendedProperties::getStatus,
                                                          &ExtendedProperties::getAdaptersInterface, 2UL, 5UL),
    };
}

class EntityPlumbingTest : public tb::BackendTest {};

// A copy and an assignment each hold a reference time of their own: later
// changes on either side leave the other as it was.
TEST_F(EntityPlumbingTest, CopiesKeepTheirOwnReferenceTime)
{
    for (const EntityKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        std::shared_ptr<void> source = k.make();
        Entity src = k.view(source);
        YKDate first(1000L), second(2000L);
        src.setRefTime(first);

        std::shared_ptr<void> copied = k.copy(source);
        std::shared_ptr<void> assigned = k.make();
        k.assign(assigned, source);
        for (const std::shared_ptr<void>& p : {copied, assigned}) {
            Entity e = k.view(p);
            ASSERT_NE(e.refTime(), nullptr);
            EXPECT_NE(e.refTime(), src.refTime());
            EXPECT_EQ(e.refTime()->toUnixTime(), 1000);
        }

        src.setRefTime(second);
        EXPECT_EQ(k.view(copied).refTime()->toUnixTime(), 1000);
        EXPECT_EQ(k.view(assigned).refTime()->toUnixTime(), 1000);
        src.clearRefTime();
        EXPECT_NE(k.view(copied).refTime(), nullptr);
        k.view(copied).setRefTime(second);
        EXPECT_EQ(src.refTime(), nullptr);
        EXPECT_EQ(k.view(assigned).refTime()->toUnixTime(), 1000);

        // Assigning a source without a reference time drops the target's.
        k.assign(assigned, source);
        EXPECT_EQ(k.view(assigned).refTime(), nullptr);
    }
}

// A copy takes the status and the error text; an assignment takes the text,
// and the status only where the class says so.
TEST_F(EntityPlumbingTest, CopiesTakeStatusAndText)
{
    for (const EntityKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        backend().serve(k.kind, false);
        std::shared_ptr<void> source = k.make();
        Entity src = k.view(source);
        src.failFetch();
        ASSERT_EQ(src.status(), YK_GET_INTERFACE_FAILED);
        ASSERT_EQ(src.errorText(), "get Interface failed");

        std::shared_ptr<void> copied = k.copy(source);
        Entity copy = k.view(copied);
        EXPECT_EQ(copy.status(), YK_GET_INTERFACE_FAILED);
        EXPECT_EQ(copy.errorText(), "get Interface failed");

        std::shared_ptr<void> target = k.make();
        k.assign(target, source);
        Entity assigned = k.view(target);
        EXPECT_EQ(assigned.errorText(), "get Interface failed");
        EXPECT_EQ(assigned.status(), k.assignmentTakesStatus ? YK_GET_INTERFACE_FAILED : 0);
        backend().serve(k.kind, true);
    }
}

// The load callback keeps all 64 bits of a property id in every class.
TEST_F(EntityPlumbingTest, LoadCallbackKeepsWholeIds)
{
    const unsigned long id = 0x123456789abUL;
    for (const EntityKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        std::shared_ptr<void> object = k.make();
        PropCallBack* cb = nullptr;
        if (k.kind == SCInterfaceType) cb = &as<Subclient>(object);
        if (k.kind == InstInterfaceType) cb = &as<Instance>(object);
        if (k.kind == BSInterfaceType) cb = &as<BackupSet>(object);
        if (k.kind == AppTypeInterfaceType) cb = &as<YKApplicationType>(object);
        if (k.kind == ClientInterfaceType) cb = &as<ClientProperties>(object);
        if (k.kind == AdaptersInterfaceType) cb = &as<ExtendedProperties>(object);
        ASSERT_NE(cb, nullptr);
        EXPECT_EQ(cb->getPropertiesCallback("wide id", 1, "v", id), 0);
        const ApplProperty* record = k.view(object).cached("wide id");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getPropId(), id);
        EXPECT_EQ(record->getValueString(), "v");
    }
}

// Written through an object that reads as of a past reference time, a
// change goes to the present as it is sent, and the object goes on
// answering as of its reference time, as a fresh object with that time
// does: by every shape of change (one or several records, by name or by
// record, a type change, a name absent then). An object reading the present
// takes the change in place, without a load.
TEST_F(EntityPlumbingTest, ChangesUnderAPastReferenceTimeKeepThePastView)
{
    void* const ctx = reinterpret_cast<void*>(0x5e);
    struct Change {
        const char* what;
        std::function<int(ApplProperties&)> run;
    };
    const std::vector<Change> changes = {
        {"write", [=](ApplProperties& c) { return c.setStringProperty("Shade", "new", ctx); }},
        {"write of another type", [=](ApplProperties& c) { return c.setNamedProperty("count", 1, "many", ctx); }},
        {"write of a name absent then", [=](ApplProperties& c) { return c.setStringProperty("Fresh", "1", ctx); }},
        {"removal by name", [=](ApplProperties& c) { return c.removeProperty(std::string("shade"), ctx); }},
        {"removal by record",
         [=](ApplProperties& c) { return c.removeProperty(ApplNativeProperty("Count", 7, std::string(), 0), ctx); }},
        {"write of several",
         [=](ApplProperties& c) {
             PropertiesList list;
             list.addToPropList("Shade", 1, "new", 0);
             list.addToPropList("Fresh", 1, "1", 0);
             return c.setProperties(list, ctx, nullptr);
         }},
        {"removal of several",
         [=](ApplProperties& c) {
             PropNameList names{"Shade", "Count"};
             return c.removeProperties(names, ctx, nullptr);
         }},
    };
    const std::vector<Row> then = {{"Shade", 1, "old", 1}, {"Count", 7, "4", 2}};
    const std::vector<Row> now = {{"Shade", 1, "now", 1}, {"Count", 7, "5", 2}};
    auto expectThen = [=](ApplProperties& c) {
        std::string text;
        EXPECT_EQ(c.getStringProperty("Shade", text, ctx), 0);
        EXPECT_EQ(text, "old");
        int count = 0;
        EXPECT_EQ(c.getTypedProperty("Count", 7, count, -1, ctx), 0);
        EXPECT_EQ(count, 4);
        PropertiesList numbers;
        EXPECT_EQ(c.getPropertiesByType(numbers, 7, ctx), 0);
        EXPECT_EQ(numbers.size(), 1u);
        EXPECT_EQ(c.getStringProperty("Fresh", text, ctx), YK_PROP_NOT_FOUND);
    };
    const long past = static_cast<long>(std::time(nullptr)) - 86400;
    for (const EntityKind& k : kinds()) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(k.name) + ", " + change.what);
            backend().reset();
            backend().install();
            k.serveLoad(backend(), then, now);
            std::shared_ptr<void> object = k.make();
            Entity e = k.view(object);
            YKDate date(past);
            e.setRefTime(date);
            expectThen(*e.cache);
            const size_t calls = backend().calls().size();
            ASSERT_EQ(change.run(*e.cache), 0);
            EXPECT_GT(backend().calls().size(), calls) << "nothing was sent";
            expectThen(*e.cache);
            const std::vector<tb::Call> loads = backend().calls(k.kind, k.loadSlot);
            EXPECT_EQ(loads.back().arg<long>(k.kind == AppTypeInterfaceType ? 2 : 1), past);
        }

        SCOPED_TRACE(std::string(k.name) + ", the present");
        backend().reset();
        backend().install();
        k.serveLoad(backend(), then, now);
        std::shared_ptr<void> object = k.make();
        ApplProperties& present = *k.view(object).cache;
        std::string text;
        EXPECT_EQ(present.getStringProperty("Shade", text, ctx), 0);
        EXPECT_EQ(text, "now");
        ASSERT_EQ(present.setStringProperty("Shade", "new", ctx), 0);
        EXPECT_EQ(present.getStringProperty("Shade", text, ctx), 0);
        EXPECT_EQ(text, "new");
        EXPECT_EQ(backend().calls(k.kind, k.loadSlot).size(), 1u);
    }
}

// A write under a type code without a record class (the builder makes no
// record for it, so there is nothing to send) is refused by every write road
// of every class: YK_INVALID_DATA with a text that names the code, stored on
// the object; nothing reaches the back end, and the cache is as it was (the
// old value, in its place among the others, also once written again).
TEST_F(EntityPlumbingTest, AWriteOfACodeWithoutARecordClassIsRefused)
{
    void* const ctx = reinterpret_cast<void*>(0x5e);
    struct Write {
        const char* what;
        int code;
        std::function<int(ApplProperties&)> run;
    };
    const std::vector<Write> writes = {
        {"setNamedProperty", 9999, [=](ApplProperties& c) { return c.setNamedProperty("shade", 9999, "nine", ctx); }},
        {"setTypedProperty", 103, [=](ApplProperties& c) { return c.setTypedProperty("Shade", 103, 9, ctx); }},
        {"setProperty",
         0,
         [=](ApplProperties& c) { return c.setProperty(ApplNativeProperty("SHADE", 0, std::string("nine"), 0), ctx); }},
        {"a negative code", -2, [=](ApplProperties& c) { return c.setNamedProperty("Shade", -2, "nine", ctx); }},
    };
    const std::vector<Row> stored = {{"First", 1, "a", 1}, {"Shade", 1, "old", 2}, {"Last", 7, "3", 3}};
    for (const EntityKind& k : kinds()) {
        for (const Write& write : writes) {
            SCOPED_TRACE(std::string(k.name) + ", " + write.what);
            backend().reset();
            backend().install();
            k.serveLoad(backend(), stored, stored);
            std::shared_ptr<void> object = k.make();
            Entity e = k.view(object);
            std::string text;
            ASSERT_EQ(e.cache->getStringProperty("Shade", text, ctx), 0);
            const size_t calls = backend().calls().size();

            EXPECT_EQ(write.run(*e.cache), YK_INVALID_DATA);
            EXPECT_EQ(e.status(), YK_INVALID_DATA);
            EXPECT_EQ(e.errorText(),
                      "Invalid data: property type " + std::to_string(write.code) + " has no record class.");
            EXPECT_EQ(backend().calls().size(), calls) << "something was sent";
            EXPECT_EQ(e.cache->getStringProperty("shade", text, ctx), 0);
            EXPECT_EQ(text, "old");

            ASSERT_EQ(e.cache->setStringProperty("Shade", "new", ctx), 0);
            std::vector<std::string> names;
            for (const ApplProperty* r : e.cache->getPropCache())
                if (r != nullptr) names.push_back(r->getNameString() + "=" + r->getValueString());
            EXPECT_EQ(names, (std::vector<std::string>{"First=a", "Shade=new", "Last=3"}));
            EXPECT_EQ(backend().calls(k.kind, k.loadSlot).size(), 1u);
        }
    }
}

// A record the cache handed out stays readable after a write that gives its
// property a record of another class, in every class.
TEST_F(EntityPlumbingTest, AHandedRecordOutlivesAWriteOfAnotherClass)
{
    void* const ctx = reinterpret_cast<void*>(0x5e);
    const std::vector<Row> stored = {{"Shade", 1, "old", 2}};
    for (const EntityKind& k : kinds()) {
        SCOPED_TRACE(k.name);
        backend().reset();
        backend().install();
        k.serveLoad(backend(), stored, stored);
        std::shared_ptr<void> object = k.make();
        ApplProperties& cache = *k.view(object).cache;
        int status = -1;
        const ApplProperty* held = cache.getProperty("Shade", status, ctx);
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(cache.setNamedProperty("Shade", APPMGR_PROP_VIRTUAL_SERVER, "vm", ctx), 0);
        EXPECT_EQ(held->getValueString(), "old");
        std::string text;
        EXPECT_EQ(cache.getStringProperty("Shade", text, ctx), 0);
        EXPECT_EQ(text, "vm");
    }
}

}  // namespace
