// The key text of a subclient.
#include "AppMgr/Certificate.h"

#include <climits>

#include "AppMgr/Subclient.h"
#include "EvDebug.h"
#include "YKPassword.h"

namespace {

// Every host that derives these keys must use the same salt, so it is part
// of the product, not of a machine's configuration.
const char kKeySalt[] = "b6e90f38b0852ed3b11d6b1aeabb0967";
const char* const kLabel = "getKey";

}  // namespace

std::string getKey(int subclientId)
{
    const unsigned long id = static_cast<unsigned long>(static_cast<long>(subclientId));
    int status = 0;
    try {
        std::string input;
        {
            Subclient subclient(id);
            status = subclient.getGUIDStr(input, nullptr);
        }
        if (status == 0 && !input.empty() && input.size() < INT_MAX - sizeof kKeySalt) {
            input += kKeySalt;
            const YkcBucket digest = Ykc::sha256(input.data(), static_cast<int>(input.size()));
            return Ykc::bin2hex(digest);
        }
    } catch (...) {
        if (status == 0) status = YK_APPMGR_GENERIC_ERROR;
    }
    try {
        EvEvent ev(kLabel);
        ev.Error(kLabel, "No key for subclient [%lu]: its GUID could not be read (status [0x%x])", id,
                 static_cast<unsigned>(status));
    } catch (...) {
    }
    return std::string();
}
