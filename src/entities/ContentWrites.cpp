// The write forms of the content cache: full and plain updates, and the add
// and remove forms, which send only the changes asked for.
#include <list>
#include <string>

#include "AppMgr/Content.h"

namespace {

// An add or remove form reaches its update sibling through the table with
// only the items to add or to remove. This marks, for the calling thread,
// the object and content type whose next update sibling call is such a
// call: the sibling then hands the items to the owner as a plain update
// (full false) instead of as the complete new list of the type.
struct ChangesOnlyMark {
    const ApplBackupContent* owner;
    int type;
};
thread_local ChangesOnlyMark tChangesOnly{nullptr, 0};

// Whether the update sibling of owner for type sends the complete new list
// (true) or the changes an add or remove form marked (false). A mark serves
// one call.
bool sendsCompleteList(const ApplBackupContent* owner, int type)
{
    if (tChangesOnly.owner != owner || tChangesOnly.type != type) return true;
    tChangesOnly.owner = nullptr;
    return false;
}

// The mark for the length of one add or remove form; an override of the
// update sibling that answers without reaching it leaves no mark behind.
class ChangesOnly {
public:
    ChangesOnly(const ApplBackupContent* owner, int type) : saved_(tChangesOnly) { tChangesOnly = {owner, type}; }
    ~ChangesOnly() { tChangesOnly = saved_; }
    ChangesOnly(const ChangesOnly&) = delete;
    ChangesOnly& operator=(const ChangesOnly&) = delete;

private:
    ChangesOnlyMark saved_;
};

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

// The add and remove forms send only the changes the caller asked for,
// through their update sibling (reached through the table, so an owner's
// override serves them too), marked so that the sibling hands them to the
// owner as a plain update. Items holding a NUL byte go as given to the
// owner's updateContent, which refuses them (its status and text) before
// any load.
template <class Update>
int ApplBackupContent::sendResulting(int type, const BackupContent* add, const BackupContent* del, void* ctx,
                                     int* errs, Update update)
{
    const BackupContent none;
    const BackupContent& adds = add != nullptr ? *add : none;
    const BackupContent& dels = del != nullptr ? *del : none;
    if (ykIsContentType(type) && (adds.holdsNul() || dels.holdsNul()))
        return updateContent(type, adds, dels, false, ctx, errs);
    BackupContent changes;
    int status = resultingList(type, add, del, changes, ctx);
    if (status != 0) return status;
    const ChangesOnly mark(this, type);
    return add != nullptr ? update(changes, none) : update(none, changes);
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
    return updateContent(YK_CONTENT_TYPE_FILES, add, del, sendsCompleteList(this, YK_CONTENT_TYPE_FILES), ctx, errs);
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
    return updateContent(static_cast<unsigned int>(type), add, del, sendsCompleteList(this, type), ctx, errs);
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
    return updateContent(static_cast<unsigned int>(type), add, del, sendsCompleteList(this, type), ctx, errs);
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
