// Two objects of one entity writing its content through the reference back
// end, loaded through the real dynamic-loading road: the add and remove
// forms of one object keep what the other stored or removed after the
// first one loaded, on a client and on the Ruvadare, for both content
// owners.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Instance.h"
#include "AppMgr/SubclientConf.h"
#include "BackendHome.h"
#include "ContentBackend.h"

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
    std::function<std::unique_ptr<ApplBackupContent>(unsigned long)> make;
    int kind;
    std::function<int(unsigned long, std::string&)> store;
};

const Owner kOwners[] = {
    {"subclient", [](unsigned long id) { return std::unique_ptr<ApplBackupContent>(new SubclientConf(id)); },
     SCInterfaceType,
     [](unsigned long id, std::string& err) {
         std::string name = "writers";
         unsigned long flags = 0;
         return tb::iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
     }},
    {"instance", [](unsigned long id) { return std::unique_ptr<ApplBackupContent>(new Instance(id)); },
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
                ASSERT_EQ(owner.make(id)->updateFiles(contentOf(stored), BackupContent(), nullptr), 0);
                step(owner, id);
            }
        }
    }
    // The content paths a fresh object reads.
    static Texts stored(const Owner& owner, unsigned long id)
    {
        BackupContent files;
        EXPECT_EQ(owner.make(id)->getFiles(files, nullptr), 0);
        return sorted(files);
    }

    tb::TempHome home{"appmgr-content-writers"};
    unsigned long nextId_ = 300;
};

// A reads [/x]; B adds /y; A adds /z: /y stays.
TEST_F(ContentWritersTest, AnAdditionKeepsWhatAnotherObjectAddedSinceItLoaded)
{
    onEveryOwner({"/x"}, [](const Owner& owner, unsigned long id) {
        auto a = owner.make(id), b = owner.make(id);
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
        auto a = owner.make(id), b = owner.make(id);
        BackupContent seen;
        ASSERT_EQ(a->getFiles(seen, nullptr), 0);
        ASSERT_EQ(sorted(seen), (Texts{"/x", "/y"}));
        ASSERT_EQ(b->removeFromFiles(contentOf({"/y"}), nullptr), 0);
        ASSERT_EQ(a->removeFromFiles(contentOf({"/x"}), nullptr), 0);
        EXPECT_EQ(stored(owner, id), Texts{});
    });
}

}  // namespace
