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


// ---- Random mixes --------------------------------------------------------

// One call of a mix: an add or remove form of one item, through a road, by
// an object that loaded at an earlier step or loads when the form starts;
// or a host's full update of a list, by a fresh object.
struct MixCall {
    enum Kind { kAdd, kRemove, kFull } kind;
    std::string item;
    tb::ContentRoad road;
    bool loadsEarly;
    Texts list;  // kFull: chosen at its step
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
// objects and threads, on one entity: every call answers 0 and the list
// ends as some serial order of the calls leaves it.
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
        }
        // The steps: a form loads (when early), starts (runs until its
        // override passes the call on), then finishes (its call passed on,
        // or its worker run); a full update is one step.
        struct Step {
            std::size_t call;
            int phase;  // 0 load, 1 start, 2 finish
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
        }
        std::vector<Step> steps;
        std::vector<std::size_t> next(calls.size(), 0);
        for (std::size_t left = calls.size(); left != 0;) {
            std::size_t i = pick(calls.size());
            if (next[i] == perCall[i].size()) continue;
            steps.push_back(perCall[i][next[i]++]);
            if (next[i] == perCall[i].size()) --left;
        }

        onEveryOwner(start, [&](const Owner& owner, unsigned long id) {
            SCOPED_TRACE("mix " + std::to_string(mix));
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
                if (step.phase == 0 || (step.phase == 1 && !objects[i])) {
                    objects[i] = owner.make(id, call.road);
                    BackupContent seen;
                    ASSERT_EQ(objects[i]->getFiles(seen, nullptr), 0);
                    handed[i] = inOrder(seen);
                    if (step.phase == 0) continue;
                    // A form that loads when it starts: drop this load, so the
                    // form loads the list itself.
                    objects[i] = owner.make(id, call.road);
                }
                if (step.phase == 1) {
                    // The list the form hands over: what it loaded, changed.
                    Texts& list = handed[i];
                    if (call.kind == MixCall::kAdd) list.push_back(call.item);
                    auto found = std::find(list.begin(), list.end(), call.item);
                    if (call.kind == MixCall::kRemove && found != list.end()) list.erase(found);
                    ApplBackupContent& object = *objects[i];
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
            std::vector<const MixCall*> done;
            for (std::size_t i = 0; i < calls.size(); ++i) {
                EXPECT_EQ(statuses[i], 0) << "call " << i;
                done.push_back(&calls[i]);
            }
            const Texts now = stored(owner, id);
            std::string told;
            for (const MixCall& call : calls) {
                told += call.kind == MixCall::kAdd ? " add " : call.kind == MixCall::kRemove ? " remove " : " full [";
                if (call.kind == MixCall::kFull)
                    for (const std::string& item : call.list) told += item + " ";
                told += call.kind == MixCall::kFull ? "]" : call.item;
                told += " (road " + std::to_string(static_cast<int>(call.road)) + ")";
            }
            EXPECT_TRUE(someSerialOrderGives(ItemSet(start.begin(), start.end()), done, ItemSet(now.begin(), now.end())))
                << "calls:" << told;
        });
    }
}

}  // namespace
