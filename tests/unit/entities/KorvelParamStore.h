// A global-parameter store behind the scriptable back end, for the domain
// settings that live as global parameters: reads answer what was written
// (YK_DB_NODATA for a name never written), writes are recorded with their
// type code and preserve-point-in-time flag, and a name can be made to fail.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AppMgr/ApplProperty.h"
#include "ScriptableBackend.h"

namespace tb {

struct ParamWrite {
    std::string name;
    long type;
    std::string value;
    bool preservePIT;
};

class KorvelParamStore {
public:
    std::map<std::string, std::string> values;
    std::vector<ParamWrite> writes;
    std::vector<std::string> reads;
    // name -> status every read and write of it answers.
    std::map<std::string, int> failing;

    void install(ScriptableBackend& backend)
    {
        backend.on<GlobalParamInterface, 2>(
            [this](const std::string& name, std::string& value, std::string& err, long, void*) -> int {
                reads.push_back(name);
                auto f = failing.find(name);
                if (f != failing.end()) {
                    err = "read failed";
                    return f->second;
                }
                auto it = values.find(name);
                if (it == values.end()) return YK_DB_NODATA;
                value = it->second;
                return 0;
            });
        backend.on<GlobalParamInterface, 3>(
            [this](const ApplProperty& prop, std::string& err, bool preservePIT, void*) -> int {
                auto f = failing.find(prop.getNameString());
                if (f != failing.end()) {
                    err = "write failed";
                    return f->second;
                }
                values[prop.getNameString()] = prop.getValueString();
                writes.push_back({prop.getNameString(), prop.getType(), prop.getValueString(), preservePIT});
                return 0;
            });
    }
    bool has(const std::string& name) const { return values.count(name) != 0; }
};

}  // namespace tb
