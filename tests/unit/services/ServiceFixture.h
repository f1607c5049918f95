// Shared fixture of the service-request tests: the scriptable back end, a
// check that every interface object was released, and a gateway slot that
// answers with a serialised message.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "EvDebug.h"
#include "ScriptableBackend.h"

class ServiceTestBase : public tb::BackendTest {
protected:
    void TearDown() override
    {
        EvDebug::setDebugLevel(1);
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        tb::BackendTest::TearDown();
    }
    // Request and answer texts reach the log only at the higher levels.
    static void logEverything() { EvDebug::setDebugLevel(10); }

    template <int Slot>
    void answerWith(const QMMessageBase& answer)
    {
        std::string xml;
        ASSERT_EQ(answer.serializeUTF8(xml), 0);
        backend().on<AdaptersInterface, Slot>(
            [xml](unsigned long, const std::string&, std::string& response, std::string&, void*) { response = xml; });
    }
};
