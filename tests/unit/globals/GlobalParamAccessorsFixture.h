// The fixture of the named accessors' tests: the scriptable back end served
// by the global-parameter store (GlobalParamStore.h), whose members the
// tests use as their own. rowHarness() and appRowHarness() describe the
// named parameters and the settings per application type to the table
// walker (RowWalker.h).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/ykGlobalParam.h"
#include "GlobalParamStore.h"
#include "RowWalker.h"
#include "ScriptableBackend.h"

namespace gpa {

inline void* const kCtx = reinterpret_cast<void*>(0x5a);
// The application type the walk of the per-type table addresses.
constexpr int kWalkAppType = 33;

// What a table row runs on: the object, and the choices some rows' operations
// take besides the value (the report server; the application type).
struct RowTarget {
    YKGlobalParam gp;
    bool reportServer = false;
    int appTypeId = kWalkAppType;
};

class AccessorTest : public tb::BackendTest, protected tb::GlobalParamStore {
protected:
    using GP = GlobalParamInterface;

    void SetUp() override
    {
        BackendTest::SetUp();
        GlobalParamCacheLRU::getInstance()->clearLru();
        serve(backend());
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    // Everything stored, scripted and recorded goes (the value cache too).
    void restart()
    {
        GlobalParamCacheLRU::getInstance()->clearLru();
        clear();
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
};

}  // namespace gpa
