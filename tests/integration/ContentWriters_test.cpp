// Two objects of one entity writing its content through the reference back
// end, loaded through the real dynamic-loading road: the add and remove
// forms of one object keep what the other stored or removed after the
// first one loaded, on a client and on the Ruvadare, for both content
// owners, also when a host class's override of the update siblings passes
// the call on to another object of the entity or to another thread.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Instance.h"
#include "AppMgr/SubclientConf.h"
#include "BackendHome.h"
#include "ContentBackend.h"
#include "ForwardingContentOwner.h"

namespace {

using tb::contentOf;
using Texts = std::vector<std::string>;

Texts sorted(const BackupContent& list)
{
    Texts out = tb::texts(list);
    std::sort(out.begin(), out.end());
    return out;
}

struct Owner {
    const char* what;
    std::function<std::unique_ptr<ApplBackupContent>(unsigned long, tb::ContentRoad)> make;
    int kind;
    std::function<int(unsigned long, std::string&)> store;
};

const Owner kOwners[] = {
    {"subclient", tb::makeContentOwner<SubclientConf>,
     SCInterfaceType,
     [](unsigned long id, std::string& err) {
         std::string name = "writers";
         unsigned long flags = 0;
         return tb::iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
     }},
    {"instance", tb::makeContentOwner<Instance>,
     InstInterfaceType,
     [](unsigned long id, std::string& err) {
         std::string name = "writers";
         unsigned long flags = 0;
         return tb::iface<InstInterface>()->updateInstance(id, name, flags, 1, 0, 0, err, nullptr);
     }},
};

class ContentWritersTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }

    // For each platform (a client, the Ruvadare) and owner: a new entity
    // storing `stored` as its content paths, handed to step.
    void onEveryOwner(const Texts& stored, const std::function<void(const Owner&, unsigned long)>& step)
    {
        for (unsigned long long platform : {4ULL, 1ULL}) {
            tb::PlatformType onPlatform(platform);
            for (const Owner& owner : kOwners) {
                SCOPED_TRACE(std::string(owner.what) + (platform == 1 ? " on the Ruvadare" : " on a client"));
                const unsigned long id = nextId_++;
                std::string err;
                tb::seedRecord(owner.kind, id);
                ASSERT_EQ(owner.store(id, err), 0) << err;
                auto writer = owner.make(id, tb::ContentRoad::kPlain);
                ASSERT_EQ(writer->updateFiles(contentOf(stored), BackupContent(), nullptr), 0);
                step(owner, id);
            }
        }
    }
    // The content paths a fresh object reads.
    static Texts stored(const Owner& owner, unsigned long id)
    {
        BackupContent files;
        EXPECT_EQ(owner.make(id, tb::ContentRoad::kPlain)->getFiles(files, nullptr), 0);
        return sorted(files);
    }

    tb::TempHome home{"appmgr-content-writers"};
    unsigned long nextId_ = 300;
};

// A reads [/x]; B adds /y; A adds /z: /y stays.
TEST_F(ContentWritersTest, AnAdditionKeepsWhatAnotherObjectAddedSinceItLoaded)
{
    onEveryOwner({"/x"}, [](const Owner& owner, unsigned long id) {
        auto a = owner.make(id, tb::ContentRoad::kPlain), b = owner.make(id, tb::ContentRoad::kPlain);
        BackupContent seen;
        ASSERT_EQ(a->getFiles(seen, nullptr), 0);
        ASSERT_EQ(sorted(seen), Texts{"/x"});
        ASSERT_EQ(b->addToFiles(contentOf({"/y"}), nullptr), 0);
        ASSERT_EQ(a->addToFiles(contentOf({"/z"}), nullptr), 0);
        EXPECT_EQ(stored(owner, id), (Texts{"/x", "/y", "/z"}));
    });
}

// A reads [/x /y]; B removes /y; A removes /x: /y does not come back.
TEST_F(ContentWritersTest, ARemovalDoesNotBringBackWhatAnotherObjectRemovedSinceItLoaded)
{
    onEveryOwner({"/x", "/y"}, [](const Owner& owner, unsigned long id) {
        auto a = owner.make(id, tb::ContentRoad::kPlain), b = owner.make(id, tb::ContentRoad::kPlain);
        BackupContent seen;
        ASSERT_EQ(a->getFiles(seen, nullptr), 0);
        ASSERT_EQ(sorted(seen), (Texts{"/x", "/y"}));
        ASSERT_EQ(b->removeFromFiles(contentOf({"/y"}), nullptr), 0);
        ASSERT_EQ(a->removeFromFiles(contentOf({"/x"}), nullptr), 0);
        EXPECT_EQ(stored(owner, id), Texts{});
    });
}

// The host classes' roads from the add and remove forms to the base update.
const std::pair<tb::ContentRoad, const char*> kForwards[] = {
    {tb::ContentRoad::kToAnotherObject, "passed on to another object"},
    {tb::ContentRoad::kToBaseOnAnotherThread, "passed on to another thread"},
};

// A reads [/x]; B adds /y; A, whose override passes the call on, adds /z:
// /y stays (a full update of A's list would drop it, one of the bare
// addition would keep /z alone).
TEST_F(ContentWritersTest, AnAdditionPassedOnByAnOverrideKeepsEveryStoredItem)
{
    for (const auto& forward : kForwards) {
        SCOPED_TRACE(forward.second);
        onEveryOwner({"/x"}, [&](const Owner& owner, unsigned long id) {
            auto a = owner.make(id, forward.first), b = owner.make(id, tb::ContentRoad::kPlain);
            BackupContent seen;
            ASSERT_EQ(a->getFiles(seen, nullptr), 0);
            ASSERT_EQ(b->addToFiles(contentOf({"/y"}), nullptr), 0);
            ASSERT_EQ(a->addToFiles(contentOf({"/z"}), nullptr), 0);
            EXPECT_EQ(stored(owner, id), (Texts{"/x", "/y", "/z"}));
        });
    }
}

// A reads [/x /y]; B adds /w; A, whose override passes the call on, removes
// /x: only /x goes.
TEST_F(ContentWritersTest, ARemovalPassedOnByAnOverrideTakesOnlyItsItem)
{
    for (const auto& forward : kForwards) {
        SCOPED_TRACE(forward.second);
        onEveryOwner({"/x", "/y"}, [&](const Owner& owner, unsigned long id) {
            auto a = owner.make(id, forward.first), b = owner.make(id, tb::ContentRoad::kPlain);
            BackupContent seen;
            ASSERT_EQ(a->getFiles(seen, nullptr), 0);
            ASSERT_EQ(b->addToFiles(contentOf({"/w"}), nullptr), 0);
            ASSERT_EQ(a->removeFromFiles(contentOf({"/x"}), nullptr), 0);
            EXPECT_EQ(stored(owner, id), (Texts{"/w", "/y"}));
        });
    }
}

}  // namespace
