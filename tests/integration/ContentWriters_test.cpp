// Two objects of one entity writing its content through the reference back
// end, loaded through the real dynamic-loading road: the add and remove
// forms of one object keep what the other stored or removed after the
// first one loaded, on a client and on the Ruvadare, for both content
// owners, also when a host class's override of the update siblings passes
// the call on to another object of the entity, to another thread, or to a
// worker that sends it after the call returned; and a host's full update
// replaces the list whatever forms are under way.
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>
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
    // A forwarding object (its hooks reachable) whatever the road.
    std::function<std::unique_ptr<ApplBackupContent>(unsigned long, tb::ContentRoad)> makeHost;
    int kind;
    std::function<int(unsigned long, std::string&)> store;
};

const Owner kOwners[] = {
    {"subclient", tb::makeContentOwner<SubclientConf>, tb::makeContentHost<SubclientConf>,
     SCInterfaceType,
     [](unsigned long id, std::string& err) {
         std::string name = "writers";
         unsigned long flags = 0;
         return tb::iface<SCInterface>()->updateSubclient(id, name, flags, 1, 0, 0, err, nullptr);
     }},
    {"instance", tb::makeContentOwner<Instance>, tb::makeContentHost<Instance>,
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
                const unsigned long id = newEntity(owner, {{YK_CONTENT_TYPE_FILES, stored}});
                step(owner, id);
            }
        }
    }
    // A new entity of owner storing each list under its content type.
    unsigned long newEntity(const Owner& owner, const std::vector<std::pair<int, Texts>>& lists)
    {
        const unsigned long id = nextId_++;
        std::string err;
        tb::seedRecord(owner.kind, id);
        EXPECT_EQ(owner.store(id, err), 0) << err;
        auto writer = owner.make(id, tb::ContentRoad::kPlain);
        for (const auto& list : lists)
            EXPECT_EQ(writer->updateFiles(list.first, contentOf(list.second), BackupContent(), nullptr), 0);
        return id;
    }
    // The content paths (or the list of type) a fresh object reads.
    static Texts stored(const Owner& owner, unsigned long id, int type = YK_CONTENT_TYPE_FILES)
    {
        BackupContent files;
        EXPECT_EQ(owner.make(id, tb::ContentRoad::kPlain)->getFiles(type, files, nullptr), 0);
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
    {tb::ContentRoad::kToWorkerLater, "passed on to a worker that runs after the call"},
};

// The calls a forwarding object kept for later, run now.
int runLater(ApplBackupContent& object)
{
    tb::ContentForwarder* forwarder = tb::forwarderOf(object);
    return forwarder != nullptr ? forwarder->runLater() : 0;
}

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
            ASSERT_EQ(runLater(*a), 0);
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
            ASSERT_EQ(runLater(*a), 0);
            EXPECT_EQ(stored(owner, id), (Texts{"/w", "/y"}));
        });
    }
}

// A reads [/x]; B adds /y; A adds /z, and while its override holds the call
// (or before its worker sends it), H on another thread makes the list
// [/x /z] by a full update, and W adds /w. H's full update replaces the
// list as it was handed, although A's form hands over the same list; A's
// form then adds /z alone: [/w /x /z].
TEST_F(ContentWritersTest, AHostsFullUpdateReplacesTheListWhileAFormLikeItIsUnderWay)
{
    for (const auto& forward : kForwards) {
        SCOPED_TRACE(forward.second);
        onEveryOwner({"/x"}, [&](const Owner& owner, unsigned long id) {
            auto a = owner.make(id, forward.first);
            BackupContent seen;
            ASSERT_EQ(a->getFiles(seen, nullptr), 0);
            ASSERT_EQ(owner.make(id, tb::ContentRoad::kPlain)->addToFiles(contentOf({"/y"}), nullptr), 0);
            int host = -1, other = -1;
            Texts afterHost;
            tb::forwarderOf(*a)->beforePassing = [&] {
                std::thread([&] {
                    host = owner.make(id, tb::ContentRoad::kPlain)
                               ->updateFiles(contentOf({"/x", "/z"}), BackupContent(), nullptr);
                    afterHost = stored(owner, id);
                    other = owner.make(id, tb::ContentRoad::kPlain)->addToFiles(contentOf({"/w"}), nullptr);
                }).join();
            };
            ASSERT_EQ(a->addToFiles(contentOf({"/z"}), nullptr), 0);
            ASSERT_EQ(runLater(*a), 0);
            EXPECT_EQ(host, 0);
            EXPECT_EQ(other, 0);
            EXPECT_EQ(afterHost, (Texts{"/x", "/z"}));
            EXPECT_EQ(stored(owner, id), (Texts{"/w", "/x", "/z"}));
        });
    }
}

// Two forms whose complete lists are alike, each sent by a worker after
// the form returned: A read [/x] and adds /z, B read [/x /y /z] and removes
// /y (both hand over [/x /z]); /p, stored before either form began, stays,
// /y goes and /z is there: [/p /x /z].
TEST_F(ContentWritersTest, TwoFormsHandingOverAlikeListsEachSendTheirOwnChanges)
{
    onEveryOwner({"/x"}, [&](const Owner& owner, unsigned long id) {
        auto a = owner.make(id, tb::ContentRoad::kToWorkerLater);
        auto b = owner.make(id, tb::ContentRoad::kToWorkerLater);
        auto c = owner.make(id, tb::ContentRoad::kPlain);
        BackupContent seen;
        ASSERT_EQ(a->getFiles(seen, nullptr), 0);
        ASSERT_EQ(c->addToFiles(contentOf({"/y", "/z"}), nullptr), 0);
        ASSERT_EQ(b->getFiles(seen, nullptr), 0);
        ASSERT_EQ(sorted(seen), (Texts{"/x", "/y", "/z"}));
        ASSERT_EQ(c->addToFiles(contentOf({"/p"}), nullptr), 0);

        ASSERT_EQ(a->addToFiles(contentOf({"/z"}), nullptr), 0);
        ASSERT_EQ(b->removeFromFiles(contentOf({"/y"}), nullptr), 0);
        ASSERT_EQ(runLater(*a), 0);
        ASSERT_EQ(runLater(*b), 0);
        EXPECT_EQ(stored(owner, id), (Texts{"/p", "/x", "/z"}));
    });
}


// ---- A form's list used beyond the form's own call -----------------------

// Ways a host makes a list of its own from the list it received; each keeps
// the items as they are (nullptr: the received list itself).
using Carry = std::function<BackupContent(const BackupContent&)>;
const std::pair<const char*, Carry> kCarries[] = {
    {"the list as received", nullptr},
    {"a copy", [](const BackupContent& l) { return BackupContent(l); }},
    {"an assignment",
     [](const BackupContent& l) {
         BackupContent c;
         c = l;
         return c;
     }},
    {"std::move of a copy",
     [](const BackupContent& l) {
         BackupContent c(l);
         BackupContent moved(std::move(c));
         return moved;
     }},
    {"a copy through a std::vector",
     [](const BackupContent& l) {
         std::vector<BackupContent> v(1, l);
         std::vector<BackupContent> w(v);
         return w.front();
     }},
    {"a copy through a std::list",
     [](const BackupContent& l) {
         std::list<BackupContent> v(1, l);
         return v.back();
     }},
    {"a swap",
     [](const BackupContent& l) {
         BackupContent c(l), out;
         std::swap(c, out);
         return out;
     }},
    {"+ an empty list",
     [](const BackupContent& l) {
         BackupContent c(l);
         c + BackupContent();
         return c;
     }},
    {"an absent item deleted",
     [](const BackupContent& l) {
         BackupContent c(l);
         c.delFromContent("/absent", true);
         return c;
     }},
};

// What a case works on: entity e, whose host object runs the form, and
// entity f; the list a host kept.
struct Beyond {
    const Owner& owner;
    unsigned long e, f;
    ApplBackupContent& host;
    BackupContent kept;
};
using Lists = std::vector<std::pair<int, Texts>>;

// A host's override of the update sibling of e receives the list an add or
// remove form hands over and, besides passing it on, mirrors it to another
// entity, keeps it and sends it later as its own full update, fills a new
// entity from it, hands it to another content type, or trims an item in
// place; the list is carried by each of the roads above. Each such use is
// a full update of the list it names (the form's changes go with the
// form's own call only), and each call answers 0: the lists end as some
// serial order of the calls leaves them; on both platforms, for both
// owners.
TEST_F(ContentWritersTest, AFormsListUsedBeyondItsOwnCallIsAFullUpdate)
{
    struct Case {
        const char* what;
        Lists e, f;  // at the start
        bool carried;  // run once for each carrying road
        std::function<int(ApplBackupContent& host)> form;
        std::function<void(Beyond&, int type, const BackupContent& list)> sees;  // in the host's override
        std::function<void(Beyond&)> after;
        Lists eEnd, fEnd;
    };
    const Case cases[] = {
        {"an addition mirrored to another entity", {{1, {"/a"}}}, {{1, {"/b"}}}, true,
         [](ApplBackupContent& h) { return h.addToFiles(contentOf({"/x"}), nullptr); },
         [](Beyond& b, int, const BackupContent& l) {
             EXPECT_EQ(b.owner.make(b.f, tb::ContentRoad::kPlain)->updateFiles(l, BackupContent(), nullptr), 0);
         },
         nullptr, {{1, {"/a", "/x"}}}, {{1, {"/a", "/x"}}}},
        {"a removal mirrored to another entity", {{1, {"/a", "/b"}}}, {{1, {"/c"}}}, true,
         [](ApplBackupContent& h) { return h.removeFromFiles(contentOf({"/a"}), nullptr); },
         [](Beyond& b, int, const BackupContent& l) {
             EXPECT_EQ(b.owner.make(b.f, tb::ContentRoad::kPlain)->updateFiles(l, BackupContent(), nullptr), 0);
         },
         nullptr, {{1, {"/b"}}}, {{1, {"/b"}}}},
        {"an addition kept and sent again after another writer removed an item", {{1, {"/a"}}}, {}, true,
         [](ApplBackupContent& h) { return h.addToFiles(contentOf({"/x"}), nullptr); },
         [](Beyond& b, int, const BackupContent& l) { b.kept = l; },
         [](Beyond& b) {
             EXPECT_EQ(b.owner.make(b.e, tb::ContentRoad::kPlain)->removeFromFiles(contentOf({"/a"}), nullptr), 0);
             EXPECT_EQ(b.host.updateFiles(b.kept, BackupContent(), nullptr), 0);
         },
         {{1, {"/a", "/x"}}}, {}},
        {"a removal kept and sent again by a fresh object after another writer added an item",
         {{1, {"/a", "/b"}}}, {}, true,
         [](ApplBackupContent& h) { return h.removeFromFiles(contentOf({"/a"}), nullptr); },
         [](Beyond& b, int, const BackupContent& l) { b.kept = l; },
         [](Beyond& b) {
             EXPECT_EQ(b.owner.make(b.e, tb::ContentRoad::kPlain)->addToFiles(contentOf({"/c"}), nullptr), 0);
             EXPECT_EQ(b.owner.make(b.e, tb::ContentRoad::kPlain)->updateFiles(b.kept, BackupContent(), nullptr), 0);
         },
         {{1, {"/b"}}}, {}},
        {"a removal kept and filling a new entity", {{1, {"/a", "/b"}}}, {}, true,
         [](ApplBackupContent& h) { return h.removeFromFiles(contentOf({"/a"}), nullptr); },
         [](Beyond& b, int, const BackupContent& l) { b.kept = l; },
         [](Beyond& b) {
             EXPECT_EQ(b.owner.make(b.f, tb::ContentRoad::kPlain)->updateFiles(b.kept, BackupContent(), nullptr), 0);
         },
         {{1, {"/b"}}}, {{1, {"/b"}}}},
        {"an addition of type 9 handed to the update of type 10", {{9, {"/p"}}, {10, {"/q"}}}, {}, true,
         [](ApplBackupContent& h) { return h.addToFiles(9, contentOf({"/x"}), nullptr); },
         [](Beyond& b, int, const BackupContent& l) {
             EXPECT_EQ(b.owner.make(b.e, tb::ContentRoad::kPlain)->updateFiles(10, l, BackupContent(), nullptr), 0);
         },
         nullptr, {{9, {"/p", "/x"}}, {10, {"/p", "/x"}}}, {}},
        {"a filter removal of type 4 handed to the update of type 5", {{4, {"*.a", "*.b"}}, {5, {"*.c"}}}, {}, true,
         [](ApplBackupContent& h) { return h.removeFromFilters(4, contentOf({"*.a"}), nullptr); },
         [](Beyond& b, int, const BackupContent& l) {
             EXPECT_EQ(b.owner.make(b.e, tb::ContentRoad::kPlain)->updateFilters(5, l, BackupContent(), nullptr), 0);
         },
         nullptr, {{4, {"*.b"}}, {5, {"*.b"}}}, {}},
        {"an item trimmed in place through its pointer", {{1, {"/a"}}}, {}, false,
         [](ApplBackupContent& h) { return h.addToFiles(contentOf({"/x/"}), nullptr); },
         [](Beyond&, int, const BackupContent& l) {
             for (std::string* item : l.getList())
                 if (*item == "/x/") item->pop_back();
         },
         nullptr, {{1, {"/a", "/x"}}}, {}},
    };
    for (const Case& c : cases) {
        for (const auto& carry : kCarries) {
            if (!c.carried && carry.second) continue;
            SCOPED_TRACE(std::string(c.what) + (c.carried ? std::string(", carried by ") + carry.first : ""));
            for (unsigned long long platform : {4ULL, 1ULL}) {
                tb::PlatformType onPlatform(platform);
                for (const Owner& owner : kOwners) {
                    SCOPED_TRACE(std::string(owner.what) + (platform == 1 ? " on the Ruvadare" : " on a client"));
                    const unsigned long e = newEntity(owner, c.e), f = newEntity(owner, c.f);
                    auto host = owner.makeHost(e, tb::ContentRoad::kPlain);
                    Beyond beyond{owner, e, f, *host, BackupContent()};
                    bool seen = false;
                    tb::forwarderOf(*host)->seesList = [&](int type, const BackupContent& list) {
                        if (seen) return;  // the form's own call only
                        seen = true;
                        BackupContent carried;
                        if (carry.second) carried = carry.second(list);
                        c.sees(beyond, type, carry.second ? carried : list);
                    };
                    ASSERT_EQ(c.form(*host), 0);
                    ASSERT_TRUE(seen);
                    if (c.after) c.after(beyond);
                    for (const auto& list : c.eEnd) EXPECT_EQ(stored(owner, e, list.first), list.second) << list.first;
                    for (const auto& list : c.fEnd) EXPECT_EQ(stored(owner, f, list.first), list.second) << list.first;
                }
            }
        }
    }
}

// ---- Random mixes --------------------------------------------------------

// One call of a mix: an add or remove form of one item, through a road, by
// an object that loaded at an earlier step or loads when the form starts;
// or a host's full update of a list, by a fresh object. A form's override
// may also use the list it receives (carried by one of kCarries): keep it
// and send it again later as its own full update, or mirror it at once as
// a full update by a fresh object of the entity or of another entity. Each
// such use is a call of its own: a full update of that list.
struct MixCall {
    enum Kind { kAdd, kRemove, kFull } kind;
    std::string item;
    tb::ContentRoad road;
    bool loadsEarly;
    Texts list;  // kFull: chosen at its step
    enum Beyond { kOwnCallOnly, kKept, kMirroredHere, kMirroredThere } beyond = kOwnCallOnly;
    std::size_t carry = 0;
};

// A gate that holds a form's call at the moment its override passes it on.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, go = false;

    void hold()
    {
        std::unique_lock<std::mutex> lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return go; });
    }
    void waitHeld()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return held; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex);
        go = true;
        changed.notify_all();
    }
};

using ItemSet = std::set<std::string>;

// Whether some serial order of the calls, from `start`, ends at `end`.
bool someSerialOrderGives(const ItemSet& start, std::vector<const MixCall*> calls, const ItemSet& end)
{
    std::sort(calls.begin(), calls.end());
    do {
        ItemSet now = start;
        for (const MixCall* call : calls) {
            if (call->kind == MixCall::kAdd) now.insert(call->item);
            if (call->kind == MixCall::kRemove) now.erase(call->item);
            if (call->kind == MixCall::kFull) now = ItemSet(call->list.begin(), call->list.end());
        }
        if (now == end) return true;
    } while (std::next_permutation(calls.begin(), calls.end()));
    return false;
}

// Add and remove forms passed on by every road, held while other calls run
// or sent by a worker after they returned, mixed with hosts' full updates
// (often of exactly the list a form under way hands over) from other
// objects and threads, on one entity, and with the full updates of the
// lists forms' overrides kept (sent again after the form finished) or
// mirrored (to the entity or to a second one): every call answers 0 and
// each entity's list ends as some serial order of its calls leaves it.
TEST_F(ContentWritersTest, RandomMixesEndAsSomeSerialOrderOfTheCalls)
{
    const char* const universe[] = {"/a", "/b", "/c", "/d", "/e"};
    const tb::ContentRoad formRoads[] = {tb::ContentRoad::kPlain, tb::ContentRoad::kToAnotherObject,
                                         tb::ContentRoad::kToBaseOnAnotherThread, tb::ContentRoad::kToWorkerLater};
    const tb::ContentRoad hostRoads[] = {tb::ContentRoad::kPlain, tb::ContentRoad::kToAnotherObject,
                                         tb::ContentRoad::kToBaseOnAnotherThread};
    constexpr int kMixes = 40;
    std::mt19937 random(20261216);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int mix = 0; mix < kMixes; ++mix) {
        // The starting list and the calls.
        Texts start;
        for (const char* item : universe)
            if (pick(2) != 0) start.push_back(item);
        std::vector<MixCall> calls(2 + pick(3));
        for (MixCall& call : calls) {
            call.kind = static_cast<MixCall::Kind>(pick(3));
            call.item = universe[pick(5)];
            call.road = call.kind == MixCall::kFull ? hostRoads[pick(3)] : formRoads[pick(4)];
            call.loadsEarly = pick(2) != 0;
            if (call.kind != MixCall::kFull && pick(2) != 0) {
                call.beyond = static_cast<MixCall::Beyond>(1 + pick(3));
                call.carry = pick(sizeof kCarries / sizeof kCarries[0]);
            }
        }
        // The steps: a form loads (when early), starts (runs until its
        // override passes the call on), then finishes (its call passed on,
        // or its worker run); a full update is one step.
        struct Step {
            std::size_t call;
            int phase;  // 0 load, 1 start, 2 finish, 3 send the kept list
        };
        std::vector<std::vector<Step>> perCall(calls.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].kind == MixCall::kFull) {
                perCall[i] = {{i, 1}};
                continue;
            }
            if (calls[i].loadsEarly) perCall[i].push_back({i, 0});
            perCall[i].push_back({i, 1});
            perCall[i].push_back({i, 2});
            if (calls[i].beyond == MixCall::kKept) perCall[i].push_back({i, 3});
        }
        std::vector<Step> steps;
        std::vector<std::size_t> next(calls.size(), 0);
        for (std::size_t left = calls.size(); left != 0;) {
            std::size_t i = pick(calls.size());
            if (next[i] == perCall[i].size()) continue;
            steps.push_back(perCall[i][next[i]++]);
            if (next[i] == perCall[i].size()) --left;
        }

        Texts otherStart;
        for (const char* item : universe)
            if (pick(2) != 0) otherStart.push_back(item);

        onEveryOwner(start, [&](const Owner& owner, unsigned long id) {
            SCOPED_TRACE("mix " + std::to_string(mix));
            const unsigned long other = newEntity(owner, {{YK_CONTENT_TYPE_FILES, otherStart}});
            // The full updates of kept and mirrored lists, on this entity
            // and on the other one, with their statuses.
            std::vector<MixCall> extra, extraOther;
            std::vector<int> extraStatuses;
            std::vector<BackupContent> kept(calls.size());
            std::vector<char> used(calls.size(), 0);
            auto fullOf = [](const BackupContent& list) {
                MixCall full{MixCall::kFull, "", tb::ContentRoad::kPlain, false, tb::texts(list)};
                return full;
            };
            std::vector<std::unique_ptr<ApplBackupContent>> objects(calls.size());
            std::vector<std::unique_ptr<Gate>> gates(calls.size());
            std::vector<std::thread> threads(calls.size());
            std::vector<int> statuses(calls.size(), -1);
            std::vector<Texts> handed(calls.size());  // the complete list a form hands over
            std::vector<bool> underWay(calls.size(), false);
            auto inOrder = [&](const BackupContent& list) { return tb::texts(list); };
            for (const Step& step : steps) {
                MixCall& call = calls[step.call];
                const std::size_t i = step.call;
                if (call.kind == MixCall::kFull) {
                    // Often exactly the list a form under way hands over.
                    std::vector<std::size_t> candidates;
                    for (std::size_t j = 0; j < calls.size(); ++j)
                        if (underWay[j]) candidates.push_back(j);
                    if (!candidates.empty() && pick(3) != 0) {
                        call.list = handed[candidates[pick(candidates.size())]];
                    } else {
                        call.list.clear();
                        for (const char* item : universe)
                            if (pick(2) != 0) call.list.push_back(item);
                    }
                    statuses[i] = owner.make(id, call.road)->updateFiles(contentOf(call.list), BackupContent(), nullptr);
                    continue;
                }
                if (step.phase == 3) {
                    // The host sends the list it kept as its own full update.
                    extra.push_back(fullOf(kept[i]));
                    int sent = objects[i]->updateFiles(kept[i], BackupContent(), nullptr);
                    const int later = runLater(*objects[i]);
                    extraStatuses.push_back(sent != 0 ? sent : later);
                    continue;
                }
                const auto& make = call.beyond == MixCall::kOwnCallOnly ? owner.make : owner.makeHost;
                if (step.phase == 0 || (step.phase == 1 && !objects[i])) {
                    objects[i] = make(id, call.road);
                    BackupContent seen;
                    ASSERT_EQ(objects[i]->getFiles(seen, nullptr), 0);
                    handed[i] = inOrder(seen);
                    if (step.phase == 0) continue;
                    // A form that loads when it starts: drop this load, so the
                    // form loads the list itself.
                    objects[i] = make(id, call.road);
                }
                if (step.phase == 1) {
                    // The list the form hands over: what it loaded, changed.
                    Texts& list = handed[i];
                    if (call.kind == MixCall::kAdd) list.push_back(call.item);
                    auto found = std::find(list.begin(), list.end(), call.item);
                    if (call.kind == MixCall::kRemove && found != list.end()) list.erase(found);
                    ApplBackupContent& object = *objects[i];
                    if (call.beyond != MixCall::kOwnCallOnly) {
                        // The form's own call only: the override sees it once.
                        tb::forwarderOf(object)->seesList = [&, i](int, const BackupContent& list) {
                            if (used[i]) return;
                            used[i] = 1;
                            const Carry& carry = kCarries[calls[i].carry].second;
                            BackupContent carried;
                            if (carry) carried = carry(list);
                            const BackupContent& mine = carry ? carried : list;
                            if (calls[i].beyond == MixCall::kKept) {
                                kept[i] = mine;
                                return;
                            }
                            const bool here = calls[i].beyond == MixCall::kMirroredHere;
                            (here ? extra : extraOther).push_back(fullOf(mine));
                            extraStatuses.push_back(owner.make(here ? id : other, tb::ContentRoad::kPlain)
                                                        ->updateFiles(mine, BackupContent(), nullptr));
                        };
                    }
                    auto form = [&object, &call, &statuses, i] {
                        statuses[i] = call.kind == MixCall::kAdd
                                          ? object.addToFiles(contentOf({call.item}), nullptr)
                                          : object.removeFromFiles(contentOf({call.item}), nullptr);
                    };
                    const bool holds = call.road == tb::ContentRoad::kToAnotherObject ||
                                       call.road == tb::ContentRoad::kToBaseOnAnotherThread;
                    if (holds) {
                        gates[i] = std::make_unique<Gate>();
                        Gate& gate = *gates[i];
                        tb::forwarderOf(object)->beforePassing = [&gate] { gate.hold(); };
                        threads[i] = std::thread(form);
                        gate.waitHeld();
                    } else {
                        std::thread(form).join();
                    }
                    underWay[i] = true;
                    continue;
                }
                // Finish.
                underWay[i] = false;
                if (gates[i]) {
                    gates[i]->release();
                    threads[i].join();
                } else if (tb::ContentForwarder* forwarder = tb::forwarderOf(*objects[i])) {
                    const int sent = forwarder->runLater();
                    if (statuses[i] == 0) statuses[i] = sent;
                }
            }
            std::vector<const MixCall*> done, doneOther;
            for (std::size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(statuses[i], 0) << "call " << i;
                done.push_back(&calls[i]);
            }
            for (std::size_t i = 0; i < extraStatuses.size(); ++i) EXPECT_EQ(extraStatuses[i], 0) << "extra call " << i;
            for (const MixCall& call : extra) done.push_back(&call);
            for (const MixCall& call : extraOther) doneOther.push_back(&call);
            const Texts now = stored(owner, id), nowOther = stored(owner, other);
            auto tell = [](const std::vector<const MixCall*>& told) {
                const char* const beyond[] = {"", ", kept", ", mirrored here", ", mirrored to the other entity"};
                std::string text;
                for (const MixCall* call : told) {
                    text += call->kind == MixCall::kAdd      ? " add "
                            : call->kind == MixCall::kRemove ? " remove "
                                                             : " full [";
                    if (call->kind == MixCall::kFull)
                        for (const std::string& item : call->list) text += item + " ";
                    text += call->kind == MixCall::kFull ? "]" : call->item;
                    text += " (road " + std::to_string(static_cast<int>(call->road)) + beyond[call->beyond];
                    if (call->beyond != MixCall::kOwnCallOnly) text += std::string(", ") + kCarries[call->carry].first;
                    text += ")";
                }
                return text;
            };
            EXPECT_TRUE(someSerialOrderGives(ItemSet(start.begin(), start.end()), done, ItemSet(now.begin(), now.end())))
                << "calls:" << tell(done);
            EXPECT_TRUE(someSerialOrderGives(ItemSet(otherStart.begin(), otherStart.end()), doneOther,
                                             ItemSet(nowOther.begin(), nowOther.end())))
                << "calls on the other entity:" << tell(doneOther);
        });
    }
}

}  // namespace
