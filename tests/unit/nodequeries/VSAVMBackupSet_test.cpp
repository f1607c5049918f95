// The virtual-server instance of a VM backup set: job data links first,
// the Ruvadare's own answer when there are none.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/ServiceHelpers.h"
#include "AppMgr/appMgrStructDefines.h"
#include "NodeStore.h"
#include "../services/ServiceFixture.h"

namespace {

// Operation 122 answers the links request when given this id and the parent-instance request for
// any other id. The handler and the request check below both tell the two apart this way.
constexpr unsigned long kLinksId = 361528982u;

std::string xmlOf(const QMMessageBase& m)
{
    std::string xml;
    EXPECT_EQ(m.serializeUTF8(xml), 0);
    return xml;
}

// Links of (Korvel id, application id).
std::string linksAnswer(const std::vector<std::pair<long long, long long>>& links)
{
    JobManager::GetJMJobDataLinkResp answer;
    std::vector<QMMessageBase> list;
    for (const auto& [korvel, app] : links) {
        JobManager::JMJobDataLink link;
        link.setint64(1, 1, korvel, link.getTagID(), 1107017u);
        link.setint64(4, 4, app, link.getTagID(), 14312562u);
        list.push_back(link);
    }
    if (!list.empty()) answer.setlistobject(1, 1, list, answer.getTagID(), 4692475u);
    return xmlOf(answer);
}

// Builds a parent answer whose subclient entity holds the given instance id.
std::string parentAnswer(long long instanceId)
{
    App::GetVMParentInstanceIdResp answer;
    QMMessageBase& entity = answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), 5029066u, 18, 10);
    entity.setint64(19, 19, instanceId, YkEntities::SubClientEntity().getTagID(), 12831888u);
    return xmlOf(answer);
}

class VMParentTest : public ServiceTestBase {
protected:
    void SetUp() override
    {
        // The one stored node is application 34 of Korvel 12, with type 106, instance 77, backup
        // set 8 and subclient 41.
        ServiceTestBase::SetUp();
        store.serve(backend());
        AppIdInfo n;
        n.appId = 34;
        n.korvelId = 12;
        n.clientId = 2;
        n.appTypeId = 106;
        n.instanceId = 77;
        n.backupSetId = 8;
        n.subclientId = 41;
        store.add(n);
    }
    tb::NodeStore store;
};

TEST_F(VMParentTest, ParentInstanceFromLinksOrFromTheRuvadare)
{
    struct Case {
        const char* name;
        std::list<unsigned long> subclients;
        int listStatus;
        std::string links;
        int linksStatus;
        std::string parent;
        unsigned long expectId;  // parentInstanceId enters as 55
        int expect;
        std::size_t parentRequests;
        std::string log;
    };
    // A link resolves only when both its Korvel and application ids match the stored node, whose
    // instance 77 then becomes the result. When links exist but none resolves, no parent request
    // is made and 55 stays. Only an empty link list asks for the parent, and a parent of 0 leaves
    // 55.
    const std::vector<Case> cases{
        {"second link resolves", {41, 42}, 0, linksAnswer({{12, 999}, {12, 34}}), 0, "", 77, 1, 0,
         "Job data link of Korvel [12] application [999] gives no instance; skipped"},
        {"no link resolves", {41}, 0, linksAnswer({{12, 999}, {13, 34}}), 0, parentAnswer(9), 55, 0, 0,
         "Job data link of Korvel [13] application [34]"},
        {"no links", {41}, 0, linksAnswer({}), 0, parentAnswer(9), 9, 1, 1,
         "jobIds list is empty for VM subclient [41]"},
        {"no links and no parent", {41}, 0, linksAnswer({}), 0, parentAnswer(0), 55, 0, 1,
         "Fetched parent InstanceId [0] for vm BackupSet[8]"},
        {"no subclient", {}, 0, "", 0, "", 55, 0, 0, "Error [] getting VM subclient for the BackupSet[8]"},
        {"subclient list fails", {41}, 0x77, "", 0, "", 55, 0, 0,
         "Error [list failed] getting VM subclient for the BackupSet[8]"},
        {"links gateway fails", {41}, 0, "", 0x1234, "", 55, 0, 0,
         "Error [4660:down] returned from App_ExecuteSP::executeStoredProcedure."},
        {"links answer does not decode", {41}, 0, "<broken", 0, "", 55, 0, 0, "Unable to Get JMJobDataLink. Error["},
        {"parent answer does not decode", {41}, 0, linksAnswer({}), 0, "<broken", 55, 0, 1,
         "Unable to GetVMParentInstanceIdResp. Error["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend().reset();
        store.serve(backend());
        // Lists the VM subclients of the backup set; a nonzero status comes back with its text.
        backend().on<AdaptersInterface, 20>([&](std::list<unsigned long>& ids, std::list<std::string>& names,
                                                std::list<bool>& flags, std::string& text, unsigned long appType,
                                                unsigned long backupSet, void*, int) {
            EXPECT_EQ(appType, 106u);
            EXPECT_EQ(backupSet, 8u);
            for (unsigned long id : c.subclients) {
                ids.push_back(id);
                names.push_back("vm");
                flags.push_back(false);
            }
            if (c.listStatus) text = "list failed";
            return c.listStatus;
        });
        backend().on<AdaptersInterface, 122>([&](unsigned long id, const std::string&, std::string& response,
                                                 std::string& text, void* ctx) {
            EXPECT_EQ(ctx, nullptr);
            response = id == kLinksId ? c.links : c.parent;
            if (id == kLinksId && c.linksStatus) {
                text = "down";
                return c.linksStatus;
            }
            return 0;
        });
        VSAVMBackupSet vm;
        // Starting at 55 shows whether the call wrote the parent; every failing case must leave
        // it.
        unsigned long parent = 55;
        EXPECT_EQ(vm.GetParentInstanceFromChildBackupSet(8, parent), c.expect);
        EXPECT_EQ(parent, c.expectId);
        EXPECT_NE(logText().find(c.log), std::string::npos) << logText();

        std::size_t parentRequests = 0;
        // Links requests must carry subclient 41, the first one listed, even when 42 follows.
        // Parent requests must carry backup set 8, and their number must match the case.
        for (const tb::Call& call : backend().calls<AdaptersInterface, 122>()) {
            const std::string request = call.arg<std::string>(1);
            if (call.arg<unsigned long>(0) == kLinksId) {
                JobManager::GetJMJobDataLinkReq sent;
                ASSERT_EQ(sent.unserialize(request), 0);
                EXPECT_EQ(sent.getint64(5, sent.getTagID(), 1929024u), 41);
            } else {
                ++parentRequests;
                App::GetVMParentInstanceIdReq sent;
                ASSERT_EQ(sent.unserialize(request), 0);
                QMMessageBase& entity = sent.getObjectAccessor(true, false, 1, 1, sent.getTagID(), 16691476u, 18, 10);
                EXPECT_EQ(entity.getint64(10, YkEntities::SubClientEntity().getTagID(), 13699227u), 8);
            }
        }
        EXPECT_EQ(parentRequests, c.parentRequests);
    }
}

}  // namespace
