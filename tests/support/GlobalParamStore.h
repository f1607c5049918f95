// The global-parameter store of the scriptable back end: the named
// parameters (operations 2 read and 3 write of the GlobalParamInterface) and
// the settings per application type (6 read and 7 write, keyed by type and
// numbered property), served from memory.
//
// A read answers what was written, YK_DB_NODATA for a name never written; a
// write stores the record's text and type code. Every read and write is
// recorded (a write with its record, preserve-PIT flag and context, also
// when it fails). A name in failRead / failWrite makes its reads / writes
// answer that status with the text "read refused" / "write refused".
//
//   tb::GlobalParamStore params;
//   params.serve(backend());            // after install()
//   params.stored["Korvel Locale"] = "en";
//   params.fail("ZADIDOport", YK_APPMGR_GENERIC_ERROR);
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/ApplProperty.h"
#include "ScriptableBackend.h"

namespace tb {

struct ParamWrite {
    std::string name;
    long type;
    std::string value;
    bool preserve;
    void* ctx;
};

// A read or write of a setting per application type.
struct AppParamCall {
    unsigned long appTypeId;
    unsigned long index;
    std::string value;
    void* ctx;
};

class GlobalParamStore {
public:
    void serve(ScriptableBackend& backend)
    {
        backend.on<GlobalParamInterface, 2>(
            [this](const std::string& name, std::string& value, std::string& err, long, void* ctx) -> int {
                reads.push_back(name);
                readCtx.push_back(ctx);
                auto f = failRead.find(name);
                if (f != failRead.end()) {
                    err = "read refused";
                    return f->second;
                }
                auto it = stored.find(name);
                if (it == stored.end()) return YK_DB_NODATA;
                value = it->second;
                return 0;
            });
        backend.on<GlobalParamInterface, 3>(
            [this](const ApplProperty& p, std::string& err, bool preserve, void* ctx) -> int {
                writes.push_back({p.getNameString(), p.getType(), p.getValueString(), preserve, ctx});
                auto f = failWrite.find(p.getNameString());
                if (f != failWrite.end()) {
                    err = "write refused";
                    return f->second;
                }
                stored[p.getNameString()] = p.getValueString();
                storedCode[p.getNameString()] = static_cast<unsigned long>(p.getType());
                return 0;
            });
        backend.on<GlobalParamInterface, 6>([this](unsigned long id, unsigned long index, std::string& v,
                                                   std::string& err, void* ctx) -> int {
            appReads.push_back({id, index, std::string(), ctx});
            auto it = appStored.find({id, index});
            if (it == appStored.end()) {
                err = "no such setting";
                return YK_DB_NODATA;
            }
            v = it->second;
            return 0;
        });
        backend.on<GlobalParamInterface, 7>([this](unsigned long id, unsigned long index, const std::string& v,
                                                   std::string&, void* ctx) -> int {
            appWrites.push_back({id, index, v, ctx});
            appStored[{id, index}] = v;
            return 0;
        });
    }

    bool has(const std::string& name) const { return stored.count(name) != 0; }
    // Reads and writes of the name answer status.
    void fail(const std::string& name, int status)
    {
        failRead[name] = status;
        failWrite[name] = status;
    }
    // The recorded calls go; what is stored stays.
    void forget()
    {
        reads.clear();
        readCtx.clear();
        writes.clear();
        appReads.clear();
        appWrites.clear();
    }
    // Everything stored, scripted and recorded goes.
    void clear()
    {
        stored.clear();
        storedCode.clear();
        appStored.clear();
        failRead.clear();
        failWrite.clear();
        forget();
    }

    std::map<std::string, std::string> stored;
    std::map<std::string, unsigned long> storedCode;
    std::map<std::pair<unsigned long, unsigned long>, std::string> appStored;
    std::map<std::string, int> failRead;
    std::map<std::string, int> failWrite;
    std::vector<std::string> reads;
    std::vector<void*> readCtx;
    std::vector<ParamWrite> writes;
    std::vector<AppParamCall> appReads;
    std::vector<AppParamCall> appWrites;
};

}  // namespace tb
