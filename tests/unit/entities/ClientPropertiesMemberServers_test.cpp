// Cloud member server ids: the XML text of an App::MemberServers message in
// the client property "Vs Member Servers", read into a list of ids.
#include <cstdint>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"
#include "QMMessageClasses.h"

namespace {

// Client whose "Vs Member Servers" property each test stores and reads.
constexpr unsigned long kClient = 42;
// Opaque context, compared with the context the read call recorded.
void* const kCtx = reinterpret_cast<void*>(0x5e7);

// The member-server fields: owner type identifier and field identifier.
constexpr std::uint32_t kServersTag = 0x1EBEB576u;
constexpr std::uint32_t kServersList = 0x1F8596u;
constexpr std::uint32_t kServerTag = 0x1EE51E9Du;
constexpr std::uint32_t kServerEntity = 0x12F3CBu;
constexpr std::uint32_t kEntityTag = 0x128C0C7Au;
constexpr std::uint32_t kClientId = 0x253646u;
constexpr std::uint32_t kGroupId = 0x8A35AFu;

// One member-server entry. Each id is optional, and its flag decides whether the field is written
// at all.
struct Member {
    bool hasClient;
    std::int64_t client;
    bool hasGroup;
    std::int64_t group;
};

// Builds real message XML in which each entry's entity holds a client id, a group id, both or
// neither. The serialize status is checked here, so callers receive only valid text.
std::string memberServersXml(const std::list<Member>& members)
{
    App::MemberServers servers;
    std::vector<QMMessageBase>& list = servers.getlistobject(1, 1, kServersTag, kServersList, true);
    for (const Member& m : members) {
        App::MemberServer entry;
        QMMessageBase& entity = entry.getObjectAccessor(true, true, 1, 1, kServerTag, kServerEntity, 18, 46);
        if (m.hasClient) entity.setint64(17, 47, m.client, kEntityTag, kClientId);
        if (m.hasGroup) entity.setint64(25, 73, m.group, kEntityTag, kGroupId);
        list.push_back(entry);
    }
    std::string xml;
    EXPECT_EQ(servers.serialize(xml, true), 0);
    return xml;
}

class MemberServersTest : public tb::ClientBackendTest {
protected:
    void storeText(const std::string& xml) { store.put(kClient, "Vs Member Servers", 1, xml); }
};

TEST_F(MemberServersTest, EmptyMessageIsItsSelfClosingElement)
{
    std::string xml;
    EXPECT_EQ(App::MemberServers().serialize(xml, true), 0);
    EXPECT_EQ(xml, "<App_MemberServers />");
    App::MemberServers back;
    EXPECT_EQ(back.unserialize(xml), 0);
    EXPECT_TRUE(back.isEmpty());
    // These tag ids, and the entity's family 18 and type 46, match what the builder passes, so the
    // hand-built fields are the ones the real classes use.
    EXPECT_EQ(back.getTagID(), kServersTag);
    EXPECT_EQ(App::MemberServer().getTagID(), kServerTag);
    EXPECT_EQ(YkEntities::GenericEntity().getTagID(), kEntityTag);
    EXPECT_EQ(YkEntities::GenericEntity().getFamily(), 18);
    EXPECT_EQ(YkEntities::GenericEntity().getType(), 46);
}

TEST_F(MemberServersTest, IdsFollowTheCallersListInMessageOrder)
{
    // Five entries: client 5, group 9, client 7, both 11 and 12, and neither.
    storeText(memberServersXml({{true, 5, false, 0},
                                {false, 0, true, 9},
                                {true, 7, false, 0},
                                {true, 11, true, 12},  // both: the client id only
                                {false, 0, false, 0}}));  // neither: skipped
    ClientProperties cp(kClient);
    // Seeded with 1 to show that ids are appended after existing items, never replacing them.
    std::list<unsigned long> ids{1};
    EXPECT_EQ(cp.getMemberServerIds(ids, kCtx), 0);
    // The entry with both ids yields only its client id 11, and the entry with neither adds
    // nothing.
    EXPECT_EQ(ids, (std::list<unsigned long>{1, 5, 9, 7, 11}));
    EXPECT_EQ(cp.getErrorCode(), 0);
    // Call 6 is the read, and it carries the caller's context.
    EXPECT_EQ(clientCalls<6>()[0].ctx, kCtx);
}

TEST_F(MemberServersTest, IdsKeepTheirSixtyFourBits)
{
    storeText(memberServersXml({{true, 0x80000000LL, false, 0},
                                {false, 0, true, 0x100000005LL},
                                {true, 0x7fffffffffffffffLL, false, 0}}));
    ClientProperties cp(kClient);
    std::list<unsigned long> ids;
    EXPECT_EQ(cp.getMemberServerIds(ids, kCtx), 0);
    // Values past 32 bits, including 0x100000005 given as a group id, come back unchanged.
    EXPECT_EQ(ids, (std::list<unsigned long>{0x80000000UL, 0x100000005UL, 0x7fffffffffffffffUL}));
}

TEST_F(MemberServersTest, EmptyMessageAndAbsentPropertyAppendNothing)
{
    ClientProperties absent(kClient);
    std::list<unsigned long> ids{3};
    EXPECT_EQ(absent.getMemberServerIds(ids, kCtx), 0);
    EXPECT_EQ(absent.getErrorCode(), 0);
    // An absent property gives status 0 with no error, and the list keeps its single 3.
    EXPECT_EQ(ids, std::list<unsigned long>{3});

    storeText("<App_MemberServers />");
    ClientProperties empty(kClient);
    EXPECT_EQ(empty.getMemberServerIds(ids, kCtx), 0);
    EXPECT_EQ(ids, std::list<unsigned long>{3});
}

TEST_F(MemberServersTest, TextThatDoesNotParseGivesMinusOneAndAppendsNothing)
{
    const std::string good = memberServersXml({{true, 5, false, 0}, {true, 6, false, 0}});
    // Empty text, non-XML, half of a valid message, another message's element and a document type
    // declaring an entity all fail to parse.
    const std::string texts[] = {"", "not xml", good.substr(0, good.size() / 2),
                                 "<App_OtherMessage />", "<!DOCTYPE x [<!ENTITY e \"y\">]><App_MemberServers />"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        store.clear();
        storeText(text);
        ClientProperties cp(kClient);
        std::list<unsigned long> ids{3};
        // Parsing is all or nothing: -1 is both the status and the error code, and the list is
        // left as it was.
        EXPECT_EQ(cp.getMemberServerIds(ids, kCtx), -1);
        EXPECT_EQ(cp.getErrorCode(), -1);
        EXPECT_EQ(ids, std::list<unsigned long>{3});
    }
}

TEST_F(MemberServersTest, FailedReadReturnsItsStatusWithoutParsing)
{
    storeText(memberServersXml({{true, 5, false, 0}}));
    ClientProperties cp(kClient);
    store.fail(6, 0x7061, "offline");
    std::list<unsigned long> ids{3};
    // A failed read returns the store's status and message and appends nothing.
    EXPECT_EQ(cp.getMemberServerIds(ids, kCtx), 0x7061);
    EXPECT_EQ(cp.getErrorString(), "offline");
    EXPECT_EQ(ids, std::list<unsigned long>{3});

    // The failure is not remembered: the next call reads again and appends 5 after the 3.
    EXPECT_EQ(cp.getMemberServerIds(ids, kCtx), 0);
    EXPECT_EQ(ids, (std::list<unsigned long>{3, 5}));
}

}  // namespace
