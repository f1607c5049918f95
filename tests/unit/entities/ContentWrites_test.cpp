// The add and remove forms of both content owners, over the scriptable back
// end: what reaches the back end's content write.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/Instance.h"
#include "AppMgr/SubclientConf.h"
#include "ForwardingContentOwner.h"
#include "InstanceBackend.h"

namespace {

using tb::contentOf;
using Items = std::vector<std::string>;
constexpr unsigned long kId = 7;

class ContentWritesTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        instances.putRecord(kId, {"inst7", 0, 0, 0, 0, ""});
    }
    void store(tb::ContentOwner owner, int type, const Items& items)
    {
        content.clear();
        for (const std::string& item : items) content.put(owner, kId, type, item);
    }
};

struct Form {
    const char* name;
    int type;
    bool removal;
    std::function<int(ApplBackupContent&, const BackupContent&)> call;
};

struct OwnerKind {
    const char* name;
    tb::ContentOwner stored;
    std::function<std::unique_ptr<ApplBackupContent>(unsigned long, tb::ContentRoad)> make;
};

// Each add or remove form sends only the items asked for, as a plain update
// (full false), on a client and on the Ruvadare alike, although the store
// gained and lost entries after the object loaded: "other" (stored since)
// is not deleted and "gone" (removed since) is not sent back. A removal
// names the loaded item it matches by the cache's case rule ("Old" for
// "old"). The same holds whichever object of the entity or thread an
// override of the update sibling passes the call on to.
TEST_F(ContentWritesTest, AddAndRemoveFormsSendOnlyTheChanges)
{
    const Form forms[] = {
        {"addToFiles", 1, false, [](ApplBackupContent& o, const BackupContent& l) { return o.addToFiles(l, nullptr); }},
        {"removeFromFiles", 1, true,
         [](ApplBackupContent& o, const BackupContent& l) { return o.removeFromFiles(l, nullptr); }},
        {"addToFiles(type)", 9, false,
         [](ApplBackupContent& o, const BackupContent& l) { return o.addToFiles(9, l, nullptr); }},
        {"removeFromFiles(type)", 9, true,
         [](ApplBackupContent& o, const BackupContent& l) { return o.removeFromFiles(9, l, nullptr); }},
        {"addToFilters", 4, false,
         [](ApplBackupContent& o, const BackupContent& l) { return o.addToFilters(4, l, nullptr); }},
        {"removeFromFilters", 4, true,
         [](ApplBackupContent& o, const BackupContent& l) { return o.removeFromFilters(4, l, nullptr); }},
    };
    const OwnerKind owners[] = {
        {"SubclientConf", tb::kSubclient, tb::makeContentOwner<SubclientConf>},
        {"Instance", tb::kInstance, tb::makeContentOwner<Instance>},
    };
    const std::pair<tb::ContentRoad, const char*> roads[] = {
        {tb::ContentRoad::kPlain, ""},
        {tb::ContentRoad::kToAnotherObject, " passed on to another object"},
        {tb::ContentRoad::kToBaseOnAnotherThread, " passed on to another thread"}};
    for (bool ruvadare : {false, true}) {
        onRuvadare(ruvadare);
        for (const auto& road : roads) {
            for (const OwnerKind& owner : owners) {
                for (const Form& form : forms) {
                    SCOPED_TRACE(std::string(owner.name) + "::" + form.name + road.second +
                                 (ruvadare ? " on the Ruvadare" : ""));
                    store(owner.stored, form.type, {"keep", "gone", "Old"});
                    std::unique_ptr<ApplBackupContent> object = owner.make(kId, road.first);
                    BackupContent loaded;
                    ASSERT_EQ(object->getFiles(form.type, loaded, nullptr), 0);
                    store(owner.stored, form.type, {"keep", "Old", "other"});  // another writer's changes

                    const size_t before = content.writes().size();
                    ASSERT_EQ(form.call(*object, contentOf({form.removal ? "old" : "new"})), 0);
                    ASSERT_EQ(content.writes().size(), before + 1);
                    const tb::ContentWrite& sent = content.writes().back();
                    EXPECT_EQ(sent.type, form.type);
                    EXPECT_EQ(sent.add, form.removal ? Items{} : Items{"new"});
                    EXPECT_EQ(sent.del, form.removal ? Items{"Old"} : Items{});
                    EXPECT_FALSE(sent.full);
                    EXPECT_EQ(sent.isFiles, form.type == YK_CONTENT_TYPE_FILES);
                    EXPECT_EQ(content.items(owner.stored, kId, form.type),
                              form.removal ? (Items{"keep", "other"}) : (Items{"keep", "Old", "other", "new"}));
                }
            }
        }
    }
}

}  // namespace
