// OpWindow texts: any text either makes a valid window that gives the text
// back, or an invalid one; copies carry the canonical text; times round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppMgr/OpWindow.h"

// Each input is read twice: whole as a window text, and its first four bytes as a seconds count.
// Any return code from set other than 0 (accepted) or -1 (refused) aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    OpWindow window;
    const int rc = window.set(text);
    if (rc != 0 && rc != -1)
        abort();
    std::string got;
    if (rc == 0) {
        if (!window.isValid() || window.get(got) != 0 || got != text)
            abort();
        OpTime start, end;
        if (window.get(start, end) != 0)
            abort();
        OpWindow copy;
        // A copy must print the canonical form: start and end seconds joined by one space. For
        // example, start 3600 and end 7200 give "3600 7200".
        copy = window;
        std::string canonical;
        copy.get(canonical);
        if (canonical != std::to_string(start.get()) + " " + std::to_string(end.get()))
            abort();
        OpWindow reread(canonical);
        if (!reread.isValid())
            abort();
        // The window and its reread canonical form must agree at 0, at both ends and at 86399
        // (23:59:59 by h*3600+m*60+s).
        for (int s : {0, start.get(), end.get(), 86399}) {
            OpTime at(s);
            if (window.isAllowed(at) != reread.isAllowed(at))
                abort();
        }
    } else if (window.isValid() || window.get(got) != -1) {
        abort();
    }

    if (size >= 4) {
        int s;
        // The bytes are taken in host order, so s may be negative or far past one day; getAscii
        // runs on it either way.
        std::memcpy(&s, data, sizeof s);
        OpTime t(s);
        (void)t.getAscii();
        if (t.isValid()) {
            int h, m, sec;
            t.get(h, m, sec);
            // A valid time must split and rebuild exactly. For example, 3725 gives 1, 2, 5.
            if (h * 3600 + m * 60 + sec != s)
                abort();
            OpTime again(h, m, sec);
            if (again.get() != s)
                abort();
        }
    }
    return 0;
}
