// Mail subclients over the reference back end, loaded through the real
// dynamic-loading road: the store and directory associations written through
// the subclient interface read back as lists, the PST ingestion records of a
// Singlor subclient are kept as its properties, and a PST ingestion policy
// association set through EmailPolicyAssociation reads back through it.
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedSubclients.h"
#include "AppMgr/EmailPolicyAssociation.h"
#include "BackendHome.h"

namespace {

// Every test works on this one subclient id, which SetUp seeds and registers. Its value needs more
// than 32 bits, so each read-back also checks that the id survives the back end whole.
constexpr unsigned long kId = 0x1'0000'0051UL;  // beyond 32 bits
// These two tags go together into every setstring and getstring on a PSTIngestion record, so the
// key pst() writes is the key the tests read; changing one here changes both sides.
constexpr std::uint32_t kPstTag = 378396531u;
constexpr std::uint32_t kPstKeyTag = 7573409u;

class MailSubclientsBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Checked first because seedRecord and iface below both reach the back end through this
        // loaded interface.
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string name = "mailboxes", err;
        unsigned long flags = 0;
        tb::seedRecord(SCInterfaceType, kId);
        // The subclient must exist by name before any derived subclient is built on kId; err is
        // streamed only to explain a failure.
        ASSERT_EQ(tb::iface<SCInterface>()->updateSubclient(kId, name, flags, 1, 0, 0, err, nullptr), 0) << err;
    }
    // Builds a record whose only field is its key, which is how the tests tell records apart.
    static Plx::PSTIngestion pst(const std::string& key)
    {
        Plx::PSTIngestion r;
        r.setstring(1, 1, key, kPstTag, kPstKeyTag);
        return r;
    }
    // Each test gets its own temporary home, so nothing stored carries over between tests.
    tb::TempHome home{"appmgr-mailsubclients"};
};

TEST_F(MailSubclientsBackendTest, AssociationsReadBackAsLists)
{
    {
        // The writes happen in an inner scope so that this object is gone before a fresh one
        // reads; the lists then come from the back end, not from object state.
        MsExchangeSubclient sc(kId, false);
        // The list holds a name with '+' and an empty name; the read-back expects all three in
        // this order, the empty one included.
        ASSERT_EQ(sc.setStoreAssociations({"First Storage Group", "a+b", ""}, nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setActiveDirectoryAssociations({"cn=users"}, nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setFoldersToMigrateList({"Inbox", "Sent Items"}, nullptr), 0);
    }
    MsExchangeSubclient sc(kId, false);
    std::list<std::string> stores, dirs, folders;
    EXPECT_EQ(sc.getStoreAssociations(stores, nullptr), 0) << sc.getErrorString();
    EXPECT_EQ(sc.getActiveDirectoryAssociations(dirs, nullptr), 0);
    EXPECT_EQ(sc.getFoldersToMigrateList(folders, nullptr), 0);
    EXPECT_EQ(stores, (std::list<std::string>{"First Storage Group", "a+b", ""}));
    EXPECT_EQ(dirs, std::list<std::string>{"cn=users"});
    EXPECT_EQ(folders, (std::list<std::string>{"Inbox", "Sent Items"}));
}

TEST_F(MailSubclientsBackendTest, PstRecordsAreSubclientProperties)
{
    {
        ExchangeSinglorSubclient sc(kId);
        Plx::PSTIngestion a = pst("TaskA"), b = pst("TaskB");
        ASSERT_EQ(sc.setPstIngestionAssociation(a, nullptr), 0) << sc.getErrorString();
        ASSERT_EQ(sc.setPstIngestionAssociation(b, nullptr), 0);
        // After adding A and B and removing A, only B should remain.
        ASSERT_EQ(sc.removePstIngestionAssociation(a, nullptr), 0);
    }
    ExchangeSinglorSubclient sc(kId);
    std::vector<Plx::PSTIngestion> records;
    EXPECT_EQ(sc.getAllPstIngestionAssociations(records, nullptr), 0) << sc.getErrorString();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].getstring(1, 1, kPstTag, kPstKeyTag), "TaskB");
    Plx::PSTIngestion one;
    // The key is asked for in lower case, so a match on "TaskB" shows this lookup ignores case.
    EXPECT_EQ(sc.getPstIngestionAssociation("taskb", one, nullptr), 0);
    EXPECT_EQ(one.getstring(1, 1, kPstTag, kPstKeyTag), "TaskB");
    // A removed key answers YK_CONTENT_NOT_FOUND rather than 0 with an empty record.
    EXPECT_EQ(sc.getPstIngestionAssociation("TaskA", one, nullptr), YK_CONTENT_NOT_FOUND);
}

TEST_F(MailSubclientsBackendTest, PstPolicyAssociationSetAndReadBack)
{
    Plx::EmailPolicyAssociation association;
    const std::uint32_t tag = association.getTagID();
    // The accessor returns a reference into association, so the writes through details below land
    // in the association that is set.
    QMMessageBase& details = association.getObjectAccessor(true, true, 1, 1, tag, 8836563u, 22, 326);
    // The same discovery value is passed as the filter when reading back, so the record is found
    // under it.
    details.setint64(1, 1, Plx::EMAIL_DISCOVER_BY_PST_INGESTION, 373066195u, 13639034u);
    details.setObjectAccessor(pst("Ingest1"), 10, 10, 373066195u, 8849235u);
    YkEntities::SubClientEntity subclient;
    subclient.setint64(0, 0, static_cast<long long>(kId), subclient.getTagID(), 10794118u);
    // The query below carries this same subclient entity, so the read-back is keyed by kId.
    association.setObjectAccessor(subclient, 4, 4, tag, 8052174u);

    EmailPolicyAssociation road;
    std::string err;
    ASSERT_EQ(road.setEmailPolicyAssociation(&association, err, false, nullptr), 0) << road.getErrorString();

    Plx::EmailPolicyAssociation query;
    query.setObjectAccessor(subclient, 4, 4, query.getTagID(), 8052174u);
    std::vector<Plx::EmailAssociation> out;
    ASSERT_EQ(road.getEmailPolicyAssociation(&query, Plx::EMAIL_DISCOVER_BY_PST_INGESTION, &out, err, nullptr), 0);
    ASSERT_EQ(out.size(), 1u);
    QMMessageBase& record = out[0].getObjectAccessor(true, false, 12, 12, out[0].getTagID(), 8849235u, 22, 575);
    EXPECT_EQ(record.getstring(1, 1, kPstTag, kPstKeyTag), "Ingest1");

    ExchangeSinglorSubclient sc(kId);
    Plx::PSTIngestion stored;
    // Setting the policy association also stored the PST record as a property of the subclient,
    // found here by its key.
    EXPECT_EQ(sc.getPstIngestionAssociation("Ingest1", stored, nullptr), 0);
}

}  // namespace
