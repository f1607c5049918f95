// List texts: a list of arbitrary items comes back from its text; arbitrary
// list texts decode without harm; the typed readers take any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Items are the input cut at NUL bytes.
    std::vector<std::string> items;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type nul = input.find('\0', start);
        items.push_back(input.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos)
            break;
        start = nul + 1;
    }
    const std::string text = encodeStringList(items, ' ');
    std::vector<std::string> back;
    decodeStringList(text, back, ' ');
    if (back != items)
        abort();

    std::vector<std::string> any;
    decodeStringList(input, any, ',');

    // Readers of every type over arbitrary text.
    int i = 0;
    unsigned long long u = 0;
    long long l = 0;
    double d = 0;
    float f = 0;
    short s = 0;
    unsigned short us = 0;
    bool b = false;
    BasicConversion::fromString(i, input);
    BasicConversion::fromString(u, input);
    BasicConversion::fromString(l, input);
    BasicConversion::fromString(d, input);
    BasicConversion::fromString(f, input);
    BasicConversion::fromString(s, input);
    BasicConversion::fromString(us, input);
    BasicConversion::fromString(b, input);
    BasicConversion::fromHexString(u, input);
    BasicConversion::fromHexString(l, input);
    std::string out;
    BasicConversion::toString(d, out);
    BasicConversion::toString(f, out);
    // Integers come back from their text.
    long long again = 0;
    BasicConversion::toString(l, out);
    BasicConversion::fromString(again, out);
    if (again != l)
        abort();
    return 0;
}
