// The Oracle instance's own properties: its database id and name, each read
// by name; an absent one is empty with status 0, a failed read keeps the
// caller's text.
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/OracleInstance.h"
#include "InstanceBackend.h"
#include "ScriptableBackend.h"

namespace {

class OracleInstanceTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        instances.serve(backend());
    }
    tb::InstanceStore instances;
};

TEST_F(OracleInstanceTest, DatabaseIdAndName)
{
    struct Case {
        const char* key;
        int (OracleInstance::*get)(std::string&, void*);
    };
    const Case cases[] = {{"Oracle DB id", &OracleInstance::getDatabaseId},
                          {"Oracle DB Name", &OracleInstance::getDatabaseName}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        instances.clear();
        instances.put(3, c.key, 1, "DB42");
        std::string text = "preset";
        OracleInstance stored(3);
        EXPECT_EQ((stored.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "DB42");
        OracleInstance absent(4);
        EXPECT_EQ((absent.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "");
        instances.fail(6, 0xa0001);
        text = "kept";
        OracleInstance failing(3);
        EXPECT_NE((failing.*c.get)(text, nullptr), 0);
        EXPECT_EQ(text, "kept");
    }
}

}  // namespace
