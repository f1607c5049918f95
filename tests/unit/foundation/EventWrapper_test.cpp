// The per-operation logging object.
#include <gtest/gtest.h>

#include "AppMgr/APPEventWrapper.h"
#include "ScriptableBackend.h"

namespace {

class EventWrapperTest : public tb::BackendTest {
protected:
    EventWrapperTest() : tb::BackendTest(false) {}
};

TEST_F(EventWrapperTest, WritingFormsUseTheirLevelAndName)
{
    {
        // The overloads differ in which name and level they use: a name given first replaces the
        // wrapper's own name and logs at the default level 1, a level given first logs under the
        // wrapper's own name, and the name-plus-level forms use both, so each call below leaves
        // its own distinct entry.
        EvEventWrapper ev("Unit::op");
        ev.Debug("Other::op", "plain %d", 1);
        ev.Debug(0, "own name %s", "x");
        ev.Debug("Other::op", 0, "named level %d", 2);
        ev.DebugLvl("Other::op", 0, "named level %d", 3);
        ev.Debug(5, "filtered out");   // above the default level 1
    }
    {
        // A wrapper made with no name reports an empty name and still writes its level-1 entry.
        EvEventWrapper unnamed;
        EXPECT_EQ(unnamed.getName(), "");
        unnamed.Debug(1, "no name");
    }
    std::string log = logText();
    EXPECT_NE(log.find("L1 [Other::op] plain 1"), std::string::npos) << log;
    EXPECT_NE(log.find("L0 [Unit::op] own name x"), std::string::npos) << log;
    EXPECT_NE(log.find("L0 [Other::op] named level 2"), std::string::npos);
    EXPECT_NE(log.find("L0 [Other::op] named level 3"), std::string::npos);
    EXPECT_EQ(log.find("filtered out"), std::string::npos);
    EXPECT_NE(log.find("no name"), std::string::npos);
    // Once wrappers have run, the shared initialize flag is expected set and sysName empty.
    EXPECT_TRUE(EvEventWrapper::initialize.load());
    EXPECT_EQ(EvEventWrapper::sysName[0], '\0');
}

TEST_F(EventWrapperTest, ParametersAreRefreshedAfterMoreThan120Seconds)
{
    const long long now = static_cast<long long>(std::time(nullptr));
    struct Case {
        long long age;
        bool refreshed;
    };
    // Ages of startTime in seconds: 60 and 119 keep it, 125 passes the 120-second limit and moves
    // it to at least now, and -500, a start in the future, is not refreshed either.
    for (const Case& c : {Case{60, false}, Case{119, false}, Case{125, true}, Case{-500, false}}) {
        EvEventWrapper::startTime = now - c.age;
        EvEventWrapper ev("Unit::op");
        // Making the wrapper is the only step between the store and this load, so any change to
        // startTime means the constructor refreshed it.
        bool moved = EvEventWrapper::startTime.load() != now - c.age;
        EXPECT_EQ(moved, c.refreshed) << c.age;
        if (c.refreshed) {
            EXPECT_GE(EvEventWrapper::startTime.load(), now);
        }
    }
    // A refresh picks up a changed debug level from the configuration.
    setNumber("EventManager", "AppMgr_DEBUGLEVEL", 4);
    EvEventWrapper::startTime = now - 200;
    {
        EvEventWrapper ev("Unit::op");
        ev.Debug(4, "now visible");
    }
    EXPECT_NE(logText().find("now visible"), std::string::npos);
    setNumber("EventManager", "AppMgr_DEBUGLEVEL", 1);
    // Sets level 1 back and forces one more refresh, so later tests do not keep the debug level 4
    // read above.
    EvEventWrapper::startTime = now - 200;
    EvEventWrapper reset("Unit::op");
}

}  // namespace
