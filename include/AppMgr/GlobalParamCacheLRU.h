// The process-wide cache of global-parameter values.
//
// A least-recently-used table from a parameter's name (compared exactly:
// case matters) to the value last written through this library, bounded in
// size and with a time to live per entry. There is one instance per process
// (getInstance); this library feeds it with every successful write and drops
// every successful removal, and the back ends loaded into the process read
// it (getFromLru, isInLru, isLiveLookupParam).
//
// Limits come once, when the instance is built, from section "Ruvadare" of
// the local configuration store: "GlobalParamCacheTtlInMinutes" (taken when
// above 15; default 15 minutes), "GlobalParamCacheGatedUpdateIntervalInSeconds"
// (taken when above 1; default 10) and "GlobalParamCacheMaxEntries" (taken
// when above 1000; default 1000).
//
// Entry operations are serialised by one re-entrant lock; isLiveLookupParam
// takes none (its set is fixed before the instance is published). The
// destructor takes no lock and must not run beside another operation; when it
// destroys the published instance it resets the instance pointer.
//
// The back ends match names without regard to ASCII case, so one parameter
// may be cached under several spellings. A write or removal through
// YKGlobalParam therefore reaches every cached spelling of its name, and
// writes of one name that overlap in time leave the name uncached rather
// than guess in which order the back end took them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AppMgr/Platform.h"
#include "EvDebug.h"

// One cache entry.
class LruGlobalParam {
public:
    LruGlobalParam(const std::string& name, const std::string& value, std::int64_t time, bool flag)
        : m_name(name), m_value(value), m_time(time), m_flag(flag)
    {
    }

    std::string m_name;
    std::string m_value;
    std::int64_t m_time;  // seconds since the epoch of the last insert or refresh
    bool m_flag;          // the writer's flag, handed back by getFromLru
};

// Names the back ends always look up live (86 names), and the names whose
// updates are gated (one name).
constexpr std::size_t YK_LIVE_LOOKUP_PARAM_COUNT = 86;
constexpr std::size_t YK_GATED_UPDATE_PARAM_COUNT = 1;
extern const std::string liveLookupList[YK_LIVE_LOOKUP_PARAM_COUNT];
extern const std::string gatedUpdateList[YK_GATED_UPDATE_PARAM_COUNT];

class GlobalParamCacheLRU {
public:
    // The instance, built on first use (never null on return).
    static GlobalParamCacheLRU* getInstance();
    // Builds a new instance and publishes it; getInstance calls it under
    // the creation lock.
    static void initialize();

    GlobalParamCacheLRU();
    ~GlobalParamCacheLRU();
    GlobalParamCacheLRU(const GlobalParamCacheLRU&) = delete;
    GlobalParamCacheLRU& operator=(const GlobalParamCacheLRU&) = delete;

    // Inserts or refreshes (value, flag, time, first place). Inserting a new
    // name into a full cache evicts the least recently used entry; a refresh
    // never evicts. 0, or -12 when memory ran out (the cache as before, but
    // for an entry already evicted).
    int addToLru(const std::string& name, const std::string& value, bool flag);
    // True when cached: value and flag filled, the entry made the most
    // recent; its age is not examined.
    bool getFromLru(const std::string& name, std::string& value, bool& flag);
    // Whether cached. With checkTtl an entry older than the time to live (or
    // dated after now) is removed and answers false, a fresh one becomes the
    // most recent; without it the order is left alone.
    bool isInLru(const std::string& name, bool checkTtl);
    // Always true.
    bool isUpdateNeeded(const std::string& name, std::string& value);
    bool isLiveLookupParam(const std::string& name);
    void removeFromLru(const std::string& name);
    void clearLru();

    // The published instance; null before the first getInstance.
    static GlobalParamCacheLRU* m_instance;

    // Limits and count, as read under the lock.
    std::uint64_t getMaxEntries() const { return m_maxEntries; }
    std::uint64_t getTtlSeconds() const { return m_ttlSeconds; }
    std::uint64_t getGatedUpdateIntervalSeconds() const { return m_gatedUpdateIntervalSeconds; }
    std::uint64_t getEntryCount();

private:
    friend class GlobalParamCacheLRUTestPeer;
    friend class GlobalParamCacheWrite;

    // A write or removal of one name through YKGlobalParam (GlobalParamCacheWrite), begun before its
    // back-end call and ended after it. The cache takes the back end's
    // result only from a write that no other write of the same name (in any
    // spelling) overlapped; otherwise it drops the name.
    struct WriteTicket {
        std::string folded;        // the name in lower case
        std::uint64_t seq = 0;     // this write's number among the name's writes
        std::uint64_t others = 0;  // writes begun untracked, when this one began
        bool tracked = false;      // false: no memory to track it
        bool alone = false;        // no other write of the name was under way
    };
    WriteTicket beginWrite(const std::string& name);
    // value: the text written, or null for a removal.
    void endWrite(WriteTicket& ticket, const std::string& name, const std::string* value, bool succeeded);

    using List = std::list<LruGlobalParam>;
    // The index holds a view of the entry's own name (list nodes never
    // move) with its hash, which callers compute before they take the lock.
    struct Key {
        std::size_t hash;
        std::string_view name;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept { return k.hash; }
    };
    static Key keyOf(const std::string& name) { return Key{std::hash<std::string>()(name), name}; }
    // The spellings index: the hash of the name in lower case and a view of
    // the entry's own name, equal without regard to ASCII case.
    static std::size_t foldedHash(std::string_view name) noexcept;
    struct FoldedEq {
        bool operator()(const Key& a, const Key& b) const noexcept;
    };
    static Key foldedKeyOf(std::string_view name) { return Key{foldedHash(name), name}; }
    // The exact-name index: open addressing with linear probing over a
    // power-of-two table kept at most half full. A slot holds the name's
    // hash and its entry (a value-initialised iterator marks a free slot);
    // a lookup compares hashes before names.
    struct Slot {
        std::size_t hash = 0;
        List::iterator entry{};
    };
    static constexpr std::size_t kNoSlot = ~std::size_t(0);
    std::size_t findSlot(const Key& key) const noexcept;
    // Places the entry; throws std::bad_alloc (the index unchanged) when
    // the table must grow and cannot.
    void indexEntry(std::size_t hash, List::iterator entry);
    void eraseSlot(std::size_t slot) noexcept;
    void clearIndex() noexcept;
    using Spellings = std::unordered_multimap<Key, List::iterator, KeyHash, FoldedEq>;
    struct WriteState {
        std::uint64_t seq = 0;       // writes begun while any was under way
        std::uint64_t inFlight = 0;  // writes under way
    };

    // Inserts or refreshes under the lock; throws std::bad_alloc.
    void put(const Key& key, const std::string& name, const std::string& value, bool flag);
    // put's insertion of a name that is not cached.
    void insert(const Key& key, const std::string& name, const std::string& value, bool flag);
    // Every cached spelling of name takes value (written spelling inserted
    // when absent); under the lock, throws std::bad_alloc.
    void putAllSpellings(const std::string& name, const std::string& value);
    // Logs the removal of name and drops every cached spelling of it.
    void removeAllSpellings(const std::string& name);

    void promote(List::iterator it);
    void erase(std::size_t slot);

    std::uint64_t m_maxEntries = 1000;
    std::uint64_t m_entryCount = 0;
    std::uint64_t m_ttlSeconds = 900;
    std::uint64_t m_gatedUpdateIntervalSeconds = 10;
    YkCriticalSection m_lock;
    std::vector<Slot> m_slots;
    std::size_t m_slotsUsed = 0;
    List m_lruList;
    std::unordered_set<std::string> m_liveLookupParams;
    std::unordered_set<std::string> m_gatedUpdateParams;
    EvEvent m_event;
    Spellings m_spellings;
    std::unordered_map<std::string, WriteState> m_writes;  // by the name in lower case
    std::uint64_t m_untrackedInFlight = 0;
    std::uint64_t m_untrackedBegun = 0;
};
