// The plumbing the six property-cache entities share (YkEntityPlumbing and
// the property road over it), walked over every class in one table: what a
// copy and an assignment take of the status, the error text and the
// reference time, and the load callback keeping all 64 bits of an id.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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
};

// The operations of the class, on one heap object each.
struct EntityKind {
    const char* name;
    AppMgrLibInterfaceType kind;
    bool assignmentTakesStatus;  // documented per class
    std::function<std::shared_ptr<void>()> make;
    std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)> copy;
    std::function<void(const std::shared_ptr<void>&, const std::shared_ptr<void>&)> assign;
    std::function<Entity(const std::shared_ptr<void>&)> view;
};

template <class T>
T& as(const std::shared_ptr<void>& p)
{
    return *static_cast<T*>(p.get());
}

template <class T, class Status, class Fetch, class... Args>
EntityKind kindOf(const char* name, AppMgrLibInterfaceType kind, bool takesStatus, Status status, Fetch fetch,
                  Args... args)
{
    EntityKind k;
    k.name = name;
    k.kind = kind;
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
        return e;
    };
    return k;
}

std::vector<EntityKind> kinds()
{
    return {
        kindOf<Subclient>("Subclient", SCInterfaceType, false, &Subclient::getStatus, &Subclient::getSCInterface,
                          5UL),
        kindOf<Instance>("Instance", InstInterfaceType, false, &Instance::getStatus, &Instance::getInstInterface,
                         5UL),
        kindOf<BackupSet>("BackupSet", BSInterfaceType, false, &BackupSet::getErrorCode, &BackupSet::getBSInterface,
                          5UL),
        kindOf<YKApplicationType>("YKApplicationType", AppTypeInterfaceType, false, &YKApplicationType::getErrorCode,
                                  &YKApplicationType::getAppTypeInterface, 2UL, 5UL),
        kindOf<ClientProperties>("ClientProperties", ClientInterfaceType, true, &ClientProperties::getErrorCode,
                                 &ClientProperties::getClientInterface, 5UL),
        kindOf<ExtendedProperties>("ExtendedProperties", AdaptersInterfaceType, true, &ExtendedProperties::getStatus,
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

}  // namespace
