// Backup content lists, the content cache and list comparisons.
#include "AppMgr/Content.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "AppMgr/Properties.h"

#include "EvDebug.h"
#include "QMMessageBase.h"
#include "XMLDecoder.h"
#include "foundation/LogMask.h"
#include "properties/NulScan.h"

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

// How far ahead the loops below fetch what a later step will read: at large
// sizes the items, their texts and the tables are far bigger than the caches,
// and a step reads from all of them. Eight items measured faster than 4, 12,
// 16 or 24: further ahead, more fetches are in flight than the core keeps.
constexpr std::size_t kAhead = 8;

// A run of item pointers (none null), in list order.
struct Items {
    std::string* const* data;
    std::size_t size;
};

Items itemsOf(const std::vector<std::string*>& items) { return Items{items.data(), items.size()}; }

// The non-null items of a list of pointers, gathered in list order.
std::vector<std::string*> gather(const ItemList& list)
{
    std::vector<std::string*> items;
    items.reserve(list.size());
    for (std::string* item : list)
        if (item != nullptr) items.push_back(item);
    return items;
}

// One text to look up or to hold, hashed once. The hash is that of the text
// without regard to ASCII letter case, so that it serves both matching rules:
// texts equal byte for byte are equal without regard to case as well. A null
// data pointer stands for no text (matches nothing).
struct Key {
    std::size_t hash;
    const char* data;
    std::size_t size;

    std::string_view text() const { return {data, size}; }
};

Key keyOf(std::string_view text) { return Key{PropNameHash()(text), text.data(), text.size()}; }

// The keys of a run of items, computed as a walk reaches them: the whole
// text, or (cString) its C-string form.
class ItemKeys {
public:
    ItemKeys(Items items, bool cString) : items_(items), cString_(cString) {}

    std::size_t size() const { return items_.size; }

    // Brings in what key(i) will read: the text object now, the characters
    // it points to (the object fetched one stage before) a stage later.
    void fetch(std::size_t i) const
    {
        if (i < items_.size) __builtin_prefetch(items_.data[i]);
        if (i - kAhead < items_.size) __builtin_prefetch(items_.data[i - kAhead]->data());
    }

    Key key(std::size_t i) const
    {
        const std::string& text = *items_.data[i];
        return keyOf(cString_ ? cText(text) : std::string_view(text));
    }

private:
    Items items_;
    bool cString_;
};

// Keys computed before (those of XML items), in item order.
class StoredKeys {
public:
    explicit StoredKeys(const std::vector<Key>& keys) : keys_(keys) {}

    std::size_t size() const { return keys_.size(); }
    void fetch(std::size_t) const {}
    Key key(std::size_t i) const { return keys_[i]; }

private:
    const std::vector<Key>& keys_;
};

// Calls step(i, key) for every key of source in order. Keys are computed a
// block at a time (one short loop, so that the hashing of several texts
// overlaps), two blocks before their steps, and handed to near() then and
// to nearer() a block before their steps: at large sizes the texts and the
// table are far bigger than the caches, and these stages fetch what a step
// will read while earlier steps run. The source fetches what a key reads
// two blocks before that.
template <bool kFetch, class Source, class Near, class Nearer, class Step>
void walkKeysFetching(const Source& source, Near near, Nearer nearer, Step step)
{
    constexpr std::size_t kBlock = kAhead;
    constexpr std::size_t kRing = 4 * kBlock;  // more than the keys in flight
    Key ring[kRing];
    const std::size_t n = source.size();
    auto computeBlock = [&](std::size_t first) {
        const std::size_t last = first + kBlock < n ? first + kBlock : n;
        for (std::size_t j = first; j < last; ++j) {
            if (kFetch) source.fetch(j + 2 * kBlock);
            ring[j % kRing] = source.key(j);
        }
        if (kFetch)
            for (std::size_t j = first; j < last; ++j) near(ring[j % kRing]);
    };
    if (kFetch)
        for (std::size_t j = 0; j < 2 * kBlock; ++j) source.fetch(j);
    computeBlock(0);
    computeBlock(kBlock);
    for (std::size_t first = 0; first < n; first += kBlock) {
        computeBlock(first + 2 * kBlock);
        const std::size_t next = first + kBlock;
        if (kFetch)
            for (std::size_t j = next; j < next + kBlock && j < n; ++j) nearer(ring[j % kRing]);
        for (std::size_t i = first; i < first + kBlock && i < n; ++i) step(i, ring[i % kRing]);
    }
}

// Lists of up to this many items in all, with their texts and table, stay
// in the caches between steps: fetching ahead would only cost instructions.
constexpr std::size_t kCachedItems = 4096;

// walkKeys fetching ahead or not (large: the lists are bigger than the
// caches hold).
template <class Source, class Near, class Nearer, class Step>
void walkKeys(const Source& source, bool large, Near near, Nearer nearer, Step step)
{
    if (large)
        walkKeysFetching<true>(source, near, nearer, step);
    else
        walkKeysFetching<false>(source, near, nearer, step);
}

// A set of texts in one flat open-addressing table (linear probing, at most
// half full, sized once). folded: texts equal without regard to ASCII letter
// case are one text; otherwise texts equal byte for byte are. The table
// points into the texts, which must outlive it.
class TextTable {
public:
    template <class Source>
    TextTable(const Source& keys, bool large, bool folded) : folded_(folded)
    {
        std::size_t capacity = 16;
        while (capacity < 2 * keys.size()) capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        walkKeys(
            keys, large, [&](const Key& key) { prefetchSlot(key.hash); }, [](const Key&) {},
            [&](std::size_t, const Key& key) {
                if (key.data != nullptr) insert(key);
            });
    }

    bool contains(const Key& key) const
    {
        if (key.data == nullptr) return false;
        const std::uint32_t tag = tagOf(key.hash);
        for (std::size_t i = key.hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.data == nullptr) return false;
            if (slot.tag == tag && same(textOf(slot), key.text())) return true;
        }
    }

    // True when the table holds the text without regard to case but not
    // byte for byte (a table of texts that are one when equal byte for byte).
    bool holdsOnlyOtherCase(const Key& key) const
    {
        if (key.data == nullptr) return false;
        const std::uint32_t tag = tagOf(key.hash);
        bool folded = false;
        // Every text with this hash lies between its home slot and the next
        // free one: texts are placed at the first free slot from home, and
        // none is ever removed.
        for (std::size_t i = key.hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.data == nullptr) return folded;
            if (slot.tag != tag) continue;
            const std::string_view text = textOf(slot);
            if (text == key.text()) return false;
            folded = folded || PropNameEqual()(text, key.text());
        }
    }

    // The line of the home slot and the next one: a probe that finds no
    // match reads on to the next free slot.
    void prefetchSlot(std::size_t hash) const
    {
        __builtin_prefetch(&slots_[hash & mask_]);
        __builtin_prefetch(&slots_[(hash + 3) & mask_]);
    }

    // The text a probe for hash will compare first, once its slot is near.
    void prefetchText(std::size_t hash) const
    {
        const Slot& slot = slots_[hash & mask_];
        if (slot.data != nullptr && slot.tag == tagOf(hash)) __builtin_prefetch(slot.data);
    }

private:
    // A held text in 16 bytes, four to a cache line: the part of its hash
    // the slot index does not give, its length and where it lies. A text of
    // kLongText bytes or more points to its key in longTexts_ instead.
    struct Slot {
        std::uint32_t tag;
        std::uint32_t size;
        const char* data;
    };
    static constexpr std::uint32_t kLongText = UINT32_MAX;

    static std::uint32_t tagOf(std::size_t hash) { return static_cast<std::uint32_t>(std::uint64_t{hash} >> 32); }

    static std::string_view textOf(const Slot& slot)
    {
        if (slot.size == kLongText) return reinterpret_cast<const Key*>(slot.data)->text();
        return {slot.data, slot.size};
    }

    bool same(std::string_view a, std::string_view b) const { return folded_ ? PropNameEqual()(a, b) : a == b; }

    void insert(const Key& key)
    {
        const std::uint32_t tag = tagOf(key.hash);
        for (std::size_t i = key.hash & mask_;; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (slot.data == nullptr) {
                if (key.size < kLongText) {
                    slot = Slot{tag, static_cast<std::uint32_t>(key.size), key.data};
                } else {
                    longTexts_.push_back(key);
                    slot = Slot{tag, kLongText, reinterpret_cast<const char*>(&longTexts_.back())};
                }
                return;
            }
            if (slot.tag == tag && same(textOf(slot), key.text())) return;
        }
    }

    bool folded_;
    std::size_t mask_ = 0;
    std::vector<Slot> slots_;
    std::list<Key> longTexts_;  // keeps its elements in place as it grows
};

// Appends items[i] to out for each key the test accepts, in order.
template <class Source, class Test>
void select(const TextTable& table, const Source& keys, bool large, Items items, Test test, ItemList& out)
{
    // Two stages ahead: the slot, then the text it holds.
    walkKeys(
        keys, large, [&](const Key& key) { table.prefetchSlot(key.hash); },
        [&](const Key& key) { table.prefetchText(key.hash); },
        [&](std::size_t i, const Key& key) {
            if (test(key)) out.push_back(items.data[i]);
        });
}

// Items of first (one key each) for which a match among the keys of second
// is what wantMatch says. Case-sensitive: keys equal byte for byte;
// otherwise equal without regard to case.
template <class Source>
void selectByMatch(Items first, const Source& firstKeys, const Source& secondKeys, bool caseSensitive,
                   bool wantMatch, ItemList& out)
{
    const bool large = firstKeys.size() + secondKeys.size() > kCachedItems;
    TextTable table(secondKeys, large, !caseSensitive);
    select(table, firstKeys, large, first, [&](const Key& key) { return table.contains(key) == wantMatch; }, out);
}

// mayHoldNul: an item may hold a NUL, so that its C-string form (what the
// case-insensitive rule compares) is shorter than its text.
void selectByMatch(Items first, Items second, bool mayHoldNul, bool caseSensitive, bool wantMatch, ItemList& out)
{
    const bool cString = mayHoldNul && !caseSensitive;
    selectByMatch(first, ItemKeys(first, cString), ItemKeys(second, cString), caseSensitive, wantMatch, out);
}

// Items of first that second holds in another letter case but not exactly
// (C-string forms, as strcmp and strcasecmp see them).
template <class Source>
void selectCaseVariants(Items first, const Source& firstKeys, const Source& secondKeys, ItemList& out)
{
    const bool large = firstKeys.size() + secondKeys.size() > kCachedItems;
    TextTable table(secondKeys, large, false);
    select(table, firstKeys, large, first, [&](const Key& key) { return table.holdsOnlyOtherCase(key); }, out);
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
            log.Error(op, "Error : Failed to unserialize ZARiz::SharePointItem. Input XML [%s].",
                      ykservice::maskSecretXml(text).c_str());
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

// The keys of XML items: the whole key text, or (cString) its C-string
// form; an item that did not parse has no key.
std::vector<Key> keysOf(const XmlKeys& items, bool cString)
{
    std::vector<Key> keys;
    keys.reserve(items.texts.size());
    for (std::size_t i = 0; i < items.texts.size(); ++i) {
        const std::string& text = items.texts[i];
        keys.push_back(items.parsed[i] ? keyOf(cString ? cText(text) : std::string_view(text))
                                       : Key{0, nullptr, 0});
    }
    return keys;
}

// Whether an item of either list holds a NUL, so that C-string forms (what
// strcasecmp compares) differ from whole texts.
bool eitherHoldsNul(const BackupContent& first, const BackupContent& second)
{
    return first.holdsNul() || second.holdsNul();
}

void initDecoder(XMLDecoder& decoder, EvDebug& log, const char* op)
{
    if (decoder.initialize() != 0) log.Error(op, "Error : Failed to initialize XML decoder object.");
}

}  // namespace

// ---------------------------------------------------------------- BackupContent

BackupContent::BackupContent(const BackupContent& other) : form_(other.form_)
{
    appendCopies(other.begin(), other.size());
}

BackupContent::~BackupContent() { cleanUpContent(); }

BackupContent& BackupContent::operator=(const BackupContent& other)
{
    if (this == &other) return *this;
    cleanUpContent();
    appendCopies(other.begin(), other.size());
    form_ = other.form_;
    return *this;
}

BackupContent& BackupContent::operator+(const BackupContent& other)
{
    // Counted, so that appending a list to itself copies its items once.
    appendCopies(other.begin(), other.size());
    if (other.size() != 0) changed();
    return *this;
}

void BackupContent::addToContent(const std::string& text)
{
    adopt(new std::string(text));
    changed();
}

void BackupContent::adopt(std::string* item)
{
    std::unique_ptr<std::string> owned(item);
    items_.push_back(item);
    try {
        flat_.push_back(item);
    } catch (...) {
        items_.pop_back();
        throw;
    }
    owned.release();
    if (ykHoldsNul(*item)) ++nulItems_;
}

void BackupContent::delFromContent(const std::string& text, bool caseSensitive)
{
    SearchContentItem match(text, caseSensitive);
    std::size_t position = 0;
    for (auto it = items_.begin(); it != items_.end(); ++it, ++position) {
        if (match(*it)) {
            std::string* item = *it;
            items_.erase(it);
            flat_.erase(flat_.begin() + static_cast<std::ptrdiff_t>(position));
            if (nulItems_ != 0 && ykHoldsNul(*item)) --nulItems_;
            delete item;
            changed();
            return;
        }
    }
}

void BackupContent::insertAtEnd(const_iterator first, const_iterator last)
{
    const auto count = static_cast<std::size_t>(std::distance(first, last));
    appendCopies(first, count);
    if (count != 0) changed();
}

void BackupContent::appendCopies(const_iterator first, std::size_t count)
{
    // List iterators stay valid while items are appended, so the range may
    // lie in this very list.
    for (std::size_t i = 0; i < count; ++i, ++first) {
        const std::string* item = *first;
        adopt(item != nullptr ? new std::string(*item) : new std::string());
    }
}

void BackupContent::cleanUpContent()
{
    for (std::string*& item : items_) {
        delete item;
        item = nullptr;
    }
    items_.clear();
    flat_.clear();
    nulItems_ = 0;
    changed();
}

// ---------------------------------------------------------------- comparisons

void getDifference(const ItemList& first, const ItemList& second, ItemList& out, bool caseSensitive)
{
    selectByMatch(itemsOf(gather(first)), itemsOf(gather(second)), true, caseSensitive, false, out);
}

void getIntersection(const ItemList& first, const ItemList& second, ItemList& out, bool caseSensitive)
{
    selectByMatch(itemsOf(gather(first)), itemsOf(gather(second)), true, caseSensitive, true, out);
}

void getCaseDifference(const ItemList& first, const ItemList& second, ItemList& out)
{
    const std::vector<std::string*> firstItems = gather(first);
    const std::vector<std::string*> secondItems = gather(second);
    selectCaseVariants(itemsOf(firstItems), ItemKeys(itemsOf(firstItems), true), ItemKeys(itemsOf(secondItems), true),
                       out);
}

void ApplBackupContent::getContentDifference(const BackupContent& first, const BackupContent& second,
                                             ItemList& out, bool caseSensitive)
{
    selectByMatch(itemsOf(first.flat_), itemsOf(second.flat_), eitherHoldsNul(first, second), caseSensitive, false,
                  out);
}

void ApplBackupContent::getCommonContent(const BackupContent& first, const BackupContent& second,
                                         ItemList& out, bool caseSensitive)
{
    selectByMatch(itemsOf(first.flat_), itemsOf(second.flat_), eitherHoldsNul(first, second), caseSensitive, true,
                  out);
}

void ApplBackupContent::getCaseContentDifference(const BackupContent& first, const BackupContent& second,
                                                 ItemList& out)
{
    const bool cString = eitherHoldsNul(first, second);
    selectCaseVariants(itemsOf(first.flat_), ItemKeys(itemsOf(first.flat_), cString),
                       ItemKeys(itemsOf(second.flat_), cString), out);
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
    const XmlKeys secondKeys = xmlKeysOf(second.getList(), decoder, log, op);
    const XmlKeys firstKeys = xmlKeysOf(first.getList(), decoder, log, op);
    const std::vector<Key> firstStored = keysOf(firstKeys, !caseSensitive);
    const std::vector<Key> secondStored = keysOf(secondKeys, !caseSensitive);
    selectByMatch(itemsOf(first.flat_), StoredKeys(firstStored), StoredKeys(secondStored), caseSensitive, false,
                  out);
}

void ApplBackupContent::getXMLCaseContentDifference(const BackupContent& first, const BackupContent& second,
                                                    ItemList& out)
{
    static const char* const op = "ApplBackupContent::getXMLCaseContentDifference";
    EvDebug log;
    XMLDecoder decoder;
    initDecoder(decoder, log, op);
    const XmlKeys secondKeys = xmlKeysOf(second.getList(), decoder, log, op);
    const XmlKeys firstKeys = xmlKeysOf(first.getList(), decoder, log, op);
    const std::vector<Key> firstStored = keysOf(firstKeys, true);
    const std::vector<Key> secondStored = keysOf(secondKeys, true);
    selectCaseVariants(itemsOf(first.flat_), StoredKeys(firstStored), StoredKeys(secondStored), out);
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
