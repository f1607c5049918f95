// The write forms of the content cache: full and plain updates, and the add
// and remove forms, which send only the changes asked for.
#include <list>
#include <memory>
#include <string>

#include "AppMgr/Content.h"

// What an add or remove form asked for: the items to add or those to
// delete, the other list empty. The form's complete list carries it (and
// every copy of that list does), so whichever update receives that list,
// on whatever object or thread and however late, knows the call it belongs
// to; a list that only looks the same carries nothing.
struct ContentFormChanges {
    BackupContent add;
    BackupContent del;
};

bool ApplBackupContent::formChangesOf(const BackupContent& add, const BackupContent& del,
                                      const BackupContent*& formAdd, const BackupContent*& formDel)
{
    if (add.form_ == nullptr || del.size() != 0) return false;
    formAdd = &add.form_->add;
    formDel = &add.form_->del;
    return true;
}

namespace {

// What a base update sibling sends: the changes of the form whose list it
// received, as a plain update, or else the lists as given, as a full update.
using FormChangesOf = bool (*)(const BackupContent&, const BackupContent&, const BackupContent*&,
                               const BackupContent*&);
int sendUpdate(ApplBackupContent& owner, int type, const BackupContent& add, const BackupContent& del, void* ctx,
               int* errs, FormChangesOf formChangesOf)
{
    const unsigned int t = static_cast<unsigned int>(type);
    const BackupContent* formAdd = nullptr;
    const BackupContent* formDel = nullptr;
    if (formChangesOf(add, del, formAdd, formDel)) return owner.updateContent(t, *formAdd, *formDel, false, ctx, errs);
    return owner.updateContent(t, add, del, true, ctx, errs);
}

}  // namespace

int ApplBackupContent::resultingList(int type, const BackupContent* add, const BackupContent* del,
                                     BackupContent& result, void* ctx)
{
    if (!ykIsContentType(type)) return YK_BAD_CONTENT_TYPE;
    int status = initContent(ctx, true, false);
    if (status != 0) return status;
    if (add != nullptr) {
        result = *add;
        result.form_.reset();  // the caller's items, whatever list they came in
    }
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
// they hand their update sibling the complete resulting list, which carries
// those changes (ContentFormChanges above). Items holding a NUL byte go as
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
    auto form = std::make_shared<ContentFormChanges>();
    int status = resultingList(type, add, del, add != nullptr ? form->add : form->del, ctx);
    if (status != 0) return status;
    // The loaded list with the changes made: each removal names the loaded
    // item it takes (or one that matches none).
    BackupContent complete(*cache_[type]);
    if (add != nullptr)
        complete.insertAtEnd(form->add.begin(), form->add.end());
    else
        for (const std::string* item : form->del) complete.delFromContent(*item, caseSensitive_);
    complete.form_ = std::move(form);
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
    return sendUpdate(*this, YK_CONTENT_TYPE_FILES, add, del, ctx, errs, formChangesOf);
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
    return sendUpdate(*this, type, add, del, ctx, errs, formChangesOf);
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
    return sendUpdate(*this, type, add, del, ctx, errs, formChangesOf);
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
