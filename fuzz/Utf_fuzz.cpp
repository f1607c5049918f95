// utf8ToUnicode / unicodeToUtf8: whatever converts comes back unchanged;
// malformed input (invalid UTF-8, lone surrogates, truncated sequences) fails
// cleanly; the buffer converters respect small targets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppMgr/utilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string upToZero(bytes.c_str());

    std::wstring wide = L"kept";
    const int rc = utf8ToUnicode(bytes, wide);
    if (rc == 0) {
        std::string back;
        if (unicodeToUtf8(wide, back) != 0 || back != upToZero)
            abort();
    } else if (rc != -33333 || wide != L"kept") {
        abort();
    }

    // The same bytes as UTF-16 units.
    std::wstring units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    std::string narrow = "kept";
    const int rc2 = unicodeToUtf8(units, narrow);
    if (rc2 == 0) {
        std::wstring again;
        if (utf8ToUnicode(narrow, again) != 0 || again != std::wstring(units.c_str()))
            abort();
    } else if (rc2 != -33333 || narrow != "kept") {
        abort();
    }

    // Lenient conversions into a target of a few units never overrun.
    if (size > 0) {
        unsigned short small[3];
        const unsigned char* src = data;
        unsigned short* dst = small;
        ConvertUTF8toUTF16(&src, data + size, &dst, small + (data[0] % 4), lenientConversion);
        if (dst > small + 3 || src < data || src > data + size)
            abort();
        unsigned char tiny[5];
        std::vector<unsigned short> u16(units.begin(), units.end());
        const unsigned short* s16 = u16.data();
        unsigned char* d8 = tiny;
        ConvertUTF16toUTF8(&s16, u16.data() + u16.size(), &d8, tiny + (data[0] % 6), lenientConversion);
        if (d8 > tiny + 5)
            abort();
    }
    return 0;
}
