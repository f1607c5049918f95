// The dynamic content of a cloud database subclient: the default-subclient
// test comes first, the default XML only for the default subclient.
#include <gtest/gtest.h>

#include <string>

#include "AppMgr/SubclientConf.h"
#include "SubclientBackend.h"
#include "agents/subclients/DynamicContent.h"

namespace {

constexpr unsigned long kId = 61;
const char* const kKey = "Cloud DB Dynamic Content";
const char* const kDefaultXml = "<App_CloudDBEntity><children type=\"17\"/></App_CloudDBEntity>";

class CloudDynamicContentTest : public tb::SubclientBackendTest {
protected:
    void add(unsigned long flags) { store.addSubclient({kId, "cloud sc", "GUID-61", flags, 0, 0, 0}); }
};

TEST_F(CloudDynamicContentTest, StoredTextOrDefaultOnlyForTheDefaultSubclient)
{
    struct Case {
        const char* what;
        unsigned long flags;
        const char* stored;  // null: nothing stored
        int status;
        const char* text;
    };
    const Case cases[] = {
        {"default, nothing stored", 0x8, nullptr, 0, kDefaultXml},
        {"other, nothing stored", 0x0, nullptr, YK_PROP_NOT_FOUND, "caller's"},
        {"default, stored", 0x8, "<x/>", 0, "<x/>"},
        {"other, stored", 0x0, "<y/>", 0, "<y/>"},
        {"other, stored empty", 0x0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.clear();
        add(c.flags);
        if (c.stored) store.put(kId, kKey, 1, c.stored);
        SubclientConf sc(kId);
        std::string text = "caller's";
        EXPECT_EQ(yksc::readDynamicContent(sc, text, nullptr), c.status);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_STREQ(yksc::kDefaultCloudDbDynamicContent, kDefaultXml);
}

// A subclient that cannot be looked up answers the lookup's status and reads
// no property; a failed property load leaves the text.
TEST_F(CloudDynamicContentTest, FailedLookupOrLoadLeavesTheText)
{
    add(0x8);
    {
        store.fail(2, 0x7171, "no record");
        SubclientConf sc(kId);
        std::string text = "caller's";
        EXPECT_EQ(yksc::readDynamicContent(sc, text, nullptr), 0x7171);
        EXPECT_EQ(text, "caller's");
        EXPECT_EQ(loads(), 0) << "no property read before the default-subclient test";
    }
    {
        store.fail(5, 0x5151, "load failed");
        SubclientConf sc(kId);
        std::string text = "caller's";
        EXPECT_EQ(yksc::readDynamicContent(sc, text, nullptr), 0x5151);
        EXPECT_EQ(text, "caller's");
    }
}

}  // namespace
