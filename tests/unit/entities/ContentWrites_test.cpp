// The add and remove forms of both content owners, over the scriptable back
// end: what reaches the back end's content write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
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
// override of the update sibling passes the call on to, also when a worker
// sends a copy of the list after the form returned.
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
        {tb::ContentRoad::kToBaseOnAnotherThread, " passed on to another thread"},
        {tb::ContentRoad::kToWorkerLater, " passed on to a worker that runs after the call"}};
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
                    if (tb::ContentForwarder* forwarder = tb::forwarderOf(*object)) {
                        ASSERT_EQ(forwarder->runLater(), 0);
                    }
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

// An override of the update sibling that does something else with the
// list an add form hands it.
class InstanceOverride : public Instance {
public:
    explicit InstanceOverride(unsigned long id) : Instance(id) {}
    int updateFiles(const BackupContent& add, const BackupContent& del, void* ctx, int* errs = nullptr) override
    {
        return pass(add, del, ctx, errs);
    }
    std::function<int(const BackupContent& add, const BackupContent& del, void* ctx, int* errs)> pass;
    int base(const BackupContent& add, const BackupContent& del, void* ctx, int* errs)
    {
        return Instance::updateFiles(add, del, ctx, errs);
    }
};

// What an override passes on is what is sent. Stored [keep, other] after
// the object loaded [keep]; the form adds "new", so its list is [keep, new].
TEST_F(ContentWritesTest, AForwardThatChangesOrDropsTheListSendsWhatTheOverrideSent)
{
    struct Case {
        const char* what;
        std::function<int(InstanceOverride&, const BackupContent&, const BackupContent&)> pass;
        bool sent;
        tb::ContentWrite expected;  // its add, del and full lists are checked
    };
    const Case cases[] = {
        {"passed on unchanged",
         [](InstanceOverride& o, const BackupContent& a, const BackupContent& d) { return o.base(a, d, nullptr, nullptr); },
         true, {tb::kInstance, kId, 1, {"new"}, {}, true, false, false}},
        {"a copy assigned and passed on",
         [](InstanceOverride& o, const BackupContent& a, const BackupContent& d) {
             BackupContent copy;
             copy = a;
             return o.base(copy, d, nullptr, nullptr);
         },
         true, {tb::kInstance, kId, 1, {"new"}, {}, true, false, false}},
        {"an item appended",
         [](InstanceOverride& o, const BackupContent& a, const BackupContent& d) {
             BackupContent changed(a);
             changed.addToContent("extra");
             return o.base(changed, d, nullptr, nullptr);
         },
         true, {tb::kInstance, kId, 1, {"keep", "new", "extra"}, {}, true, false, true}},
        {"an item removed",
         [](InstanceOverride& o, const BackupContent& a, const BackupContent& d) {
             BackupContent changed(a);
             changed.delFromContent("keep", true);
             return o.base(changed, d, nullptr, nullptr);
         },
         true, {tb::kInstance, kId, 1, {"new"}, {}, true, false, true}},
        {"emptied and refilled",
         [](InstanceOverride& o, const BackupContent& a, const BackupContent& d) {
             BackupContent changed(a);
             BackupContent again(a);
             changed.cleanUpContent();
             changed + again;
             return o.base(changed, d, nullptr, nullptr);
         },
         true, {tb::kInstance, kId, 1, {"keep", "new"}, {}, true, false, true}},
        {"deletions passed beside it",
         [](InstanceOverride& o, const BackupContent&, const BackupContent&) {
             return o.base(contentOf({"keep", "new"}), contentOf({"other"}), nullptr, nullptr);
         },
         true, {tb::kInstance, kId, 1, {"keep", "new"}, {"other"}, true, false, true}},
        {"handed straight to the owner's full update",
         [](InstanceOverride& o, const BackupContent& a, const BackupContent& d) {
             return o.updateContent(YK_CONTENT_TYPE_FILES, a, d, true, nullptr, nullptr);
         },
         true, {tb::kInstance, kId, 1, {"new"}, {}, true, false, false}},
        {"dropped", [](InstanceOverride&, const BackupContent&, const BackupContent&) { return 0; }, false, {}},
    };
    for (bool ruvadare : {false, true}) {
        onRuvadare(ruvadare);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ruvadare ? " on the Ruvadare" : " on a client"));
            store(tb::kInstance, 1, {"keep"});
            InstanceOverride object(kId);
            object.pass = [&](const BackupContent& a, const BackupContent& d, void*, int*) { return c.pass(object, a, d); };
            BackupContent loaded;
            ASSERT_EQ(object.getFiles(loaded, nullptr), 0);
            store(tb::kInstance, 1, {"keep", "other"});

            const size_t before = content.writes().size();
            ASSERT_EQ(object.addToFiles(contentOf({"new"}), nullptr), 0);
            ASSERT_EQ(content.writes().size(), before + (c.sent ? 1 : 0));
            if (c.sent) {
                const tb::ContentWrite& sent = content.writes().back();
                EXPECT_EQ(sent.add, c.expected.add);
                // On the Ruvadare a full update also deletes what the
                // object loaded ([keep]) and its list lacks.
                Items del = c.expected.del;
                if (ruvadare && c.expected.full &&
                    std::find(c.expected.add.begin(), c.expected.add.end(), "keep") == c.expected.add.end())
                    del.push_back("keep");
                EXPECT_EQ(sent.del, del);
                EXPECT_EQ(sent.full, c.expected.full);
            }
        }
    }
}

// A host's full update whose list is exactly the one an add form in
// progress handed over (on another object and thread, while the form's
// override holds the call) replaces the list: it takes none of the form's
// changes, and the form still sends its own.
TEST_F(ContentWritesTest, AFullUpdateLikeTheListOfAFormInProgressIsSentAsIs)
{
    for (bool ruvadare : {false, true}) {
        onRuvadare(ruvadare);
        SCOPED_TRACE(ruvadare ? "on the Ruvadare" : "on a client");
        store(tb::kInstance, 1, {"/x", "/y"});
        tb::ForwardingContentOwner<Instance> a(kId, tb::ContentRoad::kToBaseOnAnotherThread);
        BackupContent loaded;
        ASSERT_EQ(a.getFiles(loaded, nullptr), 0);
        const size_t before = content.writes().size();
        int hostStatus = -1;
        a.beforePassing = [&] {
            std::thread([&] {
                Instance host(kId);
                hostStatus = host.updateFiles(contentOf({"/x", "/y", "/z"}), BackupContent(), nullptr);
            }).join();
        };
        ASSERT_EQ(a.addToFiles(contentOf({"/z"}), nullptr), 0);
        ASSERT_EQ(hostStatus, 0);
        ASSERT_EQ(content.writes().size(), before + 2);
        const tb::ContentWrite& host = content.writes()[before];
        EXPECT_TRUE(host.full);
        EXPECT_EQ(host.add, (Items{"/x", "/y", "/z"}));
        const tb::ContentWrite& form = content.writes()[before + 1];
        EXPECT_FALSE(form.full);
        EXPECT_EQ(form.add, Items{"/z"});
        EXPECT_EQ(form.del, Items{});
    }
}

// A form's changes go with the first send of its list only: a host that
// kept the list and sends it again after that send failed sends them (a
// retry), and once they were sent, a send of the list is the full update
// it asks for. The object loaded [keep]; the form adds "new"; another
// writer removes "keep" before the list is sent the third time, which
// makes the list [keep new] again (the form's change alone would leave
// [new]).
TEST_F(ContentWritesTest, AFormsChangesGoWithItsFirstSendAndARetryAfterAFailure)
{
    const OwnerKind owners[] = {
        {"SubclientConf", tb::kSubclient, tb::makeContentHost<SubclientConf>},
        {"Instance", tb::kInstance, tb::makeContentHost<Instance>},
    };
    constexpr int kRefused = 0xa00018;
    for (bool ruvadare : {false, true}) {
        onRuvadare(ruvadare);
        for (const OwnerKind& owner : owners) {
            SCOPED_TRACE(std::string(owner.name) + (ruvadare ? " on the Ruvadare" : " on a client"));
            store(owner.stored, 1, {"keep"});
            std::unique_ptr<ApplBackupContent> host = owner.make(kId, tb::ContentRoad::kPlain);
            BackupContent kept;
            tb::forwarderOf(*host)->seesList = [&](int, const BackupContent& list) {
                if (kept.size() == 0) kept = list;
            };
            const size_t before = content.writes().size();
            content.fail(owner.stored, false, kRefused);
            ASSERT_EQ(host->addToFiles(contentOf({"new"}), nullptr), kRefused);
            ASSERT_EQ(host->updateFiles(kept, BackupContent(), nullptr), 0);  // the retry
            store(owner.stored, 1, {"new"});
            ASSERT_EQ(host->updateFiles(kept, BackupContent(), nullptr), 0);
            ASSERT_EQ(content.writes().size(), before + 3);
            for (size_t i = 0; i < 2; ++i) {
                SCOPED_TRACE("send " + std::to_string(i));
                const tb::ContentWrite& sent = content.writes()[before + i];
                EXPECT_FALSE(sent.full);
                EXPECT_EQ(sent.add, Items{"new"});
                EXPECT_EQ(sent.del, Items{});
            }
            EXPECT_TRUE(content.writes()[before + 2].full);
            Items now = content.items(owner.stored, kId, 1);
            std::sort(now.begin(), now.end());
            EXPECT_EQ(now, (Items{"keep", "new"}));
        }
    }
}

// An owner that names no stored entity (neither an instance nor a
// subclient): its content paths are [/a]; its override of the update
// sibling keeps the list it receives and passes it on; writes are noted.
class UnnamedOwner : public ApplBackupContent {
public:
    int initContent(void*, bool, bool) override
    {
        if (!isContentInitialized()) {
            addToContentCache(YK_CONTENT_TYPE_FILES, "/a");
            setContentInitialized();
        }
        return 0;
    }
    int updateContent(unsigned int, const BackupContent& add, const BackupContent&, bool full, void*, int*) override
    {
        writes.emplace_back(full, tb::texts(add));
        return 0;
    }
    int updateFiles(const BackupContent& add, const BackupContent& del, void* ctx, int* errs = nullptr) override
    {
        if (kept.size() == 0) kept = add;
        return ApplBackupContent::updateFiles(add, del, ctx, errs);
    }
    BackupContent kept;
    std::vector<std::pair<bool, Items>> writes;  // full, add
};

// Such an owner's form sends its changes from its own call, on that very
// object (no id tells another object of its entity); the list it kept,
// sent again after the form returned by the object or another such object
// (which may stand at the same address later), is a full update.
TEST(ContentWritesUnnamedOwner, AFormsChangesGoWithItsOwnCallOnly)
{
    UnnamedOwner owner;
    ASSERT_EQ(owner.addToFiles(contentOf({"/x"}), nullptr), 0);
    ASSERT_EQ(owner.updateFiles(owner.kept, BackupContent(), nullptr), 0);
    UnnamedOwner other;
    ASSERT_EQ(other.updateFiles(owner.kept, BackupContent(), nullptr), 0);
    const std::vector<std::pair<bool, Items>> full{{true, {"/a", "/x"}}};
    EXPECT_EQ(owner.writes, (std::vector<std::pair<bool, Items>>{{false, {"/x"}}, {true, {"/a", "/x"}}}));
    EXPECT_EQ(other.writes, full);
}

}  // namespace
