// The fixture of the component tests: the scriptable back end, the calls of
// the two component-property operations, and a check that every interface
// object was released.
#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "ScriptableBackend.h"

namespace tb {

class ComponentTest : public BackendTest {
protected:
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    std::vector<Call> reads() { return backend().calls<AdaptersInterface, 111>(); }
    std::vector<Call> writes() { return backend().calls<AdaptersInterface, 112>(); }
};

}  // namespace tb
