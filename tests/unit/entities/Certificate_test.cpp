// The key text of a subclient: the SHA-256 of its GUID with the product's
// salt, the same for the same GUID, and no key at all without a GUID.
#include <gtest/gtest.h>

#include <climits>

#include "AppMgr/Certificate.h"
#include "SubclientBackend.h"

namespace {

class SubclientKeyTest : public tb::SubclientBackendTest {
protected:
    void SetUp() override
    {
        SubclientBackendTest::SetUp();
        store.addSubclient({7, "docs", "GUID-7", 0, 0, 0, 0});
        store.addSubclient({8, "mail", "8F2C1A9E-4D3B-4C5A-9E7F-0123456789AB", 0, 0, 0, 0});
        store.addSubclient({9, "blank", "", 0, 0, 0, 0});
        store.addSubclient({ULONG_MAX, "top", "GUID-7", 0, 0, 0, 0});
    }
};

// Expected keys computed outside the library (sha256sum of GUID + salt).
TEST_F(SubclientKeyTest, KeyIsTheDigestOfTheGuidAndTheSalt)
{
    EXPECT_EQ(getKey(7), "369845a1e011cd253aa1669638f326545b5fd2e259146a2e61d0704cc5915a04");
    EXPECT_EQ(getKey(7), getKey(7));
    EXPECT_EQ(getKey(8), "294a956affdef441678af6dd8758a17002b16c4b4641e6c931813f39a86ba988");
    // -1 is the largest subclient id.
    const std::string largest = getKey(-1);
    EXPECT_EQ(scCalls<2>().back().arg<unsigned long>(0), ULONG_MAX);
    EXPECT_EQ(largest, getKey(7));
    const std::string log = logText();
    EXPECT_EQ(log.find("369845a1"), std::string::npos);
    EXPECT_EQ(log.find("b6e90f38"), std::string::npos);
}

TEST_F(SubclientKeyTest, NoGuidGivesNoKey)
{
    EXPECT_EQ(getKey(42), "");   // no such subclient
    EXPECT_EQ(getKey(9), "");    // no GUID
    store.fail(2, YK_APPMGR_GENERIC_ERROR, "down");
    EXPECT_EQ(getKey(7), "");    // failed lookup
    const std::string log = logText();
    EXPECT_NE(log.find("No key for subclient [42]"), std::string::npos);
    EXPECT_NE(log.find("No key for subclient [9]"), std::string::npos);
    EXPECT_NE(log.find("No key for subclient [7]"), std::string::npos);
    EXPECT_EQ(log.find("b6e90f38"), std::string::npos);
    EXPECT_EQ(backend().live(), 0);
}

}  // namespace
