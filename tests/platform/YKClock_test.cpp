// The process clock and its test source.
#include <ctime>

#include <gtest/gtest.h>

#include "YKClock.h"

namespace {

// Constant time source, so now() returns a known value while it is installed.
std::time_t fixed() { return 1234567890; }

TEST(YKClockTest, SystemClockUnlessASourceIsSet)
{
    // Reading the system clock on both sides of now() proves the value came from the system clock
    // and not from a set source.
    std::time_t before = std::time(nullptr);
    std::time_t now = YKClock::now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::time(nullptr));

    YKClock::setSource(&fixed);
    EXPECT_EQ(YKClock::now(), 1234567890);
    // A null source brings back the system clock.
    YKClock::setSource(nullptr);
    EXPECT_GE(YKClock::now(), before);
}

}  // namespace
