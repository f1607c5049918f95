// The write forms of the content cache: full and plain updates, and the add
// and remove forms, which send only the changes asked for.
#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "AppMgr/Content.h"
#include "AppMgr/Instance.h"
#include "AppMgr/SubclientConf.h"

// What an add or remove form asked for: the items to add or those to
// delete, the other list empty. The form's complete list carries it (and
// every copy of that list does), so whichever update receives that list,
// on whatever object or thread and however late, knows the call it belongs
// to; a list that only looks the same carries nothing. The rest tells that
// call apart from any other use of the list or its copies: the entity and
// type the form wrote, the items the list held when the form handed it
// over, and whether a send of the changes was made.
struct ContentFormChanges {
    BackupContent add;
    BackupContent del;
    unsigned int type = 0;
    // The entity, as its owner names it to the back end; for an owner that
    // names no stored entity, the object itself, only while the form runs
    // (afterwards its address may be another object's).
    bool named = false;
    AppMgrLibInterfaceType kind = UnknownInterfaceType;
    unsigned long id = 0;
    const ApplBackupContent* maker = nullptr;
    mutable std::atomic<bool> running{true};
    // The complete list's items as handed over.
    std::vector<std::string> handed;
    // Taken by the send of the changes; given back when that send failed.
    mutable std::atomic<bool> claimed{false};
};

namespace {

// The stored entity whose content an object holds, as its owner names it
// to the back end: an instance or a subclient, by its id. An id of 0 names
// no stored entity yet. (Found by the object's class, so that the owners'
// tables of virtual operations stay as they are.)
bool storedEntityOf(const ApplBackupContent& object, AppMgrLibInterfaceType& kind, unsigned long& id)
{
    if (const auto* instance = dynamic_cast<const Instance*>(&object)) {
        kind = InstInterfaceType;
        id = instance->getInstanceId();
    } else if (const auto* subclient = dynamic_cast<const SubclientConf*>(&object)) {
        kind = SCInterfaceType;
        id = subclient->getSubclientId();
    } else {
        return false;
    }
    return id != 0;
}

}  // namespace

bool ApplBackupContent::isEntityOf(const ContentFormChanges& form) const
{
    AppMgrLibInterfaceType kind = UnknownInterfaceType;
    unsigned long id = 0;
    const bool named = storedEntityOf(*this, kind, id);
    if (form.named) return named && kind == form.kind && id == form.id;
    return !named && form.maker == this && form.running.load();
}

bool ApplBackupContent::sendFormChanges(unsigned int type, const BackupContent& add, const BackupContent& del,
                                        const PlainUpdate& plain, int& status)
{
    // A copy of the pointer: the record lives on while this send runs.
    const std::shared_ptr<const ContentFormChanges> form = add.form_;
    if (form == nullptr || del.size() != 0 || form->type != type || !isEntityOf(*form)) return false;
    // The items as handed over, byte for byte: an edit through an item
    // pointer changes no form_, so it is seen here.
    if (add.flat_.size() != form->handed.size()) return false;
    for (std::size_t i = 0; i < form->handed.size(); ++i)
        if (add.flat_[i] == nullptr || *add.flat_[i] != form->handed[i]) return false;
    bool expected = false;
    if (!form->claimed.compare_exchange_strong(expected, true)) return false;
    status = plain(form->add, form->del);
    if (status != 0) form->claimed.store(false);  // not sent: a retry may send the changes
    return true;
}

int ApplBackupContent::sendUpdate(int type, const BackupContent& add, const BackupContent& del, void* ctx, int* errs)
{
    const unsigned int t = static_cast<unsigned int>(type);
    int status = 0;
    if (sendFormChanges(t, add, del,
                        [&](const BackupContent& a, const BackupContent& d) {
                            return updateContent(t, a, d, false, ctx, errs);
                        },
                        status))
        return status;
    return updateContent(t, add, del, true, ctx, errs);
}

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
    form->type = static_cast<unsigned int>(type);
    form->named = storedEntityOf(*this, form->kind, form->id);
    form->maker = this;
    form->handed.reserve(complete.size());
    for (const std::string* item : complete) form->handed.push_back(*item);
    complete.form_ = form;
    // The form runs until its update sibling returns, also when it throws.
    struct Ends {
        const ContentFormChanges& form;
        ~Ends() { form.running.store(false); }
    } ends{*form};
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
    return sendUpdate(YK_CONTENT_TYPE_FILES, add, del, ctx, errs);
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
    return sendUpdate(type, add, del, ctx, errs);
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
    return sendUpdate(type, add, del, ctx, errs);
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
