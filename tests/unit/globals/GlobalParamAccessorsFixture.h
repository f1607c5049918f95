// A global-parameter store behind the scriptable back end for the named
// accessors' tests: reads answer from a map, writes are recorded with their
// record (name, type code, text, preserve flag, context) and stored.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "AppMgr/GlobalParamCacheLRU.h"
#include "AppMgr/ykGlobalParam.h"
#include "ScriptableBackend.h"

namespace gpa {

inline void* const kCtx = reinterpret_cast<void*>(0x5a);

struct Write {
    std::string name;
    long type;
    std::string value;
    bool preserve;
    void* ctx;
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
    }

    std::map<std::string, std::string> stored;
    std::map<std::string, int> failRead;
    std::map<std::string, int> failWrite;
    std::vector<std::string> reads;
    std::vector<void*> readCtx;
    std::vector<Write> writes;
};

}  // namespace gpa
