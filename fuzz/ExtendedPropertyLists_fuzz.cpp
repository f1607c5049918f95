// Extended-property list texts: arbitrary stored texts decode without harm
// as space lists and share lists; a list of arbitrary items comes back from
// its space-list text, and pairs that the share list can hold come back
// from theirs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>

#include "AppMgr/ExtendedProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::list<std::string> any;
    ExtendedProperties::decodeSpaceList(input, any);
    std::list<DirSharePair> anyPairs;
    ExtendedProperties::decodeShareList(input, anyPairs);

    // Items are the input cut at NUL bytes.
    std::list<std::string> items;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type nul = input.find('\0', start);
        items.push_back(input.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) break;
        start = nul + 1;
    }
    std::list<std::string> back;
    ExtendedProperties::decodeSpaceList(ExtendedProperties::encodeSpaceList(items), back);
    if (back != items) abort();

    // Pairs of non-empty texts without the two separators.
    std::list<DirSharePair> pairs;
    for (auto it = items.begin(); it != items.end(); ++it) {
        auto next = it;
        if (++next == items.end()) break;
        if (it->empty() || next->empty() || it->find_first_of("?*") != std::string::npos ||
            next->find_first_of("?*") != std::string::npos)
            continue;
        pairs.push_back(DirSharePair{*it, *next});
    }
    std::list<DirSharePair> pairsBack;
    ExtendedProperties::decodeShareList(ExtendedProperties::encodeShareList(pairs), pairsBack);
    if (pairsBack.size() != pairs.size()) abort();
    for (auto a = pairs.begin(), b = pairsBack.begin(); a != pairs.end(); ++a, ++b)
        if (a->dir != b->dir || a->share != b->share) abort();
    return 0;
}
