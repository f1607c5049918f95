// A search-engine cloud: binding by name, creation, renaming, counters,
// removal and the dedicated adapters operations. (Its settings are rows of
// the table walked in ComponentSettings_test.cpp.)
#include <climits>
#include <functional>
#include <map>
#include <tuple>

#include <gtest/gtest.h>

#include "AppMgr/ContentIndexEngine.h"
#include "ComponentFixture.h"
#include "VirtualTable.h"

namespace {

// The checks only compare each recorded call's ctx with this pointer; nothing here dereferences
// it.
void* const kCtx = reinterpret_cast<void*>(0xc1);

class ContentIndexEngineTest : public tb::ComponentTest {
protected:
    // Binds engine to cloud id through a name lookup, then forgets the call.
    void bind(ContentIndexEngine& engine, unsigned long id)
    {
        backend().on<AdaptersInterface, 111>([id](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                                  unsigned long&, long long&, std::string&, unsigned long& found,
                                                  unsigned long, std::string&, void*) { found = id; });
        std::string name = "cloud";
        ASSERT_EQ(engine.getCloudFromName(name, kCtx), 0);
        backend().reset();
    }

    // Counters kept in the test: (prop) -> 64-bit value; absent answers
    // YK_PROP_NOT_FOUND.
    std::map<unsigned long, long long> counters_;
    // Reads answer only through the 64-bit output, and writes keep only the 64-bit argument,
    // whatever kind the call names.
    void serveCounters()
    {
        backend().on<AdaptersInterface, 111>([this](unsigned long prop, ComponentTypeEnum, unsigned long,
                                                    PROPERTY_ENUM, unsigned long&, long long& i64, std::string&,
                                                    unsigned long&, unsigned long, std::string&, void*) {
            auto it = counters_.find(prop);
            // An absent counter answers YK_PROP_NOT_FOUND with no text.
            if (it == counters_.end()) return YK_PROP_NOT_FOUND;
            i64 = it->second;
            return 0;
        });
        backend().on<AdaptersInterface, 112>([this](unsigned long&, unsigned long prop, ComponentTypeEnum,
                                                    unsigned long&, PROPERTY_ENUM, bool, unsigned long,
                                                    long long i64, const std::string&, std::string&, bool, void*) {
            counters_[prop] = i64;
            return 0;
        });
    }
};

TEST_F(ContentIndexEngineTest, CloudFromNameBindsToTheIdFound)
{
    backend().on<AdaptersInterface, 111>([](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                            unsigned long&, long long&, std::string&, unsigned long& found,
                                            unsigned long, std::string&, void*) { found = 77; });
    ContentIndexEngine engine;
    EXPECT_EQ(engine.getCloudId(), 0UL);
    std::string name = "Archive cloud";
    // The lookup is one read: property 1 of the KORVEL-type component 2 with string kind, with the
    // name passed as the text argument. The found output becomes the bound cloud id.
    EXPECT_EQ(engine.getCloudFromName(name, kCtx), 0);
    EXPECT_EQ(engine.getCloudId(), 77UL);
    auto calls = reads();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 1UL);
    EXPECT_EQ(calls[0].arg<ComponentTypeEnum>(1), COMPONENT_TYPE_KORVEL);
    EXPECT_EQ(calls[0].arg<unsigned long>(2), 2UL);
    EXPECT_EQ(calls[0].arg<PROPERTY_ENUM>(3), APPMGR_PROP_STRING);
    EXPECT_EQ(calls[0].arg<std::string>(6), "Archive cloud");

    // An unknown name leaves the binding; the text goes to the object.
    backend().reset();
    backend().answer<AdaptersInterface, 111>(YK_PROP_NOT_FOUND, "no such cloud");
    std::string other = "Unknown";
    // A failed lookup returns its status and stores its text on the object, but does not touch the
    // existing binding.
    EXPECT_EQ(engine.getCloudFromName(other, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(engine.getCloudId(), 77UL);
    EXPECT_EQ(engine.getErrorString(), "no such cloud");
}

TEST_F(ContentIndexEngineTest, AddCloudWritesNameDescriptionAndCountersInOrder)
{
    struct Case {
        long long objects, size;
        std::vector<unsigned long> props;
    };
    // Writes go in order: name, description, property 1004 with the last number, then 1002 for
    // objects and 1003 for size. The cases show that a zero or negative object count and a zero
    // size leave their writes out; for example, {-1, 5} writes 1003 but not 1002.
    const Case cases[] = {
        {0, 0, {1, 1001, 1004}},
        {12, 3000, {1, 1001, 1004, 1002, 1003}},
        {-1, 5, {1, 1001, 1004, 1003}},
    };
    for (const Case& c : cases) {
        backend().reset();
        backend().on<AdaptersInterface, 112>([](unsigned long& created, unsigned long prop, ComponentTypeEnum,
                                                unsigned long&, PROPERTY_ENUM, bool, unsigned long, long long,
                                                const std::string&, std::string&, bool, void*) {
            // The id of the new cloud comes back through the first output of the name write. Later
            // writes address that id.
            if (prop == 1) created = 41;
        });
        ContentIndexEngine engine;
        std::string err;
        EXPECT_EQ(engine.addCloud("Cloud A", "first cloud", c.objects, c.size, 8, err, kCtx), 0);
        EXPECT_EQ(engine.getCloudId(), 41UL);
        auto w = writes();
        ASSERT_EQ(w.size(), c.props.size());
        for (size_t i = 0; i < w.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w[i].arg<unsigned long>(1), c.props[i]);
            // Only the first write, the name, sets the add-new flag in argument 10.
            EXPECT_EQ(w[i].arg<bool>(10), i == 0);  // add-new only for the name
            EXPECT_EQ(w[i].ctx, kCtx);
        }
        EXPECT_EQ(w[0].arg<ComponentTypeEnum>(2), COMPONENT_TYPE_KORVEL);
        EXPECT_EQ(w[0].arg<unsigned long>(3), 2UL);
        EXPECT_EQ(w[0].arg<std::string>(8), "Cloud A");
        // The name goes to the KORVEL-type component 2; the description goes to the new
        // search-engine component 41.
        EXPECT_EQ(w[1].arg<ComponentTypeEnum>(2), COMPONENT_TYPE_SEARCH_ENGINE);
        EXPECT_EQ(w[1].arg<unsigned long>(3), 41UL);
        EXPECT_EQ(w[1].arg<std::string>(8), "first cloud");
        EXPECT_EQ(w[2].arg<PROPERTY_ENUM>(4), APPMGR_PROP_UINT);
        EXPECT_EQ(w[2].arg<unsigned long>(6), 8UL);
        if (w.size() == 5) {
            EXPECT_EQ(w[3].arg<long long>(7), 12);
            EXPECT_EQ(w[4].arg<long long>(7), 3000);
            EXPECT_EQ(w[4].arg<PROPERTY_ENUM>(4), APPMGR_PROP_INT64);
        }
    }
}

TEST_F(ContentIndexEngineTest, AddCloudStopsAtTheFirstFailure)
{
    // The back end names no new cloud: nothing more is written.
    ContentIndexEngine engine;
    std::string err;
    // With no handler the name write leaves the created id at 0. addCloud then fails with a
    // generic error, stops after that one write, and puts the cloud's name into the caller's text.
    EXPECT_EQ(engine.addCloud("Cloud B", "d", 1, 1, 0, err, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(engine.getStatus(), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(engine.getCloudId(), 0UL);
    EXPECT_EQ(writes().size(), 1u);
    EXPECT_NE(err.find("Cloud B"), std::string::npos);

    // A later write fails: the cloud stays bound, the rest is not written.
    backend().reset();
    backend().on<AdaptersInterface, 112>([](unsigned long& created, unsigned long prop, ComponentTypeEnum,
                                            unsigned long&, PROPERTY_ENUM, bool, unsigned long, long long,
                                            const std::string&, std::string& text, bool, void*) {
        if (prop == 1) created = 43;
        // Failing the third write shows the earlier writes keep their effect: the cloud is bound
        // to 43. The back-end text reaches the caller's err2.
        if (prop == 1004) {
            text = "1004 refused";
            return 0x3333;
        }
        return 0;
    });
    std::string err2;
    EXPECT_EQ(engine.addCloud("Cloud C", "d", 5, 5, 1, err2, kCtx), 0x3333);
    EXPECT_EQ(err2, "1004 refused");
    EXPECT_EQ(engine.getCloudId(), 43UL);
    EXPECT_EQ(writes().size(), 3u);

    // The name write fails: nothing more, no binding change.
    backend().reset();
    // A failing name write ends addCloud at once and keeps the binding from the previous call.
    backend().answer<AdaptersInterface, 112>(0x2222, "duplicate name");
    std::string err3;
    EXPECT_EQ(engine.addCloud("Cloud C", "d", 5, 5, 1, err3, kCtx), 0x2222);
    EXPECT_EQ(engine.getCloudId(), 43UL);
    EXPECT_EQ(writes().size(), 1u);
}

TEST_F(ContentIndexEngineTest, RenamingAddressesTheBoundCloud)
{
    ContentIndexEngine engine;
    std::string name = "New name";
    // Before bind the engine has id 0, and the rename is refused without any call.
    EXPECT_EQ(engine.setNewSearchEngineName(name, kCtx), YK_INVALID_DATA);
    EXPECT_TRUE(backend().calls().empty());
    bind(engine, 55);
    EXPECT_EQ(engine.setNewSearchEngineName(name, kCtx), 0);
    auto w = writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].arg<unsigned long>(1), 1UL);
    EXPECT_EQ(w[0].arg<ComponentTypeEnum>(2), COMPONENT_TYPE_KORVEL);
    EXPECT_EQ(w[0].arg<unsigned long>(3), 55UL);
    EXPECT_EQ(w[0].arg<std::string>(8), "New name");
    EXPECT_FALSE(w[0].arg<bool>(10));
}

TEST_F(ContentIndexEngineTest, IncrementsReadAddAndWrite)
{
    ContentIndexEngine engine;
    bind(engine, 8);
    serveCounters();

    // An absent index size counts as 0; an absent number of objects fails.
    EXPECT_EQ(engine.incrIndexSize(5, kCtx), 0);
    EXPECT_EQ(counters_[1003], 5);
    EXPECT_EQ(engine.incrNumberOfObjects(5, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(counters_.count(1002), 0u);

    counters_[1002] = 10;
    // 10 + (-3) = 7: negative increments subtract.
    EXPECT_EQ(engine.incrNumberOfObjects(-3, kCtx), 0);
    EXPECT_EQ(counters_[1002], 7);

    // A sum beyond 64 bits is refused and nothing is written.
    counters_[1003] = LLONG_MAX - 1;
    EXPECT_EQ(engine.incrIndexSize(5, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(engine.getStatus(), YK_INVALID_DATA);
    EXPECT_EQ(counters_[1003], LLONG_MAX - 1);
}

TEST_F(ContentIndexEngineTest, RemoveCloudKeepsTheFull32BitIdAndRefusesLarger)
{
    backend().answer<AdaptersInterface, 114>(0x1111, "in use");
    ContentIndexEngine engine;
    std::string err = "untouched";
    // An id above 32 bits is refused before any call. 0xFFFFFFFF, the largest 32-bit id, is passed
    // through as an unsigned int.
    EXPECT_EQ(engine.removeCloud(0x1'0000'0005UL, err, kCtx), YK_INVALID_DATA);
    EXPECT_TRUE(backend().calls().empty());

    EXPECT_EQ(engine.removeCloud(0xFFFF'FFFFUL, err, kCtx), 0x1111);
    // The failure text goes to the object, not to the caller's err, which keeps its earlier
    // content.
    EXPECT_EQ(err, "untouched");
    EXPECT_EQ(engine.getErrorString(), "in use");
    auto calls = backend().calls<AdaptersInterface, 114>();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arg<unsigned int>(0), 0xFFFF'FFFFu);
    EXPECT_EQ(calls[0].ctx, kCtx);
    EXPECT_FALSE(calls[0].normalRoad);
}

TEST_F(ContentIndexEngineTest, DedicatedOperationsPassTheirArgumentsAndNeverRepeat)
{
    struct Case {
        const char* name;
        int slot;
        std::function<int(ContentIndexEngine&, std::string&)> run;
        std::function<void(const tb::Call&)> check;
    };
    std::list<unsigned long> a{1, 2}, b{3, 4};
    std::list<std::string> names;
    std::list<PreviewCloudInfo> preview;
    unsigned long o1 = 0, o2 = 0;
    // Each case names an adapters operation slot and a check of its arguments. The bound cloud id
    // 21 appears at the position each check names.
    const Case cases[] = {
        {"getCloudList", 110,
         [&](ContentIndexEngine& e, std::string& err) { return e.getCloudList(a, names, 6, err, kCtx); },
         [](const tb::Call& c) { EXPECT_EQ(c.arg<unsigned long>(2), 6UL); }},
        {"getCloudClientList", 104,
         [&](ContentIndexEngine& e, std::string& err) { return e.getCloudClientList(a, b, err, kCtx); },
         [](const tb::Call& c) { EXPECT_EQ(c.arg<unsigned long>(2), 21UL); }},
        {"setCloudClientList", 105,
         [&](ContentIndexEngine& e, std::string& err) { return e.setCloudClientList(a, b, err, kCtx); },
         [](const tb::Call& c) { EXPECT_EQ(c.arg<unsigned long>(2), 21UL); }},
        {"addCloudClient", 106,
         [&](ContentIndexEngine& e, std::string& err) { return e.addCloudClient(5, 6, err, kCtx); },
         [](const tb::Call& c) {
             EXPECT_EQ(c.arg<unsigned long>(0), 5UL);
             EXPECT_EQ(c.arg<unsigned long>(1), 6UL);
             EXPECT_EQ(c.arg<unsigned long>(2), 21UL);
         }},
        {"delCloudClient", 107,
         [&](ContentIndexEngine& e, std::string& err) { return e.delCloudClient(5, err, kCtx); },
         [](const tb::Call& c) {
             EXPECT_EQ(c.arg<unsigned long>(0), 5UL);
             EXPECT_EQ(c.arg<unsigned long>(1), 21UL);
         }},
        {"getContentIndexEngineForCloud", 108,
         [&](ContentIndexEngine& e, std::string& err) {
             return e.getContentIndexEngineForCloud(o1, o2, 1, 2, 3, 4, 5, 6, 7, err, kCtx);
         },
         [](const tb::Call& c) {
             // The seven numbers 1..7 arrive in order at arguments 2 to 8.
             for (int i = 0; i < 7; ++i) EXPECT_EQ(c.arg<unsigned long>(2 + i), static_cast<unsigned long>(i + 1));
         }},
        {"getPreviewCloudInfo", 167,
         [&](ContentIndexEngine& e, std::string& err) { return e.getPreviewCloudInfo(9, preview, err, kCtx); },
         [](const tb::Call& c) { EXPECT_EQ(c.arg<unsigned long>(0), 9UL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        ContentIndexEngine engine;
        bind(engine, 21);
        backend().answer(AdaptersInterfaceType, c.slot, YK_APPMGR_LQSDB_NET_FALLBACK, "offline");
        std::string err;
        EXPECT_EQ(c.run(engine, err), YK_APPMGR_LQSDB_NET_FALLBACK);
        // Unlike the failures of property reads, these operations put the back-end text into the
        // caller's err.
        EXPECT_EQ(err, "offline");  // the caller's text
        auto calls = backend().calls(AdaptersInterfaceType, c.slot);
        ASSERT_EQ(calls.size(), 1u);
        // Each operation is recorded exactly once, with normalRoad false.
        EXPECT_FALSE(calls[0].normalRoad);
        EXPECT_EQ(calls[0].ctx, kCtx);
        c.check(calls[0]);
    }
}

TEST_F(ContentIndexEngineTest, UnboundCloudRefusesClientChangesButListsCloudZero)
{
    ContentIndexEngine engine;
    std::list<unsigned long> a, b;
    std::string err;
    // Setting or adding clients on an unbound cloud is refused without a call, and the status
    // stays 0.
    EXPECT_EQ(engine.setCloudClientList(a, b, err, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(engine.addCloudClient(1, 2, err, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(engine.getStatus(), 0);
    EXPECT_TRUE(backend().calls().empty());
    // Listing and deleting still go through, with cloud id 0 in their cloud argument.
    EXPECT_EQ(engine.getCloudClientList(a, b, err, kCtx), 0);
    EXPECT_EQ(engine.delCloudClient(3, err, kCtx), 0);
    ASSERT_EQ(backend().calls().size(), 2u);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 104)[0].arg<unsigned long>(2), 0UL);
    EXPECT_EQ(backend().calls(AdaptersInterfaceType, 107)[0].arg<unsigned long>(1), 0UL);
}

TEST_F(ContentIndexEngineTest, ContentAnalyzerCloudNeedsAFirstNumberAndSendsAtLeastOne)
{
    ContentIndexEngine engine;
    // A first number of 0 is refused before any call.
    EXPECT_EQ(engine.configureContentAnalyzerCloud(0, 4, true, kCtx), YK_INVALID_DATA);
    EXPECT_TRUE(backend().calls().empty());
    // A second number of 0 is sent as 1; 4 is sent unchanged. The bool is passed through as given.
    EXPECT_EQ(engine.configureContentAnalyzerCloud(3, 0, true, kCtx), 0);
    EXPECT_EQ(engine.configureContentAnalyzerCloud(3, 4, false, kCtx), 0);
    auto calls = backend().calls<AdaptersInterface, 180>();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 3UL);
    EXPECT_EQ(calls[0].arg<unsigned long>(1), 1UL);
    EXPECT_TRUE(calls[0].arg<bool>(2));
    EXPECT_EQ(calls[1].arg<unsigned long>(1), 4UL);
    EXPECT_FALSE(calls[1].arg<bool>(2));
    EXPECT_EQ(calls[1].ctx, kCtx);

    // Without an interface, the call fails with YK_GET_INTERFACE_FAILED and the object keeps the
    // interface fetch's own text.
    backend().serve(AdaptersInterfaceType, false);
    EXPECT_EQ(engine.configureContentAnalyzerCloud(3, 4, false, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(engine.getErrorString(), "get Interface failed");
}

TEST_F(ContentIndexEngineTest, StagingPasswordPassesUnchanged)
{
    ContentIndexEngine engine;
    bind(engine, 3);
    // The value mixes spaces and markup characters. It must reach the write's text argument
    // unchanged and must not appear in the captured log.
    const std::string secret = "s3cr3t & <more>";
    EXPECT_EQ(engine.setCIStagingFolderPassword(secret, kCtx), 0);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].arg<std::string>(8), secret);
    EXPECT_EQ(logText().find("s3cr3t"), std::string::npos);
}

}  // namespace

namespace {

TEST(ContentIndexEngineLayout, OwnVirtualOperationsFollowComponentLookup)
{
    using E = ContentIndexEngine;
    // The engine's own operations are expected to take the consecutive entries right after
    // setComponentProp's, in the order listed here.
    const long first = tb::tableEntry(&ComponentLookup::setComponentProp) + 1;
    const long entries[] = {
        tb::tableEntry(&E::getCloudList),          tb::tableEntry(&E::getCloudClientList),
        tb::tableEntry(&E::setCloudClientList),    tb::tableEntry(&E::addCloudClient),
        tb::tableEntry(&E::delCloudClient),        tb::tableEntry(&E::getContentIndexEngineForCloud),
        tb::tableEntry(&E::getPreviewCloudInfo),   tb::tableEntry(&E::configureContentAnalyzerCloud),
    };
    for (long i = 0; i < long(std::size(entries)); ++i) EXPECT_EQ(entries[i], first + i) << i;
    // These two accessors are expected to report -1 rather than an entry of their own.
    EXPECT_EQ(tb::tableEntry(&E::getCloudFromName), -1);
    EXPECT_EQ(tb::tableEntry(&E::getDescription), -1);
}

}  // namespace
