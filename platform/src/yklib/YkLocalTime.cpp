// Local-time conversions that stay usable in a forked child (see YkLocalTime.h).
#include "YkLocalTime.h"

#include <mutex>

#include "YkForkGuard.h"

namespace {

struct ConversionLock {
    std::mutex mutex;
    YkForkGuard acrossFork{ykfork::kTimeConversion, mutex};
};

// Never destroyed: threads may log while the process exits.
ConversionLock& conversionLock()
{
    static ConversionLock* lock = new ConversionLock();
    return *lock;
}

// Made when the library is loaded, before any thread of the host can fork:
// a child forked while another thread was still inside the first call's
// initialisation would find it unfinished for ever, and wait on it at its
// first conversion.
const bool conversionLockMade = (conversionLock(), true);

}  // namespace

bool ykLocalTime(std::time_t t, std::tm& out)
{
    std::lock_guard<std::mutex> hold(conversionLock().mutex);
    return ::localtime_r(&t, &out) != nullptr;
}

std::time_t ykMakeTime(std::tm& fields)
{
    std::lock_guard<std::mutex> hold(conversionLock().mutex);
    return std::mktime(&fields);
}
