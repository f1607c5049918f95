// Backup content lists, the content cache and list comparisons.
#include "AppMgr/Content.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_set>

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

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Hash and equality of texts without regard to ASCII letter case.
struct FoldedHash {
    std::size_t operator()(std::string_view s) const noexcept
    {
        std::size_t h = 1469598103934665603ULL;
        for (char c : s) {
            h ^= static_cast<unsigned char>(foldAscii(c));
            h *= 1099511628211ULL;
        }
        return h;
    }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (foldAscii(a[i]) != foldAscii(b[i])) return false;
        return true;
    }
};

// The C-string form of a text (what strcmp and strcasecmp compare).
std::string_view cText(const std::string& s) { return std::string_view(s.c_str()); }

using ExactSet = std::unordered_set<std::string_view>;
using FoldedSet = std::unordered_set<std::string_view, FoldedHash, FoldedEqual>;

// The texts of a list as a set under one matching rule: case-sensitive, the
// whole text; otherwise its C-string form without regard to case. The views
// point into the texts, which must outlive the set.
class TextIndex {
public:
    explicit TextIndex(bool caseSensitive) : caseSensitive_(caseSensitive) {}

    void add(const std::string& text)
    {
        if (caseSensitive_)
            exact_.insert(std::string_view(text));
        else
            folded_.insert(cText(text));
    }
    bool matches(const std::string& text) const
    {
        return caseSensitive_ ? exact_.count(std::string_view(text)) != 0 : folded_.count(cText(text)) != 0;
    }
    void reserve(std::size_t n) { caseSensitive_ ? exact_.reserve(n) : folded_.reserve(n); }

private:
    bool caseSensitive_;
    ExactSet exact_;
    FoldedSet folded_;
};

TextIndex indexOf(const ItemList& list, bool caseSensitive)
{
    TextIndex index(caseSensitive);
    index.reserve(list.size());
    for (const std::string* item : list)
        if (item != nullptr) index.add(*item);
    return index;
}

// Items of first whose presence in the index equals wantMatch.
void selectByMatch(const ItemList& first, const TextIndex& index, bool wantMatch, ItemList& out)
{
    for (std::string* item : first)
        if (item != nullptr && index.matches(*item) == wantMatch) out.push_back(item);
}

// Items of first that second holds in another letter case but not exactly
// (C-string forms, as strcmp and strcasecmp see them).
void selectCaseVariants(const ItemList& first, const std::vector<std::string_view>& firstKeys,
                        const std::vector<const std::string*>& secondTexts, ItemList& out)
{
    FoldedSet folded;
    ExactSet exact;
    folded.reserve(secondTexts.size());
    exact.reserve(secondTexts.size());
    for (const std::string* text : secondTexts) {
        folded.insert(cText(*text));
        exact.insert(cText(*text));
    }
    std::size_t i = 0;
    for (std::string* item : first) {
        if (item == nullptr) continue;
        std::string_view key = firstKeys[i++];
        if (key.data() == nullptr) continue;  // no key: matches nothing
        if (folded.count(key) != 0 && exact.count(key) == 0) out.push_back(item);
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
    index.reserve(secondKeys.texts.size());
    for (std::size_t i = 0; i < secondKeys.texts.size(); ++i)
        if (secondKeys.parsed[i]) index.add(secondKeys.texts[i]);
    XmlKeys firstKeys = xmlKeysOf(first.getList(), decoder, log, op);
    std::size_t i = 0;
    for (std::string* item : first.getList()) {
        if (item == nullptr) continue;
        bool matched = firstKeys.parsed[i] && index.matches(firstKeys.texts[i]);
        ++i;
        if (!matched) out.push_back(item);
    }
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
