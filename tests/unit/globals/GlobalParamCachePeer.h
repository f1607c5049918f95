// Test access to the value cache's entries (ages and order).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppMgr/GlobalParamCacheLRU.h"

class GlobalParamCacheLRUTestPeer {
public:
    // Dates the entry `age` seconds before now (negative: in the future).
    static void setAge(GlobalParamCacheLRU& c, const std::string& name, std::int64_t age)
    {
        const std::size_t slot = c.findSlot(GlobalParamCacheLRU::keyOf(name));
        if (slot == GlobalParamCacheLRU::kNoSlot) throw std::out_of_range(name + " is not cached");
        c.m_slots[slot].entry->m_time = static_cast<std::int64_t>(::time(nullptr)) - age;
    }
    // Names from the most to the least recently used.
    static std::vector<std::string> order(GlobalParamCacheLRU& c)
    {
        YkCriticalSectionLock lock(&c.m_lock);
        std::vector<std::string> names;
        for (const LruGlobalParam& e : c.m_lruList) names.push_back(e.m_name);
        return names;
    }
    // Count, index and list agree and the count is within the limit.
    static bool consistent(GlobalParamCacheLRU& c)
    {
        YkCriticalSectionLock lock(&c.m_lock);
        if (c.m_entryCount > c.m_maxEntries) return false;
        if (c.m_slotsUsed != c.m_entryCount || c.m_lruList.size() != c.m_entryCount ||
            c.m_spellings.size() != c.m_entryCount)
            return false;
        for (auto it = c.m_lruList.begin(); it != c.m_lruList.end(); ++it) {
            const std::size_t found = c.findSlot(GlobalParamCacheLRU::keyOf(it->m_name));
            if (found == GlobalParamCacheLRU::kNoSlot || c.m_slots[found].entry != it) return false;
        }
        return true;
    }
};
