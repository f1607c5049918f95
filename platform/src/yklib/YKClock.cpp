/*
 * Returns the current time from a source set through setSource, or std::time when none is set.
 */
#include "YKClock.h"

#include <atomic>

namespace {
std::atomic<YKClock::Source> source{nullptr};
}

namespace YKClock {

std::time_t now()
{
    Source s = source.load(std::memory_order_acquire);
    return s ? s() : std::time(nullptr);
}

void setSource(Source s) { source.store(s, std::memory_order_release); }

}  // namespace YKClock
