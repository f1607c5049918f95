// The process-wide global-parameter value cache (see AppMgr/GlobalParamCacheLRU.h).
//
// Lock order (YkForkGuard.h): platform lock, then the creation lock g_oLock,
// then the cache's own lock, then the configuration store and the log. The
// cache holds no lock while it calls out of the library. Both locks are kept
// usable across fork().
#include "AppMgr/GlobalParamCacheLRU.h"

#include <algorithm>
#include <new>

#include "AppMgr/FXMutex.h"
#include "YKPlatformInfo.h"
#include "YkForkGuard.h"
#include "globals/GlobalParamLog.h"

GlobalParamCacheLRU* GlobalParamCacheLRU::m_instance = nullptr;

namespace {

// Guards the creation of the instance.
FXMutex g_oLock;

void lockCreation(void*) { g_oLock.Lock(); }
void unlockCreation(void*) { g_oLock.Unlock(); }
// The child's thread has a new id, so the recursive mutex is made anew.
void resetCreation(void*)
{
    g_oLock.Unlock();
    g_oLock.Init();
}
YkForkGuard g_oLockAcrossFork(ykfork::kCacheCreation, &g_oLock, lockCreation, unlockCreation, resetCreation);

const char* const kCtorOp = "GlobalParamCacheLRU::GlobalParamCacheLRU";
const char* const kAddOp = "GlobalParamCacheLRU::addToLru";
const char* const kRemoveOp = "GlobalParamCacheLRU::removeFromLru";
const char* const kDtorOp = "GlobalParamCacheLRU::~GlobalParamCacheLRU";

// Holds the cache's lock for a scope. Under contention it tries the lock
// a few times before it waits: a holder keeps it for well under a
// microsecond, far less than it costs to put a waiter to sleep and wake it.
class CacheLock {
public:
    explicit CacheLock(YkCriticalSection& section) : section_(section)
    {
        for (int i = 0; i < kTries; ++i) {
            if (section_.enter(false)) return;
            relax();
        }
        section_.enter(true);
    }
    ~CacheLock() { section_.leave(); }
    CacheLock(const CacheLock&) = delete;
    CacheLock& operator=(const CacheLock&) = delete;

private:
    static void relax()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    static constexpr int kTries = 100;
    YkCriticalSection& section_;
};

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::int64_t now()
{
    return static_cast<std::int64_t>(::time(nullptr));
}

// A number of section "Ruvadare" as an unsigned 32-bit value; false when
// the key is absent.
bool readSetting(YKPlatformInfo& store, const char* key, std::uint32_t& value)
{
    unsigned long long v = 0;
    if (store.getNumber("Ruvadare", key, v) == 0) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace

GlobalParamCacheLRU* GlobalParamCacheLRU::getInstance()
{
    GlobalParamCacheLRU* p = __atomic_load_n(&m_instance, __ATOMIC_ACQUIRE);
    if (p) return p;
    auto_lock lock(&g_oLock, true);
    if (!__atomic_load_n(&m_instance, __ATOMIC_ACQUIRE)) initialize();
    return __atomic_load_n(&m_instance, __ATOMIC_ACQUIRE);
}

void GlobalParamCacheLRU::initialize()
{
    GlobalParamCacheLRU* p = new GlobalParamCacheLRU();
    __atomic_store_n(&m_instance, p, __ATOMIC_RELEASE);
}

GlobalParamCacheLRU::GlobalParamCacheLRU() : m_lock(ykfork::kCacheEntries), m_event(kCtorOp)
{
    {
        YKPlatformInfo store;
        std::uint32_t v = 0;
        if (readSetting(store, "GlobalParamCacheTtlInMinutes", v)) {
            m_event.DebugLvl(kCtorOp, 10, "GlobalParamCacheTtlInMinutes = [%d]", static_cast<int>(v));
            if (v > 15) m_ttlSeconds = static_cast<std::uint64_t>(v) * 60;
        }
        if (readSetting(store, "GlobalParamCacheGatedUpdateIntervalInSeconds", v)) {
            m_event.DebugLvl(kCtorOp, 10, "GlobalParamCacheGatedUpdateIntervalInSeconds = [%d]", static_cast<int>(v));
            if (v > 1) m_gatedUpdateIntervalSeconds = v;
        }
        if (readSetting(store, "GlobalParamCacheMaxEntries", v)) {
            m_event.DebugLvl(kCtorOp, 10, "GlobalParamCacheMaxEntries = [%d]", static_cast<int>(v));
            if (v > 1000) m_maxEntries = v;
        }
    }
    m_liveLookupParams.insert(std::begin(liveLookupList), std::end(liveLookupList));
    m_gatedUpdateParams.insert(std::begin(gatedUpdateList), std::end(gatedUpdateList));
}

GlobalParamCacheLRU::~GlobalParamCacheLRU()
{
    m_event.DebugLvl(kDtorOp, 10, "hash size= [%zu]", m_slotsUsed);
    m_spellings.clear();
    clearIndex();
    m_lruList.clear();
    // A destroyed instance must not stay published.
    GlobalParamCacheLRU* self = this;
    __atomic_compare_exchange_n(&m_instance, &self, nullptr, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED);
}

std::size_t GlobalParamCacheLRU::findSlot(const Key& key) const noexcept
{
    if (m_slotsUsed == 0) return kNoSlot;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.entry == List::iterator()) return kNoSlot;
        if (slot.hash == key.hash && slot.entry->m_name == key.name) return i;
    }
}

void GlobalParamCacheLRU::indexEntry(std::size_t hash, List::iterator entry)
{
    if ((m_slotsUsed + 1) * 2 > m_slots.size()) {
        std::vector<Slot> bigger(m_slots.empty() ? 64 : m_slots.size() * 2);  // may throw: nothing changed yet
        bigger.swap(m_slots);
        const std::size_t mask = m_slots.size() - 1;
        for (const Slot& old : bigger) {
            if (old.entry == List::iterator()) continue;
            std::size_t i = old.hash & mask;
            while (m_slots[i].entry != List::iterator()) i = (i + 1) & mask;
            m_slots[i] = old;
        }
    }
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = hash & mask;
    while (m_slots[i].entry != List::iterator()) i = (i + 1) & mask;
    m_slots[i] = Slot{hash, entry};
    ++m_slotsUsed;
}

// Backward-shift deletion: the entries after the freed slot in its run move
// up where their probe may start, so that no lookup meets a gap before them.
void GlobalParamCacheLRU::eraseSlot(std::size_t hole) noexcept
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t j = (hole + 1) & mask; m_slots[j].entry != List::iterator(); j = (j + 1) & mask) {
        const std::size_t home = m_slots[j].hash & mask;
        // The entry at j may fill the hole when its home is not in (hole, j].
        const bool movable = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
        if (movable) {
            m_slots[hole] = m_slots[j];
            hole = j;
        }
    }
    m_slots[hole] = Slot{};
    --m_slotsUsed;
}

void GlobalParamCacheLRU::clearIndex() noexcept
{
    std::fill(m_slots.begin(), m_slots.end(), Slot{});
    m_slotsUsed = 0;
}

inline void GlobalParamCacheLRU::promote(List::iterator it)
{
    if (it != m_lruList.begin()) m_lruList.splice(m_lruList.begin(), m_lruList, it);
}

std::size_t GlobalParamCacheLRU::foldedHash(std::string_view name) noexcept
{
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the lower-case bytes
    for (char c : name) {
        h ^= static_cast<unsigned char>(asciiLower(c));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

bool GlobalParamCacheLRU::FoldedEq::operator()(const Key& a, const Key& b) const noexcept
{
    if (a.hash != b.hash || a.name.size() != b.name.size()) return false;
    for (std::size_t i = 0; i < a.name.size(); ++i)
        if (asciiLower(a.name[i]) != asciiLower(b.name[i])) return false;
    return true;
}

inline void GlobalParamCacheLRU::put(const Key& key, const std::string& name, const std::string& value, bool flag)
{
    const std::size_t found = findSlot(key);
    if (found != kNoSlot) {
        // Assigning into the entry's own text allocates only when the value
        // outgrows it, and leaves the entry as it was when that fails.
        const List::iterator it = m_slots[found].entry;
        LruGlobalParam& e = *it;
        e.m_value = value;
        e.m_flag = flag;
        e.m_time = now();
        promote(it);
        return;
    }
    insert(key, name, value, flag);
}

void GlobalParamCacheLRU::insert(const Key& key, const std::string& name, const std::string& value, bool flag)
{
    if (m_entryCount >= m_maxEntries && !m_lruList.empty()) {
        const LruGlobalParam& cold = m_lruList.back();
        m_event.DebugLvl(kAddOp, 10, "deleting coldKey [%s] propValue [%s]", cold.m_name.c_str(),
                         ykGlobalParamLogValue(cold.m_name, cold.m_value));
        erase(findSlot(keyOf(cold.m_name)));
    }
    m_lruList.emplace_front(name, value, now(), flag);
    const std::string& own = m_lruList.front().m_name;
    try {
        indexEntry(key.hash, m_lruList.begin());
        try {
            m_spellings.emplace(foldedKeyOf(own), m_lruList.begin());
        } catch (...) {
            eraseSlot(findSlot(Key{key.hash, own}));
            throw;
        }
    } catch (...) {
        m_lruList.pop_front();
        throw;
    }
    ++m_entryCount;
}

int GlobalParamCacheLRU::addToLru(const std::string& name, const std::string& value, bool flag)
{
    const Key key = keyOf(name);
    CacheLock lock(m_lock);
    try {
        put(key, name, value, flag);
        return 0;
    } catch (const std::bad_alloc&) {
        m_event.Debug(kAddOp, "Error - out of memory adding GlobalParam [%s]", name.c_str());
        return -12;
    }
}

bool GlobalParamCacheLRU::getFromLru(const std::string& name, std::string& value, bool& flag)
{
    const Key key = keyOf(name);
    CacheLock lock(m_lock);
    const std::size_t found = findSlot(key);
    if (found == kNoSlot) return false;
    const List::iterator it = m_slots[found].entry;
    promote(it);
    value = it->m_value;
    flag = it->m_flag;
    return true;
}

bool GlobalParamCacheLRU::isInLru(const std::string& name, bool checkTtl)
{
    const Key key = keyOf(name);
    CacheLock lock(m_lock);
    const std::size_t found = findSlot(key);
    if (found == kNoSlot) return false;
    if (!checkTtl) return true;
    const List::iterator it = m_slots[found].entry;
    // A time after now wraps to a huge age and counts as expired.
    const std::uint64_t age = static_cast<std::uint64_t>(now() - it->m_time);
    if (age > m_ttlSeconds) {
        removeFromLru(name);
        return false;
    }
    promote(it);
    return true;
}

bool GlobalParamCacheLRU::isUpdateNeeded(const std::string&, std::string&)
{
    CacheLock lock(m_lock);
    return true;
}

bool GlobalParamCacheLRU::isLiveLookupParam(const std::string& name)
{
    return m_liveLookupParams.count(name) != 0;
}

void GlobalParamCacheLRU::removeFromLru(const std::string& name)
{
    const Key key = keyOf(name);
    CacheLock lock(m_lock);
    m_event.DebugLvl(kRemoveOp, 10, "remove propKey [%s]", name.c_str());
    const std::size_t found = findSlot(key);
    if (found != kNoSlot) erase(found);
}

void GlobalParamCacheLRU::erase(std::size_t found)
{
    List::iterator it = m_slots[found].entry;
    // Both indexes view the entry's name: drop them before the entry.
    auto range = m_spellings.equal_range(foldedKeyOf(it->m_name));
    for (auto s = range.first; s != range.second; ++s)
        if (s->second == it) {
            m_spellings.erase(s);
            break;
        }
    eraseSlot(found);
    m_lruList.erase(it);
    --m_entryCount;
}

void GlobalParamCacheLRU::clearLru()
{
    CacheLock lock(m_lock);
    m_spellings.clear();
    clearIndex();
    m_lruList.clear();
    m_entryCount = 0;
}

void GlobalParamCacheLRU::putAllSpellings(const std::string& name, const std::string& value)
{
    auto range = m_spellings.equal_range(foldedKeyOf(name));
    for (auto s = range.first; s != range.second; ++s) {
        LruGlobalParam& e = *s->second;
        if (e.m_name == name) continue;
        e.m_value = value;
        e.m_flag = false;
        e.m_time = now();
    }
    put(keyOf(name), name, value, false);
}

void GlobalParamCacheLRU::removeAllSpellings(const std::string& name)
{
    m_event.DebugLvl(kRemoveOp, 10, "remove propKey [%s]", name.c_str());
    for (;;) {
        auto s = m_spellings.find(foldedKeyOf(name));
        if (s == m_spellings.end()) return;
        erase(findSlot(keyOf(s->second->m_name)));
    }
}

GlobalParamCacheLRU::WriteTicket GlobalParamCacheLRU::beginWrite(const std::string& name)
{
    WriteTicket t;
    CacheLock lock(m_lock);
    try {
        t.folded.reserve(name.size());
        for (char c : name) t.folded += asciiLower(c);
        WriteState& w = m_writes[t.folded];
        t.alone = w.inFlight == 0 && m_untrackedInFlight == 0;
        t.seq = ++w.seq;
        ++w.inFlight;
        t.others = m_untrackedBegun;
        t.tracked = true;
    } catch (const std::bad_alloc&) {
        // Untracked: its own result is never taken, and any write that
        // overlaps it leaves its name uncached as well.
        ++m_untrackedInFlight;
        ++m_untrackedBegun;
    }
    return t;
}

void GlobalParamCacheLRU::endWrite(WriteTicket& t, const std::string& name, const std::string* value,
                                   bool succeeded)
{
    CacheLock lock(m_lock);
    bool sole = false;
    if (t.tracked) {
        auto w = m_writes.find(t.folded);
        sole = t.alone && w->second.seq == t.seq && m_untrackedBegun == t.others;
        if (--w->second.inFlight == 0) m_writes.erase(w);
    } else {
        --m_untrackedInFlight;
    }
    if (!succeeded) return;
    if (sole && value) {
        try {
            putAllSpellings(name, *value);
            return;
        } catch (const std::bad_alloc&) {
            m_event.Debug(kAddOp, "Error - out of memory adding GlobalParam [%s]", name.c_str());
        }
    }
    // A removal, a write whose place among overlapping writes is unknown, or
    // a value the cache could not take: the back end alone answers the name.
    removeAllSpellings(name);
}

std::uint64_t GlobalParamCacheLRU::getEntryCount()
{
    CacheLock lock(m_lock);
    return m_entryCount;
}
