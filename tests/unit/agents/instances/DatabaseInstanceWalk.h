// The walk of a database-instance table through tb::walkRows, with the
// preserve-PIT check every walk of these instances adds: each setter sends
// the object's flag as it stands (Keep) or its own value (On, Off), for both
// values of the object's flag, and the flag is back afterwards, also when the
// write fails.
//
// An includer builds its rows with InstanceRowCases.h (YK_CASE_GET /
// YK_CASE_SET) and calls tb::walkInstanceRows from a test of a fixture
// derived from tb::EntityBackendTest.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InstanceRowCases.h"

namespace tb {

template <class E>
void walkInstanceRows(const std::vector<RowCase<E>>& rows, InstanceStore& store, ScriptableBackend& backend,
                      unsigned long id, std::function<std::unique_ptr<E>()> make,
                      const std::map<std::string, long>& pinned = {})
{
    auto writes = [&backend] { return backend.calls(InstInterfaceType, 7); };
    RowHarness<E> h = instanceHarness<E>(store, id, writes);
    h.make = make;
    h.pinnedSlots = pinned;
    h.extra = [&](const RowCase<E>& row) {
        if (pinned.empty()) {
            EXPECT_EQ(row.slot, -1) << "a plain member";
        }
        if (row.shape != RowShape::Set) return;
        for (bool before : {false, true}) {
            for (bool failing : {false, true}) {
                SCOPED_TRACE(testing::Message() << "flag " << before << (failing ? ", failing write" : ""));
                store.clear();
                if (failing) store.fail(7, 0xa0001, "store is down");
                std::unique_ptr<E> inst = make();
                inst->setPreservePIT(before);
                std::string sent;
                EXPECT_EQ(row.write(*inst, 0, sent), failing ? 0xa0001 : 0);
                const bool expected = row.pit == YkPit::Keep ? before : row.pit == YkPit::On;
                ASSERT_FALSE(writes().empty());
                EXPECT_EQ(writes().back().template arg<bool>(2), expected);
                EXPECT_EQ(inst->getPreservePIT(), before);
            }
        }
    };
    walkRows(rows, h);
}

}  // namespace tb
