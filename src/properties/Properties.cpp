// The per-entity property cache.
#include "AppMgr/Properties.h"
#include "properties/NulScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>

namespace {

// Eight bytes of a name with its ASCII capitals made small (bytes of 0x80 and
// above stay as they are).
inline uint64_t foldWord(uint64_t x)
{
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    const uint64_t low7 = x & ~highs;
    const uint64_t aboveZ = low7 + ones * (0x7F - 'Z');  // high bit set where byte > 'Z'
    const uint64_t atLeastA = low7 + ones * (0x80 - 'A'); // high bit set where byte >= 'A'
    const uint64_t capital = ~x & (atLeastA ^ aboveZ) & highs;
    return x | (capital >> 2);
}

inline uint64_t loadWord(const char* p, size_t n)
{
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
}

inline uint64_t mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return h;
}

}  // namespace

size_t PropNameHash::operator()(std::string_view s) const noexcept
{
    uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8)
        h = (h ^ foldWord(loadWord(s.data() + i, 8))) * 0x100000001b3ULL + (h >> 29);
    if (i < s.size())
        h = (h ^ foldWord(loadWord(s.data() + i, s.size() - i))) * 0x100000001b3ULL + (h >> 29);
    return static_cast<size_t>(mix(h));
}

namespace {

// Eight bytes of two names match: equal as they are, or equal once folded.
// Asked with the stored spelling (the usual case), a read folds nothing.
inline bool wordsMatch(uint64_t a, uint64_t b)
{
    return a == b || foldWord(a) == foldWord(b);
}

}  // namespace

bool PropNameEqual::operator()(std::string_view a, std::string_view b) const noexcept
{
    if (a.size() != b.size())
        return false;
    // Names often share their beginning ("Client Property 000123"): the
    // last word tells most of those apart at once.
    if (a.size() >= 8 && !wordsMatch(loadWord(a.data() + a.size() - 8, 8), loadWord(b.data() + b.size() - 8, 8)))
        return false;
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        if (!wordsMatch(loadWord(a.data() + i, 8), loadWord(b.data() + i, 8)))
            return false;
    }
    if (i < a.size())
        return wordsMatch(loadWord(a.data() + i, a.size() - i), loadWord(b.data() + i, a.size() - i));
    return true;
}

// ---- construction -------------------------------------------------------------

ApplProperties::ApplProperties() : caseSensitive_(false), loaded_(false) {}

ApplProperties::ApplProperties(const ApplProperties& other) : caseSensitive_(false), loaded_(false)
{
    copyFrom(other);
}

ApplProperties::~ApplProperties()
{
    releaseAll(cache_);
    releaseAll(spare_);
    releaseAllKept();
    keepNodes();
    for (const RecordBlock& block : blocks_)
        ::operator delete(block.records);  // blocks whose records all failed to build
}

ApplProperties& ApplProperties::operator=(const ApplProperties& other)
{
    if (this != &other) {
        clearProperties();
        copyFrom(other);
    }
    return *this;
}

void ApplProperties::copyFrom(const ApplProperties& other)
{
    caseSensitive_ = other.caseSensitive_;
    loaded_ = other.loaded_;
    PropertyBuilder builder;
    for (const ApplProperty* record : other.cache_) {
        if (record == nullptr)
            continue;
        ApplProperty* copy = builder.build(*record);
        if (cache_.adopt(copy))
            indexAppended(copy);
    }
}

// ---- index ----------------------------------------------------------------------

bool ApplProperties::indexGrow(size_t needed) const
{
    size_t capacity = index_.empty() ? 16 : index_.size();
    while (needed * 4 > capacity * 3)
        capacity *= 2;
    if (capacity == index_.size())
        return true;
    std::vector<IndexSlot> bigger;
    try {
        bigger.assign(capacity, IndexSlot{0, nullptr});
    } catch (...) {
        return false;
    }
    bigger.swap(index_);
    indexUsed_ = 0;
    // Each name is in the old table once, so the order of re-insertion does
    // not matter.
    for (const IndexSlot& slot : bigger) {
        if (slot.record != nullptr)
            indexInsert(slot.hash, slot.record);
    }
    return true;
}

bool ApplProperties::indexInsert(size_t hash, const ApplProperty* record) const
{
    const size_t mask = index_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        IndexSlot& slot = index_[i];
        if (slot.record == nullptr) {
            slot = IndexSlot{hash, record};
            ++indexUsed_;
            return true;
        }
        // The record added first keeps the name.
        if (slot.hash == hash &&
            PropNameEqual()(std::string_view(slot.record->getNameString()), std::string_view(record->getNameString())))
            return false;
    }
}

void ApplProperties::indexAppended(const ApplProperty* record)
{
    if (record == nullptr || indexBroken_ || !indexBuilt_)
        return;
    try {
        pending_.push_back(IndexSlot{PropNameHash()(record->getNameString()), record});
    } catch (...) {
        pending_.clear();
        indexBroken_ = true;  // lookups walk the list until the next clear
    }
}

void ApplProperties::indexFlush() const
{
    if (pending_.empty())
        return;
    if (!indexGrow(indexUsed_ + pending_.size())) {
        pending_.clear();
        indexBroken_ = true;
        return;
    }
    // Fetch the slots a few records ahead: at large sizes the table is far
    // bigger than the caches and each insertion would otherwise wait for one.
    constexpr size_t ahead = 16;
    const size_t mask = index_.size() - 1;
    const size_t n = pending_.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n)
            __builtin_prefetch(&index_[pending_[i + ahead].hash & mask], 1);
        indexInsert(pending_[i].hash, pending_[i].record);
    }
    pending_.clear();
}

void ApplProperties::indexClear()
{
    if (indexUsed_ != 0)
        std::fill(index_.begin(), index_.end(), IndexSlot{0, nullptr});
    indexUsed_ = 0;
    pending_.clear();
    indexBroken_ = false;
    indexBuilt_ = false;
    scans_ = 0;
}

void ApplProperties::rebuildIndex()
{
    // Built again by the lookup that needs it.
    indexClear();
}

void ApplProperties::buildIndex() const
{
    indexBuilt_ = true;
    try {
        pending_.reserve(cache_.size());
    } catch (...) {
        indexBroken_ = true;  // lookups walk the list until the next clear
        return;
    }
    for (const ApplProperty* record : cache_) {
        if (record != nullptr)
            pending_.push_back(IndexSlot{PropNameHash()(record->getNameString()), record});
    }
}

const ApplProperty* ApplProperties::scanFor(const std::string& name) const
{
    for (const ApplProperty* record : cache_) {
        if (record != nullptr && PropNameEqual()(std::string_view(record->getNameString()), name))
            return record;
    }
    return nullptr;
}

const ApplProperty* ApplProperties::findCached(const std::string& name) const
{
    if (!caseSensitive_) {
        if (!indexBuilt_ && !indexBroken_) {
            // The first lookup after a load walks the records; building the
            // index costs more than that, so it waits for a second lookup.
            if (scans_ == 0) {
                ++scans_;
                return scanFor(name);
            }
            buildIndex();
        }
        indexFlush();
        if (!indexBroken_) {
            if (indexUsed_ == 0)
                return nullptr;
            const size_t hash = PropNameHash()(name);
            const size_t mask = index_.size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                const IndexSlot& slot = index_[i];
                if (slot.record == nullptr)
                    return nullptr;
                if (slot.hash == hash && PropNameEqual()(std::string_view(slot.record->getNameString()), name))
                    return slot.record;
            }
        }
    }
    for (const ApplProperty* record : cache_) {
        if (record != nullptr && propertyNamesMatch(record->getNameString(), name, caseSensitive_))
            return record;
    }
    return nullptr;
}

// ---- record blocks ----------------------------------------------------------------

namespace {
constexpr size_t kFirstBlockRecords = 8;
constexpr size_t kLargestBlockRecords = 1024;

// The list nodes of caches that were cleared or destroyed, kept for the next
// load to take instead of allocating one node per record (at most
// kKeptNodes, 4 MiB). A cache takes the whole stock when its load appends
// the first record and gives back what it did not use. The lock is only
// ever tried: a cache that finds it taken (by another thread, or by one
// that held it when the process forked) allocates and frees as usual.
struct SpareNodes {
    std::mutex mutex;
    PropertiesList::RecordList nodes;
};
constexpr size_t kKeptNodes = size_t(1) << 17;

SpareNodes& spareNodes()
{
    static SpareNodes* spare = new SpareNodes();  // outlives every cache, also static ones
    return *spare;
}

// Moves the nodes of `from` (their entries are not looked at) to the stock,
// as many as it has room for.
void giveNodes(PropertiesList::RecordList& from) noexcept
{
    if (from.empty())
        return;
    SpareNodes& spare = spareNodes();
    std::unique_lock<std::mutex> lock(spare.mutex, std::try_to_lock);
    if (!lock.owns_lock() || spare.nodes.size() + from.size() > kKeptNodes)
        return;
    spare.nodes.splice(spare.nodes.end(), from);
}

void takeNodes(PropertiesList::RecordList& to) noexcept
{
    SpareNodes& spare = spareNodes();
    std::unique_lock<std::mutex> lock(spare.mutex, std::try_to_lock);
    if (lock.owns_lock())
        to.splice(to.end(), spare.nodes);
}
}  // namespace

void ApplProperties::keepNodes() noexcept
{
    giveNodes(nodes_);
    nodes_.clear();
}

ApplProperty* ApplProperties::makeLoadedRecord(const std::string& name, int type, const std::string& value,
                                               unsigned long propId)
{
    if (ykHoldsNul(name))  // a name that cannot be stored: no record
        return nullptr;
    const size_t kept = ykNulAt(value);
    if (kept != value.size())  // a load keeps a value up to its first NUL
        return makeLoadedRecord(name, type, value.substr(0, kept), propId);
    if (!isPlainPropertyType(type))
        return PropertyBuilder().build64(name, type, value, propId);
    try {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
            const size_t capacity =
                blocks_.empty() ? kFirstBlockRecords : std::min(2 * blocks_.back().capacity, kLargestBlockRecords);
            if (blocks_.size() == blocks_.capacity())
                blocks_.reserve(2 * blocks_.size() + 4);  // the push below cannot fail
            void* room = ::operator new(capacity * sizeof(ApplNativeProperty));
            blocks_.push_back(RecordBlock{static_cast<ApplNativeProperty*>(room), capacity, 0, 0});
        }
        RecordBlock& block = blocks_.back();
        ApplNativeProperty* record = new (block.records + block.used) ApplNativeProperty(name, type, value, 0);
        ++block.used;
        ++block.live;
        record->setPropId(propId);
        return record;
    } catch (...) {
        return nullptr;  // out of memory: no record, as the builder gives
    }
}

size_t ApplProperties::blockOf(const ApplProperty* record) const
{
    auto holds = [record](const RecordBlock& block) {
        const ApplProperty* first = block.records;
        const ApplProperty* end = block.records + block.used;
        return std::less_equal<const ApplProperty*>()(first, record) && std::less<const ApplProperty*>()(record, end);
    };
    // Records are mostly dropped in the order they were made: try the block
    // of the last one first.
    if (lastBlock_ < blocks_.size() && holds(blocks_[lastBlock_]))
        return lastBlock_;
    for (size_t i = blocks_.size(); i-- > 0;) {
        if (holds(blocks_[i]))
            return lastBlock_ = i;
    }
    return blocks_.size();
}

void ApplProperties::releaseRecord(const ApplProperty* record)
{
    if (record == nullptr)
        return;
    const size_t at = blocks_.empty() ? 0 : blockOf(record);
    if (at == blocks_.size()) {
        PropertyBuilder::destroy(record);
        return;
    }
    static_cast<const ApplNativeProperty*>(record)->~ApplNativeProperty();
    RecordBlock& block = blocks_[at];
    if (--block.live == 0) {
        ::operator delete(block.records);
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void ApplProperties::releaseAll(PropertiesList& list)
{
    // Fetch records a few entries ahead, as PropertiesList::cleanUpList does.
    auto ahead = list.list_.begin();
    for (int i = 0; i < 4 && ahead != list.list_.end(); ++i)
        ++ahead;
    for (const ApplProperty*& record : list.list_) {
        if (ahead != list.list_.end()) {
            __builtin_prefetch(*ahead);
            ++ahead;
        }
        releaseRecord(record);
        record = nullptr;
    }
    giveNodes(list.list_);
    list.list_.clear();
}

// ---- cache maintenance ------------------------------------------------------------

int ApplProperties::addToPropCache(const ApplProperty& record)
{
    if (!isStorablePropertyName(record.getNameString()))
        return 0;  // the cache holds only names a back end can hold
    ApplProperty* copy = PropertyBuilder().build(record);
    if (cache_.adopt(copy))
        indexAppended(copy);
    return 0;
}

int ApplProperties::addToPropCache(const std::string& name, int type, const std::string& value, int propId)
{
    if (!isStorablePropertyName(name))
        return 0;
    ApplProperty* record = PropertyBuilder().build(name, type, value, propId);
    if (cache_.adopt(record))
        indexAppended(record);
    return 0;
}

ApplProperty* ApplProperties::refillSpare(const std::string& name, int type, const std::string& value,
                                          unsigned long propId)
{
    PropertiesList::RecordList& spares = spare_.list_;
    while (!spares.empty()) {
        ApplProperty* record = const_cast<ApplProperty*>(spares.front());  // the list owns it
        bool refilled = false;
        if (record != nullptr && isPlainPropertyType(static_cast<int>(record->getType()))) {
            try {
                refilled = PropertyBuilder().refill(*record, name, type, value, propId);
            } catch (...) {
                // Out of memory: the record goes, the caller builds anew.
                spares.pop_front();
                releaseRecord(record);
                return nullptr;
            }
            if (!refilled)
                return nullptr;  // not a plain record: built anew
            cache_.list_.splice(cache_.list_.end(), spares, spares.begin());
            return record;
        }
        spares.pop_front();
        releaseRecord(record);
    }
    return nullptr;
}

int ApplProperties::addLoadedProperty(const std::string& name, unsigned long type, const std::string& value,
                                      unsigned long propId)
{
    if (ApplProperty* refilled = refillSpare(name, static_cast<int>(type), value, propId)) {
        indexAppended(refilled);
        return 0;
    }
    ApplProperty* record = makeLoadedRecord(name, static_cast<int>(type), value, propId);
    if (nodes_.empty() && !nodesTaken_) {
        nodesTaken_ = true;  // once a load
        takeNodes(nodes_);
    }
    if (!nodes_.empty()) {
        nodes_.front() = record;
        cache_.list_.splice(cache_.list_.end(), nodes_, nodes_.begin());
    } else {
        try {
            cache_.list_.push_back(record);
        } catch (...) {
            releaseRecord(record);
            return 0;
        }
    }
    indexAppended(record);
    return 0;
}

int ApplProperties::updateLoadedProperty(const std::string& name, unsigned long type, const std::string& value,
                                         unsigned long propId)
{
    if (ykHoldsNul(name))  // a name that cannot be stored: nothing to update
        return 0;
    const size_t kept = ykNulAt(value);
    if (kept != value.size())  // a load keeps a value up to its first NUL
        return updateLoadedProperty(name, type, value.substr(0, kept), propId);
    // A plain record carries the four values whatever the code's class:
    // updatePropCache makes the cache's own record of that class (or the
    // null entry of a code without one), as a load does.
    ApplNativeProperty record(name, static_cast<int>(type), value, 0);
    record.setPropId(propId);
    updatePropCache(record);
    return 0;
}

void ApplProperties::copyCacheTo(PropertiesList& list) const
{
    list.insertAtEnd(cache_.begin(), cache_.end());
}

void ApplProperties::clearProperties()
{
    indexClear();
    nodesTaken_ = false;
    // What an earlier clear kept and no load refilled goes now: at most one
    // cache's worth of records is kept aside. So do the records that writes
    // replaced since.
    releaseAll(spare_);
    releaseAllKept();
    spare_.list_.splice(spare_.list_.end(), cache_.list_);
}

bool ApplProperties::isProperty(const std::string& name)
{
    return findCached(name) != nullptr;
}

// ---- reads ------------------------------------------------------------------------

int ApplProperties::getProperty(ApplProperty& record, void* ctx)
{
    const int status = initProperties(ctx);
    if (status != 0 && status != YK_DB_NODATA)
        return status;
    const ApplProperty* cached = findCached(record.getNameString());
    if (cached == nullptr)
        return YK_PROP_NOT_FOUND;
    if (cached != &record)
        record.setValue(cached->getValueString());
    return 0;
}

const ApplProperty* ApplProperties::getProperty(const std::string& name, int& status, void* ctx)
{
    status = 0;
    status = initProperties(ctx);
    if (status != 0 && status != YK_DB_NODATA)
        return nullptr;
    const ApplProperty* cached = findCached(name);
    if (cached == nullptr)
        status = YK_PROP_NOT_FOUND;
    return cached;
}

int ApplProperties::getPropertiesByType(PropertiesList& list, int type, void* ctx)
{
    const int status = initProperties(ctx);
    if (status != 0 && status != YK_DB_NODATA)
        return status;
    int result = YK_DB_NODATA;
    for (const ApplProperty* record : cache_) {
        if (record != nullptr && static_cast<int>(record->getType()) == type) {
            list.addToPropList(*record);
            result = 0;
        }
    }
    return result;
}

int ApplProperties::getProperties(PropertiesList& list, void* ctx)
{
    const int status = initProperties(ctx);
    if (status != 0)
        return status;
    copyCacheTo(list);
    return 0;
}

int ApplProperties::getStringProperty(const std::string& name, std::string& text, void* ctx)
{
    text.clear();
    int status = 0;
    const ApplProperty* cached = getProperty(name, status, ctx);
    if (cached != nullptr && status == 0)
        text = cached->getValueString();
    return status;
}

// ---- writes -----------------------------------------------------------------------

int ApplProperties::setProperty(const ApplProperty& record, void* ctx, int* change)
{
    int status;
    {
        PropertiesList list;
        const int type = static_cast<int>(record.getType());
        if (isPlainPropertyType(type) || isCompoundPropertyType(type)) {
            list.addToPropList(record);
        } else {
            // The builder makes no record for this code, so there is nothing
            // to send. The entity's write still gets the write, as a bare
            // record that carries the code, and refuses it with a text that
            // names the code, stored on the entity; its refusal leaves the
            // cache as it was.
            ApplProperty* bare = nullptr;
            try {
                bare = new ApplProperty(record);
            } catch (...) {
                return YK_INVALID_DATA;  // out of memory: refused all the same
            }
            if (!list.adopt(bare))
                return YK_INVALID_DATA;
        }
        status = setProperties(list, ctx, change);
    }
    if (status != 0)
        return status;
    return updatePropCache(record);
}

int ApplProperties::setStringProperty(const std::string& name, const std::string& value, void* ctx,
                                      int* change)
{
    return setNamedProperty(name, APPMGR_PROP_STRING, value, ctx, change);
}

// The named forms go through the entity's own write and removals even for a
// name that cannot be stored: those refuse it before anything is sent and
// leave the refusal's status and text on the entity, as a refused record
// does. Answering here would leave the entity's last status beside it.
int ApplProperties::setNamedProperty(const std::string& name, int type, const std::string& text, void* ctx,
                                     int* change)
{
    ApplNativeProperty record(name, type, text, 0);
    return setProperty(record, ctx, change);
}

int ApplProperties::removeNamedProperty(const std::string& name, int type, void* ctx, int* change)
{
    ApplNativeProperty record(name, type, std::string(), 0);
    return removeProperty(record, ctx, change);
}

int ApplProperties::removeProperty(const ApplProperty& record, void* ctx, int* change)
{
    std::string name(record.getNameString());
    int status;
    {
        PropertiesList list;
        list.addToPropList(record);
        status = removeProperties(list, ctx, change);
    }
    if (status == 0)
        delFromPropCache(name);
    return status;
}

int ApplProperties::removeProperty(const std::string& wanted, void* ctx, int* change)
{
    std::string name(wanted);
    PropNameList names;
    names.push_back(name);
    const int status = removeProperties(names, ctx, change);
    if (status == 0)
        delFromPropCache(name);
    return status;
}

// ---- callbacks --------------------------------------------------------------------

int PropCallBack::getPropertiesCallbackUpdate(const std::string&, unsigned long, const std::string&,
                                              unsigned long, bool)
{
    return 0;
}
