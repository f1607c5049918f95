// The process-wide global-parameter value cache (see AppMgr/GlobalParamCacheLRU.h).
//
// Lock order: platform lock, then the creation lock g_oLock, then the
// cache's own lock, then the log. The cache holds no lock while it calls
// out of the library.
#include "AppMgr/GlobalParamCacheLRU.h"

#include <new>

#include "AppMgr/FXMutex.h"
#include "YKPlatformInfo.h"
#include "globals/GlobalParamLog.h"

GlobalParamCacheLRU* GlobalParamCacheLRU::m_instance = nullptr;

namespace {

// Guards the creation of the instance.
FXMutex g_oLock;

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

GlobalParamCacheLRU::GlobalParamCacheLRU() : m_event(kCtorOp)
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
    m_event.DebugLvl(kDtorOp, 10, "hash size= [%zu]", m_index.size());
    m_index.clear();
    m_lruList.clear();
    // A destroyed instance must not stay published.
    GlobalParamCacheLRU* self = this;
    __atomic_compare_exchange_n(&m_instance, &self, nullptr, false, __ATOMIC_RELEASE, __ATOMIC_RELAXED);
}

void GlobalParamCacheLRU::promote(List::iterator it)
{
    if (it != m_lruList.begin()) m_lruList.splice(m_lruList.begin(), m_lruList, it);
}

int GlobalParamCacheLRU::addToLru(const std::string& name, const std::string& value, bool flag)
{
    const Key key = keyOf(name);
    CacheLock lock(m_lock);
    try {
        auto found = m_index.find(key);
        if (found != m_index.end()) {
            std::string copy(value);  // the entry stays as it was if this fails
            LruGlobalParam& e = *found->second;
            e.m_value.swap(copy);
            e.m_flag = flag;
            e.m_time = now();
            promote(found->second);
            return 0;
        }
        if (m_entryCount >= m_maxEntries && !m_lruList.empty()) {
            const LruGlobalParam& cold = m_lruList.back();
            m_event.DebugLvl(kAddOp, 10, "deleting coldKey [%s] propValue [%s]", cold.m_name.c_str(),
                             ykGlobalParamLogValue(cold.m_name, cold.m_value));
            erase(m_index.find(keyOf(cold.m_name)));
        }
        m_lruList.emplace_front(name, value, now(), flag);
        try {
            m_index.emplace(Key{key.hash, m_lruList.front().m_name}, m_lruList.begin());
        } catch (...) {
            m_lruList.pop_front();
            throw;
        }
        ++m_entryCount;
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
    auto found = m_index.find(key);
    if (found == m_index.end()) return false;
    promote(found->second);
    value = found->second->m_value;
    flag = found->second->m_flag;
    return true;
}

bool GlobalParamCacheLRU::isInLru(const std::string& name, bool checkTtl)
{
    const Key key = keyOf(name);
    CacheLock lock(m_lock);
    auto found = m_index.find(key);
    if (found == m_index.end()) return false;
    if (!checkTtl) return true;
    // A time after now wraps to a huge age and counts as expired.
    const std::uint64_t age = static_cast<std::uint64_t>(now() - found->second->m_time);
    if (age > m_ttlSeconds) {
        removeFromLru(name);
        return false;
    }
    promote(found->second);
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
    auto found = m_index.find(key);
    if (found != m_index.end()) erase(found);
}

void GlobalParamCacheLRU::erase(std::unordered_map<Key, List::iterator, KeyHash, KeyEq>::iterator found)
{
    List::iterator it = found->second;
    m_index.erase(found);  // before the entry whose name the key views
    m_lruList.erase(it);
    --m_entryCount;
}

void GlobalParamCacheLRU::clearLru()
{
    CacheLock lock(m_lock);
    m_index.clear();
    m_lruList.clear();
    m_entryCount = 0;
}

std::uint64_t GlobalParamCacheLRU::getEntryCount()
{
    CacheLock lock(m_lock);
    return m_entryCount;
}
