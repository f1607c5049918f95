// The process clock: seconds since the epoch. Tests set a clock of their own
// so that what depends on "now" can be checked.
#pragma once

#include <ctime>

namespace YKClock {

using Source = std::time_t (*)();

// The current time from the set source, or from the system clock.
std::time_t now();
// Sets the source of now(); nullptr restores the system clock.
void setSource(Source source);

}  // namespace YKClock
