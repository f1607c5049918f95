// The fixtures of the ClientApplicationList tests, shared by the tests of
// its requests and derived queries (tests/unit/queries/) and of those that
// resolve nodes or read agent families (tests/unit/nodequeries/).
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "EvDebug.h"
#include "QMMessageBase.h"

#include "AppMgr/ClientApplicationList.h"
#include "NodeStore.h"
#include "ScriptableBackend.h"
#include "SubclientBackend.h"

constexpr std::uint32_t kConfigNodesTag = 506209297u;

// The XML requests: the scriptable stored-procedure gateway and a node store.
class ClientApplicationXmlTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        tb::BackendTest::SetUp();
        EvDebug::setDebugLevel(10);
        nodes.serve(backend());
    }
    void TearDown() override
    {
        EvDebug::setDebugLevel(1);
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        tb::BackendTest::TearDown();
    }
    // The stored-procedure gateway of slot answers text with status.
    template <int Slot>
    void gateway(std::string text, int status = 0, std::string err = {})
    {
        backend().on<AdaptersInterface, Slot>([=](unsigned long, const std::string&, std::string& response,
                                                  std::string& e, void*) {
            response = text;
            if (!err.empty()) e = err;
            return status;
        });
    }
    // The request the gateway of slot received last, decoded as kind
    // (family, type) with that tag.
    template <int Slot>
    QMMessageBase sentRequest(int family, int type, std::uint32_t tag, const char* name)
    {
        auto calls = backend().calls<AdaptersInterface, Slot>();
        QMMessageBase request(family, type, tag, name);
        EXPECT_FALSE(calls.empty());
        if (!calls.empty()) {
            EXPECT_EQ(request.unserialize(calls.back().template arg<std::string>(1)), 0);
        }
        return request;
    }
    bool logged(const std::string& text) { return logText().find(text) != std::string::npos; }

    tb::NodeStore nodes;
};

// The backup-configuration-nodes requests, over three stored nodes.
class ConfigNodesTest : public ClientApplicationXmlTest {
protected:
    void SetUp() override
    {
        ClientApplicationXmlTest::SetUp();
        AppIdInfo n;
        n.appId = 34; n.korvelId = 12; n.clientId = 2; n.appTypeId = 33; n.instanceId = 1;
        n.backupSetId = 5; n.subclientId = 6;
        nodes.add(n);
        n.appId = 35; n.korvelId = 0;
        nodes.add(n);
        n.appId = 36; n.clientId = 0;
        nodes.add(n);
    }
    // The object's status is set to a failure first: these requests leave it.
    void failEarlier(ClientApplicationList& cal)
    {
        backend().answer<AdaptersInterface, 4>(0x77, "earlier");
        std::list<unsigned long> ids;
        std::list<std::string> names;
        cal.getKorvelList(ids, names, 1, nullptr, false);
    }
    QMMessageBase sentNodes() { return sentRequest<122>(30, 1758, kConfigNodesTag, "App_BackupConfigNodesReq"); }
};

// The queries built on the list operations, over stored subclients.
class ClientApplicationDerivedTest : public tb::SubclientBackendTest {
protected:
    // Row 14 (operation 19): backup sets with their default flags.
    void serveDefaults(std::list<unsigned long> ids, std::list<std::string> names, std::list<bool> flags)
    {
        backend().on<AdaptersInterface, 19>([=](std::list<unsigned long>& i, std::list<std::string>& n, std::list<bool>& f, std::string&,
                                                unsigned long, unsigned long, unsigned long, void*, int) {
            i = ids;
            n = names;
            f = flags;
        });
    }
    // Row 39 (operation 138): backup sets with their flag words.
    void serveWords(std::list<unsigned long> ids, std::list<std::string> names, std::list<int> words)
    {
        backend().on<AdaptersInterface, 138>([=](std::list<unsigned long>& i, std::list<std::string>& n, std::list<int>& w, std::string&,
                                                 unsigned long, unsigned long, unsigned long, void*, int) {
            i = ids;
            n = names;
            w = words;
        });
    }
    // Row 10 (operation 15): the client's agent types.
    void serveAppTypes(std::list<unsigned long> ids)
    {
        backend().on<AdaptersInterface, 15>(
            [=](std::list<unsigned long>& i, std::list<std::string>&, std::string&, unsigned long, void*, int) { i = ids; });
    }
};
