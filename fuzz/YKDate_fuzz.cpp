// YKDate: any time value and any sequence of component changes keep the date
// consistent (its fields are the local time of its time value) and never
// crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "AppMgr/YKDate.h"

// Runs once before any input. It fixes a zone with daylight-saving rules, so local-time results do
// not depend on the host's zone.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(long))
        return 0;
    long t;
    std::memcpy(&t, data, sizeof t);
    data += sizeof t;
    size -= sizeof t;

    YKDate date(t);
    (void)date.toString();
    // After the time value, each 5-byte record holds a signed byte for the component (c lands in
    // -11..11) and an int value in host order; a tail shorter than 5 bytes is ignored.
    while (size >= 5) {
        const int c = static_cast<int8_t>(data[0]) % 12;
        int v;
        std::memcpy(&v, data + 1, sizeof v);
        data += 5;
        size -= 5;
        const long before = date.toUnixTime();
        const std::string beforeText = date.toString();
        const int rc = date.setComponent(static_cast<DateComponent>(c), v);
        if (rc != 0 && rc != -1)
            abort();
        // A refused change must leave both the time value and the text untouched.
        if (rc != 0) {
            if (date.toUnixTime() != before || date.toString() != beforeText)
                abort();
            continue;
        }
        // For these component numbers, a date rebuilt from the new time value must print the same
        // as the changed date.
        if (c == 2 || c == 3 || c == 5 || c == 6 || c == 7 || c == 8) {
            YKDate fresh(date.toUnixTime());
            if (fresh.toString() != date.toString())
                abort();
        }
        // A reference time built from the date must compare equal under ==, != and the two
        // orderings.
        BackupRefTime tagged(1, date);
        if (!(tagged == date) || tagged != date || tagged < date || tagged > date)
            abort();
    }
    return 0;
}
