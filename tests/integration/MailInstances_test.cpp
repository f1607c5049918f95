// The mail and file-system instances over the reference back end, loaded
// through the real dynamic-loading road: Exchange lists, Notes content
// names, the archiver's target mailboxes and the storage-resource agent's
// enciphered settings on fresh instances (whose property load finds nothing
// and answers 100). Nothing here is an operation the back end leaves
// unserved.
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "BackendHome.h"

namespace {

// Each test gets a fresh "appmgr-mail" home, and its instance ids start again at 400.
class MailInstanceBackendTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    // Seeds an instance record under the next id, then names it "mail" plus the id, for example
    // "mail400", through InstInterface. A failed update is reported but the id is still returned.
    unsigned long newInstance()
    {
        const unsigned long id = nextId_++;
        std::string name = "mail" + std::to_string(id), err;
        unsigned long flags = 0;
        tb::seedRecord(InstInterfaceType, id);
        EXPECT_EQ(tb::iface<InstInterface>()->updateInstance(id, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        return id;
    }
    // The BackupContent yields pointers to its strings; the strings are copied out so that whole
    // contents can be compared.
    static std::vector<std::string> items(const BackupContent& list)
    {
        std::vector<std::string> out;
        for (const std::string* item : list) out.push_back(*item);
        return out;
    }

    tb::TempHome home{"appmgr-mail"};
    unsigned long nextId_ = 400;
};

TEST_F(MailInstanceBackendTest, ExchangeListsAndThrottling)
{
    const unsigned long id = newInstance();
    // An empty name and names with '+' and '`' come back unchanged, and in the order written.
    const std::list<std::string> stores = {"First Storage Group", "", "a+b", "`x"};
    MsExchangeDbInstance writer(id);
    ASSERT_EQ(writer.setAllStoreAssociations(stores, nullptr), 0);
    ASSERT_EQ(writer.setADServerList({"dc1", "dc 2"}, nullptr), 0);
    ASSERT_EQ(writer.setThrottlingParameter(-1, nullptr), 0);

    MsExchangeDbInstance reader(id);
    // servers starts with "x", and the read appends to it rather than replacing it.
    std::list<std::string> back, servers = {"x"};
    EXPECT_EQ(reader.getAllStoreAssociations(back, nullptr), 0);
    EXPECT_EQ(back, stores);
    EXPECT_EQ(reader.getADServerList(servers, nullptr), 0);
    EXPECT_EQ(servers, (std::list<std::string>{"x", "dc1", "dc 2"}));
    int throttling = 0;
    EXPECT_EQ(reader.getThrottlingParameter(throttling, nullptr), 0);
    EXPECT_EQ(throttling, -1);
    std::string text;
    // With nothing stored, the call answers YK_PROP_NOT_FOUND and still fills in the fixed
    // message.
    EXPECT_EQ(reader.getRestoreInProgressMessage_Magnetic(text, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(text, "Your file is currently being recalled from remote storage.");
}

TEST_F(MailInstanceBackendTest, NotesContentNames)
{
    const unsigned long id = newInstance();
    LotusNotesDocInstance writer(id);
    BackupContent profiles, views, none;
    profiles.addToContent("Profile A");
    profiles.addToContent("Profile:B");
    views.addToContent("View 1");
    ASSERT_EQ(writer.addToProfileDocumentNames(profiles, nullptr), 0);
    ASSERT_EQ(writer.updateDefaultViewNames(views, none, nullptr), 0);

    LotusNotesDocInstance reader(id);
    BackupContent got;
    // The list starts with "caller's", which the read drops: this read replaces the caller's
    // contents.
    got.addToContent("caller's");
    ASSERT_EQ(reader.getProfileDocumentNames(got, nullptr), 0);
    EXPECT_EQ(items(got), (std::vector<std::string>{"Profile A", "Profile:B"}));
    ASSERT_EQ(reader.getDefaultViewNames(got, nullptr), 0);
    EXPECT_EQ(items(got), std::vector<std::string>{"View 1"});

    BackupContent gone;
    gone.addToContent("Profile A");
    // Removes only "Profile A"; a new instance reading from the store then sees "Profile:B" alone.
    ASSERT_EQ(reader.removeFromProfileDocumentNames(gone, nullptr), 0);
    LotusNotesDocInstance again(id);
    ASSERT_EQ(again.getProfileDocumentNames(got, nullptr), 0);
    EXPECT_EQ(items(got), std::vector<std::string>{"Profile:B"});
}

TEST_F(MailInstanceBackendTest, TargetMailboxesOnFreshInstance)
{
    const unsigned long id = newInstance();
    // No property at all: no mailbox, nothing appended.
    MsXchgArchiverInstance fresh(id);
    std::list<std::string> read = {"x"};
    // With no property stored, the read answers 0 and leaves the caller's "x" in place.
    EXPECT_EQ(fresh.getTargetMailboxs(read, nullptr), 0);
    EXPECT_EQ(read, std::list<std::string>{"x"});

    MsXchgArchiverInstance writer(id);
    // Surrounding spaces and an empty entry are kept as written.
    const std::list<std::string> first = {" a b ", "", "c", "d"};
    ASSERT_EQ(writer.setTargetMailboxs(first, nullptr), 0);
    MsXchgArchiverInstance reader(id);
    read.clear();
    ASSERT_EQ(reader.getTargetMailboxs(read, nullptr), 0);
    EXPECT_EQ(read, first);

    // Setting replaces the whole list: "z" alone comes back.
    ASSERT_EQ(reader.setTargetMailboxs({"z"}, nullptr), 0);
    MsXchgArchiverInstance after(id);
    read.clear();
    ASSERT_EQ(after.getTargetMailboxs(read, nullptr), 0);
    EXPECT_EQ(read, std::list<std::string>{"z"});
    int status = 0;
    // The first mailbox is stored as the property "Target Mailboxes 0", of the Exchange mailbox
    // type.
    const ApplProperty* p = after.getProperty("Target Mailboxes 0", status, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getType(), APPMGR_PROP_EXCHANGE_MBOX);

    // The last mailbox removed: the instance holds no property again.
    ASSERT_EQ(after.setTargetMailboxs({}, nullptr), 0);
    MsXchgArchiverInstance emptied(id);
    read.clear();
    EXPECT_EQ(emptied.getTargetMailboxs(read, nullptr), 0);
    EXPECT_TRUE(read.empty());
}

TEST_F(MailInstanceBackendTest, StorageResourceSettings)
{
    const unsigned long id = newInstance();
    InstanceTypeSRMAgent fresh(id);
    // The fresh instance clears the caller's "mine" to an empty string.
    std::wstring xml = L"mine";
    EXPECT_EQ(fresh.getXMLprops(xml, nullptr), 0);
    EXPECT_EQ(xml, L"");

    // Backslashes, quotes and a non-ASCII character come back exactly as written.
    const std::wstring settings = L"<SRM path=\"C:\\\\data\" note=\"\u00fcber\"/>";
    InstanceTypeSRMAgent writer(id);
    ASSERT_EQ(writer.setXMLprops(settings, nullptr), 0);
    // A value with an embedded NUL is refused with -33333, and the read below still returns the
    // settings written before.
    EXPECT_EQ(writer.setXMLprops(std::wstring(L"a\0b", 3), nullptr), -33333);
    InstanceTypeSRMAgent reader(id);
    ASSERT_EQ(reader.getXMLprops(xml, nullptr), 0);
    EXPECT_EQ(xml, settings);

    InstanceTypeWinFSMovari fs(id);
    // 5000000000 needs more than 32 bits; the read below returns it whole.
    ASSERT_EQ(fs.setMaxSimultStubRecoveries(5000000000UL, nullptr), 0);
    ASSERT_EQ(fs.setADServerName("ad1", nullptr), 0);
    InstanceTypeWinFSMovari fsReader(id);
    unsigned long limit = 0;
    EXPECT_EQ(fsReader.getMaxSimultStubRecoveries(limit, nullptr), 0);
    EXPECT_EQ(limit, 5000000000UL);
    std::string server;
    EXPECT_EQ(fsReader.getADServerName(server, nullptr), 0);
    EXPECT_EQ(server, "ad1");
}

}  // namespace
