// The fixture of the replication subclient tests: subclient records and
// properties, file content, and the pair operations, all in memory.
#pragma once

#include "ContentBackend.h"
#include "PairFieldStore.h"
#include "SubclientBackend.h"

namespace repl {

constexpr unsigned long kId = 7;

class ReplicationTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        content.serve(backend());
        pairs.serve(backend());
        store.addSubclient({kId, "pair seven", "GUID-7", 0x1, 0, 0, 0});
    }

    tb::ContentStore content;
    tb::PairFieldStore pairs;
};

}  // namespace repl
