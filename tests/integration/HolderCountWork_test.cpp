// The work of the reference back end's count of the subclients of several
// streams, as SQLite counts it (StatementWork.h). Every subclient may hold
// its number of streams; the count reads those above 1 alone, so it costs
// the same however many subclients hold 1.
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientApplicationList.h"
#include "AppMgr/Subclient.h"
#include "BackendHome.h"
#include "StatementWork.h"

namespace {

using namespace tb::work;

class HolderCountWorkTest : public StatementWorkTest {
protected:
    static void setStreams(unsigned long subclient, int streams)
    {
        Subclient sc(subclient);
        ASSERT_EQ(sc.setMaxNumberOfStreams(streams, nullptr), 0) << sc.getErrorString();
    }

    static unsigned long severalStreams()
    {
        ClientApplicationList list;
        unsigned long count = 0;
        EXPECT_EQ(list.getMultipleStreamSublientCount(count, nullptr), 0) << list.getErrorString();
        return count;
    }

    tb::TempHome home{"appmgr-holdercount"};
};

// Two subclients of 3 and 4 streams beside 20 that hold one stream; the
// larger store adds 400 that hold one and one that holds 0. The count stays
// 2 and its work what it was.
TEST_F(HolderCountWorkTest, TheCountOfSubclientsOfSeveralStreamsDoesNotGrowWithThoseOfOne)
{
    const unsigned long client = newClient("streams");
    setStreams(createNode(client, "inst", "bs", "three").subclientId, 3);
    setStreams(createNode(client, "inst", "bs", "four").subclientId, 4);
    // A subclient given 2 streams and then `streams` holds that number (a
    // subclient never given one reads 1 without holding it).
    int made = 0;
    auto grow = [&](int subclients, int streams) {
        for (int k = 0; k < subclients; ++k, ++made) {
            const unsigned long sc =
                createNode(client, "inst-" + std::to_string(made / 100), "bs", "sc-" + std::to_string(made)).subclientId;
            setStreams(sc, 2);
            setStreams(sc, streams);
        }
    };
    grow(20, 1);
    const WorkRead reads[] = {{"getMultipleStreamSublientCount", [] { EXPECT_EQ(severalStreams(), 2u); }}};
    checkReads(reads, [&] {
        grow(400, 1);
        grow(1, 0);
    });
}

}  // namespace
