// List texts: a list of arbitrary items (NUL bytes included) comes back
// from its text; arbitrary list texts decode without harm; the typed readers
// take any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/appMgrStructDefines.h"

namespace {

// The input cut at every `at` byte into items.
std::vector<std::string> splitAt(const std::string& input, char at)
{
    std::vector<std::string> items;
    for (std::string::size_type start = 0;;) {
        const std::string::size_type end = input.find(at, start);
        items.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

// The items come back from their list text, which holds a NUL byte exactly
// when an item does (a write of that text is then refused, never stored
// cut).
void roundTrip(const std::vector<std::string>& items, char delimiter)
{
    bool anyNul = false;
    for (const std::string& item : items)
        anyNul = anyNul || !ykIsStorableName(item);
    const std::string text = encodeStringList(items, delimiter);
    std::vector<std::string> back;
    decodeStringList(text, back, delimiter);
    if (back != items || ykIsStorableName(text) == anyNul)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Items without NUL bytes (the input cut at them), and items that may
    // hold them (the input cut at line ends).
    roundTrip(splitAt(input, '\0'), ' ');
    roundTrip(splitAt(input, '\n'), ' ');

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
