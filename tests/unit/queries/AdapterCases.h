// One table over the operations of query objects: each case makes its
// object, calls one operation with distinct arguments, and checks the plain
// arguments where the interface received them. The loop checks the rest
// from the operation's row: flags, context, which text holds the back
// end's message, and the repeat on the local-database fallback.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/AdapterOps.h"
#include "AppMgr/appMgrInterfaces.h"
#include "ScriptableBackend.h"

namespace tq {

template <class T>
void expectArg(const tb::Call& c, std::size_t i, T v)
{
    ASSERT_LT(i, c.args.size()) << c.name;
    EXPECT_EQ(c.arg<T>(i), v) << c.name << " argument " << i;
}

struct OpCase {
    int slot;
    // Calls the operation on a fresh object; leaves the object's error text
    // in objectText and passes callerText where the operation takes one.
    std::function<int(void* ctx, std::string& callerText, std::string& objectText)> invoke;
    std::function<void(const tb::Call&)> args = [](const tb::Call&) {};
    bool textInAnswer = true;   // the scripted text lands in the operation's error text
};

inline void runOpCases(tb::ScriptableBackend& backend, const std::vector<OpCase>& cases)
{
    int ctx = 0;
    for (const OpCase& k : cases) {
        SCOPED_TRACE("slot " + std::to_string(k.slot));
        const YkAdapterOp* row = ykAdapterOp(k.slot);
        ASSERT_NE(row, nullptr);
        backend.reset();
        backend.answer(AdaptersInterfaceType, k.slot, 0x4711, "failed here");
        std::string callerText, objectText;
        EXPECT_EQ(k.invoke(&ctx, callerText, objectText), 0x4711);
        auto calls = backend.calls(AdaptersInterfaceType, k.slot);
        ASSERT_EQ(calls.size(), 1u);
        k.args(calls[0]);
        EXPECT_EQ(calls[0].ctx, row->ctx == YkOpCtx::Caller ? static_cast<void*>(&ctx) : nullptr);
        EXPECT_EQ(calls[0].allowLocalDb, row->access.allowLocalDb);
        EXPECT_EQ(calls[0].isDbWriterAPI, row->access.isDbWriterAPI);
        if (k.textInAnswer && row->text != YkOpText::None) {
            if (row->text == YkOpText::Caller) {
                EXPECT_EQ(callerText, "failed here");
                EXPECT_EQ(objectText, "");
            } else if (row->text == YkOpText::Object) {
                EXPECT_EQ(objectText, "failed here");
            } else {
                EXPECT_EQ(objectText, "");
            }
        }
        backend.reset();
        backend.answer(AdaptersInterfaceType, k.slot, YK_APPMGR_LQSDB_NET_FALLBACK);
        backend.answer(AdaptersInterfaceType, k.slot, 0);
        EXPECT_EQ(k.invoke(&ctx, callerText, objectText), row->repeats ? 0 : YK_APPMGR_LQSDB_NET_FALLBACK);
        EXPECT_EQ(backend.calls(AdaptersInterfaceType, k.slot).size(), row->repeats ? 2u : 1u);
        EXPECT_EQ(backend.live(), 0);
    }
}

// Records whose layout belongs to the platform are only passed on by
// reference; a stand-in object of the right alignment does for the tests.
template <class T>
T& opaque()
{
    alignas(alignof(std::max_align_t)) static unsigned char storage[256];
    return *reinterpret_cast<T*>(storage);
}

// Runs op on a fresh T and copies its error text out.
template <class T, class Op>
int onFresh(std::string& objectText, Op op)
{
    T obj;
    int rc = op(obj);
    objectText = obj.getErrorString();
    return rc;
}

}  // namespace tq
