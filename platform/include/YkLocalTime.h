// Local-time conversions that stay usable in a forked child.
//
// The C library converts local time under a lock of its own that fork()
// does not release: a child forked while another thread was inside
// localtime_r() or mktime() hangs in its first conversion. Every conversion
// of the libraries goes through these two functions, which hold a lock
// registered with YkForkGuard (rank kTimeConversion, the last), so no thread
// of the libraries is inside the C library's conversion at the fork.
#pragma once

#include <ctime>

// localtime_r(); false when the C library rejects the value.
bool ykLocalTime(std::time_t t, std::tm& out);

// mktime(): the fields are normalised in place; -1 as mktime() answers it
// (errno tells a failure from the second before 1970).
std::time_t ykMakeTime(std::tm& fields);
