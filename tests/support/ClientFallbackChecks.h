// The checks every getter with a client fallback shares (an instance setting
// that, when the instance has none, is read from the client hosting the
// instance, found by adapters operation 37): the client's value; "" and 0
// when the client has none; "" and 0 without asking the client when the host
// cannot be found; the client's failed load answered and kept; an empty
// instance value answered without any lookup; any other failure of the
// instance's read answered with the caller's text kept and no lookup.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/appMgrInterfaces.h"
#include "ClientBackend.h"
#include "InstanceBackend.h"

namespace tb {

// Operation 37 answers `client`, with the instance type `type`, for the
// instance `id` (0x99 "no such instance" for any other, and for every
// instance when the owner is not `known`).
inline void answerOwner(ScriptableBackend& backend, unsigned long id, unsigned long client, unsigned long type,
                        bool known = true)
{
    backend.on<AdaptersInterface, 37>(
        [id, client, type, known](unsigned long inst, unsigned long& found, unsigned long& foundType,
                                  std::string& text, void*) {
            if (!known || inst != id) {
                text = "no such instance";
                return 0x99;
            }
            found = client;
            foundType = type;
            return 0;
        });
}

struct FallbackScene {
    ScriptableBackend& backend;
    InstanceStore& instances;
    ClientPropertyStore& clients;
    unsigned long instanceId;
    unsigned long clientId;
    std::function<void()> ownerKnown;    // operation 37 finds clientId
    std::function<void()> ownerUnknown;  // operation 37 fails
    int instanceReadFailure;
};

// `onClient` is what the client stores under clientName, `expected` what the
// getter hands out from it. Leaves the instance value "" in the store.
template <class E>
void checkClientFallback(FallbackScene& s, const std::string& ownName, const std::string& clientName,
                         const std::string& onClient, const std::string& expected,
                         const std::function<int(E&, std::string&)>& read)
{
    auto lookups = [&] { return static_cast<int>(s.backend.calls<AdaptersInterface, 37>().size()); };
    s.clients.clear();
    s.instances.clear();
    s.clients.put(s.clientId, clientName, APPMGR_PROP_STRING, onClient);
    std::string value = "before";
    E found(s.instanceId);
    EXPECT_EQ(read(found, value), 0);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(found.getStatus(), 0);

    // The client has none either: "" and 0.
    s.clients.clear();
    value = "before";
    EXPECT_EQ(read(*std::make_unique<E>(s.instanceId), value), 0);
    EXPECT_EQ(value, "");

    // The host cannot be found: "" and 0, the client is not asked.
    s.clients.put(s.clientId, clientName, APPMGR_PROP_STRING, onClient);
    s.ownerUnknown();
    const int loads = static_cast<int>(s.backend.calls<ClientInterface, 6>().size());
    value = "before";
    E unowned(s.instanceId);
    EXPECT_EQ(read(unowned, value), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(unowned.getStatus(), 0);
    EXPECT_EQ(static_cast<int>(s.backend.calls<ClientInterface, 6>().size()), loads);
    s.ownerKnown();

    // The client's load fails: its status, kept too; the caller's text "".
    s.clients.fail(6, 0x4321, "client store down");
    value = "before";
    E failing(s.instanceId);
    EXPECT_EQ(read(failing, value), 0x4321);
    EXPECT_EQ(value, "");
    EXPECT_EQ(failing.getStatus(), 0x4321);

    // An instance value, even an empty one, is answered without the client.
    s.instances.put(s.instanceId, ownName, APPMGR_PROP_STRING, "");
    const int before = lookups();
    value = "before";
    EXPECT_EQ(read(*std::make_unique<E>(s.instanceId), value), 0);
    EXPECT_EQ(value, "");
    EXPECT_EQ(lookups(), before);

    // Any other failure of the instance's read: answered, no fallback.
    s.instances.fail(6, s.instanceReadFailure, "no database");
    value = "before";
    EXPECT_EQ(read(*std::make_unique<E>(s.instanceId), value), s.instanceReadFailure);
    EXPECT_EQ(value, "before");
    EXPECT_EQ(lookups(), before);
}

}  // namespace tb
