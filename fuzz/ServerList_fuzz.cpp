// The combined mail agent's server list readers: any stored text reads
// without harm in both forms (plain and message XML); the plain reader gives
// what the list decoder and a split at ';' give; a list of names without
// ';' comes back from its plain form, and the message reader leaves the
// lists alone when the text does not parse.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedAppTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::list<std::string> plain;
    ApplicationTypeExchangeSinglor::decodeServerList(input, plain);
    // The same names as the list decoder gives, each item then split at its
    // ';' from the last one on (one at the very start stays).
    std::vector<std::string> items;
    decodeStringList(input, items, ' ');
    std::list<std::string> split;
    for (std::string& item : items) {
        for (size_t at = item.rfind(';'); at != std::string::npos && at > 0; at = item.rfind(';')) {
            split.push_back(item.substr(at + 1));
            item.erase(at);
        }
        split.push_back(item);
    }
    if (plain != split) abort();

    std::list<std::string> physical{"front"}, dags{"front"};
    if (ApplicationTypeExchangeSinglor::decodeServerMessage(input, physical, dags) != 0 &&
        (physical.size() != 1 || dags.size() != 1))
        abort();

    // Names: the input cut at NUL bytes, with ';' dropped (the list setter
    // refuses it).
    std::list<std::string> names(1);
    for (char c : input) {
        if (c == '\0')
            names.emplace_back();
        else if (c != ';')
            names.back().push_back(c);
    }
    std::list<std::string> back;
    ApplicationTypeExchangeSinglor::decodeServerList(ApplicationTypeExchangeSinglor::encodeServerList(names), back);
    if (back != names) abort();
    return 0;
}
