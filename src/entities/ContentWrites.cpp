// The write forms of the content cache: full and plain updates, and the add
// and remove forms, which send only the changes asked for.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AppMgr/Content.h"
#include "AppMgr/Instance.h"
#include "AppMgr/SubclientConf.h"
#include "YkForkGuard.h"

namespace {

// The entity whose content an object writes: a subclient or an instance by
// its id, so that every object of one entity is one; any other owner by its
// own address.
struct ContentEntity {
    int kind;
    std::uintptr_t id;
    bool operator==(const ContentEntity& other) const { return kind == other.kind && id == other.id; }
};

ContentEntity entityOf(const ApplBackupContent& owner)
{
    if (const auto* subclient = dynamic_cast<const SubclientConf*>(&owner)) return {1, subclient->getSubclientId()};
    if (const auto* instance = dynamic_cast<const Instance*>(&owner)) return {2, instance->getInstanceId()};
    return {0, reinterpret_cast<std::uintptr_t>(&owner)};
}

// An add or remove form hands its update sibling (reached through the
// table, so that an owner's override serves it) the complete list of the
// type after its change, as this object loaded it: an override that sends
// it elsewhere as a full update sends a whole list. Beside that list it
// leaves, for the length of the call, the changes to send instead: the base
// update sibling of any object of the same entity, on any thread, that
// receives exactly that list for that type sends them as a plain update.
struct PendingChanges {
    ContentEntity entity;
    int type;
    const BackupContent* complete;  // the form's own list, alive while registered
    std::shared_ptr<const BackupContent> changes;
    bool removal;  // changes are items to remove (else to add)
    std::thread::id thread;
};

// The forms in progress in the process, in the order they began, under a
// lock of their own (nothing else is taken under it; it is kept across fork).
struct PendingRegistry {
    std::mutex mutex;
    std::vector<PendingChanges*> pending;
    std::atomic<std::size_t> count{0};  // pending.size(), read without the lock
};

void lockRegistry(void* registry) { static_cast<PendingRegistry*>(registry)->mutex.lock(); }
void unlockRegistry(void* registry) { static_cast<PendingRegistry*>(registry)->mutex.unlock(); }
// In a child only the forking thread lives on: the forms the other threads
// had in progress never end there, and their lists are not sent.
void resetRegistryInChild(void* registry)
{
    auto* r = static_cast<PendingRegistry*>(registry);
    const std::thread::id self = std::this_thread::get_id();
    r->pending.erase(std::remove_if(r->pending.begin(), r->pending.end(),
                                    [&](const PendingChanges* p) { return p->thread != self; }),
                     r->pending.end());
    r->count.store(r->pending.size());
    r->mutex.unlock();
}

PendingRegistry& registry()
{
    static auto* r = new PendingRegistry();
    static YkForkGuard acrossFork(ykfork::kContentChanges, r, lockRegistry, unlockRegistry, resetRegistryInChild);
    return *r;
}
// Made when the library is loaded: registering the lock with the fork guard
// waits while a fork is under way, and a child forked then would find it
// half made.
[[maybe_unused]] const bool registryMade = (registry(), true);

bool sameItems(const BackupContent& a, const BackupContent& b)
{
    if (&a == &b) return true;
    if (a.size() != b.size()) return false;
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const std::string* x, const std::string* y) { return *x == *y; });
}

// Registers a form's changes for the length of the form: whatever its
// update sibling did, none is left behind.
class PendingScope {
public:
    explicit PendingScope(PendingChanges& changes) : changes_(changes)
    {
        PendingRegistry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.pending.push_back(&changes_);
        r.count.store(r.pending.size());
    }
    ~PendingScope()
    {
        PendingRegistry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = std::find(r.pending.begin(), r.pending.end(), &changes_);
        if (it != r.pending.end()) r.pending.erase(it);
        r.count.store(r.pending.size());
    }
    PendingScope(const PendingScope&) = delete;
    PendingScope& operator=(const PendingScope&) = delete;

private:
    PendingChanges& changes_;
};

// Takes the changes a form in progress left beside exactly this full
// update of owner's entity: the calling thread's own forms first, the latest
// first (a form of another thread that handed the same list goes second).
bool takePending(const ApplBackupContent& owner, int type, const BackupContent& add, const BackupContent& del,
                 std::shared_ptr<const BackupContent>& changes, bool& removal)
{
    PendingRegistry& r = registry();
    if (del.size() != 0 || r.count.load() == 0) return false;
    const ContentEntity entity = entityOf(owner);
    const std::thread::id self = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (bool own : {true, false}) {
        for (auto it = r.pending.rbegin(); it != r.pending.rend(); ++it) {
            const PendingChanges& p = **it;
            if ((p.thread == self) != own || p.type != type || !(p.entity == entity) || !sameItems(*p.complete, add))
                continue;
            changes = p.changes;
            removal = p.removal;
            r.pending.erase(std::next(it).base());
            r.count.store(r.pending.size());
            return true;
        }
    }
    return false;
}

// What a base update sibling sends: the changes of the form that handed it
// this list, as a plain update, or else the list as the complete content.
int sendUpdate(ApplBackupContent& owner, int type, const BackupContent& add, const BackupContent& del, void* ctx,
               int* errs)
{
    const unsigned int t = static_cast<unsigned int>(type);
    std::shared_ptr<const BackupContent> changes;
    bool removal = false;
    if (!takePending(owner, type, add, del, changes, removal)) return owner.updateContent(t, add, del, true, ctx, errs);
    const BackupContent none;
    return removal ? owner.updateContent(t, none, *changes, false, ctx, errs)
                   : owner.updateContent(t, *changes, none, false, ctx, errs);
}

}  // namespace

int ApplBackupContent::resultingList(int type, const BackupContent* add, const BackupContent* del,
                                     BackupContent& result, void* ctx)
{
    if (!ykIsContentType(type)) return YK_BAD_CONTENT_TYPE;
    int status = initContent(ctx, true, false);
    if (status != 0) return status;
    if (add != nullptr) result = *add;
    if (del == nullptr) return 0;
    // Each removal names the cached item it matches by the cache's case
    // rule (the first one not already named), as stored; an item the cache
    // does not hold goes as given, so that an entry another writer stored
    // after this object loaded can be removed by its exact text.
    std::list<const std::string*> cached(cache_[type]->begin(), cache_[type]->end());
    for (const std::string* item : *del) {
        const SearchContentItem match(*item, caseSensitive_);
        auto found = cached.begin();
        while (found != cached.end() && !match(*found)) ++found;
        if (found == cached.end()) {
            result.addToContent(*item);
        } else {
            result.addToContent(**found);
            cached.erase(found);
        }
    }
    return 0;
}

// The add and remove forms send only the changes the caller asked for:
// they hand their update sibling the complete resulting list and leave the
// changes beside it (PendingChanges above). Items holding a NUL byte go as
// given to the owner's updateContent, which refuses them (its status and
// text) before any load.
template <class Update>
int ApplBackupContent::sendResulting(int type, const BackupContent* add, const BackupContent* del, void* ctx,
                                     int* errs, Update update)
{
    const BackupContent none;
    const BackupContent& adds = add != nullptr ? *add : none;
    const BackupContent& dels = del != nullptr ? *del : none;
    if (ykIsContentType(type) && (adds.holdsNul() || dels.holdsNul()))
        return updateContent(type, adds, dels, false, ctx, errs);
    auto changes = std::make_shared<BackupContent>();
    int status = resultingList(type, add, del, *changes, ctx);
    if (status != 0) return status;
    // The loaded list with the changes made: each removal names the loaded
    // item it takes (or one that matches none).
    BackupContent complete(*cache_[type]);
    for (const std::string* item : *changes) {
        if (add != nullptr)
            complete.addToContent(*item);
        else
            complete.delFromContent(*item, caseSensitive_);
    }
    PendingChanges pending{entityOf(*this), type, &complete, changes, add == nullptr, std::this_thread::get_id()};
    const PendingScope scope(pending);
    return update(complete, none);
}

int ApplBackupContent::addToFiles(const BackupContent& add, void* ctx, int* errs)
{
    return sendResulting(YK_CONTENT_TYPE_FILES, &add, nullptr, ctx, errs,
                         [&](const BackupContent& a, const BackupContent& d) { return updateFiles(a, d, ctx, errs); });
}
int ApplBackupContent::removeFromFiles(const BackupContent& del, void* ctx, int* errs)
{
    return sendResulting(YK_CONTENT_TYPE_FILES, nullptr, &del, ctx, errs,
                         [&](const BackupContent& a, const BackupContent& d) { return updateFiles(a, d, ctx, errs); });
}
int ApplBackupContent::addToFiles(int type, const BackupContent& add, void* ctx, int* errs)
{
    return sendResulting(type, &add, nullptr, ctx, errs, [&](const BackupContent& a, const BackupContent& d) {
        return updateFiles(type, a, d, ctx, errs);
    });
}
int ApplBackupContent::removeFromFiles(int type, const BackupContent& del, void* ctx, int* errs)
{
    return sendResulting(type, nullptr, &del, ctx, errs, [&](const BackupContent& a, const BackupContent& d) {
        return updateFiles(type, a, d, ctx, errs);
    });
}
int ApplBackupContent::addToFilters(int type, const BackupContent& add, void* ctx, int* errs)
{
    return sendResulting(type, &add, nullptr, ctx, errs, [&](const BackupContent& a, const BackupContent& d) {
        return updateFilters(type, a, d, ctx, errs);
    });
}
int ApplBackupContent::removeFromFilters(int type, const BackupContent& del, void* ctx, int* errs)
{
    return sendResulting(type, nullptr, &del, ctx, errs, [&](const BackupContent& a, const BackupContent& d) {
        return updateFilters(type, a, d, ctx, errs);
    });
}

int ApplBackupContent::updateFiles(const BackupContent& add, const BackupContent& del, void* ctx, int* errs)
{
    return sendUpdate(*this, YK_CONTENT_TYPE_FILES, add, del, ctx, errs);
}
int ApplBackupContent::simpleUpdateFiles(const BackupContent& add, const BackupContent& del, void* ctx, int* errs)
{
    return updateContent(YK_CONTENT_TYPE_FILES, add, del, false, ctx, errs);
}
int ApplBackupContent::simpleAddToFiles(const BackupContent& add, void* ctx, int* errs)
{
    return simpleUpdateFiles(add, BackupContent(), ctx, errs);
}
int ApplBackupContent::simpleRemoveFromFiles(const BackupContent& del, void* ctx, int* errs)
{
    return simpleUpdateFiles(BackupContent(), del, ctx, errs);
}

int ApplBackupContent::updateFiles(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                                   int* errs)
{
    return sendUpdate(*this, type, add, del, ctx, errs);
}
int ApplBackupContent::simpleUpdateFiles(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                                         int* errs)
{
    return updateContent(static_cast<unsigned int>(type), add, del, false, ctx, errs);
}
int ApplBackupContent::simpleAddToFiles(int type, const BackupContent& add, void* ctx, int* errs)
{
    return simpleUpdateFiles(type, add, BackupContent(), ctx, errs);
}
int ApplBackupContent::simpleRemoveFromFiles(int type, const BackupContent& del, void* ctx, int* errs)
{
    return simpleUpdateFiles(type, BackupContent(), del, ctx, errs);
}

int ApplBackupContent::updateFilters(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                                     int* errs)
{
    return sendUpdate(*this, type, add, del, ctx, errs);
}
int ApplBackupContent::simpleUpdateFilters(int type, const BackupContent& add, const BackupContent& del,
                                           void* ctx, int* errs)
{
    return updateContent(static_cast<unsigned int>(type), add, del, false, ctx, errs);
}
int ApplBackupContent::simpleAddToFilters(int type, const BackupContent& add, void* ctx, int* errs)
{
    return simpleUpdateFilters(type, add, BackupContent(), ctx, errs);
}
int ApplBackupContent::simpleRemoveFromFilters(int type, const BackupContent& del, void* ctx, int* errs)
{
    return simpleUpdateFilters(type, BackupContent(), del, ctx, errs);
}

int ApplBackupContent::updateSymbolicLinkContent(const BackupContent& add, void* ctx, int* errs)
{
    return updateContent(YK_CONTENT_TYPE_SYMBOLIC_LINK, add, BackupContent(), true, ctx, errs);
}
int ApplBackupContent::simpleUpdateSymbolicLinkContent(const BackupContent& add, const BackupContent& del,
                                                       void* ctx, int* errs)
{
    return updateContent(YK_CONTENT_TYPE_SYMBOLIC_LINK, add, del, false, ctx, errs);
}
