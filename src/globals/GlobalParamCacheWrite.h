// One write or removal of a global parameter as the value cache sees it:
// begun before the back-end call, ended after it (see GlobalParamCacheLRU.h).
#pragma once

#include <string>

#include "AppMgr/GlobalParamCacheLRU.h"

class GlobalParamCacheWrite {
public:
    GlobalParamCacheWrite(GlobalParamCacheLRU& cache, const std::string& name)
        : cache_(cache), name_(name), ticket_(cache.beginWrite(name))
    {
    }
    // A call that ended by an exception counts as failed.
    ~GlobalParamCacheWrite()
    {
        if (!ended_) cache_.endWrite(ticket_, name_, nullptr, false);
    }
    GlobalParamCacheWrite(const GlobalParamCacheWrite&) = delete;
    GlobalParamCacheWrite& operator=(const GlobalParamCacheWrite&) = delete;

    // The back end answered status to the write of value.
    void written(int status, const std::string& value) { end(status, &value); }
    // The back end answered status to the removal.
    void removed(int status) { end(status, nullptr); }

private:
    void end(int status, const std::string* value)
    {
        ended_ = true;
        cache_.endWrite(ticket_, name_, value, status == 0);
    }

    GlobalParamCacheLRU& cache_;
    const std::string& name_;
    GlobalParamCacheLRU::WriteTicket ticket_;
    bool ended_ = false;
};
