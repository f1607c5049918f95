// The per-agent-type rules of a node, walked over every agent-type id up to
// well past the largest one they name: which agent types keep their instance
// and which have no incremental backup of their index.
#include <algorithm>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/ApplicationType.h"

namespace {

bool listed(const std::vector<unsigned long>& ids, unsigned long id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(AgentTypeRules, IncrementalSupportOfEveryId)
{
    const std::vector<unsigned long> none = {2,  3,  4,  6,  16, 22, 23, 37, 51,
                                             59, 62, 70, 71, 77, 80, 81, 90, 103};
    for (unsigned long id = 0; id <= 1600; ++id) {
        AppIdInfo r;
        r.appTypeId = id;
        ApplicationId node(r);
        EXPECT_EQ(node.IsIncrementalSupported(), listed(none, id) ? 0 : 1) << id;
    }
}

// These agent types keep their instance whatever their group; the others
// only outside the file-system group.
TEST(AgentTypeRules, InstanceAvailabilityOfEveryId)
{
    const std::vector<unsigned long> always = {58, 64, 106, 125, 130, 134};
    for (unsigned long id = 0; id <= 1600; ++id) {
        const bool expected =
            listed(always, id) || YKApplicationType::getAppTypeGroup(static_cast<unsigned int>(id)) != 0x8001;
        EXPECT_EQ(ApplicationId::isInstanceAvailable(id), expected) << id;
    }
    EXPECT_TRUE(ApplicationId::isInstanceAvailable(0x100000000ul + 1));
    EXPECT_TRUE(ApplicationId::isInstanceAvailable(ULONG_MAX));
}

}  // namespace
