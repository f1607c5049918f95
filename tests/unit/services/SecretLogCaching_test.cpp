// The caching question of a client, as the secret-log table runs it: its
// header cannot share a unit with ClientProperties.h (both declare the job
// throttle constants).
#include <string>

#include "AppMgr/ClientGroupSettings.h"

void runCachingQuestion()
{
    ClientGroupCachingParams caching;
    bool enabled = false;
    caching.isCachingEnabledOnClient(enabled, 12, "client12", nullptr);
}
