// Shared fixture of the service-request tests: the scriptable back end
// (also behind the network back end), a check that every interface object
// was released, and a gateway slot that answers with a serialised message.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EvDebug.h"
#include "QMMessageBase.h"
#include "ScriptableBackend.h"

class ServiceTestBase : public tb::BackendTest {
protected:
    // Requests over the network back end reach the scriptable back end
    // too: the test network library in the home directory hands them on.
    void SetUp() override
    {
        tb::BackendTest::SetUp();
        ASSERT_TRUE(tb::copyFile(tb::testLibDir() + "/libtb_network.so", home() + "/libYKVevOvuRud.so"));
    }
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
    // The XML handler (operation 140) keeps each request in requests and
    // answers with text, status and, when not empty, error text err.
    void answerHandler(std::string text, int status, std::string err, std::vector<std::string>& requests)
    {
        backend().on<AdaptersInterface, 140>([&requests, text, status, err](unsigned long, unsigned long,
                                                                            std::string& request, std::string& e,
                                                                            std::string, unsigned long) {
            requests.push_back(request);
            request = text;
            if (!err.empty()) e = err;
            return status;
        });
    }
};
