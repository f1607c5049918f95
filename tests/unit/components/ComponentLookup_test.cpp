// Component properties: the read and write roads over adapters operations 111
// and 112, the reference time, and the single-text setting classes.
#include <stdexcept>

#include <gtest/gtest.h>

#include "AppMgr/ComponentLookup.h"
#include "ComponentFixture.h"
#include "VirtualTable.h"

namespace {

// A context pointer compared only by identity, showing that reads and writes pass the caller's
// context through unchanged.
void* const kCtx = reinterpret_cast<void*>(0xc0);

class ComponentLookupTest : public tb::ComponentTest {
protected:
    // A read's outputs, with recognisable starting values.
    struct Out {
        unsigned long num = 11;
        long long i64 = 12;
        std::string text = "caller";
        unsigned long foundId = 13;
        std::string err = "old";
    };
    // Reads string property 2102 of client 42. The reserved argument is exposed so a test can show
    // that the value given here is not what reaches the back end.
    int read(ComponentLookup& c, Out& o, unsigned long reserved = 0)
    {
        return c.getComponentProp(2102, COMPONENT_TYPE_CLIENT, 42, APPMGR_PROP_STRING, o.num, o.i64, o.text,
                                  o.foundId, reserved, o.err, kCtx);
    }
};

TEST_F(ComponentLookupTest, ReadPassesItsArgumentsInOrderAndReturnsTheOutputs)
{
    // The handler fills every output, so the test can confirm each one reaches the caller's
    // variables.
    backend().on<AdaptersInterface, 111>([](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                            unsigned long& num, long long& i64, std::string& text,
                                            unsigned long& found, unsigned long, std::string&, void*) {
        num = 7;
        i64 = -5;
        text = "10.0.0.1 10.0.0.2";
        found = 99;
    });
    ComponentLookup c;
    Out o;
    // The value 555 is passed as the reserved number, yet the call shows 0 arriving.
    EXPECT_EQ(read(c, o, 555), 0);
    EXPECT_EQ(o.num, 7UL);
    EXPECT_EQ(o.i64, -5);
    EXPECT_EQ(o.text, "10.0.0.1 10.0.0.2");
    EXPECT_EQ(o.foundId, 99UL);
    // The caller's error text started as "old" and is emptied on success.
    EXPECT_EQ(o.err, "");

    auto calls = reads();
    ASSERT_EQ(calls.size(), 1u);
    const tb::Call& call = calls[0];
    EXPECT_EQ(call.arg<unsigned long>(0), 2102UL);
    EXPECT_EQ(call.arg<ComponentTypeEnum>(1), COMPONENT_TYPE_CLIENT);
    EXPECT_EQ(call.arg<unsigned long>(2), 42UL);
    EXPECT_EQ(call.arg<PROPERTY_ENUM>(3), APPMGR_PROP_STRING);
    EXPECT_EQ(call.arg<unsigned long>(4), 11UL);  // outputs arrive as the caller left them ...
    EXPECT_EQ(call.arg<std::string>(6), "caller");
    EXPECT_EQ(call.arg<unsigned long>(7), 0UL);   // ... but the component-id output is reset
    EXPECT_EQ(call.arg<unsigned long>(8), 0UL);   // the reserved number is always 0
    EXPECT_EQ(call.arg<std::string>(9), "");      // the fetch emptied the caller's text
    EXPECT_EQ(call.ctx, kCtx);
    // The normal road, fetched for reading with the local database allowed.
    EXPECT_TRUE(call.normalRoad);
    EXPECT_TRUE(call.allowLocalDb);
    EXPECT_FALSE(call.isDbWriterAPI);
}

TEST_F(ComponentLookupTest, ReadFailureKeepsTheBackendStatusAndText)
{
    // The scripted status and text come back from the call.
    backend().answer<AdaptersInterface, 111>(YK_PROP_NOT_FOUND, "no such property");
    ComponentLookup c;
    Out o;
    EXPECT_EQ(read(c, o), YK_PROP_NOT_FOUND);
    // The status is stored on the object, but the back end's text goes only to the caller's
    // variable; the object's error string stays empty.
    EXPECT_EQ(c.getStatus(), YK_PROP_NOT_FOUND);
    EXPECT_EQ(o.err, "no such property");
    EXPECT_EQ(c.getErrorString(), "");
}

TEST_F(ComponentLookupTest, ReadRepeatsOnNetFallbackThroughTheAdaptersGetter)
{
    // The first attempt answers with the network-fallback status. The second succeeds, which shows
    // the read is repeated once the fallback is signalled.
    int attempt = 0;
    backend().on<AdaptersInterface, 111>([&](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                             unsigned long& num, long long&, std::string& text,
                                             unsigned long& found, unsigned long, std::string&, void*) {
        ++attempt;
        if (attempt == 1) {
            // This value reaches the repeat as its starting component-id output, shown by the
            // argument 7 check, because the reset happens only before the first attempt.
            found = 5;  // left by the failed attempt, not reset before the repeat
            return YK_APPMGR_LQSDB_NET_FALLBACK;
        }
        num = 3;
        text = "second";
        return 0;
    });
    ComponentLookup c;
    Out o;
    EXPECT_EQ(read(c, o), 0);
    EXPECT_EQ(c.getStatus(), 0);
    EXPECT_EQ(c.getErrorString(), "");
    EXPECT_EQ(o.num, 3UL);
    EXPECT_EQ(o.text, "second");
    auto calls = reads();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].normalRoad);
    // The repeat is fetched through the adapters getter, not the normal road.
    EXPECT_FALSE(calls[1].normalRoad);
    EXPECT_EQ(calls[1].arg<unsigned long>(7), 5UL);
    EXPECT_EQ(o.foundId, 5UL);
    // Two interface objects were created, one per attempt. The fixture's teardown checks that both
    // were released.
    EXPECT_EQ(backend().created(), 2);
}

TEST_F(ComponentLookupTest, ReadRepeatIsBoundedByTheLibraryLimit)
{
    // Every attempt answers with the fallback status, so the repeats stop at the library's limit.
    backend().answer<AdaptersInterface, 111>(YK_APPMGR_LQSDB_NET_FALLBACK, "local database offline");
    ComponentLookup c;
    Out o;
    EXPECT_EQ(read(c, o), YK_APPMGR_LQSDB_NET_FALLBACK);
    // For example, a limit of 2 gives 3 calls: the first attempt and two repeats. The last status
    // and text are what the caller sees.
    EXPECT_EQ(reads().size(), 1u + YK_MAX_NET_FALLBACK_REPEATS);
    EXPECT_EQ(o.err, "local database offline");
}

TEST_F(ComponentLookupTest, ReadRepeatWithoutAnInterfaceReportsTheFailedFetch)
{
    backend().on<AdaptersInterface, 111>([&](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                             unsigned long&, long long&, std::string&, unsigned long&,
                                             unsigned long, std::string&, void*) {
        // Interface serving is turned off during the first attempt, so the fetch for the repeat
        // fails.
        backend().serve(AdaptersInterfaceType, false);
        return YK_APPMGR_LQSDB_NET_FALLBACK;
    });
    ComponentLookup c;
    Out o;
    // The failed fetch's status replaces the fallback status, and its text is stored on the
    // object. No second operation-111 call is recorded.
    EXPECT_EQ(read(c, o), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(c.getErrorString(), "get Interface failed");
    EXPECT_EQ(reads().size(), 1u);
}

TEST_F(ComponentLookupTest, FailedFetchesLeaveTheirTextWhereTheRoadSays)
{
    backend().serve(AdaptersInterfaceType, false);
    ComponentLookup c;

    // A read's first fetch: the caller's text, the object's text stays empty,
    // the component-id output keeps the caller's value.
    Out o;
    EXPECT_EQ(read(c, o), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(o.err, "get Interface failed");
    EXPECT_EQ(c.getErrorString(), "");
    // The component-id output keeps the caller's 13, because the reset happens only after a
    // successful fetch.
    EXPECT_EQ(o.foundId, 13UL);

    // A write: the object's text, the caller's text untouched.
    unsigned long created = 0;
    std::string err = "untouched";
    EXPECT_EQ(c.setComponentProp(created, 2102, COMPONENT_TYPE_CLIENT, 42, APPMGR_PROP_STRING, 0, 0, "x", err,
                                 false, kCtx),
              YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(c.getErrorString(), "get Interface failed");
    EXPECT_EQ(err, "untouched");

    // A read with the interface switch set takes the getter: the object's text.
    setAppMgrGetInterfaceDisabled(true);
    Out o2;
    EXPECT_EQ(read(c, o2), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(c.getErrorString(), "get Interface failed");
    EXPECT_EQ(o2.err, "old");
}

TEST_F(ComponentLookupTest, ReadWithTheSwitchSetTakesTheAdaptersGetter)
{
    setAppMgrGetInterfaceDisabled(true);
    ComponentLookup c;
    Out o;
    EXPECT_EQ(read(c, o), 0);
    ASSERT_EQ(reads().size(), 1u);
    // A single read is made, and it does not use the normal road.
    EXPECT_FALSE(reads()[0].normalRoad);
}

TEST_F(ComponentLookupTest, WritePassesItsArgumentsInOrderAndIsNeverRepeated)
{
    // The scripted status and text are returned while the handler's writes to the created output
    // still reach the caller.
    backend().answer<AdaptersInterface, 112>(YK_APPMGR_LQSDB_NET_FALLBACK, "offline");
    backend().on<AdaptersInterface, 112>([](unsigned long& created, unsigned long, ComponentTypeEnum,
                                            unsigned long& id, PROPERTY_ENUM, bool, unsigned long, long long,
                                            const std::string&, std::string&, bool, void*) {
        created = 77;
        // The component id is passed by value, so this assignment never reaches the caller's
        // variable.
        id = 1;  // the call's own copy
    });
    ComponentLookup c;
    unsigned long created = 0;
    unsigned long componentId = 9;
    std::string err;
    EXPECT_EQ(c.setComponentProp(created, 1001, COMPONENT_TYPE_SEARCH_ENGINE, componentId, APPMGR_PROP_INT64, 4,
                                 -8, "text", err, true, kCtx),
              YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(created, 77UL);
    // The caller's id stays 9.
    EXPECT_EQ(componentId, 9UL);
    EXPECT_EQ(err, "offline");
    EXPECT_EQ(c.getStatus(), YK_APPMGR_LQSDB_NET_FALLBACK);

    auto calls = writes();
    // A fallback status from a write causes no repeat: exactly one call is recorded.
    ASSERT_EQ(calls.size(), 1u);
    const tb::Call& call = calls[0];
    EXPECT_EQ(call.arg<unsigned long>(1), 1001UL);
    EXPECT_EQ(call.arg<ComponentTypeEnum>(2), COMPONENT_TYPE_SEARCH_ENGINE);
    EXPECT_EQ(call.arg<unsigned long>(3), 9UL);
    EXPECT_EQ(call.arg<PROPERTY_ENUM>(4), APPMGR_PROP_INT64);
    // Argument 5 is the object's preserve flag, which is off by default. Argument 10 is the
    // caller's final boolean, passed as given.
    EXPECT_FALSE(call.arg<bool>(5));
    EXPECT_EQ(call.arg<unsigned long>(6), 4UL);
    EXPECT_EQ(call.arg<long long>(7), -8);
    EXPECT_EQ(call.arg<std::string>(8), "text");
    EXPECT_TRUE(call.arg<bool>(10));
    EXPECT_EQ(call.ctx, kCtx);
    EXPECT_FALSE(call.normalRoad);  // always the adapters getter
}

// A text holding a NUL byte would be stored cut: the write is refused before
// anything is fetched, and the refusal's text goes where the caller reads the
// back end's text as well as to the object.
TEST_F(ComponentLookupTest, WriteOfATextHoldingANulIsRefusedWithItsText)
{
    ComponentLookup c;
    unsigned long created = 0;
    std::string err = "old";
    // The length is given explicitly so the NUL and the character after it stay in the text.
    EXPECT_EQ(c.setComponentProp(created, 2103, COMPONENT_TYPE_CLIENT, 42, APPMGR_PROP_STRING, 0, 0,
                                 std::string("a,b\0c", 5), err, false, kCtx),
              YK_INVALID_DATA);
    EXPECT_EQ(err, "Invalid data.");
    EXPECT_EQ(c.getStatus(), YK_INVALID_DATA);
    EXPECT_EQ(c.getErrorString(), "Invalid data.");
    // No interface object was created, so the refusal happens before any fetch.
    EXPECT_EQ(backend().created(), 0);
}

TEST_F(ComponentLookupTest, PreserveFlagGoesWithEveryWriteUntilCleared)
{
    ComponentLookup c;
    EXPECT_FALSE(c.getPreservePIT());
    unsigned long created = 0;
    std::string err;
    auto write = [&] {
        return c.setComponentProp(created, 3300, COMPONENT_TYPE_KORVEL, 2, APPMGR_PROP_UINT, 1, 0, "", err, false,
                                  kCtx);
    };
    // The preserve flag is object state. It goes out as argument 5 of each write made while it is
    // set.
    c.setPreservePIT(true);
    EXPECT_TRUE(c.getPreservePIT());
    write();
    write();
    c.setPreservePIT(false);
    write();
    auto calls = writes();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].arg<bool>(5));
    EXPECT_TRUE(calls[1].arg<bool>(5));
    EXPECT_FALSE(calls[2].arg<bool>(5));
}

TEST_F(ComponentLookupTest, BackendExceptionBecomesAStatus)
{
    backend().on<AdaptersInterface, 111>([](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                            unsigned long&, long long&, std::string&, unsigned long&,
                                            unsigned long, std::string&, void*) -> int {
        // A thrown exception does not escape the read; it is turned into the unknown-exception
        // status.
        throw std::runtime_error("boom");
    });
    ComponentLookup c;
    Out o;
    EXPECT_EQ(read(c, o), YK_NEW_UNKNOWN_EXCEPTION);
}

TEST_F(ComponentLookupTest, ReferenceTimeIsHeldOwnedAndCopied)
{
    ComponentLookup c;
    EXPECT_EQ(c.getRefTime(), nullptr);
    c.clearRefTime();  // nothing held: nothing happens
    EXPECT_EQ(c.getRefTime(), nullptr);

    // The date passed in is copied into a date the object owns. The held pointer differs from the
    // caller's date.
    YKDate first(1000L);
    EXPECT_EQ(c.setRefTime(first), 0);
    const YKDate* held = c.getRefTime();
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held, &first);
    EXPECT_EQ(held->toUnixTime(), 1000L);

    YKDate same(1000L);
    c.setRefTime(same);
    // Setting a date when one is already held assigns into that held date instead of replacing it.
    // Pointers obtained earlier stay valid and see the new value.
    EXPECT_EQ(c.getRefTime(), held);
    YKDate later(2000L);
    c.setRefTime(later);
    EXPECT_EQ(c.getRefTime(), held);  // assigned into the held date
    EXPECT_EQ(c.getRefTime()->toUnixTime(), 2000L);

    {
        // Copies own their dates: each is released once.
        ComponentLookup copy(c);
        ASSERT_NE(copy.getRefTime(), nullptr);
        EXPECT_NE(copy.getRefTime(), c.getRefTime());
        EXPECT_EQ(copy.getRefTime()->toUnixTime(), 2000L);
        ComponentLookup assigned;
        assigned = c;
        EXPECT_NE(assigned.getRefTime(), c.getRefTime());
        // Self-assignment must keep the held date intact and readable.
        assigned = assigned;
        EXPECT_EQ(assigned.getRefTime()->toUnixTime(), 2000L);
        copy.clearRefTime();
        EXPECT_EQ(copy.getRefTime(), nullptr);
    }
    // Clearing or destroying the copies leaves the original's date in place.
    EXPECT_EQ(c.getRefTime()->toUnixTime(), 2000L);

    // The reference time never travels to the back end.
    unsigned long created = 0;
    std::string err;
    c.setComponentProp(created, 1, COMPONENT_TYPE_KORVEL, 2, APPMGR_PROP_STRING, 0, 0, "n", err, false, kCtx);
    ASSERT_EQ(writes().size(), 1u);
    // A write carries 12 arguments whether or not a reference time is held.
    EXPECT_EQ(writes()[0].args.size(), 12u);
}

TEST_F(ComponentLookupTest, VirtualOperationsFollowTheBaseInOrder)
{
    using C = ComponentLookup;
    // The first slot after the base's getActiveApplicationInfo, the base operation these tests
    // take as last.
    const long first = tb::tableEntry(&AdaptersBase::getActiveApplicationInfo) + 1;
    const long entries[] = {
        tb::tableEntry(&C::setPreservePIT), tb::tableEntry(&C::getPreservePIT), tb::tableEntry(&C::getRefTime),
        tb::tableEntry(&C::setRefTime),     tb::tableEntry(&C::clearRefTime),   tb::tableEntry(&C::getComponentProp),
        tb::tableEntry(&C::setComponentProp),
    };
    // The seven operations must take consecutive slots in the listed order. Reordering their
    // declarations would shift the slots and fail this check.
    for (long i = 0; i < long(std::size(entries)); ++i) EXPECT_EQ(entries[i], first + i) << i;
    // The base's getAdaptersInterface must stay in slot 0.
    EXPECT_EQ(tb::tableEntry(&AdaptersBase::getAdaptersInterface), 0);
}

// The single-text accessors: one row each.
struct TextAccessor {
    const char* name;
    unsigned long prop;
    ComponentTypeEnum type;
    int (*get)(unsigned long, std::string&, std::string&);
    int (*set)(unsigned long, const std::string&, std::string&);
};

// Builds a row from a class and its two accessor names. The getter's name is stringized for the
// trace. Each wrapper constructs its own object, so a get and a set never share state. The lambdas
// capture nothing, so they convert to plain function pointers.
#define YK_TEXT_ACCESSOR(Class, getFn, setFn, prop, type)                                          \
    TextAccessor{#getFn, prop, type,                                                               \
                 [](unsigned long id, std::string& v, std::string& e) {                            \
                     Class o;                                                                      \
                     return o.getFn(id, v, e, kCtx);                                               \
                 },                                                                                \
                 [](unsigned long id, const std::string& v, std::string& e) {                      \
                     Class o;                                                                      \
                     return o.setFn(id, v, e, kCtx);                                               \
                 }}

TEST_F(ComponentLookupTest, TextAccessorsAddressTheirProperty)
{
    // Both firewall pairs use property 2101. Only the component type tells the client and
    // client-group rows apart.
    const TextAccessor rows[] = {
        YK_TEXT_ACCESSOR(ClientNetworkInfo, getIPAddresses, setIPAddresses, 2102, COMPONENT_TYPE_CLIENT),
        YK_TEXT_ACCESSOR(ClientNetworkInfo, getHostnames, setHostnames, 2103, COMPONENT_TYPE_CLIENT),
        YK_TEXT_ACCESSOR(ExtendedFirewallprop, getExtendedClientFirewallprop, setExtendedClientFirewallprop, 2101,
                         COMPONENT_TYPE_CLIENT),
        YK_TEXT_ACCESSOR(ExtendedFirewallprop, getExtendedClientGroupFirewallprop,
                         setExtendedClientGroupFirewallprop, 2101, COMPONENT_TYPE_CLIENT_GROUP),
    };
    for (const TextAccessor& r : rows) {
        SCOPED_TRACE(r.name);
        // Resetting per row keeps the read and write counts specific to one accessor.
        backend().reset();
        // Writes fail with a scripted status and text, so the test can check that the setter
        // returns both.
        backend().answer<AdaptersInterface, 112>(0x1234, "write failed");
        backend().on<AdaptersInterface, 111>([](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                                unsigned long&, long long&, std::string& text, unsigned long&,
                                                unsigned long, std::string&, void*) { text = "a b c"; });
        std::string value, err;
        EXPECT_EQ(r.get(31, value, err), 0);
        // The text comes back as one value, spaces included.
        EXPECT_EQ(value, "a b c");  // one text, not split
        std::string err2;
        EXPECT_EQ(r.set(31, "x y", err2), 0x1234);
        EXPECT_EQ(err2, "write failed");

        ASSERT_EQ(reads().size(), 1u);
        const tb::Call rd = reads()[0];
        EXPECT_EQ(rd.arg<unsigned long>(0), r.prop);
        EXPECT_EQ(rd.arg<ComponentTypeEnum>(1), r.type);
        EXPECT_EQ(rd.arg<unsigned long>(2), 31UL);
        EXPECT_EQ(rd.arg<PROPERTY_ENUM>(3), APPMGR_PROP_STRING);
        ASSERT_EQ(writes().size(), 1u);
        const tb::Call wr = writes()[0];
        EXPECT_EQ(wr.arg<unsigned long>(1), r.prop);
        EXPECT_EQ(wr.arg<ComponentTypeEnum>(2), r.type);
        EXPECT_EQ(wr.arg<unsigned long>(3), 31UL);
        EXPECT_EQ(wr.arg<PROPERTY_ENUM>(4), APPMGR_PROP_STRING);
        // A text write sends zero for both number arguments and false for argument 10.
        EXPECT_EQ(wr.arg<unsigned long>(6), 0UL);
        EXPECT_EQ(wr.arg<long long>(7), 0);
        EXPECT_EQ(wr.arg<std::string>(8), "x y");
        EXPECT_FALSE(wr.arg<bool>(10));
    }
}

TEST_F(ComponentLookupTest, AbsentHostNamesPassTheStatusThrough)
{
    // Only a status is scripted, so the read produces no text.
    backend().answer<AdaptersInterface, 111>(YK_PROP_NOT_FOUND);
    ClientNetworkInfo info;
    std::string value = "kept", err;
    EXPECT_EQ(info.getHostnames(8, value, err, kCtx), YK_PROP_NOT_FOUND);
    // On failure the caller's value is left as it was.
    EXPECT_EQ(value, "kept");
    EXPECT_TRUE(ykComponentPropAbsent(YK_PROP_NOT_FOUND));
    // Both the not-found status and 100 count as an absent property. Success does not.
    EXPECT_TRUE(ykComponentPropAbsent(100));
    EXPECT_FALSE(ykComponentPropAbsent(0));
}

}  // namespace
