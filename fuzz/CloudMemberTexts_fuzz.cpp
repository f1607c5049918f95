// Stored general cloud properties texts: an arbitrary text read by the
// proxy-list reader, by Google's reader (proxies and member servers) and by
// the walk of OneDrive and the second-generation connector (client groups
// handed to a stand-in that asks nothing) without harm: no crash, no leak,
// and nothing appended by a text that does not decode.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "QMMessageClasses.h"
#include "agents/instances/CloudMemberServers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool decodes = App::GeneralCloudProperties().unserialize(text) == 0;
    for (bool memberServers : {false, true}) {
        std::list<unsigned long> ids;
        ykcloud::appendProxyClientIds(text, ids, memberServers);
        if (!decodes && !ids.empty()) __builtin_trap();
    }
    std::list<unsigned long> ids;
    std::size_t groups = 0;
    const int status = ykcloud::walkCloudClients(
        text, [&](unsigned long id, const std::string&) { ids.push_back(id); },
        [&](unsigned long) {
            ++groups;
            return 0;
        });
    if (status != 0 || (!decodes && (!ids.empty() || groups != 0))) __builtin_trap();
    return 0;
}
