// Backup content: the item lists of an entity's content types, the content
// cache that content-bearing entities (instances, content-bearing subclients)
// carry, and the comparisons between two lists.
//
// An item is a text: a path, a filter pattern, a name, or a serialised XML
// item. Items come from outside (users, agents, the back end) and are kept
// exactly as given: separators, control characters, empty and very long
// texts, NUL bytes alike. An item holding a NUL byte cannot be stored: every
// content write refuses a list holding one with YK_INVALID_DATA before
// anything reaches the back end (the whole write: nothing of it is stored).
//
// Comparisons of two lists (which items of the first the second lacks, which
// both hold, which the second holds only in another letter case) index the
// second list in a hash set once, so comparing lists of N and M items costs
// O(N + M) rather than O(N * M). Results keep the order of the first list.
// A BackupContent keeps its item pointers in an array beside the list as
// well, so that comparing large lists reads the items without walking the
// list's nodes.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "AppMgr/appMgrStructDefines.h"

// ---- Constants of the content model ------------------------------------
constexpr int YK_CONTENT_MIN_INDEX = 0;   // first content type
constexpr int YK_CONTENT_MAX_INDEX = 24;  // last content type
constexpr int YK_CONTENT_TYPE_COUNT = YK_CONTENT_MAX_INDEX - YK_CONTENT_MIN_INDEX + 1;
constexpr int YK_MIN_BACKUP_FILTERS = 2;
constexpr int YK_MAX_BACKUP_FILTERS = 6;
constexpr int YK_NUMOF_BACKUP_FILTERS = 5;
constexpr int YK_EXCHANGE_EXCL_FILTERS = 5;
constexpr int YK_LOTUSNOTES_EXCL_FILTERS = 5;
constexpr char YK_DEFAULT_FILTERS_SEPARATOR = ';';
constexpr char YK_ALTERNATE_PATH_DELIMITER = 0x15;       // path, then its alternate path
constexpr char YK_APPMAN_COMPOUND_CONTENT_DELIM = 0x15;  // leading field, then the rest
constexpr int YK_MAX_SAN_CONTENT_COMPONENTS = 4;
constexpr int YK_SAN_CONTENT_FILENAME_POS = 0;
constexpr int YK_SAN_CONTENT_WWN_POS = 1;
constexpr int YK_SAN_CONTENT_LUN_POS = 2;
constexpr int YK_SAN_CONTENT_USE_DEFAULT_POS = 3;

// Content types with a fixed use in this library.
constexpr int YK_CONTENT_TYPE_FILES = 1;          // the entity's content paths
constexpr int YK_CONTENT_TYPE_FILTERS_APPENDED = 13;  // appended to reads of type 3
constexpr int YK_CONTENT_TYPE_SYMBOLIC_LINK = 15;
constexpr int YK_CONTENT_TYPE_XML_FIRST = 21;     // 21 to 23: serialised XML items,
constexpr int YK_CONTENT_TYPE_XML_LAST = 23;      // compared by their item key

inline bool ykIsContentType(long type) { return type >= YK_CONTENT_MIN_INDEX && type <= YK_CONTENT_MAX_INDEX; }
inline bool ykIsXmlContentType(long type)
{
    return type >= YK_CONTENT_TYPE_XML_FIRST && type <= YK_CONTENT_TYPE_XML_LAST;
}

// True when two texts are equal without regard to ASCII letter case
// (strcasecmp; the comparison stops at the first NUL).
struct CompareStrFunctor {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return strcasecmp(a.c_str(), b.c_str()) == 0;
    }
};

// Predicate: does an element text match the search text? Case-sensitive:
// same length, same bytes; otherwise Compare decides. Keeps a reference to
// the search text, which must outlive the predicate.
template <class T, class Compare>
class SearchListOfT {
public:
    SearchListOfT(T& text, bool caseSensitive) : text_(text), caseSensitive_(caseSensitive) {}
    bool operator()(T* element) const
    {
        if (element == nullptr) return false;
        return caseSensitive_ ? *element == text_ : Compare()(text_, *element);
    }

private:
    T& text_;
    bool caseSensitive_;
};
using SearchContentItem = SearchListOfT<const std::string, CompareStrFunctor>;

// What an add or remove form asked for, carried by the list it hands its
// update sibling (defined with the write forms).
struct ContentFormChanges;

// The items of one content type, in insertion order. Every item is a fresh
// copy owned by the list (the whole text, NUL bytes included); duplicates are
// kept. The item pointers handed out stay owned by the list and valid until
// the item is removed or the list is cleaned up, assigned to or destroyed;
// items are not changed through them. The list of pointers is also the form
// the back ends receive.
class BackupContent {
public:
    using ItemList = std::list<std::string*>;
    using const_iterator = ItemList::const_iterator;

    BackupContent() = default;
    BackupContent(const BackupContent& other);
    virtual ~BackupContent();
    // Self-assignment changes nothing.
    BackupContent& operator=(const BackupContent& other);
    // Appends copies of the right operand's items to this list and returns
    // this list (the left operand grows). L + L doubles L: [a, b] gives
    // [a, b, a, b].
    BackupContent& operator+(const BackupContent& other);

    void addToContent(const std::string& text);
    // Removes the first item matching text (SearchContentItem); no match: no change.
    void delFromContent(const std::string& text, bool caseSensitive);
    // addToContent of each text in [first, last) (which may lie in this list).
    void insertAtEnd(const_iterator first, const_iterator last);
    void cleanUpContent();

    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const ItemList& getList() const { return items_; }
    std::size_t size() const { return items_.size(); }
    // Whether an item holds a NUL byte (the list cannot be stored).
    bool holdsNul() const { return nulItems_ != 0; }

private:
    friend class ApplBackupContent;  // its comparisons read the items from flat_

    // Every change of the items drops the form's changes: a list changed
    // after the form handed it over is sent as what it then holds.
    void changed() { form_.reset(); }

    void appendCopies(const_iterator first, std::size_t count);
    // Appends an item this list now owns.
    void adopt(std::string* item);

    ItemList items_;
    // The pointers of items_ again, in the same order: the comparisons of
    // two lists read them from here rather than walking the list node by
    // node, which at large sizes costs a cache miss per item.
    std::vector<std::string*> flat_;
    // How many items hold a NUL byte.
    std::size_t nulItems_ = 0;
    // Set on the complete list an add or remove form hands its update
    // sibling: the changes that very call asked for, and what tells that
    // call apart (entity, type, the items as handed over, whether they were
    // sent). Copies and assignments carry it along with the items, so a
    // list passed on (to another object of the entity, thread or a later
    // worker) still tells the update what it is; no other list, however
    // alike, has it. Only the first send of the list, unchanged, to that
    // entity and type takes the changes (ApplBackupContent::sendFormChanges).
    std::shared_ptr<const ContentFormChanges> form_;
};

// ---- Comparisons of two lists of item pointers ---------------------------
// Each appends to `out` (never emptied first) pointers borrowed from the
// first list, in its order. Matching is that of SearchContentItem.

// Items of the first list that match no item of the second.
void getDifference(const BackupContent::ItemList& first, const BackupContent::ItemList& second,
                   BackupContent::ItemList& out, bool caseSensitive);
// Items of the first list that match at least one item of the second.
void getIntersection(const BackupContent::ItemList& first, const BackupContent::ItemList& second,
                     BackupContent::ItemList& out, bool caseSensitive);
// Items of the first list that the second holds only in another letter case:
// a case-insensitive match exists but no exact twin.
void getCaseDifference(const BackupContent::ItemList& first, const BackupContent::ItemList& second,
                       BackupContent::ItemList& out);

// The content cache of one entity: one BackupContent per content type 0 to
// 24, a loaded flag and a case flag (false: items match without regard to
// case). It loads and stores nothing itself: reads ask the owner's
// initContent to fill the lists, writes go to the owner's updateContent.
// The back end hands loaded items to the owner's ContentCallBack, which puts
// them here with addToContentCache.
//
// Write forms: updateX sends the complete new list of a type (full update);
// simpleX sends additions and deletions as given. addToX and removeFromX
// hand their updateX sibling (so an owner's override serves them) the
// complete list after the change, and that list (and every copy of it)
// carries the changes the call asked for: the first send of it, unchanged,
// by the base updateX or the owner's full updateContent of that type on any
// object of the same entity, on any thread and however late, sends only
// those changes, as a plain update: the items to add as given, for each
// item to remove the loaded item it matches by the cache's case rule (or
// the item itself). What other objects, threads or processes stored or
// removed since stays. Any other send (a list changed, even in place, a
// second send, another entity or type), and any other list, however alike,
// is sent as what its caller asked for: a full update.
class ApplBackupContent {
public:
    ApplBackupContent();
    ApplBackupContent(const ApplBackupContent& other);

    // ---- Virtual operations, in slot order ------------------------------
    virtual const std::vector<BackupContent*>& accessContentCache() const { return cache_; }
    virtual ~ApplBackupContent();
    virtual ApplBackupContent& operator=(const ApplBackupContent& other);
    // Empties the list of type (types outside 0..24: nothing).
    virtual void clearContentCache(int type);

    // list := copy of the cached content paths (type 1); loads once.
    virtual int getFiles(BackupContent& list, void* ctx, bool loadFlagB = false);
    virtual int getRawFiles(BackupContent& list, void* ctx);
    virtual int addToFiles(const BackupContent& add, void* ctx, int* errs = nullptr);
    virtual int removeFromFiles(const BackupContent& del, void* ctx, int* errs = nullptr);
    virtual int updateFiles(const BackupContent& add, const BackupContent& del, void* ctx,
                            int* errs = nullptr);
    virtual int simpleAddToFiles(const BackupContent& add, void* ctx, int* errs = nullptr);
    virtual int simpleRemoveFromFiles(const BackupContent& del, void* ctx, int* errs = nullptr);
    virtual int simpleUpdateFiles(const BackupContent& add, const BackupContent& del, void* ctx,
                                  int* errs = nullptr);
    // Typed forms. Reads of a type outside 0..24: YK_BAD_CONTENT_TYPE.
    virtual int getFiles(int type, BackupContent& list, void* ctx);
    virtual int addToFiles(int type, const BackupContent& add, void* ctx, int* errs = nullptr);
    virtual int removeFromFiles(int type, const BackupContent& del, void* ctx, int* errs = nullptr);
    virtual int updateFiles(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                            int* errs = nullptr);
    virtual int simpleAddToFiles(int type, const BackupContent& add, void* ctx, int* errs = nullptr);
    virtual int simpleRemoveFromFiles(int type, const BackupContent& del, void* ctx,
                                      int* errs = nullptr);
    virtual int simpleUpdateFiles(int type, const BackupContent& add, const BackupContent& del,
                                  void* ctx, int* errs = nullptr);
    // loadFlagA false forces a reload; with type 3 and appendFlag the items
    // of list 13 follow those of list 3.
    virtual int getFilters(int type, BackupContent& filters, void* ctx, bool appendFlag = false,
                           bool loadFlagA = true, bool loadFlagB = false);
    virtual int addToFilters(int type, const BackupContent& add, void* ctx, int* errs = nullptr);
    virtual int removeFromFilters(int type, const BackupContent& del, void* ctx, int* errs = nullptr);
    virtual int updateFilters(int type, const BackupContent& add, const BackupContent& del, void* ctx,
                              int* errs = nullptr);
    virtual int simpleAddToFilters(int type, const BackupContent& add, void* ctx, int* errs = nullptr);
    virtual int simpleRemoveFromFilters(int type, const BackupContent& del, void* ctx,
                                        int* errs = nullptr);
    virtual int simpleUpdateFilters(int type, const BackupContent& add, const BackupContent& del,
                                    void* ctx, int* errs = nullptr);

    // Supplied by the owner: send the additions and deletions of one type
    // (full: add is the complete new content of the type), and load every
    // list once (return 0 at once when loaded).
    virtual int updateContent(unsigned int type, const BackupContent& add, const BackupContent& del,
                              bool full, void* ctx, int* errs) = 0;
    virtual int initContent(void* ctx, bool loadFlagA, bool loadFlagB) = 0;

    virtual int getSymbolicLinkContent(BackupContent& list, void* ctx);
    virtual int updateSymbolicLinkContent(const BackupContent& add, void* ctx, int* errs = nullptr);
    virtual int simpleUpdateSymbolicLinkContent(const BackupContent& add, const BackupContent& del,
                                                void* ctx, int* errs = nullptr);

    // ---- Cache maintenance (no back end) ----------------------------------
    void initContentVector();
    void cleanUpBackupContent(BackupContent& list) { list.cleanUpContent(); }
    // Types outside 0..24 are ignored; each returns 0.
    int addToContentCache(int type, const std::string& text);
    int delFromContentCache(int type, const std::string& text);
    // Appends add, then removes the first match of each item of del.
    int updateContentCache(int type, const BackupContent& add, const BackupContent& del);
    // Loads the content, then makes list target a copy of list source. A
    // failed load is returned; a type outside 0..24: YK_BAD_CONTENT_TYPE.
    int copyContent(int targetType, int sourceType, void* ctx);

    bool isContentInitialized() const { return contentLoaded_; }
    void setContentInitialized() { contentLoaded_ = true; }
    void resetContentInitialized() { contentLoaded_ = false; }
    bool isContentCaseSensitive() const { return caseSensitive_; }
    void setContentCaseSensitive() { caseSensitive_ = true; }
    void setContentCaseInsensitive() { caseSensitive_ = false; }

    // ---- Comparisons (use no state of the cache) --------------------------
    static void getContentDifference(const BackupContent& first, const BackupContent& second,
                                     BackupContent::ItemList& out, bool caseSensitive);
    static void getCommonContent(const BackupContent& first, const BackupContent& second,
                                 BackupContent::ItemList& out, bool caseSensitive);
    static void getCaseContentDifference(const BackupContent& first, const BackupContent& second,
                                         BackupContent::ItemList& out);
    // Items are ZARiz::SharePointItem messages compared by their item key. An
    // item that does not parse has no key and matches nothing (it is logged).
    static void getXMLContentDifference(const BackupContent& first, const BackupContent& second,
                                        BackupContent::ItemList& out, bool caseSensitive);
    static void getXMLCaseContentDifference(const BackupContent& first, const BackupContent& second,
                                            BackupContent::ItemList& out);
    // The key of one XML item; false when the text does not parse.
    static bool getXMLItemKey(const std::string& item, std::string& key);

private:
    int readList(int type, BackupContent& list, void* ctx);
    // Loads the content, then makes `result` the items an add (`add`) or
    // remove (`del`) form of type sends.
    int resultingList(int type, const BackupContent* add, const BackupContent* del,
                      BackupContent& result, void* ctx);
    template <class Update>
    int sendResulting(int type, const BackupContent* add, const BackupContent* del, void* ctx, int* errs,
                      Update update);
    // What the base update siblings send: the changes of the form whose
    // call `add` belongs to (sendFormChanges), else the lists as given, as
    // a full update.
    int sendUpdate(int type, const BackupContent& add, const BackupContent& del, void* ctx, int* errs);
    // Whether the form record names this object's entity (an instance or a
    // subclient, by its id), or, for an object naming no stored entity,
    // this very object while the form runs.
    bool isEntityOf(const ContentFormChanges& form) const;

protected:
    // Decides whether a full update of `add` (beside `del`) of type is the
    // send of an add or remove form's call: `add` is the list that form
    // handed over, holding exactly the items it made (same texts, order and
    // count), `del` is empty, the type is the form's, this object is of the
    // form's entity (another object of it will do; an object naming no
    // stored entity matches only itself, while the form runs), and no send
    // of that call's changes came first (one that failed does not count).
    // If so, sends the plain update the form asked for through `plain`,
    // puts its status in `status` and returns true; otherwise sends nothing
    // and returns false: the caller sends the full update it was asked for.
    // Of two threads sending copies of one form's list at once, one only
    // sends the form's changes. The base update siblings and the owners'
    // updateContent (for an override that hands the list straight to a
    // full update) decide here.
    using PlainUpdate = std::function<int(const BackupContent& add, const BackupContent& del)>;
    bool sendFormChanges(unsigned int type, const BackupContent& add, const BackupContent& del,
                         const PlainUpdate& plain, int& status);

private:
    bool caseSensitive_;
    bool contentLoaded_;
    std::vector<BackupContent*> cache_;
};
