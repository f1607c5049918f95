// The log-monitoring facade over its interface (kind 13) and its names.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/LogMonitor.h"
#include "ScriptableBackend.h"
#include "VirtualTable.h"

namespace {

class LogMonitorTest : public tb::BackendTest {
protected:
    // These are the recorded calls of method 2 of the log-monitor interface, the one every named
    // and fixed request goes through.
    std::vector<tb::Call> requests() { return backend().calls(LogMonitorInterfaceType, 2); }
};

TEST_F(LogMonitorTest, VirtualOrder)
{
    // This pins getLogMonitorInterface at virtual-table entry 2. Declaring another virtual member
    // ahead of it changes that index and fails the test.
    EXPECT_EQ(tb::tableEntry(&LogMonitor::getLogMonitorInterface), 2);
}

TEST_F(LogMonitorTest, NamedRequestsPassTheirNumbersAndMessage)
{
    using Request = int (LogMonitor::*)(unsigned long, unsigned long, std::string&);
    // The eight requests share one signature of two numbers and a message, and each is expected to
    // forward them unchanged to method 2.
    const Request named[] = {&LogMonitor::getListOfTemplates,
                             &LogMonitor::getIndexedTimeInterval,
                             &LogMonitor::getMonitoringPolicyCriteriaList,
                             &LogMonitor::getMonitoringPolicyIDListForContinuous,
                             &LogMonitor::getSynchedMPDetailsForContinuous,
                             &LogMonitor::setCurrentStatus,
                             &LogMonitor::getClinetsUnderLMCloud,
                             &LogMonitor::logMonitoringOperation};
    // The handler both rewrites the message and returns 0x42. The caller must therefore see the
    // back end's status and its message text, not its own.
    backend().on<LogMonitorInterface, 2>([](unsigned long, unsigned long, std::string& m) {
        m = "answer to " + m;
        return 0x42;
    });
    LogMonitor lm;
    for (Request r : named) {
        std::string message = "req";
        // 0x100000000 does not fit in 32 bits, so seeing it arrive whole shows the first number is
        // not narrowed.
        EXPECT_EQ((lm.*r)(0x100000000UL, 7, message), 0x42);
        EXPECT_EQ(message, "answer to req");
        // A nonzero status from the back end leaves the facade's error text empty.
        EXPECT_EQ(lm.getErrorText(), "");
    }
    auto calls = requests();
    ASSERT_EQ(calls.size(), 8u);
    for (const tb::Call& c : calls) {
        EXPECT_EQ(c.arg<unsigned long>(0), 0x100000000UL);
        EXPECT_EQ(c.arg<unsigned long>(1), 7u);
        EXPECT_EQ(c.arg<std::string>(2), "req");
        // Each request takes the direct road, and afterwards no interface object is left alive.
        EXPECT_FALSE(c.normalRoad);
    }
    EXPECT_EQ(backend().live(), 0);
}

TEST_F(LogMonitorTest, FixedRequestsSendTheirOwnNumbers)
{
    LogMonitor lm;
    std::string m = "x";
    // These two take only a message. They send 2 as the first number and each its own fixed second
    // number.
    EXPECT_EQ(lm.getIdFromName(m), 0);
    EXPECT_EQ(lm.updateLMUploadedFileStatus(m), 0);
    auto calls = requests();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 2u);
    EXPECT_EQ(calls[0].arg<unsigned long>(1), 591059416u);
    EXPECT_EQ(calls[1].arg<unsigned long>(0), 2u);
    EXPECT_EQ(calls[1].arg<unsigned long>(1), 591550040u);
}

TEST_F(LogMonitorTest, PropertiesGoWithANullContext)
{
    backend().on<LogMonitorInterface, 3>(
        [](unsigned long, unsigned int, const std::string&, std::string& value, std::string&, void*) {
            value = "v";
        });
    LogMonitor lm;
    int ctx = 0;
    std::string value, error;
    // The caller's context is dropped: the back end receives a null context even though &ctx was
    // passed.
    EXPECT_EQ(lm.getProperties(12, 4, "Factor", value, error, &ctx), 0);
    EXPECT_EQ(value, "v");
    auto calls = backend().calls(LogMonitorInterfaceType, 3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].ctx, nullptr);
    EXPECT_EQ(calls[0].arg<unsigned long>(0), 12u);
    EXPECT_EQ(calls[0].arg<unsigned int>(1), 4u);
    EXPECT_EQ(calls[0].arg<std::string>(2), "Factor");

    // answer sets the status and error text for method 3. The status comes back as the result and
    // the text in the error out-string.
    backend().answer<LogMonitorInterface, 3>(0x31, "no entity");
    EXPECT_EQ(lm.getProperties(12, 4, "Factor", value, error, &ctx), 0x31);
    EXPECT_EQ(error, "no entity");
}

TEST_F(LogMonitorTest, ContentsSplitAtTheRecordSeparator)
{
    struct Case {
        int status;
        std::string value;
        std::vector<std::string> appended;
        int result;
    };
    // getContents reads the "Content" property and splits it at byte 0x12, appending the pieces
    // after what the vector already holds. "a\x12" gives "a" and an empty last piece, and an empty
    // value appends nothing. Not found answers 0 with nothing appended, and any other failure
    // returns its code with nothing appended.
    const Case cases[] = {
        {0, "a\x12" "b\x12" "c", {"a", "b", "c"}, 0},
        {0, "a\x12", {"a", ""}, 0},
        {0, "", {}, 0},
        {YK_PROP_NOT_FOUND, "ignored", {}, 0},
        {0x51, "ignored", {}, 0x51},
    };
    for (const Case& c : cases) {
        // A fresh back end per case gives each handler only its own case's value and status.
        backend().reset();
        backend().install();
        backend().on<LogMonitorInterface, 3>(
            [&c](unsigned long, unsigned int, const std::string& name, std::string& value, std::string&, void*) {
                EXPECT_EQ(name, "Content");
                value = c.value;
                return c.status;
            });
        LogMonitor lm;
        // The vector starts with "kept", so the expectation shows the contents are appended after
        // it rather than replacing it.
        std::vector<std::string> contents = {"kept"}, error;
        std::string err;
        EXPECT_EQ(lm.getContents(1, 2, contents, err, nullptr), c.result) << c.value;
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(contents, expected) << c.value;
    }
}

TEST_F(LogMonitorTest, WithoutBackEndEveryOperationFails)
{
    // With the interface refused, every kind of request answers YK_GET_INTERFACE_FAILED without
    // touching the message. The shared failure text goes to both the error text and the log.
    backend().serve(LogMonitorInterfaceType, false);
    LogMonitor lm;
    EXPECT_EQ(lm.getLogMonitorInterface(), nullptr);
    std::string m = "untouched", value, error;
    std::vector<std::string> contents;
    EXPECT_EQ(lm.getIdFromName(m), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(lm.setCurrentStatus(1, 2, m), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(lm.getProperties(1, 2, "n", value, error, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(lm.getContents(1, 2, contents, error, nullptr), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(m, "untouched");
    EXPECT_EQ(lm.getErrorText(), "get Interface failed");
    EXPECT_NE(logText().find("[LogMonitor::getLogMonitorInterface] get Interface failed"), std::string::npos);
}

TEST(LogMonitorNames, VocabularyIsOneTableOfDistinctNames)
{
    // Each YK_LM_NAME(id, literal) entry in the .def file becomes a row of the id's spelling and
    // its value. The set then shows that all 91 ids are distinct.
    std::vector<std::pair<std::string, std::string>> rows = {
#define YK_LM_NAME(id, literal) {#id, id},
#include "AppMgr/LogMonitorNames.def"
    };
    EXPECT_EQ(rows.size(), 91u);
    std::set<std::string> ids;
    for (const auto& r : rows) EXPECT_TRUE(ids.insert(r.first).second) << r.first;
    EXPECT_EQ(LM_MONITORING_POLICY_CONTENT, "Content");
    // The texts are compared exactly, the leading space included.
    EXPECT_EQ(LM_MONITORING_KORVEL_ZSGUID, " Korvel GUID");
    EXPECT_EQ(LM_MONITORING_POLICY_NUMBER_OF_LINES_AFTER_MATCH, "Number of line after match");
    EXPECT_EQ(LM_MONITORING_POLICY_PASSWORD_FOR_UNC_PATH, "access unc");
    EXPECT_EQ(LM_MONITORING_ARGS_DATA_CAPTURING_TYPE, "dct");
}

}  // namespace
