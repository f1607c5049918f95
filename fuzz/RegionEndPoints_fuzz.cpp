// The region end points' list form: the one-pass split gives the same items,
// in the same order, as the regular expression "[\s,]+" (ECMAScript) through
// regexTokenize, for any text. The regular expression recurses per character
// of a run, so the comparison is made on texts of at most 4096 bytes; the
// split alone runs on every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "AppMgr/CloudAppInstances.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> split{"left over"};
    CloudAppsInstance::splitRegionEndPoints(input, split);
    for (const std::string& item : split)
        if (item.empty()) abort();
    if (size > 4096) return 0;
    static const std::regex separators("[\\s,]+", std::regex::ECMAScript);
    std::vector<std::string> byRegex{"left over"};
    regexTokenize(input, separators, byRegex);
    if (split != byRegex) abort();
    return 0;
}
