// Backup content lists, the content cache and list comparisons.
#include "AppMgr/Content.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "AppMgr/Properties.h"

#include "EvDebug.h"
#include "QMMessageBase.h"
#include "XMLDecoder.h"

// One SharePoint item of the XML content types.
QM_MESSAGE_CLASS(ZARiz, SharePointItem, 13, 711, 233964484)

namespace {

// Field of ZARiz::SharePointItem that identifies an item.
constexpr int kItemKeyIndex = 8;
constexpr int kItemKeyPosition = 26;
constexpr std::uint32_t kItemKeyOwnerTag = 233964484;
constexpr std::uint32_t kItemKeyFieldTag = 13379646;

using ItemList = BackupContent::ItemList;

// The C-string form of a text (what strcmp and strcasecmp compare).
std::string_view cText(const std::string& s) { return std::string_view(s.c_str()); }

// A set of texts in one flat open-addressing table, under one matching rule:
// byte for byte, or without regard to ASCII letter case (folded). Each text
// is hashed once; a probe looks at another text only where the hashes agree.
// The views point into the texts, which must outlive the table. Batches are
// inserted and probed with the slots of later texts fetched ahead: at large
// sizes the table is far bigger than the caches.
class TextTable {
public:
    explicit TextTable(bool folded) : folded_(folded) {}

    std::size_t hash(std::string_view text) const
    {
        return folded_ ? PropNameHash()(text) : std::hash<std::string_view>()(text);
    }

    // Adds the texts (a text already held is kept once).
    void addAll(const std::vector<std::string_view>& texts)
    {
        std::vector<std::size_t> hashes = hashesOf(texts);
        reserve(used_ + texts.size());
        const std::size_t n = texts.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) prefetch(hashes[i + kAhead]);
            insert(hashes[i], texts[i]);
        }
    }

    // fn(i, held) for each text, in order; a text with a null view is not
    // held.
    template <class Fn>
    void probeAll(const std::vector<std::string_view>& texts, Fn&& fn) const
    {
        std::vector<std::size_t> hashes = hashesOf(texts);
        const std::size_t n = texts.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Two stages ahead: the slot, then the text it holds, which
            // the comparison reads when the hashes agree.
            if (i + 2 * kAhead < n) prefetch(hashes[i + 2 * kAhead]);
            if (i + kAhead < n && !slots_.empty()) {
                const Slot& slot = slots_[hashes[i + kAhead] & (slots_.size() - 1)];
                if (slot.data != nullptr && slot.hash == hashes[i + kAhead]) __builtin_prefetch(slot.data);
            }
            fn(i, texts[i].data() != nullptr && contains(hashes[i], texts[i]));
        }
    }

    bool matches(std::string_view text) const { return contains(hash(text), text); }

private:
    static constexpr std::size_t kAhead = 8;

    struct Slot {
        std::size_t hash;
        const char* data;  // null: free
        std::size_t size;
    };

    std::vector<std::size_t> hashesOf(const std::vector<std::string_view>& texts) const
    {
        std::vector<std::size_t> hashes;
        const std::size_t n = texts.size();
        hashes.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(texts[i + kAhead].data());
            hashes.push_back(texts[i].data() != nullptr ? hash(texts[i]) : 0);
        }
        return hashes;
    }

    bool same(std::string_view a, std::string_view b) const { return folded_ ? PropNameEqual()(a, b) : a == b; }

    void prefetch(std::size_t hash) const
    {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }

    // Room for n texts with the table at most half full.
    void reserve(std::size_t n)
    {
        std::size_t capacity = slots_.empty() ? 16 : slots_.size();
        while (capacity < 2 * n) capacity *= 2;
        if (capacity == slots_.size()) return;
        std::vector<Slot> old(capacity, Slot{0, nullptr, 0});
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.data != nullptr) place(slot);
    }

    // False when the table already holds the text.
    bool place(const Slot& entry)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = entry.hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.data == nullptr) {
                slot = entry;
                return true;
            }
            if (slot.hash == entry.hash && same({slot.data, slot.size}, {entry.data, entry.size})) return false;
        }
    }

    void insert(std::size_t hash, std::string_view text)
    {
        if (text.data() != nullptr && place(Slot{hash, text.data(), text.size()})) ++used_;
    }

    bool contains(std::size_t hash, std::string_view text) const
    {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.data == nullptr) return false;
            if (slot.hash == hash && same({slot.data, slot.size}, text)) return true;
        }
    }

    bool folded_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// The texts of a list as a set under one matching rule: case-sensitive, the
// whole text; otherwise its C-string form without regard to case.
class TextIndex {
public:
    explicit TextIndex(bool caseSensitive) : caseSensitive_(caseSensitive), table_(!caseSensitive) {}

    std::string_view keyOf(const std::string& text) const
    {
        return caseSensitive_ ? std::string_view(text) : cText(text);
    }
    void addAll(const std::vector<std::string_view>& keys) { table_.addAll(keys); }
    template <class Fn>
    void probeAll(const std::vector<std::string_view>& keys, Fn&& fn) const
    {
        table_.probeAll(keys, std::forward<Fn>(fn));
    }

private:
    bool caseSensitive_;
    TextTable table_;
};

// The keys of the non-null items of a list, in list order, with the items.
// The items are gathered first, so that their strings and texts can be
// fetched ahead instead of one after the other.
void keysOf(const ItemList& list, const TextIndex& index, std::vector<std::string_view>& keys,
            std::vector<std::string*>& items)
{
    items.reserve(list.size());
    for (std::string* item : list)
        if (item != nullptr) items.push_back(item);
    constexpr std::size_t ahead = 8;
    const std::size_t n = items.size();
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * ahead < n) __builtin_prefetch(items[i + 2 * ahead]);
        if (i + ahead < n) __builtin_prefetch(items[i + ahead]->data());
        keys.push_back(index.keyOf(*items[i]));
    }
}

TextIndex indexOf(const ItemList& list, bool caseSensitive)
{
    TextIndex index(caseSensitive);
    std::vector<std::string_view> keys;
    std::vector<std::string*> items;
    keysOf(list, index, keys, items);
    index.addAll(keys);
    return index;
}

// Items of first whose presence in the index equals wantMatch.
void selectByMatch(const ItemList& first, const TextIndex& index, bool wantMatch, ItemList& out)
{
    std::vector<std::string_view> keys;
    std::vector<std::string*> items;
    keysOf(first, index, keys, items);
    index.probeAll(keys, [&](std::size_t i, bool held) {
        if (held == wantMatch) out.push_back(items[i]);
    });
}

// Items of first that second holds in another letter case but not exactly
// (C-string forms, as strcmp and strcasecmp see them). firstKeys holds the
// key of each non-null item of first, a null view for none (matches
// nothing).
void selectCaseVariants(const ItemList& first, const std::vector<std::string_view>& firstKeys,
                        const std::vector<const std::string*>& secondTexts, ItemList& out)
{
    std::vector<std::string_view> secondKeys;
    secondKeys.reserve(secondTexts.size());
    for (const std::string* text : secondTexts) secondKeys.push_back(cText(*text));
    TextTable folded(true), exact(false);
    folded.addAll(secondKeys);
    exact.addAll(secondKeys);
    std::vector<char> variant(firstKeys.size(), 0);
    folded.probeAll(firstKeys, [&](std::size_t i, bool held) { variant[i] = held; });
    exact.probeAll(firstKeys, [&](std::size_t i, bool held) {
        if (held) variant[i] = 0;
    });
    std::size_t i = 0;
    for (std::string* item : first) {
        if (item == nullptr) continue;
        if (variant[i++]) out.push_back(item);
    }
}

// Keys of the XML items of a list, in list order (null items skipped). An
// item that does not parse gets no key (a null view) and is logged.
struct XmlKeys {
    std::vector<std::string> texts;
    std::vector<bool> parsed;
};

XmlKeys xmlKeysOf(const ItemList& list, XMLDecoder& decoder, EvDebug& log, const char* op)
{
    XmlKeys keys;
    keys.texts.reserve(list.size());
    keys.parsed.reserve(list.size());
    for (const std::string* item : list) {
        if (item == nullptr) continue;
        ZARiz::SharePointItem message;
        std::string text(*item);
        if (decoder.unSerialize(message, text, nullptr) != 0) {
            log.Error(op, "Error : Failed to unserialize ZARiz::SharePointItem. Input XML [%s].", text.c_str());
            keys.texts.emplace_back();
            keys.parsed.push_back(false);
            continue;
        }
        keys.texts.push_back(message.getstringByRef(kItemKeyIndex, kItemKeyPosition, kItemKeyOwnerTag,
                                                      kItemKeyFieldTag));
        keys.parsed.push_back(true);
    }
    return keys;
}

void initDecoder(XMLDecoder& decoder, EvDebug& log, const char* op)
{
    if (decoder.initialize() != 0) log.Error(op, "Error : Failed to initialize XML decoder object.");
}

}  // namespace

// ---------------------------------------------------------------- BackupContent

BackupContent::BackupContent(const BackupContent& other) { appendCopies(other.begin(), other.size()); }

BackupContent::~BackupContent() { cleanUpContent(); }

BackupContent& BackupContent::operator=(const BackupContent& other)
{
    if (this == &other) return *this;
    cleanUpContent();
    appendCopies(other.begin(), other.size());
    return *this;
}

BackupContent& BackupContent::operator+(const BackupContent& other)
{
    // Counted, so that appending a list to itself copies its items once.
    appendCopies(other.begin(), other.size());
    return *this;
}

void BackupContent::addToContent(const std::string& text) { items_.push_back(new std::string(text.c_str())); }

void BackupContent::delFromContent(const std::string& text, bool caseSensitive)
{
    SearchContentItem match(text, caseSensitive);
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (match(*it)) {
            std::string* item = *it;
            items_.erase(it);
            delete item;
            return;
        }
    }
}

void BackupContent::insertAtEnd(const_iterator first, const_iterator last)
{
    appendCopies(first, static_cast<std::size_t>(std::distance(first, last)));
}

void BackupContent::appendCopies(const_iterator first, std::size_t count)
{
    // List iterators stay valid while items are appended, so the range may
    // lie in this very list.
    for (std::size_t i = 0; i < count; ++i, ++first) {
        const std::string* item = *first;
        items_.push_back(new std::string(item != nullptr ? item->c_str() : ""));
    }
}

void BackupContent::cleanUpContent()
{
    for (std::string*& item : items_) {
        delete item;
        item = nullptr;
    }
    items_.clear();
}

// ---------------------------------------------------------------- comparisons

void getDifference(const ItemList& first, const ItemList& second, ItemList& out, bool caseSensitive)
{
    selectByMatch(first, indexOf(second, caseSensitive), false, out);
}

void getIntersection(const ItemList& first, const ItemList& second, ItemList& out, bool caseSensitive)
{
    selectByMatch(first, indexOf(second, caseSensitive), true, out);
}

void getCaseDifference(const ItemList& first, const ItemList& second, ItemList& out)
{
    std::vector<std::string_view> firstKeys;
    firstKeys.reserve(first.size());
    for (const std::string* item : first)
        if (item != nullptr) firstKeys.push_back(cText(*item));
    std::vector<const std::string*> secondTexts;
    secondTexts.reserve(second.size());
    for (const std::string* item : second)
        if (item != nullptr) secondTexts.push_back(item);
    selectCaseVariants(first, firstKeys, secondTexts, out);
}

void ApplBackupContent::getContentDifference(const BackupContent& first, const BackupContent& second,
                                             ItemList& out, bool caseSensitive)
{
    getDifference(first.getList(), second.getList(), out, caseSensitive);
}

void ApplBackupContent::getCommonContent(const BackupContent& first, const BackupContent& second,
                                         ItemList& out, bool caseSensitive)
{
    getIntersection(first.getList(), second.getList(), out, caseSensitive);
}

void ApplBackupContent::getCaseContentDifference(const BackupContent& first, const BackupContent& second,
                                                 ItemList& out)
{
    getCaseDifference(first.getList(), second.getList(), out);
}

bool ApplBackupContent::getXMLItemKey(const std::string& item, std::string& key)
{
    XMLDecoder decoder;
    ZARiz::SharePointItem message;
    if (decoder.initialize() != 0 || decoder.unSerialize(message, item, nullptr) != 0) return false;
    key = message.getstringByRef(kItemKeyIndex, kItemKeyPosition, kItemKeyOwnerTag, kItemKeyFieldTag);
    return true;
}

void ApplBackupContent::getXMLContentDifference(const BackupContent& first, const BackupContent& second,
                                                ItemList& out, bool caseSensitive)
{
    static const char* const op = "ApplBackupContent::getXMLContentDifference";
    EvDebug log;
    XMLDecoder decoder;
    initDecoder(decoder, log, op);
    XmlKeys secondKeys = xmlKeysOf(second.getList(), decoder, log, op);
    TextIndex index(caseSensitive);
    std::vector<std::string_view> keys;
    keys.reserve(secondKeys.texts.size());
    for (std::size_t i = 0; i < secondKeys.texts.size(); ++i)
        if (secondKeys.parsed[i]) keys.push_back(index.keyOf(secondKeys.texts[i]));
    index.addAll(keys);
    XmlKeys firstKeys = xmlKeysOf(first.getList(), decoder, log, op);
    keys.clear();
    for (std::size_t i = 0; i < firstKeys.texts.size(); ++i)
        keys.push_back(firstKeys.parsed[i] ? index.keyOf(firstKeys.texts[i]) : std::string_view());
    std::vector<std::string*> items;
    items.reserve(keys.size());
    for (std::string* item : first.getList())
        if (item != nullptr) items.push_back(item);
    index.probeAll(keys, [&](std::size_t i, bool held) {
        if (!held) out.push_back(items[i]);
    });
}

void ApplBackupContent::getXMLCaseContentDifference(const BackupContent& first, const BackupContent& second,
                                                    ItemList& out)
{
    static const char* const op = "ApplBackupContent::getXMLCaseContentDifference";
    EvDebug log;
    XMLDecoder decoder;
    initDecoder(decoder, log, op);
    XmlKeys secondKeys = xmlKeysOf(second.getList(), decoder, log, op);
    std::vector<const std::string*> secondTexts;
    for (std::size_t i = 0; i < secondKeys.texts.size(); ++i)
        if (secondKeys.parsed[i]) secondTexts.push_back(&secondKeys.texts[i]);
    XmlKeys firstKeys = xmlKeysOf(first.getList(), decoder, log, op);
    std::vector<std::string_view> keys;
    keys.reserve(firstKeys.texts.size());
    for (std::size_t i = 0; i < firstKeys.texts.size(); ++i)
        keys.push_back(firstKeys.parsed[i] ? cText(firstKeys.texts[i]) : std::string_view());
    selectCaseVariants(first.getList(), keys, secondTexts, out);
}

// ---------------------------------------------------------------- the cache

ApplBackupContent::ApplBackupContent() : caseSensitive_(false), contentLoaded_(false) { initContentVector(); }

ApplBackupContent::ApplBackupContent(const ApplBackupContent& other)
    : caseSensitive_(other.caseSensitive_), contentLoaded_(other.contentLoaded_)
{
    initContentVector();
    const std::vector<BackupContent*>& source = other.accessContentCache();
    for (int type = YK_CONTENT_MIN_INDEX; type <= YK_CONTENT_MAX_INDEX; ++type)
        if (static_cast<std::size_t>(type) < source.size() && source[type] != nullptr) *cache_[type] = *source[type];
}

ApplBackupContent::~ApplBackupContent()
{
    for (int type = YK_CONTENT_MIN_INDEX; type <= YK_CONTENT_MAX_INDEX; ++type) {
        if (static_cast<std::size_t>(type) >= cache_.size() || cache_[type] == nullptr) {
            EvDebug log;
            log.Debug("~ApplBackupContent", "Attemtpt to delete non-existent content[%d]", type);
            continue;
        }
        // Not through the virtual clearContentCache: the owner is gone.
        cache_[type]->cleanUpContent();
        delete cache_[type];
        cache_[type] = nullptr;
    }
    cache_.clear();
}

ApplBackupContent& ApplBackupContent::operator=(const ApplBackupContent& other)
{
    if (this == &other) return *this;
    caseSensitive_ = other.caseSensitive_;
    contentLoaded_ = other.contentLoaded_;
    const std::vector<BackupContent*>& source = other.accessContentCache();
    for (int type = YK_CONTENT_MIN_INDEX; type <= YK_CONTENT_MAX_INDEX; ++type) {
        clearContentCache(type);
        if (static_cast<std::size_t>(type) < source.size() && source[type] != nullptr)
            cache_[type]->insertAtEnd(source[type]->begin(), source[type]->end());
    }
    return *this;
}

void ApplBackupContent::initContentVector()
{
    for (int type = YK_CONTENT_MIN_INDEX; type <= YK_CONTENT_MAX_INDEX; ++type) cache_.push_back(new BackupContent);
}

void ApplBackupContent::clearContentCache(int type)
{
    if (ykIsContentType(type)) cache_[type]->cleanUpContent();
}

int ApplBackupContent::addToContentCache(int type, const std::string& text)
{
    if (ykIsContentType(type)) cache_[type]->addToContent(text);
    return 0;
}

int ApplBackupContent::delFromContentCache(int type, const std::string& text)
{
    if (ykIsContentType(type)) cache_[type]->delFromContent(text, caseSensitive_);
    return 0;
}

int ApplBackupContent::updateContentCache(int type, const BackupContent& add, const BackupContent& del)
{
    for (const std::string* item : add) addToContentCache(type, *item);
    for (const std::string* item : del) delFromContentCache(type, *item);
    return 0;
}

int ApplBackupContent::copyContent(int targetType, int sourceType, void* ctx)
{
    if (!ykIsContentType(targetType) || !ykIsContentType(sourceType)) return YK_BAD_CONTENT_TYPE;
    int status = initContent(ctx, true, false);
    if (status != 0) return status;
    if (targetType == sourceType) {
        // The target is emptied before the copy, so the list ends up empty.
        clearContentCache(targetType);
        return 0;
    }
    clearContentCache(targetType);
    cache_[targetType]->insertAtEnd(cache_[sourceType]->begin(), cache_[sourceType]->end());
    return 0;
}

// ---- reads

int ApplBackupContent::readList(int type, BackupContent& list, void* ctx)
{
    int status = initContent(ctx, true, false);
    if (status == 0) list = *cache_[type];
    return status;
}

int ApplBackupContent::getFiles(BackupContent& list, void* ctx, bool loadFlagB)
{
    if (!contentLoaded_) {
        int status = initContent(ctx, true, loadFlagB);
        if (status != 0) return status;
    }
    list = *cache_[YK_CONTENT_TYPE_FILES];
    return 0;
}

int ApplBackupContent::getRawFiles(BackupContent& list, void* ctx) { return getFiles(list, ctx, false); }

int ApplBackupContent::getFiles(int type, BackupContent& list, void* ctx)
{
    if (!ykIsContentType(type)) return YK_BAD_CONTENT_TYPE;
    return readList(type, list, ctx);
}

int ApplBackupContent::getFilters(int type, BackupContent& filters, void* ctx, bool appendFlag, bool loadFlagA,
                                  bool loadFlagB)
{
    if (!loadFlagA) resetContentInitialized();
    if (!ykIsContentType(type)) return YK_BAD_CONTENT_TYPE;
    int status = initContent(ctx, loadFlagA, loadFlagB);
    if (status != 0) return status;
    filters = *cache_[type];
    if (type == 3 && appendFlag) filters = filters + *cache_[YK_CONTENT_TYPE_FILTERS_APPENDED];
    return 0;
}

int ApplBackupContent::getSymbolicLinkContent(BackupContent& list, void* ctx)
{
    if (!contentLoaded_) {
        int status = initContent(ctx, true, false);
        if (status != 0) return status;
    }
    list = *cache_[YK_CONTENT_TYPE_SYMBOLIC_LINK];
    return 0;
}

// ---- writes

int ApplBackupContent::resultingList(int type, const BackupContent* add, const BackupContent* del,
                                     BackupContent& result, void* ctx)
{
    if (!ykIsContentType(type)) return YK_BAD_CONTENT_TYPE;
    int status = initContent(ctx, true, false);
    if (status != 0) return status;
    result = *cache_[type];
    if (add != nullptr)
        for (const std::string* item : *add) result.addToContent(*item);
    if (del != nullptr)
        for (const std::string* item : *del) result.delFromContent(*item, caseSensitive_);
    return 0;
}

// The add and remove forms send the complete resulting list through their
// update sibling (reached through the table, so an owner's override serves
// them too).
template <class Update>
int ApplBackupContent::sendResulting(int type, const BackupContent* add, const BackupContent* del, void* ctx,
                                     Update update)
{
    BackupContent complete;
    int status = resultingList(type, add, del, complete, ctx);
    return status != 0 ? status : update(complete, BackupContent());
}

int ApplBackupContent::addToFiles(const BackupContent& add, void* ctx, int* errs)
{
    return sendResulting(YK_CONTENT_TYPE_FILES, &add, nullptr, ctx,
                         [&](const BackupContent& c, const BackupContent& n) { return updateFiles(c, n, ctx, errs); });
}
int ApplBackupContent::removeFromFiles(const BackupContent& del, void* ctx, int* errs)
{
    return sendResulting(YK_CONTENT_TYPE_FILES, nullptr, &del, ctx,
                         [&](const BackupContent& c, const BackupContent& n) { return updateFiles(c, n, ctx, errs); });
}
int ApplBackupContent::addToFiles(int type, const BackupContent& add, void* ctx, int* errs)
{
    return sendResulting(type, &add, nullptr, ctx, [&](const BackupContent& c, const BackupContent& n) {
        return updateFiles(type, c, n, ctx, errs);
    });
}
int ApplBackupContent::removeFromFiles(int type, const BackupContent& del, void* ctx, int* errs)
{
    return sendResulting(type, nullptr, &del, ctx, [&](const BackupContent& c, const BackupContent& n) {
        return updateFiles(type, c, n, ctx, errs);
    });
}
int ApplBackupContent::addToFilters(int type, const BackupContent& add, void* ctx, int* errs)
{
    return sendResulting(type, &add, nullptr, ctx, [&](const BackupContent& c, const BackupContent& n) {
        return updateFilters(type, c, n, ctx, errs);
    });
}
int ApplBackupContent::removeFromFilters(int type, const BackupContent& del, void* ctx, int* errs)
{
    return sendResulting(type, nullptr, &del, ctx, [&](const BackupContent& c, const BackupContent& n) {
        return updateFilters(type, c, n, ctx, errs);
    });
}

int ApplBackupContent::updateFiles(const BackupContent& add, const BackupContent& del, void* ctx, int* errs)
{
    return updateContent(YK_CONTENT_TYPE_FILES, add, del, true, ctx, errs);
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
    return updateContent(static_cast<unsigned int>(type), add, del, true, ctx, errs);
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
    return updateContent(static_cast<unsigned int>(type), add, del, true, ctx, errs);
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
