// A global-parameter store behind the scriptable back end for the named
// accessors' tests: reads answer from a map, writes are recorded with their
// record (name, type code, text, preserve flag, context) and stored. The
// settings per application type have a store of their own, keyed by type
// and numbered property. rowHarness() and appRowHarness() describe the two
// stores to the table walker (RowWalker.h).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/ykGlobalParam.h"
#include "RowWalker.h"
#include "ScriptableBackend.h"

namespace gpa {

inline void* const kCtx = reinterpret_cast<void*>(0x5a);
// The application type the walk of the per-type table addresses.
constexpr int kWalkAppType = 33;

struct Write {
    std::string name;
    long type;
    std::string value;
    bool preserve;
    void* ctx;
};

// A write or read of a setting per application type.
struct AppCall {
    unsigned long appTypeId;
    unsigned long index;
    std::string value;
    void* ctx;
};

// What a table row runs on: the object, and the choices some rows' operations
// take besides the value (the report server; the application type).
struct RowTarget {
    YKGlobalParam gp;
    bool reportServer = false;
    int appTypeId = kWalkAppType;
};

class AccessorTest : public tb::BackendTest {
protected:
    using GP = GlobalParamInterface;

    void SetUp() override
    {
        BackendTest::SetUp();
        GlobalParamCacheLRU::getInstance()->clearLru();
        backend().on<GP, 2>([this](const std::string& n, std::string& v, std::string& err, long, void* ctx) {
            reads.push_back(n);
            readCtx.push_back(ctx);
            auto f = failRead.find(n);
            if (f != failRead.end()) {
                err = "read refused";
                return f->second;
            }
            auto it = stored.find(n);
            if (it == stored.end()) return YK_DB_NODATA;
            v = it->second;
            return 0;
        });
        backend().on<GP, 3>([this](const ApplProperty& p, std::string& err, bool preserve, void* ctx) {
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
        backend().on<GP, 6>([this](unsigned long id, unsigned long index, std::string& v, std::string& err,
                                   void* ctx) {
            appReads.push_back({id, index, std::string(), ctx});
            auto it = appStored.find({id, index});
            if (it == appStored.end()) {
                err = "no such setting";
                return YK_DB_NODATA;
            }
            v = it->second;
            return 0;
        });
        backend().on<GP, 7>([this](unsigned long id, unsigned long index, const std::string& v, std::string&,
                                   void* ctx) {
            appWrites.push_back({id, index, v, ctx});
            appStored[{id, index}] = v;
            return 0;
        });
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    void forget()
    {
        reads.clear();
        readCtx.clear();
        writes.clear();
        appReads.clear();
        appWrites.clear();
    }
    // Everything stored, scripted and recorded goes (the value cache too).
    void restart()
    {
        GlobalParamCacheLRU::getInstance()->clearLru();
        stored.clear();
        storedCode.clear();
        appStored.clear();
        failRead.clear();
        failWrite.clear();
        forget();
    }

    // The named parameters as the walker sees them.
    tb::RowHarness<RowTarget> rowHarness()
    {
        tb::RowHarness<RowTarget> h;
        h.restart = [this] { restart(); };
        h.make = [] { return std::make_unique<RowTarget>(); };
        h.stored = [this](const std::string& key) -> std::optional<tb::RowStored> {
            auto it = stored.find(key);
            if (it == stored.end()) return std::nullopt;
            return tb::RowStored{key, storedCode[key], it->second};
        };
        h.put = [this](const std::string& key, unsigned long code, const std::string& value) {
            stored[key] = value;
            storedCode[key] = code;
        };
        h.lastWritePit = [this]() -> std::optional<bool> {
            if (writes.empty()) return std::nullopt;
            return writes.back().preserve;
        };
        return h;
    }
    // The settings of application type kWalkAppType as the walker sees them:
    // the key is the numbered property, and the back end takes text without
    // a type code.
    tb::RowHarness<RowTarget> appRowHarness()
    {
        tb::RowHarness<RowTarget> h;
        h.restart = [this] { restart(); };
        h.make = [] { return std::make_unique<RowTarget>(); };
        h.stored = [this](const std::string& key) -> std::optional<tb::RowStored> {
            auto it = appStored.find({kWalkAppType, std::stoul(key)});
            if (it == appStored.end()) return std::nullopt;
            return tb::RowStored{key, APPMGR_PROP_STRING, it->second};
        };
        h.put = [this](const std::string& key, unsigned long, const std::string& value) {
            appStored[{kWalkAppType, std::stoul(key)}] = value;
        };
        h.notFoundStatus = YK_INVALID_GLOBAL_PROP;
        return h;
    }

    std::map<std::string, std::string> stored;
    std::map<std::string, unsigned long> storedCode;
    std::map<std::pair<unsigned long, unsigned long>, std::string> appStored;
    std::vector<AppCall> appReads;
    std::vector<AppCall> appWrites;
    std::map<std::string, int> failRead;
    std::map<std::string, int> failWrite;
    std::vector<std::string> reads;
    std::vector<void*> readCtx;
    std::vector<Write> writes;
};

}  // namespace gpa
