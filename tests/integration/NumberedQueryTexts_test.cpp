// The texts the numbered store queries answer (QueryExecutor over the
// reference back end, loaded through the real dynamic-loading road): every
// stored text reads back byte for byte, line ends, tabs, other control
// characters and blanks at either end included.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/Instance.h"
#include "AppMgr/QueryExecutor.h"
#include "AppMgr/appMgrInterfaces.h"
#include "BackendHome.h"
#include "QMMessageClasses.h"

namespace {

constexpr unsigned long kInstance = 610;

TEST(NumberedQueryTexts, StoredTextsReadBackByteForByte)
{
    tb::TempHome home("appmgr-query-texts");
    ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
    tb::seedRecord(InstInterfaceType, kInstance);
    const std::vector<std::string> texts = {
        "a\r\nb", "\r", "\n", "line\n", "\ttabbed\t", "  blanks  ", "\x01 ctl \x1f", "cr\rlf\n&<>\"'",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string value = texts[i];
        Instance instance(kInstance);
        ASSERT_EQ(instance.setGenericString(("Text " + std::to_string(i)).c_str(), value, false, nullptr), 0)
            << instance.getErrorString();
    }

    // Query 2: the properties of one entity, in the order they were stored.
    QueryExecutor query;
    query.setQueryId(2);
    query.setParameters("kind", std::to_string(InstInterfaceType));
    query.setParameters("id", std::to_string(kInstance));
    App::DbQueryExecutorResp resp;
    ASSERT_EQ(query.executeQuery(resp), 0);
    DbResultSet rows = query.getDbResultSet(resp);
    std::vector<std::string> read;
    std::string value;
    for (bool more = rows.getStringValue("value", value) == 0; more; more = rows.nextDbResultSet() != nullptr) {
        ASSERT_EQ(rows.getStringValue("value", value), 0);
        read.push_back(value);
    }
    EXPECT_EQ(read, texts);
}

}  // namespace
